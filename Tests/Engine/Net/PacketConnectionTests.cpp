// Two connections over simulated links, stepped by hand at 60 Hz: reliable delivery under loss,
// duplication and reordering, round-trip samples, sequence wraparound, keep-alives, a blackout.
#include "Net/InProcessTransport.h"
#include "Net/NetTransport.h"
#include "Net/PacketConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace
{
	constexpr double FrameSeconds = 1.0 / 60.0;
	constexpr uint8 IndexKind = 1;

	// Index in the first four bytes, then a filler that depends on it, so a payload mixed up with
	// another's or cut short shows.
	std::vector<uint8> MakePayload(uint32 Index, int32 FillerBytes)
	{
		std::vector<uint8> Payload = {static_cast<uint8>(Index), static_cast<uint8>(Index >> 8), static_cast<uint8>(Index >> 16), static_cast<uint8>(Index >> 24)};
		for (int32 Offset = 0; Offset < FillerBytes; ++Offset)
		{
			Payload.push_back(static_cast<uint8>(Index * 31 + Offset));
		}
		return Payload;
	}

	uint32 PayloadIndex(const std::vector<uint8>& Payload)
	{
		return Payload[0] | (Payload[1] << 8) | (Payload[2] << 16) | (static_cast<uint32>(Payload[3]) << 24);
	}

	int32 FillerFor(uint32 Index)
	{
		return static_cast<int32>((Index * 7) % 300);
	}

	// Both ends receive, then flush, once per frame, as a net driver would.
	struct FConnectedPair
	{
		FInProcessLinkPair Links;
		FPacketConnection A;
		FPacketConnection B;

		FConnectedPair(uint64 Seed, const FLinkSettings& Link, const FPacketConnectionSettings& Settings = FPacketConnectionSettings())
			: Links(Seed, Link, Link)
			, A(Links.GetTransportA(), Settings)
			, B(Links.GetTransportB(), Settings)
		{
		}

		void Step(double NowSeconds)
		{
			Links.SetNowSeconds(NowSeconds);
			A.ReceiveFromTransport(NowSeconds);
			B.ReceiveFromTransport(NowSeconds);
			A.Flush(NowSeconds);
			B.Flush(NowSeconds);
		}
	};

	struct FReceived
	{
		std::vector<uint32> Reliable;
		std::vector<uint32> Unreliable;
	};

	void Collect(FPacketConnection& Connection, FReceived& Out)
	{
		std::vector<FNetMessage> Messages;
		Connection.TakeMessages(Messages);
		for (const FNetMessage& Message : Messages)
		{
			const uint32 Index = PayloadIndex(Message.Payload);
			EXPECT_EQ(Message.Payload, MakePayload(Index, FillerFor(Index)));
			(Message.bReliable ? Out.Reliable : Out.Unreliable).push_back(Index);
		}
	}

	void ExpectAllReliableInOrderAndUnreliableAtMostOnce(const FReceived& Received, uint32 NumReliable, uint32 NumUnreliable)
	{
		ASSERT_EQ(Received.Reliable.size(), NumReliable);
		for (uint32 Index = 0; Index < NumReliable; ++Index)
		{
			ASSERT_EQ(Received.Reliable[Index], Index);
		}
		const std::set<uint32> Distinct(Received.Unreliable.begin(), Received.Unreliable.end());
		EXPECT_EQ(Distinct.size(), Received.Unreliable.size()) << "an unreliable message arrived twice";
		EXPECT_TRUE(Distinct.empty() || *Distinct.rbegin() < NumUnreliable);
	}

	uint64 CountMalformedDrops(const FPacketConnectionStats& Stats)
	{
		return Stats.GetNumDropped() - Stats.GetNumDropped(EPacketError::Duplicate) - Stats.GetNumDropped(EPacketError::OutOfWindow);
	}

	class FRecordingTransport : public INetTransport
	{
	public:
		std::vector<std::vector<uint8>> Sent;

		virtual void SendPacket(const uint8* Data, int32 SizeBytes) override { Sent.emplace_back(Data, Data + SizeBytes); }
		virtual bool ReceivePacket(std::vector<uint8>&) override { return false; }
	};
}

TEST(PacketConnection, ReliableArriveOnceInOrderUnderLossDuplicationAndReordering)
{
	FLinkSettings Link;
	Link.LatencyMs = 50.0f;
	Link.JitterMs = 10.0f;
	Link.LossPercent = 20.0f;
	Link.DuplicatePercent = 10.0f;
	Link.ReorderPercent = 10.0f;
	FConnectedPair Pair(2024, Link);
	FReceived AtA;
	FReceived AtB;
	uint32 NumReliable = 0;
	uint32 NumUnreliable = 0;
	int32 Frame = 0;
	for (; Frame < 20 * 60; ++Frame)
	{
		for (int32 Repeat = 0; Repeat < 2; ++Repeat, ++NumReliable)
		{
			ASSERT_TRUE(Pair.A.QueueReliable(IndexKind, MakePayload(NumReliable, FillerFor(NumReliable))));
			ASSERT_TRUE(Pair.B.QueueReliable(IndexKind, MakePayload(NumReliable, FillerFor(NumReliable))));
		}
		for (int32 Repeat = 0; Repeat < 3; ++Repeat, ++NumUnreliable)
		{
			ASSERT_TRUE(Pair.A.QueueUnreliable(IndexKind, MakePayload(NumUnreliable, FillerFor(NumUnreliable))));
			ASSERT_TRUE(Pair.B.QueueUnreliable(IndexKind, MakePayload(NumUnreliable, FillerFor(NumUnreliable))));
		}
		Pair.Step(Frame * FrameSeconds);
		Collect(Pair.A, AtA);
		Collect(Pair.B, AtB);
	}
	for (; Frame < 25 * 60; ++Frame)
	{
		Pair.Step(Frame * FrameSeconds);
		Collect(Pair.A, AtA);
		Collect(Pair.B, AtB);
	}

	ExpectAllReliableInOrderAndUnreliableAtMostOnce(AtB, NumReliable, NumUnreliable);
	ExpectAllReliableInOrderAndUnreliableAtMostOnce(AtA, NumReliable, NumUnreliable);
	// A fifth of the packets are lost, and unreliable messages are never resent.
	EXPECT_GT(AtB.Unreliable.size(), NumUnreliable * 70 / 100);
	EXPECT_LT(AtB.Unreliable.size(), NumUnreliable * 90 / 100);
	EXPECT_EQ(Pair.A.GetNumUnackedReliable(), 0);
	EXPECT_EQ(Pair.B.GetNumUnackedReliable(), 0);
	EXPECT_GT(Pair.A.GetStats().ReliableResends, 0u);
	EXPECT_GT(Pair.B.GetStats().GetNumDropped(EPacketError::Duplicate), 0u);
	EXPECT_EQ(CountMalformedDrops(Pair.A.GetStats()), 0u);
	EXPECT_EQ(CountMalformedDrops(Pair.B.GetStats()), 0u);
}

TEST(PacketConnection, RoundTripSamplesSettleNearTwiceTheLatency)
{
	FLinkSettings Link;
	Link.LatencyMs = 50.0f;
	Link.JitterMs = 5.0f;
	FConnectedPair Pair(9, Link);
	EXPECT_FALSE(Pair.A.HasRoundTripEstimate());
	std::vector<double> Samples;
	for (int32 Frame = 0; Frame < 5 * 60; ++Frame)
	{
		// Something every frame each way, as movement and replication would send.
		Pair.A.QueueUnreliable(IndexKind, MakePayload(Frame, 0));
		Pair.B.QueueUnreliable(IndexKind, MakePayload(Frame, 0));
		Pair.Step(Frame * FrameSeconds);
		Pair.A.TakeRoundTripSamples(Samples);
	}
	// Every packet but the last few in flight is timed.
	ASSERT_GT(Samples.size(), 290u);
	// Two one-way trips with jitter, plus up to a frame on each end before a packet is read.
	for (double Sample : Samples)
	{
		EXPECT_GE(Sample, 0.100 - 1e-9);
		EXPECT_LE(Sample, 0.110 + 2 * FrameSeconds + 1e-9);
	}
	EXPECT_TRUE(Pair.A.HasRoundTripEstimate());
	EXPECT_NEAR(Pair.A.GetAverageRoundTripSeconds(), 0.105 + FrameSeconds, 0.012);
	EXPECT_NEAR(Pair.B.GetAverageRoundTripSeconds(), 0.105 + FrameSeconds, 0.012);
	// Taken means gone.
	Samples.clear();
	Pair.A.TakeRoundTripSamples(Samples);
	EXPECT_TRUE(Samples.empty());
}

TEST(PacketConnection, SequencesWrapAroundWithoutLosingTrack)
{
	FLinkSettings Link;
	Link.LatencyMs = 30.0f;
	Link.LossPercent = 10.0f;
	FPacketConnectionSettings Settings;
	Settings.InitialPacketSequence = 65500;
	Settings.InitialReliableSequence = 65530;
	FConnectedPair Pair(77, Link, Settings);
	FReceived AtB;
	uint32 NumReliable = 0;
	int32 Frame = 0;
	for (; Frame < 10 * 60; ++Frame)
	{
		ASSERT_TRUE(Pair.A.QueueReliable(IndexKind, MakePayload(NumReliable, FillerFor(NumReliable))));
		++NumReliable;
		Pair.Step(Frame * FrameSeconds);
		Collect(Pair.B, AtB);
	}
	for (; Frame < 12 * 60; ++Frame)
	{
		Pair.Step(Frame * FrameSeconds);
		Collect(Pair.B, AtB);
	}
	ExpectAllReliableInOrderAndUnreliableAtMostOnce(AtB, NumReliable, 0);
	// Had the wrap been misread, packets after it would look old and be refused.
	EXPECT_EQ(Pair.B.GetStats().GetNumDropped(), 0u);
	EXPECT_EQ(Pair.A.GetStats().GetNumDropped(), 0u);
	const FPacketConnectionStats& Sender = Pair.A.GetStats();
	// One packet per frame while there is traffic: several hundred past the wrap.
	EXPECT_GE(Sender.PacketsSent, 600u);
	EXPECT_GT(Sender.PacketsAcked, Sender.PacketsSent * 85 / 100);
}

TEST(PacketConnection, SendsEmptyPacketsOnlyForOwedAcksAndKeepAlives)
{
	FRecordingTransport Transport;
	FPacketConnectionSettings Settings;
	Settings.KeepAliveSeconds = 0.25;
	FPacketConnection Connection(Transport, Settings);
	Connection.Flush(0.0);
	ASSERT_EQ(Transport.Sent.size(), 1u);
	Connection.Flush(0.1);
	EXPECT_EQ(Transport.Sent.size(), 1u) << "nothing owed, keep-alive not due";
	Connection.Flush(0.25);
	EXPECT_EQ(Transport.Sent.size(), 2u) << "keep-alive";

	// An empty packet from the peer is acked with whatever goes out next, not at once; answering it
	// at once would have two idle ends bounce acks every frame.
	FRecordingTransport PeerTransport;
	FPacketConnection Peer(PeerTransport);
	Peer.Flush(0.3);
	ASSERT_EQ(Connection.ReceivePacket(PeerTransport.Sent[0].data(), static_cast<int32>(PeerTransport.Sent[0].size()), 0.3), EPacketError::None);
	Connection.Flush(0.31);
	EXPECT_EQ(Transport.Sent.size(), 2u);

	// A packet with a message is owed an ack at the next flush, even before the keep-alive.
	Peer.QueueUnreliable(1, {1});
	Peer.Flush(0.32);
	ASSERT_EQ(Connection.ReceivePacket(PeerTransport.Sent[1].data(), static_cast<int32>(PeerTransport.Sent[1].size()), 0.32), EPacketError::None);
	Connection.Flush(0.33);
	ASSERT_EQ(Transport.Sent.size(), 3u);
	EXPECT_EQ(Transport.Sent[2].size(), 11u) << "an empty packet is header and count only";
	Connection.Flush(0.34);
	EXPECT_EQ(Transport.Sent.size(), 3u) << "the ack was paid";
}

TEST(PacketConnection, MessagesThatDoNotFitGoInTheNextPacket)
{
	FRecordingTransport Transport;
	FPacketConnection Connection(Transport);
	const std::vector<uint8> Largest(MaxMessageSizeBytes, 0x5A);
	EXPECT_FALSE(Connection.QueueReliable(IndexKind, std::vector<uint8>(MaxMessageSizeBytes + 1)));
	EXPECT_FALSE(Connection.QueueUnreliable(IndexKind, std::vector<uint8>(MaxMessageSizeBytes + 1)));
	for (int32 Index = 0; Index < 3; ++Index)
	{
		ASSERT_TRUE(Connection.QueueReliable(IndexKind, Largest));
	}
	// More than one packet may carry by count, even though they would fit by size.
	for (int32 Index = 0; Index < MaxMessagesPerPacket + 10; ++Index)
	{
		ASSERT_TRUE(Connection.QueueUnreliable(IndexKind, {}));
	}
	Connection.Flush(0.0);

	FRecordingTransport PeerTransport;
	FPacketConnection Peer(PeerTransport);
	std::vector<FNetMessage> Delivered;
	for (const std::vector<uint8>& Packet : Transport.Sent)
	{
		EXPECT_LE(Packet.size(), static_cast<size_t>(MaxPacketSizeBytes));
		ASSERT_EQ(Peer.ReceivePacket(Packet.data(), static_cast<int32>(Packet.size()), 0.1), EPacketError::None);
	}
	Peer.TakeMessages(Delivered);
	// Each largest message needs a packet of its own; small ones fill the space left beside them
	// and the rest spill into a fourth.
	EXPECT_EQ(Transport.Sent.size(), 4u);
	ASSERT_EQ(Delivered.size(), static_cast<size_t>(3 + MaxMessagesPerPacket + 10));
	int32 NumReliable = 0;
	for (const FNetMessage& Message : Delivered)
	{
		NumReliable += Message.bReliable ? 1 : 0;
		EXPECT_EQ(Message.Payload, Message.bReliable ? Largest : std::vector<uint8>());
	}
	EXPECT_EQ(NumReliable, 3);
}

TEST(PacketConnection, ReliableMessagesSurviveOneSecondBlackout)
{
	FLinkSettings Link;
	Link.LatencyMs = 40.0f;
	FConnectedPair Pair(5, Link);
	Pair.Links.GetLinkAToB().SetBlackout(2.0, 3.0);
	Pair.Links.GetLinkBToA().SetBlackout(2.0, 3.0);
	FReceived AtB;
	uint32 NumReliable = 0;
	double LastReceiveDuringBlackout = 0.0;
	int32 Frame = 0;
	for (; Frame < 4 * 60; ++Frame)
	{
		const double Now = Frame * FrameSeconds;
		ASSERT_TRUE(Pair.A.QueueReliable(IndexKind, MakePayload(NumReliable, FillerFor(NumReliable))));
		++NumReliable;
		Pair.Step(Now);
		Collect(Pair.B, AtB);
		if (Now >= 2.1 && Now < 3.0)
		{
			LastReceiveDuringBlackout = std::max(LastReceiveDuringBlackout, Pair.B.GetLastReceiveSeconds());
		}
	}
	for (; Frame < 6 * 60; ++Frame)
	{
		Pair.Step(Frame * FrameSeconds);
		Collect(Pair.B, AtB);
	}
	// Nothing gets through while the link is down, which is what a timeout would watch. (A packet
	// due just before 2.0 s is read on the frame at 2.0 s.)
	EXPECT_LE(LastReceiveDuringBlackout, 2.0);
	EXPECT_GT(Pair.B.GetLastReceiveSeconds(), 5.5);
	ExpectAllReliableInOrderAndUnreliableAtMostOnce(AtB, NumReliable, 0);
	EXPECT_GT(Pair.A.GetStats().ReliableResends, 0u);
	EXPECT_EQ(Pair.A.GetNumUnackedReliable(), 0);
}
