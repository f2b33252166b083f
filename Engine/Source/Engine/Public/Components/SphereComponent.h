// A sphere: the collision shape of projectiles. It scales by the smallest absolute world scale component.
#pragma once

#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"
#include "SphereComponent.generated.h"

UCLASS(BlueprintType)
class ENGINE_API USphereComponent : public UShapeComponent
{
	GENERATED_BODY()
public:
	USphereComponent(const FObjectInitializer& ObjectInitializer);

	UFUNCTION(BlueprintCallable)
	void SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps = true);

	UFUNCTION(BlueprintCallable)
	float GetScaledSphereRadius() const { return SphereRadius * GetShapeScale(); }

	UFUNCTION(BlueprintCallable)
	float GetUnscaledSphereRadius() const { return SphereRadius; }

	// The smallest absolute component of the world scale: spheres scale uniformly.
	float GetShapeScale() const;

	void InitSphereRadius(float InSphereRadius) { SphereRadius = InSphereRadius; }

	virtual FCollisionShape GetCollisionShape(float Inflation = 0.f) const override;
	virtual bool IsZeroExtent() const override { return SphereRadius == 0.f; }

protected:
	// cm, before scale.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Export)
	float SphereRadius;
};
