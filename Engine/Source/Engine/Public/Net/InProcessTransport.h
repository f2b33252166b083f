// Two connected transports inside one process, joined by a simulated link in each direction and
// driven by a clock their owner sets.
#pragma once

#include "HAL/Platform.h"
#include "Net/NetTransport.h"
#include "Net/SimulatedLink.h"

// One end: sends into one link and receives from the other, both at the pair's current time.
class ENGINE_API FInProcessTransport : public INetTransport
{
public:
	FInProcessTransport(FSimulatedLink& InOutgoing, FSimulatedLink& InIncoming, const double& InNowSeconds);

	virtual void SendPacket(const uint8* Data, int32 SizeBytes) override;
	virtual bool ReceivePacket(std::vector<uint8>& Out) override;

private:
	FSimulatedLink& Outgoing;
	FSimulatedLink& Incoming;
	const double& NowSeconds;
};

// Owns both directions and the clock. Not copyable: its ends refer to its members.
class ENGINE_API FInProcessLinkPair
{
public:
	// The two directions draw from distinct streams of the one seed.
	FInProcessLinkPair(uint64 Seed, const FLinkSettings& AToB, const FLinkSettings& BToA);
	FInProcessLinkPair(const FInProcessLinkPair&) = delete;
	FInProcessLinkPair& operator=(const FInProcessLinkPair&) = delete;

	// Time both ends send and receive at from now on.
	void SetNowSeconds(double InNowSeconds) { NowSeconds = InNowSeconds; }
	double GetNowSeconds() const { return NowSeconds; }

	INetTransport& GetTransportA() { return TransportA; }
	INetTransport& GetTransportB() { return TransportB; }
	FSimulatedLink& GetLinkAToB() { return LinkAToB; }
	FSimulatedLink& GetLinkBToA() { return LinkBToA; }

private:
	double NowSeconds;
	FSimulatedLink LinkAToB;
	FSimulatedLink LinkBToA;
	FInProcessTransport TransportA;
	FInProcessTransport TransportB;
};
