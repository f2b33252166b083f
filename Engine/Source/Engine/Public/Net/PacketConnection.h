// One end of a connection over a transport: sequences and acks on every packet, unreliable
// messages sent once, reliable ones resent until acknowledged and delivered in order, round-trip
// samples from the acks, and a count of every packet it refused and why.
#pragma once

#include "HAL/Platform.h"
#include "Net/NetMessage.h"
#include "Net/NetTransport.h"
#include "Net/PacketError.h"
#include "Net/PacketFormat.h"
#include "Net/ReliableChannel.h"
#include "Net/RoundTripTimer.h"

#include <deque>
#include <vector>

// Packets remembered in each direction: sent ones for their acks, received ones to refuse
// replays. Covers the ack bitfield with room for reordering.
constexpr int32 PacketHistorySize = 256;

struct FPacketConnectionSettings
{
	// An empty packet goes out after this long with nothing sent, so the peer sees we are alive.
	double KeepAliveSeconds = 0.2;
	// Sequence of the first packet sent. Any value works; the peer takes whatever comes first.
	uint16 InitialPacketSequence = 0;
	// Sequence of the first reliable message in both directions; both ends must agree.
	uint16 InitialReliableSequence = 0;
	// Message kinds [0, NumMessageKinds) are valid, [1, 256]; a packet with another is refused.
	int32 NumMessageKinds = 256;
	// Caps the burst one Flush may send; what does not fit waits for the next Flush.
	int32 MaxPacketsPerFlush = 32;
};

struct FPacketConnectionStats
{
	uint64 PacketsSent = 0;
	uint64 BytesSent = 0;
	// Accepted packets only; refused ones are in DroppedByReason.
	uint64 PacketsReceived = 0;
	uint64 BytesReceived = 0;
	uint64 PacketsAcked = 0;
	// Sent packets given up on: one 3 or more newer was acknowledged, or their record was reused.
	uint64 PacketsLost = 0;
	uint64 ReliableResends = 0;
	// Refused packets by reason, indexed by EPacketError.
	uint64 DroppedByReason[NumPacketErrors] = {};
	EPacketError LastDropReason = EPacketError::None;

	uint64 GetNumDropped(EPacketError Reason) const { return DroppedByReason[static_cast<int32>(Reason)]; }
	uint64 GetNumDropped() const;
};

class ENGINE_API FPacketConnection
{
public:
	// The transport must outlive the connection.
	explicit FPacketConnection(INetTransport& InTransport, const FPacketConnectionSettings& InSettings = FPacketConnectionSettings());

	// False, and nothing queued, for a payload over MaxMessageSizeBytes or a kind out of range.
	bool QueueUnreliable(uint8 Kind, const std::vector<uint8>& Payload);
	bool QueueReliable(uint8 Kind, const std::vector<uint8>& Payload);

	// Packs what is queued and due into packets and sends them. Sends an empty packet when a packet
	// with messages arrived since the last send (its ack is owed), or when KeepAliveSeconds have
	// passed since the last send.
	void Flush(double NowSeconds);

	// Validates a whole packet before it changes anything; a malformed, replayed or too old packet
	// leaves the connection exactly as it was and is only counted. Returns the reason, or None.
	EPacketError ReceivePacket(const uint8* Data, int32 SizeBytes, double NowSeconds);
	// Feeds every packet the transport has ready to ReceivePacket; returns how many were accepted.
	int32 ReceiveFromTransport(double NowSeconds);

	// Appends the delivered messages to Out in delivery order: unreliable ones as their packet is
	// accepted, reliable ones once each and in the order they were queued.
	void TakeMessages(std::vector<FNetMessage>& Out);
	// Appends round trips (seconds, ack arrival minus packet send) measured since the last call.
	// Only packets that carried messages are timed, so an idle connection gives no samples.
	void TakeRoundTripSamples(std::vector<double>& Out) { RoundTrip.TakeSamples(Out); }
	bool HasRoundTripEstimate() const { return RoundTrip.HasSample(); }
	double GetAverageRoundTripSeconds() const { return RoundTrip.GetAverageSeconds(); }

	// For timeouts: when the last packet was accepted.
	bool HasReceivedPacket() const { return bHasReceived; }
	double GetLastReceiveSeconds() const { return LastReceiveSeconds; }

	int32 GetNumUnackedReliable() const { return Reliable.GetNumUnacked(); }
	const FPacketConnectionStats& GetStats() const { return Stats; }

private:
	struct FSentPacket
	{
		bool bInUse = false;
		bool bAcked = false;
		bool bLost = false;
		// Empty packets are acked only when the peer next sends anyway, so their acks would
		// overstate the round trip.
		bool bTimesRoundTrip = false;
		uint16 Sequence = 0;
		double SentSeconds = 0.0;
		std::vector<uint16> ReliableSequences;
	};

	EPacketError Refuse(EPacketError Reason);
	EPacketError CheckSequence(uint16 Sequence) const;
	bool IsPlausibleAck(uint16 Ack) const;
	void RecordReceived(uint16 Sequence);
	void ApplyAcks(const FPacketHeader& Header, double NowSeconds);
	void AcknowledgePacket(uint16 Sequence, double NowSeconds);
	void MarkLost(FSentPacket& Packet);
	FPacketHeader MakeHeader() const;
	void SendPacket(const std::vector<FPacketMessageView>& Messages, const std::vector<uint16>& ReliableSequences, double NowSeconds);

	INetTransport& Transport;
	FPacketConnectionSettings Settings;
	FReliableChannel Reliable;
	FRoundTripTimer RoundTrip;
	std::deque<FNetMessage> UnreliableQueue;
	std::vector<FNetMessage> Delivered;

	std::vector<FSentPacket> SentPackets;
	uint16 NextSequence;
	bool bHasSent;
	double LastSendSeconds;

	// Sequence received per history slot, or -1; a slot matches only its own sequence.
	std::vector<int32> ReceivedSequences;
	uint16 LatestReceived;
	bool bHasReceived;
	bool bAckOwed;
	double LastReceiveSeconds;

	FPacketConnectionStats Stats;
};
