// The global object array: owns the slots that weak pointers index, and the name lookup of objects.
#pragma once

#include "UObject/Object.h"
#include <unordered_map>
#include <vector>

class FUObjectArray
{
public:
	static FUObjectArray& Get();

	int32 Allocate(UObject* Object);
	void Free(int32 Index);
	UObject* Resolve(int32 Index, int32 SerialNumber) const;
	int32 GetSerialNumber(int32 Index) const;

	void AddToHash(UObject* Object);
	void RemoveFromHash(UObject* Object);
	// Objects with this name, in creation order, whatever their outer.
	const std::vector<UObject*>* FindByName(FName Name) const;
	const std::vector<UObject*>* FindChildren(const UObject* Outer) const;

	int32 Num() const { return int32(Items.size()); }
	UObject* GetByIndex(int32 Index) const { return Items[size_t(Index)].Object; }

private:
	struct FItem { UObject* Object = nullptr; int32 SerialNumber = 0; };
	std::vector<FItem> Items;
	std::vector<int32> FreeIndices;
	int32 NextSerialNumber = 1;
	std::unordered_map<uint32, std::vector<UObject*>> NameHash;
	std::unordered_map<const UObject*, std::vector<UObject*>> ChildrenByOuter;
};
