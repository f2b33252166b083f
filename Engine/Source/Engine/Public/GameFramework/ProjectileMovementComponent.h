// Projectile movement: a ballistic flight from the updated component's facing at InitialSpeed, swept
// against the world, stopping (or bouncing) on a blocking hit.
#pragma once

#include "GameFramework/MovementComponent.h"
#include "ProjectileMovementComponent.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnProjectileBounceDelegate, const FHitResult&, ImpactResult, const FVector&, ImpactVelocity);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnProjectileStopDelegate, const FHitResult&, ImpactResult);

UCLASS(BlueprintType, Blueprintable)
class ENGINE_API UProjectileMovementComponent : public UMovementComponent
{
	GENERATED_BODY()
public:
	UProjectileMovementComponent(const FObjectInitializer& ObjectInitializer);

	// cm/s at launch along the initial velocity's direction; 0 keeps Velocity's own length.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float InitialSpeed;

	// cm/s; 0 is no limit.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float MaxSpeed;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bRotationFollowsVelocity : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bShouldBounce : 1;

	// Velocity at launch is in the updated component's frame (turned to its facing).
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bInitialVelocityInLocalSpace : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bForceSubStepping : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bSimulationEnabled : 1;

	// Moves sweep the updated component's shape; without it the projectile passes through everything.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bSweepCollision : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bBounceAngleAffectsFriction : 1;

	UPROPERTY(VisibleInstanceOnly, BlueprintReadOnly)
	uint32 bIsSliding : 1;

	// Multiplies the world's gravity; 0 flies straight.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float ProjectileGravityScale;

	// Share of the speed along the normal kept by a bounce, and friction along the surface.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float Bounciness;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float Friction;

	// cm/s below which a bounce stops the simulation.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float BounceVelocityStopSimulatingThreshold;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float MaxSimulationTimeStep;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 MaxSimulationIterations;

	UPROPERTY(BlueprintAssignable)
	FOnProjectileBounceDelegate OnProjectileBounce;

	UPROPERTY(BlueprintAssignable)
	FOnProjectileStopDelegate OnProjectileStop;

	// Turns Velocity (given in the updated component's frame) into world space.
	UFUNCTION(BlueprintCallable)
	void SetVelocityInLocalSpace(FVector NewVelocity);

	// Stops: no velocity, no updated component, OnProjectileStop.
	virtual void StopSimulating(const FHitResult& HitResult);
	bool HasStoppedSimulation() const { return (UpdatedComponent == nullptr) || !bIsActive; }

	virtual void InitializeComponent() override;
	// Advances the flight by DeltaTime, in steps of at most MaxSimulationTimeStep while gravity acts;
	// also called directly (with no tick function) to catch a projectile up.
	virtual void TickComponent(float DeltaTime, enum ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
	virtual float GetMaxSpeed() const override { return MaxSpeed; }
	virtual float GetGravityZ() const override;

	virtual FVector ComputeVelocity(FVector InitialVelocity, float DeltaTime) const;
	virtual FVector ComputeAcceleration(const FVector& InVelocity, float DeltaTime) const;
	virtual FVector ComputeMoveDelta(const FVector& InVelocity, float DeltaTime) const;
	virtual FVector ComputeBounceResult(const FHitResult& Hit, float TimeSlice, const FVector& MoveDelta);
	virtual void HandleImpact(const FHitResult& Hit, float TimeSlice = 0.f, const FVector& MoveDelta = FVector::ZeroVector) override;
	FVector LimitVelocity(FVector NewVelocity) const;
	bool ShouldUseSubStepping() const;
	float GetSimulationTimeStep(float RemainingTime, int32 Iterations) const;

protected:
	bool IsVelocityUnderSimulationThreshold() const { return Velocity.SizeSquared() < FMath::Square(BounceVelocityStopSimulatingThreshold); }

	// Cleared by StopSimulating.
	bool bIsActive = true;
};
