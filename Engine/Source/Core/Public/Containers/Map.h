// TMap: key/value pairs in a TSet keyed by the pair's Key; iterates in insertion order.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Set.h"
#include "Templates/Tuple.h"
#include "Templates/UnrealTemplate.h"
#include <initializer_list>

// Adapts the insertion-ordered set to key/value lookup: the set stores whole pairs, while the key
// functions hash and compare only the Key, so values play no part in finding an element. The
// adding methods funnel into Emplace, which builds a pair, hands it to the set and returns a
// reference to the stored value. Lookups return pointers or references into the stored pair as
// well. They last only until the pair is removed or the set moves its slots, which a later add can
// do.
template<typename KeyType, typename ValueType, bool bInAllowDuplicateKeys>
struct TDefaultMapKeyFuncs : BaseKeyFuncs<TPair<KeyType, ValueType>, bInAllowDuplicateKeys>
{
	typedef const KeyType& KeyInitType;
	typedef const TPair<KeyType, ValueType>& ElementInitType;

	static KeyInitType GetSetKey(ElementInitType Element) { return Element.Key; }
	// Key equality must agree with the hash below, because the set compares stored hashes before
	// it calls this. FString satisfies that by ignoring case in both, so "Door" and "door" are one
	// key.
	static bool Matches(KeyInitType A, KeyInitType B) { return A == B; }
	static uint32 GetKeyHash(KeyInitType Key) { return GetTypeHash(Key); }
};

template<typename KeyType, typename ValueType, bool bInAllowDuplicateKeys>
struct TDefaultMapHashableKeyFuncs : TDefaultMapKeyFuncs<KeyType, ValueType, bInAllowDuplicateKeys>
{
};

// The default KeyFuncs pass false for duplicate keys, so adding an existing key replaces its pair
// instead of storing a second one.
template<typename InKeyType, typename InValueType, typename SetAllocator = FDefaultSetAllocator,
	typename KeyFuncs = TDefaultMapHashableKeyFuncs<InKeyType, InValueType, false>>
class TMap
{
public:
	typedef InKeyType KeyType;
	typedef InValueType ValueType;
	typedef TPair<KeyType, ValueType> ElementType;
	typedef const KeyType& KeyConstPointerType;

private:
	typedef TSet<ElementType, KeyFuncs, SetAllocator> ElementSetType;

public:
	TMap() = default;
	TMap(const TMap&) = default;
	TMap(TMap&&) = default;
	TMap& operator=(const TMap&) = default;
	TMap& operator=(TMap&&) = default;

	// Later entries win but keep the first position: {A,1}, {B,2}, {A,3} iterates as A=3, B=2.
	TMap(std::initializer_list<ElementType> InitList)
	{
		for (const ElementType& Element : InitList)
		{
			Add(Element.Key, Element.Value);
		}
	}

	int32 Num() const { return Pairs.Num(); }
	bool IsEmpty() const { return Pairs.Num() == 0; }

	void Empty(int32 ExpectedNumElements = 0) { Pairs.Empty(ExpectedNumElements); }
	void Reset() { Pairs.Reset(); }
	void Reserve(int32 Number) { Pairs.Reserve(Number); }
	void Shrink() { Pairs.Shrink(); }
	void Compact() { Pairs.Compact(); }

	// Adds the pair, or replaces the value of an existing key (which keeps its place in the order).
	ValueType& Add(const KeyType& InKey, const ValueType& InValue) { return Emplace(InKey, InValue); }
	ValueType& Add(const KeyType& InKey, ValueType&& InValue) { return Emplace(InKey, MoveTemp(InValue)); }
	ValueType& Add(KeyType&& InKey, const ValueType& InValue) { return Emplace(MoveTemp(InKey), InValue); }
	ValueType& Add(KeyType&& InKey, ValueType&& InValue) { return Emplace(MoveTemp(InKey), MoveTemp(InValue)); }
	ValueType& Add(const KeyType& InKey) { return Emplace(InKey); }
	ValueType& Add(KeyType&& InKey) { return Emplace(MoveTemp(InKey)); }
	ValueType& Add(const ElementType& InPair) { return Emplace(InPair.Key, InPair.Value); }

	template<typename InitKeyType, typename InitValueType>
	ValueType& Emplace(InitKeyType&& InKey, InitValueType&& InValue)
	{
		// The full pair is built before the set looks for the key. On a match the old pair is
		// destroyed and replaced, key included, so a key that is equal but spelled differently
		// also takes the new spelling.
		const FSetElementId Id = Pairs.Emplace(ElementType(Forward<InitKeyType>(InKey), Forward<InitValueType>(InValue)));
		return Pairs[Id].Value;
	}

	// Resets the value of an existing key to ValueType(); FindOrAdd is the form that preserves it.
	template<typename InitKeyType>
	ValueType& Emplace(InitKeyType&& InKey)
	{
		const FSetElementId Id = Pairs.Emplace(ElementType(Forward<InitKeyType>(InKey), ValueType()));
		return Pairs[Id].Value;
	}

	ValueType& FindOrAdd(const KeyType& Key)
	{
		if (ElementType* Pair = Pairs.Find(Key))
		{
			return Pair->Value;
		}
		// Reached only when the key is absent, so the default value cannot overwrite stored data.
		return Emplace(Key);
	}

	ValueType& FindOrAdd(KeyType&& Key)
	{
		if (ElementType* Pair = Pairs.Find(Key))
		{
			return Pair->Value;
		}
		return Emplace(MoveTemp(Key));
	}

	ValueType* Find(KeyConstPointerType Key)
	{
		ElementType* Pair = Pairs.Find(Key);
		return Pair ? &Pair->Value : nullptr;
	}

	const ValueType* Find(KeyConstPointerType Key) const
	{
		const ElementType* Pair = Pairs.Find(Key);
		return Pair ? &Pair->Value : nullptr;
	}

	ValueType& FindChecked(KeyConstPointerType Key)
	{
		ElementType* Pair = Pairs.Find(Key);
		check(Pair != nullptr);
		return Pair->Value;
	}

	const ValueType& FindChecked(KeyConstPointerType Key) const
	{
		const ElementType* Pair = Pairs.Find(Key);
		check(Pair != nullptr);
		return Pair->Value;
	}

	// A copy of the value, or a default-constructed one when the key is absent.
	ValueType FindRef(KeyConstPointerType Key) const
	{
		const ElementType* Pair = Pairs.Find(Key);
		return Pair ? Pair->Value : ValueType();
	}

	// Reverse lookup by linear scan, since values are not hashed. With several equal values the
	// first in iteration order is returned.
	const KeyType* FindKey(const ValueType& Value) const
	{
		for (const ElementType& Pair : Pairs)
		{
			if (Pair.Value == Value)
			{
				return &Pair.Key;
			}
		}
		return nullptr;
	}

	bool Contains(KeyConstPointerType Key) const { return Pairs.Contains(Key); }

	// Unlike std::map, indexing never inserts: an absent key trips the check in FindChecked.
	ValueType& operator[](KeyConstPointerType Key) { return FindChecked(Key); }
	const ValueType& operator[](KeyConstPointerType Key) const { return FindChecked(Key); }

	int32 Remove(KeyConstPointerType Key) { return Pairs.Remove(Key); }

	// Leaves OutRemovedValue untouched when the key is absent.
	bool RemoveAndCopyValue(KeyConstPointerType Key, ValueType& OutRemovedValue)
	{
		const FSetElementId Id = Pairs.FindId(Key);
		if (!Id.IsValidId())
		{
			return false;
		}
		// The value must be moved out before Remove destroys the pair. Removing by id relies on
		// the slot's stored hash and does not look the key up again.
		OutRemovedValue = MoveTemp(Pairs[Id].Value);
		Pairs.Remove(Id);
		return true;
	}

	ValueType FindAndRemoveChecked(KeyConstPointerType Key)
	{
		const FSetElementId Id = Pairs.FindId(Key);
		check(Id.IsValidId());
		ValueType Result = MoveTemp(Pairs[Id].Value);
		Pairs.Remove(Id);
		return Result;
	}

	template<typename Allocator>
	int32 GetKeys(TArray<KeyType, Allocator>& OutKeys) const
	{
		GenerateKeyArray(OutKeys);
		return OutKeys.Num();
	}

	// Discards the previous contents of OutArray. Keys come out in iteration order, so entry N
	// matches entry N of GenerateValueArray while the map is unchanged.
	template<typename Allocator>
	void GenerateKeyArray(TArray<KeyType, Allocator>& OutArray) const
	{
		OutArray.Empty(Pairs.Num());
		for (const ElementType& Pair : Pairs)
		{
			OutArray.Add(Pair.Key);
		}
	}

	template<typename Allocator>
	void GenerateValueArray(TArray<ValueType, Allocator>& OutArray) const
	{
		OutArray.Empty(Pairs.Num());
		for (const ElementType& Pair : Pairs)
		{
			OutArray.Add(Pair.Value);
		}
	}

	// For shared keys the other map's value wins at this map's position; new keys go to the end in
	// the other map's order.
	void Append(const TMap& OtherMap)
	{
		for (const ElementType& Pair : OtherMap.Pairs)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	// Changes the stored order itself, so it persists for later iteration, but pairs added
	// afterwards still go to the end.
	template<typename PredicateType>
	void KeySort(const PredicateType& Predicate)
	{
		Pairs.Sort([&Predicate](const ElementType& A, const ElementType& B) { return Predicate(A.Key, B.Key); });
	}

	template<typename PredicateType>
	void ValueSort(const PredicateType& Predicate)
	{
		Pairs.Sort([&Predicate](const ElementType& A, const ElementType& B) { return Predicate(A.Value, B.Value); });
	}

	bool OrderIndependentCompareEqual(const TMap& Other) const
	{
		if (Num() != Other.Num())
		{
			return false;
		}
		// With equal counts and unique keys, finding each of our pairs in Other proves there are
		// no extras there. {A:1, B:2} therefore equals {B:2, A:1}.
		for (const ElementType& Pair : Pairs)
		{
			const ValueType* OtherValue = Other.Find(Pair.Key);
			if (!OtherValue || !(*OtherValue == Pair.Value))
			{
				return false;
			}
		}
		return true;
	}

	class TConstIterator : public ElementSetType::TConstIterator
	{
	public:
		explicit TConstIterator(const ElementSetType& InSet, int32 StartIndex = 0) : ElementSetType::TConstIterator(InSet, StartIndex) {}
		const KeyType& Key() const { return (**this).Key; }
		const ValueType& Value() const { return (**this).Value; }
	};

	class TIterator : public ElementSetType::TIterator
	{
	public:
		explicit TIterator(ElementSetType& InSet, int32 StartIndex = 0) : ElementSetType::TIterator(InSet, StartIndex) {}
		// Const even on the mutable iterator: changing a key in place would leave its slot under
		// the old hash.
		const KeyType& Key() const { return (**this).Key; }
		ValueType& Value() const { return (**this).Value; }
	};

	TIterator CreateIterator() { return TIterator(Pairs); }
	TConstIterator CreateConstIterator() const { return TConstIterator(Pairs); }

	// Range-for yields whole pairs, not just values. Value may be changed through them, but Key
	// must not be.
	typename ElementSetType::TIterator begin() { return Pairs.begin(); }
	typename ElementSetType::TIterator end() { return Pairs.end(); }
	typename ElementSetType::TConstIterator begin() const { return Pairs.begin(); }
	typename ElementSetType::TConstIterator end() const { return Pairs.end(); }

private:
	ElementSetType Pairs;
};
