// The simulated link: repeatable from its seed, delays within latency plus jitter, loss and
// duplication near their settings, reordering, blackouts.
#include "Net/SimulatedLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
	constexpr double FrameSeconds = 1.0 / 60.0;

	std::vector<uint8> Encode(uint32 Index)
	{
		// The packet is the index's own bytes in the machine's order, which is enough because the
		// same process decodes it. Decode needs at least these four bytes.
		std::vector<uint8> Bytes(sizeof(Index));
		std::memcpy(Bytes.data(), &Index, sizeof(Index));
		return Bytes;
	}

	uint32 Decode(const std::vector<uint8>& Bytes)
	{
		uint32 Index = 0;
		std::memcpy(&Index, Bytes.data(), sizeof(Index));
		return Index;
	}

	FLinkSettings RoughLink()
	{
		// Every disturbance is switched on together, so the repeatability test covers delay, loss,
		// duplication and reordering in one run.
		FLinkSettings Settings;
		Settings.LatencyMs = 30.0f;
		Settings.JitterMs = 10.0f;
		Settings.LossPercent = 10.0f;
		Settings.DuplicatePercent = 10.0f;
		Settings.ReorderPercent = 10.0f;
		return Settings;
	}

	// Sends one packet per frame and returns (frame it arrived in, its index) for every delivery.
	std::vector<std::pair<int32, uint32>> RunFrames(FSimulatedLink& Link, int32 NumFrames)
	{
		// A lost packet's index is missing from the list and a duplicated one appears twice.
		std::vector<std::pair<int32, uint32>> Deliveries;
		std::vector<uint8> Received;
		// The 60 extra frames send nothing and give packets in flight one more second to arrive. A
		// link with a longer delay would need more of them, or its last packets would be missing.
		for (int32 Frame = 0; Frame < NumFrames + 60; ++Frame)
		{
			const double Now = Frame * FrameSeconds;
			if (Frame < NumFrames)
			{
				Link.Send(Encode(static_cast<uint32>(Frame)), Now);
			}
			// Several packets can fall due within one frame, so the link is emptied before time
			// moves on.
			while (Link.Receive(Now, Received))
			{
				Deliveries.emplace_back(Frame, Decode(Received));
			}
		}
		return Deliveries;
	}
}

TEST(SimulatedLink, SameSeedGivesSameDeliveries)
{
	FSimulatedLink First(RoughLink(), 42);
	FSimulatedLink Second(RoughLink(), 42);
	FSimulatedLink OtherSeed(RoughLink(), 43);
	// Same seed but another stream number, which must give a different sequence of its own.
	FSimulatedLink OtherStream(RoughLink(), 42, 1);
	const auto Expected = RunFrames(First, 600);
	EXPECT_EQ(RunFrames(Second, 600), Expected);
	EXPECT_NE(RunFrames(OtherSeed, 600), Expected);
	EXPECT_NE(RunFrames(OtherStream, 600), Expected);
}

TEST(SimulatedLink, LossAndDuplicationRatesFollowSettings)
{
	FLinkSettings Settings;
	Settings.LatencyMs = 20.0f;
	Settings.LossPercent = 20.0f;
	Settings.DuplicatePercent = 10.0f;
	FSimulatedLink Link(Settings, 7);
	const auto Deliveries = RunFrames(Link, 20000);

	const FLinkStats& Stats = Link.GetStats();
	EXPECT_EQ(Stats.NumSent, 20000u);
	const double LossRate = static_cast<double>(Stats.NumLost) / Stats.NumSent;
	// The base is the packets that survived, as a lost one is not duplicated. Of 20000 sent, about
	// 4000 are lost, and about 1600 of the remaining 16000 are doubled, giving some 17600
	// deliveries.
	const double DuplicateRate = static_cast<double>(Stats.NumDuplicated) / (Stats.NumSent - Stats.NumLost);
	// The standard deviation at this sample size is about 0.003, so the tolerance is around five
	// of them.
	EXPECT_NEAR(LossRate, 0.20, 0.015);
	EXPECT_NEAR(DuplicateRate, 0.10, 0.015);
	EXPECT_EQ(Stats.NumDelivered, Stats.NumSent - Stats.NumLost + Stats.NumDuplicated);
	EXPECT_EQ(Deliveries.size(), Stats.NumDelivered);
	EXPECT_EQ(Link.GetNumInFlight(), 0);
}

TEST(SimulatedLink, DelayLiesWithinLatencyPlusJitter)
{
	FLinkSettings Settings;
	Settings.LatencyMs = 50.0f;
	Settings.JitterMs = 20.0f;
	FSimulatedLink Link(Settings, 3);
	std::vector<uint8> Received;
	// Of 200 packets about 100 should count here, with a standard deviation near 7, so the bounds
	// of 70 and 130 leave more than four deviations on each side.
	int32 NumEarlyHalf = 0;
	for (int32 Index = 0; Index < 200; ++Index)
	{
		// Packets go out a second apart, far beyond the longest delay of 70 ms, so at most one is
		// in flight and whatever arrives is the one just sent.
		const double SentSeconds = Index * 1.0;
		Link.Send(Encode(Index), SentSeconds);
		ASSERT_FALSE(Link.Receive(SentSeconds + 0.0499, Received)) << Index;
		if (Link.Receive(SentSeconds + 0.060, Received))
		{
			++NumEarlyHalf;
			// The packet has been taken already; asking again at 70 ms would find nothing and fail
			// the assert.
			continue;
		}
		ASSERT_TRUE(Link.Receive(SentSeconds + 0.070, Received)) << Index;
	}
	// Uniform jitter: about half arrive in the first half of the jitter range.
	EXPECT_GT(NumEarlyHalf, 70);
	EXPECT_LT(NumEarlyHalf, 130);
}

TEST(SimulatedLink, EqualDueTimesArriveInSendOrder)
{
	FLinkSettings Settings;
	// With no jitter all twenty packets fall due at the same moment, so only the link's rule for
	// ties decides their order.
	Settings.LatencyMs = 50.0f;
	FSimulatedLink Link(Settings, 1);
	for (uint32 Index = 0; Index < 20; ++Index)
	{
		Link.Send(Encode(Index), 1.0);
	}
	std::vector<uint8> Received;
	for (uint32 Index = 0; Index < 20; ++Index)
	{
		ASSERT_TRUE(Link.Receive(1.05, Received));
		EXPECT_EQ(Decode(Received), Index);
	}
}

TEST(SimulatedLink, ReorderingLetsLaterPacketsOvertake)
{
	auto CountOvertaken = [](float ReorderPercent) {
		FLinkSettings Settings;
		Settings.LatencyMs = 50.0f;
		Settings.ReorderPercent = ReorderPercent;
		FSimulatedLink Link(Settings, 11);
		int32 NumOvertaken = 0;
		uint32 Highest = 0;
		for (const auto& Delivery : RunFrames(Link, 1000))
		{
			// Counts a delivery whose index is below the highest seen so far. For the order 0, 2,
			// 3, 1 that is one, however many packets overtook it.
			NumOvertaken += Delivery.second < Highest ? 1 : 0;
			Highest = std::max(Highest, Delivery.second);
		}
		return NumOvertaken;
	};
	EXPECT_EQ(CountOvertaken(0.0f), 0);
	// Ten percent of 1000 packets, with a tolerance of about three standard deviations.
	EXPECT_NEAR(CountOvertaken(10.0f), 100, 30);
}

TEST(SimulatedLink, BlackoutDropsEverythingOnTheWireDuringIt)
{
	FLinkSettings Settings;
	Settings.LatencyMs = 50.0f;
	FSimulatedLink Link(Settings, 5);
	Link.SetBlackout(1.0, 2.0);
	std::vector<uint8> Received;
	std::vector<uint32> Delivered;
	// One packet every 10 ms; the index is the send time in milliseconds / 10.
	for (uint32 Step = 0; Step <= 300; ++Step)
	{
		const double Now = Step * 0.01;
		Link.Send(Encode(Step), Now);
		while (Link.Receive(Now, Received))
		{
			Delivered.push_back(Decode(Received));
		}
	}
	for (uint32 Step : Delivered)
	{
		// Sent at 0.95 s it is due at exactly 1.0 s, inside the blackout.
		EXPECT_TRUE(Step < 95 || Step >= 200) << Step;
	}
	// 0..94 arrive, 95..199 (in flight at the start or sent during it) are dropped, 200..295 arrive.
	EXPECT_EQ(Delivered.size(), 95u + 96u);
	// With 191 delivered and these 105 dropped, the last 5 of the 301 packets are still in flight
	// at 3.0 s.
	EXPECT_EQ(Link.GetStats().NumBlackedOut, 105u);

	Link.ClearBlackout();
	Link.Send(Encode(1), 1.5);
	EXPECT_TRUE(Link.Receive(4.0, Received));
}

TEST(SimulatedLink, OutOfRangeSettingsAreClamped)
{
	FLinkSettings Settings;
	Settings.LatencyMs = -20.0f;
	Settings.LossPercent = 150.0f;
	// Limits are applied when the link is built, and GetSettings returns the values in force: -20
	// ms becomes 0 and 150 percent becomes 100.
	FSimulatedLink Lossy(Settings, 1);
	EXPECT_EQ(Lossy.GetSettings().LatencyMs, 0.0f);
	EXPECT_EQ(Lossy.GetSettings().LossPercent, 100.0f);
	std::vector<uint8> Received;
	for (uint32 Index = 0; Index < 100; ++Index)
	{
		Lossy.Send(Encode(Index), 0.0);
	}
	// With no latency anything that survived would be due at once, so nothing at 10 s means
	// nothing was kept.
	EXPECT_FALSE(Lossy.Receive(10.0, Received));
	EXPECT_EQ(Lossy.GetStats().NumLost, 100u);
}
