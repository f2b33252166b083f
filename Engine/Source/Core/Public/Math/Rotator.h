// FRotator: an orientation as pitch, yaw and roll in degrees (the engine's convention, see below).
#pragma once

#include "HAL/Platform.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Misc/CoreMiscDefines.h"

struct FQuat;

// Conventions: yaw turns about +Z from +X towards +Y, pitch turns the X axis up towards +Z, roll turns
// about the X axis clockwise seen from behind (+Y goes down). Rotation applies roll, then pitch, then yaw. No component is kept in any range;
// Normalize and Clamp bring them into (-180, 180] and [0, 360).
struct FRotator
{
	float Pitch;
	float Yaw;
	float Roll;

	static CORE_API const FRotator ZeroRotator;

	constexpr FRotator() : Pitch(0.f), Yaw(0.f), Roll(0.f) {}
	explicit constexpr FRotator(float InF) : Pitch(InF), Yaw(InF), Roll(InF) {}
	constexpr FRotator(float InPitch, float InYaw, float InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
	explicit constexpr FRotator(EForceInit) : Pitch(0.f), Yaw(0.f), Roll(0.f) {}
	explicit CORE_API FRotator(const FQuat& Quat);

	FORCEINLINE FRotator operator+(const FRotator& R) const { return FRotator(Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll); }
	FORCEINLINE FRotator operator-(const FRotator& R) const { return FRotator(Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll); }
	FORCEINLINE FRotator operator*(float Scale) const { return FRotator(Pitch * Scale, Yaw * Scale, Roll * Scale); }
	FORCEINLINE FRotator& operator*=(float Scale) { Pitch *= Scale; Yaw *= Scale; Roll *= Scale; return *this; }
	FORCEINLINE FRotator& operator+=(const FRotator& R) { Pitch += R.Pitch; Yaw += R.Yaw; Roll += R.Roll; return *this; }
	FORCEINLINE FRotator& operator-=(const FRotator& R) { Pitch -= R.Pitch; Yaw -= R.Yaw; Roll -= R.Roll; return *this; }

	// Exact comparison of the stored numbers (so 0 and 360 differ); Equals compares angles.
	FORCEINLINE bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
	FORCEINLINE bool operator!=(const FRotator& R) const { return Pitch != R.Pitch || Yaw != R.Yaw || Roll != R.Roll; }

	// True when every axis is within Tolerance degrees of zero, counting whole turns as zero.
	FORCEINLINE bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance &&
			FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
	}

	// True when every axis is a whole number of turns.
	FORCEINLINE bool IsZero() const
	{
		return ClampAxis(Pitch) == 0.f && ClampAxis(Yaw) == 0.f && ClampAxis(Roll) == 0.f;
	}

	// Compares per axis modulo whole turns.
	FORCEINLINE bool Equals(const FRotator& R, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance &&
			FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
	}

	// Adds to each axis in place and returns the result.
	FORCEINLINE FRotator Add(float DeltaPitch, float DeltaYaw, float DeltaRoll)
	{
		Yaw += DeltaYaw;
		Pitch += DeltaPitch;
		Roll += DeltaRoll;
		return *this;
	}

	// The opposite orientation (through the quaternion, so the result is in the usual ranges).
	CORE_API FRotator GetInverse() const;

	// Every axis in [0, 360).
	FORCEINLINE FRotator Clamp() const { return FRotator(ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll)); }

	// Every axis in (-180, 180].
	FORCEINLINE FRotator GetNormalized() const
	{
		FRotator Rot = *this;
		Rot.Normalize();
		return Rot;
	}
	FORCEINLINE FRotator GetDenormalized() const { return Clamp(); }
	FORCEINLINE void Normalize()
	{
		Pitch = NormalizeAxis(Pitch);
		Yaw = NormalizeAxis(Yaw);
		Roll = NormalizeAxis(Roll);
	}

	FORCEINLINE bool ContainsNaN() const
	{
		return !FMath::IsFinite(Pitch) || !FMath::IsFinite(Yaw) || !FMath::IsFinite(Roll);
	}

	// Unit direction of the rotated X axis (roll does not change it).
	CORE_API FVector Vector() const;
	CORE_API FQuat Quaternion() const;
	// (Roll, Pitch, Yaw) in degrees, the engine's Euler order.
	FORCEINLINE FVector Euler() const { return FVector(Roll, Pitch, Yaw); }
	static FORCEINLINE FRotator MakeFromEuler(const FVector& Euler) { return FRotator(Euler.Y, Euler.Z, Euler.X); }

	// Rotates V by this rotation: with only yaw, (x, y, z) becomes (x cos - y sin, x sin + y cos, z).
	CORE_API FVector RotateVector(const FVector& V) const;
	// The inverse of RotateVector.
	CORE_API FVector UnrotateVector(const FVector& V) const;

	// An angle in [0, 360).
	static FORCEINLINE float ClampAxis(float Angle)
	{
		Angle = FMath::Fmod(Angle, 360.f);
		if (Angle < 0.f)
		{
			Angle += 360.f;
		}
		return Angle;
	}

	// An angle in (-180, 180].
	static FORCEINLINE float NormalizeAxis(float Angle)
	{
		Angle = ClampAxis(Angle);
		if (Angle > 180.f)
		{
			Angle -= 360.f;
		}
		return Angle;
	}

	// Quantised angles for the network: a whole turn in 256 or 65536 steps, rounded to the nearest.
	static FORCEINLINE uint8 CompressAxisToByte(float Angle) { return (uint8)(FMath::RoundToInt(Angle * 256.f / 360.f) & 0xFF); }
	static FORCEINLINE float DecompressAxisFromByte(uint16 Angle) { return Angle * 360.f / 256.f; }
	static FORCEINLINE uint16 CompressAxisToShort(float Angle) { return (uint16)(FMath::RoundToInt(Angle * 65536.f / 360.f) & 0xFFFF); }
	static FORCEINLINE float DecompressAxisFromShort(uint16 Angle) { return Angle * 360.f / 65536.f; }
};

FORCEINLINE FRotator operator*(float Scale, const FRotator& R)
{
	return R * Scale;
}
