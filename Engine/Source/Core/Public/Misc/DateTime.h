// FDateTime: a calendar date and time in 100-nanosecond ticks since midnight, 1 January 0001
// (proleptic Gregorian), and the engine's text formats for it.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/Timespan.h"
#include "Templates/TypeHash.h"

enum class EDayOfWeek
{
	Monday = 0,
	Tuesday,
	Wednesday,
	Thursday,
	Friday,
	Saturday,
	Sunday
};

enum class EMonthOfYear
{
	January = 1,
	February,
	March,
	April,
	May,
	June,
	July,
	August,
	September,
	October,
	November,
	December
};

struct FDateTime
{
	FDateTime() : Ticks(0) {}
	FDateTime(int64 InTicks) : Ticks(InTicks) {}
	// Halts on an invalid date; check with Validate first when the parts come from outside.
	CORE_API FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0, int32 Millisecond = 0);

	FDateTime operator+(const FTimespan& Other) const { return FDateTime(Ticks + Other.GetTicks()); }
	FDateTime& operator+=(const FTimespan& Other) { Ticks += Other.GetTicks(); return *this; }
	FTimespan operator-(const FDateTime& Other) const { return FTimespan(Ticks - Other.Ticks); }
	FDateTime operator-(const FTimespan& Other) const { return FDateTime(Ticks - Other.GetTicks()); }
	FDateTime& operator-=(const FTimespan& Other) { Ticks -= Other.GetTicks(); return *this; }

	bool operator==(const FDateTime& Other) const { return Ticks == Other.Ticks; }
	bool operator!=(const FDateTime& Other) const { return Ticks != Other.Ticks; }
	bool operator>(const FDateTime& Other) const { return Ticks > Other.Ticks; }
	bool operator>=(const FDateTime& Other) const { return Ticks >= Other.Ticks; }
	bool operator<(const FDateTime& Other) const { return Ticks < Other.Ticks; }
	bool operator<=(const FDateTime& Other) const { return Ticks <= Other.Ticks; }

	FDateTime GetDate() const { return FDateTime(Ticks - (Ticks % ETimespan::TicksPerDay)); }
	CORE_API void GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const;
	CORE_API int32 GetDay() const;
	EDayOfWeek GetDayOfWeek() const { return EDayOfWeek((Ticks / ETimespan::TicksPerDay) % 7); }
	CORE_API int32 GetDayOfYear() const;
	int32 GetHour() const { return int32((Ticks / ETimespan::TicksPerHour) % 24); }
	CORE_API int32 GetHour12() const;
	int32 GetMillisecond() const { return int32((Ticks / ETimespan::TicksPerMillisecond) % 1000); }
	int32 GetMinute() const { return int32((Ticks / ETimespan::TicksPerMinute) % 60); }
	CORE_API int32 GetMonth() const;
	EMonthOfYear GetMonthOfYear() const { return EMonthOfYear(GetMonth()); }
	int32 GetSecond() const { return int32((Ticks / ETimespan::TicksPerSecond) % 60); }
	int64 GetTicks() const { return Ticks; }
	FTimespan GetTimeOfDay() const { return FTimespan(Ticks % ETimespan::TicksPerDay); }
	CORE_API int32 GetYear() const;
	bool IsAfternoon() const { return GetHour() >= 12; }
	bool IsMorning() const { return GetHour() < 12; }
	double GetJulianDay() const { return 1721425.5 + double(Ticks / ETimespan::TicksPerDay) + GetTimeOfDay().GetTotalDays(); }
	double GetModifiedJulianDay() const { return GetJulianDay() - 2400000.5; }

	// The engine's default text form: "%Y.%m.%d-%H.%M.%S", e.g. "2018.03.14-15.09.26".
	CORE_API FString ToString() const;
	// %a am/pm, %A AM/PM, %d day, %D day of year, %m month, %y two-digit year, %Y year, %h 12-hour
	// hour, %H hour, %M minute, %S second, %s millisecond; anything else is copied.
	CORE_API FString ToString(const TCHAR* Format) const;
	// "YYYY-MM-DDTHH:MM:SS.sssZ".
	CORE_API FString ToIso8601() const;
	// Whole seconds since 1970-01-01, truncated toward zero.
	CORE_API int64 ToUnixTimestamp() const;

	CORE_API static int32 DaysInMonth(int32 Year, int32 Month);
	CORE_API static int32 DaysInYear(int32 Year);
	CORE_API static bool IsLeapYear(int32 Year);
	CORE_API static bool Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond);

	// Out-of-range timestamps give MinValue or MaxValue rather than overflow.
	CORE_API static FDateTime FromUnixTimestamp(int64 UnixTime);
	CORE_API static FDateTime Now();
	CORE_API static FDateTime UtcNow();
	static FDateTime Today() { return Now().GetDate(); }
	static FDateTime MinValue() { return FDateTime(0); }
	static FDateTime MaxValue() { return FDateTime(3652059LL * ETimespan::TicksPerDay - 1); }

	// Reads the ToString() form ("Y.M.D-H.M.S" with an optional ".ms"); false on anything else.
	CORE_API static bool Parse(const FString& DateTimeString, FDateTime& OutDateTime);
	// Reads "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS[.fraction][Z|+HH:MM|-HH:MM|+HHMM|-HHMM]" and
	// converts to UTC; false, leaving OutDateTime alone, on anything malformed or out of range.
	CORE_API static bool ParseIso8601(const TCHAR* DateTimeString, FDateTime& OutDateTime);

	friend uint32 GetTypeHash(const FDateTime& DateTime) { return GetTypeHash(DateTime.Ticks); }

private:
	int64 Ticks;
};
