// Simple collision shapes: boxes, capsules and spheres.
#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "ShapeComponent.generated.h"

// Gives shapes an abstract base whose IsZeroExtent answers false where UPrimitiveComponent answers
// true; box, capsule and sphere test their own size.
UCLASS(Abstract)
class ENGINE_API UShapeComponent : public UPrimitiveComponent
{
	GENERATED_BODY()
public:
	UShapeComponent(const FObjectInitializer& ObjectInitializer);

	virtual bool IsZeroExtent() const override { return false; }
};
