// Character movement on one machine, through a standalone session: walking and braking, jumping and
// landing, walking off a ledge, walls at any speed, sliding along walls, flying, getting out of geometry,
// and the same positions from the same inputs.
#include <gtest/gtest.h>
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "Headless/HeadlessSession.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "Components/CapsuleComponent.h"
#include <cstring>
#include <vector>

namespace
{
// The floor's top is z = 0; a character standing on it has its centre about 90 cm up.
constexpr float StandingZ = 88.f + 2.15f;

struct FMovementWorld
{
	FHeadlessSession Session{3};
	FMachine& Machine;
	ACharacter* Character = nullptr;
	UCharacterMovementComponent* Movement = nullptr;
	// Where the input pushes each frame; zero for none.
	FVector InputDirection = FVector::ZeroVector;

	explicit FMovementWorld(float FrameRateHz = 60.f, const FVector& Start = FVector(0.f, 0.f, 100.f), bool bWithFloor = true)
		: Machine(Session.AddStandalone(FrameRateHz))
	{
		FMachineContent Content;
		Content.DefaultPawnClass = ACharacter::StaticClass();
		Content.PlayerStartLocation = Start;
		Machine.SetContent(Content);
		if (bWithFloor)
		{
			Machine.AddBox(FVector(0.f, 0.f, -50.f), FVector(5000.f, 5000.f, 50.f));
		}
		Machine.SetInputCallback([this](FMachine& Self, float) {
			if (APawn* Pawn = Self.GetLocalPawn())
			{
				if (!InputDirection.IsZero())
				{
					Pawn->AddMovementInput(InputDirection, 1.f);
				}
			}
		});
	}

	void Begin()
	{
		Machine.BeginPlay();
		Character = Machine.GetLocalPawn<ACharacter>();
		ASSERT_NE(Character, nullptr);
		Movement = Character->GetCharacterMovement();
	}

	void TickSeconds(float Seconds)
	{
		const int32 Frames = FMath::RoundToInt(Seconds * Machine.GetFrameRateHz());
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			Machine.Tick();
		}
	}

	FVector Location() const { return Character->GetActorLocation(); }
};
} // namespace

TEST(CharacterMovement, PossessedCharacterStandsOnTheFloorWalking)
{
	FMovementWorld World;
	World.Begin();
	EXPECT_EQ(World.Movement->MovementMode, MOVE_Walking);
	EXPECT_TRUE(World.Movement->IsMovingOnGround());
	EXPECT_TRUE(World.Movement->CurrentFloor.IsWalkableFloor());
	// Kept between the minimum and maximum floor distances.
	EXPECT_GE(World.Location().Z, 88.f + 1.9f);
	EXPECT_LE(World.Location().Z, 88.f + 2.4f);
	World.TickSeconds(1.f);
	EXPECT_NEAR(World.Location().Z, StandingZ, 0.3f);
	EXPECT_NEAR(World.Location().X, 0.f, 1e-4f);
}

TEST(CharacterMovement, WalksUpToMaxWalkSpeedAndBrakesToAStop)
{
	FMovementWorld World;
	World.Begin();
	World.InputDirection = FVector(1.f, 0.f, 0.f);
	World.TickSeconds(1.f);
	EXPECT_NEAR(World.Movement->Velocity.X, 600.f, 0.5f);
	EXPECT_NEAR(World.Movement->Velocity.Y, 0.f, 1e-4f);
	EXPECT_EQ(World.Movement->Velocity.Z, 0.f);
	// About 0.3 s accelerating at 2048 cm/s², then 600 cm/s.
	EXPECT_NEAR(World.Location().X, 600.f - 0.5f * 600.f * 600.f / 2048.f, 15.f);
	EXPECT_NEAR(World.Location().Z, StandingZ, 0.3f);

	World.InputDirection = FVector::ZeroVector;
	const float StoppedFrom = World.Location().X;
	World.TickSeconds(1.f);
	EXPECT_EQ(World.Movement->Velocity.Size(), 0.f);
	// Braking at 2048 cm/s² plus friction stops it within 600² / (2 * 2048) cm.
	EXPECT_GT(World.Location().X, StoppedFrom);
	EXPECT_LT(World.Location().X, StoppedFrom + 600.f * 600.f / (2.f * 2048.f));
	EXPECT_TRUE(World.Movement->IsMovingOnGround());
}

TEST(CharacterMovement, JumpRisesInTheSameFrameFallsBackAndLands)
{
	FMovementWorld World;
	World.Begin();
	World.TickSeconds(0.1f);
	const float GroundZ = World.Location().Z;
	ASSERT_EQ(World.Character->JumpCurrentCount, 0);

	World.Character->Jump();
	World.Machine.Tick();
	// The jump check runs before the step: this frame already moved up.
	EXPECT_TRUE(World.Movement->IsFalling());
	EXPECT_GT(World.Location().Z, GroundZ);
	EXPECT_EQ(World.Character->JumpCurrentCount, 1);
	EXPECT_FALSE(World.Character->bPressedJump);

	// A second jump in the air is refused: JumpMaxCount is 1.
	const float RisingSpeed = World.Movement->Velocity.Z;
	World.Character->Jump();
	World.Machine.Tick();
	EXPECT_LT(World.Movement->Velocity.Z, RisingSpeed);

	float Apex = GroundZ;
	int32 FramesInAir = 2;
	while (World.Movement->IsFalling() && FramesInAir < 200)
	{
		World.Machine.Tick();
		Apex = FMath::Max(Apex, World.Location().Z);
		++FramesInAir;
	}
	// v² / 2g above the ground, for about 2 v / g seconds.
	EXPECT_NEAR(Apex - GroundZ, 420.f * 420.f / (2.f * 980.f), 2.f);
	EXPECT_NEAR(FramesInAir / 60.f, 2.f * 420.f / 980.f, 3.f / 60.f);
	EXPECT_EQ(World.Movement->MovementMode, MOVE_Walking);
	EXPECT_EQ(World.Character->JumpCurrentCount, 0);
	EXPECT_FALSE(World.Character->bWasJumping);
	EXPECT_NEAR(World.Location().Z, GroundZ, 0.3f);
	EXPECT_EQ(World.Movement->Velocity.Z, 0.f);
}

TEST(CharacterMovement, WalksOffALedgeFallsAndLandsOnTheFloorBelow)
{
	FMovementWorld World(60.f, FVector(0.f, 0.f, 100.f), false);
	// A ledge ending at x = 300, and a floor 200 cm lower beyond it.
	World.Machine.AddBox(FVector(-700.f, 0.f, -50.f), FVector(1000.f, 1000.f, 50.f));
	World.Machine.AddBox(FVector(1300.f, 0.f, -250.f), FVector(1000.f, 1000.f, 50.f));
	World.Begin();
	World.InputDirection = FVector(1.f, 0.f, 0.f);
	bool bFell = false;
	for (int32 Frame = 0; Frame < 180; ++Frame)
	{
		World.Machine.Tick();
		if (World.Movement->IsFalling())
		{
			bFell = true;
			// The edge is past the capsule's middle but not past its far side.
			EXPECT_GT(World.Location().X, 300.f - 34.f);
			break;
		}
	}
	ASSERT_TRUE(bFell);
	EXPECT_EQ(World.Character->JumpCurrentCount, 0);
	World.TickSeconds(1.f);
	EXPECT_EQ(World.Movement->MovementMode, MOVE_Walking);
	EXPECT_NEAR(World.Location().Z, -200.f + StandingZ, 0.3f);
}

TEST(CharacterMovement, DoesNotPassThroughAThinWallAtAnySpeedOrFrameRate)
{
	struct FCase
	{
		float Speed;
		float FrameRateHz;
	};
	const FCase Cases[] = {{600.f, 60.f}, {6000.f, 60.f}, {60000.f, 30.f}, {60000.f, 144.f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Speed);
		SCOPED_TRACE(Case.FrameRateHz);
		FMovementWorld World(Case.FrameRateHz);
		// Two centimetres thick, its near face at x = 298.
		World.Machine.AddBox(FVector(300.f, 0.f, 100.f), FVector(2.f, 1000.f, 200.f));
		World.Begin();
		World.Movement->MaxWalkSpeed = Case.Speed;
		World.Movement->MaxAcceleration = Case.Speed * 100.f;
		World.InputDirection = FVector(1.f, 0.f, 0.f);
		float MaxX = 0.f;
		for (int32 Frame = 0; Frame < FMath::RoundToInt(Case.FrameRateHz); ++Frame)
		{
			World.Machine.Tick();
			MaxX = FMath::Max(MaxX, World.Location().X);
		}
		EXPECT_LE(MaxX, 298.f - 34.f);
		// It reached the wall (a swept move stops up to a few cm short), and stands still against it.
		EXPECT_GT(MaxX, 298.f - 34.f - 5.f);
		EXPECT_NEAR(World.Movement->Velocity.X, 0.f, 1e-3f);
	}
}

TEST(CharacterMovement, FastFallDoesNotPassThroughAThinFloor)
{
	FMovementWorld World(30.f, FVector(0.f, 0.f, 3000.f), false);
	World.Machine.AddBox(FVector(0.f, 0.f, -1.f), FVector(500.f, 500.f, 1.f));
	World.Begin();
	World.Movement->GravityScale = 20.f;
	World.TickSeconds(2.f);
	EXPECT_EQ(World.Movement->MovementMode, MOVE_Walking);
	EXPECT_NEAR(World.Location().Z, StandingZ, 0.3f);
}

TEST(CharacterMovement, SlidesAlongAWallItRunsIntoAtAnAngle)
{
	FMovementWorld World;
	// The wall's face is the plane x = 300.
	World.Machine.AddBox(FVector(350.f, 0.f, 100.f), FVector(50.f, 3000.f, 200.f));
	World.Begin();
	World.InputDirection = FVector(1.f, 1.f, 0.f).GetSafeNormal();
	World.TickSeconds(1.f);
	EXPECT_LE(World.Location().X, 300.f - 34.f);
	EXPECT_GT(World.Location().X, 300.f - 34.f - 5.f);
	const float AlongWallY = World.Location().Y;
	World.TickSeconds(1.f);
	// Along the wall, at most at the walking speed, and at more than the input's share along the wall
	// would give: friction keeps turning the velocity towards the input, and the wall takes only the
	// part into it.
	EXPECT_GT(World.Location().Y - AlongWallY, 600.f * FMath::Sqrt(0.5f));
	EXPECT_LE(World.Location().Y - AlongWallY, 601.f);
	EXPECT_LE(World.Location().X, 300.f - 34.f);
	EXPECT_TRUE(World.Movement->IsMovingOnGround());
}

TEST(CharacterMovement, FlyingMovesByItsVelocityWithoutGravity)
{
	FMovementWorld World;
	World.Begin();
	World.Character->SetActorLocation(FVector(0.f, 0.f, 500.f));
	World.Movement->SetMovementMode(MOVE_Flying);
	const float StartZ = World.Location().Z;
	for (int32 Frame = 0; Frame < 60; ++Frame)
	{
		// As the grappling hook does: the game sets the velocity after every step.
		World.Movement->Velocity = FVector(300.f, 0.f, 0.f);
		World.Machine.Tick();
	}
	EXPECT_EQ(World.Movement->MovementMode, MOVE_Flying);
	EXPECT_EQ(World.Location().Z, StartZ);
	// Air resistance takes a little off each step.
	EXPECT_LT(World.Location().X, 300.f);
	EXPECT_GT(World.Location().X, 290.f);
}

TEST(CharacterMovement, CharacterStartingInsideGeometryIsPushedOut)
{
	FMovementWorld World;
	World.Begin();
	// Ten centimetres into the floor.
	World.Character->SetActorLocation(FVector(0.f, 0.f, 78.f));
	World.Machine.Tick();
	EXPECT_TRUE(World.Movement->IsMovingOnGround());
	EXPECT_GE(World.Location().Z, 88.f);
	World.TickSeconds(0.5f);
	EXPECT_NEAR(World.Location().Z, StandingZ, 0.3f);
}

TEST(CharacterMovement, MovementUpdateIsBroadcastOncePerStepWithTheOldState)
{
	FMovementWorld World;
	World.Begin();
	World.InputDirection = FVector(0.f, 1.f, 0.f);
	std::vector<FVector> OldLocations;
	World.Character->OnCharacterMovementUpdated.AddLambda(
		[&OldLocations](float, const FVector& OldLocation, const FVector&) { OldLocations.push_back(OldLocation); });
	const FVector Before = World.Location();
	World.Machine.Tick();
	const FVector After = World.Location();
	World.Machine.Tick();
	ASSERT_EQ(OldLocations.size(), 2u);
	EXPECT_EQ(OldLocations[0], Before);
	EXPECT_EQ(OldLocations[1], After);
}

namespace
{
// A busy run: turning, running and jumping, against a turned wall and a block and over a ledge.
std::vector<FVector> RunBusyScript(float FrameRateHz, float Seconds)
{
	FMovementWorld World(FrameRateHz, FVector(0.f, 0.f, 100.f), false);
	World.Machine.AddBox(FVector(0.f, 0.f, -50.f), FVector(800.f, 800.f, 50.f));
	World.Machine.AddBox(FVector(0.f, 0.f, -450.f), FVector(5000.f, 5000.f, 50.f));
	World.Machine.AddBox(FVector(400.f, 300.f, 100.f), FVector(40.f, 300.f, 150.f), FRotator(0.f, 30.f, 0.f));
	World.Machine.AddBox(FVector(-300.f, -200.f, 50.f), FVector(100.f, 100.f, 100.f));
	World.Begin();
	std::vector<FVector> Positions;
	int32 Frame = 0;
	World.Machine.SetInputCallback([&World, &Frame](FMachine&, float) {
		const float Angle = Frame * 0.021f;
		World.Character->AddMovementInput(FVector(FMath::Cos(Angle), FMath::Sin(Angle * 0.7f), 0.f), 1.f);
		if (Frame % 90 == 0)
		{
			World.Character->Jump();
		}
		++Frame;
	});
	const int32 Frames = FMath::RoundToInt(Seconds * FrameRateHz);
	for (int32 Index = 0; Index < Frames; ++Index)
	{
		World.Machine.Tick();
		Positions.push_back(World.Location());
	}
	return Positions;
}

// Run forward for a second, jump at half a second, then let go: where does the character come to rest?
FVector RunJumpAndStop(float FrameRateHz)
{
	FMovementWorld World(FrameRateHz);
	World.Begin();
	bool bJumped = false;
	World.Machine.SetInputCallback([&World, &bJumped](FMachine& Self, float) {
		const float Time = Self.GetWorld()->GetTimeSeconds();
		if (Time < 1.f)
		{
			World.Character->AddMovementInput(FVector(1.f, 0.f, 0.f), 1.f);
		}
		if (!bJumped && Time >= 0.5f)
		{
			World.Character->Jump();
			bJumped = true;
		}
	});
	World.TickSeconds(3.f);
	EXPECT_TRUE(World.Movement->IsMovingOnGround());
	EXPECT_EQ(World.Movement->Velocity.Size(), 0.f);
	return World.Location();
}
} // namespace

TEST(CharacterMovement, SameInputsGiveBitIdenticalPositions)
{
	const std::vector<FVector> First = RunBusyScript(60.f, 8.f);
	const std::vector<FVector> Second = RunBusyScript(60.f, 8.f);
	ASSERT_EQ(First.size(), Second.size());
	ASSERT_GT(First.size(), 0u);
	EXPECT_EQ(std::memcmp(First.data(), Second.data(), First.size() * sizeof(FVector)), 0);
	// The script does go somewhere, and off the ledge.
	EXPECT_GT((First.back() - First.front()).Size(), 100.f);
	EXPECT_LT(First.back().Z, 0.f);
}

TEST(CharacterMovement, DifferentFrameRatesComeToRestCloseTogether)
{
	const FVector At60 = RunJumpAndStop(60.f);
	EXPECT_GT(At60.X, 400.f);
	const float Rates[] = {30.f, 144.f};
	for (float Rate : Rates)
	{
		SCOPED_TRACE(Rate);
		const FVector Other = RunJumpAndStop(Rate);
		// Within a frame's worth of walking at the lowest rate.
		EXPECT_LT((Other - At60).Size(), 600.f / 30.f);
	}
}

TEST(CharacterMovement, EngineJumpRuleAllowsGroundJumpsAndJumpsLeftInTheAir)
{
	struct FCase
	{
		const char* Name;
		EMovementMode Mode;
		int32 JumpMaxCount;
		int32 JumpCurrentCount;
		bool bCanJumpFlag;
		bool bExpected;
	};
	const FCase Cases[] = {
		{"on the ground", MOVE_Walking, 1, 0, true, true},
		{"not allowed to jump", MOVE_Walking, 1, 0, false, false},
		{"falling counts as the first jump", MOVE_Falling, 1, 0, true, false},
		{"falling with a second jump left", MOVE_Falling, 2, 0, true, true},
		{"after the second jump", MOVE_Falling, 2, 2, true, false},
		{"flying", MOVE_Flying, 2, 0, true, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FMovementWorld World;
		World.Begin();
		World.Character->SetActorLocation(FVector(0.f, 0.f, 500.f));
		World.Movement->SetMovementMode(Case.Mode);
		World.Character->JumpMaxCount = Case.JumpMaxCount;
		World.Character->JumpCurrentCount = Case.JumpCurrentCount;
		World.Movement->NavAgentProps.bCanJump = Case.bCanJumpFlag;
		EXPECT_EQ(World.Character->CanJump(), Case.bExpected);
	}
}

TEST(CharacterMovement, SecondJumpInTheAirWhenJumpMaxCountAllowsIt)
{
	FMovementWorld World;
	World.Begin();
	World.Character->JumpMaxCount = 2;
	World.Character->Jump();
	World.Machine.Tick();
	ASSERT_EQ(World.Character->JumpCurrentCount, 1);
	// The key comes up (as an input binding's release calls StopJumping) and goes down again.
	World.Character->StopJumping();
	World.TickSeconds(0.3f);
	const float SlowerRise = World.Movement->Velocity.Z;
	ASSERT_LT(SlowerRise, 420.f);
	World.Character->Jump();
	World.Machine.Tick();
	EXPECT_EQ(World.Character->JumpCurrentCount, 2);
	// The jump speed again, less one frame of gravity.
	EXPECT_NEAR(World.Movement->Velocity.Z, 420.f - 980.f / 60.f, 0.5f);
	World.TickSeconds(2.f);
	EXPECT_TRUE(World.Movement->IsMovingOnGround());
	EXPECT_EQ(World.Character->JumpCurrentCount, 0);
}
