// The global object array and the object name lookup.
#include "UObjectArray.h"
#include <algorithm>

// Gives live objects a numbered slot and finds them by name or by outer. Allocate stamps a slot
// with a new serial number and Free opens it for reuse, so an index and serial pair stops
// resolving once its object is gone. The name and outer of an object are its hash keys and must be
// unchanged between AddToHash and RemoveFromHash.
FUObjectArray& FUObjectArray::Get()
{
	// Never destroyed: objects outlive static destruction at exit (reflection data lives for the run).
	static FUObjectArray* Array = new FUObjectArray();
	return *Array;
}

int32 FUObjectArray::Allocate(UObject* Object)
{
	int32 Index;
	if (!FreeIndices.empty())
	{
		Index = FreeIndices.back();
		FreeIndices.pop_back();
	}
	else
	{
		Index = int32(Items.size());
		Items.emplace_back();
	}
	// If slot 5 held serial 12 and is reused, it gets a later number, so Resolve(5, 12) gives
	// null.
	Items[size_t(Index)] = FItem{Object, NextSerialNumber++};
	return Index;
}

void FUObjectArray::Free(int32 Index)
{
	// The serial number stays behind so that weak pointers to the old object no longer match it.
	Items[size_t(Index)].Object = nullptr;
	FreeIndices.push_back(Index);
}

UObject* FUObjectArray::Resolve(int32 Index, int32 SerialNumber) const
{
	if (Index < 0 || Index >= int32(Items.size()))
	{
		return nullptr;
	}
	const FItem& Item = Items[size_t(Index)];
	if (Item.SerialNumber != SerialNumber || !Item.Object || Item.Object->IsPendingKill())
	{
		return nullptr;
	}
	return Item.Object;
}

int32 FUObjectArray::GetSerialNumber(int32 Index) const
{
	return (Index >= 0 && Index < int32(Items.size())) ? Items[size_t(Index)].SerialNumber : 0;
}

void FUObjectArray::AddToHash(UObject* Object)
{
	// Names may share a comparison index, so FindInOuter compares the full name again.
	NameHash[Object->GetFName().GetComparisonIndex()].push_back(Object);
	ChildrenByOuter[Object->GetOuter()].push_back(Object);
}

static void EraseFrom(std::vector<UObject*>& List, UObject* Object)
{
	auto It = std::find(List.begin(), List.end(), Object);
	if (It != List.end())
	{
		// Erasing in place keeps the rest in creation order.
		List.erase(It);
	}
}

void FUObjectArray::RemoveFromHash(UObject* Object)
{
	auto Named = NameHash.find(Object->GetFName().GetComparisonIndex());
	if (Named != NameHash.end())
	{
		EraseFrom(Named->second, Object);
	}
	auto Siblings = ChildrenByOuter.find(Object->GetOuter());
	if (Siblings != ChildrenByOuter.end())
	{
		EraseFrom(Siblings->second, Object);
	}
	// The key is an address, which a later object may reuse; a list left behind would become that
	// object's children.
	ChildrenByOuter.erase(Object);
}

const std::vector<UObject*>* FUObjectArray::FindByName(FName Name) const
{
	auto It = NameHash.find(Name.GetComparisonIndex());
	return It == NameHash.end() ? nullptr : &It->second;
}

// Points into the live map, so callers that create or destroy objects while iterating must copy
// the list. It may also be non-null but empty.
const std::vector<UObject*>* FUObjectArray::FindChildren(const UObject* Outer) const
{
	auto It = ChildrenByOuter.find(Outer);
	return It == ChildrenByOuter.end() ? nullptr : &It->second;
}
