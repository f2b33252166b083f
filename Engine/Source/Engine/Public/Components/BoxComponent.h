// A box: the collision shape of level geometry. It may be rotated; its extent scales with the world scale.
#pragma once

#include "CoreMinimal.h"
#include "Components/ShapeComponent.h"
#include "BoxComponent.generated.h"

UCLASS(BlueprintType)
class ENGINE_API UBoxComponent : public UShapeComponent
{
	GENERATED_BODY()
public:
	UBoxComponent(const FObjectInitializer& ObjectInitializer);

	UFUNCTION(BlueprintCallable)
	void SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps = true);

	// Half size along the box's own axes, times the world scale.
	UFUNCTION(BlueprintCallable)
	FVector GetScaledBoxExtent() const;

	UFUNCTION(BlueprintCallable)
	FVector GetUnscaledBoxExtent() const { return BoxExtent; }

	// For constructors: the extent of the default box.
	void InitBoxExtent(const FVector& InBoxExtent) { BoxExtent = InBoxExtent; }

	virtual FCollisionShape GetCollisionShape(float Inflation = 0.f) const override;
	virtual bool IsZeroExtent() const override { return BoxExtent.IsZero(); }

protected:
	// Half size in cm, before scale.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Export)
	FVector BoxExtent;
};
