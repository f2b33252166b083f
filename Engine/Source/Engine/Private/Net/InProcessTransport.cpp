// Two connected transports inside one process over simulated links.
#include "Net/InProcessTransport.h"

// Joins two transports back to back: what one sends into a simulated link, the other receives from
// it. The pair holds both links, gives them to its transports in opposite order, and passes both
// the same NowSeconds as their clock.
FInProcessTransport::FInProcessTransport(FSimulatedLink& InOutgoing, FSimulatedLink& InIncoming, const double& InNowSeconds)
	: Outgoing(InOutgoing)
	, Incoming(InIncoming)
	, NowSeconds(InNowSeconds)
{
}

void FInProcessTransport::SendPacket(const uint8* Data, int32 SizeBytes)
{
	Outgoing.Send(Data, SizeBytes, NowSeconds);
}

bool FInProcessTransport::ReceivePacket(std::vector<uint8>& Out)
{
	return Incoming.Receive(NowSeconds, Out);
}

FInProcessLinkPair::FInProcessLinkPair(uint64 Seed, const FLinkSettings& AToB, const FLinkSettings& BToA)
	: NowSeconds(0.0)
	, LinkAToB(AToB, Seed, 1)
	, LinkBToA(BToA, Seed, 2)
	, TransportA(LinkAToB, LinkBToA, NowSeconds)
	, TransportB(LinkBToA, LinkAToB, NowSeconds)
{
}
