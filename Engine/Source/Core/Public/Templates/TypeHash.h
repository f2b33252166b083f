// GetTypeHash for the built-in types, and the mixing functions the containers use to combine hashes.
#pragma once

#include "HAL/Platform.h"
#include <cstring>
#include <type_traits>

// Bob Jenkins' 96-bit mix, as the engine uses it to combine two hashes.
FORCEINLINE uint32 HashCombine(uint32 A, uint32 C)
{
	uint32 B = 0x9e3779b9;
	A += B;
	A -= B; A -= C; A ^= (C >> 13);
	B -= C; B -= A; B ^= (A << 8);
	C -= A; C -= B; C ^= (B >> 13);
	A -= B; A -= C; A ^= (C >> 12);
	B -= C; B -= A; B ^= (A << 16);
	C -= A; C -= B; C ^= (B >> 5);
	A -= B; A -= C; A ^= (C >> 3);
	B -= C; B -= A; B ^= (A << 10);
	C -= A; C -= B; C ^= (B >> 15);
	return C;
}

FORCEINLINE uint32 PointerHash(const void* Key, uint32 C = 0)
{
	// The low bits of a heap pointer are mostly zero, so they carry no information.
	const UPTRINT PtrInt = reinterpret_cast<UPTRINT>(Key) >> 4;
	const uint32 Folded = (uint32)PtrInt + ((uint32)((uint64)PtrInt >> 32) * 23);
	return HashCombine(Folded, C);
}

template<typename T>
FORCEINLINE typename std::enable_if<std::is_integral<T>::value, uint32>::type GetTypeHash(const T Value)
{
	return sizeof(T) <= 4 ? (uint32)Value : (uint32)(uint64)Value + ((uint32)((uint64)Value >> 32) * 23);
}

template<typename T>
FORCEINLINE typename std::enable_if<std::is_enum<T>::value, uint32>::type GetTypeHash(const T Value)
{
	return GetTypeHash((typename std::underlying_type<T>::type)Value);
}

FORCEINLINE uint32 GetTypeHash(const float Value)
{
	uint32 Bits;
	std::memcpy(&Bits, &Value, sizeof(Bits));
	return Bits;
}

FORCEINLINE uint32 GetTypeHash(const double Value)
{
	uint64 Bits;
	std::memcpy(&Bits, &Value, sizeof(Bits));
	return GetTypeHash(Bits);
}

template<typename T>
FORCEINLINE uint32 GetTypeHash(T* Value)
{
	return PointerHash(Value);
}

FORCEINLINE uint32 GetTypeHash(std::nullptr_t)
{
	return 0;
}
