// A networked game of the player classes: a dedicated (or listen) server and clients over simulated
// links, every machine with the same floor, and helpers to find a player's objects on each machine.
#pragma once

#include "CoreMinimal.h"
#include "CoreUObject.h"
#include "UObject/ContentClass.h"
#include "Headless/HeadlessSession.h"
#include "Net/InProcessTransport.h"
#include "Net/NetDriver.h"
#include "Net/SimulatedLink.h"
#include "Engine/World.h"
#include "MyCharacter.h"
#include "MyCharacterMovement.h"
#include "MyPlayerController.h"
#include "MyPlayerState.h"
#include <map>

// About 100 ms round trip: 50 ms each way, with the given loss.
inline FLinkSettings HalfRoundTrip(float LossPercent = 0.f, float JitterMs = 0.f)
{
	FLinkSettings Link;
	Link.LatencyMs = 50.f;
	// Jitter and loss apply to each direction separately: 4 ms of jitter can add up to 8 ms to a
	// round trip.
	Link.JitterMs = JitterMs;
	Link.LossPercent = LossPercent;
	return Link;
}

// Counts calls of the events it is bound to, one count per listener object.
struct FEventCounter
{
	FEventCounter() : Listener(NewObject<UObject>(GetTransientPackage(), ListenerClass())) {}
	~FEventCounter() { DestroyObjectImmediately(Listener); }
	// The destructor destroys Listener, so a copy would destroy the same object a second time.
	FEventCounter(const FEventCounter&) = delete;
	FEventCounter& operator=(const FEventCounter&) = delete;

	// One counter may listen to several events; their calls then add up in the same count.
	void Listen(FNameSignature& Event)
	{
		FScriptDelegate Binding;
		Binding.BindUFunction(Listener, FName(TEXT("Count")));
		Event.Add(Binding);
	}
	// The map's operator[] inserts zero for a listener that was never called, so no calls reads as
	// 0.
	int32 Count() const { return Counts()[Listener]; }

	// Keyed by listener because all counters share one class and one handler, which can tell them
	// apart only by the Self it receives.
	static std::map<const UObject*, int32>& Counts()
	{
		static std::map<const UObject*, int32> Map;
		return Map;
	}
	static UClass* ListenerClass()
	{
		static UClass* Class = FContentClassBuilder(UObject::StaticClass(), TEXT("BP_EventCounter_C"))
			.Body(TEXT("Count"), [](UObject* Self, void*) { ++Counts()[Self]; })
			.Build();
		return Class;
	}

	UObject* Listener;
};

struct FNetworkedGame
{
	explicit FNetworkedGame(int32 NumClients, const FLinkSettings& Link = HalfRoundTrip(), uint32 Seed = 7, ENetMode ServerMode = NM_DedicatedServer)
		: Session(Seed)
		, Server(Session.AddServer(ServerMode, 60.f))
	{
		for (int32 Index = 0; Index < NumClients; ++Index)
		{
			Clients.Add(&Session.AddClient(Server, Link, Link, 60.f));
		}
		TArray<FMachine*> Machines = Clients;
		// The server goes first so that it begins play before any client does.
		Machines.Insert(&Server, 0);
		for (FMachine* Machine : Machines)
		{
			FMachineContent Content;
			Content.DefaultPawnClass = AMyCharacter::StaticClass();
			Content.PlayerControllerClass = AMyPlayerController::StaticClass();
			Content.PlayerStateClass = AMyPlayerState::StaticClass();
			Content.PlayerStartLocation = FVector(0.f, 0.f, 100.f);
			Machine->SetContent(Content);
			Machine->AddBox(FVector(0.f, 0.f, -50.f), FVector(20000.f, 20000.f, 50.f));
		}
		// A second loop, so that every machine has its content and floor before the first one
		// begins play.
		for (FMachine* Machine : Machines)
		{
			Machine->BeginPlay();
		}
	}

	static UNetDriver* DriverOf(FMachine& Machine) { return Machine.GetWorld()->NetDriver; }

	template<class T>
	T* ServerCopyOf(int32 ClientIndex, const AActor* ClientActor)
	{
		// The net id is the key both machines share: the client's driver turns its actor into an
		// id, and the server's driver turns that id into its own copy. A null actor, an id of 0,
		// an id the server doesn't know or a wrong type all give nullptr, so run the session until
		// the actor has replicated before using the result.
		const uint32 NetId = ClientActor ? DriverOf(*Clients[ClientIndex])->GetNetIdForActor(ClientActor) : 0;
		return NetId ? Cast<T>(DriverOf(Server)->GetActorForNetId(NetId)) : nullptr;
	}

	// Index counts clients only, from 0; the server is not in Clients.
	AMyCharacter* ClientCharacter(int32 Index) { return Clients[Index]->GetLocalPawn<AMyCharacter>(); }
	AMyPlayerController* ClientController(int32 Index) { return Clients[Index]->GetLocalPlayerController<AMyPlayerController>(); }
	AMyCharacter* ServerCharacter(int32 Index) { return ServerCopyOf<AMyCharacter>(Index, ClientCharacter(Index)); }
	AMyPlayerController* ServerController(int32 Index) { return ServerCopyOf<AMyPlayerController>(Index, ClientController(Index)); }
	static UMyCharacterMovement* MovementOf(AMyCharacter* Character)
	{
		return Character ? Cast<UMyCharacterMovement>(Character->GetCharacterMovement()) : nullptr;
	}
	static int32 CorrectionsSentFor(AMyCharacter* ServerCharacter)
	{
		// Unlike MovementOf, this takes no null character: it dereferences the argument at once.
		return ServerCharacter->GetCharacterMovement()->GetPredictionData_Server_Character()->NumCorrectionsSent;
	}

	// Must stay the first member, since Server is bound to a machine this session returns.
	FHeadlessSession Session;
	FMachine& Server;
	TArray<FMachine*> Clients;
};
