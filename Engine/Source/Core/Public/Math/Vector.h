// FVector: the engine's three-component float vector (positions in cm, velocities, directions).
#pragma once

#include "HAL/Platform.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector2D.h"
#include "Misc/CoreMiscDefines.h"

struct FRotator;
struct FQuat;

struct FVector
{
	float X;
	float Y;
	float Z;

	static CORE_API const FVector ZeroVector;
	static CORE_API const FVector OneVector;
	static CORE_API const FVector UpVector;
	static CORE_API const FVector ForwardVector;
	static CORE_API const FVector RightVector;

	// The engine leaves a default-constructed vector uninitialised; zero keeps runs reproducible, and no
	// code may rely on either.
	constexpr FVector() : X(0.f), Y(0.f), Z(0.f) {}
	explicit constexpr FVector(float InF) : X(InF), Y(InF), Z(InF) {}
	constexpr FVector(float InX, float InY, float InZ) : X(InX), Y(InY), Z(InZ) {}
	explicit constexpr FVector(const FVector2D V, float InZ) : X(V.X), Y(V.Y), Z(InZ) {}
	explicit constexpr FVector(EForceInit) : X(0.f), Y(0.f), Z(0.f) {}

	// Arithmetic. Products and quotients of two vectors are per component.

	FORCEINLINE FVector operator+(const FVector& V) const { return FVector(X + V.X, Y + V.Y, Z + V.Z); }
	FORCEINLINE FVector operator-(const FVector& V) const { return FVector(X - V.X, Y - V.Y, Z - V.Z); }
	FORCEINLINE FVector operator*(const FVector& V) const { return FVector(X * V.X, Y * V.Y, Z * V.Z); }
	FORCEINLINE FVector operator/(const FVector& V) const { return FVector(X / V.X, Y / V.Y, Z / V.Z); }
	FORCEINLINE FVector operator+(float Bias) const { return FVector(X + Bias, Y + Bias, Z + Bias); }
	FORCEINLINE FVector operator-(float Bias) const { return FVector(X - Bias, Y - Bias, Z - Bias); }
	FORCEINLINE FVector operator*(float Scale) const { return FVector(X * Scale, Y * Scale, Z * Scale); }
	FORCEINLINE FVector operator/(float Scale) const
	{
		const float RScale = 1.f / Scale;
		return FVector(X * RScale, Y * RScale, Z * RScale);
	}
	FORCEINLINE FVector operator-() const { return FVector(-X, -Y, -Z); }

	FORCEINLINE FVector& operator+=(const FVector& V) { X += V.X; Y += V.Y; Z += V.Z; return *this; }
	FORCEINLINE FVector& operator-=(const FVector& V) { X -= V.X; Y -= V.Y; Z -= V.Z; return *this; }
	FORCEINLINE FVector& operator*=(const FVector& V) { X *= V.X; Y *= V.Y; Z *= V.Z; return *this; }
	FORCEINLINE FVector& operator/=(const FVector& V) { X /= V.X; Y /= V.Y; Z /= V.Z; return *this; }
	FORCEINLINE FVector& operator*=(float Scale) { X *= Scale; Y *= Scale; Z *= Scale; return *this; }
	FORCEINLINE FVector& operator/=(float V)
	{
		const float RV = 1.f / V;
		X *= RV;
		Y *= RV;
		Z *= RV;
		return *this;
	}

	// Exact comparison; use Equals for a tolerance.
	FORCEINLINE bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
	FORCEINLINE bool operator!=(const FVector& V) const { return X != V.X || Y != V.Y || Z != V.Z; }

	// Cross product.
	FORCEINLINE FVector operator^(const FVector& V) const
	{
		return FVector(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X);
	}
	// Dot product.
	FORCEINLINE float operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }

	// Index 0 is X, 1 is Y, anything else Z (the engine asserts on a bad index; this never reads outside).
	FORCEINLINE float& operator[](int32 Index) { return Index == 0 ? X : (Index == 1 ? Y : Z); }
	FORCEINLINE float operator[](int32 Index) const { return Index == 0 ? X : (Index == 1 ? Y : Z); }

	static FORCEINLINE FVector CrossProduct(const FVector& A, const FVector& B) { return A ^ B; }
	static FORCEINLINE float DotProduct(const FVector& A, const FVector& B) { return A | B; }

	static FORCEINLINE float DistSquared(const FVector& V1, const FVector& V2)
	{
		return FMath::Square(V2.X - V1.X) + FMath::Square(V2.Y - V1.Y) + FMath::Square(V2.Z - V1.Z);
	}
	static FORCEINLINE float Dist(const FVector& V1, const FVector& V2) { return FMath::Sqrt(DistSquared(V1, V2)); }
	static FORCEINLINE float Distance(const FVector& V1, const FVector& V2) { return Dist(V1, V2); }
	static FORCEINLINE float DistSquared2D(const FVector& V1, const FVector& V2)
	{
		return FMath::Square(V2.X - V1.X) + FMath::Square(V2.Y - V1.Y);
	}
	static FORCEINLINE float Dist2D(const FVector& V1, const FVector& V2) { return FMath::Sqrt(DistSquared2D(V1, V2)); }

	// Length.

	FORCEINLINE float Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
	FORCEINLINE float SizeSquared() const { return X * X + Y * Y + Z * Z; }
	FORCEINLINE float Size2D() const { return FMath::Sqrt(X * X + Y * Y); }
	FORCEINLINE float SizeSquared2D() const { return X * X + Y * Y; }

	FORCEINLINE bool IsZero() const { return X == 0.f && Y == 0.f && Z == 0.f; }
	FORCEINLINE bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
	}
	FORCEINLINE bool Equals(const FVector& V, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
	}
	FORCEINLINE bool IsUnit(float LengthSquaredTolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(1.f - SizeSquared()) < LengthSquaredTolerance;
	}
	FORCEINLINE bool IsNormalized() const { return FMath::Abs(1.f - SizeSquared()) < THRESH_VECTOR_NORMALIZED; }
	FORCEINLINE bool ContainsNaN() const
	{
		return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z);
	}

	// Normals.

	// Normalises in place when the squared length is above Tolerance and returns whether it did; a
	// shorter vector is left unchanged.
	FORCEINLINE bool Normalize(float Tolerance = SMALL_NUMBER)
	{
		const float SquareSum = X * X + Y * Y + Z * Z;
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			Z *= Scale;
			return true;
		}
		return false;
	}

	// Unit vector in this direction, or zero when the squared length is below Tolerance. A vector whose
	// squared length is exactly 1 comes back bit for bit, as in the engine.
	FORCEINLINE FVector GetSafeNormal(float Tolerance = SMALL_NUMBER) const
	{
		const float SquareSum = X * X + Y * Y + Z * Z;
		if (SquareSum == 1.f)
		{
			return *this;
		}
		if (SquareSum < Tolerance)
		{
			return FVector(0.f, 0.f, 0.f);
		}
		const float Scale = FMath::InvSqrt(SquareSum);
		return FVector(X * Scale, Y * Scale, Z * Scale);
	}

	// The horizontal part (Z = 0) normalised, or zero when its squared length is below Tolerance.
	FORCEINLINE FVector GetSafeNormal2D(float Tolerance = SMALL_NUMBER) const
	{
		const float SquareSum = X * X + Y * Y;
		if (SquareSum == 1.f)
		{
			return FVector(X, Y, 0.f);
		}
		if (SquareSum < Tolerance)
		{
			return FVector(0.f, 0.f, 0.f);
		}
		const float Scale = FMath::InvSqrt(SquareSum);
		return FVector(X * Scale, Y * Scale, 0.f);
	}

	// No check for zero length: a zero vector gives NaN components.
	FORCEINLINE FVector GetUnsafeNormal() const
	{
		const float Scale = FMath::InvSqrt(X * X + Y * Y + Z * Z);
		return FVector(X * Scale, Y * Scale, Z * Scale);
	}

	// Clamping and components.

	FORCEINLINE FVector GetClampedToMaxSize(float MaxSize) const
	{
		if (MaxSize < KINDA_SMALL_NUMBER)
		{
			return FVector(0.f, 0.f, 0.f);
		}
		const float VSq = SizeSquared();
		if (VSq > FMath::Square(MaxSize))
		{
			const float Scale = MaxSize * FMath::InvSqrt(VSq);
			return FVector(X * Scale, Y * Scale, Z * Scale);
		}
		return *this;
	}

	// Clamps the horizontal length only; Z is kept.
	FORCEINLINE FVector GetClampedToMaxSize2D(float MaxSize) const
	{
		if (MaxSize < KINDA_SMALL_NUMBER)
		{
			return FVector(0.f, 0.f, Z);
		}
		const float VSq2D = SizeSquared2D();
		if (VSq2D > FMath::Square(MaxSize))
		{
			const float Scale = MaxSize * FMath::InvSqrt(VSq2D);
			return FVector(X * Scale, Y * Scale, Z);
		}
		return *this;
	}

	FORCEINLINE FVector GetClampedToSize(float Min, float Max) const
	{
		float VecSize = Size();
		const FVector VecDir = (VecSize > SMALL_NUMBER) ? (*this / VecSize) : FVector(0.f, 0.f, 0.f);
		VecSize = FMath::Clamp(VecSize, Min, Max);
		return VecDir * VecSize;
	}

	FORCEINLINE FVector GetAbs() const { return FVector(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
	FORCEINLINE float GetMax() const { return FMath::Max3(X, Y, Z); }
	FORCEINLINE float GetMin() const { return FMath::Min3(X, Y, Z); }
	FORCEINLINE float GetAbsMax() const { return FMath::Max3(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
	FORCEINLINE float GetAbsMin() const { return FMath::Min3(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
	FORCEINLINE FVector ComponentMax(const FVector& V) const
	{
		return FVector(FMath::Max(X, V.X), FMath::Max(Y, V.Y), FMath::Max(Z, V.Z));
	}
	FORCEINLINE FVector ComponentMin(const FVector& V) const
	{
		return FVector(FMath::Min(X, V.X), FMath::Min(Y, V.Y), FMath::Min(Z, V.Z));
	}
	// +1 or -1 per component; zero counts as positive.
	FORCEINLINE FVector GetSignVector() const
	{
		return FVector(X >= 0.f ? 1.f : -1.f, Y >= 0.f ? 1.f : -1.f, Z >= 0.f ? 1.f : -1.f);
	}

	// Projections.

	// Projection onto A (any length); A must not be zero.
	FORCEINLINE FVector ProjectOnTo(const FVector& A) const { return A * ((*this | A) / (A | A)); }
	// Projection onto a unit Normal.
	FORCEINLINE FVector ProjectOnToNormal(const FVector& Normal) const { return Normal * (*this | Normal); }
	// Reflection in the plane with unit normal MirrorNormal.
	FORCEINLINE FVector MirrorByVector(const FVector& MirrorNormal) const
	{
		return *this - MirrorNormal * (2.f * (*this | MirrorNormal));
	}

	static FORCEINLINE FVector VectorPlaneProject(const FVector& V, const FVector& PlaneNormal)
	{
		return V - V.ProjectOnToNormal(PlaneNormal);
	}
	static FORCEINLINE float PointPlaneDist(const FVector& Point, const FVector& PlaneBase, const FVector& PlaneNormal)
	{
		return (Point - PlaneBase) | PlaneNormal;
	}
	static FORCEINLINE FVector PointPlaneProject(const FVector& Point, const FVector& PlaneBase, const FVector& PlaneNormal)
	{
		return Point - PlaneNormal * PointPlaneDist(Point, PlaneBase, PlaneNormal);
	}
	static FORCEINLINE bool Parallel(const FVector& Normal1, const FVector& Normal2, float ParallelCosineThreshold = THRESH_NORMALS_ARE_PARALLEL)
	{
		return FMath::Abs(Normal1 | Normal2) >= ParallelCosineThreshold;
	}
	static FORCEINLINE bool Coincident(const FVector& Normal1, const FVector& Normal2, float ParallelCosineThreshold = THRESH_NORMALS_ARE_PARALLEL)
	{
		return (Normal1 | Normal2) >= ParallelCosineThreshold;
	}
	static FORCEINLINE bool Orthogonal(const FVector& Normal1, const FVector& Normal2, float OrthogonalCosineThreshold = THRESH_NORMALS_ARE_ORTHOGONAL)
	{
		return FMath::Abs(Normal1 | Normal2) <= OrthogonalCosineThreshold;
	}

	// Orientation (UnrealMath.cpp).

	// Angle in radians of the horizontal direction from +X, positive towards +Y, in [-PI, PI].
	CORE_API float HeadingAngle() const;
	// The rotator whose X axis points along this vector; roll is 0.
	CORE_API FRotator ToOrientationRotator() const;
	CORE_API FRotator Rotation() const;
	CORE_API FQuat ToOrientationQuat() const;
};

FORCEINLINE FVector operator*(float Scale, const FVector& V)
{
	return V * Scale;
}

FORCEINLINE FVector2D::FVector2D(const FVector& V) : X(V.X), Y(V.Y)
{
}
