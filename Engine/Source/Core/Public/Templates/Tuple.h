// TPair: the key/value element of TMap, with the engine's Key and Value members.
#pragma once

#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

// Stores a key and a value together, compares and hashes them as one unit, and lets MakeTuple
// deduce the stored types.
template<typename KeyType, typename ValueType>
struct TPair
{
	// Built-in members stay uninitialized after TPair<int, int> P, while TPair<int, int>() zeroes
	// them.
	TPair() = default;
	TPair(const TPair&) = default;
	TPair(TPair&&) = default;
	TPair& operator=(const TPair&) = default;
	TPair& operator=(TPair&&) = default;

	template<typename KeyArg, typename ValueArg>
	TPair(KeyArg&& InKey, ValueArg&& InValue) : Key(Forward<KeyArg>(InKey)), Value(Forward<ValueArg>(InValue))
	{
	}

	template<typename OtherKey, typename OtherValue>
	TPair(const TPair<OtherKey, OtherValue>& Other) : Key(Other.Key), Value(Other.Value)
	{
	}

	bool operator==(const TPair& Other) const { return Key == Other.Key && Value == Other.Value; }
	bool operator!=(const TPair& Other) const { return !(*this == Other); }
	// Value decides only when neither key is less than the other: (1, 9) < (2, 0) holds on the
	// keys, (2, 0) < (2, 3) on the values.
	bool operator<(const TPair& Other) const { return Key < Other.Key || (!(Other.Key < Key) && Value < Other.Value); }

	KeyType Key;
	ValueType Value;
};

template<typename KeyType, typename ValueType>
FORCEINLINE TPair<typename std::decay<KeyType>::type, typename std::decay<ValueType>::type> MakeTuple(KeyType&& Key, ValueType&& Value)
{
	// Decaying drops references and const, so an int lvalue and "abc" give TPair<int, const
	// char*>.
	return TPair<typename std::decay<KeyType>::type, typename std::decay<ValueType>::type>(Forward<KeyType>(Key), Forward<ValueType>(Value));
}

template<typename KeyType, typename ValueType>
FORCEINLINE uint32 GetTypeHash(const TPair<KeyType, ValueType>& Pair)
{
	return HashCombine(GetTypeHash(Pair.Key), GetTypeHash(Pair.Value));
}
