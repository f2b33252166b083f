// TSet: a hashed set that iterates in insertion order. Removal leaves a hole and keeps the order of the
// survivors; holes are squeezed out (order kept) when an add finds as many holes as elements.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/ContainerAllocationPolicies.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"
#include <initializer_list>
#include <new>

// Identifies an element of a set by its slot; valid until the set is compacted or rehashed by an add.
class FSetElementId
{
public:
	// A default id holds INDEX_NONE, the same value a failed lookup gives.
	FSetElementId() : Index(INDEX_NONE) {}
	static FSetElementId FromInteger(int32 Integer) { return FSetElementId(Integer); }

	// Tells only that a lookup produced an id. Whether the slot still holds an element is answered
	// by TSet::IsValidId.
	bool IsValidId() const { return Index != INDEX_NONE; }
	int32 AsInteger() const { return Index; }
	operator int32() const { return Index; }

	friend bool operator==(const FSetElementId& A, const FSetElementId& B) { return A.Index == B.Index; }
	friend bool operator!=(const FSetElementId& A, const FSetElementId& B) { return A.Index != B.Index; }

private:
	explicit FSetElementId(int32 InIndex) : Index(InIndex) {}
	int32 Index;
};

// TSet reads bAllowDuplicateKeys in Emplace, to decide whether to look for an existing key, and in
// Remove, to decide whether to stop at the first match.
template<typename InElementType, bool bInAllowDuplicateKeys = false>
struct BaseKeyFuncs
{
	typedef InElementType ElementType;
	enum { bAllowDuplicateKeys = bInAllowDuplicateKeys };
};

// The element is its own key. Elements that compare equal must also hash equal, or FindSlot will
// miss them.
template<typename ElementType, bool bInAllowDuplicateKeys = false>
struct DefaultKeyFuncs : BaseKeyFuncs<ElementType, bInAllowDuplicateKeys>
{
	typedef const ElementType& KeyInitType;
	typedef const ElementType& ElementInitType;

	static KeyInitType GetSetKey(ElementInitType Element) { return Element; }
	static bool Matches(KeyInitType A, KeyInitType B) { return A == B; }
	static uint32 GetKeyHash(KeyInitType Key) { return GetTypeHash(Key); }
};

namespace UE4Set_Private
{
	// One slot of the element list: a live element or a hole, chained to the next slot of its bucket.
	template<typename ElementType>
	struct TSetSlot
	{
		// The anonymous union stops the compiler from constructing or destroying Value by itself.
		// bAlive alone says whether an object lives there, so it must change together with each
		// construction or destruction.
		union
		{
			ElementType Value;
		};
		// Kept so that relinking and removal need not hash the key again, and so that most
		// mismatches in a chain are rejected without comparing keys.
		uint32 KeyHash;
		int32 HashNext;
		bool bAlive;

		TSetSlot() : KeyHash(0), HashNext(INDEX_NONE), bAlive(false) {}
		TSetSlot(const TSetSlot& Other) : KeyHash(Other.KeyHash), HashNext(Other.HashNext), bAlive(Other.bAlive)
		{
			if (bAlive)
			{
				new (&Value) ElementType(Other.Value);
			}
		}
		// The source stays alive with a moved-from value, which its own destructor still destroys.
		TSetSlot(TSetSlot&& Other) : KeyHash(Other.KeyHash), HashNext(Other.HashNext), bAlive(Other.bAlive)
		{
			if (bAlive)
			{
				new (&Value) ElementType(MoveTemp(Other.Value));
			}
		}
		TSetSlot& operator=(const TSetSlot&) = delete;
		TSetSlot& operator=(TSetSlot&& Other)
		{
			if (this != &Other)
			{
				// The old value is destroyed while bAlive still describes this slot; after the
				// fields are overwritten that knowledge is gone.
				if (bAlive)
				{
					Value.~ElementType();
				}
				KeyHash = Other.KeyHash;
				HashNext = Other.HashNext;
				bAlive = Other.bAlive;
				if (bAlive)
				{
					new (&Value) ElementType(MoveTemp(Other.Value));
				}
			}
			return *this;
		}
		~TSetSlot()
		{
			if (bAlive)
			{
				Value.~ElementType();
			}
		}
	};
}

// Slots holds the elements in insertion order, and Buckets holds the head slot index of each hash
// chain, continued through HashNext. Each live slot is on exactly one chain and holes are on none.
// NumElements counts live slots only, so Slots.Num() minus NumElements is the number of holes. The
// bucket count is a power of two, which lets a mask select the bucket.
template<typename InElementType, typename KeyFuncs = DefaultKeyFuncs<InElementType>, typename Allocator = FDefaultSetAllocator>
class TSet
{
	typedef UE4Set_Private::TSetSlot<InElementType> FSlot;
	typedef typename KeyFuncs::KeyInitType KeyInitType;

public:
	typedef InElementType ElementType;

	TSet() : NumElements(0) {}
	TSet(std::initializer_list<ElementType> InitList) : NumElements(0)
	{
		for (const ElementType& Element : InitList)
		{
			Add(Element);
		}
	}
	TSet(const TArray<ElementType>& InArray) : NumElements(0)
	{
		for (const ElementType& Element : InArray)
		{
			Add(Element);
		}
	}
	// Chains are slot indices rather than pointers, so copying the arrays as they are gives a
	// working hash. Holes are copied too, and ids keep their meaning in the copy.
	TSet(const TSet&) = default;
	TSet(TSet&& Other) : Slots(MoveTemp(Other.Slots)), Buckets(MoveTemp(Other.Buckets)), NumElements(Other.NumElements)
	{
		// Moving an integer does not clear it, so the source count is zeroed by hand to match its
		// given-up slots.
		Other.NumElements = 0;
	}
	TSet& operator=(const TSet& Other)
	{
		if (this != &Other)
		{
			Slots.Empty();
			Slots = Other.Slots;
			Buckets = Other.Buckets;
			NumElements = Other.NumElements;
		}
		return *this;
	}
	TSet& operator=(TSet&& Other)
	{
		if (this != &Other)
		{
			Slots = MoveTemp(Other.Slots);
			Buckets = MoveTemp(Other.Buckets);
			NumElements = Other.NumElements;
			Other.NumElements = 0;
		}
		return *this;
	}

	int32 Num() const { return NumElements; }
	bool IsEmpty() const { return NumElements == 0; }
	// One past the highest slot in use; for loops over ids.
	int32 GetMaxIndex() const { return Slots.Num(); }
	bool IsValidId(FSetElementId Id) const { return Slots.IsValidIndex(Id.AsInteger()) && Slots[Id.AsInteger()].bAlive; }

	// The key part of the returned element must not change, because the slot stays chained under
	// the hash computed when it was added.
	ElementType& operator[](FSetElementId Id)
	{
		check(IsValidId(Id));
		return Slots[Id.AsInteger()].Value;
	}
	const ElementType& operator[](FSetElementId Id) const
	{
		check(IsValidId(Id));
		return Slots[Id.AsInteger()].Value;
	}

	void Empty(int32 ExpectedNumElements = 0)
	{
		Slots.Empty(ExpectedNumElements);
		// With no buckets at all, FindSlot and Remove return early and the next add builds the
		// table.
		Buckets.Empty();
		NumElements = 0;
	}

	// Keeps the bucket array and only clears its heads, so refilling to a similar size needs no
	// new table.
	void Reset()
	{
		Slots.Reset();
		for (int32& Head : Buckets)
		{
			Head = INDEX_NONE;
		}
		NumElements = 0;
	}

	void Reserve(int32 Number)
	{
		// Prepares the slot array only; buckets still grow step by step through ConditionalRehash.
		Slots.Reserve(Number);
	}

	void Shrink()
	{
		Compact();
		Slots.Shrink();
	}

	// Squeezes out the holes, keeping the order of the elements.
	void Compact()
	{
		// Without holes nothing moves, so ids stay valid and the bucket table keeps its size.
		if (Slots.Num() == NumElements)
		{
			return;
		}
		TArray<FSlot> Live;
		Live.Reserve(NumElements);
		for (FSlot& Slot : Slots)
		{
			if (Slot.bAlive)
			{
				Live.Add(MoveTemp(Slot));
			}
		}
		Slots = MoveTemp(Live);
		// The moved slots carry HashNext values that name old positions, so the chains must be
		// rebuilt before any lookup.
		Rehash();
	}

	// Adds the element or, if an equal key is present, replaces that element in place.
	FSetElementId Add(const ElementType& InElement, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return Emplace(InElement, bIsAlreadyInSetPtr);
	}

	FSetElementId Add(ElementType&& InElement, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return Emplace(MoveTemp(InElement), bIsAlreadyInSetPtr);
	}

	template<typename ArgType>
	FSetElementId Emplace(ArgType&& Arg, bool* bIsAlreadyInSetPtr = nullptr)
	{
		// Building the element first gives a key to hash, and it keeps Arg usable when it refers
		// into this set, since the steps below may destroy or move slots.
		ElementType Element(Forward<ArgType>(Arg));
		const uint32 KeyHash = KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(Element));
		if (!KeyFuncs::bAllowDuplicateKeys)
		{
			const int32 Existing = FindSlot(KeyFuncs::GetSetKey(Element), KeyHash);
			if (Existing != INDEX_NONE)
			{
				// The matching key has the same hash, so the slot stays on its chain and only
				// Value is rebuilt. Using destroy and construct instead of assignment means
				// ElementType needs no assignment operator.
				FSlot& Slot = Slots[Existing];
				Slot.Value.~ElementType();
				new (&Slot.Value) ElementType(MoveTemp(Element));
				if (bIsAlreadyInSetPtr)
				{
					*bIsAlreadyInSetPtr = true;
				}
				return FSetElementId::FromInteger(Existing);
			}
		}
		if (bIsAlreadyInSetPtr)
		{
			*bIsAlreadyInSetPtr = false;
		}
		// Compacting once holes reach the number of live elements bounds the wasted slots. With 6
		// slots and 3 live elements there are 3 holes, so the set shrinks to 3 slots and the new
		// element gets index 3. This must happen before Index is taken.
		const int32 NumHoles = Slots.Num() - NumElements;
		if (NumHoles > 0 && NumHoles >= NumElements)
		{
			Compact();
		}
		const int32 Index = Slots.Emplace();
		FSlot& Slot = Slots[Index];
		new (&Slot.Value) ElementType(MoveTemp(Element));
		// The slot must be alive, hashed and counted before ConditionalRehash, because Rehash
		// links live slots only and sizes the table from NumElements.
		Slot.bAlive = true;
		Slot.KeyHash = KeyHash;
		++NumElements;
		// Rehash has already linked the new slot. Linking it again would make it point to itself
		// and leave an endless chain.
		if (!ConditionalRehash())
		{
			LinkSlot(Index);
		}
		return FSetElementId::FromInteger(Index);
	}

	FSetElementId FindId(KeyInitType Key) const
	{
		return FSetElementId::FromInteger(FindSlot(Key, KeyFuncs::GetKeyHash(Key)));
	}

	ElementType* Find(KeyInitType Key)
	{
		const int32 Index = FindSlot(Key, KeyFuncs::GetKeyHash(Key));
		return Index != INDEX_NONE ? &Slots[Index].Value : nullptr;
	}

	const ElementType* Find(KeyInitType Key) const
	{
		return const_cast<TSet*>(this)->Find(Key);
	}

	bool Contains(KeyInitType Key) const
	{
		return FindSlot(Key, KeyFuncs::GetKeyHash(Key)) != INDEX_NONE;
	}

	// Removes every element with the key; returns how many.
	int32 Remove(KeyInitType Key)
	{
		int32 NumRemoved = 0;
		if (Buckets.Num() == 0)
		{
			return 0;
		}
		const uint32 KeyHash = KeyFuncs::GetKeyHash(Key);
		for (int32 Index = Buckets[KeyHash & (Buckets.Num() - 1)]; Index != INDEX_NONE;)
		{
			// Read before the removal, since RemoveSlot clears HashNext.
			const int32 Next = Slots[Index].HashNext;
			if (Slots[Index].KeyHash == KeyHash && KeyFuncs::Matches(KeyFuncs::GetSetKey(Slots[Index].Value), Key))
			{
				RemoveSlot(Index);
				++NumRemoved;
				if (!KeyFuncs::bAllowDuplicateKeys)
				{
					break;
				}
			}
			Index = Next;
		}
		return NumRemoved;
	}

	void Remove(FSetElementId Id)
	{
		check(IsValidId(Id));
		RemoveSlot(Id.AsInteger());
	}

	TArray<ElementType> Array() const
	{
		TArray<ElementType> Result;
		Result.Reserve(NumElements);
		for (const ElementType& Element : *this)
		{
			Result.Add(Element);
		}
		return Result;
	}

	// On a shared key the other set's element replaces ours but keeps our position. New elements
	// follow in the other set's order.
	TSet Union(const TSet& OtherSet) const
	{
		TSet Result(*this);
		for (const ElementType& Element : OtherSet)
		{
			Result.Add(Element);
		}
		return Result;
	}

	// Elements and their order come from this set; OtherSet is only asked about keys.
	TSet Intersect(const TSet& OtherSet) const
	{
		TSet Result;
		for (const ElementType& Element : *this)
		{
			if (OtherSet.Contains(KeyFuncs::GetSetKey(Element)))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	TSet Difference(const TSet& OtherSet) const
	{
		TSet Result;
		for (const ElementType& Element : *this)
		{
			if (!OtherSet.Contains(KeyFuncs::GetSetKey(Element)))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	// True for an empty OtherSet, and order does not matter.
	bool Includes(const TSet& OtherSet) const
	{
		for (const ElementType& Element : OtherSet)
		{
			if (!Contains(KeyFuncs::GetSetKey(Element)))
			{
				return false;
			}
		}
		return true;
	}

	// Re-orders the elements by the predicate (over elements), then rebuilds the hash.
	template<typename PredicateType>
	void Sort(const PredicateType& Predicate)
	{
		// Holes hold no constructed value, so they must be gone before the predicate reads Value.
		Compact();
		Slots.Sort([&Predicate](const FSlot& A, const FSlot& B) { return Predicate(A.Value, B.Value); });
		// Sorting changes slot indices, so the old chains and any ids held by callers no longer
		// fit.
		Rehash();
	}

	template<typename SetType, typename ValueType>
	class TBaseIterator
	{
	public:
		// Skipping holes here as well lets begin() land on the first live element even if slot 0
		// is a hole.
		TBaseIterator(SetType& InSet, int32 StartIndex) : Set(&InSet), Index(StartIndex) { SkipHoles(); }

		TBaseIterator& operator++()
		{
			++Index;
			SkipHoles();
			return *this;
		}
		explicit operator bool() const { return Index < Set->Slots.Num(); }
		bool operator!() const { return !(bool)*this; }
		ValueType& operator*() const { return Set->Slots[Index].Value; }
		ValueType* operator->() const { return &Set->Slots[Index].Value; }
		FSetElementId GetId() const { return FSetElementId::FromInteger(Index); }

		// Every position past the last slot is the end, so a loop stays in bounds when the set shrinks.
		bool operator==(const TBaseIterator& Other) const
		{
			const bool bEnd = Index >= Set->Slots.Num();
			const bool bOtherEnd = Other.Index >= Other.Set->Slots.Num();
			return Set == Other.Set && ((bEnd || bOtherEnd) ? bEnd == bOtherEnd : Index == Other.Index);
		}
		bool operator!=(const TBaseIterator& Other) const { return !(*this == Other); }

	protected:
		void SkipHoles()
		{
			// The bounds test must come first; it also ends the scan when only holes remain.
			while (Index < Set->Slots.Num() && !Set->Slots[Index].bAlive)
			{
				++Index;
			}
		}

		SetType* Set;
		int32 Index;
	};

	class TConstIterator : public TBaseIterator<const TSet, const ElementType>
	{
	public:
		explicit TConstIterator(const TSet& InSet, int32 StartIndex = 0) : TBaseIterator<const TSet, const ElementType>(InSet, StartIndex) {}
	};

	class TIterator : public TBaseIterator<TSet, ElementType>
	{
	public:
		explicit TIterator(TSet& InSet, int32 StartIndex = 0) : TBaseIterator<TSet, ElementType>(InSet, StartIndex) {}

		// Removes the current element; the iterator stays valid and ++ moves to the next one.
		void RemoveCurrent() { this->Set->RemoveSlot(this->Index); }
	};

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

	TIterator begin() { return TIterator(*this, 0); }
	TIterator end() { return TIterator(*this, Slots.Num()); }
	TConstIterator begin() const { return TConstIterator(*this, 0); }
	TConstIterator end() const { return TConstIterator(*this, Slots.Num()); }

private:
	int32 FindSlot(KeyInitType Key, uint32 KeyHash) const
	{
		if (Buckets.Num() == 0)
		{
			return INDEX_NONE;
		}
		// New slots are linked at the head, so chains run from the highest index to the lowest.
		// With duplicate keys the match in the highest slot is therefore found first.
		for (int32 Index = Buckets[KeyHash & (Buckets.Num() - 1)]; Index != INDEX_NONE; Index = Slots[Index].HashNext)
		{
			const FSlot& Slot = Slots[Index];
			if (Slot.KeyHash == KeyHash && KeyFuncs::Matches(KeyFuncs::GetSetKey(Slot.Value), Key))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	void LinkSlot(int32 Index)
	{
		int32& Head = Buckets[Slots[Index].KeyHash & (Buckets.Num() - 1)];
		Slots[Index].HashNext = Head;
		Head = Index;
	}

	// Requires a live slot. Link points at whichever integer refers to the current slot, either
	// the bucket head or a predecessor's HashNext, so unlinking the first and a later entry is the
	// same write.
	void RemoveSlot(int32 Index)
	{
		FSlot& Slot = Slots[Index];
		int32* Link = &Buckets[Slot.KeyHash & (Buckets.Num() - 1)];
		while (*Link != Index)
		{
			check(*Link != INDEX_NONE);
			Link = &Slots[*Link].HashNext;
		}
		*Link = Slot.HashNext;
		Slot.Value.~ElementType();
		Slot.bAlive = false;
		Slot.HashNext = INDEX_NONE;
		--NumElements;
		// Once the last element is gone only holes are left, so the slots are dropped and the next
		// add starts at index 0.
		if (NumElements == 0)
		{
			Reset();
		}
	}

	// Bucket counts follow the engine's default set allocator: a power of two near half the elements.
	static int32 GetNumberOfHashBuckets(int32 NumHashedElements)
	{
		if (NumHashedElements < 4)
		{
			return 1;
		}
		const int32 Wanted = NumHashedElements / 2 + 8;
		int32 Count = 1;
		while (Count < Wanted)
		{
			Count <<= 1;
		}
		return Count;
	}

	bool ConditionalRehash()
	{
		const int32 Desired = GetNumberOfHashBuckets(NumElements);
		// Only growth triggers a rebuild here; a table that has become too large is cut down when
		// Rehash runs for another reason, such as compaction.
		if (Buckets.Num() == 0 || Desired > Buckets.Num())
		{
			Rehash();
			return true;
		}
		return false;
	}

	void Rehash()
	{
		Buckets.Reset();
		const int32 NumBuckets = GetNumberOfHashBuckets(NumElements);
		Buckets.Init(INDEX_NONE, NumBuckets);
		// LinkSlot overwrites each live slot's HashNext, so stale links from the previous table do
		// not survive.
		for (int32 Index = 0; Index < Slots.Num(); ++Index)
		{
			if (Slots[Index].bAlive)
			{
				LinkSlot(Index);
			}
		}
	}

	TArray<FSlot> Slots;
	TArray<int32> Buckets;
	int32 NumElements;
};
