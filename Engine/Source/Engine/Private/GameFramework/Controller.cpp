// Controllers and player controllers: possession and the local/remote distinction.
#include "GameFramework/Controller.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/Character.h"
#include "Engine/World.h"

AController::AController(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	bReplicates = true;
}

void AController::Possess(APawn* InPawn)
{
	if (Pawn && Pawn != InPawn)
	{
		UnPossess();
	}
	Pawn = InPawn;
	Character = Cast<ACharacter>(InPawn);
	if (InPawn)
	{
		InPawn->PossessedBy(this);
	}
}

void AController::UnPossess()
{
	if (Pawn)
	{
		Pawn->UnPossessed();
	}
	Pawn = nullptr;
	Character = nullptr;
}

bool AController::IsLocalController() const
{
	const ENetMode NetMode = GetNetMode();
	if (NetMode == NM_Standalone)
	{
		return true;
	}
	if (NetMode == NM_Client)
	{
		return Role == ROLE_AutonomousProxy || Role == ROLE_Authority;
	}
	return RemoteRole != ROLE_AutonomousProxy && RemoteRole != ROLE_SimulatedProxy;
}

bool AController::IsLocalPlayerController() const
{
	return IsA(APlayerController::StaticClass()) && IsLocalController();
}

void AController::InitPlayerState()
{
}

void AController::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
}

APlayerController::APlayerController(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	InputYawScale = 2.5f;
	NetConnection = nullptr;
}

void APlayerController::UpdatePing(float InPing)
{
	if (PlayerState)
	{
		PlayerState->UpdatePing(InPing);
	}
}

bool APlayerController::IsLocalController() const
{
	return Super::IsLocalController();
}
