// One game connection between a server and a client: the packet connection under it, the player it
// belongs to, what of the server's world it has been sent, and a count of every message it refused.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Net/GameMessages.h"
#include "Net/PacketConnection.h"
#include "Net/RepLayout.h"
#include "NetConnection.generated.h"

class AActor;
class APlayerController;
class UNetDriver;
struct FNetActorChannel;

enum EConnectionState
{
	USOCK_Invalid = 0,
	USOCK_Closed = 1,
	// Packets flow but the client has not joined (server) or been given its player (client) yet.
	USOCK_Pending = 2,
	USOCK_Open = 3,
};

// Why a game message was refused. Each refusal leaves the world as it was.
enum class ENetMessageError : uint8
{
	None,
	// The payload broke its layout; the reader's reason is counted too.
	Malformed,
	// A kind this end never receives, or one that comes too early (before Join) or twice (Join).
	UnexpectedKind,
	// Join with another protocol version; the connection is closed.
	BadVersion,
	// A net id that names no actor this end knows.
	UnknownActor,
	// ActorOpen naming no class, or a class that is no spawnable actor.
	UnknownClass,
	// ActorOpen for a net id that is already open.
	DuplicateActor,
	// A remote call naming no remote function of the actor's class, or one that does not run here.
	UnknownFunction,
	// A parameter block that does not fit the function: too short, too long or with a bad value.
	BadParameters,
	// A server call on an actor the sending connection does not own.
	NotOwner,
	// The function's validation refused the call; the connection is closed.
	ValidationFailed,

	Count
};

constexpr int32 NumNetMessageErrors = static_cast<int32>(ENetMessageError::Count);

// Stable name for test output, e.g. "NotOwner".
ENGINE_API const char* GetNetMessageErrorName(ENetMessageError Error);

struct FNetConnectionStats
{
	uint64 MessagesReceived = 0;
	uint64 RemoteCallsSent = 0;
	uint64 RemoteCallsReceived = 0;
	// Refused messages by reason, indexed by ENetMessageError.
	uint64 RefusedByReason[NumNetMessageErrors] = {};
	// Refused as Malformed or BadParameters, by the reader's reason.
	uint64 RefusedByPacketError[NumPacketErrors] = {};
	ENetMessageError LastRefusal = ENetMessageError::None;
	EPacketError LastRefusalPacketError = EPacketError::None;

	uint64 GetNumRefused(ENetMessageError Reason) const { return RefusedByReason[static_cast<int32>(Reason)]; }
	ENGINE_API uint64 GetNumRefused() const;
};

UCLASS(Transient)
class ENGINE_API UNetConnection : public UObject, public INetObjectMap
{
	GENERATED_BODY()
public:
	UNetConnection(const FObjectInitializer& ObjectInitializer);
	virtual ~UNetConnection();

	// The transport must outlive the connection.
	void InitConnection(UNetDriver* InDriver, INetTransport& InTransport, EConnectionState InState);

	UNetDriver* Driver;
	// Server: the remote player's controller once it joined. Client: the local player's controller
	// once the server has sent it.
	APlayerController* PlayerController;
	EConnectionState State;

	// Tells the peer (once, unreliably; a timeout covers the loss) and stops. On a server the
	// driver then logs the player out and destroys what was theirs.
	virtual void Close();
	bool IsClosed() const { return State == USOCK_Closed; }

	// Payloads over MaxMessageSizeBytes are dropped and false returned.
	bool SendMessage(ENetMessageKind Kind, const std::vector<uint8>& Payload, bool bReliable);
	// Reliable messages queued so far, and how many of them the peer has acknowledged without a
	// gap: a reliable message is delivered once every one before it has been acknowledged.
	uint64 GetNumReliableQueued() const { return NumReliableQueued; }
	uint64 GetNumReliableAckedInOrder() const;
	bool HasQueuedThisFrame() const { return bQueuedThisFrame; }

	// Counts a refused message. Malformed and BadParameters also count the reader's reason.
	void RecordRefusal(ENetMessageError Reason, EPacketError PacketError = EPacketError::None);

	FPacketConnection& GetPacketConnection() { return *Packets; }
	const FPacketConnection& GetPacketConnection() const { return *Packets; }
	const FNetConnectionStats& GetNetStats() const { return NetStats; }
	FNetConnectionStats& GetMutableNetStats() { return NetStats; }

	// The text a refused validation reported ("ServerBouncePing_Validate"), empty if none did.
	const FString& GetValidationFailure() const { return ValidationFailure; }
	void SetValidationFailure(const FString& Text) { ValidationFailure = Text; }

	// Server: actors sent on this connection, by net id. Client: unused.
	FNetActorChannel* FindChannel(uint32 NetId);
	FNetActorChannel& OpenChannel(uint32 NetId, AActor* Actor);
	void CloseChannel(uint32 NetId);
	TArray<uint32> GetOpenChannelIds() const;
	bool IsActorOpen(const AActor* Actor) const;

	// Object references name replicated actors by their net id. On a server only actors already
	// sent on this connection are named; the client would not know the others.
	virtual uint32 GetNetIdForObject(const UObject* Object) const override;
	virtual UObject* GetObjectForNetId(uint32 NetId) const override;

	// Frame bookkeeping for the driver.
	void BeginFrame() { bQueuedThisFrame = false; }
	double OpenedSeconds;
	double LastQueueSeconds;

private:
	FPacketConnection* Packets;
	uint64 NumReliableQueued;
	bool bQueuedThisFrame;
	FNetConnectionStats NetStats;
	FString ValidationFailure;
	struct FChannelTable* Channels;
};
