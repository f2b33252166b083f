// Primitive, shape and capsule components.
#include "Components/PrimitiveComponent.h"
#include "Components/ShapeComponent.h"
#include "Components/CapsuleComponent.h"

UPrimitiveComponent::UPrimitiveComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	bBlocksTraces = true;
	CollisionObjectType = ECC_WorldStatic;
}

UShapeComponent::UShapeComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

UCapsuleComponent::UCapsuleComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	CapsuleRadius = 22.f;
	CapsuleHalfHeight = 44.f;
	CollisionObjectType = ECC_Pawn;
}

float UCapsuleComponent::GetShapeScale() const
{
	const FVector Scale = GetComponentScale();
	return FMath::Min(FMath::Abs(Scale.X), FMath::Min(FMath::Abs(Scale.Y), FMath::Abs(Scale.Z)));
}

void UCapsuleComponent::SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps)
{
	(void)bUpdateOverlaps;
	CapsuleRadius = FMath::Max(0.f, InRadius);
	CapsuleHalfHeight = FMath::Max(CapsuleRadius, InHalfHeight);
}
