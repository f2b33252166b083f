// FTimespan: a signed duration in 100-nanosecond ticks.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Templates/TypeHash.h"

namespace ETimespan
{
	const int64 MaxTicks = 9223372036854775807LL;
	// Written as a subtraction because 9223372036854775808 does not fit a signed 64-bit integer,
	// so the smallest value cannot be spelled as one negated literal.
	const int64 MinTicks = -9223372036854775807LL - 1;
	const int64 NanosecondsPerTick = 100;
	const int64 TicksPerDay = 864000000000LL;
	const int64 TicksPerHour = 36000000000LL;
	const int64 TicksPerMicrosecond = 10;
	const int64 TicksPerMillisecond = 10000;
	const int64 TicksPerMinute = 600000000LL;
	const int64 TicksPerSecond = 10000000LL;
	const int64 TicksPerWeek = 6048000000000LL;
}

struct FTimespan
{
	FTimespan() : Ticks(0) {}
	// The argument is a raw tick count, not seconds: FTimespan(5) is 500 nanoseconds. Use the From
	// functions for other units.
	FTimespan(int64 InTicks) : Ticks(InTicks) {}
	// With three numbers the first is hours, with four or five it is days: (1, 2, 3) is 1h 2m 3s,
	// while (1, 2, 3, 4) is 1 day 2h 3m 4s.
	FTimespan(int32 Hours, int32 Minutes, int32 Seconds) { Assign(0, Hours, Minutes, Seconds, 0); }
	FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds) { Assign(Days, Hours, Minutes, Seconds, 0); }
	// FractionNano is in nanoseconds, but a tick is 100 of them, so finer detail cannot be stored.
	FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano) { Assign(Days, Hours, Minutes, Seconds, FractionNano); }

	FTimespan operator+(const FTimespan& Other) const { return FTimespan(Ticks + Other.Ticks); }
	FTimespan& operator+=(const FTimespan& Other) { Ticks += Other.Ticks; return *this; }
	FTimespan operator-() const { return FTimespan(-Ticks); }
	FTimespan operator-(const FTimespan& Other) const { return FTimespan(Ticks - Other.Ticks); }
	FTimespan& operator-=(const FTimespan& Other) { Ticks -= Other.Ticks; return *this; }
	// Computed in double and cut toward zero, so 3 ticks * 0.5 gives 1 tick. Above 2^53 ticks,
	// about 28.5 years, a double can no longer hold every tick exactly.
	FTimespan operator*(double Scalar) const { return FTimespan(int64(double(Ticks) * Scalar)); }
	FTimespan& operator*=(double Scalar) { Ticks = int64(double(Ticks) * Scalar); return *this; }
	FTimespan operator/(double Scalar) const { return FTimespan(int64(double(Ticks) / Scalar)); }
	FTimespan& operator/=(double Scalar) { Ticks = int64(double(Ticks) / Scalar); return *this; }
	// The remainder takes the sign of the left operand: -7 ticks % 5 ticks is -2 ticks.
	FTimespan operator%(const FTimespan& Other) const { return FTimespan(Ticks % Other.Ticks); }

	bool operator==(const FTimespan& Other) const { return Ticks == Other.Ticks; }
	bool operator!=(const FTimespan& Other) const { return Ticks != Other.Ticks; }
	bool operator>(const FTimespan& Other) const { return Ticks > Other.Ticks; }
	bool operator>=(const FTimespan& Other) const { return Ticks >= Other.Ticks; }
	bool operator<(const FTimespan& Other) const { return Ticks < Other.Ticks; }
	bool operator<=(const FTimespan& Other) const { return Ticks <= Other.Ticks; }

	int32 GetDays() const { return int32(Ticks / ETimespan::TicksPerDay); }
	// The part left over after whole days. Division and remainder both cut toward zero, so a
	// negative span has negative parts: -90 minutes gives GetHours() -1 and GetMinutes() -30.
	int32 GetHours() const { return int32((Ticks / ETimespan::TicksPerHour) % 24); }
	int32 GetMinutes() const { return int32((Ticks / ETimespan::TicksPerMinute) % 60); }
	int32 GetSeconds() const { return int32((Ticks / ETimespan::TicksPerSecond) % 60); }
	// The fraction getters express the same part of a second in different units and are not meant
	// to be added up: 1.5 seconds gives 500 milli, 500000 micro and 500000000 nano.
	int32 GetFractionMilli() const { return int32((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMillisecond); }
	int32 GetFractionMicro() const { return int32((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMicrosecond); }
	int32 GetFractionNano() const { return int32((Ticks % ETimespan::TicksPerSecond) * ETimespan::NanosecondsPerTick); }
	int32 GetFractionTicks() const { return int32(Ticks % ETimespan::TicksPerSecond); }
	int64 GetTicks() const { return Ticks; }

	// The GetTotal functions give the entire span in one unit: 36 hours is 1.5 here but 1 from
	// GetDays().
	double GetTotalDays() const { return double(Ticks) / ETimespan::TicksPerDay; }
	double GetTotalHours() const { return double(Ticks) / ETimespan::TicksPerHour; }
	double GetTotalMinutes() const { return double(Ticks) / ETimespan::TicksPerMinute; }
	double GetTotalSeconds() const { return double(Ticks) / ETimespan::TicksPerSecond; }
	double GetTotalMilliseconds() const { return double(Ticks) / ETimespan::TicksPerMillisecond; }
	double GetTotalMicroseconds() const { return double(Ticks) / ETimespan::TicksPerMicrosecond; }

	FTimespan GetDuration() const { return FTimespan(Ticks >= 0 ? Ticks : -Ticks); }
	bool IsZero() const { return Ticks == 0; }

	// "[-][d.]hh:mm:ss.fff": the day part only when there is one.
	CORE_API FString ToString() const;
	// %n sign if negative, %N sign always, %d days, %D days (8 digits), %h %m %s hours, minutes and
	// seconds (2 digits), %f milliseconds (3), %u microseconds (6), %t ticks (7); others are copied.
	CORE_API FString ToString(const TCHAR* Format) const;

	// Rounded to the nearest tick and clamped to the representable range.
	CORE_API static FTimespan FromTicksDouble(double InTicks);
	static FTimespan FromDays(double Days) { return FromTicksDouble(Days * ETimespan::TicksPerDay); }
	static FTimespan FromHours(double Hours) { return FromTicksDouble(Hours * ETimespan::TicksPerHour); }
	static FTimespan FromMinutes(double Minutes) { return FromTicksDouble(Minutes * ETimespan::TicksPerMinute); }
	// The scaling happens in double, then FromTicksDouble makes the tick count: 0.5 seconds
	// becomes 5000000 ticks.
	static FTimespan FromSeconds(double Seconds) { return FromTicksDouble(Seconds * ETimespan::TicksPerSecond); }
	static FTimespan FromMilliseconds(double Milliseconds) { return FromTicksDouble(Milliseconds * ETimespan::TicksPerMillisecond); }
	static FTimespan FromMicroseconds(double Microseconds) { return FromTicksDouble(Microseconds * ETimespan::TicksPerMicrosecond); }

	static FTimespan MaxValue() { return FTimespan(ETimespan::MaxTicks); }
	static FTimespan MinValue() { return FTimespan(ETimespan::MinTicks); }
	static FTimespan Zero() { return FTimespan(0); }
	// A plain number without a unit: 30 minutes against 2 hours is 0.25.
	static double Ratio(FTimespan Dividend, FTimespan Divisor) { return double(Dividend.Ticks) / double(Divisor.Ticks); }

	friend uint32 GetTypeHash(const FTimespan& Timespan) { return GetTypeHash(Timespan.Ticks); }

private:
	// The constructors that call this give Ticks no initial value, so it has to be set here.
	CORE_API void Assign(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano);

	// The whole state; comparison and hashing use nothing else, so 60 seconds and 1 minute are
	// equal.
	int64 Ticks;
};

inline FTimespan operator*(double Scalar, const FTimespan& Timespan) { return Timespan * Scalar; }
