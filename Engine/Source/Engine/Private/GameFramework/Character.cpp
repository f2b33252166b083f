// Characters: the capsule and movement subobjects and the engine's jump input handling.
#include "GameFramework/Character.h"
#include "GameFramework/Controller.h"

FName ACharacter::CharacterMovementComponentName(TEXT("CharMoveComp"));
FName ACharacter::CapsuleComponentName(TEXT("CollisionCylinder"));

ACharacter::ACharacter(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(ACharacter::CapsuleComponentName);
	CapsuleComponent->SetCapsuleSize(34.f, 88.f);
	RootComponent = CapsuleComponent;
	CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>(ACharacter::CharacterMovementComponentName);
	CharacterMovement->SetUpdatedComponent(CapsuleComponent);
	JumpMaxCount = 1;
	JumpMaxHoldTime = 0.f;
	PrimaryActorTick.bCanEverTick = true;
	bReplicateMovement = true;
}

void ACharacter::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (CharacterMovement && CapsuleComponent)
	{
		CharacterMovement->SetUpdatedComponent(CapsuleComponent);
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
	JumpKeyHoldTime = 0.f;
}

bool ACharacter::CanJump() const
{
	return CanJumpInternal();
}

bool ACharacter::CanJumpInternal_Implementation() const
{
	bool bCanJump = CharacterMovement && CharacterMovement->CanAttemptJump();
	if (bCanJump)
	{
		if (!bWasJumping || JumpMaxHoldTime <= 0.f)
		{
			// The first jump of a fall counts as the jump that was not taken from the ground.
			if (JumpCurrentCount == 0 && CharacterMovement->IsFalling())
			{
				bCanJump = JumpCurrentCount + 1 < JumpMaxCount;
			}
			else
			{
				bCanJump = JumpCurrentCount < JumpMaxCount;
			}
		}
		else
		{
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
	if (!CharacterMovement || !bPressedJump)
	{
		return;
	}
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

void ACharacter::ClearJumpInput()
{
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
	if (CharacterMovement && !CharacterMovement->IsFalling())
	{
		ResetJumpState();
	}
}

void ACharacter::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
}
