// TArray: the engine's growth and shrink policy, element order, non-trivial elements and iteration.
#include "CoreMinimal.h"

#include <gtest/gtest.h>
#include <functional>
#include <string>

// Steps pairs the last count that fits with the first that overflows. With 5 elements the formula
// gives 5 + 15 / 8 + 16 = 22, with 23 it gives 23 + 69 / 8 + 16 = 47, and each division truncates.
TEST(Array, GrowsLikeTheEngineDefaultAllocator)
{
	// Max after each Add, starting empty: 4 first, then Num + 3 * Num / 8 + 16 when full.
	struct FStep { int32 NumAfterAdd; int32 ExpectedMax; };
	const FStep Steps[] = { { 1, 4 }, { 4, 4 }, { 5, 22 }, { 22, 22 }, { 23, 47 }, { 47, 47 }, { 48, 82 } };
	TArray<int32> Array;
	EXPECT_EQ(Array.Max(), 0);
	int32 Added = 0;
	for (const FStep& Step : Steps)
	{
		// Added carries over between steps, so one array grows through every boundary instead of
		// being refilled for each row.
		while (Added < Step.NumAfterAdd)
		{
			EXPECT_EQ(Array.Add(Added), Added);
			++Added;
		}
		EXPECT_EQ(Array.Max(), Step.ExpectedMax) << "after " << Step.NumAfterAdd << " adds";
	}

	// A first request bigger than four skips the small first allocation.
	TArray<int32> Bulk;
	Bulk.AddUninitialized(10);
	// The slack is computed from the requested count: 10 + 3 + 16 = 29.
	EXPECT_EQ(Bulk.Max(), 10 + 30 / 8 + 16);

	// Reserve, copies and appends allocate exactly what they need.
	TArray<int32> Reserved;
	Reserved.Reserve(7);
	EXPECT_EQ(Reserved.Max(), 7);
	const TArray<int32> Copy(Array);
	// Array holds 48 elements in room for 82 here, so comparing with Num shows that a copy drops
	// the source's slack.
	EXPECT_EQ(Copy.Max(), Array.Num());
	TArray<int32> Appended = { 1, 2, 3 };
	Appended.Append(Array);
	EXPECT_EQ(Appended.Max(), 3 + Array.Num());
}

TEST(Array, ShrinksOnlyWhenMuchIsWasted)
{
	TArray<int32> Array;
	Array.AddZeroed(82);
	// 82 + 30 + 16 = 128, the capacity that the later removals are measured against.
	ASSERT_EQ(Array.Max(), 82 + 3 * 82 / 8 + 16);
	const int32 GrownMax = Array.Max();
	// The third argument forbids shrinking, so 72 elements stay in room for 128.
	Array.RemoveAt(0, 10, false);
	EXPECT_EQ(Array.Max(), GrownMax);
	// 71 left of 128: too few slack elements to be worth a reallocation.
	Array.RemoveAt(0, 1);
	EXPECT_EQ(Array.Max(), GrownMax);
	// 20 left of 128: over 64 slack elements and under two thirds used, so it shrinks to fit.
	Array.RemoveAt(0, 51);
	EXPECT_EQ(Array.Num(), 20);
	EXPECT_EQ(Array.Max(), 20);
	// Removing everything with shrinking allowed releases the allocation.
	Array.RemoveAt(0, 20);
	EXPECT_EQ(Array.Max(), 0);
}

// Reset drops the elements but keeps room for 5. Empty sets the capacity to its argument, so
// Empty(16) reallocates and Empty() leaves a null data pointer.
TEST(Array, EmptyReleasesStorageAndResetKeepsIt)
{
	TArray<int32> Array = { 1, 2, 3, 4, 5 };
	Array.Reset();
	EXPECT_EQ(Array.Num(), 0);
	EXPECT_EQ(Array.Max(), 5);
	Array.Add(1);
	Array.Empty(16);
	EXPECT_EQ(Array.Max(), 16);
	Array.Empty();
	EXPECT_EQ(Array.Max(), 0);
	EXPECT_EQ(Array.GetData(), nullptr);
}

TEST(Array, RemovalKeepsOrderUnlessSwapping)
{
	TArray<int32> Array = { 0, 1, 2, 3, 4, 5, 6 };
	Array.RemoveAt(1);
	// Indices refer to the array as the previous call left it: { 0, 2, 3, 4, 5, 6 } loses 3 and 4
	// here.
	Array.RemoveAt(2, 2);
	EXPECT_EQ(Array, (TArray<int32>{ 0, 2, 5, 6 }));
	// The last element, 6, fills the hole, which avoids shifting the rest but gives up the order.
	Array.RemoveAtSwap(0);
	EXPECT_EQ(Array, (TArray<int32>{ 6, 2, 5 }));

	TArray<int32> Repeats = { 1, 2, 1, 3, 1 };
	// The removal calls return how many elements went. RemoveSingle stops at the first match,
	// while Remove takes the two 1s that are left.
	EXPECT_EQ(Repeats.RemoveSingle(1), 1);
	EXPECT_EQ(Repeats, (TArray<int32>{ 2, 1, 3, 1 }));
	EXPECT_EQ(Repeats.Remove(1), 2);
	EXPECT_EQ(Repeats, (TArray<int32>{ 2, 3 }));
	Repeats.Append({ 4, 5, 6, 7 });
	EXPECT_EQ(Repeats.RemoveAll([](int32 Value) { return Value % 2 == 0; }), 3);
	EXPECT_EQ(Repeats, (TArray<int32>{ 3, 5, 7 }));
	EXPECT_EQ(Repeats.Pop(), 7);
	EXPECT_EQ(Repeats.Last(), 5);
	EXPECT_EQ(Repeats.Top(), 5);
}

TEST(Array, InsertsAndSearches)
{
	TArray<int32> Array = { 1, 4 };
	EXPECT_EQ(Array.Insert(0, 0), 0);
	// The braced list goes in as a block before index 2, between 1 and 4.
	Array.Insert({ 2, 3 }, 2);
	EXPECT_EQ(Array, (TArray<int32>{ 0, 1, 2, 3, 4 }));
	// AddUnique returns the index of an equal element if there is one, here 3. Otherwise it
	// appends and returns the new index, 5 for the value 9.
	EXPECT_EQ(Array.AddUnique(3), 3);
	EXPECT_EQ(Array.AddUnique(9), 5);
	EXPECT_EQ(Array.Find(9), 5);
	EXPECT_EQ(Array.Find(42), INDEX_NONE);
	EXPECT_TRUE(Array.Contains(4));
	EXPECT_EQ(Array.IndexOfByKey(2), 2);
	EXPECT_EQ(*Array.FindByPredicate([](int32 Value) { return Value > 2; }), 3);
	EXPECT_EQ(Array.FindByPredicate([](int32 Value) { return Value > 100; }), nullptr);
	// This search runs from the end but still returns an index from the front: value 2 at index 2.
	EXPECT_EQ(Array.FindLastByPredicate([](int32 Value) { return Value < 3; }), 2);
	EXPECT_FALSE(Array.IsValidIndex(6));
	EXPECT_TRUE(Array.IsValidIndex(5));

	TArray<int32> Sized;
	Sized.SetNum(3);
	EXPECT_EQ(Sized, (TArray<int32>{ 0, 0, 0 }));
	Sized.SetNumZeroed(1);
	EXPECT_EQ(Sized.Num(), 1);
	// The result is the index of the first added element, which equals the old Num of 1.
	EXPECT_EQ(Sized.AddDefaulted(2), 1);
	EXPECT_EQ(Sized, (TArray<int32>{ 0, 0, 0 }));
}

// Add and Insert take a reference into the array's own storage, which growth frees and insertion
// shifts. The value must therefore be secured before either happens. The count goes from 1 to 81,
// so storage has to grow several times along the way.
TEST(Array, AddingAnElementOfTheSameArraySurvivesReallocation)
{
	TArray<std::string> Array;
	Array.Add(std::string(40, 'x'));
	for (int32 Index = 0; Index < 40; ++Index)
	{
		// Num is 2 * Index + 2 after this Add, so Array[Index] on the next line is always in
		// range.
		Array.Add(Array[0]);
		Array.Insert(Array[Index], 0);
	}
	for (const std::string& Element : Array)
	{
		EXPECT_EQ(Element, std::string(40, 'x'));
	}
}

TEST(Array, MovesNonTriviallyCopyableElementsCorrectly)
{
	// Short strings live inside std::string, so a bitwise move would leave dangling pointers.
	TArray<std::string> Strings;
	TArray<std::function<int32()>> Functions;
	TArray<FString> Names;
	for (int32 Index = 0; Index < 100; ++Index)
	{
		Strings.Add(std::to_string(Index));
		Functions.Add([Index]() { return Index * 2; });
		Names.Add(FString::FromInt(Index));
	}
	Strings.Insert("front", 0);
	// "front" shifted everything by one, so indices 10 to 29 hold "9" to "28". After this, "29"
	// follows "8".
	Strings.RemoveAt(10, 20);
	// "99" is last and replaces "front", leaving 101 - 20 - 1 = 80 strings.
	Strings.RemoveAtSwap(0);
	Functions.RemoveAt(0, 50);
	// Only "0" to "9" have length 1, so 90 names remain and "10" comes first.
	Names.RemoveAll([](const FString& Name) { return Name.Len() == 1; });

	EXPECT_EQ(Strings.Num(), 80);
	EXPECT_EQ(Strings[0], "99");
	EXPECT_EQ(Strings[1], "0");
	EXPECT_EQ(Strings[9], "8");
	EXPECT_EQ(Strings[10], "29");
	EXPECT_EQ(Functions.Num(), 50);
	EXPECT_EQ(Functions[0](), 100);
	EXPECT_EQ(Functions.Last()(), 198);
	EXPECT_EQ(Names.Num(), 90);
	EXPECT_TRUE(Names[0] == TEXT("10"));

	TArray<std::string> Moved = MoveTemp(Strings);
	EXPECT_EQ(Strings.Num(), 0);
	TArray<std::string> Copied = Moved;
	// Writing to the copy must leave Moved untouched, which proves that the two arrays share no
	// elements.
	Copied[0] = "changed";
	EXPECT_EQ(Moved[0], "99");
}

TEST(Array, RangedForReportsAChangedArrayOncePerRunAndStaysInBounds)
{
	const char* const Message = "Array has changed during ranged-for iteration!";
	// The count is cumulative, so a later result of 1 means that nothing new was reported.
	const auto CountReports = [Message]() {
		int32 Count = 0;
		for (const std::string& Report : FDebug::GetEnsureMessages())
		{
			Count += Report.find(Message) != std::string::npos ? 1 : 0;
		}
		return Count;
	};

	TArray<int32> Numbers = { 1, 2, 3 };
	TArray<int32> Visited;
	for (int32 Number : Numbers)
	{
		if (Number == 1)
		{
			// Adding while the loop runs can move the storage, so the loop must not depend on a
			// pointer taken at its start.
			Numbers.Add(4);
		}
		Visited.Add(Number);
	}
	// The loop goes on over the elements it began with; the one added during the loop is not visited.
	EXPECT_EQ(Visited, (TArray<int32>{ 1, 2, 3 }));
	EXPECT_EQ(Numbers.Num(), 4);
	EXPECT_EQ(CountReports(), 1);

	// A different element type and a shrinking array: iteration ends at the new Num, no report again.
	TArray<FString> Strings = { TEXT("a"), TEXT("b"), TEXT("c"), TEXT("d") };
	TArray<FString> Seen;
	for (const FString& String : Strings)
	{
		Seen.Add(String);
		if (Seen.Num() == 1)
		{
			// Two pops cut Num from 4 to 2 after "a" was seen, so only "b" is still visited.
			Strings.Pop();
			Strings.Pop();
		}
	}
	EXPECT_EQ(Seen.Num(), 2);
	EXPECT_EQ(CountReports(), 1);

	// An unchanged loop reports nothing.
	int32 Sum = 0;
	for (int32 Number : Numbers)
	{
		Sum += Number;
	}
	EXPECT_EQ(Sum, 10);
	EXPECT_EQ(CountReports(), 1);
}

TEST(Array, IteratorRemovesCurrentElement)
{
	TArray<int32> Array = { 1, 2, 3, 4, 5, 6 };
	for (TArray<int32>::TIterator It = Array.CreateIterator(); It; ++It)
	{
		if (*It % 2 == 0)
		{
			// RemoveCurrent also steps the iterator back, so ++It lands on the element that moved
			// into the gap. After 2 goes from index 1, the next one read is 3 at index 1.
			It.RemoveCurrent();
		}
	}
	EXPECT_EQ(Array, (TArray<int32>{ 1, 3, 5 }));

	struct FHolder { int32 Value; int32 Get() const { return Value; } };
	TArray<FHolder> Holders = { { 4 }, { 5 } };
	int32 Sum = 0;
	for (TArray<FHolder>::TConstIterator It = Holders.CreateConstIterator(); It; ++It)
	{
		// The weights check GetIndex along with the values: 4 * 1 + 5 * 2 = 14.
		Sum += It->Get() * (It.GetIndex() + 1);
	}
	EXPECT_EQ(Sum, 14);
}

TEST(Array, SortsValuesAndPointedToObjects)
{
	TArray<int32> Values = { 5, 1, 4, 2, 3 };
	Values.Sort();
	EXPECT_EQ(Values, (TArray<int32>{ 1, 2, 3, 4, 5 }));
	Values.Sort([](int32 A, int32 B) { return A > B; });
	EXPECT_EQ(Values, (TArray<int32>{ 5, 4, 3, 2, 1 }));

	int32 Storage[] = { 30, 10, 20 };
	TArray<int32*> Pointers = { &Storage[0], &Storage[1], &Storage[2] };
	// Pointers are compared by what they point to. Sorting by address would leave 30 first, since
	// Storage is already in address order.
	Pointers.Sort();
	EXPECT_EQ(*Pointers[0], 10);
	EXPECT_EQ(*Pointers[2], 30);

	struct FItem { int32 Key; int32 Order; };
	TArray<FItem> Items = { { 2, 0 }, { 1, 1 }, { 2, 2 }, { 1, 3 } };
	// Equal keys must keep their input order, so Order reads 1, 3 for key 1 and then 0 for the
	// first item of key 2.
	Items.StableSort([](const FItem& A, const FItem& B) { return A.Key < B.Key; });
	EXPECT_EQ(Items[0].Order, 1);
	EXPECT_EQ(Items[1].Order, 3);
	EXPECT_EQ(Items[2].Order, 0);
}

TEST(ArrayDeathTest, OutOfBoundsIndexHalts)
{
	TArray<int32> Array = { 1 };
	// EXPECT_DEATH runs the statement in a child process and matches its error output, so the halt
	// does not end the test run.
	EXPECT_DEATH((void)Array[1], "Array index out of bounds: 1 from an array of size 1");
}
