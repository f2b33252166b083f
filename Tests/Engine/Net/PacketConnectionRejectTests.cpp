// Packets that break the wire format, replays and packets too old: each is refused with its
// reason, counted, and leaves the connection exactly as it was.
#include "Net/NetTransport.h"
#include "Net/PacketConnection.h"
#include "Net/PacketFormat.h"
#include "Net/PacketWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
	// Keeps a copy of each outgoing packet so that two connections can be compared byte for byte.
	// It has nothing to receive, because the tests hand packets to the connection directly.
	class FRecordingTransport : public INetTransport
	{
	public:
		std::vector<std::vector<uint8>> Sent;

		virtual void SendPacket(const uint8* Data, int32 SizeBytes) override { Sent.emplace_back(Data, Data + SizeBytes); }
		virtual bool ReceivePacket(std::vector<uint8>&) override { return false; }
	};

	struct FTestMessage
	{
		uint8 Kind = 0;
		// A plain byte and not a bool, so that a value such as 2 can be written.
		uint8 ReliableByte = 0;
		uint16 ReliableSequence = 0;
		std::vector<uint8> Payload;
		// Length field written instead of the payload's size, when set.
		int64 LengthOverride = -1;
	};

	// A packet spelled out field by field as FORMAT.md lays it out, so malformed variants are one
	// field change away from a valid packet.
	struct FTestPacket
	{
		uint8 ProtocolByte = PacketProtocolByte;
		uint16 Sequence = 0;
		// Likewise a raw byte. Ack and AckBits are written whatever it says, which allows a packet
		// that denies having an ack and still carries one.
		uint8 HasAckByte = 1;
		uint16 Ack = 0;
		uint32 AckBits = 0;
		// Raw bytes of the message count, when set; else the packed number of messages.
		std::vector<uint8> CountBytes;
		std::vector<FTestMessage> Messages;
		std::vector<uint8> Trailing;
	};

	// Writes the fields in wire order without checking them against each other; that is the
	// receiver's task in these tests.
	std::vector<uint8> Build(const FTestPacket& Packet)
	{
		// Larger than a packet may be, so the oversized cases can be built as well.
		FPacketWriter Writer(1 << 16);
		Writer.WriteUInt8(Packet.ProtocolByte);
		Writer.WriteUInt16(Packet.Sequence);
		Writer.WriteUInt8(Packet.HasAckByte);
		Writer.WriteUInt16(Packet.Ack);
		Writer.WriteUInt32(Packet.AckBits);
		if (Packet.CountBytes.empty())
		{
			Writer.WritePackedUInt(Packet.Messages.size());
		}
		else
		{
			Writer.WriteRawBytes(Packet.CountBytes.data(), static_cast<int32>(Packet.CountBytes.size()));
		}
		for (const FTestMessage& Message : Packet.Messages)
		{
			Writer.WriteUInt8(Message.Kind);
			Writer.WriteUInt8(Message.ReliableByte);
			// The sequence follows only the value 1. With the invalid value 2 the length comes
			// next, but the receiver should already have stopped at the flag.
			if (Message.ReliableByte == 1)
			{
				Writer.WriteUInt16(Message.ReliableSequence);
			}
			Writer.WritePackedUInt(Message.LengthOverride >= 0 ? static_cast<uint64>(Message.LengthOverride) : Message.Payload.size());
			Writer.WriteRawBytes(Message.Payload.data(), static_cast<int32>(Message.Payload.size()));
		}
		Writer.WriteRawBytes(Packet.Trailing.data(), static_cast<int32>(Packet.Trailing.size()));
		// Catches a writer that ran out of room, since a cut-off packet could otherwise be refused
		// for the wrong reason.
		EXPECT_FALSE(Writer.IsError());
		return Writer.GetBuffer();
	}

	FTestMessage Unreliable(uint8 Kind, std::vector<uint8> Payload)
	{
		FTestMessage Message;
		Message.Kind = Kind;
		Message.Payload = std::move(Payload);
		return Message;
	}

	FTestMessage Reliable(uint8 Kind, uint16 Sequence, std::vector<uint8> Payload)
	{
		FTestMessage Message = Unreliable(Kind, std::move(Payload));
		Message.ReliableByte = 1;
		Message.ReliableSequence = Sequence;
		return Message;
	}

	// What the receiver has heard before the packet under test: its reliable message 0 acked and
	// the peer's reliable message 0 delivered.
	FTestPacket PrefixPacket()
	{
		// Acks the receiver's packet 0, which RunPrefix has sent just before with reliable message
		// 0 in it.
		FTestPacket Packet;
		Packet.Sequence = 10;
		Packet.Ack = 0;
		Packet.Messages = {Reliable(2, 0, {0xAA}), Unreliable(3, {0xBB})};
		return Packet;
	}

	// Valid in that state; every malformed case below is this with one thing changed. Accepting
	// it would ack the receiver's packet 1, deliver two unreliable messages and buffer reliable 1.
	FTestPacket CandidatePacket()
	{
		FTestPacket Packet;
		Packet.Sequence = 11;
		// Packet 1 is the newest the receiver has sent at this point, so this ack is the highest
		// that can be valid. The case that acks packet 5 goes beyond it.
		Packet.Ack = 1;
		Packet.Messages = {Unreliable(3, {'a', 'b', 'c'}), Reliable(4, 1, {1, 2, 3, 4, 5}), Unreliable(7, {})};
		return Packet;
	}

	// Comes after the packet under test; its reliable 1 differs from the candidate's, so a
	// candidate wrongly buffered would show in what is delivered.
	FTestPacket SuffixPacket()
	{
		FTestPacket Packet;
		Packet.Sequence = 12;
		// By now RunSuffix has sent packet 2. Bit 0 of AckBits stands for the packet before Ack,
		// so packet 1 is acked here too, whether or not the candidate did so earlier.
		Packet.Ack = 2;
		Packet.AckBits = 0x1;
		Packet.Messages = {Reliable(4, 1, {0x11, 0x22}), Unreliable(5, {0x33})};
		return Packet;
	}

	FPacketConnectionSettings ReceiverSettings()
	{
		FPacketConnectionSettings Settings;
		// Valid kinds are 0 to 7: the candidate uses 7, the highest allowed, and the unknown-kind
		// case uses 8, the first one beyond.
		Settings.NumMessageKinds = 8;
		return Settings;
	}

	// A connection with everything that can be observed of it: the packets it sends, the messages
	// it delivers and its round trip samples. RunPrefix has to come before RunSuffix, with the
	// packet under test between them.
	struct FReceiver
	{
		FRecordingTransport Transport;
		// Declared after Transport because members are initialised in that order and the
		// connection is constructed with the transport.
		FPacketConnection Connection{Transport, ReceiverSettings()};
		std::vector<FNetMessage> Messages;
		std::vector<double> RoundTrips;

		EPacketError Receive(const std::vector<uint8>& Bytes, double NowSeconds)
		{
			return Connection.ReceivePacket(Bytes.data(), static_cast<int32>(Bytes.size()), NowSeconds);
		}

		// The order fixes the packet numbers: the first flush sends packet 0 with the reliable
		// message, the prefix packet acks it, and the second flush sends packet 1, which stays
		// unacked for the candidate to ack.
		void RunPrefix()
		{
			Connection.QueueReliable(1, {1});
			Connection.Flush(1.0);
			ASSERT_EQ(Receive(Build(PrefixPacket()), 1.05), EPacketError::None);
			Connection.Flush(1.1);
		}

		void RunSuffix()
		{
			// Queued so that the flush sends packet 2, which the suffix packet then acks.
			Connection.QueueUnreliable(6, {6});
			Connection.Flush(1.3);
			ASSERT_EQ(Receive(Build(SuffixPacket()), 1.4), EPacketError::None);
			Connection.Flush(1.5);
			// Nothing is taken before this, so Messages holds what prefix, suffix and any wrongly
			// accepted packet delivered, in one list.
			Connection.TakeMessages(Messages);
			Connection.TakeRoundTripSamples(RoundTrips);
		}
	};

	// The subject saw the refused packet, the control did not; nothing else may differ.
	void ExpectRefusedWithoutEffect(const std::vector<uint8>& Refused, EPacketError Expected, const std::string& Name)
	{
		FReceiver Control;
		FReceiver Subject;
		Control.RunPrefix();
		Subject.RunPrefix();
		// At 1.2 s, after the prefix has ended at 1.1 and before the suffix starts at 1.3, so time
		// never runs backwards for the connection.
		const EPacketError Reason = Subject.Receive(Refused, 1.2);
		// Count is not a real reason. Callers pass it when either PastEnd or BadLength will do.
		if (Expected == EPacketError::Count)
		{
			EXPECT_TRUE(Reason == EPacketError::PastEnd || Reason == EPacketError::BadLength) << Name << " gave " << GetPacketErrorName(Reason);
		}
		else
		{
			EXPECT_EQ(Reason, Expected) << Name << " gave " << GetPacketErrorName(Reason);
		}
		const FPacketConnectionStats& Counted = Subject.Connection.GetStats();
		EXPECT_EQ(Counted.GetNumDropped(), 1u) << Name;
		// Uses the reason that was returned, so the counter and the return value must agree even
		// where two reasons are allowed.
		EXPECT_EQ(Counted.GetNumDropped(Reason), 1u) << Name;
		EXPECT_EQ(Counted.LastDropReason, Reason) << Name;

		Control.RunSuffix();
		Subject.RunSuffix();
		// Compares whole packets. A refused sequence number that had been recorded would show here
		// in the acks the subject sends after the suffix.
		EXPECT_EQ(Subject.Transport.Sent, Control.Transport.Sent) << Name << ": outgoing packets differ";
		ASSERT_EQ(Subject.Messages.size(), Control.Messages.size()) << Name;
		for (size_t Index = 0; Index < Control.Messages.size(); ++Index)
		{
			EXPECT_EQ(Subject.Messages[Index].Kind, Control.Messages[Index].Kind) << Name;
			EXPECT_EQ(Subject.Messages[Index].bReliable, Control.Messages[Index].bReliable) << Name;
			EXPECT_EQ(Subject.Messages[Index].Payload, Control.Messages[Index].Payload) << Name;
		}
		EXPECT_EQ(Subject.RoundTrips, Control.RoundTrips) << Name;
		EXPECT_EQ(Subject.Connection.GetLastReceiveSeconds(), Control.Connection.GetLastReceiveSeconds()) << Name;
		const FPacketConnectionStats& Expect = Control.Connection.GetStats();
		const FPacketConnectionStats& Actual = Subject.Connection.GetStats();
		// Only the counters for accepted traffic are compared. The drop counters have to differ,
		// because the control never saw the refused packet.
		EXPECT_EQ(Actual.PacketsReceived, Expect.PacketsReceived) << Name;
		EXPECT_EQ(Actual.BytesReceived, Expect.BytesReceived) << Name;
		EXPECT_EQ(Actual.PacketsAcked, Expect.PacketsAcked) << Name;
		EXPECT_EQ(Actual.PacketsLost, Expect.PacketsLost) << Name;
		EXPECT_EQ(Subject.Connection.GetNumUnackedReliable(), Control.Connection.GetNumUnackedReliable()) << Name;
	}
}

// Compares the written bytes with a list spelled out by hand and then reads them back. A test by
// round trip alone would miss a mistake that writer and reader share.
TEST(PacketFormat, WritePacketMatchesDocumentedLayout)
{
	const std::vector<uint8> Payload = {'a', 'b', 'c'};
	FPacketHeader Header;
	Header.Sequence = 0x1234;
	Header.bHasAck = true;
	Header.Ack = 0xBEEF;
	Header.AckBits = 0x80000001;
	std::vector<FPacketMessageView> Messages(2);
	Messages[0].Kind = 9;
	Messages[0].Payload = Payload.data();
	Messages[0].PayloadSizeBytes = 3;
	Messages[1].Kind = 200;
	Messages[1].bReliable = true;
	Messages[1].ReliableSequence = 0xFFFF;
	FPacketWriter Writer(MaxPacketSizeBytes);
	WritePacket(Writer, Header, Messages);

	// Numbers are little-endian: 0x1234 becomes 34 12, and 0x80000001 becomes 01 00 00 80. The
	// last header byte is the message count, 2. The reliable message has two more bytes after its
	// flag, for the sequence, and ends with length 0.
	const std::vector<uint8> Expected = {0xC1, 0x34, 0x12, 0x01, 0xEF, 0xBE, 0x01, 0x00, 0x00, 0x80, 0x02,
		9, 0, 3, 'a', 'b', 'c',
		200, 1, 0xFF, 0xFF, 0};
	EXPECT_EQ(Writer.GetBuffer(), Expected);
	// The first message takes kind, flag, length and three payload bytes, so 6. The second takes
	// kind, flag, two sequence bytes and length, so 5.
	EXPECT_EQ(GetMessageWireSize(Messages[0]) + GetMessageWireSize(Messages[1]), 6 + 5);

	FPacketHeader ReadHeader;
	std::vector<FPacketMessageView> ReadMessages;
	// The limit of 256 kinds lets kind 200 pass.
	ASSERT_EQ(ReadPacket(Writer.GetData(), Writer.GetNumBytes(), 256, ReadHeader, ReadMessages), EPacketError::None);
	EXPECT_EQ(ReadHeader.Sequence, 0x1234);
	EXPECT_EQ(ReadHeader.Ack, 0xBEEF);
	EXPECT_EQ(ReadHeader.AckBits, 0x80000001u);
	ASSERT_EQ(ReadMessages.size(), 2u);
	EXPECT_EQ(std::vector<uint8>(ReadMessages[0].Payload, ReadMessages[0].Payload + ReadMessages[0].PayloadSizeBytes), Payload);
	EXPECT_EQ(ReadMessages[1].ReliableSequence, 0xFFFF);
}

// The refusal tests depend on this: if the unchanged candidate were refused, the cases made from
// it would prove nothing about the one thing they change.
TEST(PacketConnectionReject, CandidatePacketIsValid)
{
	FReceiver Receiver;
	Receiver.RunPrefix();
	EXPECT_EQ(Receiver.Receive(Build(CandidatePacket()), 1.2), EPacketError::None);
	Receiver.Connection.TakeMessages(Receiver.Messages);
	// Prefix: reliable 0 and one unreliable; candidate: two unreliable, reliable 1.
	EXPECT_EQ(Receiver.Messages.size(), 5u);
	EXPECT_EQ(Receiver.Connection.GetStats().GetNumDropped(), 0u);
}

TEST(PacketConnectionReject, MalformedPacketsAreRefusedWithoutEffect)
{
	// Break changes a fresh candidate in place, and Expected is the reason that this change alone
	// must cause.
	struct FCase { const char* Name; std::function<void(FTestPacket&)> Break; EPacketError Expected; };
	// Packed numbers hold seven bits per byte, lowest first: {0x80, 0x02} is 2 * 128 = 256, and
	// {0x83, 0x00} is 3 written longer than needed. AckWithoutHasAck keeps the candidate's Ack of
	// 1. Some rows also fix the order of checks: a packet over the maximum size is TooLong
	// although it has trailing bytes too. OlderThanHistory wraps below zero; a history of 32 would
	// turn sequence 10 into 65514.
	const FCase Cases[] = {
		{"MagicWrong", [](FTestPacket& P) { P.ProtocolByte = 0x01; }, EPacketError::BadMagic},
		{"VersionNewer", [](FTestPacket& P) { P.ProtocolByte = PacketMagic | 2; }, EPacketError::BadVersion},
		{"VersionZero", [](FTestPacket& P) { P.ProtocolByte = PacketMagic; }, EPacketError::BadVersion},
		{"HasAckNotBool", [](FTestPacket& P) { P.HasAckByte = 2; }, EPacketError::BadBool},
		{"AckWithoutHasAck", [](FTestPacket& P) { P.HasAckByte = 0; }, EPacketError::OutOfRange},
		{"AckBitsWithoutHasAck", [](FTestPacket& P) { P.HasAckByte = 0; P.Ack = 0; P.AckBits = 4; }, EPacketError::OutOfRange},
		{"AckOfPacketNeverSent", [](FTestPacket& P) { P.Ack = 5; }, EPacketError::OutOfRange},
		{"CountOverLimit", [](FTestPacket& P) { P.CountBytes = {0x80, 0x02}; }, EPacketError::OutOfRange},
		{"CountAboveMessages", [](FTestPacket& P) { P.CountBytes = {4}; }, EPacketError::PastEnd},
		{"CountNotShortest", [](FTestPacket& P) { P.CountBytes = {0x83, 0x00}; }, EPacketError::BadPackedInt},
		{"KindUnknown", [](FTestPacket& P) { P.Messages[2].Kind = 8; }, EPacketError::UnknownKind},
		{"ReliableFlagNotBool", [](FTestPacket& P) { P.Messages[1].ReliableByte = 2; }, EPacketError::BadBool},
		{"PayloadOverMax", [](FTestPacket& P) { P.Messages[0].Payload.assign(MaxMessageSizeBytes + 1, 0); }, EPacketError::TooLong},
		{"LengthPastEnd", [](FTestPacket& P) { P.Messages[2].LengthOverride = 5; }, EPacketError::BadLength},
		{"LengthHuge", [](FTestPacket& P) { P.Messages[0].LengthOverride = int64(1) << 40; }, EPacketError::TooLong},
		{"TrailingByte", [](FTestPacket& P) { P.Trailing = {0}; }, EPacketError::TrailingBytes},
		{"PacketOverMaxSize", [](FTestPacket& P) { P.Trailing.assign(MaxPacketSizeBytes, 0); }, EPacketError::TooLong},
		{"ReplayOfPrefix", [](FTestPacket& P) { P.Sequence = PrefixPacket().Sequence; }, EPacketError::Duplicate},
		{"OlderThanHistory", [](FTestPacket& P) { P.Sequence = static_cast<uint16>(PrefixPacket().Sequence - PacketHistorySize); }, EPacketError::OutOfWindow},
	};
	for (const FCase& Case : Cases)
	{
		// Built anew for each case, so changes do not add up.
		FTestPacket Packet = CandidatePacket();
		Case.Break(Packet);
		ExpectRefusedWithoutEffect(Build(Packet), Case.Expected, Case.Name);
	}
}

// Cuts the valid candidate at each length from 0 to one byte short of the whole. No cut can give a
// valid shorter packet, because the count still promises three messages.
TEST(PacketConnectionReject, TruncationAtEveryLengthIsRefusedWithoutEffect)
{
	const std::vector<uint8> Whole = Build(CandidatePacket());
	// Stops before the full size, since the whole packet would be accepted.
	for (size_t Length = 0; Length < Whole.size(); ++Length)
	{
		const std::vector<uint8> Truncated(Whole.begin(), Whole.begin() + static_cast<std::ptrdiff_t>(Length));
		// Count stands for "PastEnd or BadLength", whichever field the cut falls in.
		ExpectRefusedWithoutEffect(Truncated, EPacketError::Count, "Truncated to " + std::to_string(Length));
	}
}
