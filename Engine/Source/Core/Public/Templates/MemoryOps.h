// Construct, destruct and relocate runs of container elements. Elements that are not trivially copyable
// are relocated by move and destroy (the engine relocates bitwise, which breaks types such as
// std::string with a small-buffer pointer); types that cannot be moved at all are still moved bitwise.
#pragma once

#include "HAL/Platform.h"
#include "HAL/UnrealMemory.h"
#include "Templates/UnrealTemplate.h"
#include <new>
#include <type_traits>

namespace UE4MemoryOps_Private
{
	template<typename T>
	struct TIsBitwiseRelocatable
	{
		enum { Value = std::is_trivially_copyable<T>::value || !std::is_move_constructible<T>::value };
	};

	template<typename T>
	FORCEINLINE void RelocateItems(T* Dest, T* Source, int32 Count, std::true_type)
	{
		FMemory::Memmove(Dest, Source, sizeof(T) * SIZE_T(Count));
	}

	template<typename T>
	void RelocateItems(T* Dest, T* Source, int32 Count, std::false_type)
	{
		// Walk away from the overlap so every destination slot is empty when it is written.
		if (Dest < Source)
		{
			for (int32 Index = 0; Index < Count; ++Index)
			{
				new (Dest + Index) T(MoveTemp(Source[Index]));
				Source[Index].~T();
			}
		}
		else
		{
			for (int32 Index = Count - 1; Index >= 0; --Index)
			{
				new (Dest + Index) T(MoveTemp(Source[Index]));
				Source[Index].~T();
			}
		}
	}

	template<typename DestType, typename SourceType>
	FORCEINLINE void ConstructItems(DestType* Dest, const SourceType* Source, int32 Count, std::true_type)
	{
		FMemory::Memcpy(Dest, Source, sizeof(DestType) * SIZE_T(Count));
	}

	template<typename DestType, typename SourceType>
	void ConstructItems(DestType* Dest, const SourceType* Source, int32 Count, std::false_type)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			new (Dest + Index) DestType(Source[Index]);
		}
	}
}

// Moves Count live elements from Source to Dest (the ranges may overlap); Source is left unconstructed.
template<typename T>
FORCEINLINE void RelocateItems(T* Dest, T* Source, int32 Count)
{
	if (Count > 0 && Dest != Source)
	{
		UE4MemoryOps_Private::RelocateItems(Dest, Source, Count,
			std::integral_constant<bool, UE4MemoryOps_Private::TIsBitwiseRelocatable<T>::Value>());
	}
}

template<typename DestType, typename SourceType>
FORCEINLINE void ConstructItems(DestType* Dest, const SourceType* Source, int32 Count)
{
	if (Count > 0)
	{
		UE4MemoryOps_Private::ConstructItems(Dest, Source, Count,
			std::integral_constant<bool, std::is_same<DestType, SourceType>::value && std::is_trivially_copyable<DestType>::value>());
	}
}

// Value-initialises, so arithmetic and plain structs start zeroed (the engine leaves plain structs
// uninitialised; zero keeps runs reproducible).
template<typename T>
FORCEINLINE void DefaultConstructItems(T* Dest, int32 Count)
{
	for (int32 Index = 0; Index < Count; ++Index)
	{
		new (Dest + Index) T();
	}
}

template<typename T>
FORCEINLINE void DestructItems(T* Elements, int32 Count)
{
	if (!std::is_trivially_destructible<T>::value)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Elements[Index].~T();
		}
	}
}
