// A component with a place in the world: a location, rotation and scale relative to its parent, and the
// moves that change them (swept for components with collision).
#pragma once

#include "CoreMinimal.h"
#include "Math/Transform.h"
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

	// Velocity the component moves with (cm/s); movement components keep it up to date.
	UPROPERTY()
	FVector ComponentVelocity;

	UPROPERTY()
	USceneComponent* AttachParent;

	// Components attached to this one. Kept by attachment, not copied from defaults.
	UPROPERTY(Transient)
	TArray<USceneComponent*> AttachChildren;

	FVector GetComponentLocation() const;
	FRotator GetComponentRotation() const;
	FQuat GetComponentQuat() const;
	FVector GetComponentScale() const;
	FTransform GetComponentTransform() const;
	FTransform GetRelativeTransform() const { return FTransform(RelativeRotation, RelativeLocation, RelativeScale3D); }
	FVector GetForwardVector() const;
	FVector GetRightVector() const;
	FVector GetUpVector() const;
	virtual FVector GetComponentVelocity() const { return ComponentVelocity; }

	void SetWorldLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetWorldLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetWorldScale3D(FVector NewScale);
	void SetRelativeLocation(FVector NewLocation) { RelativeLocation = NewLocation; }
	void SetRelativeRotation(FRotator NewRotation) { RelativeRotation = NewRotation; }
	void SetRelativeScale3D(FVector NewScale) { RelativeScale3D = NewScale; }
	void SetRelativeTransform(const FTransform& NewTransform);
	void AddWorldOffset(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

	// Moves by Delta and turns to NewRotation. With bSweep a component with collision sweeps its shape
	// and stops at the first blocking hit (OutHit says where). Returns whether it moved or turned at all.
	bool MoveComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
		EMoveComponentFlags MoveFlags = MOVECOMP_NoFlags, ETeleportType Teleport = ETeleportType::None);
	bool MoveComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
		EMoveComponentFlags MoveFlags = MOVECOMP_NoFlags, ETeleportType Teleport = ETeleportType::None);

	// Only inside a constructor: the parent this default subobject starts attached to.
	void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);
	USceneComponent* GetAttachParent() const { return AttachParent; }
	const TArray<USceneComponent*>& GetAttachChildren() const { return AttachChildren; }
	bool IsAttachedTo(const USceneComponent* TestComp) const;

	virtual bool IsSimulatingPhysics(FName BoneName = NAME_None) const { (void)BoneName; return false; }
	virtual bool IsQueryCollisionEnabled() const { return false; }

	virtual void OnRegister() override;
	virtual void OnUnregister() override;

protected:
	// Moves without asking anyone; the primitive component sweeps first.
	virtual bool MoveComponentImpl(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit, EMoveComponentFlags MoveFlags,
		ETeleportType Teleport);
	// Places the component at a world location and rotation; true when either changed.
	bool InternalSetWorldLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation);

	// The relative rotation as a quaternion, kept for the rotator it was made from: moves ask for it
	// many times a frame and the rotation rarely changes.
	FQuat GetRelativeQuat() const;

private:
	mutable FRotator CachedRelativeRotator;
	mutable FQuat CachedRelativeQuat;
	mutable bool bRelativeQuatCached = false;
};
