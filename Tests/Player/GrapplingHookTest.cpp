// The grappling hook's update on one machine: the begin/end state machine, the velocity steps worked
// by hand, and the release rules.
#include <gtest/gtest.h>
#include "CoreMinimal.h"
#include "CoreUObject.h"
#include "UObject/ContentClass.h"
#include "Engine/World.h"
#include "MyCharacter.h"
#include "MyCharacterMovement.h"

namespace
{
	// A character with a hook whose anchor lies straight above it, so the direction is exact in floats.
	struct FHookFixture
	{
		FHookFixture()
		{
			World = NewObject<UWorld>();
			Character = NewObject<AMyCharacter>(World);
			Movement = Cast<UMyCharacterMovement>(Character->GetCharacterMovement());
			Movement->grapplePullSpeed = 100.f;
			Movement->grappleStretch = 50.f;
			Movement->grappleStretchedAdditionnalForce = 200.f;
			Movement->grappleForce = 1000.f;
			Movement->grappleAirFriction = 0.5f;
			Movement->grapplingMaxSpeed = FVector2D(2000.f, 1500.f);
			Movement->grappleMinDistance = 50.f;
			Movement->grappleMaxAngle = 720.f;
			Movement->hookedPoint = FVector(0.f, 0.f, 500.f);
			Character->SetActorLocation(FVector::ZeroVector);

			static UClass* ListenerClass = FContentClassBuilder(UObject::StaticClass(), TEXT("BP_HookEndListener_C"))
				.Body(TEXT("CountHookEnd"), [](UObject* Self, void*) { ++EndCounts()[Self]; })
				.Build();
			Listener = NewObject<UObject>(GetTransientPackage(), ListenerClass);
			FScriptDelegate Binding;
			Binding.BindUFunction(Listener, FName(TEXT("CountHookEnd")));
			Movement->OnHookEnd.Add(Binding);
		}
		~FHookFixture()
		{
			DestroyObjectImmediately(Listener);
			DestroyObjectImmediately(Character);
			DestroyObjectImmediately(World);
		}
		static std::map<UObject*, int32>& EndCounts()
		{
			static std::map<UObject*, int32> Counts;
			return Counts;
		}
		int32 HookEnds() const { return EndCounts()[Listener]; }

		UWorld* World;
		AMyCharacter* Character;
		UMyCharacterMovement* Movement;
		UObject* Listener;
	};
}

struct FVelocityCase
{
	const char* Name;
	FVector CharacterLocation; // where the character stands for the second update
	FVector VelocityBefore;    // velocity going into the second update
	FVector2D MaxSpeed;
	FVector Expected;
	float ExpectedRope;
};

void PrintTo(const FVelocityCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

class GrappleVelocity : public testing::TestWithParam<FVelocityCase>
{
};

// The first update begins the hook at the anchor 500 cm straight up (rope 500) and reels in 10 cm; the
// second runs from the case's location and velocity. Every expected value is worked by hand with
// dt 0.1: reel-in 10, friction x0.95, spring Dir x 0.1 x T x 1000, gravity -98.
TEST_P(GrappleVelocity, OneUpdateReshapesTheVelocity)
{
	const FVelocityCase& Case = GetParam();
	FHookFixture Fixture;
	Fixture.Movement->grapplingMaxSpeed = Case.MaxSpeed;
	Fixture.Movement->StartHookMovement();
	Fixture.Movement->Velocity = FVector::ZeroVector;
	Fixture.Movement->TickGrapple(0.1f);
	ASSERT_FLOAT_EQ(Fixture.Movement->CurrentRopeLength, 490.f);

	Fixture.Character->SetActorLocation(Case.CharacterLocation);
	Fixture.Movement->Velocity = Case.VelocityBefore;
	Fixture.Movement->TickGrapple(0.1f);
	EXPECT_NEAR(Fixture.Movement->Velocity.X, Case.Expected.X, 1e-3f);
	EXPECT_NEAR(Fixture.Movement->Velocity.Y, Case.Expected.Y, 1e-3f);
	EXPECT_NEAR(Fixture.Movement->Velocity.Z, Case.Expected.Z, 1e-3f);
	EXPECT_FLOAT_EQ(Fixture.Movement->CurrentRopeLength, Case.ExpectedRope);
	EXPECT_TRUE(Fixture.Movement->bIsHooked);
	EXPECT_EQ(Fixture.Movement->MovementMode, MOVE_Flying);
}

INSTANTIATE_TEST_SUITE_P(Cases, GrappleVelocity, testing::Values(
	// Rope 490 -> 480 at distance 500: T = 20 / 50 = 0.4, spring +40.
	FVelocityCase{"SpringPullsTowardTheAnchor", FVector::ZeroVector, FVector(100.f, 0.f, 0.f), FVector2D(2000.f, 1500.f),
		FVector(95.f, 0.f, 40.f - 98.f), 480.f},
	// Distance 600: rope clamped to 550, moving away (-200) adds +20; T = 1: -180 x 0.95 + 100 - 98.
	FVelocityCase{"FullStretchMovingAwayAddsTheExtraPull", FVector(0.f, 0.f, -100.f), FVector(0.f, 0.f, -200.f), FVector2D(2000.f, 1500.f),
		FVector(0.f, 0.f, -171.f + 100.f - 98.f), 550.f},
	// Moving toward the anchor at full stretch: no extra pull.
	FVelocityCase{"FullStretchMovingInwardHasNoExtraPull", FVector(0.f, 0.f, -100.f), FVector(0.f, 0.f, 200.f), FVector2D(2000.f, 1500.f),
		FVector(0.f, 0.f, 190.f + 100.f - 98.f), 550.f},
	// Sideways at full stretch: the dot product is exactly 0, so no extra pull either.
	FVelocityCase{"FullStretchSidewaysHasNoExtraPull", FVector(0.f, 0.f, -100.f), FVector(300.f, 0.f, 0.f), FVector2D(2000.f, 1500.f),
		FVector(285.f, 0.f, 100.f - 98.f), 550.f},
	// (2850, 3800) after friction is 4750 long: capped to 2000 along (0.6, 0.8).
	FVelocityCase{"HorizontalSpeedIsCapped", FVector::ZeroVector, FVector(3000.f, 4000.f, 0.f), FVector2D(2000.f, 1500.f),
		FVector(1200.f, 1600.f, 40.f - 98.f), 480.f},
	// 2000 x 0.95 + 40 - 98 = 1842, capped to 1500.
	FVelocityCase{"UpwardSpeedIsCapped", FVector::ZeroVector, FVector(0.f, 0.f, 2000.f), FVector2D(2000.f, 1500.f),
		FVector(0.f, 0.f, 1500.f), 480.f},
	// Falling is never capped.
	FVelocityCase{"DownwardSpeedIsNotCapped", FVector::ZeroVector, FVector(0.f, 0.f, -5000.f), FVector2D(2000.f, 1500.f),
		FVector(0.f, 0.f, -4750.f + 40.f - 98.f), 480.f},
	FVelocityCase{"ZeroHorizontalCapStopsAnyHorizontalSpeed", FVector::ZeroVector, FVector(10.f, -5.f, 0.f), FVector2D(0.f, 1500.f),
		FVector(0.f, 0.f, 40.f - 98.f), 480.f},
	FVelocityCase{"ZeroHorizontalCapLeavesZeroHorizontalSpeedAlone", FVector::ZeroVector, FVector(0.f, 0.f, 0.f), FVector2D(0.f, 1500.f),
		FVector(0.f, 0.f, 40.f - 98.f), 480.f}
), [](const testing::TestParamInfo<FVelocityCase>& Info) { return std::string(Info.param.Name); });

TEST(GrapplingHook, BeginSetsFlyingRopeAngleAndDirection)
{
	FHookFixture Fixture;
	Fixture.Movement->hookAngle = 33.f;
	Fixture.Movement->Velocity = FVector(7.f, 8.f, 9.f);
	Fixture.Movement->BeginGrapple();
	EXPECT_EQ(Fixture.Movement->MovementMode, MOVE_Flying);
	EXPECT_EQ(Fixture.Movement->hookAngle, 0.f);
	EXPECT_FLOAT_EQ(Fixture.Movement->CurrentRopeLength, 500.f);
	EXPECT_EQ(Fixture.Movement->LastHookDirection, FVector(0.f, 0.f, 1.f));
	EXPECT_EQ(Fixture.Movement->Velocity, FVector(7.f, 8.f, 9.f));
}

TEST(GrapplingHook, StartThenStopBeforeTheNextUpdateDoesNothing)
{
	FHookFixture Fixture;
	Fixture.Movement->SetMovementMode(MOVE_Falling);
	Fixture.Movement->StartHookMovement();
	Fixture.Movement->StopHookMovement();
	Fixture.Movement->TickGrapple(0.1f);
	EXPECT_EQ(Fixture.Movement->MovementMode, MOVE_Falling);
	EXPECT_EQ(Fixture.HookEnds(), 0);
	EXPECT_FALSE(Fixture.Movement->bWasHooked);
}

TEST(GrapplingHook, StartWhileHookedDoesNotRestart)
{
	FHookFixture Fixture;
	Fixture.Movement->StartHookMovement();
	Fixture.Movement->TickGrapple(0.1f);
	Fixture.Movement->StartHookMovement();
	Fixture.Movement->TickGrapple(0.1f);
	EXPECT_FLOAT_EQ(Fixture.Movement->CurrentRopeLength, 480.f);
}

TEST(GrapplingHook, StopEndsTheHookOnceAtTheNextUpdate)
{
	FHookFixture Fixture;
	Fixture.Movement->StartHookMovement();
	Fixture.Movement->TickGrapple(0.1f);
	Fixture.Movement->StopHookMovement();
	EXPECT_EQ(Fixture.HookEnds(), 0);
	Fixture.Movement->TickGrapple(0.1f);
	EXPECT_EQ(Fixture.HookEnds(), 1);
	EXPECT_EQ(Fixture.Movement->MovementMode, MOVE_Falling);
	Fixture.Movement->TickGrapple(0.1f);
	EXPECT_EQ(Fixture.HookEnds(), 1);
}

struct FReleaseCase
{
	const char* Name;
	float MinDistance;
	FVector Anchor;
	bool bReleased;
};

void PrintTo(const FReleaseCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

class GrappleReleaseByDistance : public testing::TestWithParam<FReleaseCase>
{
};

TEST_P(GrappleReleaseByDistance, LetsGoAtOrBelowTheMinimumDistance)
{
	const FReleaseCase& Case = GetParam();
	FHookFixture Fixture;
	Fixture.Movement->grappleMinDistance = Case.MinDistance;
	Fixture.Movement->hookedPoint = Case.Anchor;
	Fixture.Movement->StartHookMovement();
	Fixture.Movement->TickGrapple(0.1f);
	EXPECT_EQ(!Fixture.Movement->bIsHooked, Case.bReleased);
	EXPECT_EQ(Fixture.HookEnds(), Case.bReleased ? 1 : 0);
	if (Case.bReleased)
	{
		EXPECT_FALSE(Fixture.Movement->bWasHooked);
		EXPECT_EQ(Fixture.Movement->MovementMode, MOVE_Falling);
		// Released by distance: the angle and direction stay as the begin left them.
		EXPECT_EQ(Fixture.Movement->hookAngle, 0.f);
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, GrappleReleaseByDistance, testing::Values(
	FReleaseCase{"ExactlyAtTheMinimumDistance", 500.f, FVector(0.f, 0.f, 500.f), true},
	FReleaseCase{"JustBeyondTheMinimumDistance", 499.f, FVector(0.f, 0.f, 500.f), false},
	FReleaseCase{"AtTheAnchor", 0.f, FVector::ZeroVector, true},
	FReleaseCase{"AtTheAnchorWithANegativeMinimum", -1.f, FVector::ZeroVector, false}
), [](const testing::TestParamInfo<FReleaseCase>& Info) { return std::string(Info.param.Name); });

TEST(GrapplingHook, ReleaseByAngleAddsTheLastAngleAndStoresTheDirection)
{
	FHookFixture Fixture;
	Fixture.Movement->grappleMaxAngle = 60.f;
	Fixture.Movement->StartHookMovement();
	Fixture.Movement->TickGrapple(0.1f);
	// Swing the anchor a quarter turn: the update sweeps 90 degrees and lets go.
	Fixture.Movement->hookedPoint = FVector(500.f, 0.f, 0.f);
	Fixture.Movement->Velocity = FVector::ZeroVector;
	Fixture.Movement->TickGrapple(0.1f);
	EXPECT_FALSE(Fixture.Movement->bIsHooked);
	EXPECT_NEAR(Fixture.Movement->hookAngle, 90.f, 1e-3f);
	EXPECT_EQ(Fixture.Movement->LastHookDirection, FVector(1.f, 0.f, 0.f));
	EXPECT_EQ(Fixture.HookEnds(), 1);
	// The velocity changes of the update stay after the release: friction, spring along +X, gravity.
	EXPECT_NEAR(Fixture.Movement->Velocity.X, 40.f, 1e-3f);
	EXPECT_NEAR(Fixture.Movement->Velocity.Z, -98.f, 1e-3f);
}

TEST(GrapplingHook, ZeroStretchNeverShortensTheRopeBelowTheDistanceNorPulls)
{
	FHookFixture Fixture;
	Fixture.Movement->grappleStretch = 0.f;
	Fixture.Movement->StartHookMovement();
	Fixture.Movement->Velocity = FVector::ZeroVector;
	Fixture.Movement->TickGrapple(0.1f);
	EXPECT_FLOAT_EQ(Fixture.Movement->CurrentRopeLength, 500.f);
	EXPECT_NEAR(Fixture.Movement->Velocity.Z, -98.f, 1e-4f);
}

TEST(GrapplingHook, MovingTheAnchorKeepsTheRope)
{
	FHookFixture Fixture;
	Fixture.Movement->StartHookMovement();
	Fixture.Movement->TickGrapple(0.1f);
	Fixture.Movement->hookedPoint = FVector(0.f, 0.f, 300.f);
	Fixture.Movement->Velocity = FVector::ZeroVector;
	Fixture.Movement->TickGrapple(0.1f);
	// Rope 480 is longer than the new distance 300: no spring pull, only gravity.
	EXPECT_FLOAT_EQ(Fixture.Movement->CurrentRopeLength, 480.f);
	EXPECT_NEAR(Fixture.Movement->Velocity.Z, -98.f, 1e-4f);
}
