// The world's collision queries: line traces, shape sweeps and overlap tests against the registered
// primitives, by channel, filled into the engine's hit record.
//
// Every query walks the primitives in registration order and keeps the nearest blocking hit, so the
// result never depends on anything but the world's contents and the order they were made in.
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Components/PrimitiveComponent.h"
#include "Physics/ShapeQueries.h"

namespace
{
// The world shape of a primitive, in the form the kernels take.
struct FTargetShape
{
	bool bIsBox = false;
	FShapeBox Box;
	FShapeCapsule Capsule;
};

// The world-space bounds of a shape: half extents around a centre.
struct FBounds
{
	FVector Min;
	FVector Max;

	bool Intersects(const FBounds& Other) const
	{
		return Min.X <= Other.Max.X && Max.X >= Other.Min.X && Min.Y <= Other.Max.Y && Max.Y >= Other.Min.Y && Min.Z <= Other.Max.Z &&
			Max.Z >= Other.Min.Z;
	}
};

// Half size of a box's world bounds: each world axis takes the box's extents along it.
FVector RotatedBoxHalfSize(const FQuat& Rotation, const FVector& HalfExtent)
{
	const FVector AxisX = Rotation.RotateVector(FVector(HalfExtent.X, 0.f, 0.f));
	const FVector AxisY = Rotation.RotateVector(FVector(0.f, HalfExtent.Y, 0.f));
	const FVector AxisZ = Rotation.RotateVector(FVector(0.f, 0.f, HalfExtent.Z));
	return AxisX.GetAbs() + AxisY.GetAbs() + AxisZ.GetAbs();
}

FBounds GetTargetBounds(const FTargetShape& Target)
{
	const FVector Center = Target.bIsBox ? Target.Box.Center : Target.Capsule.Center;
	const FVector Half = Target.bIsBox ? RotatedBoxHalfSize(Target.Box.Rotation.GetNormalized(), Target.Box.HalfExtent.GetAbs())
									   : FVector(Target.Capsule.Radius, Target.Capsule.Radius, FMath::Max(Target.Capsule.HalfHeight, Target.Capsule.Radius));
	return FBounds{Center - Half, Center + Half};
}

// The primitive's shape, if its bounds (conservative: a box's in any rotation) meet the query's. The
// rotation, the costly part, is only looked at for the primitives that pass.
bool GetTargetShape(const UPrimitiveComponent* Primitive, const FBounds& QueryBounds, FTargetShape& Out)
{
	const FCollisionShape Shape = Primitive->GetCollisionShape();
	if (Shape.IsLine())
	{
		return false;
	}
	const FVector Center = Primitive->GetComponentLocation();
	if (Shape.IsBox())
	{
		const float Reach = Shape.GetBox().Size();
		if (!QueryBounds.Intersects(FBounds{Center - FVector(Reach, Reach, Reach), Center + FVector(Reach, Reach, Reach)}))
		{
			return false;
		}
		Out.bIsBox = true;
		Out.Box.Center = Center;
		Out.Box.Rotation = Primitive->GetComponentQuat();
		Out.Box.HalfExtent = Shape.GetBox();
		return QueryBounds.Intersects(GetTargetBounds(Out));
	}
	Out.bIsBox = false;
	Out.Capsule.Center = Center;
	Out.Capsule.Radius = Shape.IsSphere() ? Shape.GetSphereRadius() : Shape.GetCapsuleRadius();
	Out.Capsule.HalfHeight = Shape.IsSphere() ? Shape.GetSphereRadius() : Shape.GetCapsuleHalfHeight();
	return QueryBounds.Intersects(GetTargetBounds(Out));
}

bool BlocksQuery(const UPrimitiveComponent* Primitive, ECollisionChannel TraceChannel, const FCollisionQueryParams& Params,
	const FCollisionResponseParams& ResponseParam)
{
	if (Params.bIgnoreBlocks || Primitive->IsPendingKill() || !Primitive->IsQueryCollisionEnabled() || Params.IsIgnored(Primitive))
	{
		return false;
	}
	const AActor* Owner = Primitive->GetOwner();
	if (Owner && Owner->IsPendingKill())
	{
		return false;
	}
	return ResponseParam.CollisionResponse.GetResponse(Primitive->GetCollisionObjectType()) == ECR_Block &&
		Primitive->GetCollisionResponseToChannel(TraceChannel) == ECR_Block;
}

// The moving shape: a line, an upright capsule (spheres too) or a rotated box.
struct FQueryShape
{
	enum class EKind { Line, Capsule, Box } Kind = EKind::Line;
	float Radius = 0.f;
	float HalfHeight = 0.f;
	FShapeBox Box;

	// The world bounds of the shape's whole path, grown by a centimetre so that contacts the kernels
	// count (touching within their tolerance) are never culled.
	FBounds GetSweptBounds(const FVector& Start, const FVector& End) const
	{
		FVector Half(1.f, 1.f, 1.f);
		if (Kind == EKind::Box)
		{
			Half += RotatedBoxHalfSize(Box.Rotation.GetNormalized(), Box.HalfExtent.GetAbs());
		}
		else if (Kind == EKind::Capsule)
		{
			Half += FVector(Radius, Radius, FMath::Max(HalfHeight, Radius));
		}
		return FBounds{Start.ComponentMin(End) - Half, Start.ComponentMax(End) + Half};
	}

	FQueryShape(const FCollisionShape& Shape, const FQuat& Rotation)
	{
		if (Shape.IsNearlyZero())
		{
			return;
		}
		if (Shape.IsBox())
		{
			Kind = EKind::Box;
			Box.Rotation = Rotation;
			Box.HalfExtent = Shape.GetBox();
		}
		else if (Shape.IsSphere())
		{
			Kind = EKind::Capsule;
			Radius = Shape.GetSphereRadius();
			HalfHeight = Radius;
		}
		else if (Shape.IsCapsule())
		{
			Kind = EKind::Capsule;
			Radius = Shape.GetCapsuleRadius();
			HalfHeight = Shape.GetCapsuleHalfHeight();
		}
	}
};

FShapeHit QueryAgainst(const FQueryShape& Query, const FVector& Start, const FVector& End, const FTargetShape& Target)
{
	switch (Query.Kind)
	{
	case FQueryShape::EKind::Line:
		return Target.bIsBox ? RaycastBox(Start, End, Target.Box) : RaycastCapsule(Start, End, Target.Capsule);
	case FQueryShape::EKind::Capsule:
		return Target.bIsBox ? SweepCapsuleBox(Start, End, Query.Radius, Query.HalfHeight, Target.Box)
							 : SweepCapsuleCapsule(Start, End, Query.Radius, Query.HalfHeight, Target.Capsule);
	case FQueryShape::EKind::Box:
	default:
	{
		if (Target.bIsBox)
		{
			return SweepBoxBox(Start, End, Query.Box, Target.Box);
		}
		// A box moving onto a capsule is the capsule moving the other way onto the box.
		FShapeBox MovingBox = Query.Box;
		MovingBox.Center = Start;
		const FVector Delta = End - Start;
		FShapeHit Reversed = SweepCapsuleBox(Target.Capsule.Center, Target.Capsule.Center - Delta, Target.Capsule.Radius, Target.Capsule.HalfHeight, MovingBox);
		FShapeHit Hit = Reversed;
		Hit.Location = Reversed.bHit ? Start + Delta * Reversed.Time : End;
		Hit.ImpactPoint = Reversed.ImpactPoint + Delta * Reversed.Time;
		Hit.Normal = -Reversed.Normal;
		return Hit;
	}
	}
}

// Whether Candidate should replace Best as the query's result.
bool IsBetterHit(const FShapeHit& Candidate, const FShapeHit& Best, bool bHaveBest)
{
	if (!bHaveBest || Candidate.Time < Best.Time)
	{
		return true;
	}
	if (Candidate.Time > Best.Time)
	{
		return false;
	}
	// Equal times: a start inside beats touching, and the deeper of two starts inside wins.
	if (Candidate.bStartPenetrating != Best.bStartPenetrating)
	{
		return Candidate.bStartPenetrating;
	}
	return Candidate.bStartPenetrating && Candidate.PenetrationDepth > Best.PenetrationDepth;
}

void FillHitResult(FHitResult& OutHit, const FShapeHit& Hit, const FTargetShape& Target, UPrimitiveComponent* Primitive, const FVector& Start,
	const FVector& End)
{
	OutHit.Init(Start, End);
	OutHit.bBlockingHit = true;
	OutHit.bStartPenetrating = Hit.bStartPenetrating;
	OutHit.Time = Hit.Time;
	OutHit.Distance = Hit.bStartPenetrating ? 0.f : Hit.Time * (End - Start).Size();
	OutHit.Location = Hit.Location;
	OutHit.ImpactPoint = Hit.ImpactPoint;
	OutHit.Normal = Hit.Normal;
	// On a box the impact normal is the face the contact lies on (the one most against the move), as
	// the engine reports it; at an edge or corner it differs from the contact normal.
	OutHit.ImpactNormal = (Target.bIsBox && !Hit.bStartPenetrating) ? BoxFaceNormalAt(Target.Box, Hit.ImpactPoint, End - Start, Hit.Normal) : Hit.Normal;
	OutHit.PenetrationDepth = Hit.PenetrationDepth;
	OutHit.Actor = Primitive->GetOwner();
	OutHit.Component = Primitive;
}
} // namespace

bool UWorld::SweepNearest(FHitResult* OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
	const FCollisionShape& Shape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam, bool bIgnoreOverlapsMovingOut) const
{
	const FQueryShape Query(Shape, Rot);
	const FBounds QueryBounds = Query.GetSweptBounds(Start, End);
	const FVector Direction = (End - Start).GetSafeNormal();
	FShapeHit Best;
	FTargetShape BestTarget;
	UPrimitiveComponent* BestPrimitive = nullptr;
	for (UPrimitiveComponent* Primitive : Primitives)
	{
		FTargetShape Target;
		if (!BlocksQuery(Primitive, TraceChannel, Params, ResponseParam) || !GetTargetShape(Primitive, QueryBounds, Target))
		{
			continue;
		}
		const FShapeHit Hit = QueryAgainst(Query, Start, End, Target);
		if (!Hit.bHit)
		{
			continue;
		}
		if (bIgnoreOverlapsMovingOut && Hit.bStartPenetrating && (Hit.Normal | Direction) > 0.f)
		{
			continue;
		}
		if (IsBetterHit(Hit, Best, BestPrimitive != nullptr))
		{
			Best = Hit;
			BestTarget = Target;
			BestPrimitive = Primitive;
		}
	}
	if (!BestPrimitive)
	{
		if (OutHit)
		{
			OutHit->Init(Start, End);
		}
		return false;
	}
	if (OutHit)
	{
		FillHitResult(*OutHit, Best, BestTarget, BestPrimitive, Start, End);
	}
	return true;
}

bool UWorld::LineTraceTestByChannel(const FVector& Start, const FVector& End, ECollisionChannel TraceChannel, const FCollisionQueryParams& Params,
	const FCollisionResponseParams& ResponseParam) const
{
	return SweepNearest(nullptr, Start, End, FQuat::Identity, TraceChannel, FCollisionShape::LineShape, Params, ResponseParam);
}

bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	return SweepNearest(&OutHit, Start, End, FQuat::Identity, TraceChannel, FCollisionShape::LineShape, Params, ResponseParam);
}

bool UWorld::SweepTestByChannel(const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	return SweepNearest(nullptr, Start, End, Rot, TraceChannel, CollisionShape, Params, ResponseParam);
}

bool UWorld::SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
	const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	return SweepNearest(&OutHit, Start, End, Rot, TraceChannel, CollisionShape, Params, ResponseParam);
}

bool UWorld::OverlapBlockingTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	const FQueryShape Query(CollisionShape, Rot);
	if (Query.Kind == FQueryShape::EKind::Line)
	{
		return false;
	}
	const FBounds QueryBounds = Query.GetSweptBounds(Pos, Pos);
	for (UPrimitiveComponent* Primitive : Primitives)
	{
		FTargetShape Target;
		if (!BlocksQuery(Primitive, TraceChannel, Params, ResponseParam) || !GetTargetShape(Primitive, QueryBounds, Target))
		{
			continue;
		}
		bool bOverlapping = false;
		if (Query.Kind == FQueryShape::EKind::Box)
		{
			FShapeBox Moving = Query.Box;
			Moving.Center = Pos;
			bOverlapping = Target.bIsBox ? OverlapBoxBox(Moving, Target.Box).bOverlapping : OverlapCapsuleBox(Target.Capsule, Moving).bOverlapping;
		}
		else
		{
			const FShapeCapsule Capsule{Pos, Query.Radius, Query.HalfHeight};
			bOverlapping = Target.bIsBox ? OverlapCapsuleBox(Capsule, Target.Box).bOverlapping : OverlapCapsuleCapsule(Capsule, Target.Capsule).bOverlapping;
		}
		if (bOverlapping)
		{
			return true;
		}
	}
	return false;
}
