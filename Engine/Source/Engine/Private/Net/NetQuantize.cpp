// Float quantisation shared by both ends of a connection.
#include "Net/NetQuantize.h"

#include <cmath>
#include <limits>

int32 QuantizeFloat(float Value, float Scale)
{
	const double Scaled = static_cast<double>(Value) * static_cast<double>(Scale);
	if (std::isnan(Scaled))
	{
		return 0;
	}
	constexpr double Lowest = static_cast<double>(std::numeric_limits<int32>::min());
	constexpr double Highest = static_cast<double>(std::numeric_limits<int32>::max());
	// Clamp before converting: converting an out-of-range double to int is undefined.
	const double Rounded = std::round(Scaled);
	if (Rounded <= Lowest)
	{
		return std::numeric_limits<int32>::min();
	}
	if (Rounded >= Highest)
	{
		return std::numeric_limits<int32>::max();
	}
	return static_cast<int32>(Rounded);
}

float DequantizeFloat(int32 Quantized, float Scale)
{
	if (Scale == 0.0f || std::isnan(Scale))
	{
		return 0.0f;
	}
	return static_cast<float>(static_cast<double>(Quantized) / static_cast<double>(Scale));
}
