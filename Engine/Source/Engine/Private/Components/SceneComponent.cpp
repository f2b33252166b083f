// Scene components: world transform from the relative one and the parent's.
#include "Components/SceneComponent.h"

USceneComponent::USceneComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	RelativeScale3D = FVector(1.f, 1.f, 1.f);
}

FVector USceneComponent::GetComponentLocation() const
{
	if (!AttachParent)
	{
		return RelativeLocation;
	}
	return AttachParent->GetComponentLocation() + AttachParent->GetComponentQuat().RotateVector(RelativeLocation * AttachParent->GetComponentScale());
}

FRotator USceneComponent::GetComponentRotation() const
{
	if (!AttachParent)
	{
		return RelativeRotation;
	}
	return (AttachParent->GetComponentQuat() * RelativeRotation.Quaternion()).Rotator();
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

void USceneComponent::SetWorldLocation(const FVector& NewLocation)
{
	if (!AttachParent)
	{
		RelativeLocation = NewLocation;
		return;
	}
	const FVector Local = AttachParent->GetComponentQuat().UnrotateVector(NewLocation - AttachParent->GetComponentLocation());
	const FVector ParentScale = AttachParent->GetComponentScale();
	RelativeLocation = FVector(ParentScale.X != 0.f ? Local.X / ParentScale.X : 0.f, ParentScale.Y != 0.f ? Local.Y / ParentScale.Y : 0.f,
		ParentScale.Z != 0.f ? Local.Z / ParentScale.Z : 0.f);
}

void USceneComponent::SetWorldRotation(const FRotator& NewRotation)
{
	RelativeRotation = AttachParent ? (AttachParent->GetComponentQuat().Inverse() * NewRotation.Quaternion()).Rotator() : NewRotation;
}

void USceneComponent::SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation)
{
	SetWorldLocation(NewLocation);
	SetWorldRotation(NewRotation);
}

void USceneComponent::SetWorldScale3D(const FVector& NewScale)
{
	const FVector ParentScale = AttachParent ? AttachParent->GetComponentScale() : FVector(1.f, 1.f, 1.f);
	RelativeScale3D = FVector(ParentScale.X != 0.f ? NewScale.X / ParentScale.X : 0.f, ParentScale.Y != 0.f ? NewScale.Y / ParentScale.Y : 0.f,
		ParentScale.Z != 0.f ? NewScale.Z / ParentScale.Z : 0.f);
}
