// Scalar math of the engine: the shared constants and FMath, in 32-bit float throughout.
#pragma once

#include "HAL/Platform.h"

#include <cmath>

struct FVector;

// All functions go through the float overloads of the C library, so a build without fast-math gives the
// same bits on every machine of this platform; movement prediction relies on that.

#define PI (3.1415926535897932f)
#define SMALL_NUMBER (1.e-8f)
#define KINDA_SMALL_NUMBER (1.e-4f)
#define BIG_NUMBER (3.4e+38f)
#define EULERS_NUMBER (2.71828182845904523536f)
#define MAX_FLT (3.402823466e+38F)
#define INV_PI (0.31830988618f)
#define HALF_PI (1.57079632679f)
#define DELTA (0.00001f)

#define FLOAT_NORMAL_THRESH (0.0001f)
#define THRESH_POINT_ON_PLANE (0.10f)
#define THRESH_POINTS_ARE_SAME (0.00002f)
#define THRESH_POINTS_ARE_NEAR (0.015f)
#define THRESH_NORMALS_ARE_SAME (0.00002f)
#define THRESH_VECTORS_ARE_NEAR (0.0004f)
#define THRESH_ZERO_NORM_SQUARED (0.0001f)
#define THRESH_NORMALS_ARE_PARALLEL (0.999845f)
#define THRESH_NORMALS_ARE_ORTHOGONAL (0.017455f)
#define THRESH_VECTOR_NORMALIZED (0.01f)
#define THRESH_QUAT_NORMALIZED (0.01f)

struct FMath
{
	// Generic helpers. Like the engine these take both arguments by value of one type, so mixed calls
	// such as Max(1, 2.f) do not compile and have to say which type they mean.

	template <class T>
	static constexpr FORCEINLINE T Abs(const T A)
	{
		return (A >= (T)0) ? A : -A;
	}

	template <class T>
	static constexpr FORCEINLINE T Sign(const T A)
	{
		return (A > (T)0) ? (T)1 : ((A < (T)0) ? (T)-1 : (T)0);
	}

	template <class T>
	static constexpr FORCEINLINE T Max(const T A, const T B)
	{
		return (A >= B) ? A : B;
	}

	template <class T>
	static constexpr FORCEINLINE T Min(const T A, const T B)
	{
		return (A <= B) ? A : B;
	}

	template <class T>
	static constexpr FORCEINLINE T Max3(const T A, const T B, const T C)
	{
		return Max(Max(A, B), C);
	}

	template <class T>
	static constexpr FORCEINLINE T Min3(const T A, const T B, const T C)
	{
		return Min(Min(A, B), C);
	}

	template <class T>
	static constexpr FORCEINLINE T Square(const T A)
	{
		return A * A;
	}

	template <class T>
	static constexpr FORCEINLINE T Clamp(const T X, const T MinValue, const T MaxValue)
	{
		return X < MinValue ? MinValue : (X < MaxValue ? X : MaxValue);
	}

	template <class T, class U>
	static FORCEINLINE T Lerp(const T& A, const T& B, const U& Alpha)
	{
		return (T)(A + Alpha * (B - A));
	}

	template <class T>
	static FORCEINLINE auto DegreesToRadians(T const& DegVal) -> decltype(DegVal * (PI / 180.f))
	{
		return DegVal * (PI / 180.f);
	}

	template <class T>
	static FORCEINLINE auto RadiansToDegrees(T const& RadVal) -> decltype(RadVal * (180.f / PI))
	{
		return RadVal * (180.f / PI);
	}

	// Roots, powers, trigonometry.

	static FORCEINLINE float Sqrt(float Value) { return std::sqrt(Value); }
	// An exact reciprocal rather than a hardware estimate: the estimate differs between CPUs.
	static FORCEINLINE float InvSqrt(float Value) { return 1.0f / std::sqrt(Value); }
	static FORCEINLINE float Exp(float Value) { return std::exp(Value); }
	static FORCEINLINE float Loge(float Value) { return std::log(Value); }
	static FORCEINLINE float LogX(float Base, float Value) { return Loge(Value) / Loge(Base); }
	static FORCEINLINE float Pow(float A, float B) { return std::pow(A, B); }
	static FORCEINLINE float Sin(float Value) { return std::sin(Value); }
	static FORCEINLINE float Cos(float Value) { return std::cos(Value); }
	static FORCEINLINE float Tan(float Value) { return std::tan(Value); }
	// Clamped like the engine, so a dot product a rounding step above 1 does not turn into NaN.
	static FORCEINLINE float Asin(float Value) { return std::asin(Clamp(Value, -1.f, 1.f)); }
	static FORCEINLINE float Acos(float Value) { return std::acos(Clamp(Value, -1.f, 1.f)); }
	static FORCEINLINE float Atan(float Value) { return std::atan(Value); }
	static FORCEINLINE float Atan2(float Y, float X) { return std::atan2(Y, X); }

	static FORCEINLINE void SinCos(float* ScalarSin, float* ScalarCos, float Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}

	// Remainder of X / Y with the sign of X; 0 for a divisor too small to divide by.
	static FORCEINLINE float Fmod(float X, float Y)
	{
		if (std::fabs(Y) <= SMALL_NUMBER)
		{
			return 0.f;
		}
		return std::fmod(X, Y);
	}

	// Rounding. Conversions to int32 expect values that fit, as in the engine.

	static FORCEINLINE int32 TruncToInt(float F) { return (int32)F; }
	static FORCEINLINE float TruncToFloat(float F) { return std::trunc(F); }
	static FORCEINLINE int32 FloorToInt(float F) { return (int32)std::floor(F); }
	static FORCEINLINE float FloorToFloat(float F) { return std::floor(F); }
	static FORCEINLINE int32 CeilToInt(float F) { return (int32)std::ceil(F); }
	static FORCEINLINE float CeilToFloat(float F) { return std::ceil(F); }
	// Halves round up (towards +infinity), as the engine does, not away from zero.
	static FORCEINLINE int32 RoundToInt(float F) { return FloorToInt(F + 0.5f); }
	static FORCEINLINE float RoundToFloat(float F) { return FloorToFloat(F + 0.5f); }
	// Fraction above the floor, in [0, 1) (so Frac(-0.25) is 0.75).
	static FORCEINLINE float Frac(float Value) { return Value - FloorToFloat(Value); }
	// Fraction towards zero, with the sign of Value.
	static FORCEINLINE float Fractional(float Value) { return Value - TruncToFloat(Value); }

	// Classification and comparison.

	static FORCEINLINE bool IsNaN(float A) { return std::isnan(A); }
	static FORCEINLINE bool IsFinite(float A) { return std::isfinite(A); }

	static FORCEINLINE bool IsNearlyZero(float Value, float ErrorTolerance = SMALL_NUMBER)
	{
		return Abs<float>(Value) <= ErrorTolerance;
	}

	static FORCEINLINE bool IsNearlyEqual(float A, float B, float ErrorTolerance = SMALL_NUMBER)
	{
		return Abs<float>(A - B) <= ErrorTolerance;
	}

	// Interpolation.

	// Moves Current towards Target by a fraction DeltaTime * InterpSpeed of the remaining distance; a
	// speed of 0 or less jumps straight to Target.
	static FORCEINLINE float FInterpTo(float Current, float Target, float DeltaTime, float InterpSpeed)
	{
		if (InterpSpeed <= 0.f)
		{
			return Target;
		}
		const float Dist = Target - Current;
		if (Square(Dist) < SMALL_NUMBER)
		{
			return Target;
		}
		return Current + Dist * Clamp<float>(DeltaTime * InterpSpeed, 0.f, 1.f);
	}

	static CORE_API FVector VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed);

	// Angles.

	// Brings an angle in degrees into [-180, 180].
	static FORCEINLINE float UnwindDegrees(float A)
	{
		// The loops alone would never end on a huge angle, where subtracting 360 changes nothing.
		if (Abs<float>(A) > 3600.f)
		{
			A = Fmod(A, 360.f);
		}
		while (A > 180.f)
		{
			A -= 360.f;
		}
		while (A < -180.f)
		{
			A += 360.f;
		}
		return A;
	}

	// Brings an angle in radians into [-PI, PI].
	static FORCEINLINE float UnwindRadians(float A)
	{
		if (Abs<float>(A) > 20.f * PI)
		{
			A = Fmod(A, 2.f * PI);
		}
		while (A > PI)
		{
			A -= 2.f * PI;
		}
		while (A < -PI)
		{
			A += 2.f * PI;
		}
		return A;
	}

	// Clamps an angle to the arc that runs counter-clockwise from MinAngleDegrees to MaxAngleDegrees;
	// the result is normalised to (-180, 180].
	static CORE_API float ClampAngle(float AngleDegrees, float MinAngleDegrees, float MaxAngleDegrees);

	// Geometry on vectors (defined with FVector in UnrealMath.cpp).

	static CORE_API FVector ClosestPointOnSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint);
	static CORE_API float PointDistToSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint);
	static CORE_API float PointDistToSegmentSquared(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint);

	// Nearest points OutP1 on segment A1-B1 and OutP2 on segment A2-B2. Zero-length and parallel segments
	// are handled; for parallel overlapping segments one of the equally near pairs is returned.
	static CORE_API void SegmentDistToSegmentSafe(FVector A1, FVector B1, FVector A2, FVector B2, FVector& OutP1, FVector& OutP2);
	// The engine's faster form expects non-degenerate segments; here it shares the safe implementation.
	static CORE_API void SegmentDistToSegment(FVector A1, FVector B1, FVector A2, FVector B2, FVector& OutP1, FVector& OutP2);
};

