// Character movement on one machine: modes, jumping and the movement step.
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/Character.h"
#include "Engine/World.h"

UCharacterMovementComponent::UCharacterMovementComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	GravityScale = 1.f;
	MaxStepHeight = 45.f;
	JumpZVelocity = 420.f;
	WalkableFloorZ = 0.71f;
	GroundFriction = 8.f;
	MaxWalkSpeed = 600.f;
	MaxFlySpeed = 600.f;
	MaxAcceleration = 2048.f;
	BrakingDecelerationWalking = 2048.f;
	BrakingDecelerationFalling = 0.f;
	BrakingDecelerationFlying = 0.f;
	BrakingFrictionFactor = 2.f;
	AirControl = 0.05f;
	NetworkMaxSmoothUpdateDistance = 256.f;
	NetworkNoSmoothUpdateDistance = 384.f;
	NetworkSimulatedSmoothLocationTime = 0.1f;
	ClientNetSendMoveDeltaTime = 0.0166f;
	MaxClientUpdateInterval = 0.25f;
	MovementMode = MOVE_Walking;
	NavAgentProps.bCanJump = true;
	NavAgentProps.bCanWalk = true;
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

bool UCharacterMovementComponent::CanAttemptJump() const
{
	return CanEverJump() && (IsMovingOnGround() || IsFalling());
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
	if (MovementMode == NewMovementMode && CustomMovementMode == NewCustomMode)
	{
		return;
	}
	const EMovementMode PreviousMovementMode = MovementMode;
	const uint8 PreviousCustomMode = CustomMovementMode;
	MovementMode = NewMovementMode;
	CustomMovementMode = NewCustomMode;
	OnMovementModeChanged(PreviousMovementMode, PreviousCustomMode);
}

void UCharacterMovementComponent::OnMovementModeChanged(EMovementMode PreviousMovementMode, uint8 PreviousCustomMode)
{
	if (CharacterOwner)
	{
		CharacterOwner->OnMovementModeChanged(PreviousMovementMode, PreviousCustomMode);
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
	return -980.f * GravityScale;
}

float UCharacterMovementComponent::GetMaxSpeed() const
{
	return MovementMode == MOVE_Flying ? MaxFlySpeed : MaxWalkSpeed;
}

void UCharacterMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	if (CharacterOwner && UpdatedComponent)
	{
		Acceleration = ConsumeInputVector().GetClampedToMaxSize(1.f) * GetMaxAcceleration();
		PerformMovement(DeltaTime);
	}
}

void UCharacterMovementComponent::PerformMovement(float DeltaTime)
{
	if (!CharacterOwner || !UpdatedComponent)
	{
		return;
	}
	const FVector OldLocation = UpdatedComponent->GetComponentLocation();
	const FVector OldVelocity = Velocity;
	CharacterOwner->CheckJumpInput(DeltaTime);
	if (MovementMode == MOVE_Falling)
	{
		Velocity.Z += GetGravityZ() * DeltaTime;
	}
	if (MovementMode != MOVE_None)
	{
		UpdatedComponent->SetWorldLocation(OldLocation + Velocity * DeltaTime);
	}
	CharacterOwner->ClearJumpInput();
	OnMovementUpdated(DeltaTime, OldLocation, OldVelocity);
	CharacterOwner->OnCharacterMovementUpdated.Broadcast(DeltaTime, OldLocation, OldVelocity);
}

void UCharacterMovementComponent::OnMovementUpdated(float DeltaSeconds, const FVector& OldLocation, const FVector& OldVelocity)
{
	(void)DeltaSeconds;
	(void)OldLocation;
	(void)OldVelocity;
}

void UCharacterMovementComponent::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
}
