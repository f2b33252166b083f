// Character movement on one machine: the tick, modes, jumping, the movement step, and the physics of
// walking (acceleration, braking, floor finding, walking off ledges), falling (gravity, air control,
// landing) and flying, all as capsule sweeps that slide along what they hit.
//
// Everything here is a function of the component's state and the world's geometry: no clock, no random
// numbers, no iteration over anything unordered, so the same inputs give the same positions, bit for bit,
// on every machine. Long steps are cut into steps of at most MaxSimulationTimeStep.
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/Character.h"
#include "GameFramework/Controller.h"
#include "Components/CapsuleComponent.h"
#include "Engine/World.h"

namespace
{
// Steps shorter than this are not simulated.
constexpr float MIN_TICK_TIME = 1e-6f;
// The floor is kept between these distances (cm) below the capsule, so that walking never sweeps
// against the floor it stands on.
constexpr float MIN_FLOOR_DIST = 1.9f;
constexpr float MAX_FLOOR_DIST = 2.4f;
// Below this speed (cm/s) braking stops the character outright.
constexpr float BRAKE_TO_STOP_VELOCITY = 10.f;
// Floor hits this close (cm) to the capsule's radius are at its side, not under it.
constexpr float SWEEP_EDGE_REJECT_DISTANCE = 0.15f;
// Normals with less Z than this count as vertical.
constexpr float VERTICAL_SLOPE_NORMAL_Z = 0.001f;
// Speed (cm/s) past which falling stops accelerating.
constexpr float TerminalVelocity = 4000.f;
// Braking is integrated in steps of at most this many seconds.
constexpr float BrakingSubStepTime = 1.f / 33.f;
} // namespace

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

UCharacterMovementComponent::UCharacterMovementComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	GravityScale = 1.f;
	MaxStepHeight = 45.f;
	JumpZVelocity = 420.f;
	WalkableFloorZ = 0.71f;
	GroundFriction = 8.f;
	MaxWalkSpeed = 600.f;
	MaxWalkSpeedCrouched = 300.f;
	MaxFlySpeed = 600.f;
	MaxCustomMovementSpeed = 600.f;
	MinAnalogWalkSpeed = 0.f;
	MaxAcceleration = 2048.f;
	BrakingDecelerationWalking = 2048.f;
	BrakingDecelerationFalling = 0.f;
	BrakingDecelerationFlying = 0.f;
	BrakingFrictionFactor = 2.f;
	BrakingFriction = 0.f;
	AirControl = 0.05f;
	AirControlBoostMultiplier = 2.f;
	AirControlBoostVelocityThreshold = 25.f;
	FallingLateralFriction = 0.f;
	MaxSimulationTimeStep = 1.f / 30.f;
	MaxSimulationIterations = 8;
	MaxDepenetrationWithGeometry = 500.f;
	MaxDepenetrationWithGeometryAsProxy = 100.f;
	MaxDepenetrationWithPawn = 100.f;
	MaxDepenetrationWithPawnAsProxy = 2.f;
	NetworkMaxSmoothUpdateDistance = 256.f;
	NetworkNoSmoothUpdateDistance = 384.f;
	NetworkSimulatedSmoothLocationTime = 0.1f;
	ClientNetSendMoveDeltaTime = 0.0166f;
	MaxClientUpdateInterval = 0.25f;
	bMaintainHorizontalGroundVelocity = true;
	bCanWalkOffLedges = true;
	bAlwaysCheckFloor = true;
	bForceNextFloorCheck = true;
	bJustTeleported = true;
	// No mode until the character is restarted by its controller (SetDefaultMovementMode).
	MovementMode = MOVE_None;
	DefaultLandMovementMode = MOVE_Walking;
	GroundMovementMode = MOVE_Walking;
	NavAgentProps.bCanJump = true;
	NavAgentProps.bCanWalk = true;
	NavAgentProps.bCanFly = true;
	ClientPredictionData = nullptr;
	ServerPredictionData = nullptr;
}

UCharacterMovementComponent::~UCharacterMovementComponent()
{
	ResetPredictionData_Client();
	ResetPredictionData_Server();
}

void UCharacterMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
	Super::SetUpdatedComponent(NewUpdatedComponent);
	CharacterOwner = Cast<ACharacter>(PawnOwner);
}

bool UCharacterMovementComponent::HasValidData() const
{
	return UpdatedComponent && CharacterOwner && !CharacterOwner->IsPendingKill();
}

bool UCharacterMovementComponent::CanAttemptJump() const
{
	return IsJumpAllowed() && !bWantsToCrouch && (IsMovingOnGround() || IsFalling());
}

bool UCharacterMovementComponent::DoJump(bool bReplayingMoves)
{
	(void)bReplayingMoves;
	if (CharacterOwner && CharacterOwner->CanJump())
	{
		Velocity.Z = FMath::Max(Velocity.Z, JumpZVelocity);
		SetMovementMode(MOVE_Falling);
		return true;
	}
	return false;
}

void UCharacterMovementComponent::SetMovementMode(EMovementMode NewMovementMode, uint8 NewCustomMode)
{
	if (NewMovementMode != MOVE_Custom)
	{
		NewCustomMode = 0;
	}
	if (MovementMode == NewMovementMode && (NewMovementMode != MOVE_Custom || NewCustomMode == CustomMovementMode))
	{
		return;
	}
	const EMovementMode PrevMovementMode = MovementMode;
	const uint8 PrevCustomMode = CustomMovementMode;
	MovementMode = NewMovementMode;
	CustomMovementMode = NewCustomMode;
	// A mode may be set before there is anything to move, e.g. from content defaults.
	if (!HasValidData())
	{
		return;
	}
	OnMovementModeChanged(PrevMovementMode, PrevCustomMode);
}

void UCharacterMovementComponent::OnMovementModeChanged(EMovementMode PreviousMovementMode, uint8 PreviousCustomMode)
{
	if (!HasValidData())
	{
		return;
	}
	if (MovementMode == MOVE_Walking || MovementMode == MOVE_NavWalking)
	{
		// Walking keeps to the floor: no vertical speed, and a fresh floor under it.
		Velocity.Z = 0.f;
		GroundMovementMode = MovementMode;
		FindFloor(UpdatedComponent->GetComponentLocation(), CurrentFloor, false);
		AdjustFloorHeight();
	}
	else
	{
		CurrentFloor.Clear();
		if (MovementMode == MOVE_Falling)
		{
			CharacterOwner->Falling();
		}
		if (MovementMode == MOVE_None)
		{
			Velocity = FVector::ZeroVector;
			CharacterOwner->ResetJumpState();
		}
	}
	CharacterOwner->OnMovementModeChanged(PreviousMovementMode, PreviousCustomMode);
}

void UCharacterMovementComponent::SetDefaultMovementMode()
{
	if (!CharacterOwner || MovementMode != DefaultLandMovementMode)
	{
		const float SavedVelocityZ = Velocity.Z;
		SetMovementMode(DefaultLandMovementMode);
		// Nothing to walk on here: fall at once rather than a frame later.
		if (MovementMode == MOVE_Walking && !CurrentFloor.IsWalkableFloor())
		{
			Velocity.Z = SavedVelocityZ;
			SetMovementMode(MOVE_Falling);
		}
	}
}

bool UCharacterMovementComponent::IsMovingOnGround() const
{
	return (MovementMode == MOVE_Walking || MovementMode == MOVE_NavWalking) && UpdatedComponent;
}

bool UCharacterMovementComponent::IsFalling() const
{
	return MovementMode == MOVE_Falling && UpdatedComponent;
}

bool UCharacterMovementComponent::IsFlying() const
{
	return MovementMode == MOVE_Flying && UpdatedComponent;
}

float UCharacterMovementComponent::GetGravityZ() const
{
	return Super::GetGravityZ() * GravityScale;
}

float UCharacterMovementComponent::GetMaxSpeed() const
{
	switch (MovementMode)
	{
	case MOVE_Walking:
	case MOVE_NavWalking:
		return IsCrouching() ? MaxWalkSpeedCrouched : MaxWalkSpeed;
	case MOVE_Falling:
		return MaxWalkSpeed;
	case MOVE_Flying:
		return MaxFlySpeed;
	case MOVE_Custom:
		return MaxCustomMovementSpeed;
	default:
		return 0.f;
	}
}

float UCharacterMovementComponent::GetMinAnalogSpeed() const
{
	return (MovementMode == MOVE_Walking || MovementMode == MOVE_NavWalking || MovementMode == MOVE_Falling) ? MinAnalogWalkSpeed : 0.f;
}

float UCharacterMovementComponent::GetMaxBrakingDeceleration() const
{
	switch (MovementMode)
	{
	case MOVE_Walking:
	case MOVE_NavWalking:
		return BrakingDecelerationWalking;
	case MOVE_Falling:
		return BrakingDecelerationFalling;
	case MOVE_Flying:
		return BrakingDecelerationFlying;
	default:
		return 0.f;
	}
}

void UCharacterMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	const FVector InputVector = ConsumeInputVector();
	if (!HasValidData())
	{
		return;
	}
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	if (!HasValidData())
	{
		return;
	}
	if (CharacterOwner->Role > ROLE_SimulatedProxy)
	{
		// An owning client replays its unacknowledged moves after a correction before this frame's
		// jump check and move (CharacterMovementNetworking.cpp).
		if (CharacterOwner->Role == ROLE_AutonomousProxy && GetNetMode() == NM_Client)
		{
			ClientUpdatePositionAfterServerUpdate();
		}
		// Standalone, the server's own and AI characters, and an owning client's character. A remote
		// client's character on the server moves only by the moves the client sends.
		if (CharacterOwner->IsLocallyControlled() || (!CharacterOwner->Controller && bRunPhysicsWithNoController))
		{
			ControlledCharacterMove(InputVector, DeltaTime);
		}
	}
	else if (CharacterOwner->Role == ROLE_SimulatedProxy)
	{
		SimulateMovement(DeltaTime);
	}
}

void UCharacterMovementComponent::ControlledCharacterMove(const FVector& InputVector, float DeltaSeconds)
{
	// The jump first, so the input is constrained by the mode the jump may have changed.
	CharacterOwner->CheckJumpInput(DeltaSeconds);
	Acceleration = ScaleInputAcceleration(ConstrainInputAcceleration(InputVector));
	AnalogInputModifier = ComputeAnalogInputModifier();
	if (CharacterOwner->Role == ROLE_Authority)
	{
		PerformMovement(DeltaSeconds);
	}
	else if (GetNetMode() == NM_Client)
	{
		ReplicateMoveToServer(DeltaSeconds, Acceleration);
	}
}

FVector UCharacterMovementComponent::ConstrainInputAcceleration(const FVector& InputAcceleration) const
{
	// Walking and falling characters ignore up and down input.
	if (InputAcceleration.Z != 0.f && (IsMovingOnGround() || IsFalling()))
	{
		return FVector(InputAcceleration.X, InputAcceleration.Y, 0.f);
	}
	return InputAcceleration;
}

FVector UCharacterMovementComponent::ScaleInputAcceleration(const FVector& InputAcceleration) const
{
	return InputAcceleration.GetClampedToMaxSize(1.f) * GetMaxAcceleration();
}

float UCharacterMovementComponent::ComputeAnalogInputModifier() const
{
	const float MaxAccel = GetMaxAcceleration();
	if (Acceleration.SizeSquared() > 0.f && MaxAccel > SMALL_NUMBER)
	{
		return FMath::Clamp(Acceleration.Size() / MaxAccel, 0.f, 1.f);
	}
	return 0.f;
}

void UCharacterMovementComponent::PerformMovement(float DeltaTime)
{
	if (!HasValidData())
	{
		return;
	}
	if (MovementMode == MOVE_None || UpdatedComponent->IsSimulatingPhysics())
	{
		return;
	}
	const FVector OldVelocity = Velocity;
	const FVector OldLocation = UpdatedComponent->GetComponentLocation();

	// Cleared before the physics, so that what happens during it (a landing that jumps again) is
	// kept for the next move.
	CharacterOwner->ClearJumpInput();

	StartNewPhysics(DeltaTime, 0);
	if (!HasValidData())
	{
		return;
	}
	OnMovementUpdated(DeltaTime, OldLocation, OldVelocity);
	CharacterOwner->OnCharacterMovementUpdated.Broadcast(DeltaTime, OldLocation, OldVelocity);
	UpdateComponentVelocity();
}

void UCharacterMovementComponent::OnMovementUpdated(float DeltaSeconds, const FVector& OldLocation, const FVector& OldVelocity)
{
	(void)DeltaSeconds;
	(void)OldLocation;
	(void)OldVelocity;
}

float UCharacterMovementComponent::GetSimulationTimeStep(float RemainingTime, int32 Iterations) const
{
	if (RemainingTime > MaxSimulationTimeStep && Iterations < MaxSimulationIterations)
	{
		// Halve long remainders rather than cutting a sliver off the end.
		RemainingTime = FMath::Min(MaxSimulationTimeStep, RemainingTime * 0.5f);
	}
	return FMath::Max(MIN_TICK_TIME, RemainingTime);
}

void UCharacterMovementComponent::StartNewPhysics(float DeltaTime, int32 Iterations)
{
	if (DeltaTime < MIN_TICK_TIME || Iterations >= MaxSimulationIterations || !HasValidData())
	{
		return;
	}
	const bool bSavedMovementInProgress = bMovementInProgress;
	bMovementInProgress = true;
	switch (MovementMode)
	{
	case MOVE_None:
		break;
	case MOVE_Walking:
	case MOVE_NavWalking:
		PhysWalking(DeltaTime, Iterations);
		break;
	case MOVE_Falling:
		PhysFalling(DeltaTime, Iterations);
		break;
	case MOVE_Flying:
		PhysFlying(DeltaTime, Iterations);
		break;
	case MOVE_Custom:
		PhysCustom(DeltaTime, Iterations);
		break;
	default:
		SetMovementMode(MOVE_None);
		break;
	}
	bMovementInProgress = bSavedMovementInProgress;
}

void UCharacterMovementComponent::CalcVelocity(float DeltaTime, float Friction, bool bFluid, float BrakingDeceleration)
{
	// A simulated proxy's velocity comes from the network.
	if (!HasValidData() || DeltaTime < MIN_TICK_TIME || CharacterOwner->Role == ROLE_SimulatedProxy)
	{
		return;
	}
	Friction = FMath::Max(0.f, Friction);
	const float MaxInputSpeed = FMath::Max(GetMaxSpeed() * AnalogInputModifier, GetMinAnalogSpeed());
	const bool bZeroAcceleration = Acceleration.IsZero();
	const bool bVelocityOverMax = IsExceedingMaxSpeed(MaxInputSpeed);

	// Braking when there is no input, or to come back down to the speed the input allows.
	if (bZeroAcceleration || bVelocityOverMax)
	{
		const FVector OldVelocity = Velocity;
		const float ActualBrakingFriction = bUseSeparateBrakingFriction ? BrakingFriction : Friction;
		ApplyVelocityBraking(DeltaTime, ActualBrakingFriction, BrakingDeceleration);
		// Braking must not take the character below the maximum it was pushing beyond.
		if (bVelocityOverMax && Velocity.SizeSquared() < FMath::Square(MaxInputSpeed) && (Acceleration | OldVelocity) > 0.f)
		{
			Velocity = OldVelocity.GetSafeNormal() * MaxInputSpeed;
		}
	}
	else
	{
		// Friction turns the velocity towards the input direction.
		const FVector AccelDir = Acceleration.GetSafeNormal();
		const float VelSize = Velocity.Size();
		Velocity = Velocity - (Velocity - AccelDir * VelSize) * FMath::Min(DeltaTime * Friction, 1.f);
	}

	if (bFluid)
	{
		Velocity = Velocity * (1.f - FMath::Min(Friction * DeltaTime, 1.f));
	}

	if (!bZeroAcceleration)
	{
		const float NewMaxInputSpeed = IsExceedingMaxSpeed(MaxInputSpeed) ? Velocity.Size() : MaxInputSpeed;
		Velocity += Acceleration * DeltaTime;
		Velocity = Velocity.GetClampedToMaxSize(NewMaxInputSpeed);
	}
}

void UCharacterMovementComponent::ApplyVelocityBraking(float DeltaTime, float Friction, float BrakingDeceleration)
{
	if (Velocity.IsZero() || !HasValidData() || DeltaTime < MIN_TICK_TIME)
	{
		return;
	}
	const float FrictionFactor = FMath::Max(0.f, BrakingFrictionFactor);
	Friction = FMath::Max(0.f, Friction * FrictionFactor);
	BrakingDeceleration = FMath::Max(0.f, BrakingDeceleration);
	const bool bZeroFriction = Friction == 0.f;
	const bool bZeroBraking = BrakingDeceleration == 0.f;
	if (bZeroFriction && bZeroBraking)
	{
		return;
	}
	const FVector OldVel = Velocity;
	// Friction depends on the velocity, so it is integrated in short steps for similar results at
	// every frame rate; constant deceleration needs no steps.
	float RemainingTime = DeltaTime;
	const FVector RevAccel = bZeroBraking ? FVector::ZeroVector : (Velocity.GetSafeNormal() * -BrakingDeceleration);
	while (RemainingTime >= MIN_TICK_TIME)
	{
		const float Dt = (RemainingTime > BrakingSubStepTime && !bZeroFriction) ? FMath::Min(BrakingSubStepTime, RemainingTime * 0.5f) : RemainingTime;
		RemainingTime -= Dt;
		Velocity = Velocity + (Velocity * -Friction + RevAccel) * Dt;
		// Braking never reverses the direction.
		if ((Velocity | OldVel) <= 0.f)
		{
			Velocity = FVector::ZeroVector;
			return;
		}
	}
	const float VSizeSq = Velocity.SizeSquared();
	if (VSizeSq <= KINDA_SMALL_NUMBER || (!bZeroBraking && VSizeSq <= FMath::Square(BRAKE_TO_STOP_VELOCITY)))
	{
		Velocity = FVector::ZeroVector;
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

FVector UCharacterMovementComponent::NewFallVelocity(const FVector& InitialVelocity, const FVector& Gravity, float DeltaTime) const
{
	FVector Result = InitialVelocity;
	if (DeltaTime > 0.f)
	{
		Result += Gravity * DeltaTime;
		const FVector GravityDir = Gravity.GetSafeNormal();
		if (Result.SizeSquared() > FMath::Square(TerminalVelocity) && (Result | GravityDir) > TerminalVelocity)
		{
			Result = FVector::PointPlaneProject(Result, FVector::ZeroVector, GravityDir) + GravityDir * TerminalVelocity;
		}
	}
	return Result;
}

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
		TickAirControl = FMath::Min(1.f, AirControlBoostMultiplier * TickAirControl);
	}
	return TickAirControl;
}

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
				Result = FVector::VectorPlaneProject(FallAcceleration, HitResult.Normal.GetSafeNormal2D());
			}
		}
	}
	else if (HitResult.bStartPenetrating)
	{
		return (Result | HitResult.Normal) > 0.f ? Result : FVector::ZeroVector;
	}
	return Result;
}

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
		SetMovementMode(GroundMovementMode);
	}
}

void UCharacterMovementComponent::PhysFalling(float DeltaTime, int32 Iterations)
{
	if (DeltaTime < MIN_TICK_TIME)
	{
		return;
	}
	FVector FallAcceleration = GetFallingLateralAcceleration(DeltaTime);
	FallAcceleration.Z = 0.f;
	const bool bHasAirControl = FallAcceleration.SizeSquared2D() > 0.f;

	float RemainingTime = DeltaTime;
	while (RemainingTime >= MIN_TICK_TIME && Iterations < MaxSimulationIterations)
	{
		++Iterations;
		const float TimeTick = GetSimulationTimeStep(RemainingTime, Iterations);
		RemainingTime -= TimeTick;
		const FQuat PawnRotation = UpdatedComponent->GetComponentQuat();
		bJustTeleported = false;

		const FVector OldVelocity = Velocity;
		FVector VelocityNoAirControl = Velocity;
		const float MaxDecel = GetMaxBrakingDeceleration();
		if (bHasAirControl)
		{
			// The velocity without air control, to limit what air control may do against walls.
			const FVector SavedAcceleration = Acceleration;
			Acceleration = FVector::ZeroVector;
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
			Acceleration = SavedAcceleration;
		}
		if (!bHasAirControl)
		{
			VelocityNoAirControl = Velocity;
		}

		const FVector Gravity(0.f, 0.f, GetGravityZ());
		Velocity = NewFallVelocity(Velocity, Gravity, TimeTick);
		VelocityNoAirControl = NewFallVelocity(VelocityNoAirControl, Gravity, TimeTick);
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
				FindFloor(PawnLocation, FloorResult, false);
				if (FloorResult.IsWalkableFloor() && IsValidLandingSpot(PawnLocation, FloorResult.HitResult))
				{
					RemainingTime += SubTimeTickRemaining;
					ProcessLanded(FloorResult.HitResult, RemainingTime, Iterations);
					return;
				}
			}
			HandleImpact(Hit, LastMoveTimeSlice, Adjusted);
			if (!HasValidData() || !IsFalling())
			{
				return;
			}
			if (bHasAirControl)
			{
				const FVector AirControlDeltaV = LimitAirControl(LastMoveTimeSlice, AirControlAccel, Hit, false) * LastMoveTimeSlice;
				Adjusted = (VelocityNoAirControl + AirControlDeltaV) * LastMoveTimeSlice;
			}
			const FVector OldHitNormal = Hit.Normal;
			const FVector OldHitImpactNormal = Hit.ImpactNormal;
			FVector Delta = ComputeSlideVector(Adjusted, 1.f - Hit.Time, OldHitNormal, Hit);
			if (SubTimeTickRemaining > KINDA_SMALL_NUMBER && !bJustTeleported)
			{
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
						Delta = ComputeSlideVector(LastMoveNoAirControl, 1.f, OldHitNormal, Hit);
					}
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
							SideDelta = FVector(OldHitNormal.Y, -OldHitNormal.X, 0.f).GetSafeNormal();
						}
						SafeMoveUpdatedComponent(SideDelta, PawnRotation, true, Hit);
					}
					if (bDitch || IsValidLandingSpot(UpdatedComponent->GetComponentLocation(), Hit) || Hit.Time == 0.f)
					{
						RemainingTime = 0.f;
						ProcessLanded(Hit, RemainingTime, Iterations);
						return;
					}
				}
			}
		}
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
		Velocity = (UpdatedComponent->GetComponentLocation() - OldLocation) / DeltaTime;
	}
}

void UCharacterMovementComponent::PhysCustom(float DeltaTime, int32 Iterations)
{
	(void)DeltaTime;
	(void)Iterations;
}

FVector UCharacterMovementComponent::GetPenetrationAdjustment(const FHitResult& Hit) const
{
	FVector Result = Super::GetPenetrationAdjustment(Hit);
	if (CharacterOwner)
	{
		const bool bIsProxy = CharacterOwner->Role == ROLE_SimulatedProxy;
		float MaxDistance = bIsProxy ? MaxDepenetrationWithGeometryAsProxy : MaxDepenetrationWithGeometry;
		if (Cast<APawn>(Hit.GetActor()))
		{
			MaxDistance = bIsProxy ? MaxDepenetrationWithPawnAsProxy : MaxDepenetrationWithPawn;
		}
		Result = Result.GetClampedToMaxSize(MaxDistance);
	}
	return Result;
}

float UCharacterMovementComponent::SlideAlongSurface(const FVector& Delta, float Time, const FVector& InNormal, FHitResult& Hit, bool bHandleImpact)
{
	if (!Hit.bBlockingHit)
	{
		return 0.f;
	}
	FVector Normal(InNormal);
	if (IsMovingOnGround())
	{
		if (Normal.Z > 0.f)
		{
			// Not pushed up a surface too steep to walk.
			if (!IsWalkable(Hit))
			{
				Normal = Normal.GetSafeNormal2D();
			}
		}
		else if (Normal.Z < -KINDA_SMALL_NUMBER)
		{
			// Not pushed down into the floor by something touching the top of the capsule.
			if (CurrentFloor.FloorDist < MIN_FLOOR_DIST && CurrentFloor.bBlockingHit)
			{
				const FVector FloorNormal = CurrentFloor.HitResult.Normal;
				const bool bFloorOpposedToMovement = (Delta | FloorNormal) < 0.f && FloorNormal.Z < 1.f - DELTA;
				if (bFloorOpposedToMovement)
				{
					Normal = FloorNormal;
				}
				Normal = Normal.GetSafeNormal2D();
			}
		}
	}
	return Super::SlideAlongSurface(Delta, Time, Normal, Hit, bHandleImpact);
}

FVector UCharacterMovementComponent::ComputeSlideVector(const FVector& Delta, const float Time, const FVector& Normal, const FHitResult& Hit) const
{
	FVector Result = Super::ComputeSlideVector(Delta, Time, Normal, Hit);
	if (IsFalling())
	{
		Result = HandleSlopeBoosting(Result, Delta, Time, Normal, Hit);
	}
	return Result;
}

FVector UCharacterMovementComponent::HandleSlopeBoosting(const FVector& SlideResult, const FVector& Delta, const float Time, const FVector& Normal,
	const FHitResult& Hit) const
{
	FVector Result = SlideResult;
	if (Result.Z > 0.f)
	{
		// A fall never rises higher than it was going to by sliding up a slope.
		const float ZLimit = Delta.Z * Time;
		if (Result.Z - ZLimit > KINDA_SMALL_NUMBER)
		{
			if (ZLimit > 0.f)
			{
				// Scaled as a whole, so the direction does not turn back into the surface.
				Result *= ZLimit / Result.Z;
			}
			else
			{
				Result = FVector::ZeroVector;
			}
			// What remains goes horizontally, along the surface.
			const FVector RemainderXY = (SlideResult - Result) * FVector(1.f, 1.f, 0.f);
			const FVector NormalXY = Normal.GetSafeNormal2D();
			Result += Super::ComputeSlideVector(RemainderXY, 1.f, NormalXY, Hit);
		}
	}
	return Result;
}

void UCharacterMovementComponent::TwoWallAdjust(FVector& Delta, const FHitResult& Hit, const FVector& OldHitNormal) const
{
	const FVector InDelta = Delta;
	Super::TwoWallAdjust(Delta, Hit, OldHitNormal);
	if (!IsMovingOnGround())
	{
		return;
	}
	if (Delta.Z > 0.f)
	{
		// Up walkable surfaces only, keeping the horizontal speed; others are vertical barriers.
		if ((Hit.Normal.Z >= WalkableFloorZ || IsWalkable(Hit)) && Hit.Normal.Z > KINDA_SMALL_NUMBER)
		{
			const float Time = 1.f - Hit.Time;
			const FVector ScaledDelta = Delta.GetSafeNormal() * InDelta.Size();
			Delta = FVector(InDelta.X, InDelta.Y, ScaledDelta.Z / Hit.Normal.Z) * Time;
			if (Delta.Z > MaxStepHeight)
			{
				Delta *= MaxStepHeight / Delta.Z;
			}
		}
		else
		{
			Delta.Z = 0.f;
		}
	}
	else if (Delta.Z < 0.f && CurrentFloor.FloorDist < MIN_FLOOR_DIST && CurrentFloor.bBlockingHit)
	{
		// Not down into the floor.
		Delta.Z = 0.f;
	}
}

void UCharacterMovementComponent::HandleImpact(const FHitResult& Hit, float TimeSlice, const FVector& MoveDelta)
{
	Super::HandleImpact(Hit, TimeSlice, MoveDelta);
}

void UCharacterMovementComponent::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
}
