// Pawns: possession, control rotation, facing and movement input.
#include "GameFramework/Pawn.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PawnMovementComponent.h"
#include "AIController.h"
#include "Engine/World.h"
#include "Net/UnrealNetwork.h"

// Links a pawn to its controller and carries input and rotation between them. PossessedBy and
// UnPossessed set and clear the controller, owner and player state, which the rotation and control
// queries then read. Movement input gathers in ControlInputVector, through the movement component
// if there is one, until ConsumeMovementInputVector takes it. Setup may spawn an AI controller and
// registers the pawn with the world; destruction detaches the controller first.
APawn::APawn(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.TickGroup = TG_PrePhysics;
	bReplicates = true;
	bReplicateMovement = true;
	RemoteRole = ROLE_SimulatedProxy;
	// With this default a pawn spawned at run time gets no AI controller; PostInitializeComponents
	// spawns one only for the two settings that include spawned pawns.
	AutoPossessAI = EAutoPossessAI::PlacedInWorld;
	AIControllerClass = AAIController::StaticClass();
	BaseEyeHeight = 64.f;
	bUseControllerRotationPitch = false;
	bUseControllerRotationYaw = true;
	bUseControllerRotationRoll = false;
	SpawnCollisionHandlingMethod = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButDontSpawnIfColliding;
}

FRotator APawn::GetControlRotation() const
{
	return Controller ? Controller->GetControlRotation() : FRotator::ZeroRotator;
}

// Without a controller the view follows the actor's own rotation, where GetControlRotation gives
// zero.
FRotator APawn::GetViewRotation() const
{
	return Controller ? Controller->GetControlRotation() : GetActorRotation();
}

bool APawn::IsLocallyControlled() const
{
	return Controller && Controller->IsLocalController();
}

bool APawn::IsPlayerControlled() const
{
	return Controller && Controller->IsPlayerController();
}

FVector APawn::GetVelocity() const
{
	if (const UPawnMovementComponent* Movement = GetMovementComponent())
	{
		return Movement->Velocity;
	}
	return Super::GetVelocity();
}

// Axes not driven by the controller keep the actor's value. With only yaw enabled, a control
// rotation of pitch -30, yaw 90 on an actor at pitch 0, yaw 10 gives pitch 0, yaw 90.
void APawn::FaceRotation(FRotator NewControlRotation, float DeltaTime)
{
	(void)DeltaTime;
	if (!bUseControllerRotationPitch && !bUseControllerRotationYaw && !bUseControllerRotationRoll)
	{
		return;
	}
	const FRotator CurrentRotation = GetActorRotation();
	if (!bUseControllerRotationPitch)
	{
		NewControlRotation.Pitch = CurrentRotation.Pitch;
	}
	if (!bUseControllerRotationYaw)
	{
		NewControlRotation.Yaw = CurrentRotation.Yaw;
	}
	if (!bUseControllerRotationRoll)
	{
		NewControlRotation.Roll = CurrentRotation.Roll;
	}
	SetActorRotation(NewControlRotation);
}

void APawn::AddMovementInput(FVector WorldDirection, float ScaleValue, bool bForce)
{
	// The component gets the input first so that a derived one can change or refuse it; without
	// one the pawn gathers it directly.
	if (UPawnMovementComponent* Movement = GetMovementComponent())
	{
		Movement->AddInputVector(WorldDirection * ScaleValue, bForce);
		return;
	}
	Internal_AddMovementInput(WorldDirection * ScaleValue, bForce);
}

// Hands over the gathered input and empties it, so the same input is not applied twice. A second
// call before new input returns zero and also overwrites the remembered last vector.
FVector APawn::ConsumeMovementInputVector()
{
	LastControlInputVector = ControlInputVector;
	ControlInputVector = FVector::ZeroVector;
	return LastControlInputVector;
}

void APawn::AddControllerYawInput(float Val)
{
	if (Val != 0.f)
	{
		if (APlayerController* PlayerController = Cast<APlayerController>(Controller))
		{
			// View input belongs to the machine where the player sits; elsewhere it is dropped.
			if (PlayerController->IsLocalController())
			{
				PlayerController->AddYawInput(Val);
			}
		}
	}
}

void APawn::AddControllerPitchInput(float Val)
{
	if (Val != 0.f)
	{
		if (APlayerController* PlayerController = Cast<APlayerController>(Controller))
		{
			if (PlayerController->IsLocalController())
			{
				PlayerController->AddPitchInput(Val);
			}
		}
	}
}

void APawn::PossessedBy(AController* NewController)
{
	SetOwner(NewController);
	Controller = NewController;
	// A controller without a player state leaves the pawn's present one untouched.
	if (NewController && NewController->PlayerState)
	{
		PlayerState = NewController->PlayerState;
	}
	if (Cast<APlayerController>(NewController))
	{
		if (GetNetMode() != NM_Standalone)
		{
			SetReplicates(true);
			SetAutonomousProxy(true);
		}
	}
	else
	{
		// A pawn taken over from a player by AI must lose the autonomous role, as no client drives
		// it now.
		SetAutonomousProxy(false);
	}
}

void APawn::UnPossessed()
{
	PlayerState = nullptr;
	SetOwner(nullptr);
	Controller = nullptr;
	// Input left by the old controller must not move the pawn under the next one.
	ConsumeMovementInputVector();
}

void APawn::Restart()
{
	ConsumeMovementInputVector();
}

void APawn::PawnClientRestart()
{
	Restart();
}

void APawn::SpawnDefaultController()
{
	UWorld* World = GetWorld();
	// Clients never spawn the controller themselves, and a pawn that has one keeps it.
	if (Controller || !World || GetNetMode() == NM_Client || !AIControllerClass.Get())
	{
		return;
	}
	FActorSpawnParameters SpawnInfo;
	SpawnInfo.Instigator = Instigator;
	// A controller needs no free space, so the pawn standing at the same place must not prevent
	// the spawn.
	SpawnInfo.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	SpawnInfo.ObjectFlags = SpawnInfo.ObjectFlags | RF_Transient;
	if (AController* NewController = World->SpawnActor<AController>(AIControllerClass, GetActorLocation(), GetActorRotation(), SpawnInfo))
	{
		NewController->Possess(this);
	}
}

void APawn::DetachFromControllerPendingDestroy()
{
	// Both sides must still agree on the link, so a controller that has moved on to another pawn
	// is not disturbed.
	if (Controller && Controller->GetPawn() == this)
	{
		Controller->PawnPendingDestroy(this);
		// The notification may already have released the pawn and cleared the pointer.
		if (Controller)
		{
			Controller->UnPossess();
			Controller = nullptr;
		}
	}
}

void APawn::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	// Initialization can destroy the pawn; it must then get neither a controller nor a place in
	// the world's list.
	if (IsPendingKill())
	{
		return;
	}
	UWorld* World = GetWorld();
	// Spawned at run time: placed-in-world pawns do not exist in a world built from code.
	if (!Controller && GetNetMode() != NM_Client &&
		(AutoPossessAI == EAutoPossessAI::Spawned || AutoPossessAI == EAutoPossessAI::PlacedInWorldOrSpawned))
	{
		SpawnDefaultController();
	}
	if (World)
	{
		World->AddPawn(this);
	}
}

void APawn::Destroyed()
{
	// Done before the base class, while the pawn is still whole enough for the controller to let
	// go of it.
	DetachFromControllerPendingDestroy();
	Super::Destroyed();
}

void APawn::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(APawn, PlayerState);
	DOREPLIFETIME(APawn, Controller);
}
