// Character movement on the ground: the floor check (a short downward sweep, then a line trace), keeping
// the floor distance, moving along floors and ramps, and walking off ledges into a fall.
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/Character.h"
#include "GameFramework/Controller.h"
#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "GameFramework/CharacterMovementConstants.h"

using namespace CharacterMovementConstants;

void FFindFloorResult::SetFromSweep(const FHitResult& InHit, const float InSweepFloorDist, const bool bIsWalkableFloor)
{
	bBlockingHit = InHit.IsValidBlockingHit();
	bWalkableFloor = bIsWalkableFloor;
	bLineTrace = false;
	FloorDist = InSweepFloorDist;
	LineDist = 0.f;
	HitResult = InHit;
}

void FFindFloorResult::SetFromLineTrace(const FHitResult& InHit, const float InSweepFloorDist, const float InLineDist, const bool bIsWalkableFloor)
{
	// The sweep's hit stays the floor's record, with the line trace's place and normals in it.
	if (HitResult.bBlockingHit && InHit.bBlockingHit)
	{
		const FHitResult OldHit(HitResult);
		HitResult = InHit;
		HitResult.Time = OldHit.Time;
		HitResult.ImpactPoint = OldHit.ImpactPoint;
		HitResult.Location = OldHit.Location;
		HitResult.TraceStart = OldHit.TraceStart;
		HitResult.TraceEnd = OldHit.TraceEnd;
		bLineTrace = true;
		FloorDist = InSweepFloorDist;
		LineDist = InLineDist;
		bWalkableFloor = bIsWalkableFloor;
	}
}

bool UCharacterMovementComponent::IsWalkable(const FHitResult& Hit) const
{
	if (!Hit.IsValidBlockingHit())
	{
		return false;
	}
	// Never up vertical surfaces, nor anything steeper than the walkable floor angle.
	return Hit.ImpactNormal.Z >= KINDA_SMALL_NUMBER && Hit.ImpactNormal.Z >= WalkableFloorZ;
}

bool UCharacterMovementComponent::IsWithinEdgeTolerance(const FVector& CapsuleLocation, const FVector& TestImpactPoint, const float CapsuleRadius) const
{
	const float DistFromCenterSq = (TestImpactPoint - CapsuleLocation).SizeSquared2D();
	const float ReducedRadiusSq = FMath::Square(FMath::Max(SWEEP_EDGE_REJECT_DISTANCE + KINDA_SMALL_NUMBER, CapsuleRadius - SWEEP_EDGE_REJECT_DISTANCE));
	return DistFromCenterSq < ReducedRadiusSq;
}

bool UCharacterMovementComponent::FloorSweepTest(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	return GetWorld()->SweepSingleByChannel(OutHit, Start, End, FQuat::Identity, TraceChannel, CollisionShape, Params, ResponseParam);
}

void UCharacterMovementComponent::FindFloor(const FVector& CapsuleLocation, FFindFloorResult& OutFloorResult, bool bCanUseCachedLocation,
	const FHitResult* DownwardSweepResult) const
{
	(void)bCanUseCachedLocation;
	if (!HasValidData() || !UpdatedComponent->IsQueryCollisionEnabled() || !GetWorld())
	{
		OutFloorResult.Clear();
		return;
	}
	// A little further while walking, so that adjusting the floor height cannot lose the floor again.
	const float HeightCheckAdjust = IsMovingOnGround() ? MAX_FLOOR_DIST + KINDA_SMALL_NUMBER : -MAX_FLOOR_DIST;
	const float FloorSweepTraceDist = FMath::Max(MAX_FLOOR_DIST, MaxStepHeight + HeightCheckAdjust);
	const float FloorLineTraceDist = FloorSweepTraceDist;
	UCharacterMovementComponent* MutableThis = const_cast<UCharacterMovementComponent*>(this);
	MutableThis->bForceNextFloorCheck = false;
	ComputeFloorDist(CapsuleLocation, FloorLineTraceDist, FloorSweepTraceDist, OutFloorResult, CharacterOwner->GetCapsuleComponent()->GetScaledCapsuleRadius(),
		DownwardSweepResult);
}

void UCharacterMovementComponent::ComputeFloorDist(const FVector& CapsuleLocation, float LineDistance, float SweepDistance, FFindFloorResult& OutFloorResult,
	float SweepRadius, const FHitResult* DownwardSweepResult) const
{
	(void)DownwardSweepResult;
	OutFloorResult.Clear();
	if (SweepDistance < LineDistance)
	{
		return;
	}
	float PawnRadius = 0.f;
	float PawnHalfHeight = 0.f;
	CharacterOwner->GetCapsuleComponent()->GetScaledCapsuleSize(PawnRadius, PawnHalfHeight);

	static const FName TraceTag(TEXT("ComputeFloorDist"));
	FCollisionQueryParams QueryParams(TraceTag, false, CharacterOwner);
	FCollisionResponseParams ResponseParam;
	InitCollisionParams(QueryParams, ResponseParam);
	const ECollisionChannel CollisionChannel = UpdatedPrimitive ? UpdatedPrimitive->GetCollisionObjectType() : ECC_Pawn;

	if (SweepDistance > 0.f && SweepRadius > 0.f)
	{
		// A shorter capsule, so a sweep starting on a surface does not report it, and so that the
		// character can pull out of a shallow penetration.
		const float ShrinkScale = 0.9f;
		const float ShrinkScaleOverlap = 0.1f;
		float ShrinkHeight = (PawnHalfHeight - PawnRadius) * (1.f - ShrinkScale);
		float TraceDist = SweepDistance + ShrinkHeight;
		FCollisionShape CapsuleShape = FCollisionShape::MakeCapsule(SweepRadius, PawnHalfHeight - ShrinkHeight);
		FHitResult Hit(1.f);
		bool bBlockingHit = FloorSweepTest(Hit, CapsuleLocation, CapsuleLocation + FVector(0.f, 0.f, -TraceDist), CollisionChannel, CapsuleShape, QueryParams,
			ResponseParam);
		if (bBlockingHit)
		{
			// Only the bottom of the capsule finds floors: a hit at its side is a wall next to it; try
			// again slightly thinner and shorter to look past it.
			if (Hit.bStartPenetrating || !IsWithinEdgeTolerance(CapsuleLocation, Hit.ImpactPoint, CapsuleShape.Capsule.Radius))
			{
				CapsuleShape.Capsule.Radius = FMath::Max(0.f, CapsuleShape.Capsule.Radius - SWEEP_EDGE_REJECT_DISTANCE - KINDA_SMALL_NUMBER);
				if (!CapsuleShape.IsNearlyZero())
				{
					ShrinkHeight = (PawnHalfHeight - PawnRadius) * (1.f - ShrinkScaleOverlap);
					TraceDist = SweepDistance + ShrinkHeight;
					CapsuleShape.Capsule.HalfHeight = FMath::Max(PawnHalfHeight - ShrinkHeight, CapsuleShape.Capsule.Radius);
					Hit.Reset(1.f, false);
					bBlockingHit = FloorSweepTest(Hit, CapsuleLocation, CapsuleLocation + FVector(0.f, 0.f, -TraceDist), CollisionChannel, CapsuleShape,
						QueryParams, ResponseParam);
				}
			}
			// Negative distances (in penetration) are allowed: they lift the character out.
			const float MaxPenetrationAdjust = FMath::Max(MAX_FLOOR_DIST, PawnRadius);
			const float SweepResult = FMath::Max(-MaxPenetrationAdjust, Hit.Time * TraceDist - ShrinkHeight);
			OutFloorResult.SetFromSweep(Hit, SweepResult, false);
			if (Hit.IsValidBlockingHit() && IsWalkable(Hit) && SweepResult <= SweepDistance)
			{
				OutFloorResult.bWalkableFloor = true;
				return;
			}
		}
	}

	// The line trace runs only when the sweep found something unwalkable or started stuck.
	if (!OutFloorResult.bBlockingHit && !OutFloorResult.HitResult.bStartPenetrating)
	{
		OutFloorResult.FloorDist = SweepDistance;
		return;
	}
	if (LineDistance > 0.f)
	{
		const float ShrinkHeight = PawnHalfHeight;
		const FVector LineTraceStart = CapsuleLocation;
		const float TraceDist = LineDistance + ShrinkHeight;
		FHitResult Hit(1.f);
		const bool bBlockingHit = GetWorld()->LineTraceSingleByChannel(Hit, LineTraceStart, LineTraceStart + FVector(0.f, 0.f, -TraceDist), CollisionChannel,
			QueryParams, ResponseParam);
		if (bBlockingHit && Hit.Time > 0.f)
		{
			const float MaxPenetrationAdjust = FMath::Max(MAX_FLOOR_DIST, PawnRadius);
			const float LineResult = FMath::Max(-MaxPenetrationAdjust, Hit.Time * TraceDist - ShrinkHeight);
			OutFloorResult.bBlockingHit = true;
			if (LineResult <= LineDistance && IsWalkable(Hit))
			{
				OutFloorResult.SetFromLineTrace(Hit, OutFloorResult.FloorDist, LineResult, true);
				return;
			}
		}
	}
	OutFloorResult.bWalkableFloor = false;
	OutFloorResult.FloorDist = SweepDistance;
}

void UCharacterMovementComponent::AdjustFloorHeight()
{
	if (!CurrentFloor.IsWalkableFloor())
	{
		return;
	}
	float OldFloorDist = CurrentFloor.FloorDist;
	if (CurrentFloor.bLineTrace)
	{
		if (OldFloorDist < MIN_FLOOR_DIST && CurrentFloor.LineDist >= MIN_FLOOR_DIST)
		{
			// Following the line trace here would climb an unwalkable wall.
			return;
		}
		OldFloorDist = CurrentFloor.LineDist;
	}
	if (OldFloorDist >= MIN_FLOOR_DIST && OldFloorDist <= MAX_FLOOR_DIST)
	{
		return;
	}
	FHitResult AdjustHit(1.f);
	const float InitialZ = UpdatedComponent->GetComponentLocation().Z;
	const float AvgFloorDist = (MIN_FLOOR_DIST + MAX_FLOOR_DIST) * 0.5f;
	const float MoveDist = AvgFloorDist - OldFloorDist;
	SafeMoveUpdatedComponent(FVector(0.f, 0.f, MoveDist), UpdatedComponent->GetComponentQuat(), true, AdjustHit);
	if (!AdjustHit.IsValidBlockingHit())
	{
		CurrentFloor.FloorDist += MoveDist;
	}
	else if (MoveDist > 0.f)
	{
		CurrentFloor.FloorDist += UpdatedComponent->GetComponentLocation().Z - InitialZ;
	}
	else
	{
		CurrentFloor.FloorDist = UpdatedComponent->GetComponentLocation().Z - AdjustHit.Location.Z;
		if (IsWalkable(AdjustHit))
		{
			CurrentFloor.SetFromSweep(AdjustHit, CurrentFloor.FloorDist, true);
		}
	}
	// The height change is not movement along the floor; nor is a move out of penetration.
	bJustTeleported |= !bMaintainHorizontalGroundVelocity || OldFloorDist < 0.f;
	bForceNextFloorCheck = true;
}

FVector UCharacterMovementComponent::ComputeGroundMovementDelta(const FVector& Delta, const FHitResult& RampHit, const bool bHitFromLineTrace) const
{
	const FVector FloorNormal = RampHit.ImpactNormal;
	const FVector ContactNormal = RampHit.Normal;
	if (FloorNormal.Z < (1.f - KINDA_SMALL_NUMBER) && FloorNormal.Z > KINDA_SMALL_NUMBER && ContactNormal.Z > KINDA_SMALL_NUMBER && !bHitFromLineTrace &&
		IsWalkable(RampHit))
	{
		// Along the ramp: the horizontal move raised or lowered to stay on the surface.
		const float FloorDotDelta = FloorNormal | Delta;
		const FVector RampMovement(Delta.X, Delta.Y, -FloorDotDelta / FloorNormal.Z);
		return bMaintainHorizontalGroundVelocity ? RampMovement : RampMovement.GetSafeNormal() * Delta.Size();
	}
	return Delta;
}

void UCharacterMovementComponent::MaintainHorizontalGroundVelocity()
{
	if (Velocity.Z != 0.f)
	{
		Velocity = bMaintainHorizontalGroundVelocity ? FVector(Velocity.X, Velocity.Y, 0.f) : Velocity.GetSafeNormal2D() * Velocity.Size();
	}
}

void UCharacterMovementComponent::MoveAlongFloor(const FVector& InVelocity, float DeltaSeconds)
{
	if (!CurrentFloor.IsWalkableFloor())
	{
		return;
	}
	const FVector Delta = FVector(InVelocity.X, InVelocity.Y, 0.f) * DeltaSeconds;
	FHitResult Hit(1.f);
	FVector RampVector = ComputeGroundMovementDelta(Delta, CurrentFloor.HitResult, CurrentFloor.bLineTrace);
	SafeMoveUpdatedComponent(RampVector, UpdatedComponent->GetComponentQuat(), true, Hit);
	float LastMoveTimeSlice = DeltaSeconds;
	if (Hit.bStartPenetrating)
	{
		// Still stuck after trying to get out: slide off it rather than stand still.
		HandleImpact(Hit);
		SlideAlongSurface(Delta, 1.f, Hit.Normal, Hit, true);
		return;
	}
	if (!Hit.IsValidBlockingHit())
	{
		return;
	}
	float PercentTimeApplied = Hit.Time;
	if (Hit.Time > 0.f && Hit.Normal.Z > KINDA_SMALL_NUMBER && IsWalkable(Hit))
	{
		// Onto another walkable slope: carry on along it.
		const float InitialPercentRemaining = 1.f - PercentTimeApplied;
		RampVector = ComputeGroundMovementDelta(Delta * InitialPercentRemaining, Hit, false);
		LastMoveTimeSlice = InitialPercentRemaining * LastMoveTimeSlice;
		SafeMoveUpdatedComponent(RampVector, UpdatedComponent->GetComponentQuat(), true, Hit);
		const float SecondHitPercent = Hit.Time * InitialPercentRemaining;
		PercentTimeApplied = FMath::Clamp(PercentTimeApplied + SecondHitPercent, 0.f, 1.f);
	}
	if (Hit.IsValidBlockingHit())
	{
		// A barrier: slide along it (there is no stepping up onto obstacles).
		HandleImpact(Hit, LastMoveTimeSlice, RampVector);
		SlideAlongSurface(Delta, 1.f - PercentTimeApplied, Hit.Normal, Hit, true);
	}
}

bool UCharacterMovementComponent::CheckFall(const FFindFloorResult& OldFloor, const FHitResult& Hit, const FVector& Delta, const FVector& OldLocation,
	float RemainingTime, float TimeTick, int32 Iterations, bool bMustJump)
{
	(void)Hit;
	if (!HasValidData())
	{
		return false;
	}
	if (bMustJump || bCanWalkOffLedges)
	{
		CharacterOwner->OnWalkingOffLedge(OldFloor.HitResult.ImpactNormal, OldFloor.HitResult.Normal, OldLocation, TimeTick);
		if (IsMovingOnGround())
		{
			StartFalling(Iterations, RemainingTime, TimeTick, Delta, OldLocation);
		}
		return true;
	}
	return false;
}

void UCharacterMovementComponent::StartFalling(int32 Iterations, float RemainingTime, float TimeTick, const FVector& Delta, const FVector& SubLoc)
{
	// The part of the step the walk did not use is given to the fall.
	const float DesiredDist = Delta.Size();
	const float ActualDist = (UpdatedComponent->GetComponentLocation() - SubLoc).Size2D();
	RemainingTime = DesiredDist < KINDA_SMALL_NUMBER ? 0.f : RemainingTime + TimeTick * (1.f - FMath::Min(1.f, ActualDist / DesiredDist));
	if (IsMovingOnGround())
	{
		SetMovementMode(MOVE_Falling);
	}
	StartNewPhysics(RemainingTime, Iterations);
}

void UCharacterMovementComponent::PhysWalking(float DeltaTime, int32 Iterations)
{
	if (DeltaTime < MIN_TICK_TIME)
	{
		return;
	}
	if (!CharacterOwner || (!CharacterOwner->Controller && !bRunPhysicsWithNoController && CharacterOwner->Role != ROLE_SimulatedProxy))
	{
		Acceleration = FVector::ZeroVector;
		Velocity = FVector::ZeroVector;
		return;
	}
	if (!UpdatedComponent->IsQueryCollisionEnabled())
	{
		SetMovementMode(MOVE_Walking);
		return;
	}
	bJustTeleported = false;
	bool bCheckedFall = false;
	float RemainingTime = DeltaTime;
	while (RemainingTime >= MIN_TICK_TIME && Iterations < MaxSimulationIterations && CharacterOwner &&
		(CharacterOwner->Controller || bRunPhysicsWithNoController || CharacterOwner->Role == ROLE_SimulatedProxy))
	{
		++Iterations;
		bJustTeleported = false;
		const float TimeTick = GetSimulationTimeStep(RemainingTime, Iterations);
		RemainingTime -= TimeTick;

		const FVector OldLocation = UpdatedComponent->GetComponentLocation();
		const FFindFloorResult OldFloor = CurrentFloor;
		MaintainHorizontalGroundVelocity();
		Acceleration.Z = 0.f;
		CalcVelocity(TimeTick, GroundFriction, false, GetMaxBrakingDeceleration());

		const FVector MoveVelocity = Velocity;
		const FVector Delta = MoveVelocity * TimeTick;
		const bool bZeroDelta = Delta.IsNearlyZero();
		if (bZeroDelta)
		{
			RemainingTime = 0.f;
		}
		else
		{
			MoveAlongFloor(MoveVelocity, TimeTick);
			if (IsFalling())
			{
				// Something during the move made it fall: it falls for the rest of the step.
				const float DesiredDist = Delta.Size();
				if (DesiredDist > KINDA_SMALL_NUMBER)
				{
					const float ActualDist = (UpdatedComponent->GetComponentLocation() - OldLocation).Size2D();
					RemainingTime += TimeTick * (1.f - FMath::Min(1.f, ActualDist / DesiredDist));
				}
				StartNewPhysics(RemainingTime, Iterations);
				return;
			}
		}

		FindFloor(UpdatedComponent->GetComponentLocation(), CurrentFloor, bZeroDelta);
		if (CurrentFloor.IsWalkableFloor())
		{
			AdjustFloorHeight();
		}
		else if (CurrentFloor.HitResult.bStartPenetrating && RemainingTime <= 0.f)
		{
			// The floor check started inside something: pop out of it upwards rather than fall.
			FHitResult Hit(CurrentFloor.HitResult);
			Hit.TraceEnd = Hit.TraceStart + FVector(0.f, 0.f, MAX_FLOOR_DIST);
			const FVector RequestedAdjustment = GetPenetrationAdjustment(Hit);
			ResolvePenetration(RequestedAdjustment, Hit, UpdatedComponent->GetComponentQuat());
			bForceNextFloorCheck = true;
		}

		// No floor: off a ledge, into the fall.
		if (!CurrentFloor.IsWalkableFloor() && !CurrentFloor.HitResult.bStartPenetrating)
		{
			const bool bMustJump = bZeroDelta;
			if ((bMustJump || !bCheckedFall) && CheckFall(OldFloor, CurrentFloor.HitResult, Delta, OldLocation, RemainingTime, TimeTick, Iterations, bMustJump))
			{
				return;
			}
			bCheckedFall = true;
		}

		if (IsMovingOnGround() && !bJustTeleported && TimeTick >= MIN_TICK_TIME)
		{
			// The velocity is what the move really did (slides and stops included).
			Velocity = (UpdatedComponent->GetComponentLocation() - OldLocation) / TimeTick;
		}
		if (UpdatedComponent->GetComponentLocation() == OldLocation)
		{
			// Stuck: the remaining steps would be stuck too.
			RemainingTime = 0.f;
			break;
		}
	}
	if (IsMovingOnGround())
	{
		MaintainHorizontalGroundVelocity();
	}
}
