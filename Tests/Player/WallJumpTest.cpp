// Jump permission and the wall jump on one machine: real boxes in a real world, found by real traces.
#include <gtest/gtest.h>
#include "CoreMinimal.h"
#include "CoreUObject.h"
#include "UObject/ContentClass.h"
#include "Engine/World.h"
#include "Headless/HeadlessSession.h"
#include "MyCharacter.h"
#include "MyCharacterMovement.h"
#include "MyPlayerController.h"
#include "MyPlayerState.h"

namespace
{
	// Boxes with this tag count as walls for the jump; the pillar helper leaves it off to make a
	// surface that does not.
	const FName WallTag(TEXT("Wall"));

	// Shared by the whole process, because the listener's body captures nothing and needs a place
	// to count. Each fixture sets it back to zero.
	int32& JumpSucceededCount()
	{
		static int32 Count = 0;
		return Count;
	}

	// Built on first use and kept for later fixtures, so the class name is registered once. The
	// body's name must match the one the fixture binds.
	UClass* JumpListenerClass()
	{
		static UClass* Class = FContentClassBuilder(UObject::StaticClass(), TEXT("BP_JumpListener_C"))
			.Body(TEXT("OnJumpSucceeded"), [](UObject*, void*) { ++JumpSucceededCount(); })
			.Build();
		return Class;
	}

	// A player character standing on a floor in a standalone game, with wall-jump settings.
	struct FWallJumpFixture
	{
		FWallJumpFixture()
			: Session(7)
			, Machine(Session.AddStandalone(60.f))
		{
			FMachineContent Content;
			Content.DefaultPawnClass = AMyCharacter::StaticClass();
			Content.PlayerControllerClass = AMyPlayerController::StaticClass();
			Content.PlayerStateClass = AMyPlayerState::StaticClass();
			Content.PlayerStartLocation = FVector(0.f, 0.f, 100.f);
			Machine.SetContent(Content);
			// Centre -50 with a half height of 50 puts the top of the floor at 0. It is added
			// before play begins so that the character has something to land on.
			Machine.AddBox(FVector(0.f, 0.f, -50.f), FVector(5000.f, 5000.f, 50.f));
			Machine.BeginPlay();
			Character = Machine.GetLocalPawn<AMyCharacter>();
			Movement = Cast<UMyCharacterMovement>(Character->GetCharacterMovement());
			Movement->wallCheckDistance = 150.f;
			Movement->wallCheckPrecision = 4;
			Movement->wallJumpHeight = 600.f;
			Movement->wallJumpNormalStrength = 500.f;
			Movement->wallJumpForwardStrength = 200.f;
			Movement->wallJumpDelayAfterWallJump = 0.4f;
			Movement->wallJumpDelayAfterGroundJump = 0.3f;
			JumpSucceededCount() = 0;
			Listener = NewObject<UObject>(GetTransientPackage(), JumpListenerClass());
			FScriptDelegate Binding;
			Binding.BindUFunction(Listener, FName(TEXT("OnJumpSucceeded")));
			Movement->JumpSucceeded.Add(Binding);
			// Gives the character time to settle on the floor. The ground-jump tests rely on
			// starting from a walking state.
			Session.RunFor(0.5);
		}
		~FWallJumpFixture() { DestroyObjectImmediately(Listener); }

		// Puts the character in the air, high above the floor, falling with a given velocity.
		void LiftIntoTheAir(const FVector& Velocity = FVector(0.f, 0.f, -100.f))
		{
			Character->SetActorLocation(FVector(0.f, 0.f, 2000.f));
			Movement->SetMovementMode(MOVE_Falling);
			// Written last, so that whatever the change of movement mode does to the velocity is
			// overwritten and a test starts from exactly this value.
			Movement->Velocity = Velocity;
		}
		// A narrow tagged pillar Distance cm away from the character in the direction of Yaw degrees.
		void AddPillarAtYaw(float Yaw, float Distance, bool bTagged = true)
		{
			// Measured from where the character is now, so lift it first; a pillar placed earlier
			// would stay down near the floor.
			const FVector Direction = FRotator(0.f, Yaw, 0.f).RotateVector(FVector(1.f, 0.f, 0.f));
			TArray<FName> Tags;
			if (bTagged)
			{
				Tags.Add(WallTag);
			}
			// The box is 10 deep on each side of its centre, hence the extra 10: a Distance of 100
			// puts the centre at 110 and the near face at 100. Turning the box by Yaw keeps that
			// face square to the character.
			Machine.AddBox(Character->GetActorLocation() + Direction * (Distance + 10.f), FVector(10.f, 10.f, 200.f), FRotator(0.f, Yaw, 0.f), Tags);
		}
		float Now() const { return Machine.GetWorld()->GetTimeSeconds(); }

		// Declared before Machine, which refers to an object this session creates.
		FHeadlessSession Session;
		FMachine& Machine;
		AMyCharacter* Character;
		UMyCharacterMovement* Movement;
		UObject* Listener;
	};
}

// One arrangement of probe count and pillar direction, with the expected outcome. Name becomes
// part of the test's name, so it must be unique and free of spaces and punctuation.
struct FProbeCase
{
	const char* Name;
	int32 Precision;
	float PillarYaw;
	bool bJumps;
};

// GoogleTest finds this through the namespace of FProbeCase, so the two must stay together.
// Without it a failure would print the raw bytes of the case.
void PrintTo(const FProbeCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

class WallProbes : public testing::TestWithParam<FProbeCase>
{
};

TEST_P(WallProbes, FindAWallOnlyInTheProbedDirections)
{
	const FProbeCase& Case = GetParam();
	FWallJumpFixture Fixture;
	Fixture.Movement->wallCheckPrecision = Case.Precision;
	Fixture.LiftIntoTheAir();
	Fixture.AddPillarAtYaw(Case.PillarYaw, 100.f);
	EXPECT_EQ(Fixture.Movement->DoJump(false), Case.bJumps);
	// The event has to agree with the return value: one for a jump, none for a refusal.
	EXPECT_EQ(JumpSucceededCount(), Case.bJumps ? 1 : 0);
}

// The step between probes is 360 / Precision in whole degrees. Four probes look at 0, 90, 180 and
// 270. Seven have a step of 51, not 51.43, and end at 6 x 51 = 306, which leaves a wider gap up to
// 360 where a pillar at 333 goes unseen. Above 360 the step is 0 and every probe looks ahead.
// Counts of zero or less find no wall and must not reach the division.
INSTANTIATE_TEST_SUITE_P(Cases, WallProbes, testing::Values(
	FProbeCase{"FourProbesSeeNinety", 4, 90.f, true},
	FProbeCase{"FourProbesSeeTwoSeventy", 4, 270.f, true},
	FProbeCase{"FourProbesMissFiftyOne", 4, 51.f, false},
	FProbeCase{"SevenProbesSeeFiftyOne", 7, 51.f, true},
	FProbeCase{"SevenProbesSeeThreeHundredSix", 7, 306.f, true},
	FProbeCase{"SevenProbesMissNinety", 7, 90.f, false},
	FProbeCase{"SevenProbesLeaveTheLastGap", 7, 333.f, false},
	FProbeCase{"OneProbeSeesStraightAhead", 1, 0.f, true},
	FProbeCase{"OneProbeMissesBehind", 1, 180.f, false},
	FProbeCase{"AboveThreeSixtyEveryProbeLooksAhead", 400, 0.f, true},
	FProbeCase{"AboveThreeSixtyNothingToTheSide", 400, 90.f, false},
	FProbeCase{"ZeroProbesNoAirJump", 0, 0.f, false},
	FProbeCase{"NegativeProbesNoAirJump", -3, 0.f, false}
), [](const testing::TestParamInfo<FProbeCase>& Info) { return std::string(Info.param.Name); });

TEST(WallJump, PushAddsToTheHorizontalVelocityAndReplacesTheVertical)
{
	FWallJumpFixture Fixture;
	Fixture.LiftIntoTheAir(FVector(100.f, 50.f, -300.f));
	Fixture.AddPillarAtYaw(0.f, 50.f);
	ASSERT_TRUE(Fixture.Movement->DoJump(false));
	// Facing (1, 0, 0) x 200, wall normal (-1, 0) x 500; velocity into the wall is not cancelled.
	EXPECT_NEAR(Fixture.Movement->Velocity.X, 100.f + 200.f - 500.f, 1e-3f);
	EXPECT_NEAR(Fixture.Movement->Velocity.Y, 50.f, 1e-3f);
	// Replaced, not added: a sum would give -300 + 600 = 300.
	EXPECT_EQ(Fixture.Movement->Velocity.Z, 600.f);
	EXPECT_EQ(Fixture.Movement->MovementMode, MOVE_Falling);
	// Standalone: no prediction time comes off the timer.
	EXPECT_FLOAT_EQ(Fixture.Movement->wallJumpTimer, Fixture.Now() + 0.4f);
}

TEST(WallJump, NearestWallWinsAndTheLowerProbeWinsATie)
{
	FWallJumpFixture Fixture;
	Fixture.LiftIntoTheAir(FVector::ZeroVector);
	// Both pillars are 60 away, so distance cannot decide and the order of the probes does. A
	// later probe has to be nearer to take over.
	Fixture.AddPillarAtYaw(90.f, 60.f);
	Fixture.AddPillarAtYaw(180.f, 60.f);
	ASSERT_TRUE(Fixture.Movement->DoJump(false));
	// Probe 1 (yaw 90) wins over probe 2 (yaw 180): pushed toward -Y, not +X.
	EXPECT_NEAR(Fixture.Movement->Velocity.Y, -500.f, 1e-2f);
	// The forward push of 200 is all there is along X. Had the wall behind won, its normal would
	// have made this 200 + 500 = 700 and left Y at 0.
	EXPECT_NEAR(Fixture.Movement->Velocity.X, 200.f, 1e-2f);
}

TEST(WallJump, UntaggedSurfacesDoNotCount)
{
	FWallJumpFixture Fixture;
	Fixture.LiftIntoTheAir();
	// Well within the check distance of 150 and straight ahead, so the missing tag is the only
	// reason to refuse.
	Fixture.AddPillarAtYaw(0.f, 60.f, false);
	EXPECT_FALSE(Fixture.Movement->DoJump(false));
	EXPECT_EQ(JumpSucceededCount(), 0);
}

// The timer holds the world time from which an air jump is allowed again, not a remaining
// duration, and that moment itself is included.
TEST(WallJump, AnAirJumpIsAllowedWhenTheTimerEqualsTheWorldTime)
{
	FWallJumpFixture Fixture;
	Fixture.LiftIntoTheAir();
	Fixture.AddPillarAtYaw(0.f, 60.f);
	Fixture.Movement->wallJumpTimer = Fixture.Now();
	EXPECT_TRUE(Fixture.Movement->CanJump());
	Fixture.Movement->wallJumpTimer = Fixture.Now() + 0.01f;
	EXPECT_FALSE(Fixture.Movement->CanJump());
	// DoJump applies the timer too, so calling it without asking CanJump first does not get round
	// the delay.
	EXPECT_FALSE(Fixture.Movement->DoJump(false));
	Fixture.Movement->wallJumpTimer = Fixture.Now();
	// The same wall now gives a jump, which shows that the timer caused the refusal above and that
	// the refused attempt used nothing up.
	EXPECT_TRUE(Fixture.Movement->DoJump(false));
}

TEST(WallJump, EngineRuleAllowingAnAirJumpWithoutAWallGivesNoJump)
{
	FWallJumpFixture Fixture;
	// Leaves the engine jumps to spare, so its own rule permits one in the air. With no wall near,
	// DoJump still has to refuse.
	Fixture.Character->JumpMaxCount = 3;
	Fixture.LiftIntoTheAir(FVector(0.f, 0.f, -100.f));
	Fixture.Character->Jump();
	// Jump only notes the input; the next frame acts on it, so one frame has to run.
	Fixture.Session.RunFor(1.0 / 60.0);
	EXPECT_EQ(JumpSucceededCount(), 0);
	EXPECT_LT(Fixture.Movement->Velocity.Z, 0.f);
}

TEST(WallJump, GroundJumpIgnoresTheTimerAndLeavesTheHookAlone)
{
	FWallJumpFixture Fixture;
	ASSERT_TRUE(Fixture.Movement->IsMovingOnGround());
	// Far enough ahead to block any air jump in this test. The ground jump goes through regardless
	// and then overwrites the value, even though its own 0.3 s delay ends much sooner.
	Fixture.Movement->wallJumpTimer = Fixture.Now() + 100.f;
	Fixture.Movement->bIsHooked = true;
	ASSERT_TRUE(Fixture.Movement->DoJump(false));
	EXPECT_TRUE(Fixture.Movement->bIsHooked);
	EXPECT_EQ(Fixture.Movement->MovementMode, MOVE_Falling);
	EXPECT_FLOAT_EQ(Fixture.Movement->Velocity.Z, Fixture.Movement->JumpZVelocity);
	EXPECT_FLOAT_EQ(Fixture.Movement->wallJumpTimer, Fixture.Now() + 0.3f);
	EXPECT_EQ(JumpSucceededCount(), 1);
}

// Takes the whole route from input through CanJump to DoJump, which the tests calling DoJump
// directly skip. The input is never released, yet the frames that follow must not add a second
// jump.
TEST(WallJump, JumpInputOnTheGroundJumpsThroughTheEngineCheck)
{
	FWallJumpFixture Fixture;
	Fixture.Character->Jump();
	Fixture.Session.RunFor(0.1);
	EXPECT_EQ(JumpSucceededCount(), 1);
	EXPECT_TRUE(Fixture.Movement->IsFalling());
	EXPECT_EQ(Fixture.Character->JumpCurrentCount, 1);
}

TEST(WallJump, WallJumpWhileHookedEndsTheHookAtTheNextUpdate)
{
	FWallJumpFixture Fixture;
	Fixture.LiftIntoTheAir();
	Fixture.AddPillarAtYaw(0.f, 60.f);
	Fixture.Movement->hookedPoint = Fixture.Character->GetActorLocation() + FVector(0.f, 0.f, 1000.f);
	Fixture.Movement->grappleMinDistance = 10.f;
	Fixture.Movement->grappleMaxAngle = 360.f;
	Fixture.Movement->grappleStretch = 100.f;
	Fixture.Movement->StartHookMovement();
	// The first update takes up the hook and sets bWasHooked. Without it there would be no running
	// hook for the jump to end.
	Fixture.Movement->TickGrapple(0.01f);
	ASSERT_TRUE(Fixture.Movement->bWasHooked);
	ASSERT_TRUE(Fixture.Movement->DoJump(false));
	// The jump only clears the request. bWasHooked stays set until the next update sees that the
	// two differ and brings the hook to its end.
	EXPECT_FALSE(Fixture.Movement->bIsHooked);
	Fixture.Movement->TickGrapple(0.01f);
	EXPECT_FALSE(Fixture.Movement->bWasHooked);
	EXPECT_EQ(Fixture.Movement->MovementMode, MOVE_Falling);
}

TEST(WallJump, AComponentOfAnotherClassGetsTheEngineRuleAlone)
{
	FWallJumpFixture Fixture;
	Fixture.LiftIntoTheAir();
	// Uses up the engine's jumps, so its rule refuses and a positive answer can only come from the
	// game's own movement class.
	Fixture.Character->JumpCurrentCount = Fixture.Character->JumpMaxCount;
	Fixture.Movement->wallJumpTimer = 0.f;
	// No wall is near, yet the answer is yes: permission depends on the timer, and the search for
	// a wall is left to DoJump.
	EXPECT_TRUE(Fixture.Character->CanJump());
	UCharacterMovementComponent* Plain = NewObject<UCharacterMovementComponent>(Fixture.Character, FName(TEXT("PlainMovement")));
	Plain->SetUpdatedComponent(Fixture.Character->GetCapsuleComponent());
	// Puts the plain component in the same falling state, so that only the class differs between
	// the two answers.
	Plain->SetMovementMode(MOVE_Falling);
	UCharacterMovementComponent* Own = Fixture.Character->CharacterMovement;
	Fixture.Character->CharacterMovement = Plain;
	EXPECT_FALSE(Fixture.Character->CanJump());
	// Put back so that the character is torn down with the component it was created with.
	Fixture.Character->CharacterMovement = Own;
}
