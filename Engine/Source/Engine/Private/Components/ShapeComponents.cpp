// The shape components: boxes, spheres and upright capsules, and the collision shapes they present.
#include "Components/ShapeComponent.h"
#include "Components/BoxComponent.h"
#include "Components/SphereComponent.h"
#include "Components/CapsuleComponent.h"

namespace
{
// Spheres and capsules stay round: the smallest absolute component of the world scale.
float UniformShapeScale(const FVector& Scale)
{
	return FMath::Min(FMath::Abs(Scale.X), FMath::Min(FMath::Abs(Scale.Y), FMath::Abs(Scale.Z)));
}
} // namespace

UShapeComponent::UShapeComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	SetCollisionProfileName(FName(TEXT("BlockAllDynamic")));
}

UBoxComponent::UBoxComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	BoxExtent = FVector(32.f, 32.f, 32.f);
}

void UBoxComponent::SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps)
{
	(void)bUpdateOverlaps;
	BoxExtent = InBoxExtent;
}

FVector UBoxComponent::GetScaledBoxExtent() const
{
	// The absolute scale keeps mirroring from turning the extent negative: 32 at scale -2 gives
	// 64.
	return BoxExtent * GetComponentScale().GetAbs();
}

FCollisionShape UBoxComponent::GetCollisionShape(float Inflation) const
{
	const FVector Extent = GetScaledBoxExtent() + FVector(Inflation, Inflation, Inflation);
	// Inflation is added after scaling, in world units, and may be negative; clamping stops a
	// strong shrink at a zero-sized side. An extent of 32 inflated by -40 gives 0, not -8.
	return FCollisionShape::MakeBox(FVector(FMath::Max(Extent.X, 0.f), FMath::Max(Extent.Y, 0.f), FMath::Max(Extent.Z, 0.f)));
}

USphereComponent::USphereComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	SphereRadius = 32.f;
}

void USphereComponent::SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps)
{
	(void)bUpdateOverlaps;
	SphereRadius = InSphereRadius;
}

float USphereComponent::GetShapeScale() const
{
	// One factor serves all directions: a world scale of (2, -1, 3) gives 1.
	return UniformShapeScale(GetComponentScale());
}

FCollisionShape USphereComponent::GetCollisionShape(float Inflation) const
{
	return FCollisionShape::MakeSphere(FMath::Max(GetScaledSphereRadius() + Inflation, 0.f));
}

UCapsuleComponent::UCapsuleComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	CapsuleRadius = 22.f;
	CapsuleHalfHeight = 44.f;
}

float UCapsuleComponent::GetShapeScale() const
{
	return UniformShapeScale(GetComponentScale());
}

void UCapsuleComponent::SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps)
{
	(void)bUpdateOverlaps;
	CapsuleRadius = FMath::Max(0.f, InRadius);
	// The half height includes the rounded ends, so it may not be less than the radius; 50 by 30
	// is stored as 50 by 50. The radius must be clamped first, as this line uses it.
	CapsuleHalfHeight = FMath::Max(CapsuleRadius, InHalfHeight);
}

FCollisionShape UCapsuleComponent::GetCollisionShape(float Inflation) const
{
	const float Radius = FMath::Max(GetScaledCapsuleRadius() + Inflation, 0.f);
	// Radius and half height change by the same amount, so inflation leaves the straight part's
	// length unchanged until a clamp applies.
	const float HalfHeight = FMath::Max(GetScaledCapsuleHalfHeight() + Inflation, 0.f);
	return FCollisionShape::MakeCapsule(Radius, HalfHeight);
}
