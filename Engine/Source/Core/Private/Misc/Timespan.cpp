// FTimespan construction from parts, rounding from floating point, and text formatting.
#include "Misc/Timespan.h"

#include <cmath>

// Turns day, hour, minute, second and nanosecond parts, or a floating-point tick count, into whole
// ticks, and renders them as text. The parts are simply scaled and summed, so they may be negative
// or exceed their usual range: 90 minutes equals 1 hour 30. Nanoseconds smaller than a tick are
// dropped. The plain ToString picks a pattern and hands it to the overload that interprets it.
void FTimespan::Assign(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano)
{
	const int64 TotalTicks = ETimespan::TicksPerDay * Days + ETimespan::TicksPerHour * Hours + ETimespan::TicksPerMinute * Minutes
		+ ETimespan::TicksPerSecond * Seconds + FractionNano / ETimespan::NanosecondsPerTick;
	Ticks = TotalTicks;
}

FTimespan FTimespan::FromTicksDouble(double InTicks)
{
	// Clamp before converting: a double outside the int64 range is undefined to convert.
	if (!(InTicks == InTicks))
	{
		// NaN is the one value unequal to itself, and it becomes zero.
		return Zero();
	}
	// This is 2^63, one above the largest int64, so equality must clamp too.
	if (InTicks >= 9.2233720368547748e18)
	{
		return MaxValue();
	}
	if (InTicks <= -9.2233720368547758e18)
	{
		return MinValue();
	}
	// Halves round upwards: 2.5 gives 3 and -2.5 gives -2.
	return FTimespan(int64(std::floor(InTicks + 0.5)));
}

FString FTimespan::ToString() const
{
	return GetDays() == 0 ? ToString(TEXT("%n%h:%m:%s.%f")) : ToString(TEXT("%n%d.%h:%m:%s.%f"));
}

FString FTimespan::ToString(const TCHAR* Format) const
{
	FString Result;
	// The sign is printed only by %n or %N, so each part drops its own: minus 90 minutes reads
	// "-01:30:00.000".
	const auto Abs = [](int64 Value) { return Value < 0 ? -Value : Value; };
	for (; *Format; ++Format)
	{
		if (*Format != TEXT('%') || Format[1] == 0)
		{
			Result.AppendChar(*Format);
			continue;
		}
		++Format;
		switch (*Format)
		{
		case TEXT('n'): if (Ticks < 0) { Result.AppendChar(TEXT('-')); } break;
		case TEXT('N'): Result.AppendChar(Ticks < 0 ? TEXT('-') : TEXT('+')); break;
		case TEXT('d'): Result += FString::Printf(TEXT("%lld"), (long long)Abs(GetDays())); break;
		case TEXT('D'): Result += FString::Printf(TEXT("%08lld"), (long long)Abs(GetDays())); break;
		case TEXT('h'): Result += FString::Printf(TEXT("%02lld"), (long long)Abs(GetHours())); break;
		case TEXT('m'): Result += FString::Printf(TEXT("%02lld"), (long long)Abs(GetMinutes())); break;
		case TEXT('s'): Result += FString::Printf(TEXT("%02lld"), (long long)Abs(GetSeconds())); break;
		case TEXT('f'): Result += FString::Printf(TEXT("%03lld"), (long long)Abs(GetFractionMilli())); break;
		case TEXT('u'): Result += FString::Printf(TEXT("%06lld"), (long long)Abs(GetFractionMicro())); break;
		case TEXT('t'): Result += FString::Printf(TEXT("%07lld"), (long long)Abs(GetFractionTicks())); break;
		default: Result.AppendChar(*Format); break;
		}
	}
	return Result;
}
