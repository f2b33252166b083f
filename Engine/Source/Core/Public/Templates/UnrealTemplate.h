// Move, forward and swap under the engine's names, plus the small utilities every engine file leans on.
#pragma once

#include "HAL/Platform.h"
#include "Templates/UnrealTypeTraits.h"
#include <cstddef>
#include <utility>

template<typename T>
FORCEINLINE typename std::remove_reference<T>::type&& MoveTemp(T&& Obj)
{
	return static_cast<typename std::remove_reference<T>::type&&>(Obj);
}

// Like MoveTemp, but quietly copies const objects instead of refusing them.
template<typename T>
FORCEINLINE typename std::remove_reference<T>::type&& MoveTempIfPossible(T&& Obj)
{
	return static_cast<typename std::remove_reference<T>::type&&>(Obj);
}

template<typename T>
FORCEINLINE T CopyTemp(const T& Val)
{
	return Val;
}

template<typename T>
FORCEINLINE T&& Forward(typename std::remove_reference<T>::type& Obj)
{
	return static_cast<T&&>(Obj);
}

template<typename T>
FORCEINLINE T&& Forward(typename std::remove_reference<T>::type&& Obj)
{
	return static_cast<T&&>(Obj);
}

// Swaps through moves; the engine swaps bitwise, which only differs for self-referencing types.
template<typename T>
FORCEINLINE void Swap(T& A, T& B)
{
	T Temp = MoveTemp(A);
	A = MoveTemp(B);
	B = MoveTemp(Temp);
}

template<typename T>
FORCEINLINE void Exchange(T& A, T& B)
{
	Swap(A, B);
}

class FNoncopyable
{
protected:
	FNoncopyable() {}
	~FNoncopyable() {}

private:
	FNoncopyable(const FNoncopyable&) = delete;
	FNoncopyable& operator=(const FNoncopyable&) = delete;
};

// Sets a variable for the lifetime of the guard and restores the old value afterwards.
template<typename RefType, typename AssignedType = RefType>
struct TGuardValue : private FNoncopyable
{
	TGuardValue(RefType& ReferenceValue, const AssignedType& NewValue)
		: RefValue(ReferenceValue), OldValue(ReferenceValue)
	{
		RefValue = NewValue;
	}
	~TGuardValue() { RefValue = OldValue; }

	const AssignedType& operator*() const { return OldValue; }

private:
	RefType& RefValue;
	AssignedType OldValue;
};

// Counts the scopes that are inside a region of code (for re-entrancy checks).
template<typename Type>
struct TScopeCounter : private FNoncopyable
{
	explicit TScopeCounter(Type& ReferenceValue) : RefValue(ReferenceValue) { ++RefValue; }
	~TScopeCounter() { --RefValue; }

private:
	Type& RefValue;
};

// Refuses pointers, so only real arrays can be counted.
template<typename T, uint32 N>
char (&ArrayCountHelper(const T (&)[N]))[N + 1];

#define ARRAY_COUNT(Array) (sizeof(ArrayCountHelper(Array)) - 1)

#define STRUCT_OFFSET(Struct, Member) offsetof(Struct, Member)

template<typename T>
FORCEINLINE constexpr T Align(T Val, uint64 Alignment)
{
	return (T)(((uint64)Val + Alignment - 1) & ~(Alignment - 1));
}

template<typename T>
FORCEINLINE constexpr T AlignDown(T Val, uint64 Alignment)
{
	return (T)(((uint64)Val) & ~(Alignment - 1));
}

template<typename T>
FORCEINLINE constexpr bool IsAligned(T Val, uint64 Alignment)
{
	return !((uint64)Val & (Alignment - 1));
}
