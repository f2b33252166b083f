// One end of a connection over a transport.
#include "Net/PacketConnection.h"

#include "Net/PacketWriter.h"

#include <algorithm>

static_assert(65536 % PacketHistorySize == 0, "The history must divide the sequence range");
static_assert(PacketHistorySize > NumAckBits, "The history must cover the ack bitfield");

namespace
{
	// A sent packet still unacknowledged when this many newer ones have been acknowledged is taken
	// as lost. More than one, so a packet merely overtaken does not trigger a resend.
	constexpr int32 LossAckDistance = 3;

	int32 HistorySlot(uint16 Sequence)
	{
		return Sequence % PacketHistorySize;
	}
}

uint64 FPacketConnectionStats::GetNumDropped() const
{
	uint64 Total = 0;
	for (uint64 Count : DroppedByReason)
	{
		Total += Count;
	}
	return Total;
}

FPacketConnection::FPacketConnection(INetTransport& InTransport, const FPacketConnectionSettings& InSettings)
	: Transport(InTransport)
	, Settings(InSettings)
	, Reliable(InSettings.InitialReliableSequence)
	, SentPackets(PacketHistorySize)
	, NextSequence(InSettings.InitialPacketSequence)
	, bHasSent(false)
	, LastSendSeconds(0.0)
	, ReceivedSequences(PacketHistorySize, -1)
	, LatestReceived(0)
	, bHasReceived(false)
	, bAckOwed(false)
	, LastReceiveSeconds(0.0)
{
	Settings.NumMessageKinds = std::min(256, std::max(1, Settings.NumMessageKinds));
	Settings.MaxPacketsPerFlush = std::max(1, Settings.MaxPacketsPerFlush);
	Settings.KeepAliveSeconds = std::max(0.0, Settings.KeepAliveSeconds);
}

bool FPacketConnection::QueueUnreliable(uint8 Kind, const std::vector<uint8>& Payload)
{
	if (Payload.size() > static_cast<size_t>(MaxMessageSizeBytes) || Kind >= Settings.NumMessageKinds)
	{
		return false;
	}
	FNetMessage Message;
	Message.Kind = Kind;
	Message.Payload = Payload;
	UnreliableQueue.push_back(std::move(Message));
	return true;
}

bool FPacketConnection::QueueReliable(uint8 Kind, const std::vector<uint8>& Payload)
{
	if (Payload.size() > static_cast<size_t>(MaxMessageSizeBytes) || Kind >= Settings.NumMessageKinds)
	{
		return false;
	}
	Reliable.Queue(Kind, Payload);
	return true;
}

void FPacketConnection::Flush(double NowSeconds)
{
	std::vector<uint16> Due;
	Reliable.GetDueMessages(NowSeconds, RoundTrip.GetResendDelaySeconds(), Due);
	size_t NextDue = 0;
	bool bMustSend = bAckOwed || !bHasSent || NowSeconds - LastSendSeconds >= Settings.KeepAliveSeconds;

	// The count prefix is budgeted at its largest so the sum of wire sizes alone decides the fit.
	const int32 EmptyBudget = MaxPacketSizeBytes - PacketHeaderSizeBytes - FPacketWriter::GetPackedUIntSize(MaxMessagesPerPacket);
	std::vector<FPacketMessageView> Views;
	std::vector<uint16> PacketReliables;
	for (int32 NumPackets = 0; NumPackets < Settings.MaxPacketsPerFlush; ++NumPackets)
	{
		if (NextDue == Due.size() && UnreliableQueue.empty() && !bMustSend)
		{
			return;
		}
		Views.clear();
		PacketReliables.clear();
		int32 Budget = EmptyBudget;
		// Reliable messages first, oldest first: a stalled reliable message holds up every later one.
		while (NextDue < Due.size() && static_cast<int32>(Views.size()) < MaxMessagesPerPacket)
		{
			const FPacketMessageView View = Reliable.GetMessageView(Due[NextDue]);
			const int32 WireSize = GetMessageWireSize(View);
			if (WireSize > Budget)
			{
				break;
			}
			Budget -= WireSize;
			Views.push_back(View);
			PacketReliables.push_back(Due[NextDue]);
			++NextDue;
		}
		size_t NumUnreliable = 0;
		while (NumUnreliable < UnreliableQueue.size() && static_cast<int32>(Views.size()) < MaxMessagesPerPacket)
		{
			const FNetMessage& Message = UnreliableQueue[NumUnreliable];
			FPacketMessageView View;
			View.Kind = Message.Kind;
			View.Payload = Message.Payload.data();
			View.PayloadSizeBytes = static_cast<int32>(Message.Payload.size());
			const int32 WireSize = GetMessageWireSize(View);
			if (WireSize > Budget)
			{
				break;
			}
			Budget -= WireSize;
			Views.push_back(View);
			++NumUnreliable;
		}
		SendPacket(Views, PacketReliables, NowSeconds);
		UnreliableQueue.erase(UnreliableQueue.begin(), UnreliableQueue.begin() + static_cast<std::ptrdiff_t>(NumUnreliable));
		bMustSend = false;
	}
}

FPacketHeader FPacketConnection::MakeHeader() const
{
	FPacketHeader Header;
	Header.Sequence = NextSequence;
	Header.bHasAck = bHasReceived;
	if (bHasReceived)
	{
		Header.Ack = LatestReceived;
		for (int32 Bit = 0; Bit < NumAckBits; ++Bit)
		{
			const uint16 Sequence = static_cast<uint16>(LatestReceived - 1 - Bit);
			if (ReceivedSequences[HistorySlot(Sequence)] == Sequence)
			{
				Header.AckBits |= 1u << Bit;
			}
		}
	}
	return Header;
}

void FPacketConnection::SendPacket(const std::vector<FPacketMessageView>& Messages, const std::vector<uint16>& ReliableSequences, double NowSeconds)
{
	FPacketWriter Writer(MaxPacketSizeBytes);
	WritePacket(Writer, MakeHeader(), Messages);
	if (Writer.IsError())
	{
		// Only a packing mistake of ours gets here; sending half a packet would be worse.
		return;
	}
	const uint16 Sequence = NextSequence++;
	FSentPacket& Record = SentPackets[HistorySlot(Sequence)];
	if (Record.bInUse && !Record.bAcked && !Record.bLost)
	{
		// Its fate can no longer be learnt: the slot's acks will name the new packet.
		MarkLost(Record);
	}
	Record.bInUse = true;
	Record.bAcked = false;
	Record.bLost = false;
	Record.Sequence = Sequence;
	Record.SentSeconds = NowSeconds;
	Record.bTimesRoundTrip = !Messages.empty();
	Record.ReliableSequences = ReliableSequences;
	for (uint16 ReliableSequence : ReliableSequences)
	{
		Reliable.MarkSent(ReliableSequence, Sequence, NowSeconds);
	}

	Transport.SendPacket(Writer.GetData(), Writer.GetNumBytes());
	bHasSent = true;
	bAckOwed = false;
	LastSendSeconds = NowSeconds;
	++Stats.PacketsSent;
	Stats.BytesSent += static_cast<uint64>(Writer.GetNumBytes());
	Stats.ReliableResends = Reliable.GetNumResends();
}

EPacketError FPacketConnection::Refuse(EPacketError Reason)
{
	++Stats.DroppedByReason[static_cast<int32>(Reason)];
	Stats.LastDropReason = Reason;
	return Reason;
}

EPacketError FPacketConnection::CheckSequence(uint16 Sequence) const
{
	if (!bHasReceived || IsSequenceNewer(Sequence, LatestReceived))
	{
		return EPacketError::None;
	}
	const uint16 Age = static_cast<uint16>(LatestReceived - Sequence);
	if (Age >= PacketHistorySize)
	{
		return EPacketError::OutOfWindow;
	}
	return ReceivedSequences[HistorySlot(Sequence)] == Sequence ? EPacketError::Duplicate : EPacketError::None;
}

bool FPacketConnection::IsPlausibleAck(uint16 Ack) const
{
	// An ack of a packet we never sent can only come from a confused or hostile peer; trusting it
	// would declare our real packets lost.
	const uint16 LastSent = static_cast<uint16>(NextSequence - 1);
	return bHasSent && !IsSequenceNewer(Ack, LastSent);
}

EPacketError FPacketConnection::ReceivePacket(const uint8* Data, int32 SizeBytes, double NowSeconds)
{
	// Everything up to the first state change only reads: header and messages are parsed into
	// views of Data and checked against the history before anything is applied.
	FPacketHeader Header;
	std::vector<FPacketMessageView> Messages;
	const EPacketError ParseError = ReadPacket(Data, SizeBytes, Settings.NumMessageKinds, Header, Messages);
	if (ParseError != EPacketError::None)
	{
		return Refuse(ParseError);
	}
	if (Header.bHasAck && !IsPlausibleAck(Header.Ack))
	{
		return Refuse(EPacketError::OutOfRange);
	}
	const EPacketError SequenceError = CheckSequence(Header.Sequence);
	if (SequenceError != EPacketError::None)
	{
		return Refuse(SequenceError);
	}

	RecordReceived(Header.Sequence);
	// Only packets with messages are owed an ack of their own; answering empty ones too would have
	// two idle ends bounce ack-only packets every frame. Empty ones ride on the next packet sent.
	bAckOwed = bAckOwed || !Messages.empty();
	LastReceiveSeconds = NowSeconds;
	++Stats.PacketsReceived;
	Stats.BytesReceived += static_cast<uint64>(SizeBytes);
	ApplyAcks(Header, NowSeconds);
	for (const FPacketMessageView& Message : Messages)
	{
		if (Message.bReliable)
		{
			Reliable.Receive(Message.ReliableSequence, Message.Kind, Message.Payload, Message.PayloadSizeBytes);
			Reliable.TakeDeliverable(Delivered);
			continue;
		}
		FNetMessage Unreliable;
		Unreliable.Kind = Message.Kind;
		Unreliable.Payload.assign(Message.Payload, Message.Payload + Message.PayloadSizeBytes);
		Delivered.push_back(std::move(Unreliable));
	}
	return EPacketError::None;
}

int32 FPacketConnection::ReceiveFromTransport(double NowSeconds)
{
	int32 NumAccepted = 0;
	std::vector<uint8> Bytes;
	while (Transport.ReceivePacket(Bytes))
	{
		if (ReceivePacket(Bytes.data(), static_cast<int32>(Bytes.size()), NowSeconds) == EPacketError::None)
		{
			++NumAccepted;
		}
	}
	return NumAccepted;
}

void FPacketConnection::RecordReceived(uint16 Sequence)
{
	if (!bHasReceived)
	{
		bHasReceived = true;
		LatestReceived = Sequence;
	}
	else if (IsSequenceNewer(Sequence, LatestReceived))
	{
		// Slots skipped over now stand for sequences not (yet) received.
		const int32 Gap = static_cast<uint16>(Sequence - LatestReceived);
		const int32 NumToClear = std::min(Gap - 1, PacketHistorySize);
		for (int32 Offset = 1; Offset <= NumToClear; ++Offset)
		{
			ReceivedSequences[HistorySlot(static_cast<uint16>(LatestReceived + Offset))] = -1;
		}
		LatestReceived = Sequence;
	}
	ReceivedSequences[HistorySlot(Sequence)] = Sequence;
}

void FPacketConnection::ApplyAcks(const FPacketHeader& Header, double NowSeconds)
{
	if (!Header.bHasAck)
	{
		return;
	}
	AcknowledgePacket(Header.Ack, NowSeconds);
	for (int32 Bit = 0; Bit < NumAckBits; ++Bit)
	{
		if ((Header.AckBits >> Bit) & 1u)
		{
			AcknowledgePacket(static_cast<uint16>(Header.Ack - 1 - Bit), NowSeconds);
		}
	}
	for (FSentPacket& Packet : SentPackets)
	{
		if (Packet.bInUse && !Packet.bAcked && !Packet.bLost && IsSequenceNewer(Header.Ack, Packet.Sequence)
			&& static_cast<uint16>(Header.Ack - Packet.Sequence) >= LossAckDistance)
		{
			MarkLost(Packet);
		}
	}
}

void FPacketConnection::AcknowledgePacket(uint16 Sequence, double NowSeconds)
{
	FSentPacket& Packet = SentPackets[HistorySlot(Sequence)];
	if (!Packet.bInUse || Packet.Sequence != Sequence || Packet.bAcked)
	{
		return;
	}
	// A packet given up on may still be acknowledged late; its messages then need no resend.
	Packet.bAcked = true;
	++Stats.PacketsAcked;
	if (Packet.bTimesRoundTrip)
	{
		RoundTrip.AddSample(NowSeconds - Packet.SentSeconds);
	}
	for (uint16 ReliableSequence : Packet.ReliableSequences)
	{
		Reliable.Acknowledge(ReliableSequence);
	}
}

void FPacketConnection::MarkLost(FSentPacket& Packet)
{
	Packet.bLost = true;
	++Stats.PacketsLost;
	for (uint16 ReliableSequence : Packet.ReliableSequences)
	{
		Reliable.MarkPacketLost(ReliableSequence, Packet.Sequence);
	}
}

void FPacketConnection::TakeMessages(std::vector<FNetMessage>& Out)
{
	if (Out.empty())
	{
		Out.swap(Delivered);
		return;
	}
	Out.insert(Out.end(), std::make_move_iterator(Delivered.begin()), std::make_move_iterator(Delivered.end()));
	Delivered.clear();
}
