// FDateTime calendar arithmetic, formatting and parsing. Parsers are bounded and reject anything out of
// range instead of building an invalid date.
#include "Misc/DateTime.h"

#include <ctime>
#include <time.h>

namespace
{
	// Days before each month in a common year, January at index 0. The thirteenth entry lets
	// DaysInMonth subtract neighbours for December too: 365 - 334 = 31.
	const int32 DaysToMonth[] = { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365 };
	// Ticks from 0001-01-01 to 1970-01-01, which is 719162 days.
	const int64 UnixEpochTicks = 621355968000000000LL;

	// Reads exactly Count decimal digits.
	bool ReadDigits(const TCHAR*& Cursor, int32 Count, int32& OutValue)
	{
		int32 Value = 0;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// The terminator is not a digit, so a string that is too short fails here before
			// anything past its end is read.
			if (!FChar::IsDigit(Cursor[Index]))
			{
				return false;
			}
			Value = Value * 10 + (Cursor[Index] - TEXT('0'));
		}
		// Cursor and OutValue change only once all the digits have been read; a failed call leaves
		// both alone.
		Cursor += Count;
		OutValue = Value;
		return true;
	}

	FDateTime FromSystemTime(bool bLocal)
	{
		timespec Now;
		clock_gettime(CLOCK_REALTIME, &Now);
		const time_t Seconds = Now.tv_sec;
		tm Parts;
		if (bLocal)
		{
			localtime_r(&Seconds, &Parts);
		}
		else
		{
			gmtime_r(&Seconds, &Parts);
		}
		// tm counts years from 1900 and months from zero. A leap second, reported as 60, is held
		// at 59 because the constructor's check rejects anything higher.
		return FDateTime(Parts.tm_year + 1900, Parts.tm_mon + 1, Parts.tm_mday, Parts.tm_hour, Parts.tm_min,
			Parts.tm_sec > 59 ? 59 : Parts.tm_sec, int32(Now.tv_nsec / 1000000));
	}
}

FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	checkf(Validate(Year, Month, Day, Hour, Minute, Second, Millisecond),
		TEXT("Invalid date %04i-%02i-%02i %02i:%02i:%02i.%03i"), Year, Month, Day, Hour, Minute, Second, Millisecond);
	int64 TotalDays = 0;
	// DaysToMonth describes a common year, so from March on the leap day is added here. This has
	// to run before Year and Month are decremented below.
	if (Month > 2 && IsLeapYear(Year))
	{
		++TotalDays;
	}
	--Year;
	--Month;
	// Counts whole days since 0001-01-01, using the completed years and months. For 2000-03-01 the
	// years give 729635 + 499 - 19 + 4 = 730119, the months add 59, the day adds 0 and the leap
	// day 1, making 730179.
	TotalDays += int64(Year) * 365 + Year / 4 - Year / 100 + Year / 400 + DaysToMonth[Month] + Day - 1;
	Ticks = TotalDays * ETimespan::TicksPerDay + Hour * ETimespan::TicksPerHour + Minute * ETimespan::TicksPerMinute
		+ Second * ETimespan::TicksPerSecond + Millisecond * ETimespan::TicksPerMillisecond;
}

void FDateTime::GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const
{
	// Fliegel and van Flandern's conversion from the Julian day number.
	int64 L = Ticks / ETimespan::TicksPerDay + 1721426 + 68569;
	// N counts 400-year cycles of 146097 days. The steps below work in years that begin in March,
	// which puts the leap day last. All divisions must stay integer divisions in this order. For
	// tick 0, L starts at 1789995, N is 49 and L drops to 306.
	const int64 N = 4 * L / 146097;
	L = L - (146097 * N + 3) / 4;
	int64 I = 4000 * (L + 1) / 1461001;
	L = L - 1461 * I / 4 + 31;
	int64 J = 80 * L / 2447;
	const int64 K = L - 2447 * J / 80;
	// J runs from 1 for March, so J / 11 is 1 only for January and February, which moves them into
	// the following calendar year. For tick 0, J is 11, giving month 11 + 2 - 12 = 1 and year 0 +
	// 0 + 1 = 1.
	L = J / 11;
	J = J + 2 - 12 * L;
	I = 100 * (N - 49) + I + L;
	OutYear = int32(I);
	OutMonth = int32(J);
	OutDay = int32(K);
}

int32 FDateTime::GetDay() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Day;
}

int32 FDateTime::GetDayOfYear() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	// In a leap year 1 March gives 59 + 1, plus the leap day below, so 61.
	int32 Result = DaysToMonth[Month - 1] + Day;
	if (Month > 2 && IsLeapYear(Year))
	{
		++Result;
	}
	return Result;
}

int32 FDateTime::GetHour12() const
{
	const int32 Hour = GetHour();
	// Midnight (0) shows as 12 and 13 shows as 1, while noon stays 12.
	if (Hour < 1)
	{
		return 12;
	}
	return Hour > 12 ? Hour - 12 : Hour;
}

int32 FDateTime::GetMonth() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Month;
}

int32 FDateTime::GetYear() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Year;
}

FString FDateTime::ToString() const
{
	return ToString(TEXT("%Y.%m.%d-%H.%M.%S"));
}

FString FDateTime::ToString(const TCHAR* Format) const
{
	FString Result;
	if (!Format)
	{
		return Result;
	}
	for (; *Format; ++Format)
	{
		// A percent sign at the very end is copied as it is; reading a conversion letter there
		// would step the loop past the terminator.
		if (*Format != TEXT('%') || Format[1] == 0)
		{
			Result.AppendChar(*Format);
			continue;
		}
		++Format;
		switch (*Format)
		{
		case TEXT('a'): Result += IsMorning() ? TEXT("am") : TEXT("pm"); break;
		case TEXT('A'): Result += IsMorning() ? TEXT("AM") : TEXT("PM"); break;
		case TEXT('d'): Result += FString::Printf(TEXT("%02i"), GetDay()); break;
		case TEXT('D'): Result += FString::Printf(TEXT("%03i"), GetDayOfYear()); break;
		case TEXT('m'): Result += FString::Printf(TEXT("%02i"), GetMonth()); break;
		case TEXT('y'): Result += FString::Printf(TEXT("%02i"), GetYear() % 100); break;
		case TEXT('Y'): Result += FString::Printf(TEXT("%04i"), GetYear()); break;
		case TEXT('h'): Result += FString::Printf(TEXT("%02i"), GetHour12()); break;
		case TEXT('H'): Result += FString::Printf(TEXT("%02i"), GetHour()); break;
		case TEXT('M'): Result += FString::Printf(TEXT("%02i"), GetMinute()); break;
		case TEXT('S'): Result += FString::Printf(TEXT("%02i"), GetSecond()); break;
		case TEXT('s'): Result += FString::Printf(TEXT("%03i"), GetMillisecond()); break;
		// An unknown letter is copied without its percent sign, which also makes "%%" print a
		// single one.
		default: Result.AppendChar(*Format); break;
		}
	}
	return Result;
}

FString FDateTime::ToIso8601() const
{
	// The Z is literal text and no zone conversion happens, so the value must already be in UTC.
	return ToString(TEXT("%Y-%m-%dT%H:%M:%S.%sZ"));
}

int64 FDateTime::ToUnixTimestamp() const
{
	return (Ticks - UnixEpochTicks) / ETimespan::TicksPerSecond;
}

int32 FDateTime::DaysInMonth(int32 Year, int32 Month)
{
	check(Month >= 1 && Month <= 12);
	if (Month == 2 && IsLeapYear(Year))
	{
		return 29;
	}
	return DaysToMonth[Month] - DaysToMonth[Month - 1];
}

int32 FDateTime::DaysInYear(int32 Year)
{
	return IsLeapYear(Year) ? 366 : 365;
}

bool FDateTime::IsLeapYear(int32 Year)
{
	return (Year % 4) == 0 && ((Year % 100) != 0 || (Year % 400) == 0);
}

bool FDateTime::Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	// The month range is tested before DaysInMonth is called, since that function asserts on a
	// month outside 1 to 12.
	return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month)
		&& Hour >= 0 && Hour <= 23 && Minute >= 0 && Minute <= 59 && Second >= 0 && Second <= 59
		&& Millisecond >= 0 && Millisecond <= 999;
}

FDateTime FDateTime::FromUnixTimestamp(int64 UnixTime)
{
	// The limits are compared in seconds, before the multiplication into ticks, so an extreme
	// input is clamped instead of overflowing.
	const int64 MinSeconds = (MinValue().Ticks - UnixEpochTicks) / ETimespan::TicksPerSecond;
	const int64 MaxSeconds = (MaxValue().Ticks - UnixEpochTicks) / ETimespan::TicksPerSecond;
	if (UnixTime < MinSeconds)
	{
		return MinValue();
	}
	if (UnixTime > MaxSeconds)
	{
		return MaxValue();
	}
	return FDateTime(UnixEpochTicks + UnixTime * ETimespan::TicksPerSecond);
}

FDateTime FDateTime::Now()
{
	return FromSystemTime(true);
}

FDateTime FDateTime::UtcNow()
{
	return FromSystemTime(false);
}

bool FDateTime::Parse(const FString& DateTimeString, FDateTime& OutDateTime)
{
	// Dashes, colons and dots all become spaces, so the separators are interchangeable:
	// "2024.03.05-10.20.30" splits into six tokens. An optional seventh token is the milliseconds.
	FString Fixed = DateTimeString.Replace(TEXT("-"), TEXT(" "));
	Fixed.ReplaceInline(TEXT(":"), TEXT(" "), ESearchCase::CaseSensitive);
	Fixed.ReplaceInline(TEXT("."), TEXT(" "), ESearchCase::CaseSensitive);
	TArray<FString> Tokens;
	Fixed.ParseIntoArray(Tokens, TEXT(" "), true);
	if (Tokens.Num() < 6 || Tokens.Num() > 7)
	{
		return false;
	}
	int32 Parts[7] = { 0, 0, 0, 0, 0, 0, 0 };
	for (int32 Index = 0; Index < Tokens.Num(); ++Index)
	{
		// Every part must be a plain number of sensible size, so Atoi cannot saturate into a valid date.
		if (Tokens[Index].Len() > 4)
		{
			return false;
		}
		for (int32 CharIndex = 0; CharIndex < Tokens[Index].Len(); ++CharIndex)
		{
			if (!FChar::IsDigit(Tokens[Index][CharIndex]))
			{
				return false;
			}
		}
		Parts[Index] = FCString::Atoi(*Tokens[Index]);
	}
	// Checked first because the constructor asserts on an invalid date, whereas bad text should
	// only return false with OutDateTime untouched.
	if (!Validate(Parts[0], Parts[1], Parts[2], Parts[3], Parts[4], Parts[5], Parts[6]))
	{
		return false;
	}
	OutDateTime = FDateTime(Parts[0], Parts[1], Parts[2], Parts[3], Parts[4], Parts[5], Parts[6]);
	return true;
}

bool FDateTime::ParseIso8601(const TCHAR* DateTimeString, FDateTime& OutDateTime)
{
	if (!DateTimeString)
	{
		return false;
	}
	const TCHAR* Cursor = DateTimeString;
	int32 Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
	int64 OffsetTicks = 0;

	// Evaluation stops at the first mismatch. The terminator matches neither a digit nor a
	// separator, so the cursor is never read beyond the end of the string.
	if (!ReadDigits(Cursor, 4, Year) || *Cursor++ != TEXT('-') || !ReadDigits(Cursor, 2, Month) || *Cursor++ != TEXT('-')
		|| !ReadDigits(Cursor, 2, Day))
	{
		return false;
	}

	// The time is optional; a date alone means midnight UTC.
	if (*Cursor == TEXT('T') || *Cursor == TEXT('t'))
	{
		++Cursor;
		if (!ReadDigits(Cursor, 2, Hour) || *Cursor++ != TEXT(':') || !ReadDigits(Cursor, 2, Minute) || *Cursor++ != TEXT(':')
			|| !ReadDigits(Cursor, 2, Second))
		{
			return false;
		}
		if (*Cursor == TEXT('.') || *Cursor == TEXT(','))
		{
			++Cursor;
			if (!FChar::IsDigit(*Cursor))
			{
				return false;
			}
			// Milliseconds from the first three digits; finer digits are read and dropped.
			int32 NumDigits = 0;
			for (; FChar::IsDigit(*Cursor); ++Cursor, ++NumDigits)
			{
				if (NumDigits < 3)
				{
					Millisecond = Millisecond * 10 + (*Cursor - TEXT('0'));
				}
			}
			// Scales a short fraction up to milliseconds: ".5" reads as 5 and becomes 500, while
			// ".1239" has already stopped at 123.
			for (; NumDigits < 3; ++NumDigits)
			{
				Millisecond *= 10;
			}
		}
		// Without a zone suffix OffsetTicks stays zero, so the time is taken as UTC.
		if (*Cursor == TEXT('Z') || *Cursor == TEXT('z'))
		{
			++Cursor;
		}
		else if (*Cursor == TEXT('+') || *Cursor == TEXT('-'))
		{
			const bool bNegative = *Cursor == TEXT('-');
			++Cursor;
			int32 OffsetHours = 0, OffsetMinutes = 0;
			if (!ReadDigits(Cursor, 2, OffsetHours))
			{
				return false;
			}
			if (*Cursor == TEXT(':'))
			{
				++Cursor;
			}
			if (!ReadDigits(Cursor, 2, OffsetMinutes) || OffsetHours > 23 || OffsetMinutes > 59)
			{
				return false;
			}
			// A positive offset means local time is ahead of UTC, so it is subtracted below:
			// 12:00+02:00 becomes 10:00.
			OffsetTicks = (OffsetHours * ETimespan::TicksPerHour + OffsetMinutes * ETimespan::TicksPerMinute) * (bNegative ? -1 : 1);
		}
	}

	// Any text left after the parsed parts makes the whole string invalid.
	if (*Cursor != 0 || !Validate(Year, Month, Day, Hour, Minute, Second, Millisecond))
	{
		return false;
	}
	const FDateTime Local(Year, Month, Day, Hour, Minute, Second, Millisecond);
	const int64 UtcTicks = Local.Ticks - OffsetTicks;
	// The offset can push a valid local date out of range, as with 0001-01-01T00:00:00+01:00,
	// which would fall before the minimum.
	if (UtcTicks < MinValue().Ticks || UtcTicks > MaxValue().Ticks)
	{
		return false;
	}
	OutDateTime = FDateTime(UtcTicks);
	return true;
}
