// Ray, sweep and overlap queries between oriented boxes and upright capsules.
//
// A sweep of an upright capsule is a ray of its centre against the Minkowski sum of the other shape and
// the capsule: for a box, the box plus the capsule's inner segment rounded by the radius (SweptBox.h);
// for another upright capsule, an upright capsule with the radii and the segments added.
//
// Everything is computed in double from the float inputs, so contacts near edges and grazing moves
// along faces are decided far below the float resolution of the positions the movement code works in.
#include "Physics/ShapeQueries.h"

#include "Physics/ShapeQueryMath.h"
#include "Physics/SweptBox.h"

#include <cmath>

using namespace ShapeQueryMath;

namespace
{
bool IsFiniteVector(const FVector& V)
{
	return !V.ContainsNaN();
}

struct FBoxFrame
{
	FDVector Center;
	FDRotation Rotation;
	FDVector HalfExtent;

	explicit FBoxFrame(const FShapeBox& Box)
		: Center(Box.Center)
		, Rotation(Box.Rotation)
		, HalfExtent(FMath::Max(FMath::Abs(Box.HalfExtent.X), ShapeMinBoxHalfExtent),
			  FMath::Max(FMath::Abs(Box.HalfExtent.Y), ShapeMinBoxHalfExtent),
			  FMath::Max(FMath::Abs(Box.HalfExtent.Z), ShapeMinBoxHalfExtent))
	{
	}

	FDVector ToLocalPoint(const FVector& P) const { return Rotation.Unrotate(FDVector(P) - Center); }
	FDVector ToLocalVector(const FDVector& V) const { return Rotation.Unrotate(V); }
	FVector ToWorldPoint(const FDVector& P) const { return (Rotation.Rotate(P) + Center).ToFloat(); }
	FVector ToWorldNormal(const FDVector& N) const { return SafeNormal(Rotation.Rotate(N), FDVector(0.0, 0.0, 1.0)).ToFloat(); }
};

FShapeHit MakeMiss(const FVector& End)
{
	FShapeHit Hit;
	Hit.Location = End;
	return Hit;
}

FVector PointAlong(const FVector& Start, const FVector& End, double Time)
{
	return (FDVector(Start) + (FDVector(End) - FDVector(Start)) * Time).ToFloat();
}

// An upright capsule (segment [-SegHalf, SegHalf] on Z around the origin) against a ray from outside;
// OutNormal is the outward normal at the entry.
bool RayUprightCapsule(const FDVector& Origin, const FDVector& Dir, double SegHalf, double Radius, double& OutTime, FDVector& OutNormal)
{
	double Best = 2.0;
	double Time = 0.0;
	if (SegHalf > 0.0 && RayCylinderSide(Origin, Dir, FDVector(0.0, 0.0, -SegHalf), FDVector(0.0, 0.0, 1.0), 2.0 * SegHalf, Radius, Time))
	{
		Best = Time;
	}
	if (RaySphere(Origin, Dir, FDVector(0.0, 0.0, SegHalf), Radius, Time) && Time < Best)
	{
		Best = Time;
	}
	if (RaySphere(Origin, Dir, FDVector(0.0, 0.0, -SegHalf), Radius, Time) && Time < Best)
	{
		Best = Time;
	}
	if (Best > 1.0)
	{
		return false;
	}
	const FDVector P = Origin + Dir * Best;
	const FDVector OnAxis(0.0, 0.0, ClampD(P.Z, -SegHalf, SegHalf));
	OutTime = Best;
	OutNormal = SafeNormal(P - OnAxis, SafeNormal(-Dir, FDVector(0.0, 0.0, 1.0)));
	return true;
}

// Separation of a point from an upright capsule around the origin. A point on the axis itself is pushed
// out sideways along +X unless it sits at an end of the segment, where up or down is as short.
FSeparation UprightCapsuleSeparation(const FDVector& P, double SegHalf, double Radius)
{
	FSeparation Result;
	const FDVector OnAxis(0.0, 0.0, ClampD(P.Z, -SegHalf, SegHalf));
	const FDVector Offset = P - OnAxis;
	const double Dist = Length(Offset);
	Result.Signed = Dist - Radius;
	if (Dist > 1e-12)
	{
		Result.Normal = Offset * (1.0 / Dist);
	}
	else if (std::fabs(P.Z) >= SegHalf)
	{
		Result.Normal = FDVector(0.0, 0.0, P.Z < 0.0 ? -1.0 : 1.0);
	}
	else
	{
		Result.Normal = FDVector(1.0, 0.0, 0.0);
	}
	return Result;
}

// Whether the segment Origin + [0, 1] * Dir meets the box [-Half, Half].
bool SegmentTouchesBounds(const FDVector& Origin, const FDVector& Dir, const FDVector& Half)
{
	double Enter = 0.0;
	double Exit = 1.0;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		const double O = Origin[Axis];
		const double D = Dir[Axis];
		const double H = Half[Axis];
		if (D == 0.0)
		{
			if (std::fabs(O) > H)
			{
				return false;
			}
			continue;
		}
		double T1 = (-H - O) / D;
		double T2 = (H - O) / D;
		if (T1 > T2)
		{
			const double Swap = T1;
			T1 = T2;
			T2 = Swap;
		}
		Enter = FMath::Max(Enter, T1);
		Exit = FMath::Min(Exit, T2);
		if (Enter > Exit)
		{
			return false;
		}
	}
	return true;
}

// Shared ending of the sweeps: the start classified against the rounded shape, then the cast.
// Separation and the cast come as callables over the shape's local frame.
template <class FSeparationFn, class FRaycastFn, class FToWorldPoint, class FToWorldNormal>
FShapeHit SweepFromOutside(const FVector& Start, const FVector& End, const FDVector& Dir, FSeparationFn&& GetSeparation,
	FRaycastFn&& Cast, FToWorldPoint&& ToWorldPoint, FToWorldNormal&& ToWorldNormal)
{
	FShapeHit Hit = MakeMiss(End);
	const FSeparation Sep = GetSeparation();
	if (Sep.Signed < -(double)ShapeContactTolerance)
	{
		Hit.bHit = true;
		Hit.bStartPenetrating = true;
		Hit.Time = 0.f;
		Hit.Location = Start;
		Hit.ImpactPoint = ToWorldPoint(Sep.Contact);
		Hit.Normal = ToWorldNormal(Sep.Normal);
		Hit.PenetrationDepth = (float)-Sep.Signed;
		return Hit;
	}
	if (Sep.Signed <= 0.0)
	{
		// Touching: blocked only when heading into the surface. A move along it must slide freely even
		// when rounding tilts it by a hair, hence the small relative margin.
		if (Dot(Dir, Sep.Normal) < -1e-6 * Length(Dir))
		{
			Hit.bHit = true;
			Hit.Time = 0.f;
			Hit.Location = Start;
			Hit.ImpactPoint = ToWorldPoint(Sep.Contact);
			Hit.Normal = ToWorldNormal(Sep.Normal);
		}
		return Hit;
	}
	if (Dot(Dir, Dir) == 0.0)
	{
		return Hit;
	}
	double Time = 0.0;
	FDVector Normal;
	FDVector Contact;
	if (!Cast(Time, Normal, Contact))
	{
		return Hit;
	}
	Hit.bHit = true;
	Hit.Time = (float)Time;
	Hit.Location = PointAlong(Start, End, Time);
	Hit.ImpactPoint = ToWorldPoint(Contact);
	Hit.Normal = ToWorldNormal(Normal);
	return Hit;
}

FShapeHit StartInside(const FVector& Start, const FVector& End)
{
	FShapeHit Hit;
	Hit.bHit = true;
	Hit.bStartPenetrating = true;
	Hit.Time = 0.f;
	Hit.Location = Start;
	Hit.ImpactPoint = Start;
	Hit.Normal = SafeNormal(FDVector(Start) - FDVector(End), FDVector(0.0, 0.0, 1.0)).ToFloat();
	return Hit;
}

double SegmentHalfLength(float Radius, float HalfHeight)
{
	return FMath::Max((double)HalfHeight - (double)Radius, 0.0);
}
} // namespace

FShapeHit RaycastBox(const FVector& Start, const FVector& End, const FShapeBox& Box)
{
	if (!IsFiniteVector(Start) || !IsFiniteVector(End))
	{
		return MakeMiss(End);
	}
	const FBoxFrame Frame(Box);
	const FDVector Origin = Frame.ToLocalPoint(Start);
	const FDVector Dir = Frame.ToLocalVector(FDVector(End) - FDVector(Start));
	const FDVector& Half = Frame.HalfExtent;

	if (std::fabs(Origin.X) < Half.X && std::fabs(Origin.Y) < Half.Y && std::fabs(Origin.Z) < Half.Z)
	{
		return StartInside(Start, End);
	}

	double Enter = -1e300;
	double Exit = 1e300;
	int32 EnterAxis = -1;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		const double O = Origin[Axis];
		const double D = Dir[Axis];
		const double H = Half[Axis];
		if (D == 0.0)
		{
			if (std::fabs(O) > H)
			{
				return MakeMiss(End);
			}
			continue;
		}
		double T1 = (-H - O) / D;
		double T2 = (H - O) / D;
		if (T1 > T2)
		{
			const double Swap = T1;
			T1 = T2;
			T2 = Swap;
		}
		if (T1 > Enter)
		{
			Enter = T1;
			EnterAxis = Axis;
		}
		Exit = FMath::Min(Exit, T2);
	}
	// A negative entry means the start is on the surface (it is not inside) and the segment leaves.
	if (EnterAxis < 0 || Enter < 0.0 || Enter > 1.0 || Enter > Exit)
	{
		return MakeMiss(End);
	}

	FShapeHit Hit;
	Hit.bHit = true;
	Hit.Time = (float)Enter;
	Hit.ImpactPoint = PointAlong(Start, End, Enter);
	Hit.Location = Hit.ImpactPoint;
	Hit.Normal = Frame.ToWorldNormal(AxisVector(EnterAxis, Dir[EnterAxis] > 0.0 ? -1.0 : 1.0));
	return Hit;
}

FShapeHit RaycastCapsule(const FVector& Start, const FVector& End, const FShapeCapsule& Capsule)
{
	if (!IsFiniteVector(Start) || !IsFiniteVector(End))
	{
		return MakeMiss(End);
	}
	const double Radius = FMath::Max((double)Capsule.Radius, 0.0);
	const double SegHalf = SegmentHalfLength(Capsule.Radius, Capsule.HalfHeight);
	const FDVector Center(Capsule.Center);
	const FDVector Origin = FDVector(Start) - Center;
	const FDVector Dir = FDVector(End) - FDVector(Start);

	if (UprightCapsuleSeparation(Origin, SegHalf, Radius).Signed < 0.0)
	{
		return StartInside(Start, End);
	}
	double Time = 0.0;
	FDVector Normal;
	if (Dot(Dir, Dir) == 0.0 || !RayUprightCapsule(Origin, Dir, SegHalf, Radius, Time, Normal))
	{
		return MakeMiss(End);
	}
	FShapeHit Hit;
	Hit.bHit = true;
	Hit.Time = (float)Time;
	Hit.ImpactPoint = PointAlong(Start, End, Time);
	Hit.Location = Hit.ImpactPoint;
	Hit.Normal = Normal.ToFloat();
	return Hit;
}

FShapeHit SweepCapsuleBox(const FVector& Start, const FVector& End, float CapsuleRadius, float CapsuleHalfHeight, const FShapeBox& Box)
{
	if (!IsFiniteVector(Start) || !IsFiniteVector(End))
	{
		return MakeMiss(End);
	}
	const double Radius = FMath::Max((double)CapsuleRadius, 0.0);
	const FBoxFrame Frame(Box);
	const FDVector Origin = Frame.ToLocalPoint(Start);
	const FDVector Dir = Frame.ToLocalVector(FDVector(End) - FDVector(Start));
	const FSweptBox Swept(Frame.HalfExtent, Frame.ToLocalVector(FDVector(0.0, 0.0, 1.0)),
		SegmentHalfLength(CapsuleRadius, CapsuleHalfHeight));

	const double Margin = Radius + 2.0 * ShapeContactTolerance;
	if (!SegmentTouchesBounds(Origin, Dir, Swept.GetBounds() + FDVector(Margin, Margin, Margin)))
	{
		return MakeMiss(End);
	}
	return SweepFromOutside(
		Start, End, Dir,
		[&]() { return Swept.Separation(Origin, Radius); },
		[&](double& OutTime, FDVector& OutNormal, FDVector& OutContact)
		{ return Swept.Raycast(Origin, Dir, Radius, OutTime, OutNormal, OutContact); },
		[&](const FDVector& P) { return Frame.ToWorldPoint(P); },
		[&](const FDVector& N) { return Frame.ToWorldNormal(N); });
}

FShapeHit SweepCapsuleCapsule(const FVector& Start, const FVector& End, float CapsuleRadius, float CapsuleHalfHeight,
	const FShapeCapsule& Other)
{
	if (!IsFiniteVector(Start) || !IsFiniteVector(End))
	{
		return MakeMiss(End);
	}
	const double OtherRadius = FMath::Max((double)Other.Radius, 0.0);
	const double OtherSegHalf = SegmentHalfLength(Other.Radius, Other.HalfHeight);
	const double SumRadius = FMath::Max((double)CapsuleRadius, 0.0) + OtherRadius;
	const double SumSegHalf = SegmentHalfLength(CapsuleRadius, CapsuleHalfHeight) + OtherSegHalf;
	const FDVector Center(Other.Center);
	const FDVector Origin = FDVector(Start) - Center;
	const FDVector Dir = FDVector(End) - FDVector(Start);

	// The contact on Other: the point of its own segment nearest the Minkowski point, out by its radius.
	auto ContactOnOther = [&](const FDVector& P, const FDVector& Normal)
	{
		const double OnSum = ClampD(P.Z, -SumSegHalf, SumSegHalf);
		return FDVector(0.0, 0.0, ClampD(OnSum, -OtherSegHalf, OtherSegHalf)) + Normal * OtherRadius;
	};
	return SweepFromOutside(
		Start, End, Dir,
		[&]()
		{
			FSeparation Sep = UprightCapsuleSeparation(Origin, SumSegHalf, SumRadius);
			Sep.Contact = ContactOnOther(Origin, Sep.Normal);
			return Sep;
		},
		[&](double& OutTime, FDVector& OutNormal, FDVector& OutContact)
		{
			if (!RayUprightCapsule(Origin, Dir, SumSegHalf, SumRadius, OutTime, OutNormal))
			{
				return false;
			}
			OutContact = ContactOnOther(Origin + Dir * OutTime, OutNormal);
			return true;
		},
		[&](const FDVector& P) { return (P + Center).ToFloat(); },
		[&](const FDVector& N) { return N.ToFloat(); });
}

FShapeOverlap OverlapCapsuleBox(const FShapeCapsule& Capsule, const FShapeBox& Box)
{
	FShapeOverlap Overlap;
	if (!IsFiniteVector(Capsule.Center))
	{
		return Overlap;
	}
	const double Radius = FMath::Max((double)Capsule.Radius, 0.0);
	const FBoxFrame Frame(Box);
	const FDVector Origin = Frame.ToLocalPoint(Capsule.Center);
	const FSweptBox Swept(Frame.HalfExtent, Frame.ToLocalVector(FDVector(0.0, 0.0, 1.0)),
		SegmentHalfLength(Capsule.Radius, Capsule.HalfHeight));
	const FSeparation Sep = Swept.Separation(Origin, Radius);
	if (Sep.Signed < 0.0)
	{
		Overlap.bOverlapping = true;
		Overlap.PenetrationDepth = (float)-Sep.Signed;
		Overlap.Normal = Frame.ToWorldNormal(Sep.Normal);
	}
	return Overlap;
}

FShapeOverlap OverlapCapsuleCapsule(const FShapeCapsule& Capsule, const FShapeCapsule& Other)
{
	FShapeOverlap Overlap;
	if (!IsFiniteVector(Capsule.Center) || !IsFiniteVector(Other.Center))
	{
		return Overlap;
	}
	const double SumRadius = FMath::Max((double)Capsule.Radius, 0.0) + FMath::Max((double)Other.Radius, 0.0);
	const double SumSegHalf = SegmentHalfLength(Capsule.Radius, Capsule.HalfHeight) + SegmentHalfLength(Other.Radius, Other.HalfHeight);
	const FSeparation Sep = UprightCapsuleSeparation(FDVector(Capsule.Center) - FDVector(Other.Center), SumSegHalf, SumRadius);
	if (Sep.Signed < 0.0)
	{
		Overlap.bOverlapping = true;
		Overlap.PenetrationDepth = (float)-Sep.Signed;
		Overlap.Normal = Sep.Normal.ToFloat();
	}
	return Overlap;
}
