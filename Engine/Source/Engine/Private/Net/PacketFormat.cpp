// The packet layout shared by both ends of a connection.
#include "Net/PacketFormat.h"

#include "Net/PacketReader.h"
#include "Net/PacketWriter.h"

// Defines the byte layout of a packet as a writer and a reader that must mirror each other field
// by field, along with the size sums for it. A packet is a protocol byte, the sequence, the ack
// fields, a packed message count and then the messages. WritePacket leaves failures in the
// writer's error state, while ReadPacket returns the first error it meets. The views ReadPacket
// hands out point into the caller's Data, so that buffer must outlive them.
int32 GetMessageWireSize(const FPacketMessageView& Message)
{
	// Kind and the reliable flag take one byte each and a reliable sequence two more: a reliable
	// 200-byte payload needs 2 + 2 + 2 + 200 = 206 bytes.
	const int32 ReliableSize = Message.bReliable ? 2 : 0;
	return 2 + ReliableSize + FPacketWriter::GetPackedUIntSize(static_cast<uint64>(Message.PayloadSizeBytes)) + Message.PayloadSizeBytes;
}

int32 GetEmptyPacketSize()
{
	return PacketHeaderSizeBytes + FPacketWriter::GetPackedUIntSize(0);
}

void WritePacket(FPacketWriter& Writer, const FPacketHeader& Header, const std::vector<FPacketMessageView>& Messages)
{
	Writer.WriteUInt8(PacketProtocolByte);
	Writer.WriteUInt16(Header.Sequence);
	Writer.WriteBool(Header.bHasAck);
	// Without an ack both fields go out as zero, because ReadPacket rejects anything else.
	Writer.WriteUInt16(Header.bHasAck ? Header.Ack : 0);
	Writer.WriteUInt32(Header.bHasAck ? Header.AckBits : 0);
	Writer.WritePackedUInt(static_cast<uint64>(Messages.size()));
	for (const FPacketMessageView& Message : Messages)
	{
		Writer.WriteUInt8(Message.Kind);
		Writer.WriteBool(Message.bReliable);
		if (Message.bReliable)
		{
			Writer.WriteUInt16(Message.ReliableSequence);
		}
		Writer.WriteBytes(Message.Payload, Message.PayloadSizeBytes, MaxMessageSizeBytes);
	}
}

EPacketError ReadPacket(const uint8* Data, int32 SizeBytes, int32 NumMessageKinds, FPacketHeader& OutHeader, std::vector<FPacketMessageView>& OutMessages)
{
	OutHeader = FPacketHeader();
	OutMessages.clear();
	if (SizeBytes > MaxPacketSizeBytes)
	{
		return EPacketError::TooLong;
	}
	FPacketReader Reader(Data, SizeBytes);
	const uint8 ProtocolByte = Reader.ReadUInt8();
	if (Reader.IsError())
	{
		return Reader.GetError();
	}
	if ((ProtocolByte & 0xF0) != PacketMagic)
	{
		return EPacketError::BadMagic;
	}
	if ((ProtocolByte & 0x0F) != PacketVersion)
	{
		return EPacketError::BadVersion;
	}
	OutHeader.Sequence = Reader.ReadUInt16();
	OutHeader.bHasAck = Reader.ReadBool();
	OutHeader.Ack = Reader.ReadUInt16();
	OutHeader.AckBits = Reader.ReadUInt32();
	if (!Reader.IsError() && !OutHeader.bHasAck && (OutHeader.Ack != 0 || OutHeader.AckBits != 0))
	{
		Reader.SetError(EPacketError::OutOfRange);
	}
	// After an error this returns 0, so the one check below covers the header fields as well.
	const int32 NumMessages = static_cast<int32>(Reader.ReadPackedUInt(MaxMessagesPerPacket));
	if (Reader.IsError())
	{
		return Reader.GetError();
	}
	OutMessages.reserve(static_cast<size_t>(NumMessages));
	for (int32 Index = 0; Index < NumMessages; ++Index)
	{
		FPacketMessageView Message;
		Message.Kind = Reader.ReadUInt8();
		if (!Reader.IsError() && static_cast<int32>(Message.Kind) >= NumMessageKinds)
		{
			Reader.SetError(EPacketError::UnknownKind);
		}
		Message.bReliable = Reader.ReadBool();
		if (Message.bReliable)
		{
			Message.ReliableSequence = Reader.ReadUInt16();
		}
		Reader.ReadByteView(Message.Payload, Message.PayloadSizeBytes, MaxMessageSizeBytes);
		if (Reader.IsError())
		{
			return Reader.GetError();
		}
		OutMessages.push_back(Message);
	}
	if (!Reader.IsAtEnd())
	{
		return EPacketError::TrailingBytes;
	}
	return EPacketError::None;
}
