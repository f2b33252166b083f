// Components that move their actor's root (the updated component) by a velocity: the swept moves,
// the way out of penetration and the slide along what they hit, shared by every kind of movement.
#pragma once

#include "Components/SceneComponent.h"
#include "CollisionShape.h"
#include "CollisionQueryParams.h"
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

	// cm/s.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FVector Velocity;

	// Without an updated component of its own, the owner's root becomes it on registration.
	UPROPERTY(EditDefaultsOnly)
	uint32 bAutoRegisterUpdatedComponent : 1;

	// Flags every move of this component passes to MoveComponent.
	EMoveComponentFlags MoveComponentFlags;

	virtual void SetUpdatedComponent(USceneComponent* NewUpdatedComponent);
	virtual float GetMaxSpeed() const { return 0.f; }
	// The world's gravity, cm/s² (negative: down).
	virtual float GetGravityZ() const;
	// Over MaxSpeed by more than 1 %, which numeric noise never reaches.
	virtual bool IsExceedingMaxSpeed(float MaxSpeed) const;
	virtual void StopMovementImmediately() { Velocity = FVector::ZeroVector; UpdateComponentVelocity(); }
	// Hands Velocity to the updated component, so others read it from there.
	virtual void UpdateComponentVelocity();

	// Moves the updated component; with bSweep it stops at the first blocking hit.
	bool MoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	bool MoveUpdatedComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	// A swept move that first gets out of any geometry it starts in and then tries again.
	bool SafeMoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult& OutHit,
		ETeleportType Teleport = ETeleportType::None);
	bool SafeMoveUpdatedComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult& OutHit,
		ETeleportType Teleport = ETeleportType::None);
	// The move out of a start in penetration: along its normal by its depth and a little more.
	virtual FVector GetPenetrationAdjustment(const FHitResult& Hit) const;
	// Moves by the adjustment when that spot is free, else sweeps as far as it can; true if it moved.
	virtual bool ResolvePenetration(const FVector& Adjustment, const FHitResult& Hit, const FQuat& NewRotation);
	// Moves along the hit surface for the rest of the move (and along a second surface it then meets).
	// Returns the part of the move (0..1) that was done.
	virtual float SlideAlongSurface(const FVector& Delta, float Time, const FVector& Normal, FHitResult& Hit, bool bHandleImpact = false);
	virtual FVector ComputeSlideVector(const FVector& Delta, const float Time, const FVector& Normal, const FHitResult& Hit) const;
	// The slide direction after meeting a second surface.
	virtual void TwoWallAdjust(FVector& Delta, const FHitResult& Hit, const FVector& OldHitNormal) const;
	virtual void HandleImpact(const FHitResult& Hit, float TimeSlice = 0.f, const FVector& MoveDelta = FVector::ZeroVector);
	FVector ConstrainDirectionToPlane(FVector Direction) const { return Direction; }
	FVector ConstrainNormalToPlane(FVector Normal) const { return Normal; }
	// Whether the shape at Location overlaps blocking geometry (other actors than IgnoreActor).
	bool OverlapTest(const FVector& Location, const FQuat& RotationQuat, const ECollisionChannel CollisionChannel, const FCollisionShape& CollisionShape,
		const AActor* IgnoreActor) const;
	void InitCollisionParams(FCollisionQueryParams& OutParams, FCollisionResponseParams& OutResponseParam) const;

	virtual void OnRegister() override;
	virtual void InitializeComponent() override;
	virtual void RegisterComponentTickFunctions(bool bRegister) override;
};
