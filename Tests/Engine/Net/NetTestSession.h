// Networked machines for the net tests: a server and clients over simulated links, all with the
// same floor, characters as pawns, and helpers to find what each machine holds.
#pragma once

#include "CoreMinimal.h"
#include "Headless/HeadlessSession.h"
#include "Net/InProcessTransport.h"
#include "Net/NetDriver.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"

// About 100 ms round trip: 50 ms each way.
inline FLinkSettings MakeLink(float LossPercent = 0.f, float JitterMs = 0.f)
{
	FLinkSettings Link;
	Link.LatencyMs = 50.f;
	Link.JitterMs = JitterMs;
	Link.LossPercent = LossPercent;
	return Link;
}

struct FNetTestSession
{
	FHeadlessSession Session;
	FMachine* Server = nullptr;
	TArray<FMachine*> Clients;
	// The pawn class every player gets; a content class when a test needs one.
	UClass* PawnClass = ACharacter::StaticClass();
	UClass* PlayerControllerClass = nullptr;

	explicit FNetTestSession(uint32 Seed, ENetMode ServerMode = NM_DedicatedServer, float ServerHz = 60.f)
		: Session(Seed)
	{
		Server = &Session.AddServer(ServerMode, ServerHz);
	}

	FMachine& AddClient(const FLinkSettings& ClientToServer, const FLinkSettings& ServerToClient, float FrameRateHz = 60.f)
	{
		FMachine& Client = Session.AddClient(*Server, ClientToServer, ServerToClient, FrameRateHz);
		Clients.Add(&Client);
		return Client;
	}

	FMachine& AddClient(const FLinkSettings& Link = MakeLink(), float FrameRateHz = 60.f)
	{
		return AddClient(Link, Link, FrameRateHz);
	}

	// Every machine gets the floor (top at Z = 0); the server the content; then all begin play.
	void BeginPlay()
	{
		TArray<FMachine*> Machines = Clients;
		Machines.Insert(Server, 0);
		for (FMachine* Machine : Machines)
		{
			FMachineContent Content;
			Content.DefaultPawnClass = PawnClass;
			Content.PlayerControllerClass = PlayerControllerClass;
			Content.PlayerStartLocation = FVector(0.f, 0.f, 100.f);
			Machine->SetContent(Content);
			Machine->AddBox(FVector(0.f, 0.f, -50.f), FVector(20000.f, 20000.f, 50.f));
			Machine->BeginPlay();
		}
	}

	static UNetDriver* GetDriver(FMachine& Machine)
	{
		return Machine.GetWorld()->NetDriver;
	}

	// The server's end of a client's connection.
	UNetConnection* GetServerConnectionOf(FMachine& Client)
	{
		APlayerController* ClientController = Client.GetLocalPlayerController();
		APawn* ClientPawn = ClientController ? ClientController->GetPawn() : nullptr;
		AActor* ServerActor = ClientPawn ? GetServerCopy(Client, ClientPawn) : nullptr;
		return ServerActor ? GetDriver(*Server)->GetOwningConnection(ServerActor) : nullptr;
	}

	// The server's actor of which ClientActor is the copy on Client.
	AActor* GetServerCopy(FMachine& Client, const AActor* ClientActor)
	{
		const uint32 NetId = GetDriver(Client)->GetNetIdForActor(ClientActor);
		return NetId ? GetDriver(*Server)->GetActorForNetId(NetId) : nullptr;
	}

	// Machine's copy of a server actor, or null.
	AActor* GetCopyOn(FMachine& Machine, const AActor* ServerActor)
	{
		const uint32 NetId = GetDriver(*Server)->GetNetIdForActor(ServerActor);
		return NetId ? GetDriver(Machine)->GetActorForNetId(NetId) : nullptr;
	}

	template<class T>
	static TArray<T*> GetActors(FMachine& Machine)
	{
		TArray<T*> Result;
		for (TActorIterator<T> It(Machine.GetWorld()); It; ++It)
		{
			Result.Add(*It);
		}
		return Result;
	}
};
