// FName: one table entry per case-insensitive name, displayed with its first casing.
#include "CoreMinimal.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
	// Copies the converted text into a std::string before the temporary converter, which owns the
	// buffer, is destroyed.
	std::string Utf8(const FString& S) { return FTCHARToUTF8(*S).Get(); }
}

TEST(Name, ComparesWithoutCaseAndKeepsTheFirstCasing)
{
	// This spelling must be registered first, because the first casing is the one ToString returns
	// for the later spellings.
	const FName First(TEXT("NameTest_MixedCase"));
	const FName Upper(TEXT("NAMETEST_MIXEDCASE"));
	const FName Ansi("nametest_mixedcase");
	const FName FromString(FString(TEXT("NameTest_mixedCASE")));
	EXPECT_EQ(First, Upper);
	EXPECT_EQ(First, Ansi);
	EXPECT_EQ(First, FromString);
	EXPECT_EQ(First.GetComparisonIndex(), Upper.GetComparisonIndex());
	// Names that compare equal must hash equal, or hashed containers would miss them.
	EXPECT_EQ(GetTypeHash(First), GetTypeHash(Ansi));
	EXPECT_EQ(Utf8(Upper.ToString()), "NameTest_MixedCase");
	EXPECT_TRUE(Upper == TEXT("nametest_MIXEDCASE"));
	EXPECT_NE(First, FName(TEXT("NameTest_Other")));
}

TEST(Name, NoneAndEmptyAreTheSameName)
{
	EXPECT_TRUE(FName().IsNone());
	EXPECT_TRUE(FName(NAME_None).IsNone());
	EXPECT_TRUE(FName(TEXT("")).IsNone());
	EXPECT_TRUE(FName(TEXT("none")).IsNone());
	EXPECT_EQ(Utf8(FName().ToString()), "None");
	// None counts as a valid name, so IsValid cannot be used to test for it. IsNone does that.
	EXPECT_TRUE(FName().IsValid());
	EXPECT_FALSE(FName(TEXT("x")).IsNone());
}

TEST(Name, HardcodedNamesMatchTheirText)
{
	EXPECT_EQ(FName(TEXT("IntProperty")), FName(NAME_IntProperty));
	EXPECT_EQ(FName(TEXT("gamenetdriver")), FName(NAME_GameNetDriver));
	EXPECT_EQ(Utf8(FName(NAME_DemoNetDriver).ToString()), "DemoNetDriver");
}

TEST(Name, FindDoesNotRegister)
{
	// The table size is taken before the lookup to show that a failed FNAME_Find returns None
	// without adding an entry.
	const int32 Before = FName::GetNameTableNum();
	EXPECT_TRUE(FName(TEXT("NameTest_NeverAdded"), FNAME_Find).IsNone());
	EXPECT_EQ(FName::GetNameTableNum(), Before);
	const FName Added(TEXT("NameTest_Added"));
	EXPECT_EQ(FName(TEXT("nametest_added"), FNAME_Find), Added);
}

TEST(Name, LexicalOrderIgnoresCaseAndFastOrderFollowsRegistration)
{
	// Zebra is registered before Apple on purpose. FastLess follows registration and puts Zebra
	// first, while LexicalLess and operator< compare the text and put Apple first. FastLess order
	// therefore depends on what ran earlier and is unsuitable for sorted output.
	const FName Zebra(TEXT("NameTest_Zebra"));
	const FName Apple(TEXT("nametest_apple"));
	EXPECT_TRUE(Apple.LexicalLess(Zebra));
	EXPECT_TRUE(Apple < Zebra);
	EXPECT_FALSE(Zebra.LexicalLess(Apple));
	EXPECT_TRUE(Zebra.FastLess(Apple));
	EXPECT_EQ(Apple.Compare(FName(TEXT("NAMETEST_APPLE"))), 0);
}

TEST(Name, WorksAsMapKey)
{
	TMap<FName, int32> Scores;
	Scores.Add(FName(TEXT("NameTest_Player")), 3);
	// The other casing reaches the existing entry, so 3 becomes 5 and no second key appears.
	Scores.FindOrAdd(FName(TEXT("NAMETEST_PLAYER"))) += 2;
	ASSERT_EQ(Scores.Num(), 1);
	EXPECT_EQ(*Scores.Find(FName(TEXT("nametest_player"))), 5);
}
