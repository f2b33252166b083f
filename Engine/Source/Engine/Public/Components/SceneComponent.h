// A component with a place in the world: a location, rotation and scale relative to its parent.
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "SceneComponent.generated.h"

UCLASS(BlueprintType)
class ENGINE_API USceneComponent : public UActorComponent
{
	GENERATED_BODY()
public:
	USceneComponent(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FVector RelativeLocation;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FRotator RelativeRotation;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FVector RelativeScale3D;

	UPROPERTY()
	USceneComponent* AttachParent;

	FVector GetComponentLocation() const;
	FRotator GetComponentRotation() const;
	FQuat GetComponentQuat() const { return GetComponentRotation().Quaternion(); }
	FVector GetComponentScale() const;
	FVector GetForwardVector() const;
	FVector GetRightVector() const;
	FVector GetUpVector() const;

	void SetWorldLocation(const FVector& NewLocation);
	void SetWorldRotation(const FRotator& NewRotation);
	void SetWorldLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation);
	void SetWorldScale3D(const FVector& NewScale);
	void SetRelativeLocation(const FVector& NewLocation) { RelativeLocation = NewLocation; }
	void SetRelativeRotation(const FRotator& NewRotation) { RelativeRotation = NewRotation; }
	void SetRelativeScale3D(const FVector& NewScale) { RelativeScale3D = NewScale; }
	void SetupAttachment(USceneComponent* InParent) { AttachParent = InParent; }
	USceneComponent* GetAttachParent() const { return AttachParent; }
};
