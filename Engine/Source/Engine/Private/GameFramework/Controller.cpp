// Controllers, player controllers and AI controllers: possession, player states, the local/remote
// distinction and the turning of the pawn to the control rotation.
#include "GameFramework/Controller.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/Character.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PawnMovementComponent.h"
#include "AIController.h"
#include "Engine/World.h"
#include "Net/UnrealNetwork.h"

// Ties controllers to pawns and keeps the two sides of that link in step. Possession runs on the
// authority, breaks older links on either side, then goes through SetPawn, which also moves the
// tick prerequisites so that pawn and movement tick after their controller. A client sets up its
// link in ClientRestart instead. Player controllers gather rotation input and apply it once per
// tick, while AI controllers copy the pawn's rotation or drive it. Player states are spawned
// outside clients and torn down with the controller.
AController::AController(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.TickGroup = TG_PrePhysics;
	bReplicates = true;
	bOnlyRelevantToOwner = true;
}

void AController::Possess(APawn* InPawn)
{
	if (!HasAuthority() || !InPawn)
	{
		return;
	}
	// Possessing the pawn already held skips the release but still runs the rest, including
	// Restart.
	if (Pawn && Pawn != InPawn)
	{
		UnPossess();
	}
	// The pawn's former controller must let go first, or it would keep pointing at a pawn it no
	// longer controls.
	if (InPawn->Controller && InPawn->Controller != this)
	{
		InPawn->Controller->UnPossess();
	}
	InPawn->PossessedBy(this);
	SetPawn(InPawn);
	// Start from the pawn's own facing, so the next FaceRotation does not swing it to the previous
	// view. This needs SetPawn to have run, since it reads Pawn.
	SetControlRotation(Pawn->GetActorRotation());
	Pawn->Restart();
}

void AController::UnPossess()
{
	if (Pawn)
	{
		// The pawn is told while Pawn is still set; SetPawn(nullptr) then clears Character and the
		// tick prerequisites too.
		Pawn->UnPossessed();
		SetPawn(nullptr);
	}
}

void AController::SetPawn(APawn* InPawn)
{
	// Must come before Pawn is overwritten, otherwise the old pawn would go on waiting for this
	// controller's tick.
	RemovePawnTickDependency(Pawn);
	Pawn = InPawn;
	Character = InPawn ? Cast<ACharacter>(InPawn) : nullptr;
	AddPawnTickDependency(Pawn);
}

void AController::PawnPendingDestroy(APawn* InPawn)
{
	if (InPawn == Pawn)
	{
		UnPossess();
	}
}

void AController::AddPawnTickDependency(APawn* NewPawn)
{
	if (!NewPawn)
	{
		return;
	}
	bool bNeedsPawnPrerequisite = true;
	UPawnMovementComponent* Movement = NewPawn->GetMovementComponent();
	if (Movement && Movement->PrimaryComponentTick.bCanEverTick)
	{
		Movement->PrimaryComponentTick.AddPrerequisite(this, PrimaryActorTick);
		// The pawn already waits for its movement component, which now waits for this controller.
		bNeedsPawnPrerequisite = !NewPawn->PrimaryActorTick.GetPrerequisites().Contains(FTickPrerequisite(Movement, Movement->PrimaryComponentTick));
	}
	// Without a ticking movement component, or when the pawn does not wait for it, the pawn needs
	// a direct prerequisite on the controller.
	if (bNeedsPawnPrerequisite)
	{
		NewPawn->PrimaryActorTick.AddPrerequisite(this, PrimaryActorTick);
	}
}

void AController::RemovePawnTickDependency(APawn* InOldPawn)
{
	if (!InOldPawn)
	{
		return;
	}
	// Both prerequisites are removed, whichever ones were added, so no record of that choice is
	// needed.
	if (UPawnMovementComponent* Movement = InOldPawn->GetMovementComponent())
	{
		Movement->PrimaryComponentTick.RemovePrerequisite(this, PrimaryActorTick);
	}
	InOldPawn->PrimaryActorTick.RemovePrerequisite(this, PrimaryActorTick);
}

bool AController::IsLocalController() const
{
	const ENetMode NetMode = GetNetMode();
	if (NetMode == NM_Standalone)
	{
		return true;
	}
	if (NetMode == NM_Client && Role == ROLE_AutonomousProxy)
	{
		return true;
	}
	// On a server: local unless a remote client controls it.
	return RemoteRole != ROLE_AutonomousProxy && Role == ROLE_Authority;
}

bool AController::IsLocalPlayerController() const
{
	return IsPlayerController() && IsLocalController();
}

bool AController::IsPlayerController() const
{
	return IsA(APlayerController::StaticClass());
}

void AController::InitPlayerState()
{
	UWorld* const World = GetWorld();
	// Clients do not spawn a player state; theirs arrives through the replicated PlayerState
	// property.
	if (!World || GetNetMode() == NM_Client)
	{
		return;
	}
	const AGameModeBase* GameMode = World->GetAuthGameMode();
	UClass* PlayerStateClass = GameMode && GameMode->PlayerStateClass.Get() ? GameMode->PlayerStateClass.Get() : APlayerState::StaticClass();
	FActorSpawnParameters SpawnInfo;
	SpawnInfo.Owner = this;
	SpawnInfo.Instigator = Instigator;
	SpawnInfo.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	SpawnInfo.ObjectFlags = SpawnInfo.ObjectFlags | RF_Transient;
	PlayerState = World->SpawnActor<APlayerState>(PlayerStateClass, SpawnInfo);
	if (PlayerState && PlayerState->PlayerName.IsEmpty() && GameMode)
	{
		PlayerState->PlayerName = GameMode->DefaultPlayerName;
	}
}

void AController::CleanupPlayerState()
{
	if (PlayerState)
	{
		PlayerState->Destroy();
		PlayerState = nullptr;
	}
}

void AController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (IsPendingKill())
	{
		return;
	}
	if (UWorld* World = GetWorld())
	{
		World->AddController(this);
	}
	if (bWantsPlayerState && GetNetMode() != NM_Client)
	{
		InitPlayerState();
	}
}

void AController::Destroyed()
{
	if (HasAuthority() && PlayerState)
	{
		// Logout comes before the cleanup, so the game mode still finds the PlayerState on the
		// controller.
		if (AGameModeBase* GameMode = GetWorld() ? GetWorld()->GetAuthGameMode() : nullptr)
		{
			GameMode->Logout(this);
		}
		CleanupPlayerState();
	}
	UnPossess();
	if (UWorld* World = GetWorld())
	{
		World->RemoveController(this);
	}
	Super::Destroyed();
}

void AController::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(AController, PlayerState);
	DOREPLIFETIME(AController, Pawn);
}

APlayerController::APlayerController(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	InputYawScale = 2.5f;
	// The negative scale inverts pitch: an input of 2 adds -3.5 degrees, while the same yaw input
	// adds 5.
	InputPitchScale = -1.75f;
	InputRollScale = 1.f;
	bWantsPlayerState = true;
	RemoteRole = ROLE_SimulatedProxy;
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
	// The flag is what marks a listen server's own player as local, because the net mode test
	// below is false there.
	if (bIsLocalPlayerController)
	{
		return true;
	}
	const ENetMode NetMode = GetNetMode();
	// A client only ever has its own player controller; a dedicated server has none of its own.
	return NetMode == NM_Client || NetMode == NM_Standalone;
}

void APlayerController::AddYawInput(float Val)
{
	// Calls within a frame add up until UpdateRotation consumes them: inputs of 0.5 and 1.5 give 5
	// degrees. Frame time plays no part.
	RotationInput.Yaw += Val * InputYawScale;
}

void APlayerController::AddPitchInput(float Val)
{
	RotationInput.Pitch += Val * InputPitchScale;
}

void APlayerController::AddRollInput(float Val)
{
	RotationInput.Roll += Val * InputRollScale;
}

void APlayerController::UpdateRotation(float DeltaTime)
{
	FRotator ViewRotation = GetControlRotation();
	if (!RotationInput.IsZero())
	{
		ViewRotation += RotationInput;
		// Cleared once used, or the same input would turn the view again every tick.
		RotationInput = FRotator::ZeroRotator;
		SetControlRotation(ViewRotation);
	}
	// Runs without input as well, so the pawn also follows control rotation set elsewhere.
	if (APawn* const P = GetPawn())
	{
		P->FaceRotation(ViewRotation, DeltaTime);
	}
}

void APlayerController::PlayerTick(float DeltaTime)
{
	UpdateRotation(DeltaTime);
}

void APlayerController::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
	if (TickType == LEVELTICK_PauseTick && !bShouldPerformFullTickWhenPaused)
	{
		// A paused frame only keeps the view turning.
		if (IsLocalController())
		{
			UpdateRotation(DeltaTime);
		}
		return;
	}
	if (IsLocalController())
	{
		PlayerTick(DeltaTime);
	}
	Super::TickActor(DeltaTime, TickType, ThisTickFunction);
}

void APlayerController::Possess(APawn* InPawn)
{
	Super::Possess(InPawn);
	// The base call does nothing without authority or for a null pawn, so check the result before
	// telling the client.
	if (GetPawn() == InPawn && InPawn)
	{
		ClientRestart(InPawn);
	}
}

void APlayerController::ClientRestart_Implementation(APawn* NewPawn)
{
	// On the authority the pawn is already set up; a client takes it as its own here.
	if (HasAuthority())
	{
		return;
	}
	// Possess returns early without authority, so both directions of the link are set here by
	// hand. A null pawn just clears the controller's side.
	SetPawn(NewPawn);
	if (NewPawn)
	{
		NewPawn->Controller = this;
		NewPawn->PawnClientRestart();
	}
}

void APlayerController::PawnLeavingGame()
{
	// Keep the pointer, because UnPossess clears Pawn before the destroy call.
	if (APawn* OldPawn = GetPawn())
	{
		UnPossess();
		OldPawn->Destroy();
	}
}

void APlayerController::Destroyed()
{
	// The pawn is dealt with before Super::Destroyed, which would unpossess it and leave nothing
	// to destroy. Logout therefore runs with no pawn attached.
	if (GetPawn())
	{
		// A remote player's pawn goes with the player; a local one stays.
		if (HasAuthority() && !bIsLocalPlayerController && NetConnection == nullptr && GetNetMode() != NM_Standalone)
		{
			PawnLeavingGame();
		}
		else
		{
			UnPossess();
		}
	}
	Super::Destroyed();
}

void APlayerController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
}

AAIController::AAIController(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	bWantsPlayerState = false;
	bSetControlRotationFromPawnOrientation = true;
}

void AAIController::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	APawn* const MyPawn = GetPawn();
	if (!MyPawn)
	{
		return;
	}
	// Rotation flows one way only: by default from pawn to controller, otherwise from controller
	// to pawn.
	if (bSetControlRotationFromPawnOrientation)
	{
		SetControlRotation(MyPawn->GetActorRotation());
	}
	else
	{
		MyPawn->FaceRotation(GetControlRotation(), DeltaSeconds);
	}
}
