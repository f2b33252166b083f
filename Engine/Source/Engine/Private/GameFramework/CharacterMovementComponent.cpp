// Character movement on one machine: the tick, modes, jumping, the movement step, velocity with
// acceleration, friction and braking, and sliding along what the capsule hits. Walking is in
// CharacterMovementWalking.cpp, falling and flying in CharacterMovementFalling.cpp.
//
// Everything here is a function of the component's state and the world's geometry: no clock, no random
// numbers, no iteration over anything unordered, so the same inputs give the same positions, bit for bit,
// on every machine. Long steps are cut into steps of at most MaxSimulationTimeStep.
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/Character.h"
#include "GameFramework/Controller.h"
#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "GameFramework/CharacterMovementConstants.h"

using namespace CharacterMovementConstants;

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
