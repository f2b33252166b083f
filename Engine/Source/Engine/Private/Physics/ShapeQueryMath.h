// Double-precision vector, rotation and primitive ray tests shared by the shape queries.
#pragma once

#include "Math/Quat.h"
#include "Math/Vector.h"

#include <cmath>

namespace ShapeQueryMath
{
struct FDVector
{
	double X = 0.0;
	double Y = 0.0;
	double Z = 0.0;

	FDVector() = default;
	FDVector(double InX, double InY, double InZ) : X(InX), Y(InY), Z(InZ) {}
	explicit FDVector(const FVector& V) : X(V.X), Y(V.Y), Z(V.Z) {}

	FDVector operator+(const FDVector& V) const { return FDVector(X + V.X, Y + V.Y, Z + V.Z); }
	FDVector operator-(const FDVector& V) const { return FDVector(X - V.X, Y - V.Y, Z - V.Z); }
	FDVector operator*(double S) const { return FDVector(X * S, Y * S, Z * S); }
	FDVector operator-() const { return FDVector(-X, -Y, -Z); }
	double operator[](int32 Index) const { return Index == 0 ? X : (Index == 1 ? Y : Z); }
	FVector ToFloat() const { return FVector((float)X, (float)Y, (float)Z); }
};

inline double Dot(const FDVector& A, const FDVector& B)
{
	return A.X * B.X + A.Y * B.Y + A.Z * B.Z;
}

inline FDVector Cross(const FDVector& A, const FDVector& B)
{
	return FDVector(A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X);
}

inline double Length(const FDVector& V)
{
	return std::sqrt(Dot(V, V));
}

inline FDVector AxisVector(int32 Axis, double Value)
{
	return FDVector(Axis == 0 ? Value : 0.0, Axis == 1 ? Value : 0.0, Axis == 2 ? Value : 0.0);
}

inline double ClampD(double V, double Lo, double Hi)
{
	return V < Lo ? Lo : (V > Hi ? Hi : V);
}

// Normalises, or returns Fallback for a vector too short to have a direction.
inline FDVector SafeNormal(const FDVector& V, const FDVector& Fallback)
{
	const double Len = Length(V);
	return Len > 1e-12 ? V * (1.0 / Len) : Fallback;
}

// A unit rotation in double; an unusable quaternion (zero, NaN) counts as the identity.
struct FDRotation
{
	double X = 0.0;
	double Y = 0.0;
	double Z = 0.0;
	double W = 1.0;

	explicit FDRotation(const FQuat& Q)
	{
		const double SizeSq = (double)Q.X * Q.X + (double)Q.Y * Q.Y + (double)Q.Z * Q.Z + (double)Q.W * Q.W;
		if (!(SizeSq > 1e-12) || !std::isfinite(SizeSq))
		{
			return;
		}
		const double Scale = 1.0 / std::sqrt(SizeSq);
		X = Q.X * Scale;
		Y = Q.Y * Scale;
		Z = Q.Z * Scale;
		W = Q.W * Scale;
	}

	FDVector Rotate(const FDVector& V) const { return Apply(FDVector(X, Y, Z), V); }
	FDVector Unrotate(const FDVector& V) const { return Apply(FDVector(-X, -Y, -Z), V); }

private:
	// The same form as FQuat::RotateVector, so a rotation about Z leaves Z components exactly alone.
	FDVector Apply(const FDVector& Q, const FDVector& V) const
	{
		const FDVector T = Cross(Q, V) * 2.0;
		return V + T * W + Cross(Q, T);
	}
};

// Primitive ray tests. Each returns the first Time in [0, 1] at which Origin + Time * Dir enters the
// piece. Their callers only cast from outside the whole shape; a start that rounding puts inside a
// piece counts as touching it, so it blocks at Time 0 when moving inwards.

inline bool RaySphere(const FDVector& Origin, const FDVector& Dir, const FDVector& Center, double Radius, double& OutTime)
{
	const FDVector M = Origin - Center;
	const double B = Dot(M, Dir);
	const double C = Dot(M, M) - Radius * Radius;
	if (C <= 0.0)
	{
		OutTime = 0.0;
		return B < 0.0;
	}
	if (B >= 0.0)
	{
		return false;
	}
	const double Disc = B * B - Dot(Dir, Dir) * C;
	if (Disc < 0.0)
	{
		return false;
	}
	// The smaller root written so that a near contact does not cancel.
	const double Time = C / (-B + std::sqrt(Disc));
	if (Time > 1.0)
	{
		return false;
	}
	OutTime = Time;
	return true;
}

// The side of a cylinder of the given radius around the segment Start + [0, SegLength] * Axis (unit),
// without its end caps.
inline bool RayCylinderSide(const FDVector& Origin, const FDVector& Dir, const FDVector& Start, const FDVector& Axis, double SegLength,
	double Radius, double& OutTime)
{
	const FDVector M = Origin - Start;
	const FDVector MPerp = M - Axis * Dot(M, Axis);
	const FDVector DPerp = Dir - Axis * Dot(Dir, Axis);
	const double B = Dot(MPerp, DPerp);
	const double C = Dot(MPerp, MPerp) - Radius * Radius;
	if (C <= 0.0)
	{
		const double Along = Dot(M, Axis);
		OutTime = 0.0;
		return B < 0.0 && Along >= 0.0 && Along <= SegLength;
	}
	if (B >= 0.0)
	{
		return false;
	}
	const double Disc = B * B - Dot(DPerp, DPerp) * C;
	if (Disc < 0.0)
	{
		return false;
	}
	const double Time = C / (-B + std::sqrt(Disc));
	if (Time > 1.0)
	{
		return false;
	}
	const double Along = Dot(M + Dir * Time, Axis);
	if (Along < 0.0 || Along > SegLength)
	{
		return false;
	}
	OutTime = Time;
	return true;
}

// Where a point stands relative to a rounded shape: Signed < 0 inside.
struct FSeparation
{
	double Signed = 0.0;
	// Outward unit normal of the rounded shape at the nearest surface point (the push-out direction).
	FDVector Normal = FDVector(0.0, 0.0, 1.0);
	// Contact point on the other shape itself (local frame).
	FDVector Contact;
};
} // namespace ShapeQueryMath
