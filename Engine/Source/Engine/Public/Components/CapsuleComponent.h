// An upright capsule: the collision shape of characters.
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
		OutRadius = GetScaledCapsuleRadius();
		OutHalfHeight = GetScaledCapsuleHalfHeight();
	}
	float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
	float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }
	void SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps = true);

protected:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Export)
	float CapsuleHalfHeight;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Export)
	float CapsuleRadius;
};
