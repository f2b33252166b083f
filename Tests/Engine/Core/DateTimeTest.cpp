// FDateTime and FTimespan: calendar arithmetic, the engine's text forms and bounded parsing.
#include "CoreMinimal.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
	// The std::string copies the characters before the temporary converter that owns them is
	// destroyed.
	std::string Utf8(const FString& S) { return FTCHARToUTF8(*S).Get(); }
}

TEST(DateTime, FormatsLikeTheEngine)
{
	const FDateTime Time(2018, 3, 14, 15, 9, 26, 535);
	EXPECT_EQ(Utf8(Time.ToString()), "2018.03.14-15.09.26");
	EXPECT_EQ(Utf8(Time.ToIso8601()), "2018-03-14T15:09:26.535Z");
	// %h is the 12-hour clock, so 15 becomes 03 with PM from %A. %D is the day of the year, 31 +
	// 28 + 14 = 73, padded to three digits.
	EXPECT_EQ(Utf8(Time.ToString(TEXT("%d/%m/%y %h:%M %A, day %D, %% kept"))), "14/03/18 03:09 PM, day 073, % kept");
	EXPECT_EQ(Time.GetYear(), 2018);
	EXPECT_EQ(Time.GetMonth(), 3);
	EXPECT_EQ(Time.GetDay(), 14);
	EXPECT_EQ(Time.GetHour(), 15);
	EXPECT_EQ(Time.GetMinute(), 9);
	EXPECT_EQ(Time.GetSecond(), 26);
	EXPECT_EQ(Time.GetMillisecond(), 535);
	EXPECT_EQ(Time.GetDayOfWeek(), EDayOfWeek::Wednesday);
	// 2000 is a leap year: 31 + 29 + 1 = 61.
	EXPECT_EQ(FDateTime(2000, 3, 1).GetDayOfYear(), 61);
	EXPECT_EQ(FDateTime(1, 1, 1).GetTicks(), 0);
	EXPECT_EQ(Utf8(FDateTime::MaxValue().ToString()), "9999.12.31-23.59.59");
}

TEST(DateTime, RoundTripsUnixTimestamps)
{
	struct FCase { int64 UnixTime; const char* Text; };
	// The rows cover the epoch, a leap day in a century year, a time before 1970 and the last
	// second of year 9999.
	const FCase Cases[] = {
		{ 0, "1970.01.01-00.00.00" },
		{ 951782400, "2000.02.29-00.00.00" },
		{ 1521040166, "2018.03.14-15.09.26" },
		{ -86400, "1969.12.31-00.00.00" },
		{ 253402300799LL, "9999.12.31-23.59.59" },
	};
	for (const FCase& Case : Cases)
	{
		const FDateTime Time = FDateTime::FromUnixTimestamp(Case.UnixTime);
		EXPECT_EQ(Utf8(Time.ToString()), Case.Text);
		EXPECT_EQ(Time.ToUnixTimestamp(), Case.UnixTime);
	}
	// Values beyond the calendar's range clamp to its ends instead of overflowing.
	EXPECT_EQ(FDateTime::FromUnixTimestamp(MAX_int64), FDateTime::MaxValue());
	EXPECT_EQ(FDateTime::FromUnixTimestamp(MIN_int64), FDateTime::MinValue());
}

TEST(DateTime, ArithmeticWithTimespans)
{
	const FDateTime Start(2019, 12, 31, 23, 0, 0);
	// Two and a half hours from 23:00 carries through day, month and year at once.
	const FDateTime End = Start + FTimespan::FromHours(2.5);
	EXPECT_EQ(Utf8(End.ToString()), "2020.01.01-01.30.00");
	EXPECT_DOUBLE_EQ((End - Start).GetTotalSeconds(), 9000.0);
	EXPECT_TRUE(End > Start);
	EXPECT_EQ(FTimespan::FromMilliseconds(1500).GetTotalMilliseconds(), 1500.0);
	// A tick is 100 nanoseconds, so this is half a tick and must round up; truncation would give
	// 0.
	EXPECT_EQ(FTimespan::FromSeconds(0.00000005).GetTicks(), 1);
	EXPECT_EQ(Utf8(FTimespan(1, 2, 3, 4).ToString()), "1.02:03:04.000");
	// The sign stands once in front of the whole text, and 61.25 seconds splits into 1 minute, 1
	// second and 250 milliseconds.
	EXPECT_EQ(Utf8((-FTimespan::FromSeconds(61.25)).ToString()), "-00:01:01.250");
	EXPECT_EQ(FTimespan::FromSeconds(1e300), FTimespan::MaxValue());
}

TEST(DateTime, ParsesIso8601AndRejectsMalformedText)
{
	struct FCase { const TCHAR* Text; bool bValid; const char* Expected; };
	// An offset is removed to reach UTC: 15:09 at +02:00 becomes 13:09, and 23:30 at -0130 becomes
	// 01:00 the next day. The year 1 row fails because removing its offset would go before the
	// earliest date.
	const FCase Cases[] = {
		{ TEXT("2018-03-14"), true, "2018-03-14T00:00:00.000Z" },
		{ TEXT("2018-03-14T15:09:26"), true, "2018-03-14T15:09:26.000Z" },
		{ TEXT("2018-03-14T15:09:26.5Z"), true, "2018-03-14T15:09:26.500Z" },
		{ TEXT("2018-03-14T15:09:26.123456Z"), true, "2018-03-14T15:09:26.123Z" },
		{ TEXT("2018-03-14T15:09:26+02:00"), true, "2018-03-14T13:09:26.000Z" },
		{ TEXT("2018-03-14T23:30:00-0130"), true, "2018-03-15T01:00:00.000Z" },
		{ TEXT("2018-02-29"), false, nullptr },
		{ TEXT("2018-13-01"), false, nullptr },
		{ TEXT("2018-03-14T24:00:00"), false, nullptr },
		{ TEXT("2018-03-14T15:09"), false, nullptr },
		{ TEXT("2018-03-14T15:09:26Zjunk"), false, nullptr },
		{ TEXT("2018-3-14"), false, nullptr },
		{ TEXT("0001-01-01T00:00:00+01:00"), false, nullptr },
		{ TEXT(""), false, nullptr },
	};
	for (const FCase& Case : Cases)
	{
		// The odd starting value reveals any write to the output, since a failed parse must leave
		// it unchanged.
		FDateTime Parsed(12345);
		EXPECT_EQ(FDateTime::ParseIso8601(Case.Text, Parsed), Case.bValid) << Utf8(Case.Text);
		if (Case.bValid)
		{
			EXPECT_EQ(Utf8(Parsed.ToIso8601()), Case.Expected);
		}
		else
		{
			EXPECT_EQ(Parsed.GetTicks(), 12345);
		}
	}
}

TEST(DateTime, ParsesItsOwnStringForm)
{
	// The time has no milliseconds because ToString prints whole seconds, and any fraction would
	// be lost in the round trip.
	const FDateTime Time(2021, 7, 4, 8, 5, 3);
	FDateTime Parsed;
	ASSERT_TRUE(FDateTime::Parse(Time.ToString(), Parsed));
	EXPECT_EQ(Parsed, Time);
	// A fourth field after the seconds is optional and read as milliseconds.
	EXPECT_TRUE(FDateTime::Parse(TEXT("2021.07.04-08.05.03.250"), Parsed));
	EXPECT_EQ(Parsed.GetMillisecond(), 250);
	EXPECT_FALSE(FDateTime::Parse(TEXT("2021.02.30-00.00.00"), Parsed));
	EXPECT_FALSE(FDateTime::Parse(TEXT("2021.07.04"), Parsed));
	EXPECT_FALSE(FDateTime::Parse(TEXT("2021.07.04-08.05.x3"), Parsed));
	// The seconds field is too large for 32 bits and must be rejected, not wrapped into a valid
	// number.
	EXPECT_FALSE(FDateTime::Parse(TEXT("2021.07.04-08.05.99999999999"), Parsed));
}
