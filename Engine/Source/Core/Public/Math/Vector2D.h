// FVector2D: a two-component float vector (screen positions, horizontal directions).
#pragma once

#include "HAL/Platform.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/CoreMiscDefines.h"

// Supplies two-component arithmetic, comparison, normalisation and rotation, working directly on X
// and Y with no cached length or other state. The static helpers forward to the operators or to
// FMath, so each formula is mostly kept in one place. FVector is only declared here because
// Vector.h includes this header and needs the complete FVector2D; the constructor taking an
// FVector is therefore defined there, and code that calls it must include Vector.h.
struct FVector;

struct FVector2D
{
	float X;
	float Y;

	static CORE_API const FVector2D ZeroVector;
	// (1, 1), as in the engine: not a unit-length vector.
	static CORE_API const FVector2D UnitVector;

	// The engine leaves a default-constructed vector uninitialised; zero keeps runs reproducible.
	constexpr FVector2D() : X(0.f), Y(0.f) {}
	constexpr FVector2D(float InX, float InY) : X(InX), Y(InY) {}
	explicit constexpr FVector2D(EForceInit) : X(0.f), Y(0.f) {}
	// Drops Z; defined in Vector.h.
	explicit inline FVector2D(const FVector& V);

	FORCEINLINE FVector2D operator+(const FVector2D& V) const { return FVector2D(X + V.X, Y + V.Y); }
	FORCEINLINE FVector2D operator-(const FVector2D& V) const { return FVector2D(X - V.X, Y - V.Y); }
	FORCEINLINE FVector2D operator*(const FVector2D& V) const { return FVector2D(X * V.X, Y * V.Y); }
	// Nothing guards against a zero component in V: a nonzero value over zero gives infinity, and
	// 0/0 gives NaN.
	FORCEINLINE FVector2D operator/(const FVector2D& V) const { return FVector2D(X / V.X, Y / V.Y); }
	FORCEINLINE FVector2D operator*(float Scale) const { return FVector2D(X * Scale, Y * Scale); }
	FORCEINLINE FVector2D operator/(float Scale) const
	{
		// One division and two multiplications, so a result can differ in the last bit from
		// dividing each component. A zero Scale makes RScale infinite: (3, 0) / 0 gives (infinity,
		// NaN).
		const float RScale = 1.f / Scale;
		return FVector2D(X * RScale, Y * RScale);
	}
	FORCEINLINE FVector2D operator+(float A) const { return FVector2D(X + A, Y + A); }
	FORCEINLINE FVector2D operator-(float A) const { return FVector2D(X - A, Y - A); }
	FORCEINLINE FVector2D operator-() const { return FVector2D(-X, -Y); }
	// Dot product: (1, 2) | (3, 4) is 3 + 8 = 11. In C++ this operator binds more loosely than +
	// and the comparisons, so write (A | B) > 0.f with the parentheses.
	FORCEINLINE float operator|(const FVector2D& V) const { return X * V.X + Y * V.Y; }
	// The Z component of the 3D cross product. It is positive when V lies counter-clockwise from
	// this vector: (1, 0) ^ (0, 1) is 1, and swapping the operands gives -1.
	FORCEINLINE float operator^(const FVector2D& V) const { return X * V.Y - Y * V.X; }

	FORCEINLINE FVector2D& operator+=(const FVector2D& V) { X += V.X; Y += V.Y; return *this; }
	FORCEINLINE FVector2D& operator-=(const FVector2D& V) { X -= V.X; Y -= V.Y; return *this; }
	FORCEINLINE FVector2D& operator*=(const FVector2D& V) { X *= V.X; Y *= V.Y; return *this; }
	FORCEINLINE FVector2D& operator/=(const FVector2D& V) { X /= V.X; Y /= V.Y; return *this; }
	FORCEINLINE FVector2D& operator*=(float Scale) { X *= Scale; Y *= Scale; return *this; }
	FORCEINLINE FVector2D& operator/=(float V)
	{
		const float RV = 1.f / V;
		X *= RV;
		Y *= RV;
		return *this;
	}

	// Exact comparison; a NaN component makes a vector unequal even to itself. Use Equals for a
	// tolerance.
	FORCEINLINE bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }
	FORCEINLINE bool operator!=(const FVector2D& V) const { return X != V.X || Y != V.Y; }

	// Index 0 is X, anything else Y.
	FORCEINLINE float& operator[](int32 Index) { return Index == 0 ? X : Y; }
	FORCEINLINE float operator[](int32 Index) const { return Index == 0 ? X : Y; }

	static FORCEINLINE float DotProduct(const FVector2D& A, const FVector2D& B) { return A | B; }
	static FORCEINLINE float CrossProduct(const FVector2D& A, const FVector2D& B) { return A ^ B; }
	// Skips the square root, so compare it against a squared range: (0, 0) to (3, 4) gives 25,
	// where Distance gives 5.
	static FORCEINLINE float DistSquared(const FVector2D& V1, const FVector2D& V2)
	{
		return FMath::Square(V2.X - V1.X) + FMath::Square(V2.Y - V1.Y);
	}
	static FORCEINLINE float Distance(const FVector2D& V1, const FVector2D& V2) { return FMath::Sqrt(DistSquared(V1, V2)); }

	FORCEINLINE float Size() const { return FMath::Sqrt(X * X + Y * Y); }
	FORCEINLINE float SizeSquared() const { return X * X + Y * Y; }

	// Unit vector in this direction, or zero when the squared length is not above Tolerance.
	FORCEINLINE FVector2D GetSafeNormal(float Tolerance = SMALL_NUMBER) const
	{
		const float SquareSum = X * X + Y * Y;
		// Tolerance applies to the squared length: 0.01 rejects lengths up to about 0.1. The
		// strict test keeps a zero vector away from InvSqrt even when Tolerance is 0, and NaN
		// fails it too.
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			return FVector2D(X * Scale, Y * Scale);
		}
		return FVector2D(0.f, 0.f);
	}

	// Normalises in place; a vector too short to normalise becomes zero.
	FORCEINLINE void Normalize(float Tolerance = SMALL_NUMBER)
	{
		const float SquareSum = X * X + Y * Y;
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			return;
		}
		// Unlike FVector::Normalize, which leaves a short vector unchanged and returns false, this
		// overwrites it and reports nothing.
		X = 0.f;
		Y = 0.f;
	}

	FORCEINLINE bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		// Tests each component, not the length: with a Tolerance of 1, (1, 1) passes although its
		// length is about 1.41.
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance;
	}
	FORCEINLINE bool IsZero() const { return X == 0.f && Y == 0.f; }
	FORCEINLINE bool Equals(const FVector2D& V, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
	}

	// Rotated counter-clockwise (X towards Y) by AngleDeg degrees.
	FORCEINLINE FVector2D GetRotated(float AngleDeg) const
	{
		float S, C;
		// SinCos writes the sine first, then the cosine, and takes radians.
		FMath::SinCos(&S, &C, FMath::DegreesToRadians(AngleDeg));
		// For (1, 0) and 90 degrees, S is 1 and C is about 0, giving roughly (0, 1).
		return FVector2D(C * X - S * Y, S * X + C * Y);
	}

	FORCEINLINE FVector2D GetAbs() const { return FVector2D(FMath::Abs(X), FMath::Abs(Y)); }
	// Compares signed values: (-5, 2) gives 2. Call GetAbs first for the largest magnitude.
	FORCEINLINE float GetMax() const { return FMath::Max(X, Y); }
	FORCEINLINE float GetMin() const { return FMath::Min(X, Y); }
	// Infinities count as well as NaN, since the test is for finite values.
	FORCEINLINE bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y); }
};

FORCEINLINE FVector2D operator*(float Scale, const FVector2D& V)
{
	return V * Scale;
}
