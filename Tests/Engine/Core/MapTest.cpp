// TMap and TSet: hashed lookup with iteration in insertion order.
#include "CoreMinimal.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
	// Collects keys in the order the map iterates them. Comparing the result with a plain array
	// therefore checks order as well as membership.
	template<typename KeyType, typename ValueType>
	TArray<KeyType> KeysInOrder(const TMap<KeyType, ValueType>& Map)
	{
		TArray<KeyType> Keys;
		for (const auto& Pair : Map)
		{
			Keys.Add(Pair.Key);
		}
		return Keys;
	}
}

TEST(Map, IteratesInInsertionOrderAndKeepsSurvivorsInOrder)
{
	TMap<int32, FString> Map;
	const int32 Keys[] = { 50, 3, 17, 8, 99, 1 };
	for (int32 Key : Keys)
	{
		Map.Add(Key, FString::FromInt(Key));
	}
	EXPECT_EQ(KeysInOrder(Map), (TArray<int32>{ 50, 3, 17, 8, 99, 1 }));
	// Remove returns the number of pairs removed, so the repeated call gives 0. The gaps left by
	// 17 and 50 must not disturb the order of the other keys.
	EXPECT_EQ(Map.Remove(17), 1);
	EXPECT_EQ(Map.Remove(17), 0);
	EXPECT_EQ(Map.Remove(50), 1);
	EXPECT_EQ(KeysInOrder(Map), (TArray<int32>{ 3, 8, 99, 1 }));
	// A key that was removed and added again counts as a new insertion. It goes to the end and
	// does not return to its old place.
	Map.Add(17, TEXT("again"));
	EXPECT_EQ(KeysInOrder(Map), (TArray<int32>{ 3, 8, 99, 1, 17 }));

	// Replacing a value keeps the key where it was.
	Map.Add(8, TEXT("replaced"));
	EXPECT_EQ(KeysInOrder(Map), (TArray<int32>{ 3, 8, 99, 1, 17 }));
	EXPECT_TRUE(*Map.Find(8) == TEXT("replaced"));
	EXPECT_EQ(Map.Num(), 5);

	TArray<int32> GeneratedKeys;
	Map.GenerateKeyArray(GeneratedKeys);
	EXPECT_EQ(GeneratedKeys, KeysInOrder(Map));
}

TEST(Map, FindsAddsAndRemoves)
{
	TMap<FString, int32> Map;
	EXPECT_EQ(Map.Find(TEXT("missing")), nullptr);
	Map.Add(TEXT("Alpha"), 1);
	Map.Emplace(TEXT("Beta"), 2);
	// FindOrAdd makes a default value for a missing key and returns a reference, which is how the
	// 3 gets stored.
	Map.FindOrAdd(TEXT("Gamma")) = 3;
	// This finds the existing "Alpha" entry and raises its value from 1 to 2, so the map still
	// holds three pairs.
	++Map.FindOrAdd(TEXT("alpha"));
	EXPECT_EQ(Map.Num(), 3);
	// FString keys compare and hash without case, like the engine's.
	EXPECT_EQ(Map.FindChecked(TEXT("ALPHA")), 2);
	EXPECT_TRUE(Map.Contains(TEXT("beta")));
	// For a missing key FindRef gives a default value, here 0, and the caller cannot tell that
	// from a stored 0.
	EXPECT_EQ(Map.FindRef(TEXT("nothing")), 0);
	int32 Removed = 0;
	EXPECT_TRUE(Map.RemoveAndCopyValue(TEXT("Gamma"), Removed));
	EXPECT_EQ(Removed, 3);
	EXPECT_FALSE(Map.Contains(TEXT("Gamma")));
	Map.Empty();
	EXPECT_EQ(Map.Num(), 0);
	EXPECT_EQ(Map.Find(TEXT("Alpha")), nullptr);
}

TEST(Map, StaysConsistentThroughManyAddsAndRemoves)
{
	TMap<int32, std::string> Map;
	for (int32 Key = 0; Key < 1000; ++Key)
	{
		Map.Add(Key * 7, std::to_string(Key));
	}
	for (int32 Key = 0; Key < 1000; Key += 2)
	{
		EXPECT_EQ(Map.Remove(Key * 7), 1);
	}
	// The 500 odd-numbered entries are left at this point. Another 500 are added after them, which
	// brings the count back to 1000 while the earlier removals have left gaps.
	for (int32 Key = 1000; Key < 1500; ++Key)
	{
		Map.Add(Key * 7, std::to_string(Key));
	}
	EXPECT_EQ(Map.Num(), 1000);
	// Keys were added in rising order, so iteration in insertion order must also rise strictly. -1
	// lies below any key in the map.
	int32 Previous = -1;
	for (const auto& Pair : Map)
	{
		EXPECT_GT(Pair.Key, Previous);
		EXPECT_EQ(Pair.Value, std::to_string(Pair.Key / 7));
		Previous = Pair.Key;
	}
	for (int32 Key = 0; Key < 1500; ++Key)
	{
		const std::string* Value = Map.Find(Key * 7);
		// A key should be present if its number is odd or was added in the second round. Removed
		// keys are looked up too, so a lookup that stops early or finds a dead entry shows up
		// here.
		EXPECT_EQ(Value != nullptr, Key >= 1000 || Key % 2 == 1) << Key;
	}
}

TEST(Map, IteratorRemovesCurrentPair)
{
	TMap<int32, int32> Map = { { 1, 10 }, { 2, 20 }, { 3, 30 }, { 4, 40 } };
	for (auto It = Map.CreateIterator(); It; ++It)
	{
		if (It.Key() % 2 == 0)
		{
			// Removing the current pair must leave the iterator able to step on. After 2 goes,
			// ++It has to reach 3, whose value then becomes 31.
			It.RemoveCurrent();
		}
		else
		{
			It.Value() += 1;
		}
	}
	EXPECT_EQ(KeysInOrder(Map), (TArray<int32>{ 1, 3 }));
	EXPECT_EQ(Map[3], 31);
	int32 Sum = 0;
	for (auto It = Map.CreateConstIterator(); It; ++It)
	{
		Sum += It.Value();
	}
	// The survivors hold 10 + 1 and 30 + 1, which makes 42.
	EXPECT_EQ(Sum, 42);
}

TEST(Map, HashesPointersAndSharedValues)
{
	// Both integers are 0, so the two entries stay apart only because pointer keys go by address
	// and not by the value pointed at.
	int32 A = 0, B = 0;
	TMap<int32*, TSharedPtr<FString>> Map;
	Map.Add(&A, MakeShared<FString>(TEXT("a")));
	Map.Add(&B, MakeShared<FString>(TEXT("b")));
	// Copying the map copies the shared pointers, so each string now has two owners. Removing &A
	// from Map must release its share and leave Copy as the sole owner.
	TMap<int32*, TSharedPtr<FString>> Copy = Map;
	EXPECT_EQ(Map[&A].GetSharedReferenceCount(), 2);
	Map.Remove(&A);
	EXPECT_EQ(Copy[&A].GetSharedReferenceCount(), 1);
	EXPECT_TRUE(*Copy[&B] == TEXT("b"));
}

TEST(Set, AddsUniqueElementsInOrder)
{
	TSet<FName> Set;
	// Starts as true so that the first check proves Add wrote false to it.
	bool bAlreadyInSet = true;
	Set.Add(FName(TEXT("SetTest_B")), &bAlreadyInSet);
	EXPECT_FALSE(bAlreadyInSet);
	Set.Add(FName(TEXT("SetTest_A")));
	// This spelling is the same FName as the first element, so nothing is added and the order
	// stays B, A.
	Set.Add(FName(TEXT("settest_b")), &bAlreadyInSet);
	EXPECT_TRUE(bAlreadyInSet);
	EXPECT_EQ(Set.Num(), 2);
	const TArray<FName> Elements = Set.Array();
	EXPECT_EQ(Elements[0], FName(TEXT("SetTest_B")));
	EXPECT_EQ(Elements[1], FName(TEXT("SetTest_A")));
	EXPECT_TRUE(Set.Contains(FName(TEXT("SETTEST_A"))));
	EXPECT_EQ(Set.Remove(FName(TEXT("SetTest_B"))), 1);
	EXPECT_FALSE(Set.Contains(FName(TEXT("SetTest_B"))));
}
