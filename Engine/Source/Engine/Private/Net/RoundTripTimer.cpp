// Round-trip samples of a connection and their running average.
#include "Net/RoundTripTimer.h"

#include <algorithm>
#include <cmath>

namespace
{
	// Weight of a new sample: smooth enough that one late ack does not swing the resend delay.
	constexpr double AverageWeight = 0.1;
	// Before any sample, a guess that suits most links without flooding a slow one.
	constexpr double InitialResendDelaySeconds = 0.25;
	constexpr double MinResendDelaySeconds = 0.05;
	constexpr double MaxResendDelaySeconds = 1.0;
	// Room over the average for jitter and for the peer waiting for its next frame to ack.
	constexpr double ResendDelayFactor = 1.5;
}

FRoundTripTimer::FRoundTripTimer()
	: AverageSeconds(0.0)
	, bHasSample(false)
{
}

void FRoundTripTimer::AddSample(double RoundTripSeconds)
{
	if (!std::isfinite(RoundTripSeconds) || RoundTripSeconds < 0.0)
	{
		return;
	}
	AverageSeconds = bHasSample ? AverageSeconds + (RoundTripSeconds - AverageSeconds) * AverageWeight : RoundTripSeconds;
	bHasSample = true;
	if (static_cast<int32>(PendingSamples.size()) == MaxPendingSamples)
	{
		PendingSamples.erase(PendingSamples.begin());
	}
	PendingSamples.push_back(RoundTripSeconds);
}

void FRoundTripTimer::TakeSamples(std::vector<double>& Out)
{
	Out.insert(Out.end(), PendingSamples.begin(), PendingSamples.end());
	PendingSamples.clear();
}

double FRoundTripTimer::GetResendDelaySeconds() const
{
	if (!bHasSample)
	{
		return InitialResendDelaySeconds;
	}
	return std::min(MaxResendDelaySeconds, std::max(MinResendDelaySeconds, AverageSeconds * ResendDelayFactor));
}
