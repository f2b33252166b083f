// Bounded little-endian reader for everything that comes off the wire.
#include "Net/PacketReader.h"

#include "Net/NetQuantize.h"
#include "Net/PacketWriter.h"

#include <cstring>

namespace
{
	// Nine groups of seven bits cover 63 bits, so a full 64-bit value needs a tenth byte.
	constexpr int32 MaxPackedUIntSizeBytes = 10;
}

// The bytes are borrowed, not copied, so they must outlive the reader. Null data or a negative
// size becomes an empty buffer, where the first read of a byte fails with PastEnd.
FPacketReader::FPacketReader(const uint8* InData, int32 InSizeBytes)
	: Data(InData)
	, SizeBytes(InData != nullptr && InSizeBytes > 0 ? InSizeBytes : 0)
	, Position(0)
	, Error(EPacketError::None)
{
}

// The first error sticks. Later reads see it and return zero values, so a caller may read several
// fields and check once.
void FPacketReader::SetError(EPacketError NewError)
{
	if (Error == EPacketError::None && NewError != EPacketError::None)
	{
		Error = NewError;
	}
}

bool FPacketReader::CanRead(int32 Count)
{
	if (IsError())
	{
		return false;
	}
	if (Count > GetBytesLeft())
	{
		SetError(EPacketError::PastEnd);
		return false;
	}
	return true;
}

// Does no bounds check, so CanRead must have passed for Count. The bytes 34 12 give 0x34 | (0x12
// << 8) = 0x1234.
uint64 FPacketReader::ReadLittleEndian(int32 Count)
{
	uint64 Value = 0;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Value |= static_cast<uint64>(Data[Position + Index]) << (8 * Index);
	}
	Position += Count;
	return Value;
}

uint8 FPacketReader::ReadUInt8()
{
	return CanRead(1) ? static_cast<uint8>(ReadLittleEndian(1)) : 0;
}

uint16 FPacketReader::ReadUInt16()
{
	return CanRead(2) ? static_cast<uint16>(ReadLittleEndian(2)) : 0;
}

uint32 FPacketReader::ReadUInt32()
{
	return CanRead(4) ? static_cast<uint32>(ReadLittleEndian(4)) : 0;
}

uint64 FPacketReader::ReadUInt64()
{
	return CanRead(8) ? ReadLittleEndian(8) : 0;
}

int32 FPacketReader::ReadInt32()
{
	return static_cast<int32>(ReadUInt32());
}

float FPacketReader::ReadFloat()
{
	const uint32 Bits = ReadUInt32();
	float Value = 0.0f;
	std::memcpy(&Value, &Bits, sizeof(Value));
	return Value;
}

double FPacketReader::ReadDouble()
{
	const uint64 Bits = ReadUInt64();
	double Value = 0.0;
	std::memcpy(&Value, &Bits, sizeof(Value));
	return Value;
}

bool FPacketReader::ReadBool()
{
	if (!CanRead(1))
	{
		return false;
	}
	const uint8 Byte = Data[Position];
	// Only 0 and 1 are accepted, which leaves each bool a single encoding.
	if (Byte > 1)
	{
		SetError(EPacketError::BadBool);
		return false;
	}
	++Position;
	return Byte == 1;
}

// Decodes seven bits per byte, lowest group first, with the high bit set while more follow: AC 02
// gives 44 + (2 << 7) = 300. Position moves only once the value is accepted, so a failed read
// consumes nothing.
uint64 FPacketReader::ReadPackedUInt(uint64 Max)
{
	if (IsError())
	{
		return 0;
	}
	uint64 Value = 0;
	int32 Count = 0;
	while (true)
	{
		if (Count == MaxPackedUIntSizeBytes)
		{
			SetError(EPacketError::BadPackedInt);
			return 0;
		}
		if (Count >= GetBytesLeft())
		{
			SetError(EPacketError::PastEnd);
			return 0;
		}
		const uint8 Byte = Data[Position + Count];
		const uint64 Group = Byte & 0x7f;
		// The tenth byte holds only bit 63; anything more would not fit in 64 bits.
		if (Count == MaxPackedUIntSizeBytes - 1 && Group > 1)
		{
			SetError(EPacketError::BadPackedInt);
			return 0;
		}
		Value |= Group << (7 * Count);
		++Count;
		if ((Byte & 0x80) == 0)
		{
			// A zero last group after the first byte means a longer form than needed; accepting
			// it would let one value have many encodings.
			if (Byte == 0 && Count > 1)
			{
				SetError(EPacketError::BadPackedInt);
				return 0;
			}
			break;
		}
	}
	if (Value > Max)
	{
		SetError(EPacketError::OutOfRange);
		return 0;
	}
	Position += Count;
	return Value;
}

int32 FPacketReader::ReadIntInRange(int32 Min, int32 Max)
{
	if (IsError())
	{
		return 0;
	}
	if (Min > Max)
	{
		SetError(EPacketError::OutOfRange);
		return 0;
	}
	// Widening first keeps the subtraction from overflowing: the full int32 span gives 0xFFFFFFFF.
	const uint32 Range = static_cast<uint32>(static_cast<int64>(Max) - Min);
	const int32 Count = FPacketWriter::GetIntInRangeSize(Min, Max);
	if (!CanRead(Count))
	{
		return 0;
	}
	// With Min -5 and Max 5 the span is 10 and takes one byte, so 7 decodes to 2 and 11 is
	// refused. When Min equals Max no byte is read.
	const uint32 Offset = static_cast<uint32>(ReadLittleEndian(Count));
	if (Offset > Range)
	{
		Position -= Count;
		SetError(EPacketError::OutOfRange);
		return 0;
	}
	return static_cast<int32>(static_cast<int64>(Min) + Offset);
}

// Hands out a pointer into the packet instead of a copy. On failure the outputs stay null and
// zero, and Position is back at the length prefix.
bool FPacketReader::ReadByteView(const uint8*& OutData, int32& OutSizeBytes, int32 MaxSizeBytes)
{
	OutData = nullptr;
	OutSizeBytes = 0;
	const int32 Start = Position;
	// No limit is given here, so an overlong length is reported below as TooLong instead of
	// OutOfRange.
	const uint64 Length = ReadPackedUInt(UINT64_MAX);
	if (IsError())
	{
		return false;
	}
	if (Length > static_cast<uint64>(MaxSizeBytes > 0 ? MaxSizeBytes : 0))
	{
		Position = Start;
		SetError(EPacketError::TooLong);
		return false;
	}
	if (Length > static_cast<uint64>(GetBytesLeft()))
	{
		Position = Start;
		SetError(EPacketError::BadLength);
		return false;
	}
	OutData = Data + Position;
	OutSizeBytes = static_cast<int32>(Length);
	Position += OutSizeBytes;
	return true;
}

bool FPacketReader::ReadBytes(std::vector<uint8>& Out, int32 MaxSizeBytes)
{
	Out.clear();
	const uint8* View = nullptr;
	int32 ViewSizeBytes = 0;
	if (!ReadByteView(View, ViewSizeBytes, MaxSizeBytes))
	{
		return false;
	}
	Out.assign(View, View + ViewSizeBytes);
	return true;
}

bool FPacketReader::ReadString(std::string& Out, int32 MaxSizeBytes)
{
	Out.clear();
	const int32 Start = Position;
	const uint8* View = nullptr;
	int32 ViewSizeBytes = 0;
	if (!ReadByteView(View, ViewSizeBytes, MaxSizeBytes))
	{
		return false;
	}
	if (!IsWellFormedNetString(View, ViewSizeBytes))
	{
		Position = Start;
		SetError(EPacketError::BadUtf8);
		return false;
	}
	Out.assign(reinterpret_cast<const char*>(View), static_cast<size_t>(ViewSizeBytes));
	return true;
}

float FPacketReader::ReadQuantizedFloat(float Scale)
{
	const uint32 ZigZag = static_cast<uint32>(ReadPackedUInt(UINT32_MAX));
	// Undoes the zig-zag of WriteQuantizedFloat: 3 becomes 1 ^ 0xFFFFFFFF = -2, and 4 becomes 2.
	const int32 Quantized = static_cast<int32>((ZigZag >> 1) ^ (0u - (ZigZag & 1u)));
	return IsError() ? 0.0f : DequantizeFloat(Quantized, Scale);
}

// Strict UTF-8 check used by both ReadString and WriteString. Zero bytes are refused as well, and
// an empty string passes even with null data.
bool IsWellFormedNetString(const uint8* Data, int32 SizeBytes)
{
	if (SizeBytes <= 0)
	{
		return SizeBytes == 0;
	}
	if (Data == nullptr)
	{
		return false;
	}
	int32 Index = 0;
	while (Index < SizeBytes)
	{
		const uint8 Lead = Data[Index];
		if (Lead == 0)
		{
			return false;
		}
		if (Lead < 0x80)
		{
			++Index;
			continue;
		}
		int32 Continuations = 0;
		uint32 CodePoint = 0;
		uint32 Smallest = 0;
		if ((Lead & 0xE0) == 0xC0)
		{
			Continuations = 1;
			CodePoint = Lead & 0x1F;
			Smallest = 0x80;
		}
		else if ((Lead & 0xF0) == 0xE0)
		{
			Continuations = 2;
			CodePoint = Lead & 0x0F;
			Smallest = 0x800;
		}
		else if ((Lead & 0xF8) == 0xF0)
		{
			Continuations = 3;
			CodePoint = Lead & 0x07;
			Smallest = 0x10000;
		}
		else
		{
			return false;
		}
		// The lead byte counts too: with two bytes left, a three-byte sequence has Continuations 2
		// and is cut short.
		if (Continuations >= SizeBytes - Index)
		{
			return false;
		}
		for (int32 Offset = 1; Offset <= Continuations; ++Offset)
		{
			const uint8 Next = Data[Index + Offset];
			if ((Next & 0xC0) != 0x80)
			{
				return false;
			}
			CodePoint = (CodePoint << 6) | (Next & 0x3F);
		}
		// Refuses overlong forms, surrogates and values past the Unicode range. C0 80 decodes to
		// 0, which is below its Smallest of 0x80.
		if (CodePoint < Smallest || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
		{
			return false;
		}
		Index += Continuations + 1;
	}
	return true;
}
