// The world's collision queries by channel: line traces, sweeps of boxes, spheres and capsules, and
// overlap tests, against level boxes and a character's capsule, with the hit record they fill.
#include <gtest/gtest.h>
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "Headless/HeadlessSession.h"
#include "GameFramework/Character.h"
#include "Components/BoxComponent.h"
#include "Components/CapsuleComponent.h"

namespace
{
// Builds a small level for each test, casts shapes through it and compares the returned hit record
// with distances worked out from the geometry. The fixture lays out two lanes from near the origin
// at z = 100: along +X a trace meets the wall and then the far box, along -Y it meets the
// character's capsule. Tests change responses, ignore lists or collision settings on their own
// fixture, so nothing carries over between them. Expected numbers depend on the fixture's
// positions and extents, so moving anything there shifts them throughout.
const FName WallTag(TEXT("Wall"));

// A wall (tagged) whose near face is the plane x = 450, a box behind it spawned before it, and a
// character standing at y = -600.
struct FQueryWorld
{
	// Members initialise in declaration order, and the machine reference is taken from the
	// session, so the session has to stay above it.
	FHeadlessSession Session{1};
	FMachine& Machine = Session.AddStandalone(60.f);
	UWorld* World = nullptr;
	AActor* FarBox = nullptr;
	AActor* Wall = nullptr;
	ACharacter* Character = nullptr;

	FQueryWorld()
	{
		// Extents are half sizes, so this box spans x = 750 to 850. Spawning it before the wall
		// means a query that returned the first box added would give the wrong answer.
		FarBox = Machine.AddBox(FVector(800.f, 0.f, 100.f), FVector(50.f, 200.f, 100.f));
		Wall = Machine.AddBox(FVector(500.f, 0.f, 100.f), FVector(50.f, 200.f, 100.f), FRotator::ZeroRotator, {WallTag});
		Machine.BeginPlay();
		World = Machine.GetWorld();
		FActorSpawnParameters Params;
		// The character must stand exactly at the given location, because the expected distances
		// are measured to its capsule; this setting spawns it there whatever it touches.
		Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
		Character = World->SpawnActor<ACharacter>(ACharacter::StaticClass(), FVector(0.f, -600.f, 100.f), FRotator::ZeroRotator, Params);
	}

	UPrimitiveComponent* WallBox() const { return Cast<UPrimitiveComponent>(Wall->GetRootComponent()); }
};

// The tolerance applies to each axis separately, not to the length of the difference. The checks
// don't abort, so one failure still shows the other axes.
void ExpectVectorNear(const FVector& Actual, const FVector& Expected, float Tolerance = 1e-3f)
{
	EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
	EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
	EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
}
} // namespace

TEST(CollisionQuery, LineTraceFillsTheHitRecordOfTheNearestBlockingHit)
{
	FQueryWorld Fixture;
	const FVector Start(0.f, 0.f, 100.f);
	const FVector End(1000.f, 0.f, 100.f);
	FHitResult Hit;
	// A miss must end the test here, since the hit actor is dereferenced further down.
	ASSERT_TRUE(Fixture.World->LineTraceSingleByChannel(Hit, Start, End, ECC_WorldStatic));
	EXPECT_TRUE(Hit.bBlockingHit);
	EXPECT_FALSE(Hit.bStartPenetrating);
	// The wall is registered after the far box but is nearer.
	EXPECT_EQ(Hit.GetActor(), Fixture.Wall);
	EXPECT_EQ(Hit.GetComponent(), Fixture.WallBox());
	EXPECT_TRUE(Hit.GetActor()->ActorHasTag(WallTag));
	EXPECT_NEAR(Hit.Distance, 450.f, 1e-3f);
	// Time is the fraction of the path covered: 450 of 1000 units gives 0.45.
	EXPECT_NEAR(Hit.Time, 0.45f, 1e-6f);
	ExpectVectorNear(Hit.Location, FVector(450.f, 0.f, 100.f));
	ExpectVectorNear(Hit.ImpactPoint, FVector(450.f, 0.f, 100.f));
	ExpectVectorNear(Hit.Normal, FVector(-1.f, 0.f, 0.f), 1e-6f);
	ExpectVectorNear(Hit.ImpactNormal, FVector(-1.f, 0.f, 0.f), 1e-6f);
	EXPECT_EQ(Hit.TraceStart, Start);
	EXPECT_EQ(Hit.TraceEnd, End);
	EXPECT_TRUE(Fixture.World->LineTraceTestByChannel(Start, End, ECC_WorldStatic));
}

TEST(CollisionQuery, LineTraceFiltersByChannelResponsesAndIgnoredActors)
{
	FQueryWorld Fixture;
	const FVector Start(0.f, 0.f, 100.f);
	const FVector ToWall(1000.f, 0.f, 100.f);
	const FVector ToCharacter(0.f, -1000.f, 100.f);
	struct FCase
	{
		const TCHAR* Name;
		FVector End;
		ECollisionChannel Channel;
		bool bIgnoreWall;
		bool bQueryIgnoresWorldStatic;
		// Null: no blocking hit.
		AActor* FQueryWorld::*Expected;
		// Also tells the two kinds of null Expected apart: a positive distance means the character
		// must be hit, zero means nothing may be hit.
		float ExpectedDistance;
	};
	const FCase Cases[] = {
		{TEXT("wall on world static"), ToWall, ECC_WorldStatic, false, false, &FQueryWorld::Wall, 450.f},
		{TEXT("ignored wall: the box behind it"), ToWall, ECC_WorldStatic, true, false, &FQueryWorld::FarBox, 750.f},
		{TEXT("query ignores world static objects"), ToWall, ECC_WorldStatic, false, true, nullptr, 0.f},
		{TEXT("capsule blocks world static"), ToCharacter, ECC_WorldStatic, false, false, nullptr, 566.f},
		{TEXT("pawns ignore visibility"), ToCharacter, ECC_Visibility, false, false, nullptr, 0.f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		FCollisionQueryParams Params(FName(TEXT("Test")), false, Case.bIgnoreWall ? Fixture.Wall : nullptr);
		FCollisionResponseParams Responses;
		if (Case.bQueryIgnoresWorldStatic)
		{
			// A block needs both sides to agree. Here the query itself refuses world static
			// objects, so the ray passes both boxes; in the visibility case it is the capsule that
			// refuses the channel.
			Responses.CollisionResponse.SetResponse(ECC_WorldStatic, ECR_Ignore);
		}
		FHitResult Hit;
		const bool bHit = Fixture.World->LineTraceSingleByChannel(Hit, Start, Case.End, Case.Channel, Params, Responses);
		EXPECT_EQ(bHit, Hit.bBlockingHit);
		// The character case has a null member pointer and distance 566: the capsule's centre is
		// 600 away and its radius is 34, so its side is met at 600 - 34.
		AActor* Expected = Case.Expected ? Fixture.*Case.Expected : (Case.ExpectedDistance > 0.f ? static_cast<AActor*>(Fixture.Character) : nullptr);
		EXPECT_EQ(Hit.GetActor(), Expected);
		if (Expected)
		{
			EXPECT_NEAR(Hit.Distance, Case.ExpectedDistance, 1e-3f);
			// What a wall probe checks: only the wall carries the tag.
			EXPECT_EQ(Hit.GetActor()->ActorHasTag(WallTag), Expected == Fixture.Wall);
		}
		else
		{
			// A miss reads as the full path, Time 1, with Distance 0. Distance alone therefore
			// can't tell a miss from a hit at the start, which has Time 0.
			EXPECT_EQ(Hit.Time, 1.f);
			EXPECT_EQ(Hit.Distance, 0.f);
		}
	}
}

TEST(CollisionQuery, PrimitiveThatIgnoresTheChannelIsNotHit)
{
	FQueryWorld Fixture;
	// Changes the wall's response to one channel; the far box keeps its own and becomes the
	// nearest hit at this channel.
	Fixture.WallBox()->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
	FHitResult Hit;
	Fixture.World->LineTraceSingleByChannel(Hit, FVector(0.f, 0.f, 100.f), FVector(1000.f, 0.f, 100.f), ECC_Camera);
	EXPECT_EQ(Hit.GetActor(), Fixture.FarBox);
	// Turning collision off removes the wall from queries whatever its responses say, so the trace
	// below uses world static, a channel the change above left alone.
	Fixture.WallBox()->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Fixture.World->LineTraceSingleByChannel(Hit, FVector(0.f, 0.f, 100.f), FVector(1000.f, 0.f, 100.f), ECC_WorldStatic);
	EXPECT_EQ(Hit.GetActor(), Fixture.FarBox);
}

TEST(CollisionQuery, LineTraceStartingInsideABoxHitsAtTheStart)
{
	FQueryWorld Fixture;
	// The wall's centre, 50 units behind its near face.
	const FVector Start(500.f, 0.f, 100.f);
	FHitResult Hit;
	ASSERT_TRUE(Fixture.World->LineTraceSingleByChannel(Hit, Start, FVector(1000.f, 0.f, 100.f), ECC_WorldStatic));
	EXPECT_TRUE(Hit.bStartPenetrating);
	EXPECT_EQ(Hit.GetActor(), Fixture.Wall);
	EXPECT_EQ(Hit.Time, 0.f);
	EXPECT_EQ(Hit.Distance, 0.f);
	ExpectVectorNear(Hit.Location, Start);
	// With no face crossed on the way in, the normal points back against the trace: a +X trace
	// gives -X.
	ExpectVectorNear(Hit.Normal, FVector(-1.f, 0.f, 0.f), 1e-6f);
}

TEST(CollisionQuery, LineTraceAgainstACapsuleAndARotatedBox)
{
	FQueryWorld Fixture;
	FHitResult Hit;
	// Over the capsule's top: its upper hemisphere (centre z = 154) is met at its pole, z = 188.
	ASSERT_TRUE(Fixture.World->LineTraceSingleByChannel(Hit, FVector(0.f, -600.f, 400.f), FVector(0.f, -600.f, 0.f), ECC_WorldStatic));
	EXPECT_EQ(Hit.GetActor(), Fixture.Character);
	EXPECT_EQ(Hit.GetComponent(), Fixture.Character->GetCapsuleComponent());
	ExpectVectorNear(Hit.ImpactPoint, FVector(0.f, -600.f, 188.f));
	ExpectVectorNear(Hit.Normal, FVector(0.f, 0.f, 1.f), 1e-5f);

	// Added after play has begun, and the next trace must find it without a tick in between.
	AActor* Diamond = Fixture.Machine.AddBox(FVector(0.f, 600.f, 100.f), FVector(50.f, 50.f, 50.f), FRotator(0.f, 45.f, 0.f));
	ASSERT_TRUE(Fixture.World->LineTraceSingleByChannel(Hit, FVector(0.f, 0.f, 100.f), FVector(0.f, 1000.f, 100.f), ECC_WorldStatic));
	EXPECT_EQ(Hit.GetActor(), Diamond);
	// Its corner points at the trace: 50 * sqrt(2) in front of its centre.
	EXPECT_NEAR(Hit.Distance, 600.f - 50.f * FMath::Sqrt(2.f), 1e-2f);
}

TEST(CollisionQuery, SweepsStopTheShapeAtContact)
{
	FQueryWorld Fixture;
	const FVector Start(0.f, 0.f, 100.f);
	const FVector End(1000.f, 0.f, 100.f);
	struct FCase
	{
		const TCHAR* Name;
		FCollisionShape Shape;
		FQuat Rotation;
		// Where the shape's centre stops, which is the face at 450 less the shape's reach along X:
		// 450 - 10 = 440 for the sphere, 450 - 34 = 416 for the upright capsule, and about 435.86
		// for the turned box, whose corner leads by 10 * sqrt(2).
		float ExpectedCentreX;
	};
	const FCase Cases[] = {
		{TEXT("sphere"), FCollisionShape::MakeSphere(10.f), FQuat::Identity, 440.f},
		{TEXT("capsule"), FCollisionShape::MakeCapsule(34.f, 88.f), FQuat::Identity, 416.f},
		{TEXT("box"), FCollisionShape::MakeBox(FVector(10.f, 10.f, 10.f)), FQuat::Identity, 440.f},
		{TEXT("turned box"), FCollisionShape::MakeBox(FVector(10.f, 10.f, 10.f)), FRotator(0.f, 45.f, 0.f).Quaternion(), 450.f - 10.f * FMath::Sqrt(2.f)},
		{TEXT("nearly zero shape is a line"), FCollisionShape::MakeSphere(0.f), FQuat::Identity, 450.f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		FHitResult Hit;
		ASSERT_TRUE(Fixture.World->SweepSingleByChannel(Hit, Start, End, Case.Rotation, ECC_WorldStatic, Case.Shape));
		EXPECT_EQ(Hit.GetActor(), Fixture.Wall);
		EXPECT_NEAR(Hit.Location.X, Case.ExpectedCentreX, 1e-2f);
		// The sweep starts at x = 0, so the distance travelled equals the centre's final X.
		EXPECT_NEAR(Hit.Distance, Case.ExpectedCentreX, 1e-2f);
		EXPECT_NEAR(Hit.Time, Case.ExpectedCentreX / 1000.f, 1e-5f);
		// Location follows the shape's centre, while the impact point lies on the surface that was
		// hit, so it stays at 450 for each shape.
		EXPECT_NEAR(Hit.ImpactPoint.X, 450.f, 1e-2f);
		ExpectVectorNear(Hit.Normal, FVector(-1.f, 0.f, 0.f), 1e-4f);
	}
}

TEST(CollisionQuery, BoxSweepMeetsACapsule)
{
	FQueryWorld Fixture;
	FHitResult Hit;
	ASSERT_TRUE(Fixture.World->SweepSingleByChannel(Hit, FVector(0.f, 0.f, 100.f), FVector(0.f, -1000.f, 100.f), FQuat::Identity, ECC_WorldStatic,
		FCollisionShape::MakeBox(FVector(10.f, 10.f, 10.f))));
	EXPECT_EQ(Hit.GetActor(), Fixture.Character);
	// The capsule's side is at y = -600 + 34 = -566, and the box's centre stops its half size of
	// 10 before that, at -556.
	EXPECT_NEAR(Hit.Location.Y, -556.f, 1e-2f);
	ExpectVectorNear(Hit.Normal, FVector(0.f, 1.f, 0.f), 1e-4f);
	EXPECT_NEAR(Hit.ImpactPoint.Y, -566.f, 1e-2f);
}

TEST(CollisionQuery, SweepOntoAnEdgeReportsTheFaceAsImpactNormal)
{
	FQueryWorld Fixture;
	// A sphere dropping onto the wall's top edge at x = 450, centred 5 cm outside it.
	FHitResult Hit;
	ASSERT_TRUE(Fixture.World->SweepSingleByChannel(Hit, FVector(445.f - 0.f, 0.f, 400.f), FVector(445.f, 0.f, 0.f), FQuat::Identity, ECC_WorldStatic,
		FCollisionShape::MakeSphere(10.f)));
	EXPECT_EQ(Hit.GetActor(), Fixture.Wall);
	// At contact the centre is 5 units to the side of the edge and sqrt(10 * 10 - 5 * 5) = 8.66
	// above it. Dividing by the radius gives the normal (-0.5, 0, 0.866) expected below.
	ExpectVectorNear(Hit.ImpactPoint, FVector(450.f, 0.f, 200.f), 1e-2f);
	// Contact normal from the edge to the centre; the impact normal is the top face.
	ExpectVectorNear(Hit.Normal, FVector(-0.5f, 0.f, FMath::Sqrt(0.75f)), 1e-3f);
	ExpectVectorNear(Hit.ImpactNormal, FVector(0.f, 0.f, 1.f), 1e-6f);
}

TEST(CollisionQuery, SweepStartingInsideReportsTheWayOut)
{
	FQueryWorld Fixture;
	FHitResult Hit;
	// A sphere of radius 10 centred 5 cm inside the wall's face.
	ASSERT_TRUE(Fixture.World->SweepSingleByChannel(Hit, FVector(455.f, 0.f, 100.f), FVector(0.f, 0.f, 100.f), FQuat::Identity, ECC_WorldStatic,
		FCollisionShape::MakeSphere(10.f)));
	EXPECT_TRUE(Hit.bStartPenetrating);
	EXPECT_EQ(Hit.Time, 0.f);
	// Getting out takes the 5 units back to the face plus the radius of 10, which leaves the
	// sphere just touching with its centre at x = 440.
	EXPECT_NEAR(Hit.PenetrationDepth, 15.f, 1e-3f);
	// The sweep itself runs towards -X, so this normal points along the motion. It is the shortest
	// way out of the wall, not the reverse of the sweep direction that a line starting inside
	// reports.
	ExpectVectorNear(Hit.Normal, FVector(-1.f, 0.f, 0.f), 1e-5f);
}

TEST(CollisionQuery, OverlapTestCountsOnlyRealOverlaps)
{
	FQueryWorld Fixture;
	const FQuat Identity = FQuat::Identity;
	struct FCase
	{
		const TCHAR* Name;
		FVector Position;
		FCollisionShape Shape;
		FQuat Rotation;
		// Touching is not overlapping: a sphere reaching 440 + 10 = 450 is out, one reaching 451
		// is in. The turned box reaches 430 + 20 * sqrt(2) = 458.3, though unturned it would just
		// touch at 450. The two capsules' axes are 60 apart, less than their radii's sum of 68.
		// The default shape has no volume, so it overlaps nothing even at the wall's centre.
		bool bExpected;
	};
	const FCase Cases[] = {
		{TEXT("sphere touching the face"), FVector(440.f, 0.f, 100.f), FCollisionShape::MakeSphere(10.f), Identity, false},
		{TEXT("sphere a little in"), FVector(441.f, 0.f, 100.f), FCollisionShape::MakeSphere(10.f), Identity, true},
		{TEXT("box clear"), FVector(420.f, 0.f, 100.f), FCollisionShape::MakeBox(FVector(20.f, 20.f, 20.f)), Identity, false},
		{TEXT("turned box reaches in"), FVector(430.f, 0.f, 100.f), FCollisionShape::MakeBox(FVector(20.f, 20.f, 20.f)), FRotator(0.f, 45.f, 0.f).Quaternion(), true},
		{TEXT("capsule into the character"), FVector(0.f, -540.f, 100.f), FCollisionShape::MakeCapsule(34.f, 88.f), Identity, true},
		{TEXT("line shapes overlap nothing"), FVector(500.f, 0.f, 100.f), FCollisionShape(), Identity, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		EXPECT_EQ(Fixture.World->OverlapBlockingTestByChannel(Case.Position, Case.Rotation, ECC_WorldStatic, Case.Shape), Case.bExpected);
	}
}
