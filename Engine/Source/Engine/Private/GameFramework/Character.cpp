// Characters: the capsule and movement subobjects, and the engine's jump input handling.
#include "GameFramework/Character.h"
#include "GameFramework/Controller.h"
#include "Net/UnrealNetwork.h"

FName ACharacter::CharacterMovementComponentName(TEXT("CharMoveComp"));
FName ACharacter::CapsuleComponentName(TEXT("CollisionCylinder"));

ACharacter::ACharacter(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(ACharacter::CapsuleComponentName);
	CapsuleComponent->InitCapsuleSize(34.f, 88.f);
	CapsuleComponent->SetCollisionProfileName(FName(TEXT("Pawn")));
	// Characters do not stand on each other.
	CapsuleComponent->CanCharacterStepUpOn = ECB_No;
	RootComponent = CapsuleComponent;
	CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>(ACharacter::CharacterMovementComponentName);
	if (CharacterMovement)
	{
		CharacterMovement->SetUpdatedComponent(CapsuleComponent);
	}
	JumpMaxCount = 1;
	JumpMaxHoldTime = 0.f;
	JumpCurrentCount = 0;
	JumpKeyHoldTime = 0.f;
	PrimaryActorTick.bCanEverTick = true;
	bReplicateMovement = true;
}

void ACharacter::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (IsPendingKill())
	{
		return;
	}
	if (CharacterMovement && CapsuleComponent)
	{
		CharacterMovement->SetUpdatedComponent(CapsuleComponent);
	}
	// A character nobody controls moves only when its movement says so.
	if (!Controller && GetNetMode() != NM_Client && CharacterMovement && CharacterMovement->bRunPhysicsWithNoController)
	{
		CharacterMovement->SetDefaultMovementMode();
	}
}

UPawnMovementComponent* ACharacter::GetMovementComponent() const
{
	return CharacterMovement;
}

void ACharacter::Jump()
{
	bPressedJump = true;
	JumpKeyHoldTime = 0.f;
}

void ACharacter::StopJumping()
{
	bPressedJump = false;
	ResetJumpState();
}

bool ACharacter::CanJump() const
{
	return CanJumpInternal();
}

bool ACharacter::CanJumpInternal_Implementation() const
{
	// From the ground, or again while falling; and only as often as JumpMaxCount allows.
	bool bCanJump = CharacterMovement && CharacterMovement->CanAttemptJump();
	if (bCanJump)
	{
		if (!bWasJumping || JumpMaxHoldTime <= 0.f)
		{
			if (JumpCurrentCount == 0 && CharacterMovement->IsFalling())
			{
				// Falling without having jumped counts as the first jump.
				bCanJump = JumpCurrentCount + 1 < JumpMaxCount;
			}
			else
			{
				bCanJump = JumpCurrentCount < JumpMaxCount;
			}
		}
		else
		{
			// A jump held within JumpMaxHoldTime keeps going even at the limit.
			const bool bJumpKeyHeld = bPressedJump && JumpKeyHoldTime < JumpMaxHoldTime;
			bCanJump = bJumpKeyHeld && (JumpCurrentCount < JumpMaxCount || (bWasJumping && JumpCurrentCount == JumpMaxCount));
		}
	}
	return bCanJump;
}

void ACharacter::OnJumped_Implementation()
{
}

void ACharacter::CheckJumpInput(float DeltaTime)
{
	if (!CharacterMovement)
	{
		return;
	}
	if (bPressedJump)
	{
		// A fall that did not start with a jump counts as one.
		if (JumpCurrentCount == 0 && CharacterMovement->IsFalling())
		{
			JumpCurrentCount = 1;
		}
		const bool bDidJump = CanJump() && CharacterMovement->DoJump(bClientUpdating);
		if (bDidJump && !bWasJumping)
		{
			++JumpCurrentCount;
			OnJumped();
		}
		bWasJumping = bDidJump;
		JumpKeyHoldTime += DeltaTime;
	}
	else if (bWasJumping && !CharacterMovement->IsFalling())
	{
		// The jump key is up and the character is down, but the state still looks like a jump.
		ResetJumpState();
	}
}

void ACharacter::ClearJumpInput()
{
	// A jump still held within its hold time stays pressed.
	if (bPressedJump && JumpKeyHoldTime >= JumpMaxHoldTime)
	{
		bPressedJump = false;
	}
}

void ACharacter::ResetJumpState()
{
	bPressedJump = false;
	bWasJumping = false;
	JumpKeyHoldTime = 0.f;
	if (CharacterMovement && !CharacterMovement->IsFalling())
	{
		JumpCurrentCount = 0;
	}
}

void ACharacter::OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode)
{
	(void)PrevMovementMode;
	(void)PreviousCustomMode;
	// Landing (or any mode but the fall a jump starts) ends the jump.
	if (!bPressedJump || !CharacterMovement || !CharacterMovement->IsFalling())
	{
		ResetJumpState();
	}
}

void ACharacter::Landed(const FHitResult& Hit)
{
	OnLanded(Hit);
}

bool ACharacter::ShouldNotifyLanded(const FHitResult& Hit)
{
	(void)Hit;
	return !bClientUpdating;
}

void ACharacter::OnWalkingOffLedge(const FVector& PreviousFloorImpactNormal, const FVector& PreviousFloorContactNormal, const FVector& PreviousLocation,
	float TimeDelta)
{
	(void)PreviousFloorImpactNormal;
	(void)PreviousFloorContactNormal;
	(void)PreviousLocation;
	(void)TimeDelta;
}

void ACharacter::Restart()
{
	Super::Restart();
	JumpCurrentCount = 0;
	bPressedJump = false;
	ResetJumpState();
	if (CharacterMovement)
	{
		CharacterMovement->SetDefaultMovementMode();
	}
}

void ACharacter::PawnClientRestart()
{
	if (CharacterMovement)
	{
		CharacterMovement->StopMovementImmediately();
		CharacterMovement->ResetPredictionData_Client();
	}
	Super::PawnClientRestart();
}

void ACharacter::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
}
