// CRC-32 (the zlib polynomial) over memory and strings, and the engine's case-insensitive string hash.
#pragma once

#include "HAL/Platform.h"

struct FCrc
{
	// Standard CRC-32 with pre- and post-inversion: MemCrc32("123456789", 9) == 0xCBF43926.
	CORE_API static uint32 MemCrc32(const void* Data, int32 Length, uint32 CRC = 0);

	// CRC of the characters' code units, ignoring the terminator.
	CORE_API static uint32 StrCrc32(const TCHAR* Data, uint32 CRC = 0);

	// Case-insensitive hash of a string (upper-cased characters); used by GetTypeHash(FString).
	CORE_API static uint32 Strihash_DEPRECATED(const TCHAR* Data);
	CORE_API static uint32 Strihash_DEPRECATED(const ANSICHAR* Data);
};
