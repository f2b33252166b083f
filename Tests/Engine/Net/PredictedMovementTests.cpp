// Client-predicted character movement through the network: agreement without corrections, one
// correction and a replay after a divergence, requests that survive loss, the server moving a silent
// client's character, and the smoothing of simulated proxies.
#include <gtest/gtest.h>
#include "NetTestSession.h"
#include "UObject/ContentClass.h"

#include <map>

namespace
{
	FNetworkPredictionData_Server_Character& ServerDataOf(AActor* ServerCharacter)
	{
		return *Cast<ACharacter>(ServerCharacter)->GetCharacterMovement()->GetPredictionData_Server_Character();
	}

	// Input by session time: walk along Direction from Start to Stop.
	FMachine::FInputCallback WalkBetween(FHeadlessSession& Session, FVector Direction, double Start, double Stop)
	{
		return [&Session, Direction, Start, Stop](FMachine& Machine, float)
		{
			APawn* Pawn = Machine.GetLocalPawn();
			const double Now = Session.GetTime();
			if (Pawn && Now >= Start && Now < Stop)
			{
				Pawn->AddMovementInput(Direction);
			}
		};
	}

	std::map<const UObject*, int32>& JumpCounts()
	{
		static std::map<const UObject*, int32> Counts;
		return Counts;
	}

	UClass* GetJumpCountingCharacterClass()
	{
		static UClass* Class = FContentClassBuilder(ACharacter::StaticClass(), TEXT("NetTestJumpCountingCharacter"))
			.Body(TEXT("OnJumped"), [](UObject* Self, void*) { ++JumpCounts()[Self]; })
			.Build();
		return Class;
	}
}

TEST(PredictedMovement, WalkingClientAgreesWithTheServerWithoutCorrections)
{
	// A client as fast as the server, and one that combines several frames into each move it sends.
	for (float ClientHz : {60.f, 144.f})
	{
		SCOPED_TRACE(ClientHz);
		FNetTestSession Net(51);
		FMachine& Client = Net.AddClient(MakeLink(), ClientHz);
		Client.SetInputCallback([&Net](FMachine& Machine, float)
		{
			APawn* Pawn = Machine.GetLocalPawn();
			const double Now = Net.Session.GetTime();
			if (Pawn && Now >= 1.0 && Now < 2.5)
			{
				Pawn->AddMovementInput(FVector(0.f, 1.f, 0.f));
			}
			else if (Pawn && Now >= 2.5 && Now < 3.5)
			{
				Pawn->AddMovementInput(FVector(0.7f, -0.7f, 0.f));
			}
		});
		Net.BeginPlay();
		Net.Session.RunFor(5.0);

		APawn* Mine = Client.GetLocalPawn();
		ASSERT_NE(Mine, nullptr);
		AActor* OnServer = Net.GetServerCopy(Client, Mine);
		ASSERT_NE(OnServer, nullptr);
		EXPECT_GT(FVector::Dist(Mine->GetActorLocation(), FVector(0.f, 0.f, 90.f)), 500.f);
		EXPECT_LT(FVector::Dist(Mine->GetActorLocation(), OnServer->GetActorLocation()), 0.1f);
		EXPECT_GT(ServerDataOf(OnServer).NumMovesPerformed, 0);
		EXPECT_EQ(ServerDataOf(OnServer).NumCorrectionsSent, 0);
	}
}

TEST(PredictedMovement, ForcedDivergenceGivesOneCorrectionAndTheReplayBringsTheClientBack)
{
	FNetTestSession Net(52);
	FMachine& Client = Net.AddClient();
	Client.SetInputCallback(WalkBetween(Net.Session, FVector(0.f, 1.f, 0.f), 1.0, 3.0));
	Net.BeginPlay();
	Net.Session.RunFor(2.0);
	APawn* Mine = Client.GetLocalPawn();
	ASSERT_NE(Mine, nullptr);
	AActor* OnServer = Net.GetServerCopy(Client, Mine);
	ASSERT_EQ(ServerDataOf(OnServer).NumCorrectionsSent, 0);

	// The server's character is put somewhere the client does not predict.
	OnServer->SetActorLocation(OnServer->GetActorLocation() + FVector(50.f, 0.f, 0.f));
	Net.Session.RunFor(2.5);

	EXPECT_EQ(ServerDataOf(OnServer).NumCorrectionsSent, 1);
	// The client took the server's place and replayed its later moves from there.
	EXPECT_NEAR(Mine->GetActorLocation().X, 50.f, 0.5f);
	EXPECT_LT(FVector::Dist(Mine->GetActorLocation(), OnServer->GetActorLocation()), 0.1f);
}

TEST(PredictedMovement, EveryJumpReachesTheServerOnceUnderLoss)
{
	FNetTestSession Net(53);
	Net.PawnClass = GetJumpCountingCharacterClass();
	FMachine& Client = Net.AddClient(MakeLink(20.f, 5.f), MakeLink(20.f, 5.f));
	constexpr int32 NumJumps = 10;
	int32 NumPressed = 0;
	Client.SetInputCallback([&](FMachine& Machine, float)
	{
		ACharacter* Character = Cast<ACharacter>(Machine.GetLocalPawn());
		if (!Character)
		{
			return;
		}
		Character->AddMovementInput(FVector(0.f, 1.f, 0.f));
		// One press every 1.5 s from 2 s on: long enough to land in between.
		const double Now = Net.Session.GetTime();
		if (NumPressed < NumJumps && Now >= 2.0 + 1.5 * NumPressed)
		{
			Character->Jump();
			++NumPressed;
		}
	});
	Net.BeginPlay();
	Net.Session.RunFor(2.0 + 1.5 * NumJumps + 1.0);

	ASSERT_EQ(NumPressed, NumJumps);
	AActor* OnServer = Net.GetServerCopy(Client, Client.GetLocalPawn());
	ASSERT_NE(OnServer, nullptr);
	EXPECT_EQ(JumpCounts()[OnServer], NumJumps);
	// Loss did take moves: the jumps came through as resent important moves or late duplicates.
	const FLinkStats& Up = Net.Session.FindLink(Client)->GetLinkAToB().GetStats();
	EXPECT_GT(Up.NumLost, 0u);
}

TEST(PredictedMovement, ServerMovesTheCharacterOfAClientWhoseMovesStopArriving)
{
	FNetTestSession Net(54);
	FMachine& Client = Net.AddClient();
	Client.SetInputCallback(WalkBetween(Net.Session, FVector(0.f, 1.f, 0.f), 1.0, 3.5));
	Net.BeginPlay();
	Net.Session.RunFor(2.0);
	AActor* OnServer = Net.GetServerCopy(Client, Client.GetLocalPawn());
	ASSERT_NE(OnServer, nullptr);

	// One second in which nothing of the client's reaches the server.
	Net.Session.FindLink(Client)->GetLinkAToB().SetBlackout(2.0, 3.0);
	Net.Session.RunFor(0.3);
	const float SilentStartY = OnServer->GetActorLocation().Y;
	const int32 MovesBefore = ServerDataOf(OnServer).NumMovesPerformed;
	Net.Session.RunFor(0.6);
	EXPECT_EQ(ServerDataOf(OnServer).NumMovesPerformed, MovesBefore);
	EXPECT_GT(OnServer->GetActorLocation().Y - SilentStartY, 200.f);

	// Once the moves come again the two agree again.
	Net.Session.RunFor(3.0);
	EXPECT_GT(ServerDataOf(OnServer).NumMovesPerformed, MovesBefore);
	EXPECT_LT(FVector::Dist(Client.GetLocalPawn()->GetActorLocation(), OnServer->GetActorLocation()), 0.1f);
}

TEST(PredictedMovement, SimulatedProxySmoothsCorrectionsByTheSmoothingDistances)
{
	struct FCase
	{
		float JumpCm;
		// How much of the jump the shown place still has to cover right after the update.
		float ExpectedOffsetCm;
	};
	const UCharacterMovementComponent* Defaults = GetDefault<ACharacter>()->GetCharacterMovement();
	ASSERT_EQ(Defaults->NetworkMaxSmoothUpdateDistance, 256.f);
	ASSERT_EQ(Defaults->NetworkNoSmoothUpdateDistance, 384.f);
	for (const FCase& Case : {FCase{100.f, 100.f}, FCase{300.f, 256.f}, FCase{500.f, 0.f}})
	{
		SCOPED_TRACE(Case.JumpCm);
		FNetTestSession Net(55);
		FMachine& Mover = Net.AddClient();
		FMachine& Watcher = Net.AddClient();
		Net.BeginPlay();
		Net.Session.RunFor(2.0);
		AActor* OnServer = Net.GetServerCopy(Mover, Mover.GetLocalPawn());
		ACharacter* Proxy = Cast<ACharacter>(Net.GetCopyOn(Watcher, OnServer));
		ASSERT_NE(Proxy, nullptr);
		ASSERT_EQ(Proxy->Role, ROLE_SimulatedProxy);
		UCharacterMovementComponent* ProxyMovement = Proxy->GetCharacterMovement();

		// The offset as it is right after each network update, before the frame closes any of it.
		float LargestOffset = 0.f;
		FVector ShownAtLargest = FVector::ZeroVector;
		Watcher.GetWorld()->OnPostTickDispatch().AddLambda([&]()
		{
			const float Offset = ProxyMovement->GetPredictionData_Client_Character()->MeshTranslationOffset.Size();
			if (Offset > LargestOffset)
			{
				LargestOffset = Offset;
				ShownAtLargest = ProxyMovement->GetSmoothedLocation();
			}
		});
		const FVector Before = Proxy->GetActorLocation();
		OnServer->SetActorLocation(OnServer->GetActorLocation() + FVector(0.f, Case.JumpCm, 0.f));
		Net.Session.RunFor(1.0);

		EXPECT_NEAR(Proxy->GetActorLocation().Y, Before.Y + Case.JumpCm, 0.05f);
		EXPECT_NEAR(LargestOffset, Case.ExpectedOffsetCm, 0.05f);
		if (Case.ExpectedOffsetCm > 0.f)
		{
			EXPECT_NEAR(ShownAtLargest.Y, Before.Y + Case.JumpCm - Case.ExpectedOffsetCm, 0.05f);
		}
		// The offset has closed since.
		EXPECT_TRUE(ProxyMovement->GetPredictionData_Client_Character()->MeshTranslationOffset.IsZero());
	}
}
