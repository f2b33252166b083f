// Components that move their actor's root (the updated component) by a velocity.
#pragma once

#include "Components/SceneComponent.h"
#include "MovementComponent.generated.h"

class UPrimitiveComponent;

UCLASS(Abstract)
class ENGINE_API UMovementComponent : public UActorComponent
{
	GENERATED_BODY()
public:
	UMovementComponent(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(BlueprintReadOnly, Transient, DuplicateTransient)
	USceneComponent* UpdatedComponent;

	UPROPERTY(BlueprintReadOnly, Transient, DuplicateTransient)
	UPrimitiveComponent* UpdatedPrimitive;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FVector Velocity;

	virtual void SetUpdatedComponent(USceneComponent* NewUpdatedComponent);
	virtual float GetMaxSpeed() const { return 0.f; }
};
