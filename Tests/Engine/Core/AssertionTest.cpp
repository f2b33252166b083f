// Checks halt; ensures report (once per call site unless "Always") and let the program go on.
#include "CoreMinimal.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
	// The once-only rule is tied to the place where the macro is written, so repeated failures
	// must come through this one function to count as the same site.
	bool EnsureAtOneSite(bool bCondition, int32 Value)
	{
		return ensureMsgf(bCondition, TEXT("value was %d"), Value);
	}

	bool EnsureAlwaysAtOneSite(bool bCondition)
	{
		return ensureAlwaysMsgf(bCondition, TEXT("always %s"), TEXT("reported"));
	}

	size_t CountMessagesContaining(const std::string& Text)
	{
		size_t Count = 0;
		for (const std::string& Message : FDebug::GetEnsureMessages())
		{
			// A message adds at most 1, however often it contains the text.
			Count += Message.find(Text) != std::string::npos ? 1 : 0;
		}
		return Count;
	}
}

TEST(Ensure, EvaluatesToTheConditionAndReportsTheFirstFailureOnly)
{
	EXPECT_TRUE(EnsureAtOneSite(true, 1));
	EXPECT_EQ(CountMessagesContaining("value was"), 0u);
	EXPECT_FALSE(EnsureAtOneSite(false, 2));
	// The second failure still returns false; only its report is suppressed.
	EXPECT_FALSE(EnsureAtOneSite(false, 3));
	EXPECT_EQ(CountMessagesContaining("value was 2"), 1u);
	EXPECT_EQ(CountMessagesContaining("value was 3"), 0u);
	// This has to run before the "Always" wrapper, whose condition is spelled the same way.
	EXPECT_EQ(CountMessagesContaining("Ensure condition failed: bCondition [File:"), 1u);

	EXPECT_FALSE(EnsureAlwaysAtOneSite(false));
	EXPECT_FALSE(EnsureAlwaysAtOneSite(false));
	EXPECT_EQ(CountMessagesContaining("always reported"), 2u);

	int32 Evaluations = 0;
	// The side effect shows that the macro evaluates its expression exactly once.
	EXPECT_TRUE(ensure(++Evaluations == 1));
	EXPECT_EQ(Evaluations, 1);
}

TEST(CheckDeathTest, FailedCheckPrintsAndAborts)
{
	const int32 Limit = 3;
	// The second argument is a regular expression, and .* spans whatever is printed between the
	// expression and the formatted text.
	EXPECT_DEATH(checkf(Limit > 5, TEXT("limit %d too small"), Limit), "Assertion failed: Limit > 5 .*limit 3 too small");
	EXPECT_DEATH(checkNoEntry(), "Assertion failed");
	int32 Verified = 0;
	verify(++Verified == 1);
	EXPECT_EQ(Verified, 1);
}
