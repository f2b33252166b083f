// FMemory: the engine's allocation and raw memory functions, over the C library.
#pragma once

#include "HAL/Platform.h"
#include <cstring>

// Zero means "the natural alignment of the allocator": 16 bytes on this platform.
enum { DEFAULT_ALIGNMENT = 0, MIN_ALIGNMENT = 8 };

struct FMemory
{
	CORE_API static void* Malloc(SIZE_T Count, uint32 Alignment = DEFAULT_ALIGNMENT);
	CORE_API static void* Realloc(void* Original, SIZE_T Count, uint32 Alignment = DEFAULT_ALIGNMENT);
	CORE_API static void Free(void* Original);

	static FORCEINLINE void* Memmove(void* Dest, const void* Src, SIZE_T Count) { return Count ? std::memmove(Dest, Src, Count) : Dest; }
	static FORCEINLINE void* Memcpy(void* Dest, const void* Src, SIZE_T Count) { return Count ? std::memcpy(Dest, Src, Count) : Dest; }
	static FORCEINLINE int32 Memcmp(const void* A, const void* B, SIZE_T Count) { return Count ? std::memcmp(A, B, Count) : 0; }
	static FORCEINLINE void* Memset(void* Dest, uint8 Char, SIZE_T Count) { return Count ? std::memset(Dest, Char, Count) : Dest; }
	static FORCEINLINE void* Memzero(void* Dest, SIZE_T Count) { return Memset(Dest, 0, Count); }

	template<typename T>
	static FORCEINLINE void Memzero(T& Src) { Memzero((void*)&Src, sizeof(T)); }
	template<typename T>
	static FORCEINLINE void Memset(T& Src, uint8 Value) { Memset((void*)&Src, Value, sizeof(T)); }
};
