// Reliable, ordered delivery on top of packet acks.
#include "Net/ReliableChannel.h"

// Keeps messages until they are acknowledged and hands received ones over in sequence order
// without duplicates. When sending, Queue numbers a message, GetDueMessages picks what should go
// out, MarkSent records the packet that carried it, and Acknowledge or MarkPacketLost reports its
// fate. When receiving, Receive parks messages in slots and TakeDeliverable drains them up to the
// first gap. A slot is chosen by sequence modulo the window, so the window must divide 65536 or
// two sequences near the wrap could share a slot.
static_assert(65536 % ReliableWindowSize == 0, "The window must divide the sequence range");

FReliableChannel::FReliableChannel(uint16 InitialSequence)
	: OldestOutgoingSequence(InitialSequence)
	, NextOutgoingSequence(InitialSequence)
	, NumResends(0)
	, IncomingSlots(ReliableWindowSize)
	, NextIncomingSequence(InitialSequence)
{
}

void FReliableChannel::Queue(uint8 Kind, const std::vector<uint8>& Payload)
{
	FOutgoingMessage Message;
	Message.Sequence = NextOutgoingSequence++;
	Message.Kind = Kind;
	Message.Payload = Payload;
	Outgoing.push_back(std::move(Message));
}

FReliableChannel::FOutgoingMessage* FReliableChannel::FindOutgoing(uint16 Sequence)
{
	// The 16-bit difference survives wraparound: with the oldest at 65534, sequence 1 gives index
	// 3.
	const size_t Index = static_cast<uint16>(Sequence - OldestOutgoingSequence);
	// Only the window is ever sent, so nothing past it can be named by an ack or a loss; checking
	// keeps a stale sequence from aliasing a message far down a long queue.
	return Index < Outgoing.size() && Index < static_cast<size_t>(ReliableWindowSize) ? &Outgoing[Index] : nullptr;
}

const FReliableChannel::FOutgoingMessage* FReliableChannel::FindOutgoing(uint16 Sequence) const
{
	const size_t Index = static_cast<uint16>(Sequence - OldestOutgoingSequence);
	return Index < Outgoing.size() && Index < static_cast<size_t>(ReliableWindowSize) ? &Outgoing[Index] : nullptr;
}

void FReliableChannel::GetDueMessages(double NowSeconds, double ResendDelaySeconds, std::vector<uint16>& OutSequences) const
{
	OutSequences.clear();
	// Receive drops anything past its window, so later messages wait here until older ones are
	// acknowledged.
	const size_t NumInWindow = Outgoing.size() < static_cast<size_t>(ReliableWindowSize) ? Outgoing.size() : ReliableWindowSize;
	for (size_t Index = 0; Index < NumInWindow; ++Index)
	{
		const FOutgoingMessage& Message = Outgoing[Index];
		if (Message.bAcked)
		{
			continue;
		}
		if (!Message.bSent || Message.bResendNow || NowSeconds - Message.LastSentSeconds >= ResendDelaySeconds)
		{
			OutSequences.push_back(Message.Sequence);
		}
	}
}

FPacketMessageView FReliableChannel::GetMessageView(uint16 Sequence) const
{
	FPacketMessageView View;
	const FOutgoingMessage* Message = FindOutgoing(Sequence);
	if (Message == nullptr)
	{
		return View;
	}
	View.Kind = Message->Kind;
	View.bReliable = true;
	View.ReliableSequence = Message->Sequence;
	// Points into the stored message, so use the view before Acknowledge can remove it.
	View.Payload = Message->Payload.data();
	View.PayloadSizeBytes = static_cast<int32>(Message->Payload.size());
	return View;
}

void FReliableChannel::MarkSent(uint16 Sequence, uint16 PacketSequence, double NowSeconds)
{
	FOutgoingMessage* Message = FindOutgoing(Sequence);
	if (Message == nullptr)
	{
		return;
	}
	if (Message->bSent)
	{
		++NumResends;
	}
	Message->bSent = true;
	Message->bResendNow = false;
	Message->LastSentSeconds = NowSeconds;
	Message->LastPacketSequence = PacketSequence;
}

void FReliableChannel::Acknowledge(uint16 Sequence)
{
	FOutgoingMessage* Message = FindOutgoing(Sequence);
	if (Message == nullptr)
	{
		return;
	}
	Message->bAcked = true;
	// Only a run at the front is removed; taking an acked message out of the middle would break
	// the index arithmetic in FindOutgoing.
	while (!Outgoing.empty() && Outgoing.front().bAcked)
	{
		Outgoing.pop_front();
		++OldestOutgoingSequence;
	}
}

void FReliableChannel::MarkPacketLost(uint16 Sequence, uint16 PacketSequence)
{
	FOutgoingMessage* Message = FindOutgoing(Sequence);
	// If the message has since gone out in a newer packet, losing the old one changes nothing.
	if (Message != nullptr && !Message->bAcked && Message->LastPacketSequence == PacketSequence)
	{
		Message->bResendNow = true;
	}
}

void FReliableChannel::Receive(uint16 Sequence, uint8 Kind, const uint8* Payload, int32 PayloadSizeBytes)
{
	// An already delivered sequence wraps to a large distance: 9 when 10 is next gives 65535, so
	// it is dropped like one beyond the window.
	const uint16 Ahead = static_cast<uint16>(Sequence - NextIncomingSequence);
	if (Ahead >= ReliableWindowSize)
	{
		return;
	}
	FIncomingSlot& Slot = IncomingSlots[Sequence % ReliableWindowSize];
	if (Slot.bFull)
	{
		return;
	}
	Slot.bFull = true;
	Slot.Kind = Kind;
	Slot.Payload.assign(Payload, Payload + PayloadSizeBytes);
}

void FReliableChannel::TakeDeliverable(std::vector<FNetMessage>& Out)
{
	while (true)
	{
		FIncomingSlot& Slot = IncomingSlots[NextIncomingSequence % ReliableWindowSize];
		if (!Slot.bFull)
		{
			return;
		}
		FNetMessage Message;
		Message.Kind = Slot.Kind;
		Message.bReliable = true;
		Message.Payload = std::move(Slot.Payload);
		Out.push_back(std::move(Message));
		Slot.bFull = false;
		Slot.Payload.clear();
		++NextIncomingSequence;
	}
}
