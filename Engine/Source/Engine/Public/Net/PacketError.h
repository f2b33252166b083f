// Reasons a packet or a value read from the network is rejected; the first one sticks.
#pragma once

#include "HAL/Platform.h"

enum class EPacketError : uint8
{
	None,
	// A fixed-size read needed more bytes than were left.
	PastEnd,
	// A bool byte was neither 0 nor 1.
	BadBool,
	// A value lies outside the range the reader allows (ranged ints, packed ints over their maximum,
	// a count over its limit, an ack of a packet never sent, fields that must be zero).
	OutOfRange,
	// A length prefix exceeds the caller's maximum, or a packet exceeds the maximum packet size.
	TooLong,
	// A length prefix claims more bytes than are left.
	BadLength,
	// A packed int is longer than its shortest form or than 64 bits.
	BadPackedInt,
	// A string is not well-formed UTF-8 (or holds a NUL).
	BadUtf8,
	// The first byte of a packet does not carry the protocol magic.
	BadMagic,
	// The magic is right but the protocol version is not the one this build speaks.
	BadVersion,
	// A message kind the layer above does not define.
	UnknownKind,
	// A packet whose sequence number was already received.
	Duplicate,
	// A packet too old to tell whether it was already received.
	OutOfWindow,
	// Bytes left over after the last field of a packet.
	TrailingBytes,

	Count
};

constexpr int32 NumPacketErrors = static_cast<int32>(EPacketError::Count);

// Stable name for logs and test output, e.g. "PastEnd".
ENGINE_API const char* GetPacketErrorName(EPacketError Error);
