// The net driver: connections, receiving and dispatching messages, net ids, timeouts and pings.
#include "Net/NetDriver.h"
#include "Net/NetTransport.h"
#include "NetActorChannel.h"
#include "NetIdTable.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerState.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"

namespace
{
	// A keep-alive goes out when a connection has queued nothing for this long, so every end keeps
	// sending timed packets (and round-trip samples) even with nothing to say.
	constexpr double KeepAliveIntervalSeconds = 0.05;
}

// World starts null, which is what InitListen and InitConnect test, so a driver can be initialised
// once and for one role.
UNetDriver::UNetDriver(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
	, ConnectionTimeout(5.f)
	, InitialConnectTimeout(10.f)
	, MovementRepeatSeconds(0.1f)
	, MovementRepeatCount(3)
	, PlayerStartLocation(FVector::ZeroVector)
	, PlayerStartRotation(FRotator::ZeroRotator)
	, ServerConnection(nullptr)
	, World(nullptr)
	, bIsServer(false)
	, Time(0.0)
	, NetIds(new FNetIdTable())
	, bSpawningNetActor(false)
{
}

UNetDriver::~UNetDriver()
{
	// The connections are this driver's subobjects and are gone already.
	delete NetIds;
}

// Unhooks from the world before destruction, so no tick or spawn event reaches a dying driver.
// World->NetDriver is cleared only while it still names this driver, since SetWorld on another one
// may have replaced it.
void UNetDriver::BeginDestroy()
{
	if (World)
	{
		World->OnTickDispatch().Remove(TickDispatchHandle);
		World->OnTickFlush().Remove(TickFlushHandle);
		World->RemoveOnActorSpawnedHandler(ActorSpawnedHandle);
		if (World->NetDriver == this)
		{
			World->NetDriver = nullptr;
		}
	}
	Super::BeginDestroy();
}

void UNetDriver::SetWorld(UWorld* InWorld)
{
	if (World)
	{
		World->OnTickDispatch().Remove(TickDispatchHandle);
		World->OnTickFlush().Remove(TickFlushHandle);
		World->RemoveOnActorSpawnedHandler(ActorSpawnedHandle);
	}
	World = InWorld;
	// Startup actors belong to one world, so the list is rebuilt for the new one.
	NetIds->StartupActors.clear();
	if (World)
	{
		World->NetDriver = this;
		TickDispatchHandle = World->OnTickDispatch().AddUObject(this, &UNetDriver::TickDispatch);
		TickFlushHandle = World->OnTickFlush().AddUObject(this, &UNetDriver::TickFlush);
		ActorSpawnedHandle = World->AddOnActorSpawnedHandler(FOnActorSpawned::FDelegate::CreateUObject(this, &UNetDriver::OnActorSpawned));
		// Actors already present are collected here, and those spawned later but before play
		// begins by OnActorSpawned. In a world that has already begun play the list stays empty.
		if (!World->HasBegunPlay())
		{
			for (TActorIterator<AActor> It(World); It; ++It)
			{
				NetIds->StartupActors.push_back(*It);
			}
		}
	}
}

void UNetDriver::OnActorSpawned(AActor* Actor)
{
	// Actors spawned while bSpawningNetActor is set are not the world's own, so they must not be
	// listed as startup actors.
	if (World && !World->HasBegunPlay() && !bSpawningNetActor)
	{
		NetIds->StartupActors.push_back(Actor);
	}
}

bool UNetDriver::IsNetStartupActor(const AActor* Actor) const
{
	for (const TWeakObjectPtr<AActor>& Startup : NetIds->StartupActors)
	{
		if (Startup.Get() == Actor)
		{
			// A destroyed startup actor's weak pointer resolves to null and would match a null
			// argument, hence this test.
			return Actor != nullptr;
		}
	}
	return false;
}

bool UNetDriver::InitListen(UWorld* InWorld)
{
	if (!InWorld || World)
	{
		return false;
	}
	bIsServer = true;
	SetWorld(InWorld);
	return true;
}

bool UNetDriver::InitConnect(UWorld* InWorld, INetTransport& Transport)
{
	if (!InWorld || World)
	{
		return false;
	}
	bIsServer = false;
	SetWorld(InWorld);
	ServerConnection = NewObject<UNetConnection>(this);
	ServerConnection->InitConnection(this, Transport, USOCK_Pending);
	FPacketWriter Writer(MaxMessageSizeBytes);
	WriteNetMessage(Writer, FNetJoinMessage());
	// Queued reliably, so a lost packet does not lose the request to join. The server keeps its
	// end pending until this message is accepted.
	ServerConnection->SendMessage(ENetMessageKind::Join, Writer.GetBuffer(), true);
	return true;
}

// The new connection stays pending, without a player, until ServerHandleJoin accepts its Join. A
// client driver accepts nothing and returns null.
UNetConnection* UNetDriver::AcceptConnection(INetTransport& Transport)
{
	if (!bIsServer)
	{
		return nullptr;
	}
	UNetConnection* Connection = NewObject<UNetConnection>(this);
	Connection->InitConnection(this, Transport, USOCK_Pending);
	ClientConnections.Add(Connection);
	return Connection;
}

ENetMode UNetDriver::GetNetMode() const
{
	if (!bIsServer)
	{
		return NM_Client;
	}
	return World && World->GetNetMode() == NM_ListenServer ? NM_ListenServer : NM_DedicatedServer;
}

void UNetDriver::TickDispatch(float DeltaTime)
{
	// Advanced before anything is received, so receiving, timeouts and the flush at the end of the
	// frame work with the same time.
	Time += DeltaTime;
	// A copy, because handling a message can close a connection, and OnConnectionClosed then
	// removes it from ClientConnections in the middle of the loop.
	TArray<UNetConnection*> Connections = ClientConnections;
	if (ServerConnection)
	{
		Connections.Add(ServerConnection);
	}
	std::vector<FNetMessage> Messages;
	std::vector<double> RoundTrips;
	for (UNetConnection* Connection : Connections)
	{
		if (Connection->IsClosed())
		{
			continue;
		}
		FPacketConnection& Packets = Connection->GetPacketConnection();
		Packets.ReceiveFromTransport(Time);
		Messages.clear();
		Packets.TakeMessages(Messages);
		for (const FNetMessage& Message : Messages)
		{
			// An earlier message of the same batch, such as a Leave or a Join with the wrong
			// version, may have closed the connection; the rest of the batch is dropped.
			if (Connection->IsClosed())
			{
				break;
			}
			++Connection->GetMutableNetStats().MessagesReceived;
			HandleMessage(Connection, Message);
		}
		// The round trips of acknowledged packets are the engine's ping samples, on both ends.
		RoundTrips.clear();
		Packets.TakeRoundTripSamples(RoundTrips);
		// Read after the messages, since a Join among them may just have created the controller.
		if (APlayerController* PlayerController = Connection->PlayerController)
		{
			for (double RoundTrip : RoundTrips)
			{
				PlayerController->UpdatePing(static_cast<float>(RoundTrip));
			}
		}
	}
}

// Sorts messages by kind and by the direction they may travel. A case that accepts its message
// returns; a kind sent the wrong way, such as ActorOpen arriving at a server, breaks out and ends
// at the UnexpectedKind refusal below, as does a kind value no case covers.
void UNetDriver::HandleMessage(UNetConnection* Connection, const FNetMessage& Message)
{
	const ENetMessageKind Kind = static_cast<ENetMessageKind>(Message.Kind);
	switch (Kind)
	{
	case ENetMessageKind::Join:
		if (bIsServer)
		{
			ServerHandleJoin(Connection, Message);
			return;
		}
		break;
	case ENetMessageKind::Leave:
		if (Message.Payload.empty())
		{
			// Close sends a Leave back, but the sender has already closed its end and no longer
			// reads it, so the exchange stops there.
			Connection->Close();
		}
		else
		{
			Connection->RecordRefusal(ENetMessageError::Malformed, EPacketError::TrailingBytes);
		}
		return;
	case ENetMessageKind::KeepAlive:
		if (!Message.Payload.empty())
		{
			Connection->RecordRefusal(ENetMessageError::Malformed, EPacketError::TrailingBytes);
		}
		return;
	case ENetMessageKind::RemoteCall:
		HandleRemoteCall(Connection, Message);
		return;
	case ENetMessageKind::ActorOpen:
		if (!bIsServer)
		{
			ClientHandleActorOpen(Connection, Message);
			return;
		}
		break;
	case ENetMessageKind::ActorClose:
		if (!bIsServer)
		{
			ClientHandleActorClose(Connection, Message);
			return;
		}
		break;
	case ENetMessageKind::ActorProperties:
		if (!bIsServer)
		{
			ClientHandleActorProperties(Connection, Message);
			return;
		}
		break;
	case ENetMessageKind::ActorMovement:
		if (!bIsServer)
		{
			ClientHandleActorMovement(Connection, Message);
			return;
		}
		break;
	case ENetMessageKind::Count:
		break;
	}
	Connection->RecordRefusal(ENetMessageError::UnexpectedKind);
}

void UNetDriver::ServerHandleJoin(UNetConnection* Connection, const FNetMessage& Message)
{
	// Only the first accepted Join counts: a repeated one would otherwise log in a second player
	// on the same connection.
	if (Connection->State != USOCK_Pending)
	{
		Connection->RecordRefusal(ENetMessageError::UnexpectedKind);
		return;
	}
	FNetJoinMessage Join;
	FPacketReader Reader(Message.Payload.data(), static_cast<int32>(Message.Payload.size()));
	if (!ReadNetMessage(Reader, Join))
	{
		Connection->RecordRefusal(ENetMessageError::Malformed, Reader.GetError());
		return;
	}
	if (Join.ProtocolVersion != NetProtocolVersion)
	{
		Connection->RecordRefusal(ENetMessageError::BadVersion);
		// A version mismatch ends the connection, while a Join that cannot be read is only counted
		// and leaves it pending, to be ended by a later Join or by the timeout.
		Connection->Close();
		return;
	}
	LoginRemotePlayer(Connection);
}

void UNetDriver::LoginRemotePlayer(UNetConnection* Connection)
{
	AGameModeBase* GameMode = World ? World->GetAuthGameMode() : nullptr;
	APlayerController* PlayerController = GameMode ? GameMode->SpawnPlayerController(ROLE_AutonomousProxy, PlayerStartLocation, PlayerStartRotation) : nullptr;
	if (!PlayerController)
	{
		// Reached without a game mode or when no controller was spawned.
		// Connection->PlayerController is still null here, so the logout that Close triggers has
		// nothing to undo.
		Connection->Close();
		return;
	}
	// The connection is known before the player gets its pawn, so everything given to the player
	// already knows whose it is.
	PlayerController->NetConnection = Connection;
	Connection->PlayerController = PlayerController;
	// Multicast calls go only to open connections with a controller, so both are set before
	// PostLogin; calls made while logging in can then reach this player.
	Connection->State = USOCK_Open;
	GameMode->PostLogin(PlayerController);
	// PostLogin may already have given the player a pawn; a second one is not spawned then.
	if (!PlayerController->GetPawn())
	{
		GameMode->RestartPlayerAtTransform(PlayerController, FTransform(PlayerStartRotation, PlayerStartLocation));
	}
}

void UNetDriver::LogoutRemotePlayer(UNetConnection* Connection)
{
	APlayerController* PlayerController = Connection->PlayerController;
	// Cleared first, so a logout entered again for this connection finds no player and returns.
	Connection->PlayerController = nullptr;
	if (!PlayerController || !World)
	{
		return;
	}
	if (AGameModeBase* GameMode = World->GetAuthGameMode())
	{
		GameMode->Logout(PlayerController);
	}
	// What was the player's goes with it.
	APawn* Pawn = PlayerController->GetPawn();
	APlayerState* PlayerState = PlayerController->PlayerState;
	// From here GetOwningConnection gives null for the controller and for what it owns, so no more
	// calls are routed to the closed connection.
	PlayerController->NetConnection = nullptr;
	for (AActor* Actor : {static_cast<AActor*>(Pawn), static_cast<AActor*>(PlayerState), static_cast<AActor*>(PlayerController)})
	{
		// Skips what the player never had and what is already being destroyed, for example by the
		// game mode's Logout.
		if (Actor && !Actor->IsPendingKillPending())
		{
			World->DestroyActor(Actor);
		}
	}
}

void UNetDriver::OnConnectionClosed(UNetConnection* Connection)
{
	if (bIsServer)
	{
		LogoutRemotePlayer(Connection);
		// Moved to ClosedConnections instead of just dropped, because loops such as the one in
		// TickDispatch go on using the object after a message closed it. Testing the removal count
		// keeps it from being added twice. A client's ServerConnection stays set, and the loops
		// skip it once closed.
		if (ClientConnections.Remove(Connection) > 0)
		{
			ClosedConnections.Add(Connection);
		}
	}
}

// Replication and movement answers are queued first and flushed last, so they leave in the frame
// that produced them. Timeouts are checked in between, so a connection closed there is passed over
// by the flush.
void UNetDriver::TickFlush(float DeltaSeconds)
{
	if (bIsServer)
	{
		ServerReplicateActors(DeltaSeconds);
		UpdateRemotePlayers(DeltaSeconds);
	}
	CheckTimeouts();
	TArray<UNetConnection*> Connections = ClientConnections;
	if (ServerConnection)
	{
		Connections.Add(ServerConnection);
	}
	for (UNetConnection* Connection : Connections)
	{
		if (Connection->IsClosed())
		{
			continue;
		}
		if (Connection->HasQueuedThisFrame())
		{
			Connection->LastQueueSeconds = Time;
		}
		else if (Time - Connection->LastQueueSeconds >= KeepAliveIntervalSeconds)
		{
			Connection->SendMessage(ENetMessageKind::KeepAlive, std::vector<uint8>(), false);
			Connection->LastQueueSeconds = Time;
		}
		Connection->GetPacketConnection().Flush(Time);
		Connection->BeginFrame();
	}
}

void UNetDriver::CheckTimeouts()
{
	// Copied because Close removes the connection from ClientConnections during the loop.
	TArray<UNetConnection*> Connections = ClientConnections;
	if (ServerConnection)
	{
		Connections.Add(ServerConnection);
	}
	for (UNetConnection* Connection : Connections)
	{
		if (Connection->IsClosed())
		{
			continue;
		}
		const FPacketConnection& Packets = Connection->GetPacketConnection();
		const bool bHasReceived = Packets.HasReceivedPacket();
		// Before the first packet the wait counts from opening and has the longer limit. With the
		// default limits, a connection opened at 2.0 that hears nothing closes once Time passes
		// 12.0; one last heard at 8.0 closes once it passes 13.0.
		const double LastHeard = bHasReceived ? Packets.GetLastReceiveSeconds() : Connection->OpenedSeconds;
		const double Limit = bHasReceived ? ConnectionTimeout : InitialConnectTimeout;
		if (Time - LastHeard > Limit)
		{
			Connection->Close();
		}
	}
}

// Climbs from an actor to the player controller that owns it and returns that controller's
// connection. A pawn leads to its controller before its owner, so an item owned by a possessed
// pawn resolves as item, pawn, controller. The result is null when the chain ends without a player
// controller, or when that controller has no connection. HandleRemoteCall relies on this to refuse
// calls on actors the sender does not own.
UNetConnection* UNetDriver::GetOwningConnection(const AActor* Actor) const
{
	// Bounded, since nothing stops a game from making an ownership cycle.
	const AActor* Current = Actor;
	for (int32 Guard = 0; Current && Guard < 32; ++Guard)
	{
		if (const APlayerController* PlayerController = Cast<APlayerController>(Current))
		{
			return PlayerController->NetConnection;
		}
		const APawn* Pawn = Cast<APawn>(Current);
		if (Pawn && Pawn->Controller)
		{
			Current = Pawn->Controller;
			continue;
		}
		Current = Current->GetOwner();
	}
	return nullptr;
}

uint32 UNetDriver::GetNetIdForActor(const AActor* Actor) const
{
	if (!Actor)
	{
		return 0;
	}
	auto It = NetIds->ByActor.find(Actor);
	if (It == NetIds->ByActor.end())
	{
		return 0;
	}
	auto Entry = NetIds->ById.find(It->second);
	// Both maps have to agree. An entry left by a destroyed actor whose address was reused fails
	// here, and the new actor counts as having no id.
	return Entry != NetIds->ById.end() && Entry->second.Actor.Get() == Actor ? It->second : 0;
}

// Gives null for an unknown id and for one whose actor has been destroyed, so callers need just
// one test.
AActor* UNetDriver::GetActorForNetId(uint32 NetId) const
{
	auto It = NetIds->ById.find(NetId);
	return It == NetIds->ById.end() ? nullptr : It->second.Actor.Get();
}

// Calling this again for the same actor returns the id it already has. Ids count up from 1, which
// leaves 0 free to mean "no id".
uint32 UNetDriver::AssignNetId(AActor* Actor)
{
	if (const uint32 Existing = GetNetIdForActor(Actor))
	{
		return Existing;
	}
	const uint32 NetId = NetIds->NextNetId++;
	NetIds->ById[NetId].Actor = Actor;
	// Also overwrites a stale entry that a destroyed actor left under the same address.
	NetIds->ByActor[Actor] = NetId;
	return NetId;
}

// Runs after replication, once per server frame, and handles only open connections whose character
// has movement, replicates it and is driven by the remote player.
void UNetDriver::UpdateRemotePlayers(float DeltaSeconds)
{
	if (!World)
	{
		return;
	}
	const float Now = World->GetTimeSeconds();
	TArray<UNetConnection*> Connections = ClientConnections;
	for (UNetConnection* Connection : Connections)
	{
		APlayerController* PlayerController = Connection->PlayerController;
		ACharacter* Character = PlayerController ? Cast<ACharacter>(PlayerController->GetPawn()) : nullptr;
		UCharacterMovementComponent* Movement = Character ? Character->GetCharacterMovement() : nullptr;
		if (Connection->State != USOCK_Open || !Movement || Character->IsPendingKillPending() || Character->RemoteRole != ROLE_AutonomousProxy
			|| !Character->bReplicateMovement)
		{
			continue;
		}
		// A client whose moves stop arriving does not get to stop time for its character: past the
		// limit the server moves it itself, over the whole time it waited.
		if (Movement->HasPredictionData_Server())
		{
			FNetworkPredictionData_Server_Character* ServerData = Movement->GetPredictionData_Server_Character();
			// A zero stamp gives no moment to measure the wait from, so the check is left out.
			if (ServerData->ServerTimeStamp != 0.f)
			{
				const float TimeSinceUpdate = (Now - ServerData->ServerTimeStamp) * Character->CustomTimeDilation;
				// The limit is the larger of the two values: at 20 ms frames the first is 0.08 s,
				// so a smaller MaxClientUpdateInterval has no effect. This keeps a slow server
				// frame from being taken for a silent client.
				if (TimeSinceUpdate > FMath::Max(DeltaSeconds + 0.06f, Movement->MaxClientUpdateInterval))
				{
					// Restarted at now, so the next frame measures a new wait; otherwise the time
					// simulated here would be simulated again.
					ServerData->ServerTimeStamp = Now;
					Movement->ForcePositionUpdate(TimeSinceUpdate);
				}
			}
		}
		// The answer to this frame's moves: an acknowledgement or a correction.
		Movement->SendClientAdjustment();
	}
}
