// Projectile movement: launch velocity, ballistic steps with gravity, sweeps, bounces and the stop.
#include "GameFramework/ProjectileMovementComponent.h"
#include "GameFramework/Actor.h"
#include "Components/PrimitiveComponent.h"

namespace
{
// Shortest step in seconds. The tick loop stops when less time remains, and GetSimulationTimeStep
// returns no shorter step.
constexpr float MIN_TICK_TIME = 1e-6f;
}

UProjectileMovementComponent::UProjectileMovementComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	// Launched along the updated component's facing (local X) unless content says otherwise.
	Velocity = FVector(1.f, 0.f, 0.f);
	bInitialVelocityInLocalSpace = true;
	bSimulationEnabled = true;
	bSweepCollision = true;
	ProjectileGravityScale = 1.f;
	Bounciness = 0.6f;
	Friction = 0.2f;
	BounceVelocityStopSimulatingThreshold = 5.f;
	MaxSimulationTimeStep = 0.05f;
	MaxSimulationIterations = 8;
	bIsActive = true;
}

// Prepares the launch in a fixed order: set the speed, turn the velocity into world space, then
// face along it. With Velocity (1, 0, 0), InitialSpeed 3000 and a component yawed by 90 degrees,
// the launch velocity is (0, 3000, 0). A zero velocity has no direction and is left alone.
void UProjectileMovementComponent::InitializeComponent()
{
	Super::InitializeComponent();
	if (Velocity.SizeSquared() > 0.f)
	{
		if (InitialSpeed > 0.f)
		{
			Velocity = Velocity.GetSafeNormal() * InitialSpeed;
		}
		if (bInitialVelocityInLocalSpace)
		{
			SetVelocityInLocalSpace(Velocity);
		}
		if (bRotationFollowsVelocity && UpdatedComponent)
		{
			UpdatedComponent->SetWorldRotation(Velocity.Rotation());
		}
		UpdateComponentVelocity();
	}
}

void UProjectileMovementComponent::SetVelocityInLocalSpace(FVector NewVelocity)
{
	if (UpdatedComponent)
	{
		// Velocity is held in world space from here on, so calling this again with it would rotate
		// it twice.
		Velocity = UpdatedComponent->GetComponentQuat().RotateVector(NewVelocity);
	}
}

float UProjectileMovementComponent::GetGravityZ() const
{
	return ProjectileGravityScale != 0.f ? Super::GetGravityZ() * ProjectileGravityScale : 0.f;
}

FVector UProjectileMovementComponent::LimitVelocity(FVector NewVelocity) const
{
	const float CurrentMaxSpeed = GetMaxSpeed();
	// A maximum of zero or less means no limit.
	if (CurrentMaxSpeed > 0.f)
	{
		NewVelocity = NewVelocity.GetClampedToMaxSize(CurrentMaxSpeed);
	}
	return ConstrainDirectionToPlane(NewVelocity);
}

FVector UProjectileMovementComponent::ComputeAcceleration(const FVector& InVelocity, float DeltaTime) const
{
	(void)InVelocity;
	(void)DeltaTime;
	return FVector(0.f, 0.f, GetGravityZ());
}

FVector UProjectileMovementComponent::ComputeVelocity(FVector InitialVelocity, float DeltaTime) const
{
	const FVector Acceleration = ComputeAcceleration(InitialVelocity, DeltaTime);
	return LimitVelocity(InitialVelocity + Acceleration * DeltaTime);
}

FVector UProjectileMovementComponent::ComputeMoveDelta(const FVector& InVelocity, float DeltaTime) const
{
	// Exact for constant acceleration: the mean of the start and end velocities.
	const FVector NewVelocity = ComputeVelocity(InVelocity, DeltaTime);
	// For an upward speed of 100, a step of 0.05 s and gravity of -980, the end speed is 51 and
	// the move is 5 - 1.225 = 3.775 cm. A limited end velocity shortens the move as well.
	return InVelocity * DeltaTime + (NewVelocity - InVelocity) * (0.5f * DeltaTime);
}

bool UProjectileMovementComponent::ShouldUseSubStepping() const
{
	// Without gravity the path between hits is straight, so one step covers it exactly.
	return bForceSubStepping || GetGravityZ() != 0.f;
}

// Halving avoids a tiny last step: 0.06 s becomes 0.03 and 0.03, not 0.05 and 0.01. The last
// permitted iteration takes all that is left, so with the defaults a frame of 1 s without hits
// runs seven steps of 0.05 and one of 0.65.
float UProjectileMovementComponent::GetSimulationTimeStep(float RemainingTime, int32 Iterations) const
{
	if (RemainingTime > MaxSimulationTimeStep && Iterations < MaxSimulationIterations)
	{
		RemainingTime = FMath::Min(MaxSimulationTimeStep, RemainingTime * 0.5f);
	}
	return FMath::Max(MIN_TICK_TIME, RemainingTime);
}

// With Bounciness 0.6 and Friction 0.2, a velocity of (100, 0, -100) hitting a floor becomes (100,
// 0, 0) without its normal part, (80, 0, 0) after friction and (80, 0, 60) after the rebound. A
// velocity already leaving the surface is returned unchanged.
FVector UProjectileMovementComponent::ComputeBounceResult(const FHitResult& Hit, float TimeSlice, const FVector& MoveDelta)
{
	(void)TimeSlice;
	(void)MoveDelta;
	FVector TempVelocity = Velocity;
	const FVector Normal = ConstrainNormalToPlane(Hit.Normal);
	const float VDotNormal = TempVelocity | Normal;
	if (VDotNormal <= 0.f)
	{
		// The part into the surface is reflected (scaled by Bounciness); friction slows the part along it.
		const FVector ProjectedNormal = Normal * -VDotNormal;
		TempVelocity += ProjectedNormal;
		const float TangentSize = TempVelocity.Size();
		// Angle-dependent friction grows with the steepness of the hit: 10 into the surface and
		// 100 along it use a tenth of Friction, while 45 degrees or steeper uses all of it.
		const float ScaledFriction = (bBounceAngleAffectsFriction || bIsSliding) && TangentSize > 0.f
			? FMath::Clamp(-VDotNormal / TangentSize, 0.f, 1.f) * Friction
			: Friction;
		TempVelocity *= FMath::Clamp(1.f - ScaledFriction, 0.f, 1.f);
		TempVelocity += ProjectedNormal * FMath::Max(Bounciness, 0.f);
		TempVelocity = LimitVelocity(TempVelocity);
	}
	return TempVelocity;
}

void UProjectileMovementComponent::HandleImpact(const FHitResult& Hit, float TimeSlice, const FVector& MoveDelta)
{
	bool bStopSimulating = !bShouldBounce;
	if (bShouldBounce)
	{
		const FVector OldVelocity = Velocity;
		Velocity = ComputeBounceResult(Hit, TimeSlice, MoveDelta);
		// Sent after Velocity holds the bounce, so a listener may replace it; the result is then
		// limited again and tested for the stop.
		OnProjectileBounce.Broadcast(Hit, OldVelocity);
		Velocity = LimitVelocity(Velocity);
		bStopSimulating = IsVelocityUnderSimulationThreshold();
	}
	if (bStopSimulating)
	{
		StopSimulating(Hit);
	}
}

// The order matters: the zero velocity has to reach the component before the pointer to it is
// cleared, and listeners are told last, when the stop is complete.
void UProjectileMovementComponent::StopSimulating(const FHitResult& HitResult)
{
	Velocity = FVector::ZeroVector;
	UpdateComponentVelocity();
	SetUpdatedComponent(nullptr);
	bIsActive = false;
	OnProjectileStop.Broadcast(HitResult);
}

// Splits the frame into steps, each a move followed by the velocity update and any impact. Time
// unused because of a hit goes back into RemainingTime, and the iteration limit bounds the work
// when hits follow each other closely.
void UProjectileMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	if (HasStoppedSimulation())
	{
		return;
	}
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	if (!UpdatedComponent || UpdatedComponent->IsPendingKill() || !bSimulationEnabled)
	{
		return;
	}
	AActor* ActorOwner = UpdatedComponent->GetOwner();
	if (!ActorOwner || UpdatedComponent->IsSimulatingPhysics())
	{
		return;
	}

	float RemainingTime = DeltaTime;
	int32 Iterations = 0;
	FHitResult Hit(1.f);
	while (RemainingTime >= MIN_TICK_TIME && Iterations < MaxSimulationIterations && !ActorOwner->IsPendingKill() && !HasStoppedSimulation())
	{
		++Iterations;
		// Under gravity the arc is followed in short steps.
		const float TimeTick = ShouldUseSubStepping() ? GetSimulationTimeStep(RemainingTime, Iterations) : RemainingTime;
		RemainingTime -= TimeTick;
		// Hit is reused between steps, so an old hit time must not shorten this one if the move
		// reports nothing.
		Hit.Time = 1.f;
		const FVector OldVelocity = Velocity;
		const FVector MoveDelta = ComputeMoveDelta(OldVelocity, TimeTick);
		// The rotation follows the velocity at the start of the step; one that is almost zero
		// gives no usable direction, so the present rotation stays.
		const FQuat NewRotation = (bRotationFollowsVelocity && !OldVelocity.IsNearlyZero(0.01f)) ? OldVelocity.ToOrientationQuat() : UpdatedComponent->GetComponentQuat();
		if (bShouldBounce)
		{
			// A bouncing projectile may get out of what it starts inside.
			SafeMoveUpdatedComponent(MoveDelta, NewRotation, bSweepCollision, Hit);
		}
		else
		{
			// Starting inside something is a hit that stops the projectile.
			const EMoveComponentFlags SavedFlags = MoveComponentFlags;
			MoveComponentFlags = MoveComponentFlags | MOVECOMP_NeverIgnoreBlockingOverlaps;
			MoveUpdatedComponent(MoveDelta, NewRotation, bSweepCollision, &Hit);
			MoveComponentFlags = SavedFlags;
		}
		// Code run by the move can destroy the owner or stop the projectile, after which the
		// component must not be touched.
		if (ActorOwner->IsPendingKill() || HasStoppedSimulation())
		{
			return;
		}
		// A velocity changed by code run during the move wins over the computed one.
		if (Velocity == OldVelocity)
		{
			// The velocity at the end of the part of the step that was done.
			Velocity = Hit.Time > KINDA_SMALL_NUMBER ? ComputeVelocity(OldVelocity, TimeTick * Hit.Time) : OldVelocity;
		}
		if (!Hit.bBlockingHit)
		{
			// A step without contact ends the slide, so the next impact uses full friction again
			// unless the bounce angle affects it.
			bIsSliding = false;
			continue;
		}
		// A hit at 0.25 of a 0.04 s step leaves 0.03 s for the next pass.
		const float SubTickTimeRemaining = TimeTick * (1.f - Hit.Time);
		HandleImpact(Hit, TimeTick, MoveDelta);
		// A step that started inside something made no progress, and giving its time back would
		// repeat the same hit.
		if (ActorOwner->IsPendingKill() || HasStoppedSimulation() || Hit.bStartPenetrating)
		{
			break;
		}
		// Still heading into the surface after the bounce: slide along it.
		const FVector Normal = ConstrainNormalToPlane(Hit.Normal);
		// The limit also takes in directions up to about 0.6 degrees off the surface, so very flat
		// bounces become slides.
		bIsSliding = (Velocity.GetSafeNormal() | Normal) <= 0.01f;
		if (bIsSliding)
		{
			Velocity = ComputeSlideVector(Velocity, 1.f, Normal, Hit);
			if (IsVelocityUnderSimulationThreshold())
			{
				StopSimulating(Hit);
				break;
			}
		}
		// The rest of the step goes on from the hit with the new velocity.
		RemainingTime += SubTickTimeRemaining;
	}
	// Also reached after the breaks; after a stop there is no component left, so the call does
	// nothing.
	UpdateComponentVelocity();
}
