// Game connections: sending, refusal bookkeeping, the actors sent and the ids that name them.
#include "Net/NetConnection.h"
#include "Net/NetDriver.h"
#include "NetActorChannel.h"
#include "GameFramework/Actor.h"

#include <map>

// Runs one end of a game connection: queues outgoing messages, counts refused ones and remembers
// which actors were opened to the other end. InitConnection has to come first, since it creates
// the packet connection that SendMessage queues into. Close sends a last Leave, flushes it and
// then tells the driver. The channel table is keyed by net id; the id lookups combine it with the
// driver's own table, so that a server names only actors that have a channel on this connection.
struct FChannelTable
{
	// Ordered, so replication walks channels in a repeatable order.
	std::map<uint32, FNetActorChannel> ById;
};

const char* GetNetMessageErrorName(ENetMessageError Error)
{
	switch (Error)
	{
	case ENetMessageError::None: return "None";
	case ENetMessageError::Malformed: return "Malformed";
	case ENetMessageError::UnexpectedKind: return "UnexpectedKind";
	case ENetMessageError::BadVersion: return "BadVersion";
	case ENetMessageError::UnknownActor: return "UnknownActor";
	case ENetMessageError::UnknownClass: return "UnknownClass";
	case ENetMessageError::DuplicateActor: return "DuplicateActor";
	case ENetMessageError::UnknownFunction: return "UnknownFunction";
	case ENetMessageError::BadParameters: return "BadParameters";
	case ENetMessageError::NotOwner: return "NotOwner";
	case ENetMessageError::ValidationFailed: return "ValidationFailed";
	case ENetMessageError::Count: break;
	}
	return "Unknown";
}

uint64 FNetConnectionStats::GetNumRefused() const
{
	uint64 Total = 0;
	// Starts at 1, so whatever is recorded under reason value 0 is not counted as a refusal.
	for (int32 Index = 1; Index < NumNetMessageErrors; ++Index)
	{
		Total += RefusedByReason[Index];
	}
	return Total;
}

UNetConnection::UNetConnection(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
	, Driver(nullptr)
	, PlayerController(nullptr)
	, State(USOCK_Invalid)
	, OpenedSeconds(0.0)
	, LastQueueSeconds(0.0)
	, Packets(nullptr)
	, NumReliableQueued(0)
	, bQueuedThisFrame(false)
	, Channels(new FChannelTable())
{
}

UNetConnection::~UNetConnection()
{
	delete Packets;
	delete Channels;
}

void UNetConnection::InitConnection(UNetDriver* InDriver, INetTransport& InTransport, EConnectionState InState)
{
	Driver = InDriver;
	State = InState;
	// CheckTimeouts measures from here until the first packet arrives, and the keep-alive interval
	// starts from the same moment.
	OpenedSeconds = InDriver ? InDriver->GetElapsedTime() : 0.0;
	LastQueueSeconds = OpenedSeconds;
	FPacketConnectionSettings Settings;
	Settings.NumMessageKinds = NumNetMessageKinds;
	delete Packets;
	Packets = new FPacketConnection(InTransport, Settings);
}

void UNetConnection::Close()
{
	if (State == USOCK_Closed || !Packets)
	{
		return;
	}
	// Has to come before the state changes, because SendMessage refuses a closed connection. It is
	// flushed right here since TickFlush skips closed connections. Leave is unreliable: if it is
	// lost, the other end finds out through its timeout.
	SendMessage(ENetMessageKind::Leave, std::vector<uint8>(), false);
	if (Driver)
	{
		Packets->Flush(Driver->GetElapsedTime());
	}
	// Set before the driver is told, so a Close reached again from the driver's logout work
	// returns at the top.
	State = USOCK_Closed;
	if (Driver)
	{
		Driver->OnConnectionClosed(this);
	}
}

bool UNetConnection::SendMessage(ENetMessageKind Kind, const std::vector<uint8>& Payload, bool bReliable)
{
	if (!Packets || State == USOCK_Closed)
	{
		return false;
	}
	const uint8 KindByte = static_cast<uint8>(Kind);
	const bool bQueued = bReliable ? Packets->QueueReliable(KindByte, Payload) : Packets->QueueUnreliable(KindByte, Payload);
	if (bQueued)
	{
		bQueuedThisFrame = true;
		if (bReliable)
		{
			// Counts only messages that were really queued, so the count doubles as the position
			// of the latest reliable message, the same numbering OpenReliableIndex uses.
			++NumReliableQueued;
		}
	}
	return bQueued;
}

uint64 UNetConnection::GetNumReliableAckedInOrder() const
{
	// The reliable channel keeps every message from the oldest unacknowledged one on.
	const uint64 Unacked = Packets ? static_cast<uint64>(Packets->GetNumUnackedReliable()) : 0;
	// With 5 queued and message 3 still missing, messages 3 to 5 are kept, so the result is 2 even
	// if 4 and 5 were acknowledged.
	return NumReliableQueued - Unacked;
}

void UNetConnection::RecordRefusal(ENetMessageError Reason, EPacketError PacketError)
{
	++NetStats.RefusedByReason[static_cast<int32>(Reason)];
	NetStats.LastRefusal = Reason;
	NetStats.LastRefusalPacketError = PacketError;
	if (PacketError != EPacketError::None)
	{
		++NetStats.RefusedByPacketError[static_cast<int32>(PacketError)];
	}
}

FNetActorChannel* UNetConnection::FindChannel(uint32 NetId)
{
	auto It = Channels->ById.find(NetId);
	return It == Channels->ById.end() ? nullptr : &It->second;
}

FNetActorChannel& UNetConnection::OpenChannel(uint32 NetId, AActor* Actor)
{
	FNetActorChannel& Channel = Channels->ById[NetId];
	// An id that already had a channel is reset, so nothing counts as sent and its properties go
	// out in full again.
	Channel = FNetActorChannel();
	Channel.NetId = NetId;
	Channel.Actor = Actor;
	return Channel;
}

void UNetConnection::CloseChannel(uint32 NetId)
{
	Channels->ById.erase(NetId);
}

// Returns a copy of the ids, so a caller can close channels while walking it; erasing during a
// walk of the map itself would invalidate the iterator.
TArray<uint32> UNetConnection::GetOpenChannelIds() const
{
	TArray<uint32> Ids;
	for (const auto& Entry : Channels->ById)
	{
		Ids.Add(Entry.first);
	}
	return Ids;
}

bool UNetConnection::IsActorOpen(const AActor* Actor) const
{
	if (!Actor || !Driver)
	{
		return false;
	}
	const uint32 NetId = Driver->GetNetIdForActor(Actor);
	return NetId != 0 && Channels->ById.count(NetId) != 0;
}

uint32 UNetConnection::GetNetIdForObject(const UObject* Object) const
{
	if (!Object || !Driver || !Object->IsA(AActor::StaticClass()))
	{
		return 0;
	}
	const AActor* Actor = static_cast<const AActor*>(Object);
	// A reference to an actor without a channel here goes out as 0, rather than as an id the
	// client could not resolve. The client end has no such test.
	if (Driver->IsServer() && !IsActorOpen(Actor))
	{
		return 0;
	}
	return Driver->GetNetIdForActor(Actor);
}

UObject* UNetConnection::GetObjectForNetId(uint32 NetId) const
{
	return Driver ? Driver->GetActorForNetId(NetId) : nullptr;
}
