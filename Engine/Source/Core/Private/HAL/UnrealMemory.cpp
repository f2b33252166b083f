// FMemory over malloc; larger alignments go through posix_memalign.
#include "HAL/UnrealMemory.h"

#include <cstdlib>
#include <malloc.h>

namespace
{
	const uint32 NaturalAlignment = 16;
}

void* FMemory::Malloc(SIZE_T Count, uint32 Alignment)
{
	if (Alignment <= NaturalAlignment)
	{
		// A request for zero bytes asks for one, because malloc(0) may return null and null has to
		// mean failure here.
		return std::malloc(Count ? Count : 1);
	}
	void* Result = nullptr;
	if (posix_memalign(&Result, Alignment, Count ? Count : 1) != 0)
	{
		return nullptr;
	}
	return Result;
}

void* FMemory::Realloc(void* Original, SIZE_T Count, uint32 Alignment)
{
	if (Alignment <= NaturalAlignment)
	{
		return std::realloc(Original, Count ? Count : 1);
	}
	// If this fails, Original stays allocated and still belongs to the caller.
	void* Result = Malloc(Count, Alignment);
	if (Result && Original)
	{
		// The usable size can exceed what was requested, so the copy takes the smaller of old and
		// new.
		const SIZE_T OldSize = malloc_usable_size(Original);
		Memcpy(Result, Original, OldSize < Count ? OldSize : Count);
		std::free(Original);
	}
	return Result;
}

void FMemory::Free(void* Original)
{
	std::free(Original);
}
