// The packet layout shared by both ends of a connection: header, message framing, limits.
// Private/Net/FORMAT.md describes every field; change both together and bump the version.
#pragma once

#include "HAL/Platform.h"
#include "Net/PacketError.h"

#include <vector>

class FPacketWriter;

// The first byte of every packet: magic in the high nibble, version in the low one.
constexpr uint8 PacketMagic = 0xC0;
constexpr uint8 PacketVersion = 1;
constexpr uint8 PacketProtocolByte = PacketMagic | PacketVersion;

// Small enough to pass unfragmented through the usual internet paths.
constexpr int32 MaxPacketSizeBytes = 1200;
// Leaves room for the header and one message header, so any message fits an empty packet.
constexpr int32 MaxMessageSizeBytes = 1024;
constexpr int32 MaxMessagesPerPacket = 255;
constexpr int32 PacketHeaderSizeBytes = 10;
// Packets acknowledged by the bitfield, before the one named by Ack.
constexpr int32 NumAckBits = 32;

// Sequence numbers wrap; A is newer than B when it is less than half the range ahead.
inline bool IsSequenceNewer(uint16 A, uint16 B)
{
	return A != B && static_cast<uint16>(A - B) < 0x8000;
}

struct FPacketHeader
{
	uint16 Sequence = 0;
	// False until the sender has received a packet; Ack and AckBits are zero then.
	bool bHasAck = false;
	// Newest sequence the sender has received.
	uint16 Ack = 0;
	// Bit N set: Ack - 1 - N was received too.
	uint32 AckBits = 0;
};

// A message as framed in a packet. Payload points into memory the caller keeps alive: the
// caller's buffer when writing, the received bytes when reading.
struct FPacketMessageView
{
	uint8 Kind = 0;
	bool bReliable = false;
	// Only on the wire for reliable messages.
	uint16 ReliableSequence = 0;
	const uint8* Payload = nullptr;
	int32 PayloadSizeBytes = 0;
};

// Bytes the message takes in a packet.
ENGINE_API int32 GetMessageWireSize(const FPacketMessageView& Message);

// Bytes a packet of only a header and an empty message list takes.
ENGINE_API int32 GetEmptyPacketSize();

// Errors land in the writer; the caller keeps within MaxPacketSizeBytes by summing wire sizes.
ENGINE_API void WritePacket(FPacketWriter& Writer, const FPacketHeader& Header, const std::vector<FPacketMessageView>& Messages);

// Parses and validates a whole packet without touching any connection state; kinds at or above
// NumMessageKinds are UnknownKind. On error the outputs are meaningless.
ENGINE_API EPacketError ReadPacket(const uint8* Data, int32 SizeBytes, int32 NumMessageKinds, FPacketHeader& OutHeader, std::vector<FPacketMessageView>& OutMessages);
