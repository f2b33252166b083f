// TArray: the engine's dynamic array, with its growth and shrink policy and its checked ranged-for.
#pragma once

#include "CoreTypes.h"
#include "HAL/UnrealMemory.h"
#include "Templates/UnrealTemplate.h"
#include "Templates/MemoryOps.h"
#include "Templates/Less.h"
#include "Containers/ContainerAllocationPolicies.h"
#include <algorithm>
#include <initializer_list>
#include <new>
#include <type_traits>

// Holds elements in one contiguous block described by Data, ArrayNum and ArrayMax, where only the
// first ArrayNum slots contain live objects. Adding and inserting first secure raw slots and then
// construct into them; removal destroys elements, closes the gap by relocation and may then shrink
// the block. Capacity changes go through slack functions that choose the new size. Indexed
// iterators and ranged-for iterators refer back to the array rather than to its memory, so they
// survive a reallocation, while raw element pointers do not.
template<typename InElementType, typename InAllocator = FDefaultAllocator>
class TArray;

namespace UE4Array_Private
{
	// Reports a ranged-for over an array whose Num changed inside the loop. One flag for the whole
	// program, so the report appears once per run whatever the element type.
	CORE_API void OnInvalidArrayRangedForIteration();
}

// Index-based iterator with removal, as returned by CreateIterator / CreateConstIterator.
template<typename ContainerType, typename ElementType, typename SizeType>
class TIndexedContainerIterator
{
public:
	TIndexedContainerIterator(ContainerType& InContainer, SizeType StartIndex = 0)
		: Container(&InContainer), Index(StartIndex)
	{
	}

	TIndexedContainerIterator& operator++() { ++Index; return *this; }
	TIndexedContainerIterator operator++(int) { TIndexedContainerIterator Tmp(*this); ++Index; return Tmp; }
	TIndexedContainerIterator& operator--() { --Index; return *this; }
	TIndexedContainerIterator operator--(int) { TIndexedContainerIterator Tmp(*this); --Index; return Tmp; }
	TIndexedContainerIterator& operator+=(SizeType Offset) { Index += Offset; return *this; }
	TIndexedContainerIterator& operator-=(SizeType Offset) { Index -= Offset; return *this; }
	TIndexedContainerIterator operator+(SizeType Offset) const { TIndexedContainerIterator Tmp(*this); return Tmp += Offset; }
	TIndexedContainerIterator operator-(SizeType Offset) const { TIndexedContainerIterator Tmp(*this); return Tmp -= Offset; }

	ElementType& operator*() const { return (*Container)[Index]; }
	ElementType* operator->() const { return &(*Container)[Index]; }

	// The iterator is false on both sides of the array, so stepping below index 0 ends a backward
	// loop just as passing Num ends a forward one.
	explicit operator bool() const { return Container->IsValidIndex(Index); }
	bool operator!() const { return !(bool)*this; }

	SizeType GetIndex() const { return Index; }
	void Reset() { Index = 0; }
	void SetToEnd() { Index = Container->Num(); }

	// Removes the element under the iterator; the next ++ lands on the element that followed it.
	void RemoveCurrent()
	{
		// With A, B, C and Index 1, B goes, C moves to slot 1 and Index drops to 0, so the next ++
		// reaches C. Removing at index 0 leaves Index at -1 until that ++, so the iterator must
		// not be dereferenced in between.
		Container->RemoveAt(Index);
		--Index;
	}

	friend bool operator==(const TIndexedContainerIterator& Lhs, const TIndexedContainerIterator& Rhs)
	{
		return Lhs.Container == Rhs.Container && Lhs.Index == Rhs.Index;
	}
	friend bool operator!=(const TIndexedContainerIterator& Lhs, const TIndexedContainerIterator& Rhs)
	{
		return !(Lhs == Rhs);
	}

private:
	ContainerType* Container;
	SizeType Index;
};

// Ranged-for iterator. It walks the elements that were there when the loop began, re-reading the array
// on every step: a loop body that adds or removes elements is reported (once per run) and the loop
// carries on safely, never past the original count nor past the live Num, instead of walking freed
// memory or chasing elements the body keeps adding.
template<typename ArrayType, typename ElementType>
class TArrayRangedForIterator
{
public:
	TArrayRangedForIterator(ArrayType& InArray, int32 InIndex)
		: Array(&InArray), Index(InIndex), InitialNum(InArray.Num())
	{
	}

	// Data is fetched again at each access, since the loop body may have moved the block. There is
	// no range check here; the preceding comparison supplies the bound.
	ElementType& operator*() const { return Array->GetData()[Index]; }
	ElementType* operator->() const { return Array->GetData() + Index; }

	TArrayRangedForIterator& operator++()
	{
		++Index;
		return *this;
	}

	// The end iterator only marks the loop; the counts decide where it stops.
	bool operator!=(const TArrayRangedForIterator&) const
	{
		const int32 CurrentNum = Array->Num();
		if (CurrentNum != InitialNum)
		{
			UE4Array_Private::OnInvalidArrayRangedForIteration();
		}
		// The smaller count wins. Starting with 5 elements, a body that adds 2 still stops at 5,
		// and one that removes 2 stops at 3.
		return Index < (CurrentNum < InitialNum ? CurrentNum : InitialNum);
	}

private:
	ArrayType* Array;
	int32 Index;
	int32 InitialNum;
};

// Sorting an array of pointers orders the pointed-to objects, as the engine's Sort does.
template<typename T, typename PredicateType>
struct TDereferenceWrapper
{
	// Held by reference, so the predicate must outlive the wrapper; the sort calls build the
	// wrapper inside the call, where that is the case.
	const PredicateType& Predicate;
	explicit TDereferenceWrapper(const PredicateType& InPredicate) : Predicate(InPredicate) {}
	bool operator()(const T& A, const T& B) const { return Predicate(A, B); }
};

// Chosen when the element type is a raw pointer. Both pointers are dereferenced for every
// comparison, so an array with null entries can't be sorted through it.
template<typename T, typename PredicateType>
struct TDereferenceWrapper<T*, PredicateType>
{
	const PredicateType& Predicate;
	explicit TDereferenceWrapper(const PredicateType& InPredicate) : Predicate(InPredicate) {}
	bool operator()(T* A, T* B) const { return Predicate(*A, *B); }
};

template<typename InElementType, typename InAllocator>
class TArray
{
	// Lets arrays with other element or allocator types reach each other's private fields, which
	// the converting copy, the cross-allocator move and Append rely on.
	template<typename, typename> friend class TArray;

public:
	typedef InElementType ElementType;
	// Only published as a type: the storage code below goes through FMemory whatever allocator is
	// named. That is why a block can pass between arrays with different allocator parameters.
	typedef InAllocator Allocator;
	typedef int32 SizeType;

	typedef TIndexedContainerIterator<TArray, ElementType, int32> TIterator;
	typedef TIndexedContainerIterator<const TArray, const ElementType, int32> TConstIterator;
	typedef TArrayRangedForIterator<TArray, ElementType> RangedForIteratorType;
	typedef TArrayRangedForIterator<const TArray, const ElementType> RangedForConstIteratorType;

	TArray() : Data(nullptr), ArrayNum(0), ArrayMax(0) {}

	// Delegating to the default constructor first gives the null, zero-sized state that
	// CopyToEmpty expects to start from.
	TArray(const ElementType* Ptr, int32 Count) : TArray()
	{
		check(Ptr != nullptr || Count == 0);
		CopyToEmpty(Ptr, Count, 0);
	}

	TArray(std::initializer_list<ElementType> InitList) : TArray()
	{
		CopyToEmpty(InitList.begin(), int32(InitList.size()), 0);
	}

	TArray(const TArray& Other) : TArray() { CopyToEmpty(Other.Data, Other.ArrayNum, 0); }
	TArray(const TArray& Other, int32 ExtraSlack) : TArray() { CopyToEmpty(Other.Data, Other.ArrayNum, ExtraSlack); }

	template<typename OtherElementType, typename OtherAllocator>
	explicit TArray(const TArray<OtherElementType, OtherAllocator>& Other) : TArray()
	{
		CopyToEmpty(Other.Data, Other.ArrayNum, 0);
	}

	// Takes over the block without touching an element. The source must be cleared, or both
	// destructors would destroy the same objects and free the same memory.
	TArray(TArray&& Other) : Data(Other.Data), ArrayNum(Other.ArrayNum), ArrayMax(Other.ArrayMax)
	{
		Other.Data = nullptr;
		Other.ArrayNum = 0;
		Other.ArrayMax = 0;
	}

	template<typename OtherAllocator>
	TArray(TArray<ElementType, OtherAllocator>&& Other) : Data(Other.Data), ArrayNum(Other.ArrayNum), ArrayMax(Other.ArrayMax)
	{
		Other.Data = nullptr;
		Other.ArrayNum = 0;
		Other.ArrayMax = 0;
	}

	~TArray()
	{
		// Only the live prefix is destroyed; slots from ArrayNum to ArrayMax are raw memory.
		DestructItems(Data, ArrayNum);
		FMemory::Free(Data);
	}

	TArray& operator=(std::initializer_list<ElementType> InitList)
	{
		DestructItems(Data, ArrayNum);
		ArrayNum = 0;
		CopyToEmpty(InitList.begin(), int32(InitList.size()), 0);
		return *this;
	}

	// Like the engine, assignment leaves exactly the source's Num allocated.
	TArray& operator=(const TArray& Other)
	{
		if (this != &Other)
		{
			// The old elements are destroyed first, but their block stays and is reused if its
			// capacity already matches what the copy needs.
			DestructItems(Data, ArrayNum);
			ArrayNum = 0;
			CopyToEmpty(Other.Data, Other.ArrayNum, 0);
		}
		return *this;
	}

	template<typename OtherAllocator>
	TArray& operator=(const TArray<ElementType, OtherAllocator>& Other)
	{
		// No self-assignment test is needed: an array with the same allocator type goes to the
		// non-template overload above.
		DestructItems(Data, ArrayNum);
		ArrayNum = 0;
		CopyToEmpty(Other.Data, Other.ArrayNum, 0);
		return *this;
	}

	TArray& operator=(TArray&& Other)
	{
		// Without this test a self-move would free the block and then adopt the freed pointer.
		if (this != &Other)
		{
			DestructItems(Data, ArrayNum);
			FMemory::Free(Data);
			Data = Other.Data;
			ArrayNum = Other.ArrayNum;
			ArrayMax = Other.ArrayMax;
			Other.Data = nullptr;
			Other.ArrayNum = 0;
			Other.ArrayMax = 0;
		}
		return *this;
	}

	FORCEINLINE ElementType* GetData() { return Data; }
	FORCEINLINE const ElementType* GetData() const { return Data; }
	FORCEINLINE uint32 GetTypeSize() const { return sizeof(ElementType); }
	// Counts capacity, not live elements: Num 3 with Max 8 and 4-byte elements gives 32.
	FORCEINLINE SIZE_T GetAllocatedSize() const { return SIZE_T(ArrayMax) * sizeof(ElementType); }
	FORCEINLINE int32 GetSlack() const { return ArrayMax - ArrayNum; }
	FORCEINLINE int32 Num() const { return ArrayNum; }
	FORCEINLINE int32 Max() const { return ArrayMax; }
	FORCEINLINE bool IsEmpty() const { return ArrayNum == 0; }
	FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }

	FORCEINLINE void CheckInvariants() const
	{
		checkSlow(ArrayNum >= 0 && ArrayMax >= ArrayNum);
	}

	FORCEINLINE void RangeCheck(int32 Index) const
	{
		checkf(Index >= 0 && Index < ArrayNum, TEXT("Array index out of bounds: %i from an array of size %i"), Index, ArrayNum);
	}

	FORCEINLINE ElementType& operator[](int32 Index)
	{
		RangeCheck(Index);
		return Data[Index];
	}

	FORCEINLINE const ElementType& operator[](int32 Index) const
	{
		RangeCheck(Index);
		return Data[Index];
	}

	ElementType Pop(bool bAllowShrinking = true)
	{
		// Index 0 is valid exactly when the array has an element, so this is the check against
		// popping from an empty array.
		RangeCheck(0);
		// The value is moved out first; the moved-from object left in the last slot is then
		// destroyed by RemoveAt.
		ElementType Result = MoveTempIfPossible(Data[ArrayNum - 1]);
		RemoveAt(ArrayNum - 1, 1, bAllowShrinking);
		return Result;
	}

	void Push(ElementType&& Item) { Add(MoveTemp(Item)); }
	void Push(const ElementType& Item) { Add(Item); }

	ElementType& Top() { return Last(); }
	const ElementType& Top() const { return Last(); }

	ElementType& Last(int32 IndexFromTheEnd = 0)
	{
		// Counts back from the end: with 5 elements, 0 means index 4 and 1 means index 3. On an
		// empty array the default gives -1 and fails the check.
		RangeCheck(ArrayNum - IndexFromTheEnd - 1);
		return Data[ArrayNum - IndexFromTheEnd - 1];
	}

	const ElementType& Last(int32 IndexFromTheEnd = 0) const
	{
		RangeCheck(ArrayNum - IndexFromTheEnd - 1);
		return Data[ArrayNum - IndexFromTheEnd - 1];
	}

	void Shrink()
	{
		if (ArrayMax != ArrayNum)
		{
			ResizeTo(ArrayNum);
		}
	}

	// Index is written even on failure, when it becomes INDEX_NONE.
	bool Find(const ElementType& Item, int32& Index) const
	{
		Index = Find(Item);
		return Index != INDEX_NONE;
	}

	int32 Find(const ElementType& Item) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Data[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	bool FindLast(const ElementType& Item, int32& Index) const
	{
		Index = FindLast(Item);
		return Index != INDEX_NONE;
	}

	int32 FindLast(const ElementType& Item) const
	{
		for (int32 Index = ArrayNum - 1; Index >= 0; --Index)
		{
			if (Data[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	// Searches backwards through the first Count elements only. With 5 elements and Count 3 it
	// tests indices 2, 1 and 0.
	template<typename Predicate>
	int32 FindLastByPredicate(Predicate Pred, int32 Count) const
	{
		check(Count >= 0 && Count <= ArrayNum);
		for (int32 Index = Count - 1; Index >= 0; --Index)
		{
			if (Pred(Data[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	template<typename Predicate>
	int32 FindLastByPredicate(Predicate Pred) const
	{
		return FindLastByPredicate(Pred, ArrayNum);
	}

	// The key may be of another type as long as an element can be compared to it with ==, so no
	// temporary element has to be built for a search.
	template<typename KeyType>
	int32 IndexOfByKey(const KeyType& Key) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Data[Index] == Key)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	template<typename Predicate>
	int32 IndexOfByPredicate(Predicate Pred) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Pred(Data[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	// The returned pointer goes straight into the block and dangles once the array reallocates; a
	// removal or insertion can also put another element under it.
	template<typename KeyType>
	ElementType* FindByKey(const KeyType& Key)
	{
		const int32 Index = IndexOfByKey(Key);
		return Index != INDEX_NONE ? Data + Index : nullptr;
	}

	template<typename KeyType>
	const ElementType* FindByKey(const KeyType& Key) const
	{
		// The cast only reuses the search above, which changes nothing, and the result is const
		// again on return.
		return const_cast<TArray*>(this)->FindByKey(Key);
	}

	template<typename Predicate>
	ElementType* FindByPredicate(Predicate Pred)
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Pred(Data[Index]))
			{
				return Data + Index;
			}
		}
		return nullptr;
	}

	template<typename Predicate>
	const ElementType* FindByPredicate(Predicate Pred) const
	{
		return const_cast<TArray*>(this)->FindByPredicate(Pred);
	}

	template<typename Predicate>
	TArray FilterByPredicate(Predicate Pred) const
	{
		TArray Result;
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Pred(Data[Index]))
			{
				Result.Add(Data[Index]);
			}
		}
		return Result;
	}

	template<typename ComparisonType>
	bool Contains(const ComparisonType& Item) const
	{
		return IndexOfByKey(Item) != INDEX_NONE;
	}

	template<typename Predicate>
	bool ContainsByPredicate(Predicate Pred) const
	{
		return FindByPredicate(Pred) != nullptr;
	}

	// Equal means the same elements in the same order; spare capacity plays no part. Only the
	// element's == is required.
	bool operator==(const TArray& Other) const
	{
		if (ArrayNum != Other.ArrayNum)
		{
			return false;
		}
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (!(Data[Index] == Other.Data[Index]))
			{
				return false;
			}
		}
		return true;
	}

	bool operator!=(const TArray& Other) const { return !(*this == Other); }

	// Adds Count unconstructed elements at the end and returns the index of the first.
	int32 AddUninitialized(int32 Count = 1)
	{
		CheckInvariants();
		check(Count >= 0);
		const int32 OldNum = ArrayNum;
		// Num is raised before growing so that the slack calculation sees the size now needed. The
		// old count is passed along because only that many slots hold objects to relocate. The
		// caller must construct the new slots before anything reads or destroys them.
		if ((ArrayNum += Count) > ArrayMax)
		{
			ResizeGrow(OldNum);
		}
		return OldNum;
	}

	// Opens a gap of raw slots at Index, which may equal Num. With 5 elements, Index 2 and Count
	// 3, elements 2 to 4 move to 5 to 7 and slots 2 to 4 are left for the caller to construct.
	void InsertUninitialized(int32 Index, int32 Count = 1)
	{
		CheckInvariants();
		check(Count >= 0 && Index >= 0 && Index <= ArrayNum);
		const int32 OldNum = ArrayNum;
		if ((ArrayNum += Count) > ArrayMax)
		{
			const int32 NewMax = DefaultCalculateSlackGrow(ArrayNum, ArrayMax, sizeof(ElementType));
			ElementType* NewData = Allocate(NewMax);
			// When the block must grow, the front and the tail go directly to their final places,
			// so the tail is not moved twice.
			RelocateItems(NewData, Data, Index);
			RelocateItems(NewData + Index + Count, Data + Index, OldNum - Index);
			FMemory::Free(Data);
			Data = NewData;
			ArrayMax = NewMax;
		}
		else
		{
			RelocateItems(Data + Index + Count, Data + Index, OldNum - Index);
		}
	}

	void InsertZeroed(int32 Index, int32 Count = 1)
	{
		InsertUninitialized(Index, Count);
		// No constructor runs, so this suits only element types for which all-zero bytes are a
		// valid value.
		FMemory::Memzero(Data + Index, SIZE_T(Count) * sizeof(ElementType));
	}

	void InsertDefaulted(int32 Index, int32 Count = 1)
	{
		InsertUninitialized(Index, Count);
		DefaultConstructItems(Data + Index, Count);
	}

	int32 Insert(std::initializer_list<ElementType> InitList, int32 InIndex)
	{
		const int32 Count = int32(InitList.size());
		InsertUninitialized(InIndex, Count);
		ConstructItems(Data + InIndex, InitList.begin(), Count);
		return InIndex;
	}

	template<typename OtherAllocator>
	int32 Insert(const TArray<ElementType, OtherAllocator>& Items, int32 InIndex)
	{
		return Insert(Items.GetData(), Items.Num(), InIndex);
	}

	int32 Insert(const ElementType* Ptr, int32 Count, int32 Index)
	{
		check(Ptr != nullptr || Count == 0);
		// Tests for overlap with the whole capacity. An array without a block has a null Data and
		// no capacity, so it doesn't take this branch.
		if (Count > 0 && Ptr < Data + ArrayMax && Ptr + Count > Data)
		{
			// The source lives in this array and would move under the insertion.
			TArray Copy(Ptr, Count);
			return Insert(Copy.GetData(), Count, Index);
		}
		InsertUninitialized(Index, Count);
		ConstructItems(Data + Index, Ptr, Count);
		return Index;
	}

	int32 Insert(ElementType&& Item, int32 Index)
	{
		if (IsInsideAllocation(&Item))
		{
			// The local copy lies outside the block, so the nested call goes straight to the
			// insertion.
			ElementType Copy(MoveTemp(Item));
			return Insert(MoveTemp(Copy), Index);
		}
		InsertUninitialized(Index, 1);
		new (Data + Index) ElementType(MoveTemp(Item));
		return Index;
	}

	int32 Insert(const ElementType& Item, int32 Index)
	{
		if (IsInsideAllocation(&Item))
		{
			ElementType Copy(Item);
			return Insert(MoveTemp(Copy), Index);
		}
		InsertUninitialized(Index, 1);
		new (Data + Index) ElementType(Item);
		return Index;
	}

	void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		if (Count)
		{
			CheckInvariants();
			checkf(Count >= 0 && Index >= 0 && Index + Count <= ArrayNum,
				TEXT("RemoveAt out of bounds: index %i, count %i, from an array of size %i"), Index, Count, ArrayNum);
			DestructItems(Data + Index, Count);
			// Closes the gap in order: with 6 elements, Index 1 and Count 2, elements 3 to 5 move
			// to 1 to 3 and Num becomes 4. Source and destination can overlap, so this must stay a
			// relocation that allows it.
			RelocateItems(Data + Index, Data + Index + Count, ArrayNum - Index - Count);
			ArrayNum -= Count;
			if (bAllowShrinking)
			{
				ResizeShrink();
			}
		}
	}

	// Fills the hole with elements from the end: cheaper than RemoveAt, but does not keep the order.
	void RemoveAtSwap(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		if (Count)
		{
			CheckInvariants();
			checkf(Count >= 0 && Index >= 0 && Index + Count <= ArrayNum,
				TEXT("RemoveAtSwap out of bounds: index %i, count %i, from an array of size %i"), Index, Count, ArrayNum);
			DestructItems(Data + Index, Count);
			const int32 NumElementsAfterHole = ArrayNum - (Index + Count);
			// Moves no more than the hole holds or the tail offers. With 10 elements and Count 3,
			// Index 2 takes elements 7 to 9 into slots 2 to 4, while Index 6 has just element 9
			// behind the hole and moves only that one.
			const int32 NumElementsToMoveIntoHole = Count < NumElementsAfterHole ? Count : NumElementsAfterHole;
			RelocateItems(Data + Index, Data + (ArrayNum - NumElementsToMoveIntoHole), NumElementsToMoveIntoHole);
			ArrayNum -= Count;
			if (bAllowShrinking)
			{
				ResizeShrink();
			}
		}
	}

	// Destroys the elements but keeps the allocation when it can hold NewSize.
	void Reset(int32 NewSize = 0)
	{
		if (NewSize <= ArrayMax)
		{
			DestructItems(Data, ArrayNum);
			ArrayNum = 0;
		}
		else
		{
			Empty(NewSize);
		}
	}

	// Destroys the elements and leaves room for exactly Slack; Empty() releases the allocation.
	void Empty(int32 Slack = 0)
	{
		DestructItems(Data, ArrayNum);
		check(Slack >= 0);
		// Num must be zero before ResizeTo, which would otherwise relocate elements that have
		// already been destroyed.
		ArrayNum = 0;
		if (ArrayMax != Slack)
		{
			ResizeTo(Slack);
		}
	}

	void SetNum(int32 NewNum, bool bAllowShrinking = true)
	{
		if (NewNum > ArrayNum)
		{
			const int32 Diff = NewNum - ArrayNum;
			const int32 Index = AddUninitialized(Diff);
			// Only the added slots are constructed; existing elements keep their values.
			DefaultConstructItems(Data + Index, Diff);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
		}
	}

	void SetNumZeroed(int32 NewNum, bool bAllowShrinking = true)
	{
		if (NewNum > ArrayNum)
		{
			AddZeroed(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
		}
	}

	// Growing leaves the new slots raw although Num already counts them, so the caller must fill
	// them. Shrinking still destroys the removed elements.
	void SetNumUninitialized(int32 NewNum, bool bAllowShrinking = true)
	{
		if (NewNum > ArrayNum)
		{
			AddUninitialized(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
		}
	}

	// Only shrinks Num, without destroying; for code that has already destroyed the tail itself.
	void SetNumUnsafeInternal(int32 NewNum)
	{
		checkSlow(NewNum <= ArrayNum && NewNum >= 0);
		ArrayNum = NewNum;
	}

	// Append reserves exactly what it needs, like the engine's: no growth slack.
	template<typename OtherElementType, typename OtherAllocator>
	void Append(const TArray<OtherElementType, OtherAllocator>& Source)
	{
		// The addresses are compared untyped because Source may be another TArray type. Appending
		// an array to itself needs a copy, as Reserve could free the block being read.
		if ((const void*)&Source == (const void*)this)
		{
			TArray Copy(Source);
			Append(Copy);
			return;
		}
		const int32 SourceCount = Source.Num();
		if (!SourceCount)
		{
			return;
		}
		Reserve(ArrayNum + SourceCount);
		ConstructItems(Data + ArrayNum, Source.GetData(), SourceCount);
		ArrayNum += SourceCount;
	}

	template<typename OtherAllocator>
	void Append(TArray<ElementType, OtherAllocator>&& Source)
	{
		if ((const void*)&Source == (const void*)this)
		{
			// Casting to const selects the copying overload, which handles appending to itself.
			return Append(static_cast<const TArray&>(*this));
		}
		const int32 SourceCount = Source.Num();
		if (!SourceCount)
		{
			return;
		}
		Reserve(ArrayNum + SourceCount);
		RelocateItems(Data + ArrayNum, Source.Data, SourceCount);
		// The elements now belong to this array, so the source must forget them without destroying
		// them. It keeps its block and can be filled again.
		Source.ArrayNum = 0;
		ArrayNum += SourceCount;
	}

	void Append(const ElementType* Ptr, int32 Count)
	{
		check(Ptr != nullptr || Count == 0);
		if (Count <= 0)
		{
			return;
		}
		// Reserve below may free the block that Ptr points into, so overlapping input is copied
		// out first.
		if (Ptr < Data + ArrayMax && Ptr + Count > Data)
		{
			TArray Copy(Ptr, Count);
			Append(Copy.GetData(), Count);
			return;
		}
		Reserve(ArrayNum + Count);
		ConstructItems(Data + ArrayNum, Ptr, Count);
		ArrayNum += Count;
	}

	void Append(std::initializer_list<ElementType> InitList)
	{
		Append(InitList.begin(), int32(InitList.size()));
	}

	TArray& operator+=(TArray&& Other)
	{
		Append(MoveTemp(Other));
		return *this;
	}

	TArray& operator+=(const TArray& Other)
	{
		Append(Other);
		return *this;
	}

	TArray& operator+=(std::initializer_list<ElementType> InitList)
	{
		Append(InitList);
		return *this;
	}

	// Constructs the new element before the old ones move, so arguments that refer into this array
	// stay valid across the reallocation.
	template<typename... ArgsType>
	int32 Emplace(ArgsType&&... Args)
	{
		CheckInvariants();
		const int32 Index = ArrayNum;
		if (ArrayNum + 1 > ArrayMax)
		{
			const int32 NewMax = DefaultCalculateSlackGrow(ArrayNum + 1, ArrayMax, sizeof(ElementType));
			ElementType* NewData = Allocate(NewMax);
			new (NewData + Index) ElementType(Forward<ArgsType>(Args)...);
			RelocateItems(NewData, Data, ArrayNum);
			FMemory::Free(Data);
			Data = NewData;
			ArrayMax = NewMax;
		}
		else
		{
			// With a free slot nothing moves, so arguments referring into the array are still
			// valid here too.
			new (Data + Index) ElementType(Forward<ArgsType>(Args)...);
		}
		// Num rises only after construction, so the count does not cover the new slot while the
		// element's constructor runs.
		++ArrayNum;
		return Index;
	}

	template<typename... ArgsType>
	void EmplaceAt(int32 Index, ArgsType&&... Args)
	{
		// Built before the gap is opened, because the arguments may refer to elements that the
		// insertion shifts or reallocates.
		ElementType Element(Forward<ArgsType>(Args)...);
		InsertUninitialized(Index, 1);
		new (Data + Index) ElementType(MoveTemp(Element));
	}

	FORCEINLINE int32 Add(ElementType&& Item) { return Emplace(MoveTemp(Item)); }
	FORCEINLINE int32 Add(const ElementType& Item) { return Emplace(Item); }

	int32 AddZeroed(int32 Count = 1)
	{
		const int32 Index = AddUninitialized(Count);
		// As with InsertZeroed, bytes are cleared and no constructor runs.
		FMemory::Memzero(Data + Index, SIZE_T(Count) * sizeof(ElementType));
		return Index;
	}

	int32 AddDefaulted(int32 Count = 1)
	{
		const int32 Index = AddUninitialized(Count);
		DefaultConstructItems(Data + Index, Count);
		return Index;
	}

	int32 AddUnique(ElementType&& Item)
	{
		// Searches the whole array in the worst case, so filling a large array this way costs
		// quadratic time. A duplicate returns the existing index and leaves Item unmoved.
		const int32 Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(MoveTemp(Item));
	}

	int32 AddUnique(const ElementType& Item)
	{
		const int32 Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(Item);
	}

	// Grows to the requested capacity without asking the growth policy, and never shrinks. Num is
	// unchanged, so the reserved slots are not yet elements.
	void Reserve(int32 Number)
	{
		if (Number > ArrayMax)
		{
			ResizeTo(Number);
		}
	}

	void Init(const ElementType& Element, int32 Number)
	{
		// Sizes the block up front, so the loop can construct in place without further capacity
		// checks.
		Empty(Number);
		for (int32 Index = 0; Index < Number; ++Index)
		{
			new (Data + Index) ElementType(Element);
		}
		ArrayNum = Number;
	}

	int32 RemoveSingle(const ElementType& Item)
	{
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		// Item may be an element of this array: it is no longer read once its index is known.
		RemoveAt(Index, 1, true);
		return 1;
	}

	// Removes every element equal to Item, keeping the order of the rest. Does not shrink.
	int32 Remove(const ElementType& Item)
	{
		if (IsInsideAllocation(&Item))
		{
			// Item would be destroyed or overwritten partway through the pass while later
			// comparisons still read it. The copy is outside the block, so the nested call goes on
			// to the removal.
			const ElementType Copy(Item);
			return Remove(Copy);
		}
		return RemoveAll([&Item](ElementType& Element) { return Element == Item; });
	}

	// Compacts in a single pass, calling Pred once per element in order. Removing 2 from 1, 2, 3,
	// 2 keeps 1 in slot 0, moves 3 to slot 1, and returns 2. Pred must not use the array itself,
	// since Num and the slots disagree until the loop ends.
	template<typename Predicate>
	int32 RemoveAll(const Predicate& Pred)
	{
		const int32 OriginalNum = ArrayNum;
		int32 WriteIndex = 0;
		for (int32 ReadIndex = 0; ReadIndex < OriginalNum; ++ReadIndex)
		{
			if (Pred(Data[ReadIndex]))
			{
				DestructItems(Data + ReadIndex, 1);
			}
			else
			{
				RelocateItems(Data + WriteIndex, Data + ReadIndex, 1);
				++WriteIndex;
			}
		}
		ArrayNum = WriteIndex;
		return OriginalNum - ArrayNum;
	}

	template<typename Predicate>
	void RemoveAllSwap(const Predicate& Pred, bool bAllowShrinking = true)
	{
		for (int32 Index = 0; Index < ArrayNum;)
		{
			if (Pred(Data[Index]))
			{
				// Index stays put because an untested element from the end has just filled this
				// slot. Removing 2 from 2, 1, 2 tests slot 0 three times and leaves only 1.
				// Shrinking is held back so the loop doesn't reallocate at each removal.
				RemoveAtSwap(Index, 1, false);
			}
			else
			{
				++Index;
			}
		}
		if (bAllowShrinking && ArrayNum < ArrayMax)
		{
			ResizeShrink();
		}
	}

	int32 RemoveSingleSwap(const ElementType& Item, bool bAllowShrinking = true)
	{
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAtSwap(Index, 1, bAllowShrinking);
		return 1;
	}

	int32 RemoveSwap(const ElementType& Item)
	{
		if (IsInsideAllocation(&Item))
		{
			const ElementType Copy(Item);
			return RemoveSwap(Copy);
		}
		const int32 OriginalNum = ArrayNum;
		RemoveAllSwap([&Item](ElementType& Element) { return Element == Item; }, true);
		return OriginalNum - ArrayNum;
	}

	// The global Swap is called with its scope written out, since this member would otherwise hide
	// it.
	void Swap(int32 FirstIndexToSwap, int32 SecondIndexToSwap)
	{
		RangeCheck(FirstIndexToSwap);
		RangeCheck(SecondIndexToSwap);
		if (FirstIndexToSwap != SecondIndexToSwap)
		{
			::Swap(Data[FirstIndexToSwap], Data[SecondIndexToSwap]);
		}
	}

	void SwapMemory(int32 FirstIndexToSwap, int32 SecondIndexToSwap)
	{
		// Goes through the same typed swap and range checks, not a raw byte exchange.
		Swap(FirstIndexToSwap, SecondIndexToSwap);
	}

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

	void Sort() { Sort(TLess<>()); }

	template<typename PredicateType>
	void Sort(const PredicateType& Predicate)
	{
		if (ArrayNum > 1)
		{
			// The predicate must be a strict ordering that returns false for equal elements, as
			// std::sort requires. Equal elements may end up in any order.
			std::sort(Data, Data + ArrayNum, TDereferenceWrapper<ElementType, PredicateType>(Predicate));
		}
	}

	void StableSort() { StableSort(TLess<>()); }

	template<typename PredicateType>
	void StableSort(const PredicateType& Predicate)
	{
		if (ArrayNum > 1)
		{
			// Elements that compare equal keep their relative order, unlike with Sort.
			std::stable_sort(Data, Data + ArrayNum, TDereferenceWrapper<ElementType, PredicateType>(Predicate));
		}
	}

	FORCEINLINE RangedForIteratorType begin() { return RangedForIteratorType(*this, 0); }
	FORCEINLINE RangedForConstIteratorType begin() const { return RangedForConstIteratorType(*this, 0); }
	// Begin and end each record Num when the loop starts; the comparison uses the count held by
	// the begin side.
	FORCEINLINE RangedForIteratorType end() { return RangedForIteratorType(*this, ArrayNum); }
	FORCEINLINE RangedForConstIteratorType end() const { return RangedForConstIteratorType(*this, ArrayNum); }

private:
	static ElementType* Allocate(int32 Count)
	{
		// A count of zero gives null rather than an empty block, so an array without capacity owns
		// no memory.
		return Count > 0 ? static_cast<ElementType*>(FMemory::Malloc(SIZE_T(Count) * sizeof(ElementType), alignof(ElementType))) : nullptr;
	}

	bool IsInsideAllocation(const ElementType* Address) const
	{
		// Checks against capacity rather than Num, so the raw slots count as inside too.
		return Address >= Data && Address < Data + ArrayMax;
	}

	// Moves the first NumToKeep elements into an allocation of NewMax elements.
	void ResizeAllocation(int32 NumToKeep, int32 NewMax)
	{
		checkSlow(NumToKeep <= NewMax);
		ElementType* NewData = Allocate(NewMax);
		if (NewData)
		{
			RelocateItems(NewData, Data, NumToKeep);
		}
		// The old block is freed without running destructors: its kept elements were relocated,
		// and callers have already destroyed the rest.
		FMemory::Free(Data);
		Data = NewData;
		ArrayMax = NewMax;
	}

	void ResizeGrow(int32 OldNum)
	{
		ResizeAllocation(OldNum, DefaultCalculateSlackGrow(ArrayNum, ArrayMax, sizeof(ElementType)));
	}

	void ResizeShrink()
	{
		// The policy may keep the current capacity, in which case removing an element costs no
		// reallocation.
		const int32 NewArrayMax = DefaultCalculateSlackShrink(ArrayNum, ArrayMax, sizeof(ElementType));
		if (NewArrayMax != ArrayMax)
		{
			ResizeAllocation(ArrayNum, NewArrayMax);
		}
	}

	void ResizeTo(int32 NewMax)
	{
		// Zero bypasses the rounding, so a request for no capacity releases the block.
		if (NewMax)
		{
			NewMax = DefaultCalculateSlackReserve(NewMax, sizeof(ElementType));
		}
		if (NewMax != ArrayMax)
		{
			ResizeAllocation(ArrayNum, NewMax);
		}
	}

	// Expects no live elements; leaves exactly Count + ExtraSlack allocated.
	template<typename OtherElementType>
	void CopyToEmpty(const OtherElementType* Source, int32 Count, int32 ExtraSlack)
	{
		checkSlow(ArrayNum == 0);
		// With Num at 0 no elements are carried over, and a block that already has the right
		// capacity is reused.
		ResizeTo(Count + ExtraSlack);
		ConstructItems(Data, Source, Count);
		ArrayNum = Count;
	}

	ElementType* Data;
	int32 ArrayNum;
	int32 ArrayMax;
};

// Supports new (Array) T(...): the slot is added here and the new expression then constructs into
// it. Num already includes the slot while that constructor runs.
template<typename T, typename Allocator>
void* operator new(size_t Size, TArray<T, Allocator>& Array)
{
	check(Size == sizeof(T));
	const int32 Index = Array.AddUninitialized(1);
	return Array.GetData() + Index;
}

template<typename T, typename Allocator>
void* operator new(size_t Size, TArray<T, Allocator>& Array, int32 Index)
{
	// The slot is sized for T, so an object of another size, such as a larger derived class, is
	// rejected.
	check(Size == sizeof(T));
	Array.InsertUninitialized(Index, 1);
	return Array.GetData() + Index;
}
