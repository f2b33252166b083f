// Growth policy of the engine's default heap allocator, and the allocator tags containers accept.
#pragma once

#include "CoreTypes.h"

// Slack to allocate when an array of NumAllocatedElements must hold NumElements. The engine's default
// allocator quantizes to its size classes; this one does not, matching an ANSI allocator build.
FORCEINLINE int32 DefaultCalculateSlackGrow(int32 NumElements, int32 NumAllocatedElements, SIZE_T BytesPerElement)
{
	(void)BytesPerElement;
	const SIZE_T FirstGrow = 4;
	const SIZE_T ConstantGrow = 16;
	checkSlow(NumElements > NumAllocatedElements && NumElements > 0);

	SIZE_T Grow = FirstGrow;
	if (NumAllocatedElements || SIZE_T(NumElements) > Grow)
	{
		Grow = SIZE_T(NumElements) + 3 * SIZE_T(NumElements) / 8 + ConstantGrow;
	}
	if (Grow > SIZE_T(MAX_int32))
	{
		return MAX_int32;
	}
	return int32(Grow);
}

// Shrinks only when much of the allocation is unused and the waste is worth a reallocation.
FORCEINLINE int32 DefaultCalculateSlackShrink(int32 NumElements, int32 NumAllocatedElements, SIZE_T BytesPerElement)
{
	checkSlow(NumElements < NumAllocatedElements);
	const uint32 CurrentSlackElements = uint32(NumAllocatedElements - NumElements);
	const SIZE_T CurrentSlackBytes = SIZE_T(NumAllocatedElements - NumElements) * BytesPerElement;
	const bool bTooManySlackBytes = CurrentSlackBytes >= 16384;
	const bool bTooManySlackElements = 3 * NumElements < 2 * NumAllocatedElements;
	if ((bTooManySlackBytes || bTooManySlackElements) && (CurrentSlackElements > 64 || !NumElements))
	{
		return NumElements;
	}
	return NumAllocatedElements;
}

FORCEINLINE int32 DefaultCalculateSlackReserve(int32 NumElements, SIZE_T BytesPerElement)
{
	(void)BytesPerElement;
	return NumElements;
}

// Allocator tags. Every container of the stand-in allocates from the heap with the default policy;
// the inline and fixed forms are accepted so engine-style declarations compile unchanged.
class FHeapAllocator
{
};

class FDefaultAllocator : public FHeapAllocator
{
};

template<uint32 NumInlineElements, typename SecondaryAllocator = FDefaultAllocator>
class TInlineAllocator : public FHeapAllocator
{
};

template<uint32 NumInlineElements>
class TFixedAllocator : public FHeapAllocator
{
};

class FDefaultSetAllocator
{
};
