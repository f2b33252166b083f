// The game's messages inside connection packets: the kinds, their fixed fields and the limits on
// them. Private/Net/MESSAGES.md describes every layout; change both together.
#pragma once

#include "CoreMinimal.h"
#include "Net/PacketReader.h"
#include "Net/PacketWriter.h"

#include <string>
#include <vector>

// Message kinds of a game connection. The connection refuses any other kind before the game sees it.
enum class ENetMessageKind : uint8
{
	// Client to server, reliable, once: asks to play. Carries the protocol version.
	Join,
	// Either way, unreliable: the sender is closing the connection.
	Leave,
	// Either way, unreliable, empty: gives a packet of an otherwise idle frame something to time.
	KeepAlive,
	// Server to client, reliable: a replicated actor comes into being on the client.
	ActorOpen,
	// Server to client, reliable: it goes away again.
	ActorClose,
	// Server to client, reliable: values of replicated properties that changed.
	ActorProperties,
	// Server to client, unreliable: where a moving actor is, for its simulated proxies.
	ActorMovement,
	// Either way, reliable or unreliable as the function says: a remote procedure call.
	RemoteCall,

	Count
};

constexpr int32 NumNetMessageKinds = static_cast<int32>(ENetMessageKind::Count);

// Join carries it; a server speaking another version refuses the client.
constexpr uint8 NetProtocolVersion = 1;
// Net ids are 1..MaxNetId; 0 is the null object reference.
constexpr uint32 MaxNetId = 0x3FFFFFFFu;
constexpr int32 MaxNetClassPathBytes = 256;
// Leaves room in a message for the remote call header.
constexpr int32 MaxRemoteCallParmsBytes = 1000;

// Stable name for test output, e.g. "ActorOpen".
ENGINE_API const char* GetNetMessageKindName(ENetMessageKind Kind);

struct FNetJoinMessage
{
	uint8 ProtocolVersion = NetProtocolVersion;
};

struct FNetActorOpenMessage
{
	uint32 NetId = 0;
	// The class's GetPathName, UTF-8.
	std::string ClassPath;
	// Exact floats: a predicted character must start where the server's does.
	FVector Location = FVector::ZeroVector;
	FRotator Rotation = FRotator::ZeroRotator;
	// The actor's role on the receiving client: ROLE_SimulatedProxy or ROLE_AutonomousProxy.
	uint8 Role = 0;
	// Part of every machine's level: the client has it already, under this name (UTF-8).
	bool bNetStartup = false;
	std::string StartupName;
};

struct FNetActorCloseMessage
{
	uint32 NetId = 0;
};

// The head of ActorProperties; the values that follow depend on the actor's class.
struct FNetActorPropertiesHeader
{
	uint32 NetId = 0;
	int32 NumProperties = 0;
};

struct FNetActorMovementMessage
{
	uint32 NetId = 0;
	// +1 per update of this actor, wrapping; an update older than the last one applied is stale.
	uint16 Sequence = 0;
	// Two decimals, as the engine rounds replicated locations.
	FVector Location = FVector::ZeroVector;
	// Each axis as 16 bits of a turn.
	FRotator Rotation = FRotator::ZeroRotator;
	// One decimal.
	FVector Velocity = FVector::ZeroVector;
	// UCharacterMovementComponent::PackNetworkMovementMode: the mode, or MOVE_MAX + the custom mode.
	uint8 PackedMovementMode = 0;
};

// The head of RemoteCall. The function is named by its RPCId within the class that declares it,
// that class being the OwnerDepth-th of the actor's class chain counted from UObject (depth 0).
struct FNetRemoteCallMessage
{
	uint32 NetId = 0;
	uint8 OwnerDepth = 0;
	uint16 RPCId = 0;
	// The parameter block as the function's reflected parameters serialise it; points into the
	// message when read.
	const uint8* Parms = nullptr;
	int32 ParmsSizeBytes = 0;
};

// Writers report through the writer's sticky error; readers through the reader's, and each also
// requires the message to end where its last field does (TrailingBytes).
ENGINE_API void WriteNetMessage(FPacketWriter& Writer, const FNetJoinMessage& Message);
ENGINE_API void WriteNetMessage(FPacketWriter& Writer, const FNetActorOpenMessage& Message);
ENGINE_API void WriteNetMessage(FPacketWriter& Writer, const FNetActorCloseMessage& Message);
ENGINE_API void WriteNetMessage(FPacketWriter& Writer, const FNetActorPropertiesHeader& Message);
ENGINE_API void WriteNetMessage(FPacketWriter& Writer, const FNetActorMovementMessage& Message);
ENGINE_API void WriteNetMessage(FPacketWriter& Writer, const FNetRemoteCallMessage& Message);

ENGINE_API bool ReadNetMessage(FPacketReader& Reader, FNetJoinMessage& Out);
ENGINE_API bool ReadNetMessage(FPacketReader& Reader, FNetActorOpenMessage& Out);
ENGINE_API bool ReadNetMessage(FPacketReader& Reader, FNetActorCloseMessage& Out);
// Reads only the head; MaxProperties is the number of replicated properties of the actor's class.
ENGINE_API bool ReadNetMessageHeader(FPacketReader& Reader, FNetActorPropertiesHeader& Out, int32 MaxProperties);
ENGINE_API bool ReadNetMessage(FPacketReader& Reader, FNetActorMovementMessage& Out);
ENGINE_API bool ReadNetMessage(FPacketReader& Reader, FNetRemoteCallMessage& Out);
// Reads the net id at the front of an actor message, so the receiver can find the actor's class
// before it parses the rest. Returns the reader's reason, None on success.
ENGINE_API EPacketError PeekNetId(const std::vector<uint8>& Payload, uint32& OutNetId);

