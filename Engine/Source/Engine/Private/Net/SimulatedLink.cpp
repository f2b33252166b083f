// One direction of a simulated network link.
#include "Net/SimulatedLink.h"

#include <algorithm>
#include <cmath>

namespace
{
	float ClampNonNegative(float Value)
	{
		// NaN fails the comparison and infinity fails isfinite, so both become 0 and the due times
		// built from these values stay finite.
		return std::isfinite(Value) && Value > 0.0f ? Value : 0.0f;
	}

	float ClampPercent(float Value)
	{
		return std::isnan(Value) ? 0.0f : std::min(100.0f, std::max(0.0f, Value));
	}

	bool RollPercent(double Unit, float Percent)
	{
		// Unit is below 1, so 0 percent never passes and 100 percent always does. At 5 percent,
		// 0.049 passes and 0.05 does not.
		return Unit * 100.0 < static_cast<double>(Percent);
	}

	// std::push_heap builds a max-heap, so "less" here means "due later".
	struct FDueLater
	{
		template <typename T>
		bool operator()(const T& A, const T& B) const
		{
			// Packets due at the same moment leave in the order they were scheduled; the heap
			// alone would not guarantee that.
			return A.DueSeconds != B.DueSeconds ? A.DueSeconds > B.DueSeconds : A.Order > B.Order;
		}
	};
}

FLinkRandom::FLinkRandom(uint64 Seed, uint64 Stream)
	: State(0)
	, Increment((Stream << 1) | 1)
{
	NextUInt32();
	State += Seed;
	NextUInt32();
}

uint32 FLinkRandom::NextUInt32()
{
	// The output is built from the state before this step (PCG32).
	const uint64 Old = State;
	State = Old * 6364136223846793005ULL + Increment;
	const uint32 XorShifted = static_cast<uint32>(((Old >> 18) ^ Old) >> 27);
	const uint32 Rotation = static_cast<uint32>(Old >> 59);
	// The mask turns a shift by 32, undefined for a 32-bit value, into a shift by 0 when Rotation
	// is 0.
	return (XorShifted >> Rotation) | (XorShifted << ((32 - Rotation) & 31));
}

double FLinkRandom::NextUnit()
{
	return static_cast<double>(NextUInt32()) * (1.0 / 4294967296.0);
}

FSimulatedLink::FSimulatedLink(const FLinkSettings& InSettings, uint64 Seed, uint64 Stream)
	: Random(Seed, Stream)
	, NextOrder(0)
	, BlackoutStartSeconds(0.0)
	, BlackoutEndSeconds(0.0)
	, bHasBlackout(false)
{
	SetSettings(InSettings);
}

// Packets already in flight keep the due time they were given in Schedule.
void FSimulatedLink::SetSettings(const FLinkSettings& InSettings)
{
	Settings.LatencyMs = ClampNonNegative(InSettings.LatencyMs);
	Settings.JitterMs = ClampNonNegative(InSettings.JitterMs);
	Settings.LossPercent = ClampPercent(InSettings.LossPercent);
	Settings.DuplicatePercent = ClampPercent(InSettings.DuplicatePercent);
	Settings.ReorderPercent = ClampPercent(InSettings.ReorderPercent);
}

void FSimulatedLink::Send(const uint8* Data, int32 SizeBytes, double NowSeconds)
{
	if (SizeBytes < 0 || (SizeBytes > 0 && Data == nullptr))
	{
		return;
	}
	++Stats.NumSent;
	// Fixed draw order and count: loss, jitter, reorder, duplicate, then the copy's jitter and
	// reorder.
	const double LossUnit = Random.NextUnit();
	// All six are drawn before the loss test returns, so changing a percentage leaves the rolls of
	// later packets as they were for the same seed.
	const double JitterUnit = Random.NextUnit();
	const double ReorderUnit = Random.NextUnit();
	const double DuplicateUnit = Random.NextUnit();
	const double CopyJitterUnit = Random.NextUnit();
	const double CopyReorderUnit = Random.NextUnit();

	if (RollPercent(LossUnit, Settings.LossPercent))
	{
		++Stats.NumLost;
		return;
	}
	Schedule(Data, SizeBytes, NowSeconds, JitterUnit, RollPercent(ReorderUnit, Settings.ReorderPercent));
	if (RollPercent(DuplicateUnit, Settings.DuplicatePercent))
	{
		++Stats.NumDuplicated;
		// The copy has its own delay, so it can arrive before the first one.
		Schedule(Data, SizeBytes, NowSeconds, CopyJitterUnit, RollPercent(CopyReorderUnit, Settings.ReorderPercent));
	}
}

void FSimulatedLink::Send(const std::vector<uint8>& Data, double NowSeconds)
{
	Send(Data.data(), static_cast<int32>(Data.size()), NowSeconds);
}

void FSimulatedLink::Schedule(const uint8* Data, int32 SizeBytes, double NowSeconds, double JitterUnit, bool bReorder)
{
	double DelayMs = static_cast<double>(Settings.LatencyMs) + JitterUnit * static_cast<double>(Settings.JitterMs);
	if (bReorder)
	{
		++Stats.NumReordered;
		// With latency 50, jitter 20 and a unit of 0.5, the delay is 60 ms, or 110 ms when
		// reordered, so packets sent shortly afterwards can overtake it.
		DelayMs += static_cast<double>(Settings.LatencyMs);
	}
	FInFlightPacket Packet;
	Packet.SentSeconds = NowSeconds;
	Packet.DueSeconds = NowSeconds + DelayMs / 1000.0;
	Packet.Order = NextOrder++;
	Packet.Bytes.assign(Data, Data + SizeBytes);
	InFlight.push_back(std::move(Packet));
	std::push_heap(InFlight.begin(), InFlight.end(), FDueLater());
}

bool FSimulatedLink::IsBlackedOut(const FInFlightPacket& Packet) const
{
	// Any flight that touches the window is lost: for a blackout from 10 to 12, a packet sent at
	// 9.9 and due at 10.1 is dropped, one sent at 12 is not.
	return bHasBlackout && Packet.SentSeconds < BlackoutEndSeconds && Packet.DueSeconds >= BlackoutStartSeconds;
}

// Hands out at most one packet per call, so callers repeat it until it returns false, which leaves
// OutBytes untouched. The blackout is tested here, not in Send, so it also catches packets sent
// before it was set.
bool FSimulatedLink::Receive(double NowSeconds, std::vector<uint8>& OutBytes)
{
	while (!InFlight.empty() && InFlight.front().DueSeconds <= NowSeconds)
	{
		std::pop_heap(InFlight.begin(), InFlight.end(), FDueLater());
		FInFlightPacket Packet = std::move(InFlight.back());
		InFlight.pop_back();
		if (IsBlackedOut(Packet))
		{
			++Stats.NumBlackedOut;
			continue;
		}
		++Stats.NumDelivered;
		OutBytes = std::move(Packet.Bytes);
		return true;
	}
	return false;
}

void FSimulatedLink::SetBlackout(double StartSeconds, double EndSeconds)
{
	bHasBlackout = true;
	BlackoutStartSeconds = StartSeconds;
	BlackoutEndSeconds = EndSeconds;
}

void FSimulatedLink::ClearBlackout()
{
	bHasBlackout = false;
}
