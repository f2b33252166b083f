// Round-trip samples of a connection, their running average, and the resend delay taken from it.
#pragma once

#include "HAL/Platform.h"

#include <vector>

class ENGINE_API FRoundTripTimer
{
public:
	FRoundTripTimer();

	// Negative or non-finite samples are the caller's clock going wrong and are ignored.
	void AddSample(double RoundTripSeconds);

	// Appends the samples since the last call to Out, oldest first. Only the newest MaxPendingSamples are
	// kept if nobody takes them.
	void TakeSamples(std::vector<double>& Out);

	bool HasSample() const { return bHasSample; }
	// Exponential moving average; 0 before the first sample.
	double GetAverageSeconds() const { return AverageSeconds; }

	// How long an unacknowledged reliable message waits before it is sent again.
	double GetResendDelaySeconds() const;

	static constexpr int32 MaxPendingSamples = 64;

private:
	std::vector<double> PendingSamples;
	double AverageSeconds;
	bool bHasSample;
};
