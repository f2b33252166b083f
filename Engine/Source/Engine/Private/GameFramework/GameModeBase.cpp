// The game mode: the classes a player gets, and bringing a player into the game.
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/WorldSettings.h"
#include "Engine/World.h"

// Chooses the classes for new players and takes a player from controller to possessed pawn.
// StartPlay passes begin play to the world settings, and HasMatchStarted asks the world for the
// result. A restart runs from RestartPlayerAtTransform through SpawnDefaultPawnAtTransform to
// FinishRestartPlayer, which needs a controller that already holds a pawn. PostLogin and Logout
// keep NumPlayers and must be called in pairs for the count to hold.
AGameModeBase::AGameModeBase(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	bReplicates = false;
	PlayerControllerClass = APlayerController::StaticClass();
	PlayerStateClass = APlayerState::StaticClass();
	DefaultPawnClass = APawn::StaticClass();
	DefaultPlayerName = TEXT("Player");
}

void AGameModeBase::StartPlay()
{
	if (AWorldSettings* Settings = GetWorldSettings())
	{
		Settings->NotifyBeginPlay();
	}
}

bool AGameModeBase::HasMatchStarted() const
{
	const UWorld* World = GetWorld();
	return World && World->HasBegunPlay();
}

APlayerController* AGameModeBase::SpawnPlayerController(ENetRole InRemoteRole, FVector const& SpawnLocation, FRotator const& SpawnRotation)
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return nullptr;
	}
	FActorSpawnParameters SpawnInfo;
	SpawnInfo.Instigator = Instigator;
	SpawnInfo.ObjectFlags = SpawnInfo.ObjectFlags | RF_Transient;
	// Deferred, so the controller knows whether it is local before it makes its player state.
	SpawnInfo.bDeferConstruction = true;
	// An unset class falls back to the engine's controller, so clearing PlayerControllerClass
	// still yields a player.
	UClass* ControllerClass = PlayerControllerClass.Get() ? PlayerControllerClass.Get() : APlayerController::StaticClass();
	APlayerController* NewPC = World->SpawnActor<APlayerController>(ControllerClass, SpawnLocation, SpawnRotation, SpawnInfo);
	if (!NewPC)
	{
		return nullptr;
	}
	if (InRemoteRole == ROLE_SimulatedProxy)
	{
		// No remote machine has authority over it or controls it: a player of this machine.
		NewPC->SetAsLocalPlayerController();
	}
	else if (InRemoteRole == ROLE_AutonomousProxy)
	{
		// The remote player drives this controller, so it has to replicate and give that client
		// the autonomous role before spawning finishes.
		NewPC->SetReplicates(true);
		NewPC->SetAutonomousProxy(true);
	}
	NewPC->FinishSpawning(FTransform(SpawnRotation, SpawnLocation));
	// Finishing the spawn can run code that destroys the controller; callers then get null, not a
	// dying actor.
	return NewPC->IsPendingKill() ? nullptr : NewPC;
}

void AGameModeBase::PostLogin(APlayerController* NewPlayer)
{
	if (NewPlayer)
	{
		++NumPlayers;
	}
}

void AGameModeBase::Logout(AController* Exiting)
{
	// Other controllers, such as AI ones, were not counted by PostLogin, and the count stops at
	// zero.
	if (Cast<APlayerController>(Exiting) && NumPlayers > 0)
	{
		--NumPlayers;
	}
}

UClass* AGameModeBase::GetDefaultPawnClassForController(AController* InController)
{
	(void)InController;
	return DefaultPawnClass.Get();
}

APawn* AGameModeBase::SpawnDefaultPawnAtTransform(AController* NewPlayer, const FTransform& SpawnTransform)
{
	UWorld* World = GetWorld();
	UClass* PawnClass = GetDefaultPawnClassForController(NewPlayer);
	if (!World || !PawnClass)
	{
		return nullptr;
	}
	FActorSpawnParameters SpawnInfo;
	SpawnInfo.Instigator = Instigator;
	SpawnInfo.ObjectFlags = SpawnInfo.ObjectFlags | RF_Transient;
	return World->SpawnActor<APawn>(PawnClass, SpawnTransform, SpawnInfo);
}

void AGameModeBase::RestartPlayerAtTransform(AController* NewPlayer, const FTransform& SpawnTransform)
{
	if (!NewPlayer || NewPlayer->IsPendingKillPending())
	{
		return;
	}
	// A pawn the controller already has is kept where it stands; SpawnTransform then supplies only
	// the control rotation.
	if (!NewPlayer->GetPawn())
	{
		if (APawn* NewPawn = SpawnDefaultPawnAtTransform(NewPlayer, SpawnTransform))
		{
			NewPlayer->SetPawn(NewPawn);
		}
	}
	if (!NewPlayer->GetPawn())
	{
		return;
	}
	FinishRestartPlayer(NewPlayer, SpawnTransform.Rotator());
}

void AGameModeBase::FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation)
{
	NewPlayer->Possess(NewPlayer->GetPawn());
	// Tested again because possession may change or destroy the pawn.
	if (NewPlayer->GetPawn() && !NewPlayer->GetPawn()->IsPendingKillPending())
	{
		FRotator NewControllerRot = StartRotation;
		// Pitch and yaw follow the start spot, but roll is dropped so the view starts level.
		NewControllerRot.Roll = 0.f;
		NewPlayer->SetControlRotation(NewControllerRot);
	}
}
