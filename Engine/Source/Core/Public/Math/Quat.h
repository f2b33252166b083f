// FQuat: a rotation quaternion (X, Y, Z vector part, W scalar part), composed like the engine's.
#pragma once

#include "HAL/Platform.h"
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Misc/CoreMiscDefines.h"

struct FQuat
{
	float X;
	float Y;
	float Z;
	float W;

	static CORE_API const FQuat Identity;

	// The engine leaves a default-constructed quaternion uninitialised; here it is all zero (not a
	// rotation), so forgetting to set one shows at once instead of by chance.
	constexpr FQuat() : X(0.f), Y(0.f), Z(0.f), W(0.f) {}
	// ForceInit gives the identity, ForceInitToZero all zero.
	explicit constexpr FQuat(EForceInit ZeroOrNot) : X(0.f), Y(0.f), Z(0.f), W(ZeroOrNot == ForceInitToZero ? 0.f : 1.f) {}
	constexpr FQuat(float InX, float InY, float InZ, float InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
	explicit CORE_API FQuat(const FRotator& R);

	// Rotation by AngleRad radians about the unit vector Axis (right-handed).
	FQuat(const FVector& Axis, float AngleRad)
	{
		float S, C;
		FMath::SinCos(&S, &C, 0.5f * AngleRad);
		X = S * Axis.X;
		Y = S * Axis.Y;
		Z = S * Axis.Z;
		W = C;
	}

	// A * B rotates by B first, then by A.
	FORCEINLINE FQuat operator*(const FQuat& Q) const
	{
		return FQuat(
			W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y,
			W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
			W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W,
			W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
	}
	FORCEINLINE FQuat& operator*=(const FQuat& Q)
	{
		*this = *this * Q;
		return *this;
	}
	FORCEINLINE FVector operator*(const FVector& V) const { return RotateVector(V); }
	FORCEINLINE FQuat operator*(float Scale) const { return FQuat(X * Scale, Y * Scale, Z * Scale, W * Scale); }
	FORCEINLINE FQuat operator+(const FQuat& Q) const { return FQuat(X + Q.X, Y + Q.Y, Z + Q.Z, W + Q.W); }
	FORCEINLINE FQuat operator-(const FQuat& Q) const { return FQuat(X - Q.X, Y - Q.Y, Z - Q.Z, W - Q.W); }
	FORCEINLINE float operator|(const FQuat& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }

	FORCEINLINE bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
	FORCEINLINE bool operator!=(const FQuat& Q) const { return !(*this == Q); }

	// Same rotation within Tolerance per component; Q and -Q are the same rotation.
	FORCEINLINE bool Equals(const FQuat& Q, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return (FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance && FMath::Abs(Z - Q.Z) <= Tolerance &&
				   FMath::Abs(W - Q.W) <= Tolerance) ||
			(FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance && FMath::Abs(Z + Q.Z) <= Tolerance &&
				FMath::Abs(W + Q.W) <= Tolerance);
	}
	FORCEINLINE bool IsIdentity(float Tolerance = SMALL_NUMBER) const { return Equals(FQuat(0.f, 0.f, 0.f, 1.f), Tolerance); }

	FORCEINLINE float SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
	FORCEINLINE float Size() const { return FMath::Sqrt(SizeSquared()); }
	FORCEINLINE bool IsNormalized() const { return FMath::Abs(1.f - SizeSquared()) < THRESH_QUAT_NORMALIZED; }

	// Scales to unit length; a quaternion too short to scale becomes the identity.
	FORCEINLINE void Normalize(float Tolerance = SMALL_NUMBER)
	{
		const float SquareSum = SizeSquared();
		if (SquareSum >= Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			Z *= Scale;
			W *= Scale;
			return;
		}
		*this = FQuat(0.f, 0.f, 0.f, 1.f);
	}
	FORCEINLINE FQuat GetNormalized(float Tolerance = SMALL_NUMBER) const
	{
		FQuat Result = *this;
		Result.Normalize(Tolerance);
		return Result;
	}

	// The inverse of a unit quaternion (its conjugate).
	FORCEINLINE FQuat Inverse() const { return FQuat(-X, -Y, -Z, W); }

	// V rotated by this (unit) quaternion.
	FORCEINLINE FVector RotateVector(const FVector& V) const
	{
		// v' = v + 2w (q x v) + q x (2 q x v), with q the vector part.
		const FVector Q(X, Y, Z);
		const FVector T = FVector::CrossProduct(Q, V) * 2.f;
		return V + T * W + FVector::CrossProduct(Q, T);
	}
	FORCEINLINE FVector UnrotateVector(const FVector& V) const
	{
		const FVector Q(-X, -Y, -Z);
		const FVector T = FVector::CrossProduct(Q, V) * 2.f;
		return V + T * W + FVector::CrossProduct(Q, T);
	}

	FORCEINLINE FVector GetAxisX() const { return RotateVector(FVector(1.f, 0.f, 0.f)); }
	FORCEINLINE FVector GetAxisY() const { return RotateVector(FVector(0.f, 1.f, 0.f)); }
	FORCEINLINE FVector GetAxisZ() const { return RotateVector(FVector(0.f, 0.f, 1.f)); }
	FORCEINLINE FVector GetForwardVector() const { return GetAxisX(); }
	FORCEINLINE FVector GetRightVector() const { return GetAxisY(); }
	FORCEINLINE FVector GetUpVector() const { return GetAxisZ(); }

	// Rotation angle in radians, [0, 2 PI].
	FORCEINLINE float GetAngle() const { return 2.f * FMath::Acos(W); }

	FORCEINLINE bool ContainsNaN() const
	{
		return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W);
	}

	CORE_API FRotator Rotator() const;
	// (Roll, Pitch, Yaw) in degrees.
	CORE_API FVector Euler() const;
	static CORE_API FQuat MakeFromEuler(const FVector& Euler);
};
