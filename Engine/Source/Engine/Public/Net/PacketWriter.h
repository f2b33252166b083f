// Bounded little-endian writer for everything that goes on the wire.
#pragma once

#include "HAL/Platform.h"
#include "Net/PacketError.h"

#include <string>
#include <vector>

// Writes into a buffer of fixed maximum size. A write that does not fit, or a value the reader
// would reject, sets a sticky error and writes nothing, then and for every later write, so a
// caller checks once at the end instead of after each field.
class ENGINE_API FPacketWriter
{
public:
	explicit FPacketWriter(int32 InMaxSizeBytes);

	void WriteUInt8(uint8 Value);
	void WriteUInt16(uint16 Value);
	void WriteUInt32(uint32 Value);
	void WriteUInt64(uint64 Value);
	void WriteInt32(int32 Value);
	// Raw IEEE bits, so NaN payloads and signed zeros cross unchanged.
	void WriteFloat(float Value);
	void WriteDouble(double Value);
	// One byte, 0 or 1.
	void WriteBool(bool bValue);
	// Base-128 varint, 1 to 10 bytes, low groups first, always in its shortest form.
	void WritePackedUInt(uint64 Value);
	// Value - Min in the fewest whole bytes that hold Max - Min (none when Min == Max).
	void WriteIntInRange(int32 Value, int32 Min, int32 Max);
	// Packed length, then the bytes. Size above MaxSizeBytes is an error (TooLong).
	void WriteBytes(const uint8* Data, int32 SizeBytes, int32 MaxSizeBytes);
	void WriteBytes(const std::vector<uint8>& Data, int32 MaxSizeBytes);
	// Packed byte length, then the UTF-8 bytes; must be well-formed UTF-8 without NUL (BadUtf8).
	void WriteString(const std::string& Utf8, int32 MaxSizeBytes);
	// QuantizeFloat(Value, Scale) as a zig-zag packed int (1 to 5 bytes).
	void WriteQuantizedFloat(float Value, float Scale);
	// Bytes with no length prefix, for framing code that wrote the length itself.
	void WriteRawBytes(const uint8* Data, int32 SizeBytes);

	bool IsError() const { return Error != EPacketError::None; }
	// True once a write did not fit; the bytes written before it are intact.
	bool HasOverflowed() const { return bOverflowed; }
	// First reason: PastEnd for overflow, else the reason the reader would give.
	EPacketError GetError() const { return Error; }

	const uint8* GetData() const { return Buffer.data(); }
	const std::vector<uint8>& GetBuffer() const { return Buffer; }
	int32 GetNumBytes() const { return static_cast<int32>(Buffer.size()); }
	int32 GetMaxSizeBytes() const { return MaxSizeBytes; }
	int32 GetBytesLeft() const { return MaxSizeBytes - GetNumBytes(); }

	// Size WriteIntInRange uses for the range [Min, Max].
	static int32 GetIntInRangeSize(int32 Min, int32 Max);
	// Size WritePackedUInt uses for Value.
	static int32 GetPackedUIntSize(uint64 Value);

private:
	bool Reserve(int32 SizeBytes);
	void SetError(EPacketError NewError);
	void WriteLittleEndian(uint64 Value, int32 SizeBytes);

	std::vector<uint8> Buffer;
	int32 MaxSizeBytes;
	EPacketError Error;
	bool bOverflowed;
};
