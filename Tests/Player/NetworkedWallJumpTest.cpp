// The wall jump and the grappling hook across the network (server and client at 100 ms round trip):
// the owning client predicts them, the server follows the moves, and where the rules make the two
// machines disagree a correction and a replay bring the client to the server's state.
#include <gtest/gtest.h>
#include "NetworkedGameFixture.h"

namespace
{
	// The same settings and level on both machines, as content would give them; a tagged wall faces
	// the spawn point 100 cm ahead along +X.
	struct FWallGame : FNetworkedGame
	{
		FWallGame() : FNetworkedGame(1, HalfRoundTrip(), 17)
		{
			for (FMachine* Machine : {&Server, Clients[0]})
			{
				TArray<FName> Tags;
				Tags.Add(FName(TEXT("Wall")));
				Machine->AddBox(FVector(120.f, 0.f, 500.f), FVector(20.f, 1000.f, 500.f), FRotator(0.f, 0.f, 0.f), Tags);
			}
			Session.RunFor(1.0);
			for (UMyCharacterMovement* Movement : {ClientMovement(), ServerMovement()})
			{
				Movement->wallCheckDistance = 150.f;
				Movement->wallCheckPrecision = 8;
				Movement->wallJumpHeight = 700.f;
				Movement->wallJumpNormalStrength = 400.f;
				Movement->wallJumpForwardStrength = 0.f;
				Movement->wallJumpDelayAfterWallJump = 0.5f;
				Movement->wallJumpDelayAfterGroundJump = 0.3f;
				Movement->hookedPoint = FVector(0.f, 0.f, 1500.f);
				Movement->grapplePullSpeed = 500.f;
				Movement->grappleStretch = 50.f;
				Movement->grappleForce = 3000.f;
				Movement->grappleStretchedAdditionnalForce = 500.f;
				Movement->grappleAirFriction = 0.5f;
				Movement->grapplingMaxSpeed = FVector2D(1500.f, 1500.f);
				Movement->grappleMinDistance = 100.f;
				Movement->grappleMaxAngle = 720.f;
			}
			for (AMyPlayerController* Controller : {ClientController(0), ServerController(0)})
			{
				Controller->PredictionFudgeFactor = 0.f;
				Controller->MaxPredictionPing = 500.f;
			}
			ClientJumps.Listen(ClientMovement()->JumpSucceeded);
			ServerJumps.Listen(ServerMovement()->JumpSucceeded);
		}
		UMyCharacterMovement* ClientMovement() { return MovementOf(ClientCharacter(0)); }
		UMyCharacterMovement* ServerMovement() { return MovementOf(ServerCharacter(0)); }
		float Gap() { return FVector::Dist(ClientCharacter(0)->GetActorLocation(), ServerCharacter(0)->GetActorLocation()); }

		FEventCounter ClientJumps;
		FEventCounter ServerJumps;
	};
}

TEST(NetworkedWallJump, SwingThenWallJumpAgreesWithTheServerWithoutCorrection)
{
	FWallGame Game;
	Game.ClientMovement()->StartHookMovement();
	Game.Session.RunFor(0.5);
	EXPECT_TRUE(Game.ServerMovement()->bWasHooked) << "the server's hook follows the client's flag";
	Game.ClientMovement()->StopHookMovement();
	Game.Session.RunFor(0.2);
	ASSERT_TRUE(Game.ClientMovement()->IsFalling());
	Game.ClientCharacter(0)->Jump();
	Game.Session.RunFor(3.0);
	EXPECT_EQ(Game.ClientJumps.Count(), 1);
	EXPECT_EQ(Game.ServerJumps.Count(), 1);
	EXPECT_EQ(FNetworkedGame::CorrectionsSentFor(Game.ServerCharacter(0)), 0);
	EXPECT_LT(Game.Gap(), 1.f);
	// Pushed away from the wall at +X.
	EXPECT_LT(Game.ClientCharacter(0)->GetActorLocation().X, -50.f);
}

TEST(NetworkedWallJump, AJumpTheServersEarlierTimerAllowsIsCorrectedAndReplayed)
{
	FWallGame Game;
	// Let the ping settle so that the server's prediction time is about 0.05 s.
	Game.Session.RunFor(4.0);
	ASSERT_GT(Game.ServerController(0)->GetPredictionTime(), 0.03f);
	Game.ClientCharacter(0)->Jump();
	// The air jump comes 0.28 s after the ground jump: before the client's timer (0.3 s) runs out,
	// after the server's, which it started the prediction time earlier.
	Game.Session.RunFor(0.28);
	ASSERT_TRUE(Game.ClientMovement()->IsFalling());
	Game.ClientCharacter(0)->Jump();
	Game.Session.RunFor(3.0);
	EXPECT_EQ(Game.ServerJumps.Count(), 2) << "ground jump and wall jump on the server";
	EXPECT_GE(FNetworkedGame::CorrectionsSentFor(Game.ServerCharacter(0)), 1);
	EXPECT_LT(Game.Gap(), 1.f) << "the replay brings the client to the server's state";
}

TEST(NetworkedWallJump, JumpSucceededIsRaisedAgainWhenAReplayRepeatsTheJump)
{
	FWallGame Game;
	AMyCharacter* ServerCharacter = Game.ServerCharacter(0);
	// A correction for a move sent just before the jump arrives while the jump's move is unacknowledged.
	ServerCharacter->SetActorLocation(ServerCharacter->GetActorLocation() + FVector(-60.f, 0.f, 0.f));
	Game.Session.RunFor(0.02);
	Game.ClientCharacter(0)->Jump();
	Game.Session.RunFor(2.0);
	EXPECT_EQ(FNetworkedGame::CorrectionsSentFor(ServerCharacter), 1);
	EXPECT_EQ(Game.ServerJumps.Count(), 1);
	EXPECT_EQ(Game.ClientJumps.Count(), 2) << "once predicted, once more in the replay";
	EXPECT_LT(Game.Gap(), 1.f);
}
