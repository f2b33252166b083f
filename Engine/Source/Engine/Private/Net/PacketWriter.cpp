// Bounded little-endian writer for everything that goes on the wire.
#include "Net/PacketWriter.h"

#include "Net/NetQuantize.h"
#include "Net/PacketReader.h"

#include <cstring>

// Builds a packet in a byte buffer that never grows past the limit given here. Each write first
// asks Reserve for room and then appends, low byte first, so a value goes in whole or not at all.
// The first failure is kept and turns every later write into a no-op, which lets a caller write a
// whole packet and check for an error once at the end. The static size helpers give encoded
// lengths without writing anything.
FPacketWriter::FPacketWriter(int32 InMaxSizeBytes)
	: MaxSizeBytes(InMaxSizeBytes > 0 ? InMaxSizeBytes : 0)
	, Error(EPacketError::None)
	, bOverflowed(false)
{
	Buffer.reserve(static_cast<size_t>(MaxSizeBytes));
}

// Counts the bytes needed for Max - Min: a span of 0 takes none, 255 takes one and 256 takes two.
// FPacketReader::ReadIntInRange calls this too, so changing it changes the wire format.
int32 FPacketWriter::GetIntInRangeSize(int32 Min, int32 Max)
{
	const uint32 Range = Min < Max ? static_cast<uint32>(static_cast<int64>(Max) - Min) : 0;
	int32 SizeBytes = 0;
	while (SizeBytes < 4 && (static_cast<uint64>(Range) >> (8 * SizeBytes)) != 0)
	{
		++SizeBytes;
	}
	return SizeBytes;
}

int32 FPacketWriter::GetPackedUIntSize(uint64 Value)
{
	int32 SizeBytes = 1;
	while (Value >= 0x80)
	{
		Value >>= 7;
		++SizeBytes;
	}
	return SizeBytes;
}

void FPacketWriter::SetError(EPacketError NewError)
{
	if (Error == EPacketError::None)
	{
		Error = NewError;
	}
}

// Only checks for room; nothing is allocated. bOverflowed tells running out of space apart from
// the other errors.
bool FPacketWriter::Reserve(int32 SizeBytes)
{
	if (IsError())
	{
		return false;
	}
	if (SizeBytes > GetBytesLeft())
	{
		bOverflowed = true;
		SetError(EPacketError::PastEnd);
		return false;
	}
	return true;
}

void FPacketWriter::WriteLittleEndian(uint64 Value, int32 SizeBytes)
{
	for (int32 Index = 0; Index < SizeBytes; ++Index)
	{
		Buffer.push_back(static_cast<uint8>(Value >> (8 * Index)));
	}
}

void FPacketWriter::WriteUInt8(uint8 Value)
{
	if (Reserve(1))
	{
		WriteLittleEndian(Value, 1);
	}
}

void FPacketWriter::WriteUInt16(uint16 Value)
{
	if (Reserve(2))
	{
		WriteLittleEndian(Value, 2);
	}
}

void FPacketWriter::WriteUInt32(uint32 Value)
{
	if (Reserve(4))
	{
		WriteLittleEndian(Value, 4);
	}
}

void FPacketWriter::WriteUInt64(uint64 Value)
{
	if (Reserve(8))
	{
		WriteLittleEndian(Value, 8);
	}
}

void FPacketWriter::WriteInt32(int32 Value)
{
	WriteUInt32(static_cast<uint32>(Value));
}

void FPacketWriter::WriteFloat(float Value)
{
	uint32 Bits = 0;
	std::memcpy(&Bits, &Value, sizeof(Bits));
	WriteUInt32(Bits);
}

void FPacketWriter::WriteDouble(double Value)
{
	uint64 Bits = 0;
	std::memcpy(&Bits, &Value, sizeof(Bits));
	WriteUInt64(Bits);
}

void FPacketWriter::WriteBool(bool bValue)
{
	WriteUInt8(bValue ? 1 : 0);
}

void FPacketWriter::WritePackedUInt(uint64 Value)
{
	if (!Reserve(GetPackedUIntSize(Value)))
	{
		return;
	}
	// Emits the low seven bits first, with the high bit as a continue flag: 300 becomes AC, then
	// 02.
	while (Value >= 0x80)
	{
		Buffer.push_back(static_cast<uint8>(Value | 0x80));
		Value >>= 7;
	}
	Buffer.push_back(static_cast<uint8>(Value));
}

void FPacketWriter::WriteIntInRange(int32 Value, int32 Min, int32 Max)
{
	if (IsError())
	{
		return;
	}
	if (Min > Max || Value < Min || Value > Max)
	{
		SetError(EPacketError::OutOfRange);
		return;
	}
	const int32 SizeBytes = GetIntInRangeSize(Min, Max);
	if (Reserve(SizeBytes))
	{
		// Sends the distance from Min, so 2 in the range -5 to 5 goes out as 7.
		WriteLittleEndian(static_cast<uint32>(static_cast<int64>(Value) - Min), SizeBytes);
	}
}

void FPacketWriter::WriteBytes(const uint8* Data, int32 SizeBytes, int32 MaxSizeBytesAllowed)
{
	if (IsError())
	{
		return;
	}
	if (SizeBytes < 0 || (SizeBytes > 0 && Data == nullptr))
	{
		SetError(EPacketError::OutOfRange);
		return;
	}
	if (SizeBytes > MaxSizeBytesAllowed)
	{
		SetError(EPacketError::TooLong);
		return;
	}
	// All or nothing: a prefix without its bytes would misframe everything after it.
	if (!Reserve(GetPackedUIntSize(static_cast<uint64>(SizeBytes)) + SizeBytes))
	{
		return;
	}
	WritePackedUInt(static_cast<uint64>(SizeBytes));
	WriteRawBytes(Data, SizeBytes);
}

void FPacketWriter::WriteBytes(const std::vector<uint8>& Data, int32 MaxSizeBytesAllowed)
{
	// Compared as size_t before the narrowing to int32, so a huge vector cannot wrap to a small
	// size.
	if (Data.size() > static_cast<size_t>(MaxSizeBytesAllowed > 0 ? MaxSizeBytesAllowed : 0))
	{
		SetError(EPacketError::TooLong);
		return;
	}
	WriteBytes(Data.data(), static_cast<int32>(Data.size()), MaxSizeBytesAllowed);
}

void FPacketWriter::WriteString(const std::string& Utf8, int32 MaxSizeBytesAllowed)
{
	if (IsError())
	{
		return;
	}
	if (Utf8.size() > static_cast<size_t>(MaxSizeBytesAllowed > 0 ? MaxSizeBytesAllowed : 0))
	{
		SetError(EPacketError::TooLong);
		return;
	}
	const uint8* Data = reinterpret_cast<const uint8*>(Utf8.data());
	const int32 SizeBytes = static_cast<int32>(Utf8.size());
	// ReadString applies the same check, so text it would refuse fails here instead.
	if (!IsWellFormedNetString(Data, SizeBytes))
	{
		SetError(EPacketError::BadUtf8);
		return;
	}
	WriteBytes(Data, SizeBytes, MaxSizeBytesAllowed);
}

void FPacketWriter::WriteQuantizedFloat(float Value, float Scale)
{
	const int32 Quantized = QuantizeFloat(Value, Scale);
	// Zig-zag keeps small magnitudes of either sign short.
	const uint32 ZigZag = (static_cast<uint32>(Quantized) << 1) ^ static_cast<uint32>(Quantized >> 31);
	// A quantized -2 has become 0xFFFFFFFC ^ 0xFFFFFFFF = 3, which packs into one byte.
	WritePackedUInt(ZigZag);
}

void FPacketWriter::WriteRawBytes(const uint8* Data, int32 SizeBytes)
{
	if (IsError())
	{
		return;
	}
	if (SizeBytes < 0 || (SizeBytes > 0 && Data == nullptr))
	{
		SetError(EPacketError::OutOfRange);
		return;
	}
	if (Reserve(SizeBytes))
	{
		Buffer.insert(Buffer.end(), Data, Data + SizeBytes);
	}
}
