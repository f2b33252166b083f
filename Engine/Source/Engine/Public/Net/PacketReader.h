// Bounded little-endian reader for everything that comes off the wire; the mirror of FPacketWriter.
#pragma once

#include "HAL/Platform.h"
#include "Net/PacketError.h"

#include <string>
#include <vector>

// Reads from a byte span it does not own. Every read checks the bytes left first and never reads
// outside the span. The first rejection sets a sticky error with its reason; from then on every
// read returns a zero value and consumes nothing, so a parser may read a whole structure and check
// IsError() once before trusting any of it.
class ENGINE_API FPacketReader
{
public:
	FPacketReader(const uint8* InData, int32 InSizeBytes);

	uint8 ReadUInt8();
	uint16 ReadUInt16();
	uint32 ReadUInt32();
	uint64 ReadUInt64();
	int32 ReadInt32();
	float ReadFloat();
	double ReadDouble();
	// Any byte other than 0 or 1 is BadBool.
	bool ReadBool();
	// Rejects encodings longer than the shortest (BadPackedInt) and values above Max (OutOfRange).
	uint64 ReadPackedUInt(uint64 Max);
	// Value outside [Min, Max] is OutOfRange; Min > Max is the caller's mistake and also OutOfRange.
	int32 ReadIntInRange(int32 Min, int32 Max);
	// The length is checked against MaxSizeBytes (TooLong) and the bytes left (BadLength) before
	// anything is allocated. Out is cleared on error.
	bool ReadBytes(std::vector<uint8>& Out, int32 MaxSizeBytes);
	// Same checks as ReadBytes, but points into the span instead of copying; valid while it lives.
	bool ReadByteView(const uint8*& OutData, int32& OutSizeBytes, int32 MaxSizeBytes);
	// As ReadBytes, and the bytes must be well-formed UTF-8 without NUL (BadUtf8).
	bool ReadString(std::string& Out, int32 MaxSizeBytes);
	float ReadQuantizedFloat(float Scale);

	// Lets the layer above reject what it parsed (e.g. UnknownKind) through the same sticky error.
	void SetError(EPacketError NewError);

	bool IsError() const { return Error != EPacketError::None; }
	EPacketError GetError() const { return Error; }
	int32 GetPosition() const { return Position; }
	int32 GetBytesLeft() const { return SizeBytes - Position; }
	bool IsAtEnd() const { return Position == SizeBytes; }

private:
	bool CanRead(int32 Count);
	uint64 ReadLittleEndian(int32 Count);

	const uint8* Data;
	int32 SizeBytes;
	int32 Position;
	EPacketError Error;
};

// True for well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) without NUL,
// which would cut the string short once it becomes an engine string.
ENGINE_API bool IsWellFormedNetString(const uint8* Data, int32 SizeBytes);
