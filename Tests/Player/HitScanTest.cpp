// Lag-compensated hit-scan: the shot against the capsules of the other player characters, with the
// worked examples of a target of radius 34 and half height 88 standing at (1000, 0, 0).
#include <gtest/gtest.h>
#include "CoreMinimal.h"
#include "CoreUObject.h"
#include "Engine/World.h"
#include "Headless/HeadlessSession.h"
#include "Components/CapsuleComponent.h"
#include "MyCharacter.h"
#include "MyPlayerController.h"
#include "MyPlayerState.h"
#include <cmath>

namespace
{
	// A standalone machine whose local pawn fires the shots. The content classes and start
	// location are set before BeginPlay, because the local pawn fetched afterwards must already be
	// an AMyCharacter.
	struct FShotFixture
	{
		FShotFixture()
			: Session(5)
			, Machine(Session.AddStandalone(60.f))
		{
			FMachineContent Content;
			Content.DefaultPawnClass = AMyCharacter::StaticClass();
			Content.PlayerControllerClass = AMyPlayerController::StaticClass();
			Content.PlayerStateClass = AMyPlayerState::StaticClass();
			Content.PlayerStartLocation = FVector(0.f, 0.f, 0.f);
			Machine.SetContent(Content);
			Machine.BeginPlay();
			Shooter = Machine.GetLocalPawn<AMyCharacter>();
		}
		AMyCharacter* AddTarget(const FVector& Location)
		{
			FActorSpawnParameters Parameters;
			// Spawning must succeed even where capsules overlap, since a refused spawn would
			// return null and the next line dereferences the result.
			Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
			AMyCharacter* Target = Machine.GetWorld()->SpawnActor<AMyCharacter>(Location, FRotator::ZeroRotator, Parameters);
			// Fixing the size here keeps the worked numbers independent of the character's default
			// capsule.
			Target->GetCapsuleComponent()->SetCapsuleSize(34.f, 88.f);
			Target->SetActorLocation(Location);
			return Target;
		}
		// Must stay declared before Machine: members are initialised in declaration order, and
		// Machine is a reference obtained from Session.
		FHeadlessSession Session;
		FMachine& Machine;
		AMyCharacter* Shooter;
	};

	void ExpectVector(const FVector& Actual, const FVector& Expected)
	{
		EXPECT_NEAR(Actual.X, Expected.X, 1e-3f);
		EXPECT_NEAR(Actual.Y, Expected.Y, 1e-3f);
		EXPECT_NEAR(Actual.Z, Expected.Z, 1e-3f);
	}
}

struct FShotCase
{
	const char* Name;
	FVector Start;
	FVector End;
	float TraceRadius;
	bool bHit;
	// Where the shot meets the target's own surface, found by stepping back from ImpactPoint. If
	// the shot passes outside the target's radius and hits only through the trace radius, there is
	// no step back and both points coincide.
	FVector Location;
	// The point of the shot nearest the capsule's axis, not a point on the surface: a shot
	// straight through the axis gives X 1000 here and 966 in Location.
	FVector ImpactPoint;
	FVector Normal;
	// Fraction of the shot at ImpactPoint, so 1000 of 2000 cm gives 0.5. A miss leaves it at 1.
	float Time;
};

void PrintTo(const FShotCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

class HitScanShot : public testing::TestWithParam<FShotCase>
{
};

TEST_P(HitScanShot, HitsTheCapsuleAsWorkedByHand)
{
	const FShotCase& Case = GetParam();
	FShotFixture Fixture;
	AMyCharacter* Target = Fixture.AddTarget(FVector(1000.f, 0.f, 0.f));
	const FHitResult Hit = Fixture.Shooter->FireHitScan(Case.Start, Case.End, Case.TraceRadius);
	EXPECT_EQ(Hit.bBlockingHit, Case.bHit);
	// Distance stays 0 on hits as well, and so does TraceStart at the end of this test, even for
	// cases that start at Y 20 or Z 80. Callers can't rely on either field.
	EXPECT_EQ(Hit.Distance, 0.f);
	EXPECT_FALSE(Hit.bStartPenetrating);
	if (!Case.bHit)
	{
		EXPECT_EQ(Hit.Time, 1.f);
		EXPECT_EQ(Hit.GetActor(), nullptr);
		ExpectVector(Hit.Location, FVector::ZeroVector);
		return;
	}
	EXPECT_EQ(Hit.GetActor(), Target);
	EXPECT_EQ(Hit.GetComponent(), Target->GetCapsuleComponent());
	ExpectVector(Hit.Location, Case.Location);
	ExpectVector(Hit.ImpactPoint, Case.ImpactPoint);
	ExpectVector(Hit.Normal, Case.Normal);
	ExpectVector(Hit.ImpactNormal, Case.Normal);
	// A tighter tolerance than for the vectors because this is a fraction: 1e-6 of a 2000 cm shot
	// is 0.002 cm.
	EXPECT_NEAR(Hit.Time, Case.Time, 1e-6f);
	ExpectVector(Hit.TraceStart, FVector::ZeroVector);
}

// Step back for a shot 20 cm off the axis: 34 x 34 - 20 x 20 = 756, root about 27.5, so the
// surface is met near X 972.5.
static const float Root756 = std::sqrt(756.f);
// The axis ends 88 - 34 = 54 cm above the centre, so a shot at height 80 passes 26 cm from that
// end: 34 x 34 - 26 x 26 = 480, root about 21.9.
static const float Root480 = std::sqrt(480.f);

// A hit needs a distance to the axis strictly below target radius plus trace radius: with 34 + 10
// = 44, a shot at 40 hits and one at 44 misses. At height 89 the distance to the axis end is 35,
// just over 34. The degenerate shot starts inside the capsule and its ends still differ slightly
// as floats, but it is too short to count.
INSTANTIATE_TEST_SUITE_P(Cases, HitScanShot, testing::Values(
	FShotCase{"ThroughTheAxis", FVector(0.f, 0.f, 0.f), FVector(2000.f, 0.f, 0.f), 0.f, true,
		FVector(966.f, 0.f, 0.f), FVector(1000.f, 0.f, 0.f), FVector(-1.f, 0.f, 0.f), 0.5f},
	FShotCase{"OffTheAxis", FVector(0.f, 20.f, 0.f), FVector(2000.f, 20.f, 0.f), 0.f, true,
		FVector(1000.f - Root756, 20.f, 0.f), FVector(1000.f, 20.f, 0.f), FVector(-Root756 / 34.f, 20.f / 34.f, 0.f), 0.5f},
	FShotCase{"ReachedOnlyThroughTheTraceRadius", FVector(0.f, 40.f, 0.f), FVector(2000.f, 40.f, 0.f), 10.f, true,
		FVector(1000.f, 40.f, 0.f), FVector(1000.f, 40.f, 0.f), FVector(0.f, 1.f, 0.f), 0.5f},
	FShotCase{"ExactlyAtTheReachMisses", FVector(0.f, 44.f, 0.f), FVector(2000.f, 44.f, 0.f), 10.f, false,
		FVector::ZeroVector, FVector::ZeroVector, FVector::ZeroVector, 1.f},
	FShotCase{"TheUpperCap", FVector(0.f, 0.f, 80.f), FVector(2000.f, 0.f, 80.f), 0.f, true,
		FVector(1000.f - Root480, 0.f, 80.f), FVector(1000.f, 0.f, 80.f), FVector(-Root480 / 34.f, 0.f, 26.f / 34.f), 0.5f},
	FShotCase{"AboveTheCap", FVector(0.f, 0.f, 89.f), FVector(2000.f, 0.f, 89.f), 0.f, false,
		FVector::ZeroVector, FVector::ZeroVector, FVector::ZeroVector, 1.f},
	FShotCase{"DegenerateShot", FVector(1000.f, 0.f, 0.f), FVector(1000.00005f, 0.f, 0.f), 0.f, false,
		FVector::ZeroVector, FVector::ZeroVector, FVector::ZeroVector, 1.f}
), [](const testing::TestParamInfo<FShotCase>& Info) { return std::string(Info.param.Name); });

TEST(HitScan, TheShotPointNearestTheStartWinsWhateverThePawnOrder)
{
	FShotFixture Fixture;
	// The farther target is spawned first on purpose, so taking the first match in pawn order
	// would give the wrong answer.
	AMyCharacter* Far = Fixture.AddTarget(FVector(1500.f, 0.f, 0.f));
	AMyCharacter* Near = Fixture.AddTarget(FVector(1000.f, 0.f, 0.f));
	EXPECT_EQ(Fixture.Shooter->FireHitScan(FVector::ZeroVector, FVector(3000.f, 0.f, 0.f), 0.f).GetActor(), Near);
	Far->SetActorLocation(FVector(1000.f, 0.f, 0.f));
	// Two targets at the same place: the earlier one in the pawn list.
	EXPECT_EQ(Fixture.Shooter->FireHitScan(FVector::ZeroVector, FVector(3000.f, 0.f, 0.f), 0.f).GetActor(), Far);
}

TEST(HitScan, TheShooterIsNeverHit)
{
	FShotFixture Fixture;
	// The shot starts at the centre of the shooter's own capsule and there is no other target, so
	// any hit could only be the shooter.
	const FVector Inside = Fixture.Shooter->GetActorLocation();
	const FHitResult Hit = Fixture.Shooter->FireHitScan(Inside, Inside + FVector(500.f, 0.f, 0.f), 0.f);
	EXPECT_FALSE(Hit.bBlockingHit);
}

TEST(HitScan, ScaleUsesTheSmallestAbsoluteComponent)
{
	FShotFixture Fixture;
	AMyCharacter* Target = Fixture.AddTarget(FVector(1000.f, 0.f, 0.f));
	// The absolute components are 1, 2 and 0.5, and 0.5 scales both sizes: radius 17, half height
	// 44, leaving 44 - 17 = 27 for the axis.
	Target->GetCapsuleComponent()->SetWorldScale3D(FVector(1.f, -2.f, 0.5f));
	// Radius 17: 16 cm off the axis hits, 17.5 misses; the axis reaches 27 cm above the centre.
	EXPECT_TRUE(Fixture.Shooter->FireHitScan(FVector(0.f, 16.f, 0.f), FVector(2000.f, 16.f, 0.f), 0.f).bBlockingHit);
	EXPECT_FALSE(Fixture.Shooter->FireHitScan(FVector(0.f, 17.5f, 0.f), FVector(2000.f, 17.5f, 0.f), 0.f).bBlockingHit);
	// Height 43 is 16 cm above the axis end and within the radius of 17; height 44.5 is 17.5 cm
	// above it and misses.
	EXPECT_TRUE(Fixture.Shooter->FireHitScan(FVector(0.f, 0.f, 43.f), FVector(2000.f, 0.f, 43.f), 0.f).bBlockingHit);
	EXPECT_FALSE(Fixture.Shooter->FireHitScan(FVector(0.f, 0.f, 44.5f), FVector(2000.f, 0.f, 44.5f), 0.f).bBlockingHit);
}

TEST(HitScan, ZeroScaleTargetIsHitOnlyThroughTheTraceRadius)
{
	FShotFixture Fixture;
	AMyCharacter* Target = Fixture.AddTarget(FVector(1000.f, 0.f, 0.f));
	// One zero component is enough to shrink the capsule to a point. A shot through that point has
	// distance 0, which is not below a reach of 0 but is below a reach of 5.
	Target->GetCapsuleComponent()->SetWorldScale3D(FVector(0.f, 1.f, 1.f));
	EXPECT_FALSE(Fixture.Shooter->FireHitScan(FVector::ZeroVector, FVector(2000.f, 0.f, 0.f), 0.f).bBlockingHit);
	const FHitResult Hit = Fixture.Shooter->FireHitScan(FVector::ZeroVector, FVector(2000.f, 0.f, 0.f), 5.f);
	EXPECT_TRUE(Hit.bBlockingHit);
	// The shot passes exactly through the point, so there is no direction to normalise and the
	// normal must be zero.
	EXPECT_EQ(Hit.Normal, FVector::ZeroVector);
}

TEST(HitScan, WithAPredictionTimeOnTheAuthorityTargetsAreRewound)
{
	FShotFixture Fixture;
	AMyCharacter* Target = Fixture.AddTarget(FVector(1000.f, 500.f, 0.f));
	UWorld* World = Fixture.Machine.GetWorld();
	// It stood on the shot's line half a second ago and has moved away since.
	const float Now = World->GetTimeSeconds();
	// Half a second back falls between the first two entries. Both hold the same location, so the
	// rewound place is exactly (1000, 0, 0) however the two are blended.
	Target->SavedPositions.Add(FSavedPosition(FVector(1000.f, 0.f, 0.f), FRotator::ZeroRotator, Now - 1.f));
	Target->SavedPositions.Add(FSavedPosition(FVector(1000.f, 0.f, 0.f), FRotator::ZeroRotator, Now - 0.4f));
	Target->SavedPositions.Add(FSavedPosition(FVector(1000.f, 500.f, 0.f), FRotator::ZeroRotator, Now - 0.1f));
	FHitResult Rewound;
	// Called directly so that the test can choose the prediction time of 0.5.
	Fixture.Shooter->TraceHitScanAgainstCharacters(FVector::ZeroVector, FVector(2000.f, 0.f, 0.f), 0.f, Rewound, 0.5f);
	EXPECT_EQ(Rewound.GetActor(), Target);
	// Standalone play has no prediction time: the current location counts.
	EXPECT_FALSE(Fixture.Shooter->FireHitScan(FVector::ZeroVector, FVector(2000.f, 0.f, 0.f), 0.f).bBlockingHit);
	// Without authority nothing is rewound.
	Fixture.Shooter->Role = ROLE_AutonomousProxy;
	// A fresh result, so the hit from the rewound trace cannot carry over. The arguments and
	// history are the same as before; only the shooter's role has changed.
	FHitResult NotRewound;
	Fixture.Shooter->TraceHitScanAgainstCharacters(FVector::ZeroVector, FVector(2000.f, 0.f, 0.f), 0.f, NotRewound, 0.5f);
	EXPECT_FALSE(NotRewound.bBlockingHit);
	Fixture.Shooter->Role = ROLE_Authority;
}
