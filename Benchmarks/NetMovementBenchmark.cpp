// Costs of networked character movement: the server's work for each received client move, and the
// bytes a client sends and receives while it moves 60 times a second, with and without combining.
#include <benchmark/benchmark.h>

#include "CoreMinimal.h"
#include "Headless/HeadlessSession.h"
#include "Net/GameMessages.h"
#include "Net/InProcessTransport.h"
#include "Net/NetDriver.h"
#include "Net/RepLayout.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "UObject/UnrealType.h"

#include <vector>

namespace
{
	FLinkSettings HundredMsRoundTrip()
	{
		FLinkSettings Link;
		Link.LatencyMs = 50.f;
		return Link;
	}

	void SetUpMachine(FMachine& Machine)
	{
		FMachineContent Content;
		Content.DefaultPawnClass = ACharacter::StaticClass();
		Content.PlayerStartLocation = FVector(0.f, 0.f, 100.f);
		Machine.SetContent(Content);
		Machine.AddBox(FVector(0.f, 0.f, -50.f), FVector(20000.f, 20000.f, 50.f));
		Machine.BeginPlay();
	}

	int32 ClassDepth(const UClass* Class)
	{
		int32 Depth = -1;
		for (; Class; Class = Class->GetSuperClass())
		{
			++Depth;
		}
		return Depth;
	}

	template<class T>
	void SetParm(UFunction* Function, void* Parms, const TCHAR* Name, const T& Value)
	{
		*Function->FindPropertyByName(FName(Name))->ContainerPtrToValuePtr<T>(Parms) = Value;
	}

	// A ServerMove as the client's connection would carry it: 60 moves a second, walking back and
	// forth so the character stays on the floor however long the benchmark runs.
	FNetMessage MakeServerMove(UNetConnection& ClientConnection, uint32 PawnId, int32 MoveIndex)
	{
		UFunction* Function = ACharacter::StaticClass()->FindFunctionByName(FName(TEXT("ServerMove")));
		FNetParmsBlock Parms(Function);
		const float Direction = (MoveIndex / 60) % 2 == 0 ? 1.f : -1.f;
		SetParm<float>(Function, Parms.GetData(), TEXT("TimeStamp"), float(MoveIndex + 1) / 60.f);
		SetParm<FVector_NetQuantize10>(Function, Parms.GetData(), TEXT("InAccel"), FVector(0.f, 2048.f * Direction, 0.f));
		SetParm<FVector_NetQuantize100>(Function, Parms.GetData(), TEXT("ClientLoc"), FVector(0.f, 0.f, 90.15f));
		SetParm<uint8>(Function, Parms.GetData(), TEXT("ClientMovementMode"), uint8(MOVE_Walking));
		FPacketWriter ParmsWriter(MaxRemoteCallParmsBytes);
		WriteRemoteCallParms(ParmsWriter, Function, Parms.GetData(), ClientConnection);
		FNetRemoteCallMessage Call;
		Call.NetId = PawnId;
		Call.OwnerDepth = uint8(ClassDepth(ACharacter::StaticClass()));
		Call.RPCId = Function->RPCId;
		Call.Parms = ParmsWriter.GetData();
		Call.ParmsSizeBytes = ParmsWriter.GetNumBytes();
		FPacketWriter Writer(MaxMessageSizeBytes);
		WriteNetMessage(Writer, Call);
		FNetMessage Message;
		Message.Kind = uint8(ENetMessageKind::RemoteCall);
		Message.bReliable = false;
		Message.Payload = Writer.GetBuffer();
		return Message;
	}
}

// From the message to the answer being ready: parsing, the parameter block, ownership, the
// generated thunk, the move itself and the comparison with the client's end location.
static void BM_ServerCostPerReceivedMove(benchmark::State& State)
{
	FHeadlessSession Session(1);
	FMachine& Server = Session.AddServer(NM_DedicatedServer, 60.f);
	FMachine& Client = Session.AddClient(Server, HundredMsRoundTrip(), 60.f);
	SetUpMachine(Server);
	SetUpMachine(Client);
	Session.RunFor(1.5);
	UNetDriver* ServerDriver = Server.GetWorld()->NetDriver;
	UNetConnection* ClientConnection = Client.GetWorld()->NetDriver->ServerConnection;
	UNetConnection* ServerSide = ServerDriver->ClientConnections[0];
	const uint32 PawnId = Client.GetWorld()->NetDriver->GetNetIdForActor(Client.GetLocalPawn());

	// Far past the client's own moves, so every message is newer than the last one performed.
	constexpr int32 BatchSize = 1024;
	int32 NextMove = 100000;
	std::vector<FNetMessage> Batch;
	size_t Next = 0;
	for (auto _ : State)
	{
		if (Next == Batch.size())
		{
			State.PauseTiming();
			Batch.clear();
			for (int32 Index = 0; Index < BatchSize; ++Index)
			{
				Batch.push_back(MakeServerMove(*ClientConnection, PawnId, NextMove++));
			}
			Next = 0;
			State.ResumeTiming();
		}
		ServerDriver->HandleMessage(ServerSide, Batch[Next++]);
	}
	State.SetItemsProcessed(State.iterations());
	ACharacter* ServerCharacter = Cast<ACharacter>(ServerDriver->GetActorForNetId(PawnId));
	State.counters["refused"] = double(ServerSide->GetNetStats().GetNumRefused());
	State.counters["moves_performed"] = double(ServerCharacter->GetCharacterMovement()->GetPredictionData_Server_Character()->NumMovesPerformed);
}
BENCHMARK(BM_ServerCostPerReceivedMove);

// Ten seconds of a client walking at 60 moves a second, turning every half second, sending at
// most every 1/30 s: with combining two moves go as one, without it every move goes alone.
static void BM_ClientBandwidthAt60MovesPerSecond(benchmark::State& State)
{
	const bool bCombine = State.range(0) != 0;
	const int32 SavedCombining = CharacterMovementCVars::NetEnableMoveCombining;
	CharacterMovementCVars::NetEnableMoveCombining = bCombine ? 1 : 0;
	constexpr double MeasuredSeconds = 10.0;
	for (auto _ : State)
	{
		FHeadlessSession Session(2);
		FMachine& Server = Session.AddServer(NM_DedicatedServer, 60.f);
		FMachine& Client = Session.AddClient(Server, HundredMsRoundTrip(), 60.f);
		Client.SetInputCallback([&Session](FMachine& Machine, float)
		{
			if (APawn* Pawn = Machine.GetLocalPawn())
			{
				const bool bForth = int32(Session.GetTime() * 2.0) % 2 == 0;
				Pawn->AddMovementInput(bForth ? FVector(0.f, 1.f, 0.f) : FVector(0.f, -1.f, 0.f));
			}
		});
		SetUpMachine(Server);
		SetUpMachine(Client);
		Session.RunFor(1.5);
		ACharacter* Character = Cast<ACharacter>(Client.GetLocalPawn());
		Character->GetCharacterMovement()->ClientNetSendMoveDeltaTime = 1.f / 30.f;
		UNetConnection* Connection = Client.GetWorld()->NetDriver->ServerConnection;
		const FPacketConnectionStats Before = Connection->GetPacketConnection().GetStats();
		const uint64 CallsBefore = Connection->GetNetStats().RemoteCallsSent;
		Session.RunFor(MeasuredSeconds);
		const FPacketConnectionStats& After = Connection->GetPacketConnection().GetStats();
		State.counters["sent_bytes_per_s"] = double(After.BytesSent - Before.BytesSent) / MeasuredSeconds;
		State.counters["received_bytes_per_s"] = double(After.BytesReceived - Before.BytesReceived) / MeasuredSeconds;
		State.counters["packets_sent_per_s"] = double(After.PacketsSent - Before.PacketsSent) / MeasuredSeconds;
		State.counters["calls_sent_per_s"] = double(Connection->GetNetStats().RemoteCallsSent - CallsBefore) / MeasuredSeconds;
	}
	CharacterMovementCVars::NetEnableMoveCombining = SavedCombining;
}
BENCHMARK(BM_ClientBandwidthAt60MovesPerSecond)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
