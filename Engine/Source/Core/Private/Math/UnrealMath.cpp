// The math that needs several types at once: conversions between rotators, quaternions and vectors,
// the vector helpers of FMath, and the constant vectors.
#include "Math/UnrealMath.h"

// Constant-initialised (the constructors are constexpr), so they hold their values before any dynamic
// initialiser of another file can read them.
const FVector FVector::ZeroVector(0.f, 0.f, 0.f);
const FVector FVector::OneVector(1.f, 1.f, 1.f);
const FVector FVector::UpVector(0.f, 0.f, 1.f);
const FVector FVector::ForwardVector(1.f, 0.f, 0.f);
const FVector FVector::RightVector(0.f, 1.f, 0.f);
const FVector2D FVector2D::ZeroVector(0.f, 0.f);
const FVector2D FVector2D::UnitVector(1.f, 1.f);
const FRotator FRotator::ZeroRotator(0.f, 0.f, 0.f);
const FQuat FQuat::Identity(0.f, 0.f, 0.f, 1.f);

namespace
{
// Sines and cosines of the three axes of a rotator, in radians converted in float as the engine does.
struct FRotatorSinCos
{
	float SP, CP, SY, CY, SR, CR;

	explicit FRotatorSinCos(const FRotator& R)
	{
		FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(R.Pitch));
		FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(R.Yaw));
		FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(R.Roll));
	}
};
} // namespace

// FVector

float FVector::HeadingAngle() const
{
	FVector PlaneDir = *this;
	PlaneDir.Z = 0.f;
	PlaneDir = PlaneDir.GetSafeNormal();
	float Angle = FMath::Acos(PlaneDir.X);
	if (PlaneDir.Y < 0.f)
	{
		Angle *= -1.f;
	}
	return Angle;
}

FRotator FVector::ToOrientationRotator() const
{
	FRotator R;
	R.Yaw = FMath::Atan2(Y, X) * (180.f / PI);
	R.Pitch = FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y)) * (180.f / PI);
	R.Roll = 0.f;
	return R;
}

FRotator FVector::Rotation() const
{
	return ToOrientationRotator();
}

FQuat FVector::ToOrientationQuat() const
{
	const float YawRad = FMath::Atan2(Y, X);
	const float PitchRad = FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y));
	float SP, CP, SY, CY;
	FMath::SinCos(&SP, &CP, PitchRad * 0.5f);
	FMath::SinCos(&SY, &CY, YawRad * 0.5f);
	return FQuat(SP * SY, -SP * CY, CP * SY, CP * CY);
}

// FRotator

FRotator::FRotator(const FQuat& Quat)
{
	*this = Quat.Rotator();
}

FRotator FRotator::GetInverse() const
{
	return Quaternion().Inverse().Rotator();
}

FVector FRotator::Vector() const
{
	float SP, CP, SY, CY;
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(Pitch));
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(Yaw));
	return FVector(CP * CY, CP * SY, SP);
}

FQuat FRotator::Quaternion() const
{
	const float HalfDegToRad = PI / 180.f / 2.f;
	float SP, SY, SR, CP, CY, CR;
	FMath::SinCos(&SP, &CP, Pitch * HalfDegToRad);
	FMath::SinCos(&SY, &CY, Yaw * HalfDegToRad);
	FMath::SinCos(&SR, &CR, Roll * HalfDegToRad);
	return FQuat(
		CR * SP * SY - SR * CP * CY,
		-CR * SP * CY - SR * CP * SY,
		CR * CP * SY - SR * SP * CY,
		CR * CP * CY + SR * SP * SY);
}

// The rows of the rotation matrix are the rotated X, Y and Z axes; a vector is rotated as a row vector
// times the matrix, and unrotated by the transpose.
FVector FRotator::RotateVector(const FVector& V) const
{
	const FRotatorSinCos T(*this);
	const FVector AxisX(T.CP * T.CY, T.CP * T.SY, T.SP);
	const FVector AxisY(T.SR * T.SP * T.CY - T.CR * T.SY, T.SR * T.SP * T.SY + T.CR * T.CY, -T.SR * T.CP);
	const FVector AxisZ(-(T.CR * T.SP * T.CY + T.SR * T.SY), T.CY * T.SR - T.CR * T.SP * T.SY, T.CR * T.CP);
	return FVector(
		V.X * AxisX.X + V.Y * AxisY.X + V.Z * AxisZ.X,
		V.X * AxisX.Y + V.Y * AxisY.Y + V.Z * AxisZ.Y,
		V.X * AxisX.Z + V.Y * AxisY.Z + V.Z * AxisZ.Z);
}

FVector FRotator::UnrotateVector(const FVector& V) const
{
	const FRotatorSinCos T(*this);
	const FVector AxisX(T.CP * T.CY, T.CP * T.SY, T.SP);
	const FVector AxisY(T.SR * T.SP * T.CY - T.CR * T.SY, T.SR * T.SP * T.SY + T.CR * T.CY, -T.SR * T.CP);
	const FVector AxisZ(-(T.CR * T.SP * T.CY + T.SR * T.SY), T.CY * T.SR - T.CR * T.SP * T.SY, T.CR * T.CP);
	return FVector(V | AxisX, V | AxisY, V | AxisZ);
}

// FQuat

FQuat::FQuat(const FRotator& R)
{
	*this = R.Quaternion();
}

FRotator FQuat::Rotator() const
{
	const float SingularityTest = Z * X - W * Y;
	const float YawY = 2.f * (W * Z + X * Y);
	const float YawX = 1.f - 2.f * (FMath::Square(Y) + FMath::Square(Z));
	// Within this of straight up or down, roll and yaw are one degree of freedom: keep yaw, derive roll.
	const float SingularityThreshold = 0.4999995f;
	const float RadToDeg = 180.f / PI;

	FRotator Result;
	if (SingularityTest < -SingularityThreshold)
	{
		Result.Pitch = -90.f;
		Result.Yaw = FMath::Atan2(YawY, YawX) * RadToDeg;
		Result.Roll = FRotator::NormalizeAxis(-Result.Yaw - (2.f * FMath::Atan2(X, W) * RadToDeg));
	}
	else if (SingularityTest > SingularityThreshold)
	{
		Result.Pitch = 90.f;
		Result.Yaw = FMath::Atan2(YawY, YawX) * RadToDeg;
		Result.Roll = FRotator::NormalizeAxis(Result.Yaw - (2.f * FMath::Atan2(X, W) * RadToDeg));
	}
	else
	{
		Result.Pitch = FMath::Asin(2.f * SingularityTest) * RadToDeg;
		Result.Yaw = FMath::Atan2(YawY, YawX) * RadToDeg;
		Result.Roll = FMath::Atan2(-2.f * (W * X + Y * Z), 1.f - 2.f * (FMath::Square(X) + FMath::Square(Y))) * RadToDeg;
	}
	return Result;
}

FVector FQuat::Euler() const
{
	return Rotator().Euler();
}

FQuat FQuat::MakeFromEuler(const FVector& Euler)
{
	return FRotator::MakeFromEuler(Euler).Quaternion();
}

// FMath

FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.f)
	{
		return Target;
	}
	const FVector Dist = Target - Current;
	if (Dist.SizeSquared() < KINDA_SMALL_NUMBER)
	{
		return Target;
	}
	return Current + Dist * FMath::Clamp<float>(DeltaTime * InterpSpeed, 0.f, 1.f);
}

float FMath::ClampAngle(float AngleDegrees, float MinAngleDegrees, float MaxAngleDegrees)
{
	const float MaxDelta = FRotator::ClampAxis(MaxAngleDegrees - MinAngleDegrees) * 0.5f;
	const float RangeCenter = FRotator::ClampAxis(MinAngleDegrees + MaxDelta);
	const float DeltaFromCenter = FRotator::NormalizeAxis(AngleDegrees - RangeCenter);
	if (DeltaFromCenter > MaxDelta)
	{
		return FRotator::NormalizeAxis(RangeCenter + MaxDelta);
	}
	if (DeltaFromCenter < -MaxDelta)
	{
		return FRotator::NormalizeAxis(RangeCenter - MaxDelta);
	}
	return FRotator::NormalizeAxis(AngleDegrees);
}

FVector FMath::ClosestPointOnSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint)
{
	const FVector Segment = EndPoint - StartPoint;
	const float Dot1 = (Point - StartPoint) | Segment;
	if (Dot1 <= 0.f)
	{
		return StartPoint;
	}
	const float Dot2 = Segment | Segment;
	if (Dot2 <= Dot1)
	{
		return EndPoint;
	}
	return StartPoint + Segment * (Dot1 / Dot2);
}

float FMath::PointDistToSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint)
{
	return (Point - ClosestPointOnSegment(Point, StartPoint, EndPoint)).Size();
}

float FMath::PointDistToSegmentSquared(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint)
{
	return (Point - ClosestPointOnSegment(Point, StartPoint, EndPoint)).SizeSquared();
}

void FMath::SegmentDistToSegmentSafe(FVector A1, FVector B1, FVector A2, FVector B2, FVector& OutP1, FVector& OutP2)
{
	// The squared distance is convex in the two segment parameters, so its minimum is either the interior
	// critical point or on the border of the parameter square, where one segment is at an endpoint. Taking
	// the nearest of those five candidates needs no special case for parallel or zero-length segments, and
	// a badly conditioned interior solution (nearly parallel segments) can only lose to a border one.
	const FVector D1 = B1 - A1;
	const FVector D2 = B2 - A2;
	const FVector R = A1 - A2;
	const float A = D1 | D1;
	const float B = D1 | D2;
	const float C = D1 | R;
	const float E = D2 | D2;
	const float F = D2 | R;

	// Defined outputs even when every candidate distance is NaN.
	OutP1 = A1;
	OutP2 = A2;
	float BestDistSq = MAX_FLT;
	auto Consider = [&BestDistSq, &OutP1, &OutP2](const FVector& P1, const FVector& P2)
	{
		const float DistSq = FVector::DistSquared(P1, P2);
		if (DistSq < BestDistSq)
		{
			BestDistSq = DistSq;
			OutP1 = P1;
			OutP2 = P2;
		}
	};

	const float Denom = A * E - B * B;
	if (Denom > SMALL_NUMBER * A * E && Denom > 0.f)
	{
		const float S = (B * F - C * E) / Denom;
		const float T = (A * F - B * C) / Denom;
		if (S >= 0.f && S <= 1.f && T >= 0.f && T <= 1.f)
		{
			Consider(A1 + D1 * S, A2 + D2 * T);
		}
	}
	Consider(A1, ClosestPointOnSegment(A1, A2, B2));
	Consider(B1, ClosestPointOnSegment(B1, A2, B2));
	Consider(ClosestPointOnSegment(A2, A1, B1), A2);
	Consider(ClosestPointOnSegment(B2, A1, B1), B2);
}

void FMath::SegmentDistToSegment(FVector A1, FVector B1, FVector A2, FVector B2, FVector& OutP1, FVector& OutP2)
{
	SegmentDistToSegmentSafe(A1, B1, A2, B2, OutP1, OutP2);
}
