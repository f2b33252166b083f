// Pawns: possession, control rotation and movement input.
#include "GameFramework/Pawn.h"
#include "GameFramework/Controller.h"

APawn::APawn(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	RemoteRole = ROLE_SimulatedProxy;
	bReplicates = true;
}

FRotator APawn::GetControlRotation() const
{
	return Controller ? Controller->GetControlRotation() : FRotator::ZeroRotator;
}

bool APawn::IsLocallyControlled() const
{
	return Controller && Controller->IsLocalController();
}

void APawn::AddMovementInput(FVector WorldDirection, float ScaleValue, bool bForce)
{
	(void)bForce;
	ControlInputVector += WorldDirection * ScaleValue;
}

FVector APawn::ConsumeMovementInputVector()
{
	const FVector Result = ControlInputVector;
	ControlInputVector = FVector::ZeroVector;
	return Result;
}

void APawn::PossessedBy(AController* NewController)
{
	Controller = NewController;
	PlayerState = NewController ? NewController->PlayerState : nullptr;
}

void APawn::UnPossessed()
{
	Controller = nullptr;
	PlayerState = nullptr;
}

void APawn::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
}
