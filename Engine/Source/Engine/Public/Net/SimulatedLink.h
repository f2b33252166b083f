// One direction of a simulated network link: latency, jitter, loss, duplication, reordering and
// blackouts, all drawn from its own seeded generator so a run repeats bit for bit.
#pragma once

#include "HAL/Platform.h"

#include <vector>

struct FLinkSettings
{
	// One-way delay before jitter, [0, inf).
	float LatencyMs = 0.0f;
	// Extra delay drawn uniformly from [0, JitterMs) per packet, [0, inf).
	float JitterMs = 0.0f;
	// Chance a packet is dropped, [0, 100].
	float LossPercent = 0.0f;
	// Chance a delivered packet arrives twice, the copy with its own delay, [0, 100].
	float DuplicatePercent = 0.0f;
	// Chance a packet is held back by one more LatencyMs, so later ones overtake it, [0, 100].
	float ReorderPercent = 0.0f;
};

struct FLinkStats
{
	uint64 NumSent = 0;
	uint64 NumLost = 0;
	uint64 NumDuplicated = 0;
	uint64 NumReordered = 0;
	// Copies dropped because they were on the wire during a blackout.
	uint64 NumBlackedOut = 0;
	uint64 NumDelivered = 0;
};

// PCG32 (O'Neill, XSH-RR). Our own rather than std:: distributions, whose output differs between
// standard libraries.
class ENGINE_API FLinkRandom
{
public:
	FLinkRandom(uint64 Seed, uint64 Stream);

	uint32 NextUInt32();
	// Uniform in [0, 1).
	double NextUnit();

private:
	uint64 State;
	uint64 Increment;
};

class ENGINE_API FSimulatedLink
{
public:
	// Links with the same seed but another Stream draw independent sequences.
	FSimulatedLink(const FLinkSettings& InSettings, uint64 Seed, uint64 Stream = 0);

	// Out-of-range settings are clamped to the ranges documented on FLinkSettings.
	void SetSettings(const FLinkSettings& InSettings);
	const FLinkSettings& GetSettings() const { return Settings; }

	// Copies the bytes and schedules their delivery. Every call draws the same number of values
	// from the generator whatever the settings, so changing one setting does not reshuffle the
	// fate of every later packet.
	void Send(const uint8* Data, int32 SizeBytes, double NowSeconds);
	void Send(const std::vector<uint8>& Data, double NowSeconds);

	// Pops the earliest packet due by NowSeconds (ties in send order) into OutBytes.
	bool Receive(double NowSeconds, std::vector<uint8>& OutBytes);

	// Every copy whose time on the wire, from send to due, overlaps [StartSeconds, EndSeconds) is
	// dropped when it falls due, including copies already in flight. One blackout at a time.
	void SetBlackout(double StartSeconds, double EndSeconds);
	void ClearBlackout();

	const FLinkStats& GetStats() const { return Stats; }
	int32 GetNumInFlight() const { return static_cast<int32>(InFlight.size()); }

private:
	struct FInFlightPacket
	{
		double SentSeconds;
		double DueSeconds;
		uint64 Order;
		std::vector<uint8> Bytes;
	};

	void Schedule(const uint8* Data, int32 SizeBytes, double NowSeconds, double JitterUnit, bool bReorder);
	bool IsBlackedOut(const FInFlightPacket& Packet) const;

	FLinkSettings Settings;
	FLinkRandom Random;
	// Min-heap on (DueSeconds, Order).
	std::vector<FInFlightPacket> InFlight;
	uint64 NextOrder;
	double BlackoutStartSeconds;
	double BlackoutEndSeconds;
	bool bHasBlackout;
	FLinkStats Stats;
};
