// A scene component with collision: what traces and sweeps hit.
#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "PrimitiveComponent.generated.h"

UCLASS(BlueprintType)
class ENGINE_API UPrimitiveComponent : public USceneComponent
{
	GENERATED_BODY()
public:
	UPrimitiveComponent(const FObjectInitializer& ObjectInitializer);

	// Whether traces and movement sweeps collide with this component at all.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bBlocksTraces;

	UPROPERTY(EditAnywhere)
	TEnumAsByte<ECollisionChannel> CollisionObjectType;
};
