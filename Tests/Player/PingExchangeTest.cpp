// The ping exchange through the real session and links: the measured round trip on the client, the
// exact and one-byte ping on the server, the prediction time, and the machines that never send.
#include <gtest/gtest.h>
#include "NetworkedGameFixture.h"
#include <cmath>

TEST(PingExchange, ClientMeasuresTheRoundTripAndTheServerFollows)
{
	FNetworkedGame Game(2, HalfRoundTrip(0.f, 4.f));
	Game.Session.RunFor(8.0);
	const float FrameMs = 1000.f / 60.f;
	for (int32 Index = 0; Index < 2; ++Index)
	{
		AMyPlayerController* Client = Game.ClientController(Index);
		AMyPlayerController* Server = Game.ServerController(Index);
		ASSERT_TRUE(Client && Server && Client->PlayerState && Server->PlayerState);
		// 100 ms configured; a return is seen on the client's next frame, jitter adds up to 8 ms.
		EXPECT_GE(Client->PlayerState->ExactPing, 100.f - 1.f);
		EXPECT_LE(Client->PlayerState->ExactPing, 100.f + FrameMs + 8.f);
		EXPECT_EQ(Server->PlayerState->ExactPing, Client->PlayerState->ExactPing);
		EXPECT_EQ(Server->PlayerState->Ping, uint8(int32(Server->PlayerState->ExactPing * 0.25f)));
		EXPECT_GT(Client->LastPingCalcTime, 7.f);
	}
}

TEST(PingExchange, OneBytePingOnTheServerIsDefinedForEveryValue)
{
	struct FCase { float ExactPing; uint8 Byte; };
	const FCase Cases[] = {{99.9f, 24}, {1020.f, 255}, {1100.f, 255}, {0.f, 0}, {-40.f, 0}, {std::nanf(""), 0}, {3.0e38f, 255}, {3.99f, 0}, {4.f, 1}};
	FNetworkedGame Game(1);
	Game.Session.RunFor(1.0);
	// Returns from the server are lost meanwhile, so the client's own measurement sends nothing.
	const double Now = Game.Session.GetTime();
	Game.Session.FindLink(*Game.Clients[0])->GetLinkBToA().SetBlackout(Now, Now + 100.0);
	for (const FCase& Case : Cases)
	{
		Game.ClientController(0)->ServerUpdatePing(Case.ExactPing);
		Game.Session.RunFor(0.2);
		EXPECT_EQ(Game.ServerController(0)->PlayerState->Ping, Case.Byte) << Case.ExactPing;
	}
}

TEST(PingExchange, PredictionTimeAndSpawnDelayFromTheExactPing)
{
	struct FCase { float ExactPing; float Fudge; float MaxPing; float PredictionTime; float SpawnDelay; };
	const FCase Cases[] = {
		{120.f, 20.f, 150.f, 0.05f, 0.f},
		{220.f, 20.f, 150.f, 0.075f, 0.05f},
		{10.f, 20.f, 150.f, 0.f, 0.f},
		{120.f, 20.f, 0.f, 0.f, 0.1f},
	};
	FNetworkedGame Game(1);
	Game.Session.RunFor(0.5);
	AMyPlayerController* Server = Game.ServerController(0);
	for (const FCase& Case : Cases)
	{
		Server->PlayerState->ExactPing = Case.ExactPing;
		Server->PredictionFudgeFactor = Case.Fudge;
		Server->MaxPredictionPing = Case.MaxPing;
		EXPECT_FLOAT_EQ(Server->GetPredictionTime(), Case.PredictionTime) << Case.ExactPing;
		EXPECT_FLOAT_EQ(Server->GetProjectileSpawnDelay(), Case.SpawnDelay) << Case.ExactPing;
	}
	// An undefined exact ping gives no prediction time.
	Server->PlayerState->ExactPing = std::nanf("");
	EXPECT_EQ(Server->GetPredictionTime(), 0.f);
}

TEST(PingExchange, StandalonePredictionTimeIsZero)
{
	FHeadlessSession Session(3);
	FMachine& Machine = Session.AddStandalone(60.f);
	FMachineContent Content;
	Content.DefaultPawnClass = AMyCharacter::StaticClass();
	Content.PlayerControllerClass = AMyPlayerController::StaticClass();
	Content.PlayerStateClass = AMyPlayerState::StaticClass();
	Machine.SetContent(Content);
	Machine.BeginPlay();
	AMyPlayerController* Controller = Machine.GetLocalPlayerController<AMyPlayerController>();
	Controller->PlayerState->ExactPing = 300.f;
	Controller->MaxPredictionPing = 150.f;
	EXPECT_EQ(Controller->GetPredictionTime(), 0.f);
}

TEST(PingExchange, TheListenServersOwnPlayerNeverSends)
{
	FNetworkedGame Game(1, HalfRoundTrip(), 7, NM_ListenServer);
	Game.Session.RunFor(3.0);
	AMyPlayerController* Host = Game.Server.GetLocalPlayerController<AMyPlayerController>();
	ASSERT_NE(Host, nullptr);
	EXPECT_EQ(Host->LastPingCalcTime, 0.f);
	EXPECT_EQ(Host->PlayerState->ExactPing, 0.f);
	// The remote player measures as usual.
	EXPECT_GT(Game.ClientController(0)->LastPingCalcTime, 2.f);
}

TEST(PingExchange, ALostReturnIsNotResent)
{
	FNetworkedGame Game(1);
	Game.Session.RunFor(6.0);
	AMyPlayerController* Client = Game.ClientController(0);
	const float SettledPing = Client->PlayerState->ExactPing;
	// Everything from the server is lost for two seconds: the returns of those pings never come.
	const double Now = Game.Session.GetTime();
	Game.Session.FindLink(*Game.Clients[0])->GetLinkBToA().SetBlackout(Now, Now + 2.0);
	const float SentBefore = Client->LastPingCalcTime;
	Game.Session.RunFor(2.0);
	// Sends went on every half second without waiting for the lost returns.
	EXPECT_GT(Client->LastPingCalcTime, SentBefore + 1.f);
	Game.Session.RunFor(6.0);
	// Had a lost return come back late, its round trip of seconds would show in the average.
	EXPECT_LT(Client->PlayerState->ExactPing, SettledPing + 50.f);
	EXPECT_GT(Client->PlayerState->ExactPing, 50.f);
}

namespace
{
	// Reaches the hook the engine calls at the end of every movement step.
	struct FMovementHookAccess : UMyCharacterMovement
	{
		using UMyCharacterMovement::OnMovementUpdated;
	};
}

TEST(PingExchange, APingGoesOutOnlyMoreThanHalfASecondAfterTheLast)
{
	FNetworkedGame Game(1);
	Game.Session.RunFor(0.2);
	AMyPlayerController* Controller = Game.ClientController(0);
	UMyCharacterMovement* Movement = FNetworkedGame::MovementOf(Game.ClientCharacter(0));
	UWorld* World = Game.Clients[0]->GetWorld();
	struct FCase { float WorldTime; float Last; bool bSends; };
	const FCase Cases[] = {{10.f, 9.5f, false}, {10.f, 9.49f, true}, {0.5f, 0.f, false}, {0.5001f, 0.f, true}, {10.f, std::nanf(""), false}};
	for (const FCase& Case : Cases)
	{
		World->TimeSeconds = Case.WorldTime;
		Controller->LastPingCalcTime = Case.Last;
		(Movement->*(&FMovementHookAccess::OnMovementUpdated))(0.f, FVector::ZeroVector, FVector::ZeroVector);
		if (Case.bSends)
		{
			EXPECT_EQ(Controller->LastPingCalcTime, Case.WorldTime) << Case.WorldTime << " after " << Case.Last;
		}
		else
		{
			EXPECT_TRUE(Controller->LastPingCalcTime == Case.Last || (std::isnan(Case.Last) && std::isnan(Controller->LastPingCalcTime)))
				<< Case.WorldTime << " after " << Case.Last;
		}
	}
}

TEST(PingExchange, AZeroRoundTripCountsAndANegativeOneIsIgnored)
{
	FNetworkedGame Game(1);
	Game.Session.RunFor(0.2);
	AMyPlayerController* Controller = Game.ClientController(0);
	AMyPlayerState* State = Cast<AMyPlayerState>(Controller->PlayerState);
	ASSERT_NE(State, nullptr);
	const float Now = Game.Clients[0]->GetWorld()->GetTimeSeconds();
	Controller->LastPingCalcTime = -5.f;
	State->ApplyMeasuredPing(-0.001f);
	State->ApplyMeasuredPing(std::nanf(""));
	EXPECT_EQ(Controller->LastPingCalcTime, -5.f);
	State->ApplyMeasuredPing(0.f);
	EXPECT_EQ(Controller->LastPingCalcTime, Now);
	// The engine's own per-packet samples no longer move the average.
	const float ExactPing = State->ExactPing;
	State->UpdatePing(0.9f);
	EXPECT_EQ(State->ExactPing, ExactPing);
}
