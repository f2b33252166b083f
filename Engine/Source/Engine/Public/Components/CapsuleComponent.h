// An upright capsule: the collision shape of characters. Its axis is world Z whatever its rotation.
#pragma once

#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"
#include "CapsuleComponent.generated.h"

UCLASS(BlueprintType)
class ENGINE_API UCapsuleComponent : public UShapeComponent
{
	GENERATED_BODY()
public:
	UCapsuleComponent(const FObjectInitializer& ObjectInitializer);

	// The smallest absolute component of the world scale: capsules scale uniformly.
	float GetShapeScale() const;
	UFUNCTION(BlueprintCallable)
	float GetScaledCapsuleRadius() const { return CapsuleRadius * GetShapeScale(); }
	UFUNCTION(BlueprintCallable)
	float GetScaledCapsuleHalfHeight() const { return CapsuleHalfHeight * GetShapeScale(); }
	void GetScaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const
	{
		const float Scale = GetShapeScale();
		OutRadius = CapsuleRadius * Scale;
		OutHalfHeight = CapsuleHalfHeight * Scale;
	}
	float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
	float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }
	void GetUnscaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const
	{
		OutRadius = CapsuleRadius;
		OutHalfHeight = CapsuleHalfHeight;
	}
	// The half height is kept at least the radius.
	UFUNCTION(BlueprintCallable)
	void SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps = true);
	void SetCapsuleRadius(float Radius, bool bUpdateOverlaps = true) { SetCapsuleSize(Radius, FMath::Max(CapsuleHalfHeight, Radius), bUpdateOverlaps); }
	void SetCapsuleHalfHeight(float HalfHeight, bool bUpdateOverlaps = true) { SetCapsuleSize(CapsuleRadius, HalfHeight, bUpdateOverlaps); }
	// For constructors: the size of the default capsule.
	void InitCapsuleSize(float InRadius, float InHalfHeight)
	{
		CapsuleRadius = FMath::Max(0.f, InRadius);
		CapsuleHalfHeight = FMath::Max(CapsuleRadius, InHalfHeight);
	}

	virtual FCollisionShape GetCollisionShape(float Inflation = 0.f) const override;
	virtual bool IsZeroExtent() const override { return CapsuleRadius == 0.f; }

protected:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Export)
	float CapsuleHalfHeight;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Export)
	float CapsuleRadius;
};
