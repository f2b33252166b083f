// Reliable, ordered delivery on top of packet acks: the sender keeps each message until a packet
// that carried it is acknowledged; the receiver buffers early arrivals and releases them in order.
#pragma once

#include "HAL/Platform.h"
#include "Net/NetMessage.h"
#include "Net/PacketFormat.h"

#include <deque>
#include <vector>

// Messages in flight at once. The receiver buffers at most this many, and the sender never sends
// a sequence this far past its oldest unacknowledged one, so every sequence the receiver sees
// ahead of its next expected one is within the window; anything else is an old resend.
constexpr int32 ReliableWindowSize = 1024;

class ENGINE_API FReliableChannel
{
public:
	// Both ends must start from the same sequence.
	explicit FReliableChannel(uint16 InitialSequence);

	// Sending. Messages beyond the window wait in order until acknowledgements make room.
	void Queue(uint8 Kind, const std::vector<uint8>& Payload);
	// Sequences inside the window that were never sent, were carried by a lost packet, or have
	// waited ResendDelaySeconds since they were last sent; oldest first.
	void GetDueMessages(double NowSeconds, double ResendDelaySeconds, std::vector<uint16>& OutSequences) const;
	// Framing view of a message returned by GetDueMessages; valid until the channel changes.
	FPacketMessageView GetMessageView(uint16 Sequence) const;
	void MarkSent(uint16 Sequence, uint16 PacketSequence, double NowSeconds);
	void Acknowledge(uint16 Sequence);
	// Makes the message due at once, unless a later packet than the lost one carried it.
	void MarkPacketLost(uint16 Sequence, uint16 PacketSequence);
	// Queued and not yet acknowledged, including those waiting for room in the window.
	int32 GetNumUnacked() const { return static_cast<int32>(Outgoing.size()); }
	uint64 GetNumResends() const { return NumResends; }

	// Receiving. Sequences already delivered or already buffered are ignored.
	void Receive(uint16 Sequence, uint8 Kind, const uint8* Payload, int32 PayloadSizeBytes);
	// Appends the messages now in order to Out.
	void TakeDeliverable(std::vector<FNetMessage>& Out);

private:
	struct FOutgoingMessage
	{
		uint16 Sequence = 0;
		uint8 Kind = 0;
		std::vector<uint8> Payload;
		bool bAcked = false;
		bool bSent = false;
		bool bResendNow = false;
		double LastSentSeconds = 0.0;
		uint16 LastPacketSequence = 0;
	};

	struct FIncomingSlot
	{
		bool bFull = false;
		uint8 Kind = 0;
		std::vector<uint8> Payload;
	};

	FOutgoingMessage* FindOutgoing(uint16 Sequence);
	const FOutgoingMessage* FindOutgoing(uint16 Sequence) const;

	// Front is the oldest unacknowledged message; sequences are consecutive from it.
	std::deque<FOutgoingMessage> Outgoing;
	uint16 OldestOutgoingSequence;
	uint16 NextOutgoingSequence;
	uint64 NumResends;

	// Indexed by sequence modulo the window, which divides the sequence range, so the mapping
	// survives wraparound.
	std::vector<FIncomingSlot> IncomingSlots;
	uint16 NextIncomingSequence;
};
