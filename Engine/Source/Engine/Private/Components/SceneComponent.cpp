// Scene components: the world transform from the relative one and the parent's, attachment, and moves.
//
// World transforms are computed from the attachment chain on every call rather than cached, so a
// child is always where its parent's current transform puts it. A component without a parent keeps its
// world rotation as the rotator it was given, so values set are read back exactly.
#include "Components/SceneComponent.h"
#include "GameFramework/Actor.h"

namespace
{
// Places a component by its relative location, rotator and scale, and derives world values by
// walking up AttachParent. World setters go the other way: they take the parent's part out of the
// given value and store what remains. Moves pass through MoveComponentImpl to
// InternalSetWorldLocationAndRotation, while some unswept setters call the latter directly or
// write the fields. A link has two sides, AttachParent on the child and AttachChildren on the
// parent; attaching and detaching change both, whereas SetupAttachment sets the first and
// OnRegister adds the second.
FVector SafeDivide(const FVector& A, const FVector& B)
{
	// An axis with a zero divisor gives 0 instead of infinity: (6, 4, 2) by (2, 0, 1) is (3, 0,
	// 2).
	return FVector(B.X != 0.f ? A.X / B.X : 0.f, B.Y != 0.f ? A.Y / B.Y : 0.f, B.Z != 0.f ? A.Z / B.Z : 0.f);
}
} // namespace

USceneComponent::USceneComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	RelativeScale3D = FVector(1.f, 1.f, 1.f);
}

FTransform USceneComponent::GetComponentTransform() const
{
	const FTransform Relative(GetRelativeQuat(), RelativeLocation, RelativeScale3D);
	// The left operand applies first, so the relative transform is scaled, turned and shifted by
	// the parent's. With an unrotated parent at X 100 and scale 2, a relative X of 10 lands at
	// 120.
	return AttachParent ? Relative * AttachParent->GetComponentTransform() : Relative;
}

FVector USceneComponent::GetComponentLocation() const
{
	if (!AttachParent)
	{
		return RelativeLocation;
	}
	return AttachParent->GetComponentTransform().TransformPosition(RelativeLocation);
}

// An attached component's rotator comes out of a quaternion, so the angles may be an equivalent
// set, such as a yaw of -90 for 270.
FRotator USceneComponent::GetComponentRotation() const
{
	return AttachParent ? GetComponentQuat().Rotator() : RelativeRotation;
}

FQuat USceneComponent::GetRelativeQuat() const
{
	// RelativeRotation is written directly in many places, so the cache is checked against the
	// rotator it was built from rather than invalidated by each writer.
	if (!bRelativeQuatCached || !(CachedRelativeRotator == RelativeRotation))
	{
		CachedRelativeRotator = RelativeRotation;
		CachedRelativeQuat = RelativeRotation.Quaternion();
		bRelativeQuatCached = true;
	}
	return CachedRelativeQuat;
}

FQuat USceneComponent::GetComponentQuat() const
{
	const FQuat Relative = GetRelativeQuat();
	return AttachParent ? AttachParent->GetComponentQuat() * Relative : Relative;
}

FVector USceneComponent::GetComponentScale() const
{
	return AttachParent ? AttachParent->GetComponentScale() * RelativeScale3D : RelativeScale3D;
}

FVector USceneComponent::GetForwardVector() const
{
	return GetComponentQuat().GetForwardVector();
}

FVector USceneComponent::GetRightVector() const
{
	return GetComponentQuat().GetRightVector();
}

FVector USceneComponent::GetUpVector() const
{
	return GetComponentQuat().GetUpVector();
}

// Stores a world pose as relative values and tells whether anything changed, by exact comparison
// with the pose before the write.
bool USceneComponent::InternalSetWorldLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation)
{
	const FVector OldLocation = GetComponentLocation();
	const FQuat OldRotation = GetComponentQuat();
	const bool bRotationChanged = !(NewRotation == OldRotation);
	if (!AttachParent)
	{
		RelativeLocation = NewLocation;
		// An unchanged rotation is not rewritten, so moving a component does not push its rotator
		// through a quaternion and alter the angles.
		if (bRotationChanged)
		{
			RelativeRotation = NewRotation.Rotator();
		}
	}
	else
	{
		const FTransform Parent = AttachParent->GetComponentTransform();
		// Reverses the parent's transform in opposite order: shift, turn, then scale. For an
		// unrotated parent at X 100 with scale 2, world X 120 gives 20 / 2 = 10.
		RelativeLocation = SafeDivide(Parent.GetRotation().UnrotateVector(NewLocation - Parent.GetLocation()), Parent.GetScale3D());
		if (bRotationChanged)
		{
			RelativeRotation = (Parent.GetRotation().Inverse() * NewRotation).Rotator();
		}
	}
	return bRotationChanged || !(NewLocation == OldLocation);
}

bool USceneComponent::MoveComponentImpl(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit, EMoveComponentFlags MoveFlags,
	ETeleportType Teleport)
{
	(void)bSweep;
	(void)MoveFlags;
	(void)Teleport;
	const FVector Start = GetComponentLocation();
	if (OutHit)
	{
		// The hit just records the intended path; nothing is swept here and the full delta is
		// applied.
		OutHit->Init(Start, Start + Delta);
	}
	return InternalSetWorldLocationAndRotation(Start + Delta, NewRotation);
}

bool USceneComponent::MoveComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit, EMoveComponentFlags MoveFlags,
	ETeleportType Teleport)
{
	return MoveComponentImpl(Delta, NewRotation, bSweep, OutHit, MoveFlags, Teleport);
}

bool USceneComponent::MoveComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit, EMoveComponentFlags MoveFlags,
	ETeleportType Teleport)
{
	return MoveComponentImpl(Delta, NewRotation.Quaternion(), bSweep, OutHit, MoveFlags, Teleport);
}

void USceneComponent::SetWorldLocation(FVector NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (bSweep)
	{
		MoveComponent(NewLocation - GetComponentLocation(), GetComponentQuat(), true, OutSweepHitResult, MOVECOMP_NoFlags, Teleport);
		return;
	}
	if (OutSweepHitResult)
	{
		OutSweepHitResult->Init(GetComponentLocation(), NewLocation);
	}
	// Passing the current rotation makes the comparison find no change, so RelativeRotation keeps
	// its angles.
	InternalSetWorldLocationAndRotation(NewLocation, GetComponentQuat());
}

void USceneComponent::SetWorldRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!AttachParent)
	{
		// Kept as given: no round trip through a quaternion.
		(void)bSweep;
		(void)Teleport;
		if (OutSweepHitResult)
		{
			OutSweepHitResult->Init(GetComponentLocation(), GetComponentLocation());
		}
		RelativeRotation = NewRotation;
		return;
	}
	SetWorldRotation(NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	MoveComponent(FVector::ZeroVector, NewRotation, bSweep, OutSweepHitResult, MOVECOMP_NoFlags, Teleport);
}

void USceneComponent::SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	// Without a parent, world and relative values are the same, so an unswept move stores both
	// directly and the rotator keeps its exact angles.
	if (!AttachParent && !bSweep)
	{
		if (OutSweepHitResult)
		{
			OutSweepHitResult->Init(GetComponentLocation(), NewLocation);
		}
		RelativeLocation = NewLocation;
		RelativeRotation = NewRotation;
		return;
	}
	SetWorldLocationAndRotation(NewLocation, NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	if (bSweep)
	{
		MoveComponent(NewLocation - GetComponentLocation(), NewRotation, true, OutSweepHitResult, MOVECOMP_NoFlags, Teleport);
		return;
	}
	if (OutSweepHitResult)
	{
		OutSweepHitResult->Init(GetComponentLocation(), NewLocation);
	}
	InternalSetWorldLocationAndRotation(NewLocation, NewRotation);
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetWorldScale3D(NewTransform.GetScale3D());
	SetWorldLocationAndRotation(NewTransform.GetLocation(), NewTransform.GetRotation(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldScale3D(FVector NewScale)
{
	// World scale is the product of the two, so the parent's is divided out; world 6 under parent
	// 2 stores 3.
	RelativeScale3D = AttachParent ? SafeDivide(NewScale, AttachParent->GetComponentScale()) : NewScale;
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform)
{
	RelativeLocation = NewTransform.GetLocation();
	RelativeRotation = NewTransform.Rotator();
	RelativeScale3D = NewTransform.GetScale3D();
}

void USceneComponent::AddWorldOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	MoveComponent(DeltaLocation, GetComponentQuat(), bSweep, OutSweepHitResult, MOVECOMP_NoFlags, Teleport);
}

// Sets the child's side of the link and adjusts no transform, so the relative values now count
// from InParent. Null clears the parent.
void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
	(void)InSocketName;
	if (InParent != this)
	{
		AttachParent = InParent;
	}
}

// Walks up the chain, so indirect ancestors count, but a component is not attached to itself.
bool USceneComponent::IsAttachedTo(const USceneComponent* TestComp) const
{
	for (const USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
	{
		if (Parent == TestComp)
		{
			return true;
		}
	}
	return false;
}

bool USceneComponent::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	(void)SocketName;
	// Refusing a parent that hangs below this component prevents a loop, in which the recursive
	// world getters could never finish.
	if (!Parent || Parent == this || Parent->IsAttachedTo(this))
	{
		return false;
	}
	// Taken while the old parent is still linked, since afterwards the same relative values could
	// give another world pose.
	const FTransform World = GetComponentTransform();
	if (AttachParent)
	{
		AttachParent->AttachChildren.Remove(this);
	}
	AttachParent = Parent;
	Parent->AttachChildren.AddUnique(this);

	const FTransform ParentWorld = Parent->GetComponentTransform();
	// A KeepRelative rule matches neither branch and leaves the field as it was, now read against
	// the new parent.
	auto Apply = [](EAttachmentRule Rule, auto& Relative, const auto& KeepWorldValue, const auto& SnapValue)
	{
		if (Rule == EAttachmentRule::KeepWorld)
		{
			Relative = KeepWorldValue;
		}
		else if (Rule == EAttachmentRule::SnapToTarget)
		{
			Relative = SnapValue;
		}
	};
	Apply(AttachmentRules.LocationRule, RelativeLocation,
		SafeDivide(ParentWorld.GetRotation().UnrotateVector(World.GetLocation() - ParentWorld.GetLocation()), ParentWorld.GetScale3D()), FVector::ZeroVector);
	Apply(AttachmentRules.RotationRule, RelativeRotation, (ParentWorld.GetRotation().Inverse() * World.GetRotation()).Rotator(), FRotator::ZeroRotator);
	Apply(AttachmentRules.ScaleRule, RelativeScale3D, SafeDivide(World.GetScale3D(), ParentWorld.GetScale3D()), FVector(1.f, 1.f, 1.f));
	return true;
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& DetachmentRules)
{
	if (!AttachParent)
	{
		return;
	}
	// The world pose must be read before the parent is cleared. Fields whose rule is not KeepWorld
	// keep their relative values, which then act as world values.
	const FTransform World = GetComponentTransform();
	AttachParent->AttachChildren.Remove(this);
	AttachParent = nullptr;
	if (DetachmentRules.LocationRule == EDetachmentRule::KeepWorld)
	{
		RelativeLocation = World.GetLocation();
	}
	if (DetachmentRules.RotationRule == EDetachmentRule::KeepWorld)
	{
		RelativeRotation = World.Rotator();
	}
	if (DetachmentRules.ScaleRule == EDetachmentRule::KeepWorld)
	{
		RelativeScale3D = World.GetScale3D();
	}
}

void USceneComponent::OnRegister()
{
	Super::OnRegister();
	// A default subobject set up with SetupAttachment joins its parent's children when it registers.
	if (AttachParent && !AttachParent->AttachChildren.Contains(this))
	{
		AttachParent->AttachChildren.Add(this);
	}
}

void USceneComponent::OnUnregister()
{
	Super::OnUnregister();
}
