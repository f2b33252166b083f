// Ray, sweep and overlap queries between boxes and upright capsules: exact contacts, the touching band
// and agreement with an independent distance oracle on boxes of any rotation.
#include "Physics/ShapeQueries.h"

#include "Math/Rotator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace
{
void ExpectVectorNear(const FVector& Actual, const FVector& Expected, float Tolerance)
{
	EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
	EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
	EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
}

FShapeBox MakeBox(const FVector& Center, const FVector& HalfExtent, float Yaw = 0.f)
{
	FShapeBox Box;
	Box.Center = Center;
	Box.HalfExtent = HalfExtent;
	Box.Rotation = FRotator(0.f, Yaw, 0.f).Quaternion();
	return Box;
}

FVector LocalAxis(int32 Axis, float Sign)
{
	return FVector(Axis == 0 ? Sign : 0.f, Axis == 1 ? Sign : 0.f, Axis == 2 ? Sign : 0.f);
}

// A character-sized capsule: the inner segment is 54 either side of the centre.
constexpr float CharRadius = 34.f;
constexpr float CharHalfHeight = 88.f;

// Floor whose top face is z = 0.
FShapeBox MakeFloor(float Yaw = 0.f)
{
	return MakeBox(FVector(0.f, 0.f, -50.f), FVector(500.f, 500.f, 50.f), Yaw);
}
} // namespace

TEST(ShapeQueries, RaycastBoxHitsEachFaceAtExactDistanceAndNormal)
{
	const FVector Center(10.f, -20.f, 30.f);
	const FVector Half(50.f, 40.f, 30.f);
	for (float Yaw : {0.f, 51.f})
	{
		const FShapeBox Box = MakeBox(Center, Half, Yaw);
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			for (float Sign : {1.f, -1.f})
			{
				SCOPED_TRACE(testing::Message() << "yaw " << Yaw << " axis " << Axis << " sign " << Sign);
				// Enter 100 before the face, off the face centre, and run 400 straight through.
				const FVector Normal = Box.Rotation.RotateVector(LocalAxis(Axis, Sign));
				const FVector Lateral = Box.Rotation.RotateVector(LocalAxis((Axis + 1) % 3, 0.5f * Half[(Axis + 1) % 3]));
				const FVector FacePoint = Center + Normal * Half[Axis] + Lateral;
				const FVector Start = FacePoint + Normal * 100.f;
				const FShapeHit Hit = RaycastBox(Start, Start - Normal * 400.f, Box);
				ASSERT_TRUE(Hit.bHit);
				EXPECT_FALSE(Hit.bStartPenetrating);
				if (Yaw == 0.f)
				{
					EXPECT_EQ(Hit.Time, 0.25f);
					EXPECT_EQ(Hit.Normal, Normal);
					EXPECT_EQ(Hit.ImpactPoint, FacePoint);
				}
				else
				{
					EXPECT_NEAR(Hit.Time, 0.25f, 1e-6f);
					ExpectVectorNear(Hit.Normal, Normal, 1e-6f);
					ExpectVectorNear(Hit.ImpactPoint, FacePoint, 1e-4f);
				}
				EXPECT_EQ(Hit.Location, Hit.ImpactPoint);
				EXPECT_NEAR(Hit.Normal.Size(), 1.f, 1e-6f);
			}
		}
	}
}

TEST(ShapeQueries, RaycastBoxFromInsideStartsPenetratingAgainstItsDirection)
{
	const FShapeBox Box = MakeBox(FVector(0.f, 0.f, 0.f), FVector(50.f, 50.f, 50.f), 30.f);
	const FVector Start(10.f, 5.f, -3.f);

	const FShapeHit Hit = RaycastBox(Start, FVector(10.f, 200.f, -3.f), Box);
	ASSERT_TRUE(Hit.bHit);
	EXPECT_TRUE(Hit.bStartPenetrating);
	EXPECT_EQ(Hit.Time, 0.f);
	EXPECT_EQ(Hit.Location, Start);
	EXPECT_EQ(Hit.Normal, FVector(0.f, -1.f, 0.f));

	const FShapeHit Still = RaycastBox(Start, Start, Box);
	EXPECT_TRUE(Still.bStartPenetrating);
	EXPECT_EQ(Still.Normal, FVector(0.f, 0.f, 1.f));
}

TEST(ShapeQueries, RaycastBoxMisses)
{
	const FShapeBox Box = MakeBox(FVector(0.f, 0.f, 0.f), FVector(50.f, 50.f, 50.f));
	struct FCase
	{
		const char* Name;
		FVector Start;
		FVector End;
	};
	const FCase Cases[] = {
		{"passes beside", FVector(-100.f, 50.5f, 0.f), FVector(100.f, 50.5f, 0.f)},
		{"stops short", FVector(-100.f, 0.f, 0.f), FVector(-50.5f, 0.f, 0.f)},
		{"points away", FVector(-100.f, 0.f, 0.f), FVector(-200.f, 0.f, 0.f)},
		{"zero length outside", FVector(-100.f, 0.f, 0.f), FVector(-100.f, 0.f, 0.f)},
		{"leaves from the surface", FVector(-50.f, 0.f, 0.f), FVector(-100.f, 0.f, 0.f)},
		{"diagonal past a corner", FVector(-100.f, 10.f, 0.f), FVector(10.f, 120.f, 0.f)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FShapeHit Hit = RaycastBox(Case.Start, Case.End, Box);
		EXPECT_FALSE(Hit.bHit);
		EXPECT_EQ(Hit.Time, 1.f);
		EXPECT_EQ(Hit.Location, Case.End);
	}
}

TEST(ShapeQueries, RaycastCapsuleHitsCylinderAndCap)
{
	FShapeCapsule Capsule;
	Capsule.Center = FVector(0.f, 0.f, 100.f);
	Capsule.Radius = 30.f;
	Capsule.HalfHeight = 80.f; // inner segment z in [50, 150]

	const FShapeHit Side = RaycastCapsule(FVector(-100.f, 0.f, 120.f), FVector(100.f, 0.f, 120.f), Capsule);
	ASSERT_TRUE(Side.bHit);
	EXPECT_FLOAT_EQ(Side.Time, 0.35f);
	ExpectVectorNear(Side.ImpactPoint, FVector(-30.f, 0.f, 120.f), 1e-4f);
	ExpectVectorNear(Side.Normal, FVector(-1.f, 0.f, 0.f), 1e-6f);

	// Straight down onto the top hemisphere, 10 off the axis.
	const float CapZ = 150.f + std::sqrt(30.f * 30.f - 10.f * 10.f);
	const FShapeHit Cap = RaycastCapsule(FVector(10.f, 0.f, 300.f), FVector(10.f, 0.f, 0.f), Capsule);
	ASSERT_TRUE(Cap.bHit);
	EXPECT_NEAR(Cap.Time, (300.f - CapZ) / 300.f, 1e-6f);
	ExpectVectorNear(Cap.ImpactPoint, FVector(10.f, 0.f, CapZ), 1e-4f);
	ExpectVectorNear(Cap.Normal, FVector(10.f, 0.f, CapZ - 150.f) / 30.f, 1e-5f);

	// Just above the top of the cylinder, beside the cap: misses although it is within the radius of
	// the inner segment's infinite line.
	EXPECT_FALSE(RaycastCapsule(FVector(-100.f, 25.f, 175.f), FVector(100.f, 25.f, 175.f), Capsule).bHit);

	const FShapeHit Inside = RaycastCapsule(FVector(0.f, 0.f, 60.f), FVector(0.f, 0.f, 400.f), Capsule);
	EXPECT_TRUE(Inside.bStartPenetrating);
	EXPECT_EQ(Inside.Normal, FVector(0.f, 0.f, -1.f));
}

TEST(ShapeQueries, CapsuleSweepLandsOnFloor)
{
	for (float Yaw : {0.f, 30.f})
	{
		SCOPED_TRACE(testing::Message() << "floor yaw " << Yaw);
		const FShapeHit Hit = SweepCapsuleBox(FVector(0.f, 0.f, 200.f), FVector(0.f, 0.f, 50.f), CharRadius, CharHalfHeight, MakeFloor(Yaw));
		ASSERT_TRUE(Hit.bHit);
		EXPECT_FALSE(Hit.bStartPenetrating);
		EXPECT_FLOAT_EQ(Hit.Time, 112.f / 150.f);
		ExpectVectorNear(Hit.Location, FVector(0.f, 0.f, CharHalfHeight), 1e-4f);
		EXPECT_EQ(Hit.Normal, FVector(0.f, 0.f, 1.f));
		ExpectVectorNear(Hit.ImpactPoint, FVector(0.f, 0.f, 0.f), 1e-4f);
	}
}

TEST(ShapeQueries, CapsuleSweepIntoWallAtAnAngle)
{
	// Wall face at x = 150, the capsule's side touches it when its centre reaches x = 110.
	const FShapeBox Wall = MakeBox(FVector(200.f, 0.f, 100.f), FVector(50.f, 500.f, 200.f));
	const FShapeHit Hit = SweepCapsuleBox(FVector(0.f, 0.f, 100.f), FVector(200.f, 100.f, 100.f), 40.f, 90.f, Wall);
	ASSERT_TRUE(Hit.bHit);
	EXPECT_FLOAT_EQ(Hit.Time, 0.55f);
	ExpectVectorNear(Hit.Location, FVector(110.f, 55.f, 100.f), 1e-4f);
	EXPECT_EQ(Hit.Normal, FVector(-1.f, 0.f, 0.f));
	ExpectVectorNear(Hit.ImpactPoint, FVector(150.f, 55.f, 100.f), 1e-4f);

	// The same wall turned by 51 degrees about its centre, approached along its face normal.
	const FShapeBox Turned = MakeBox(Wall.Center, Wall.HalfExtent, 51.f);
	const FVector Normal = Turned.Rotation.RotateVector(FVector(-1.f, 0.f, 0.f));
	const FVector Along = Turned.Rotation.RotateVector(FVector(0.f, 1.f, 0.f));
	const FVector Start = Turned.Center + Normal * 200.f + Along * 30.f;
	const FShapeHit TurnedHit = SweepCapsuleBox(Start, Start - Normal * 200.f + Along * 50.f, 40.f, 90.f, Turned);
	ASSERT_TRUE(TurnedHit.bHit);
	EXPECT_NEAR(TurnedHit.Time, 110.f / 200.f, 1e-6f);
	ExpectVectorNear(TurnedHit.Normal, Normal, 1e-6f);
}

TEST(ShapeQueries, SweepAlongFaceDoesNotHit)
{
	const FShapeBox Floor = MakeFloor();
	const FShapeBox TurnedWall = MakeBox(FVector(0.f, 0.f, 100.f), FVector(50.f, 400.f, 200.f), 51.f);
	const FVector WallNormal = TurnedWall.Rotation.RotateVector(FVector(1.f, 0.f, 0.f));
	const FVector WallAlong = TurnedWall.Rotation.RotateVector(FVector(0.f, 1.f, 0.f));
	struct FCase
	{
		const char* Name;
		FShapeBox Box;
		FVector Start;
		FVector Delta;
	};
	const FVector BesideWall = TurnedWall.Center + WallNormal * (50.f + CharRadius + ShapeSkinDistance) - WallAlong * 200.f;
	const FVector TouchingWall = TurnedWall.Center + WallNormal * (50.f + CharRadius) - WallAlong * 200.f;
	const FCase Cases[] = {
		{"over floor at skin distance", Floor, FVector(0.f, 0.f, CharHalfHeight + ShapeSkinDistance), FVector(300.f, 120.f, 0.f)},
		{"over floor touching", Floor, FVector(0.f, 0.f, CharHalfHeight), FVector(300.f, 120.f, 0.f)},
		{"rising off the floor", Floor, FVector(0.f, 0.f, CharHalfHeight), FVector(300.f, 0.f, 5.f)},
		{"over the floor's edge", Floor, FVector(450.f, 0.f, CharHalfHeight + ShapeSkinDistance), FVector(200.f, 0.f, 0.f)},
		{"beside turned wall at skin distance", TurnedWall, BesideWall, WallAlong * 400.f},
		{"beside turned wall touching", TurnedWall, TouchingWall, WallAlong * 400.f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FShapeHit Hit = SweepCapsuleBox(Case.Start, Case.Start + Case.Delta, CharRadius, CharHalfHeight, Case.Box);
		EXPECT_FALSE(Hit.bHit);
		EXPECT_EQ(Hit.Time, 1.f);
	}
}

TEST(ShapeQueries, SweepStartingWithinContactToleranceIsTouchingNotPenetrating)
{
	const FShapeBox Floor = MakeFloor();
	const FVector Resting(0.f, 0.f, CharHalfHeight - 0.5f * ShapeContactTolerance);

	const FShapeHit Slide = SweepCapsuleBox(Resting, Resting + FVector(100.f, 0.f, 0.f), CharRadius, CharHalfHeight, Floor);
	EXPECT_FALSE(Slide.bHit);

	const FShapeHit Press = SweepCapsuleBox(Resting, Resting + FVector(100.f, 0.f, -10.f), CharRadius, CharHalfHeight, Floor);
	ASSERT_TRUE(Press.bHit);
	EXPECT_FALSE(Press.bStartPenetrating);
	EXPECT_EQ(Press.Time, 0.f);
	EXPECT_EQ(Press.Location, Resting);
	EXPECT_EQ(Press.Normal, FVector(0.f, 0.f, 1.f));

	// Resting within the band right at the floor's edge (x = 500), where the start is also within the
	// radius of the edge itself: walking back over the floor or off it must not snag on the edge.
	const FVector AtEdge(499.8f, 0.f, Resting.Z);
	EXPECT_FALSE(SweepCapsuleBox(AtEdge, AtEdge + FVector(-100.f, 0.f, 0.f), CharRadius, CharHalfHeight, Floor).bHit);
	EXPECT_FALSE(SweepCapsuleBox(AtEdge, AtEdge + FVector(100.f, 0.f, 0.f), CharRadius, CharHalfHeight, Floor).bHit);

	const FVector Sunk(0.f, 0.f, CharHalfHeight - 2.f * ShapeContactTolerance);
	const FShapeHit Deep = SweepCapsuleBox(Sunk, Sunk + FVector(100.f, 0.f, 0.f), CharRadius, CharHalfHeight, Floor);
	ASSERT_TRUE(Deep.bHit);
	EXPECT_TRUE(Deep.bStartPenetrating);
	EXPECT_NEAR(Deep.PenetrationDepth, 2.f * ShapeContactTolerance, 1e-5f);
	EXPECT_EQ(Deep.Normal, FVector(0.f, 0.f, 1.f));
}

TEST(ShapeQueries, CapsuleSweepIntoEdgeAndCorner)
{
	const FShapeBox Box = MakeBox(FVector(0.f, 0.f, 0.f), FVector(50.f, 50.f, 50.f));

	// The bottom hemisphere (centre 20 below the capsule centre) passes 6 above the top edge at x = 50
	// and meets it when 8 short of it horizontally.
	const FShapeHit Edge = SweepCapsuleBox(FVector(100.f, 0.f, 76.f), FVector(0.f, 0.f, 76.f), 10.f, 30.f, Box);
	ASSERT_TRUE(Edge.bHit);
	EXPECT_NEAR(Edge.Time, 0.42f, 1e-6f);
	ExpectVectorNear(Edge.Location, FVector(58.f, 0.f, 76.f), 1e-4f);
	ExpectVectorNear(Edge.Normal, FVector(0.8f, 0.f, 0.6f), 1e-6f);
	ExpectVectorNear(Edge.ImpactPoint, FVector(50.f, 0.f, 50.f), 1e-4f);

	// The bottom hemisphere heads straight for the corner along the diagonal.
	const FShapeHit Corner = SweepCapsuleBox(FVector(100.f, 100.f, 120.f), FVector(0.f, 0.f, 20.f), 10.f, 30.f, Box);
	ASSERT_TRUE(Corner.bHit);
	EXPECT_NEAR(Corner.Time, (50.f - 10.f / std::sqrt(3.f)) / 100.f, 1e-6f);
	ExpectVectorNear(Corner.Normal, FVector(1.f, 1.f, 1.f) / std::sqrt(3.f), 1e-6f);
	ExpectVectorNear(Corner.ImpactPoint, FVector(50.f, 50.f, 50.f), 1e-4f);
}

TEST(ShapeQueries, OverlapGivesMinimumPushOut)
{
	const FShapeBox Floor = MakeFloor();
	FShapeCapsule Sunk;
	Sunk.Center = FVector(0.f, 0.f, CharHalfHeight - 5.f);
	Sunk.Radius = CharRadius;
	Sunk.HalfHeight = CharHalfHeight;

	const FShapeOverlap Overlap = OverlapCapsuleBox(Sunk, Floor);
	ASSERT_TRUE(Overlap.bOverlapping);
	EXPECT_NEAR(Overlap.PenetrationDepth, 5.f, 1e-5f);
	EXPECT_EQ(Overlap.Normal, FVector(0.f, 0.f, 1.f));

	FShapeCapsule Pushed = Sunk;
	Pushed.Center = Sunk.Center + Overlap.Normal * Overlap.PenetrationDepth;
	EXPECT_FALSE(OverlapCapsuleBox(Pushed, Floor).bOverlapping);
	Pushed.Center.Z -= 0.01f;
	EXPECT_TRUE(OverlapCapsuleBox(Pushed, Floor).bOverlapping);

	// Centre inside the box near its +X side: out through that side, the radius included.
	FShapeCapsule Buried;
	Buried.Center = FVector(90.f, 0.f, 0.f);
	Buried.Radius = 10.f;
	Buried.HalfHeight = 30.f;
	const FShapeOverlap Deep = OverlapCapsuleBox(Buried, MakeBox(FVector(0.f, 0.f, 0.f), FVector(100.f, 100.f, 100.f)));
	ASSERT_TRUE(Deep.bOverlapping);
	EXPECT_NEAR(Deep.PenetrationDepth, 20.f, 1e-5f);
	EXPECT_EQ(Deep.Normal, FVector(1.f, 0.f, 0.f));

	// Over the top edge of a box: out along the diagonal from the edge.
	FShapeCapsule OnEdge;
	OnEdge.Center = FVector(56.f, 0.f, 76.f);
	OnEdge.Radius = 10.f;
	OnEdge.HalfHeight = 30.f;
	const FShapeOverlap Edge = OverlapCapsuleBox(OnEdge, MakeBox(FVector(0.f, 0.f, 0.f), FVector(50.f, 50.f, 50.f)));
	ASSERT_TRUE(Edge.bOverlapping);
	EXPECT_NEAR(Edge.PenetrationDepth, 10.f - 6.f * std::sqrt(2.f), 1e-5f);
	ExpectVectorNear(Edge.Normal, FVector(1.f, 0.f, 1.f) / std::sqrt(2.f), 1e-6f);

	// A sweep that starts there reports the same push-out.
	const FShapeHit Start = SweepCapsuleBox(Buried.Center, FVector(0.f, 0.f, 0.f), 10.f, 30.f, MakeBox(FVector(0.f, 0.f, 0.f), FVector(100.f, 100.f, 100.f)));
	EXPECT_TRUE(Start.bStartPenetrating);
	EXPECT_EQ(Start.Time, 0.f);
	EXPECT_NEAR(Start.PenetrationDepth, 20.f, 1e-5f);
	EXPECT_EQ(Start.Normal, FVector(1.f, 0.f, 0.f));
}

TEST(ShapeQueries, CapsuleCapsuleSweepAndOverlap)
{
	FShapeCapsule Other;
	Other.Center = FVector(200.f, 0.f, 0.f);
	Other.Radius = 30.f;
	Other.HalfHeight = 90.f;

	const FShapeHit Side = SweepCapsuleCapsule(FVector(0.f, 0.f, 0.f), FVector(300.f, 0.f, 0.f), 30.f, 90.f, Other);
	ASSERT_TRUE(Side.bHit);
	EXPECT_FLOAT_EQ(Side.Time, 140.f / 300.f);
	EXPECT_EQ(Side.Normal, FVector(-1.f, 0.f, 0.f));
	ExpectVectorNear(Side.ImpactPoint, FVector(170.f, 0.f, 0.f), 1e-4f);

	// Landing on top: the centres end 60 + 60 + 30 + 30 apart.
	const FShapeHit Top = SweepCapsuleCapsule(FVector(200.f, 0.f, 300.f), FVector(200.f, 0.f, 0.f), 30.f, 90.f, Other);
	ASSERT_TRUE(Top.bHit);
	EXPECT_FLOAT_EQ(Top.Time, 0.4f);
	EXPECT_EQ(Top.Normal, FVector(0.f, 0.f, 1.f));
	ExpectVectorNear(Top.ImpactPoint, FVector(200.f, 0.f, 90.f), 1e-4f);

	EXPECT_FALSE(SweepCapsuleCapsule(FVector(0.f, 61.f, 0.f), FVector(400.f, 61.f, 0.f), 30.f, 90.f, Other).bHit);

	FShapeCapsule Close;
	Close.Center = FVector(160.f, 30.f, 10.f);
	Close.Radius = 30.f;
	Close.HalfHeight = 90.f;
	const FShapeOverlap Overlap = OverlapCapsuleCapsule(Close, Other);
	ASSERT_TRUE(Overlap.bOverlapping);
	EXPECT_NEAR(Overlap.PenetrationDepth, 10.f, 1e-5f);
	ExpectVectorNear(Overlap.Normal, FVector(-0.8f, 0.6f, 0.f), 1e-6f);

	Close.Center = FVector(200.f, 0.f, 170.f);
	const FShapeOverlap Stacked = OverlapCapsuleCapsule(Close, Other);
	ASSERT_TRUE(Stacked.bOverlapping);
	EXPECT_NEAR(Stacked.PenetrationDepth, 10.f, 1e-5f);
	EXPECT_EQ(Stacked.Normal, FVector(0.f, 0.f, 1.f));
}

// Walking across the seam of two floor boxes with the engine's habit of backing off by the skin after
// each hit: every contact must be the flat floor, never the edge where the boxes meet, and the capsule
// must never start a move in penetration.
TEST(ShapeQueries, WalkingAcrossFloorSeamNeverCatchesOnTheEdge)
{
	const FShapeBox Floors[] = {
		MakeBox(FVector(-250.f, 0.f, -50.f), FVector(250.f, 250.f, 50.f)),
		MakeBox(FVector(250.f, 0.f, -50.f), FVector(250.f, 250.f, 50.f)),
	};
	auto Sweep = [&Floors](const FVector& Start, const FVector& End)
	{
		FShapeHit Best = SweepCapsuleBox(Start, End, CharRadius, CharHalfHeight, Floors[0]);
		const FShapeHit Second = SweepCapsuleBox(Start, End, CharRadius, CharHalfHeight, Floors[1]);
		if (Second.bHit && (!Best.bHit || Second.Time < Best.Time))
		{
			Best = Second;
		}
		return Best;
	};

	FVector Location(-100.f, 0.f, CharHalfHeight + ShapeSkinDistance);
	int32 NumFloorHits = 0;
	for (int32 Step = 0; Step < 70; ++Step)
	{
		const FVector Delta(3.f, 0.f, -0.5f);
		const FShapeHit Hit = Sweep(Location, Location + Delta);
		ASSERT_FALSE(Hit.bStartPenetrating) << "step " << Step;
		if (!Hit.bHit)
		{
			Location += Delta;
			continue;
		}
		++NumFloorHits;
		ExpectVectorNear(Hit.Normal, FVector(0.f, 0.f, 1.f), 1e-6f);
		const float PullBack = FMath::Min(ShapeSkinDistance / Delta.Size(), Hit.Time);
		Location = Location + Delta * (Hit.Time - PullBack);
		const FVector Slide = FVector::VectorPlaneProject(Delta * (1.f - Hit.Time), Hit.Normal);
		const FShapeHit SlideHit = Sweep(Location, Location + Slide);
		ASSERT_FALSE(SlideHit.bHit) << "step " << Step;
		Location += Slide;
		ASSERT_GE(Location.Z, CharHalfHeight) << "step " << Step;
	}
	EXPECT_GT(Location.X, 100.f);
	EXPECT_GT(NumFloorHits, 0);
}

namespace
{
// Independent reference: the distance from the capsule's inner segment to the box, by minimising the
// point-to-box distance along the segment (convex in the segment parameter) with a ternary search.
struct FOracle
{
	FShapeBox Box;
	double SegHalf;
	double Radius;

	void ToLocal(const FVector& P, double Out[3]) const
	{
		const FVector L = Box.Rotation.GetNormalized().UnrotateVector(P - Box.Center);
		Out[0] = L.X;
		Out[1] = L.Y;
		Out[2] = L.Z;
	}

	double PointBoxDistance(const double P[3]) const
	{
		const double Half[3] = {Box.HalfExtent.X, Box.HalfExtent.Y, Box.HalfExtent.Z};
		double Sum = 0.0;
		for (int32 I = 0; I < 3; ++I)
		{
			const double Out = std::fabs(P[I]) - Half[I];
			if (Out > 0.0)
			{
				Sum += Out * Out;
			}
		}
		return std::sqrt(Sum);
	}

	// Distance from the segment to the box minus the radius: negative when overlapping.
	double Gap(const FVector& Center) const
	{
		double C[3];
		double Axis[3];
		ToLocal(Center, C);
		const FVector UpLocal = Box.Rotation.GetNormalized().UnrotateVector(FVector(0.f, 0.f, 1.f));
		Axis[0] = UpLocal.X;
		Axis[1] = UpLocal.Y;
		Axis[2] = UpLocal.Z;
		auto At = [&](double S)
		{
			const double P[3] = {C[0] + Axis[0] * S, C[1] + Axis[1] * S, C[2] + Axis[2] * S};
			return PointBoxDistance(P);
		};
		double Lo = -SegHalf;
		double Hi = SegHalf;
		for (int32 Iter = 0; Iter < 60; ++Iter)
		{
			const double M1 = Lo + (Hi - Lo) / 3.0;
			const double M2 = Hi - (Hi - Lo) / 3.0;
			if (At(M1) < At(M2))
			{
				Hi = M2;
			}
			else
			{
				Lo = M1;
			}
		}
		return At(0.5 * (Lo + Hi)) - Radius;
	}
};

// Uniform in [Lo, Hi) from the generator's raw 32-bit output, which the standard fixes.
float Uniform(std::mt19937& Rng, float Lo, float Hi)
{
	return Lo + (Hi - Lo) * (float)((double)Rng() / 4294967296.0);
}
// Sweeps with the oracle: a hit must lie where the oracle's gap is zero with its contact on the box at
// the radius from the capsule's segment, and no sampled point of the move before it may overlap (no
// tunnelling); a miss must leave the whole sampled move clear. Returns whether it hit.
bool CheckSweepAgainstOracle(const FOracle& Oracle, const FVector& Start, const FVector& End)
{
	const float Radius = (float)Oracle.Radius;
	const float HalfHeight = (float)(Oracle.SegHalf + Oracle.Radius);
	const FShapeHit Hit = SweepCapsuleBox(Start, End, Radius, HalfHeight, Oracle.Box);
	EXPECT_FALSE(Hit.bStartPenetrating);
	const FVector Delta = End - Start;
	const int32 NumSamples = 200;
	const float HitTime = Hit.bHit ? Hit.Time : 1.f;
	for (int32 Sample = 0; Sample <= NumSamples; ++Sample)
	{
		const float T = (float)Sample / NumSamples;
		if (T >= HitTime)
		{
			break;
		}
		const double Gap = Oracle.Gap(Start + Delta * T);
		if (Gap < -1e-3)
		{
			ADD_FAILURE() << "overlap " << Gap << " at " << T << " before the reported time " << HitTime;
			return Hit.bHit;
		}
	}
	if (!Hit.bHit)
	{
		return false;
	}
	EXPECT_NEAR(Oracle.Gap(Hit.Location), 0.0, 1e-3);
	ExpectVectorNear(Hit.Location, Start + Delta * Hit.Time, 1e-3f);
	EXPECT_NEAR(Hit.Normal.Size(), 1.f, 1e-5f);
	// The normal faces the incoming capsule, and stepping back along it clears the box.
	EXPECT_LE(Hit.Normal | Delta, 0.f);
	EXPECT_GT(Oracle.Gap(Hit.Location + Hit.Normal * 0.05f), 0.04);
	double ImpactLocal[3];
	Oracle.ToLocal(Hit.ImpactPoint, ImpactLocal);
	EXPECT_NEAR(Oracle.PointBoxDistance(ImpactLocal), 0.0, 1e-3);
	const FVector SegPoint = FMath::ClosestPointOnSegment(Hit.ImpactPoint, Hit.Location - FVector(0.f, 0.f, (float)Oracle.SegHalf),
		Hit.Location + FVector(0.f, 0.f, (float)Oracle.SegHalf));
	EXPECT_NEAR(FVector::Dist(SegPoint, Hit.ImpactPoint), Radius, 2e-3f);
	return true;
}
} // namespace

// Boxes of any rotation (pitched and rolled too), capsules of any size, moves in any direction.
TEST(ShapeQueries, CapsuleSweepAgreesWithDistanceOracle)
{
	std::mt19937 Rng(20240611u);
	int32 NumHits = 0;
	int32 NumMisses = 0;
	for (int32 Case = 0; Case < 600; ++Case)
	{
		FOracle Oracle;
		Oracle.Box.Center = FVector(Uniform(Rng, -100.f, 100.f), Uniform(Rng, -100.f, 100.f), Uniform(Rng, -100.f, 100.f));
		Oracle.Box.HalfExtent = FVector(Uniform(Rng, 5.f, 150.f), Uniform(Rng, 5.f, 150.f), Uniform(Rng, 5.f, 150.f));
		// Yaw only (the capsule axis is a box axis), pitch without roll (the axis lies in a box face's
		// plane), a quarter roll (the axis is another box axis) and anything at all.
		const float Pitch = Uniform(Rng, -180.f, 180.f);
		const float Yaw = Uniform(Rng, -180.f, 180.f);
		const float Roll = Uniform(Rng, -180.f, 180.f);
		const FRotator Rotations[] = {FRotator(0.f, Yaw, 0.f), FRotator(Pitch, Yaw, 0.f), FRotator(0.f, Yaw, 90.f), FRotator(Pitch, Yaw, Roll)};
		Oracle.Box.Rotation = Rotations[Case % 4].Quaternion();
		Oracle.Radius = Uniform(Rng, 5.f, 50.f);
		Oracle.SegHalf = Case % 5 == 0 ? 0.f : Uniform(Rng, 0.f, 100.f);

		// Start somewhere clear around the box, end anywhere near it.
		FVector Start;
		do
		{
			Start = Oracle.Box.Center + FVector(Uniform(Rng, -400.f, 400.f), Uniform(Rng, -400.f, 400.f), Uniform(Rng, -400.f, 400.f));
		} while (Oracle.Gap(Start) < 1.0);
		const FVector End = Oracle.Box.Center + FVector(Uniform(Rng, -250.f, 250.f), Uniform(Rng, -250.f, 250.f), Uniform(Rng, -250.f, 250.f));

		SCOPED_TRACE(testing::Message() << "case " << Case);
		if (CheckSweepAgainstOracle(Oracle, Start, End))
		{
			++NumHits;
		}
		else
		{
			++NumMisses;
		}
	}
	// The generator must have produced plenty of both.
	EXPECT_GT(NumHits, 150);
	EXPECT_GT(NumMisses, 50);
}

// A pitched box seen from the side: the capsule's segment lies in the plane of the box's side faces,
// which makes each of them a hexagon rather than a parallelogram. A grid of horizontal moves straight
// at that face must find every part of it.
TEST(ShapeQueries, CapsuleSweepCoversTheWholeSideOfAPitchedBox)
{
	FOracle Oracle;
	Oracle.Box.HalfExtent = FVector(60.f, 40.f, 30.f);
	Oracle.Box.Rotation = FRotator(30.f, 0.f, 0.f).Quaternion();
	Oracle.Radius = 10.0;
	Oracle.SegHalf = 40.0;
	int32 NumHits = 0;
	for (float X = -150.f; X <= 150.f; X += 10.f)
	{
		for (float Z = -150.f; Z <= 150.f; Z += 10.f)
		{
			SCOPED_TRACE(testing::Message() << "x " << X << " z " << Z);
			if (CheckSweepAgainstOracle(Oracle, FVector(X, 200.f, Z), FVector(X, -200.f, Z)))
			{
				++NumHits;
			}
		}
	}
	EXPECT_GT(NumHits, 200);
}
