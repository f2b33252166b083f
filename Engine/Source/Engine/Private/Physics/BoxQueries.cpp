// Box against box sweeps and overlaps, and the face of a box a surface point lies on.
//
// Two boxes overlap exactly when their projections overlap on each of the fifteen separating axes (the
// six face normals and the nine edge cross products). The set of centres of the moving box at which it
// touches the other is a convex polytope whose faces are normal to some of those axes, so a sweep is a ray
// against the intersection of the fifteen slabs: it enters at the latest of the slab entries.
#include "Physics/ShapeQueries.h"

#include "Physics/ShapeQueryMath.h"

#include <cmath>

using namespace ShapeQueryMath;

namespace
{
struct FBoxAxes
{
	FDVector Center;
	FDVector Axes[3];
	double Half[3];

	explicit FBoxAxes(const FShapeBox& Box)
		: Center(Box.Center)
	{
		const FDRotation Rotation(Box.Rotation);
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			Axes[Axis] = Rotation.Rotate(AxisVector(Axis, 1.0));
			Half[Axis] = FMath::Max((double)FMath::Abs(Box.HalfExtent[Axis]), (double)ShapeMinBoxHalfExtent);
		}
	}

	double ProjectedRadius(const FDVector& L) const
	{
		return Half[0] * std::fabs(Dot(L, Axes[0])) + Half[1] * std::fabs(Dot(L, Axes[1])) + Half[2] * std::fabs(Dot(L, Axes[2]));
	}

	FDVector ClosestPoint(const FDVector& P) const
	{
		const FDVector Offset = P - Center;
		FDVector Result = Center;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			Result = Result + Axes[Axis] * ClampD(Dot(Offset, Axes[Axis]), -Half[Axis], Half[Axis]);
		}
		return Result;
	}
};

// The separating axes of two boxes; cross products of (nearly) parallel edges carry no information.
int32 GatherAxes(const FBoxAxes& A, const FBoxAxes& B, FDVector (&OutAxes)[15])
{
	int32 Num = 0;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		OutAxes[Num++] = A.Axes[Axis];
		OutAxes[Num++] = B.Axes[Axis];
	}
	for (int32 I = 0; I < 3; ++I)
	{
		for (int32 J = 0; J < 3; ++J)
		{
			const FDVector Cross = ShapeQueryMath::Cross(A.Axes[I], B.Axes[J]);
			const double LengthSq = Dot(Cross, Cross);
			if (LengthSq > 1e-10)
			{
				OutAxes[Num++] = Cross * (1.0 / std::sqrt(LengthSq));
			}
		}
	}
	return Num;
}

// The largest separation over the axes (negative when overlapping: minus the penetration depth) and
// the axis it was found on, turned to point from B towards A.
double GetSeparation(const FDVector& CenterA, const FBoxAxes& A, const FBoxAxes& B, const FDVector (&Axes)[15], int32 NumAxes, FDVector& OutNormal)
{
	double Best = -1e300;
	OutNormal = FDVector(0.0, 0.0, 1.0);
	for (int32 Index = 0; Index < NumAxes; ++Index)
	{
		const FDVector& L = Axes[Index];
		const double S = Dot(L, CenterA - B.Center);
		const double Separation = std::fabs(S) - (A.ProjectedRadius(L) + B.ProjectedRadius(L));
		if (Separation > Best)
		{
			Best = Separation;
			OutNormal = S < 0.0 ? -L : L;
		}
	}
	return Best;
}
} // namespace

FShapeHit SweepBoxBox(const FVector& Start, const FVector& End, const FShapeBox& MovingBox, const FShapeBox& Box)
{
	FShapeHit Hit;
	Hit.Location = End;
	if (Start.ContainsNaN() || End.ContainsNaN())
	{
		return Hit;
	}
	FShapeBox MovingAtStart = MovingBox;
	MovingAtStart.Center = Start;
	const FBoxAxes A(MovingAtStart);
	const FBoxAxes B(Box);
	FDVector Axes[15];
	const int32 NumAxes = GatherAxes(A, B, Axes);
	const FDVector Dir = FDVector(End) - FDVector(Start);

	FDVector StartNormal;
	const double StartSeparation = GetSeparation(A.Center, A, B, Axes, NumAxes, StartNormal);
	if (StartSeparation < -(double)ShapeContactTolerance)
	{
		Hit.bHit = true;
		Hit.bStartPenetrating = true;
		Hit.Time = 0.f;
		Hit.Location = Start;
		Hit.ImpactPoint = B.ClosestPoint(A.Center).ToFloat();
		Hit.Normal = StartNormal.ToFloat();
		Hit.PenetrationDepth = (float)-StartSeparation;
		return Hit;
	}
	if (StartSeparation <= 0.0)
	{
		// Touching: blocked only when heading into the surface, as the capsule sweeps do.
		if (Dot(Dir, StartNormal) < -1e-6 * Length(Dir))
		{
			Hit.bHit = true;
			Hit.Time = 0.f;
			Hit.Location = Start;
			Hit.ImpactPoint = B.ClosestPoint(A.Center).ToFloat();
			Hit.Normal = StartNormal.ToFloat();
		}
		return Hit;
	}

	double Enter = -1e300;
	double Exit = 1e300;
	FDVector EnterNormal(0.0, 0.0, 1.0);
	for (int32 Index = 0; Index < NumAxes; ++Index)
	{
		const FDVector& L = Axes[Index];
		const double S = Dot(L, A.Center - B.Center);
		const double V = Dot(L, Dir);
		const double R = A.ProjectedRadius(L) + B.ProjectedRadius(L);
		if (std::fabs(V) < 1e-12)
		{
			if (std::fabs(S) >= R)
			{
				return Hit;
			}
			continue;
		}
		double T1 = (-R - S) / V;
		double T2 = (R - S) / V;
		if (T1 > T2)
		{
			const double Swap = T1;
			T1 = T2;
			T2 = Swap;
		}
		if (T1 > Enter)
		{
			Enter = T1;
			EnterNormal = V > 0.0 ? -L : L;
		}
		Exit = FMath::Min(Exit, T2);
	}
	if (Enter < 0.0 || Enter > 1.0 || Enter > Exit)
	{
		return Hit;
	}
	const FDVector CenterAtHit = A.Center + Dir * Enter;
	Hit.bHit = true;
	Hit.Time = (float)Enter;
	Hit.Location = CenterAtHit.ToFloat();
	Hit.ImpactPoint = B.ClosestPoint(CenterAtHit).ToFloat();
	Hit.Normal = EnterNormal.ToFloat();
	return Hit;
}

FShapeOverlap OverlapBoxBox(const FShapeBox& Moving, const FShapeBox& Box)
{
	FShapeOverlap Overlap;
	if (Moving.Center.ContainsNaN())
	{
		return Overlap;
	}
	const FBoxAxes A(Moving);
	const FBoxAxes B(Box);
	FDVector Axes[15];
	const int32 NumAxes = GatherAxes(A, B, Axes);
	FDVector Normal;
	const double Separation = GetSeparation(A.Center, A, B, Axes, NumAxes, Normal);
	if (Separation < 0.0)
	{
		Overlap.bOverlapping = true;
		Overlap.PenetrationDepth = (float)-Separation;
		Overlap.Normal = Normal.ToFloat();
	}
	return Overlap;
}

FVector BoxFaceNormalAt(const FShapeBox& Box, const FVector& SurfacePoint, const FVector& Direction, const FVector& Fallback)
{
	const FBoxAxes Frame(Box);
	const FDVector Offset = FDVector(SurfacePoint) - Frame.Center;
	const FDVector Dir(Direction);
	const bool bHasDirection = Dot(Dir, Dir) > 1e-12;
	bool bFound = false;
	double BestScore = 0.0;
	FDVector Best;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		const double Along = Dot(Offset, Frame.Axes[Axis]);
		// Points computed in float sit within a few float steps of the face plane.
		const double Tolerance = 0.02 + 1e-6 * std::fabs(Along);
		if (std::fabs(Along) < Frame.Half[Axis] - Tolerance)
		{
			continue;
		}
		const FDVector Candidate = Along < 0.0 ? -Frame.Axes[Axis] : Frame.Axes[Axis];
		// Most opposed to the motion; without a motion, nearest the fallback normal.
		const double Score = bHasDirection ? -Dot(Candidate, Dir) : Dot(Candidate, FDVector(Fallback));
		if (!bFound || Score > BestScore)
		{
			bFound = true;
			BestScore = Score;
			Best = Candidate;
		}
	}
	return bFound ? Best.ToFloat() : Fallback;
}
