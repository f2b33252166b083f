// Character movement in the air: falling under gravity with a little air control, sliding along walls
// and landing on walkable floors; and flying, which keeps its velocity apart from air resistance.
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/Character.h"
#include "GameFramework/Controller.h"
#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "GameFramework/CharacterMovementConstants.h"

using namespace CharacterMovementConstants;

// PhysFalling cuts its time into steps; each one gets a lateral velocity from CalcVelocity, adds
// gravity, sweeps the capsule and resolves up to two hits in a row. A hit that IsValidLandingSpot
// accepts goes to ProcessLanded, which leaves the falling mode and passes the unspent time to
// StartNewPhysics, so the tick finishes in the new mode. CalcVelocity works on the members
// Velocity and Acceleration, so falling swaps them around each call and puts them back. Flying
// makes one move with at most one slide and takes its velocity from the distance covered.
FVector UCharacterMovementComponent::NewFallVelocity(const FVector& InitialVelocity, const FVector& Gravity, float DeltaTime) const
{
	FVector Result = InitialVelocity;
	if (DeltaTime > 0.f)
	{
		Result += Gravity * DeltaTime;
		const FVector GravityDir = Gravity.GetSafeNormal();
		// Only the part along gravity is capped, so sideways speed survives: (600, 0, -4010) under
		// downward gravity becomes (600, 0, -4000). With zero gravity the direction is zero and
		// nothing is capped.
		if (Result.SizeSquared() > FMath::Square(TerminalVelocity) && (Result | GravityDir) > TerminalVelocity)
		{
			Result = FVector::PointPlaneProject(Result, FVector::ZeroVector, GravityDir) + GravityDir * TerminalVelocity;
		}
	}
	return Result;
}

// Turns the input acceleration into what it may do in the air: with the defaults, a full 2048
// becomes 102.4 at AirControl 0.05, or 204.8 with the boost.
FVector UCharacterMovementComponent::GetFallingLateralAcceleration(float DeltaTime)
{
	FVector FallAcceleration(Acceleration.X, Acceleration.Y, 0.f);
	if (FallAcceleration.SizeSquared2D() > 0.f)
	{
		FallAcceleration = GetAirControl(DeltaTime, AirControl, FallAcceleration);
		FallAcceleration = FallAcceleration.GetClampedToMaxSize(GetMaxAcceleration());
	}
	return FallAcceleration;
}

FVector UCharacterMovementComponent::GetAirControl(float DeltaTime, float TickAirControl, const FVector& FallAcceleration)
{
	if (TickAirControl != 0.f)
	{
		TickAirControl = BoostAirControl(DeltaTime, TickAirControl, FallAcceleration);
	}
	return FallAcceleration * TickAirControl;
}

float UCharacterMovementComponent::BoostAirControl(float DeltaTime, float TickAirControl, const FVector& FallAcceleration)
{
	(void)DeltaTime;
	(void)FallAcceleration;
	// A burst of control when almost still, e.g. falling straight down.
	if (AirControlBoostMultiplier > 0.f && Velocity.SizeSquared2D() < FMath::Square(AirControlBoostVelocityThreshold))
	{
		// The cap keeps the boost from giving more than full control; the default 0.05 doubles to
		// 0.1.
		TickAirControl = FMath::Min(1.f, AirControlBoostMultiplier * TickAirControl);
	}
	return TickAirControl;
}

// PhysFalling passes false for the landing check because it has already rejected the hit as a
// landing spot by then.
FVector UCharacterMovementComponent::LimitAirControl(float DeltaTime, const FVector& FallAcceleration, const FHitResult& HitResult,
	bool bCheckForValidLandingSpot)
{
	(void)DeltaTime;
	FVector Result(FallAcceleration);
	if (HitResult.IsValidBlockingHit() && HitResult.Normal.Z > VERTICAL_SLOPE_NORMAL_Z)
	{
		if (!bCheckForValidLandingSpot || !IsValidLandingSpot(HitResult.Location, HitResult))
		{
			// Control along the wall, not into it: pushing into a slope would climb it.
			if ((FallAcceleration | HitResult.Normal) < 0.f)
			{
				// The flattened normal removes only the horizontal push into the slope: for normal
				// (0.8, 0, 0.6), an acceleration of (-100, 50, 0) becomes (0, 50, 0).
				Result = FVector::VectorPlaneProject(FallAcceleration, HitResult.Normal.GetSafeNormal2D());
			}
		}
	}
	else if (HitResult.bStartPenetrating)
	{
		// Starting inside something, control is kept only if it leads out.
		return (Result | HitResult.Normal) > 0.f ? Result : FVector::ZeroVector;
	}
	return Result;
}

// Cheap tests on the hit come first and the floor search last. A hit that starts in penetration
// skips the walkable and rim tests and needs only an upward normal before that search.
bool UCharacterMovementComponent::IsValidLandingSpot(const FVector& CapsuleLocation, const FHitResult& Hit) const
{
	if (!Hit.bBlockingHit)
	{
		return false;
	}
	if (!Hit.bStartPenetrating)
	{
		if (!IsWalkable(Hit))
		{
			return false;
		}
		float PawnRadius = 0.f;
		float PawnHalfHeight = 0.f;
		CharacterOwner->GetCapsuleComponent()->GetScaledCapsuleSize(PawnRadius, PawnHalfHeight);
		// Not above the lower hemisphere (sliding down a wall), nor at the rim of the radius.
		const float LowerHemisphereZ = Hit.Location.Z - PawnHalfHeight + PawnRadius;
		// With the default capsule (radius 34, half height 88) centred at Z 100, the limit is 100
		// - 88 + 34 = 46, so a contact at Z 50 is on the side and is refused.
		if (Hit.ImpactPoint.Z >= LowerHemisphereZ)
		{
			return false;
		}
		if (!IsWithinEdgeTolerance(Hit.Location, Hit.ImpactPoint, PawnRadius))
		{
			return false;
		}
	}
	else if (Hit.Normal.Z < KINDA_SMALL_NUMBER)
	{
		// Pushed out sideways from a wall: that is no floor.
		return false;
	}
	FFindFloorResult FloorResult;
	FindFloor(CapsuleLocation, FloorResult, false, &Hit);
	return FloorResult.IsWalkableFloor();
}

bool UCharacterMovementComponent::ShouldCheckForValidLandingSpot(float DeltaTime, const FVector& Delta, const FHitResult& Hit) const
{
	(void)DeltaTime;
	(void)Delta;
	// The lower capsule met the edge of a surface: the contact normal is not the face's, and the top
	// of the edge may be a floor that a downward check finds.
	if (Hit.Normal.Z > KINDA_SMALL_NUMBER && !Hit.Normal.Equals(Hit.ImpactNormal))
	{
		const FVector PawnLocation = UpdatedComponent->GetComponentLocation();
		return IsWithinEdgeTolerance(PawnLocation, Hit.ImpactPoint, CharacterOwner->GetCapsuleComponent()->GetScaledCapsuleRadius());
	}
	return false;
}

// The owner is notified while the mode is still falling, so a mode change made in Landed is
// respected: the ground mode is set only if the character still falls. Iterations is passed on
// rather than restarted, so one budget covers the air and ground parts of the tick.
void UCharacterMovementComponent::ProcessLanded(const FHitResult& Hit, float RemainingTime, int32 Iterations)
{
	if (CharacterOwner && CharacterOwner->ShouldNotifyLanded(Hit))
	{
		CharacterOwner->Landed(Hit);
	}
	if (IsFalling())
	{
		SetPostLandedPhysics(Hit);
	}
	StartNewPhysics(RemainingTime, Iterations);
}

void UCharacterMovementComponent::SetPostLandedPhysics(const FHitResult& Hit)
{
	(void)Hit;
	if (CharacterOwner)
	{
		// Entering a walking mode also clears the vertical speed and finds the floor, which must
		// happen before the remaining time is simulated.
		SetMovementMode(GroundMovementMode);
	}
}

void UCharacterMovementComponent::PhysFalling(float DeltaTime, int32 Iterations)
{
	if (DeltaTime < MIN_TICK_TIME)
	{
		return;
	}
	// Computed once for all steps, so the boost depends on the velocity at the start of the call.
	FVector FallAcceleration = GetFallingLateralAcceleration(DeltaTime);
	FallAcceleration.Z = 0.f;
	const bool bHasAirControl = FallAcceleration.SizeSquared2D() > 0.f;

	float RemainingTime = DeltaTime;
	while (RemainingTime >= MIN_TICK_TIME && Iterations < MaxSimulationIterations)
	{
		++Iterations;
		// Iterations is already incremented here, so the last permitted step takes all the time
		// left. With the defaults, 0.05 s runs as two steps of 0.025 s, while 0.5 s runs as seven
		// of 1/30 s and an eighth of about 0.267 s.
		const float TimeTick = GetSimulationTimeStep(RemainingTime, Iterations);
		RemainingTime -= TimeTick;
		const FQuat PawnRotation = UpdatedComponent->GetComponentQuat();
		// Cleared in each step, so the velocity writes after a slide are skipped only if the flag
		// is set again during the step.
		bJustTeleported = false;

		const FVector OldVelocity = Velocity;
		FVector VelocityNoAirControl = Velocity;
		const float MaxDecel = GetMaxBrakingDeceleration();
		if (bHasAirControl)
		{
			// The velocity without air control, to limit what air control may do against walls.
			const FVector SavedAcceleration = Acceleration;
			Acceleration = FVector::ZeroVector;
			// CalcVelocity limits the whole vector, so the fall speed is taken out first;
			// otherwise a fast fall would count against MaxWalkSpeed and be braked.
			Velocity.Z = 0.f;
			CalcVelocity(TimeTick, FallingLateralFriction, false, MaxDecel);
			VelocityNoAirControl = FVector(Velocity.X, Velocity.Y, OldVelocity.Z);
			Acceleration = SavedAcceleration;
			Velocity = OldVelocity;
		}
		{
			const FVector SavedAcceleration = Acceleration;
			Acceleration = FallAcceleration;
			Velocity.Z = 0.f;
			CalcVelocity(TimeTick, FallingLateralFriction, false, MaxDecel);
			Velocity.Z = OldVelocity.Z;
			// The unscaled input must come back, since walking after a landing in this same tick
			// reads it.
			Acceleration = SavedAcceleration;
		}
		if (!bHasAirControl)
		{
			VelocityNoAirControl = Velocity;
		}

		const FVector Gravity(0.f, 0.f, GetGravityZ());
		Velocity = NewFallVelocity(Velocity, Gravity, TimeTick);
		VelocityNoAirControl = NewFallVelocity(VelocityNoAirControl, Gravity, TimeTick);
		// Both velocities received the same gravity, so the difference is what air control added.
		// TimeTick is at least MIN_TICK_TIME, so the division is defined.
		const FVector AirControlAccel = (Velocity - VelocityNoAirControl) / TimeTick;

		// The average of the two velocities integrates the constant gravity exactly.
		FHitResult Hit(1.f);
		FVector Adjusted = (OldVelocity + Velocity) * 0.5f * TimeTick;
		SafeMoveUpdatedComponent(Adjusted, PawnRotation, true, Hit);
		if (!HasValidData())
		{
			return;
		}
		float LastMoveTimeSlice = TimeTick;
		// A hit at 0.4 of a 0.025 s step leaves 0.015 s, to be spent on a slide or given back on
		// landing.
		float SubTimeTickRemaining = TimeTick * (1.f - Hit.Time);

		if (Hit.bBlockingHit)
		{
			if (IsValidLandingSpot(UpdatedComponent->GetComponentLocation(), Hit))
			{
				RemainingTime += SubTimeTickRemaining;
				ProcessLanded(Hit, RemainingTime, Iterations);
				return;
			}
			// The deflection uses the final velocity, so the slide keeps the whole effect of gravity.
			Adjusted = Velocity * TimeTick;
			if (!Hit.bStartPenetrating && ShouldCheckForValidLandingSpot(TimeTick, Adjusted, Hit))
			{
				const FVector PawnLocation = UpdatedComponent->GetComponentLocation();
				FFindFloorResult FloorResult;
				// The sweep's contact was refused, but a search straight down may still find a
				// walkable top; its own hit must then pass the landing test too.
				FindFloor(PawnLocation, FloorResult, false);
				if (FloorResult.IsWalkableFloor() && IsValidLandingSpot(PawnLocation, FloorResult.HitResult))
				{
					RemainingTime += SubTimeTickRemaining;
					ProcessLanded(FloorResult.HitResult, RemainingTime, Iterations);
					return;
				}
			}
			HandleImpact(Hit, LastMoveTimeSlice, Adjusted);
			// The impact may have removed the owner or changed the mode, and the falling rules
			// below would no longer apply.
			if (!HasValidData() || !IsFalling())
			{
				return;
			}
			if (bHasAirControl)
			{
				const FVector AirControlDeltaV = LimitAirControl(LastMoveTimeSlice, AirControlAccel, Hit, false) * LastMoveTimeSlice;
				// Rebuilt from the velocity without air control plus the limited share, so input
				// cannot push the character up the wall.
				Adjusted = (VelocityNoAirControl + AirControlDeltaV) * LastMoveTimeSlice;
			}
			// The next sweep overwrites Hit, and the two-wall handling needs the first wall's
			// normals.
			const FVector OldHitNormal = Hit.Normal;
			const FVector OldHitImpactNormal = Hit.ImpactNormal;
			FVector Delta = ComputeSlideVector(Adjusted, 1.f - Hit.Time, OldHitNormal, Hit);
			if (SubTimeTickRemaining > KINDA_SMALL_NUMBER && !bJustTeleported)
			{
				// Delta covers only the unspent part of the step, so dividing by that time gives
				// the deflected speed. The threshold avoids dividing by almost nothing.
				Velocity = Delta / SubTimeTickRemaining;
			}
			if (SubTimeTickRemaining > KINDA_SMALL_NUMBER && (Delta | Adjusted) > 0.f)
			{
				SafeMoveUpdatedComponent(Delta, PawnRotation, true, Hit);
				if (Hit.bBlockingHit)
				{
					// A second wall.
					LastMoveTimeSlice = SubTimeTickRemaining;
					SubTimeTickRemaining = SubTimeTickRemaining * (1.f - Hit.Time);
					if (IsValidLandingSpot(UpdatedComponent->GetComponentLocation(), Hit))
					{
						RemainingTime += SubTimeTickRemaining;
						ProcessLanded(Hit, RemainingTime, Iterations);
						return;
					}
					HandleImpact(Hit, LastMoveTimeSlice, Delta);
					if (!HasValidData() || !IsFalling())
					{
						return;
					}
					if (bHasAirControl && Hit.Normal.Z > VERTICAL_SLOPE_NORMAL_Z)
					{
						const FVector LastMoveNoAirControl = VelocityNoAirControl * LastMoveTimeSlice;
						// The slide is worked out again without air control, whose share is added
						// back after being limited against this second wall.
						Delta = ComputeSlideVector(LastMoveNoAirControl, 1.f, OldHitNormal, Hit);
					}
					// While falling, this class's override adds nothing to the base adjustment;
					// its step and floor rules apply on the ground only.
					TwoWallAdjust(Delta, Hit, OldHitNormal);
					if (bHasAirControl)
					{
						const FVector AirControlDeltaV = LimitAirControl(SubTimeTickRemaining, AirControlAccel, Hit, false) * SubTimeTickRemaining;
						// Only when it does not lead back into the first wall.
						if ((AirControlDeltaV | OldHitNormal) > 0.f)
						{
							Delta += AirControlDeltaV * SubTimeTickRemaining;
						}
					}
					if (SubTimeTickRemaining > KINDA_SMALL_NUMBER && !bJustTeleported)
					{
						Velocity = Delta / SubTimeTickRemaining;
					}
					// Straddling two slopes, neither walkable: a ditch to come to rest in.
					const bool bDitch = OldHitImpactNormal.Z > 0.f && Hit.ImpactNormal.Z > 0.f && FMath::Abs(Delta.Z) <= KINDA_SMALL_NUMBER &&
						(Hit.ImpactNormal | OldHitImpactNormal) < 0.f;
					SafeMoveUpdatedComponent(Delta, PawnRotation, true, Hit);
					if (Hit.Time == 0.f)
					{
						// Stuck: try a step to the side.
						FVector SideDelta = (OldHitNormal + Hit.ImpactNormal).GetSafeNormal2D();
						if (SideDelta.IsNearlyZero())
						{
							// Opposed walls cancel out in the sum, so the step goes along the
							// first one: normals (1, 0, 0) and (-1, 0, 0) give (0, -1, 0).
							SideDelta = FVector(OldHitNormal.Y, -OldHitNormal.X, 0.f).GetSafeNormal();
						}
						SafeMoveUpdatedComponent(SideDelta, PawnRotation, true, Hit);
					}
					if (bDitch || IsValidLandingSpot(UpdatedComponent->GetComponentLocation(), Hit) || Hit.Time == 0.f)
					{
						// With no time left, ProcessLanded still changes the mode but
						// StartNewPhysics returns at once, so a wedged character stops falling
						// without moving further this tick.
						RemainingTime = 0.f;
						ProcessLanded(Hit, RemainingTime, Iterations);
						return;
					}
				}
			}
		}
		// The comparison is on squared speed, so drift below about 0.03 cm/s is zeroed.
		if (Velocity.SizeSquared2D() <= KINDA_SMALL_NUMBER * 10.f)
		{
			Velocity.X = 0.f;
			Velocity.Y = 0.f;
		}
	}
}

void UCharacterMovementComponent::PhysFlying(float DeltaTime, int32 Iterations)
{
	if (DeltaTime < MIN_TICK_TIME)
	{
		return;
	}
	// Air resists a little, as the engine's default physics volume does (fluid friction 0.3, halved).
	const float Friction = 0.5f * 0.3f;
	// The fluid flag applies the friction even under input: over 0.1 s the speed is scaled by 1 -
	// 0.15 * 0.1 = 0.985 before acceleration is added. Without input, braking friction acts as
	// well.
	CalcVelocity(DeltaTime, Friction, true, GetMaxBrakingDeceleration());
	++Iterations;
	(void)Iterations;
	bJustTeleported = false;
	const FVector OldLocation = UpdatedComponent->GetComponentLocation();
	const FVector Adjusted = Velocity * DeltaTime;
	FHitResult Hit(1.f);
	SafeMoveUpdatedComponent(Adjusted, UpdatedComponent->GetComponentQuat(), true, Hit);
	if (Hit.Time < 1.f)
	{
		HandleImpact(Hit, DeltaTime, Adjusted);
		SlideAlongSurface(Adjusted, 1.f - Hit.Time, Hit.Normal, Hit, true);
	}
	if (!bJustTeleported)
	{
		// Speed lost to obstacles is really lost: 600 cm/s over 0.02 s plans 12 cm, and if only 3
		// cm are covered the velocity becomes 150 cm/s.
		Velocity = (UpdatedComponent->GetComponentLocation() - OldLocation) / DeltaTime;
	}
}

// StartNewPhysics calls this for MOVE_Custom; the empty body leaves location and velocity as they
// are.
void UCharacterMovementComponent::PhysCustom(float DeltaTime, int32 Iterations)
{
	(void)DeltaTime;
	(void)Iterations;
}
