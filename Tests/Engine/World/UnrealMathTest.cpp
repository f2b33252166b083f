// The math the collision and movement code stands on: segment distances, rotation conventions, angle
// ranges and the edge cases of normalisation.
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
// The tolerance applies to each axis separately, and a NaN component fails because no comparison
// with NaN holds. Failures are reported at these three lines, so a loop over cases needs a
// SCOPED_TRACE to tell which one failed.
void ExpectVectorNear(const FVector& Actual, const FVector& Expected, float Tolerance)
{
	EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
	EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
	EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
}

// Dividing a 32-bit value by 2^32 in double gives 0 up to just under 1: a raw 2147483648 becomes
// 0.5, which the range -10 to 10 turns into 0. The cast to float can round the largest values up
// to 1, so Hi itself can be returned.
float Uniform(std::mt19937& Rng, float Lo, float Hi)
{
	return Lo + (Hi - Lo) * (float)((double)Rng() / 4294967296.0);
}
} // namespace

TEST(UnrealMath, SegmentDistToSegmentSafeFindsNearestPoints)
{
	struct FCase
	{
		const char* Name;
		FVector A1, B1, A2, B2;
		FVector ExpectedP1, ExpectedP2;
	};
	// In "beyond both ends" the first segment stops at x = 10 while the second starts at (12, 1,
	// 0) and leads away, so the nearest pair is the two facing ends. The last three rows contain a
	// segment of zero length, where a plain projection would divide by a squared length of zero.
	const FCase Cases[] = {
		{"crossing at different heights", FVector(0, 0, 0), FVector(10, 0, 0), FVector(3, -5, 2), FVector(3, 5, 2), FVector(3, 0, 0), FVector(3, 0, 2)},
		{"skew, nearest inside both", FVector(-4, 0, 0), FVector(6, 0, 0), FVector(1, -3, 4), FVector(1, 7, 4), FVector(1, 0, 0), FVector(1, 0, 4)},
		{"T, endpoint against interior", FVector(0, 0, 0), FVector(10, 0, 0), FVector(4, 2, 0), FVector(4, 9, 0), FVector(4, 0, 0), FVector(4, 2, 0)},
		{"beyond both ends", FVector(0, 0, 0), FVector(10, 0, 0), FVector(12, 1, 0), FVector(20, 5, 0), FVector(10, 0, 0), FVector(12, 1, 0)},
		{"parallel, apart along their line", FVector(0, 0, 0), FVector(10, 0, 0), FVector(15, 3, 0), FVector(20, 3, 0), FVector(10, 0, 0), FVector(15, 3, 0)},
		{"point against segment", FVector(5, 5, 0), FVector(5, 5, 0), FVector(0, 0, 0), FVector(10, 0, 0), FVector(5, 5, 0), FVector(5, 0, 0)},
		{"segment against point past its end", FVector(0, 0, 0), FVector(10, 0, 0), FVector(-3, 4, 0), FVector(-3, 4, 0), FVector(0, 0, 0), FVector(-3, 4, 0)},
		{"point against point", FVector(1, 2, 3), FVector(1, 2, 3), FVector(4, 6, 3), FVector(4, 6, 3), FVector(1, 2, 3), FVector(4, 6, 3)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FVector P1, P2;
		FMath::SegmentDistToSegmentSafe(Case.A1, Case.B1, Case.A2, Case.B2, P1, P2);
		ExpectVectorNear(P1, Case.ExpectedP1, 1e-5f);
		ExpectVectorNear(P2, Case.ExpectedP2, 1e-5f);
	}

	// Parallel and overlapping: many pairs are nearest; any of them must be on the segments and 3 apart.
	FVector P1, P2;
	FMath::SegmentDistToSegmentSafe(FVector(0, 0, 0), FVector(10, 0, 0), FVector(2, 3, 0), FVector(20, 3, 0), P1, P2);
	EXPECT_NEAR(FVector::Dist(P1, P2), 3.f, 1e-5f);
	EXPECT_NEAR(P1.Y, 0.f, 1e-6f);
	EXPECT_NEAR(P2.Y, 3.f, 1e-6f);
	// The segments share the stretch x = 2 to 10, so P1.X must lie there, and the line between the
	// points must be perpendicular to both, which makes their X equal.
	EXPECT_GE(P1.X, 2.f);
	EXPECT_LE(P1.X, 10.f);
	EXPECT_NEAR(P1.X, P2.X, 1e-5f);
}

// Random segments, including nearly parallel ones, against a dense sampling of both: the pair returned
// is never farther apart than the best sampled pair.
TEST(UnrealMath, SegmentDistToSegmentSafeIsNeverBeatenBySampling)
{
	std::mt19937 Rng(77u);
	for (int32 Case = 0; Case < 200; ++Case)
	{
		const FVector A1(Uniform(Rng, -10.f, 10.f), Uniform(Rng, -10.f, 10.f), Uniform(Rng, -10.f, 10.f));
		const FVector B1(Uniform(Rng, -10.f, 10.f), Uniform(Rng, -10.f, 10.f), Uniform(Rng, -10.f, 10.f));
		FVector A2(Uniform(Rng, -10.f, 10.f), Uniform(Rng, -10.f, 10.f), Uniform(Rng, -10.f, 10.f));
		FVector B2(Uniform(Rng, -10.f, 10.f), Uniform(Rng, -10.f, 10.f), Uniform(Rng, -10.f, 10.f));
		if (Case % 2 == 0)
		{
			const FVector Tilt(Uniform(Rng, -0.01f, 0.01f), Uniform(Rng, -0.01f, 0.01f), Uniform(Rng, -0.01f, 0.01f));
			// Scaling the first direction by -1.5 to 1.5 gives shorter, longer and reversed
			// partners. The tilt of at most 0.01 per axis keeps them just off parallel, where the
			// determinant of the closest-point equations is close to zero and rounding hurts.
			B2 = A2 + (B1 - A1) * Uniform(Rng, -1.5f, 1.5f) + Tilt;
		}
		FVector P1, P2;
		FMath::SegmentDistToSegmentSafe(A1, B1, A2, B2, P1, P2);
		// Without these two checks a pair lying off the segments could pass the distance
		// comparison below by being too close together.
		EXPECT_LT(FMath::PointDistToSegment(P1, A1, B1), 1e-4f);
		EXPECT_LT(FMath::PointDistToSegment(P2, A2, B2), 1e-4f);
		float BestSampled = MAX_FLT;
		for (int32 I = 0; I <= 100; ++I)
		{
			for (int32 J = 0; J <= 100; ++J)
			{
				BestSampled = FMath::Min(BestSampled, FVector::Dist(A1 + (B1 - A1) * (I / 100.f), A2 + (B2 - A2) * (J / 100.f)));
			}
		}
		// The samples lie on the segments, so their best distance can't be below the true minimum.
		// The check is one-sided because a grid of 101 by 101 points can miss the exact nearest
		// pair.
		EXPECT_LE(FVector::Dist(P1, P2), BestSampled + 1e-4f) << "case " << Case;
	}
}

TEST(UnrealMath, RotatorRotateVectorYawTable)
{
	const FVector Inputs[] = {FVector(1.f, 0.f, 0.f), FVector(0.f, 1.f, 0.f), FVector(3.f, -2.f, 5.f)};
	for (float Yaw : {0.f, 51.f, 90.f, 180.f, 270.f})
	{
		const double Rad = Yaw * 3.14159265358979323846 / 180.0;
		const float C = (float)std::cos(Rad);
		const float S = (float)std::sin(Rad);
		const FRotator Rotator(0.f, Yaw, 0.f);
		for (const FVector& V : Inputs)
		{
			SCOPED_TRACE(testing::Message() << "yaw " << Yaw << " input " << V.X << "," << V.Y << "," << V.Z);
			// Positive yaw turns X towards Y: at 90 degrees the input (3, -2, 5) becomes (2, 3,
			// 5), with Z untouched.
			const FVector Expected(V.X * C - V.Y * S, V.X * S + V.Y * C, V.Z);
			const FVector Rotated = Rotator.RotateVector(V);
			ExpectVectorNear(Rotated, Expected, 5e-6f);
			ExpectVectorNear(Rotator.Quaternion().RotateVector(V), Expected, 5e-6f);
			ExpectVectorNear(Rotator.UnrotateVector(Rotated), V, 5e-6f);
		}
	}
	EXPECT_EQ(FRotator(0.f, 0.f, 0.f).RotateVector(FVector(3.f, -2.f, 5.f)), FVector(3.f, -2.f, 5.f));
}

TEST(UnrealMath, RotatorAndQuaternionShareConventions)
{
	// Pitch turns X up towards +Z; roll is clockwise seen from behind, turning Y (right) down to -Z.
	ExpectVectorNear(FRotator(30.f, 0.f, 0.f).Vector(), FVector(std::cos(PI / 6.f), 0.f, 0.5f), 1e-6f);
	ExpectVectorNear(FRotator(90.f, 0.f, 0.f).RotateVector(FVector(1.f, 0.f, 0.f)), FVector(0.f, 0.f, 1.f), 1e-6f);
	ExpectVectorNear(FRotator(0.f, 0.f, 90.f).RotateVector(FVector(0.f, 1.f, 0.f)), FVector(0.f, 0.f, -1.f), 1e-6f);
	ExpectVectorNear(FQuat(FRotator(0.f, 0.f, 90.f)).RotateVector(FVector(0.f, 1.f, 0.f)), FVector(0.f, 0.f, -1.f), 1e-6f);

	std::mt19937 Rng(5u);
	for (int32 Case = 0; Case < 50; ++Case)
	{
		// Pitch stays within 89 degrees because at 90 yaw and roll turn about the same axis, and
		// the angles read back from the quaternion would no longer have to match those of R.
		const FRotator R(Uniform(Rng, -89.f, 89.f), Uniform(Rng, -180.f, 180.f), Uniform(Rng, -180.f, 180.f));
		const FQuat Q(R);
		const FVector V(Uniform(Rng, -10.f, 10.f), Uniform(Rng, -10.f, 10.f), Uniform(Rng, -10.f, 10.f));
		SCOPED_TRACE(testing::Message() << "case " << Case);
		ExpectVectorNear(Q.RotateVector(V), R.RotateVector(V), 1e-4f);
		ExpectVectorNear(Q.GetForwardVector(), R.Vector(), 1e-5f);
		EXPECT_TRUE(Q.Rotator().Equals(R, 1e-2f));
		EXPECT_TRUE(R.RotateVector(V).Rotation().Equals(FRotator(R.RotateVector(V).ToOrientationQuat()), 1e-2f));
		// Composition: (A * B) rotates by B first.
		const FQuat Yaw90(FVector(0.f, 0.f, 1.f), HALF_PI);
		ExpectVectorNear((Yaw90 * Q).RotateVector(V), Yaw90.RotateVector(Q.RotateVector(V)), 1e-4f);
		ExpectVectorNear(Q.UnrotateVector(Q.RotateVector(V)), V, 1e-4f);
		// The inverse is more than the three angles negated, because the turns are applied in a
		// fixed order that the inverse has to reverse.
		ExpectVectorNear(R.GetInverse().RotateVector(R.RotateVector(V)), V, 1e-4f);
	}
}

TEST(UnrealMath, AngleRanges)
{
	struct FCase
	{
		float Angle, Clamped, Normalized;
	};
	// ClampAxis maps to 0 up to but not including 360, NormalizeAxis to above -180 up to and
	// including 180, so -180 becomes 180 in both. For 1e7, 27777 whole turns make 9999720, leaving
	// 280, which normalises to 280 - 360 = -80.
	const FCase Cases[] = {
		{0.f, 0.f, 0.f}, {180.f, 180.f, 180.f}, {-180.f, 180.f, 180.f}, {360.f, 0.f, 0.f}, {540.f, 180.f, 180.f},
		{270.f, 270.f, -90.f}, {-90.f, 270.f, -90.f}, {-720.5f, 359.5f, -0.5f}, {1e7f, 280.f, -80.f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "angle " << Case.Angle);
		EXPECT_FLOAT_EQ(FRotator::ClampAxis(Case.Angle), Case.Clamped);
		EXPECT_FLOAT_EQ(FRotator::NormalizeAxis(Case.Angle), Case.Normalized);
		// UnwindDegrees can return -180 as well as 180, so its result is compared as a rotator,
		// where the two count as the same angle.
		const float Unwound = FMath::UnwindDegrees(Case.Angle);
		EXPECT_GE(Unwound, -180.f);
		EXPECT_LE(Unwound, 180.f);
		EXPECT_TRUE(FRotator(0.f, Unwound, 0.f).Equals(FRotator(0.f, Case.Normalized, 0.f), 1e-3f));
	}
	EXPECT_FLOAT_EQ(FMath::UnwindDegrees(-540.f), -180.f);
	EXPECT_TRUE(FRotator(360.f, -720.f, 0.f).IsZero());
	EXPECT_TRUE(FRotator(0.f, 359.99999f, 0.f).IsNearlyZero());
	EXPECT_TRUE(FRotator(10.f, -170.f, 0.f).Equals(FRotator(370.f, 190.f, 0.f)));

	EXPECT_FLOAT_EQ(FMath::ClampAngle(100.f, -45.f, 45.f), 45.f);
	EXPECT_FLOAT_EQ(FMath::ClampAngle(-100.f, -45.f, 45.f), -45.f);
	EXPECT_FLOAT_EQ(FMath::ClampAngle(350.f, -45.f, 45.f), -10.f);
	// An arc through 180: 170 to -170 the short way; outside it, the nearer end wins.
	EXPECT_FLOAT_EQ(FMath::ClampAngle(10.f, 170.f, -170.f), 170.f);
	// From -10 the end at -170 is 160 degrees away and the one at 170 is 180 away.
	EXPECT_FLOAT_EQ(FMath::ClampAngle(-10.f, 170.f, -170.f), -170.f);
	EXPECT_FLOAT_EQ(FMath::ClampAngle(-175.f, 170.f, -170.f), -175.f);

	// A byte step is 360 / 256 = 1.40625 degrees, so one step below zero wraps to 255 and a full
	// turn, 256 steps, wraps to 0. In 16 bits 90 degrees is exactly 16384 steps and survives the
	// round trip.
	EXPECT_EQ(FRotator::CompressAxisToByte(-1.40625f), 255);
	EXPECT_EQ(FRotator::CompressAxisToByte(360.f), 0);
	EXPECT_FLOAT_EQ(FRotator::DecompressAxisFromShort(FRotator::CompressAxisToShort(90.f)), 90.f);
}

TEST(UnrealMath, RoundingFollowsTheEngine)
{
	// Halves round towards positive infinity, as floor(x + 0.5) does: -1.5 gives floor(-1) = -1,
	// where std::round would give -2.
	EXPECT_EQ(FMath::RoundToInt(0.5f), 1);
	EXPECT_EQ(FMath::RoundToInt(-0.5f), 0);
	EXPECT_EQ(FMath::RoundToInt(-1.5f), -1);
	EXPECT_EQ(FMath::FloorToInt(-0.25f), -1);
	EXPECT_EQ(FMath::TruncToInt(-0.75f), 0);
	EXPECT_EQ(FMath::CeilToInt(1.0001f), 2);
	EXPECT_FLOAT_EQ(FMath::Frac(-0.25f), 0.75f);
	EXPECT_FLOAT_EQ(FMath::Fmod(-7.5f, 2.f), -1.5f);
	// A zero divisor yields 0, where std::fmod would return NaN.
	EXPECT_EQ(FMath::Fmod(3.f, 0.f), 0.f);
	// The literal becomes the float just above 1, for which std::acos alone would return NaN.
	EXPECT_FLOAT_EQ(FMath::Acos(1.0000001f), 0.f);
	// Each step covers DeltaTime * Speed of the remaining distance: 0.1 * 5 = 0.5, half of 10. A
	// product of 5 lands on the target without overshooting, and a speed of 0 means jumping to the
	// target at once.
	EXPECT_FLOAT_EQ(FMath::FInterpTo(0.f, 10.f, 0.1f, 5.f), 5.f);
	EXPECT_FLOAT_EQ(FMath::FInterpTo(0.f, 10.f, 1.f, 5.f), 10.f);
	EXPECT_FLOAT_EQ(FMath::FInterpTo(0.f, 10.f, 0.1f, 0.f), 10.f);
	ExpectVectorNear(FMath::VInterpTo(FVector(0.f), FVector(10.f, 0.f, 0.f), 0.1f, 2.f), FVector(2.f, 0.f, 0.f), 1e-6f);
}

TEST(UnrealMath, VectorNormalsAtTheirEdges)
{
	EXPECT_EQ(FVector(0.f).GetSafeNormal(), FVector::ZeroVector);
	// Squared length 1e-10, under the default tolerance: zero rather than a blown-up direction.
	EXPECT_EQ(FVector(1e-5f, 0.f, 0.f).GetSafeNormal(), FVector::ZeroVector);
	// But a custom tolerance lets it through.
	ExpectVectorNear(FVector(1e-5f, 0.f, 0.f).GetSafeNormal(1e-12f), FVector(1.f, 0.f, 0.f), 1e-6f);
	ExpectVectorNear(FVector(3.f, 4.f, 12.f).GetSafeNormal(), FVector(3.f, 4.f, 12.f) / 13.f, 1e-7f);

	// 2D drops Z before normalising; a vertical vector has no horizontal direction.
	EXPECT_EQ(FVector(0.f, 0.f, 5.f).GetSafeNormal2D(), FVector::ZeroVector);
	ExpectVectorNear(FVector(3.f, 4.f, 12.f).GetSafeNormal2D(), FVector(0.6f, 0.8f, 0.f), 1e-7f);
	ExpectVectorNear(FVector(0.6f, 0.8f, 7.f).GetSafeNormal2D(), FVector(0.6f, 0.8f, 0.f), 1e-7f);

	// Normalize leaves a too-short vector untouched and says so.
	FVector Tiny(1e-5f, 0.f, 0.f);
	EXPECT_FALSE(Tiny.Normalize());
	EXPECT_EQ(Tiny, FVector(1e-5f, 0.f, 0.f));
	FVector Long(0.f, -20.f, 0.f);
	EXPECT_TRUE(Long.Normalize());
	ExpectVectorNear(Long, FVector(0.f, -1.f, 0.f), 1e-7f);

	// Length 50 is cut to 10 by the factor 0.2. A vector already within the limit comes back
	// unchanged, and the 2D variant measures and scales X and Y only, keeping Z at 99.
	ExpectVectorNear(FVector(30.f, 40.f, 0.f).GetClampedToMaxSize(10.f), FVector(6.f, 8.f, 0.f), 1e-6f);
	EXPECT_EQ(FVector(3.f, 4.f, 0.f).GetClampedToMaxSize(10.f), FVector(3.f, 4.f, 0.f));
	EXPECT_EQ(FVector(3.f, 4.f, 0.f).GetClampedToMaxSize(0.f), FVector::ZeroVector);
	ExpectVectorNear(FVector(30.f, 40.f, 99.f).GetClampedToMaxSize2D(10.f), FVector(6.f, 8.f, 99.f), 1e-5f);

	EXPECT_EQ(FVector(1.f, 0.f, 0.f) ^ FVector(0.f, 1.f, 0.f), FVector(0.f, 0.f, 1.f));
	EXPECT_EQ(FVector(1.f, 2.f, 3.f) | FVector(4.f, -5.f, 6.f), 12.f);
	EXPECT_EQ(FVector(1.f, 2.f, 3.f)[2], 3.f);
	EXPECT_FLOAT_EQ(FVector::Dist2D(FVector(0.f, 0.f, 100.f), FVector(3.f, 4.f, -100.f)), 5.f);
	ExpectVectorNear(FVector(1.f, 1.f, 0.f).MirrorByVector(FVector(0.f, 1.f, 0.f)), FVector(1.f, -1.f, 0.f), 1e-7f);
	ExpectVectorNear(FVector(2.f, 2.f, 7.f).ProjectOnTo(FVector(0.f, 0.f, 3.f)), FVector(0.f, 0.f, 7.f), 1e-6f);
	EXPECT_TRUE(FVector(0.f, std::nanf(""), 0.f).ContainsNaN());
	// Infinity counts as NaN here, so one check catches both kinds of broken component.
	EXPECT_TRUE(FVector(0.f, 0.f, INFINITY).ContainsNaN());
	EXPECT_FALSE(FVector(1.f, 2.f, 3.f).ContainsNaN());
}
