// The net driver of one machine: its connections (the server's to each client, or a client's to the
// server), the net ids of replicated actors, replication from the server's world to each client and
// the routing of remote procedure calls.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Net/NetConnection.h"
#include "NetDriver.generated.h"

class AActor;
class APlayerController;
class UWorld;
class INetTransport;
struct FOutParmRec;
struct FFrame;

UCLASS(Transient, config=Engine)
class ENGINE_API UNetDriver : public UObject
{
	GENERATED_BODY()
public:
	UNetDriver(const FObjectInitializer& ObjectInitializer);
	virtual ~UNetDriver();

	// Seconds without an accepted packet after which an open connection is closed.
	float ConnectionTimeout;
	// The same for a connection that has never received anything.
	float InitialConnectTimeout;
	// Seconds between two sends of an unchanged movement state, and how often it is repeated after
	// it stops changing, so a lost last update is repaired.
	float MovementRepeatSeconds;
	int32 MovementRepeatCount;
	// Where a joining remote player's pawn starts (the server machine's player start).
	FVector PlayerStartLocation;
	FRotator PlayerStartRotation;

	// Makes this the world's driver and hooks its dispatch and flush into the world's frame.
	virtual void SetWorld(UWorld* InWorld);
	// Makes this the driver of a server (dedicated or listen) of the world.
	bool InitListen(UWorld* InWorld);
	// Makes this the driver of a client, talking to the server over the transport, and asks to join.
	bool InitConnect(UWorld* InWorld, INetTransport& Transport);
	// Server: a new client's end of a link. The connection is pending until the client joins.
	UNetConnection* AcceptConnection(INetTransport& Transport);

	// Receives what every connection has, handles the messages and feeds round trips to the
	// players' UpdatePing. Run at the start of a frame, before the world ticks.
	virtual void TickDispatch(float DeltaTime);
	// Server: replicates the world to each client and answers client moves. Every machine: closes
	// timed out connections and sends. Run at the end of a frame.
	virtual void TickFlush(float DeltaSeconds);
	virtual int32 ServerReplicateActors(float DeltaSeconds);

	// Sends a call that GetFunctionCallspace routed away from this machine.
	virtual void ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parameters, FOutParmRec* OutParms, FFrame* Stack, UObject* SubObject = nullptr);

	bool IsServer() const { return bIsServer; }
	ENetMode GetNetMode() const;
	virtual UWorld* GetWorld() const override { return World; }
	double GetElapsedTime() const { return Time; }

	// The connection an actor's remote calls go through: the connection of the player controller
	// that owns it, directly or through its owners and its pawn's controller. Null for actors no
	// remote player owns (and for every actor of a listen server's own player).
	UNetConnection* GetOwningConnection(const AActor* Actor) const;

	// Net ids: the server assigns one to each actor it replicates; a client learns them from the
	// server. 0 for an actor that has none.
	uint32 GetNetIdForActor(const AActor* Actor) const;
	AActor* GetActorForNetId(uint32 NetId) const;

	// Part of the level every machine builds before play (the world settings, level geometry): a
	// client takes its own actor of the same name for it instead of spawning one, as the engine
	// does for actors loaded with the map.
	bool IsNetStartupActor(const AActor* Actor) const;

	UNetConnection* ServerConnection;
	TArray<UNetConnection*> ClientConnections;
	// Closed connections stay readable (their refusals and validation failure) until the driver goes.
	TArray<UNetConnection*> ClosedConnections;

	// The last text a refused validation reported on any connection, e.g. "ServerBouncePing_Validate".
	const FString& GetLastValidationFailure() const { return LastValidationFailure; }

	virtual void BeginDestroy() override;

	// Internal: how the receiving side of each kind reports back.
	void HandleMessage(UNetConnection* Connection, const FNetMessage& Message);
	void OnConnectionClosed(UNetConnection* Connection);

private:
	void ReplicateToConnection(UNetConnection* Connection);
	void ReplicateActor(UNetConnection* Connection, AActor* Actor, bool bOpenOnly);
	void ReplicateProperties(UNetConnection* Connection, struct FNetActorChannel& Channel, AActor* Actor);
	void ReplicateMovement(UNetConnection* Connection, struct FNetActorChannel& Channel, AActor* Actor);
	uint32 AssignNetId(AActor* Actor);
	bool IsRelevant(const AActor* Actor, const UNetConnection* Connection) const;
	ENetRole GetRoleForConnection(const AActor* Actor, const UNetConnection* Connection) const;
	AActor* SpawnNetActor(UClass* Class, const FVector& Location, const FRotator& Rotation);
	void OnActorSpawned(AActor* Actor);
	void LoginRemotePlayer(UNetConnection* Connection);
	void LogoutRemotePlayer(UNetConnection* Connection);
	void CheckTimeouts();
	void UpdateRemotePlayers(float DeltaSeconds);
	void SendRemoteCall(UNetConnection* Connection, AActor* Actor, UFunction* Function, void* Parameters);

	void ServerHandleJoin(UNetConnection* Connection, const FNetMessage& Message);
	void HandleRemoteCall(UNetConnection* Connection, const FNetMessage& Message);
	void ClientHandleActorOpen(UNetConnection* Connection, const FNetMessage& Message);
	void ClientHandleActorClose(UNetConnection* Connection, const FNetMessage& Message);
	void ClientHandleActorProperties(UNetConnection* Connection, const FNetMessage& Message);
	void ClientHandleActorMovement(UNetConnection* Connection, const FNetMessage& Message);

	UWorld* World;
	bool bIsServer;
	double Time;
	FString LastValidationFailure;
	// Ids and their actors; private storage so the header stays free of the containers used.
	struct FNetIdTable* NetIds;
	FDelegateHandle TickDispatchHandle;
	FDelegateHandle TickFlushHandle;
	FDelegateHandle ActorSpawnedHandle;
	bool bSpawningNetActor;
};
