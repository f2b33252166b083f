// Controllers possess pawns and hold the control rotation and the player state.
#pragma once

#include "GameFramework/Actor.h"
#include "Controller.generated.h"

class APawn;
class ACharacter;
class APlayerState;

UCLASS(Abstract, NotPlaceable, config=Game)
class ENGINE_API AController : public AActor
{
	GENERATED_BODY()
public:
	AController(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(Replicated, BlueprintReadOnly)
	APlayerState* PlayerState;

	UPROPERTY()
	FRotator ControlRotation;

	// Whether InitPlayerState gives this controller a player state (player controllers always get one).
	UPROPERTY(EditDefaultsOnly)
	uint32 bWantsPlayerState : 1;

	APawn* GetPawn() const { return Pawn; }
	template<class T> T* GetPawn() const { return Cast<T>(Pawn); }
	ACharacter* GetCharacter() const { return Character; }
	virtual FRotator GetControlRotation() const { return ControlRotation; }
	virtual void SetControlRotation(const FRotator& NewRotation) { ControlRotation = NewRotation; }
	// Unpossesses the current pawn, takes InPawn from its controller and restarts it.
	virtual void Possess(APawn* InPawn);
	virtual void UnPossess();
	virtual void SetPawn(APawn* InPawn);
	// The pawn is about to be destroyed.
	virtual void PawnPendingDestroy(APawn* InPawn);
	// Standalone: always. Client: when this is the client's autonomous proxy. Server: unless a remote
	// client controls it.
	virtual bool IsLocalController() const;
	bool IsLocalPlayerController() const;
	bool IsPlayerController() const;
	// Spawns the player state of the game mode's PlayerStateClass, owned by this controller.
	virtual void InitPlayerState();
	void CleanupPlayerState();

	virtual void PostInitializeComponents() override;
	virtual void Destroyed() override;
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

protected:
	// The controller ticks before the pawn it possesses and its movement component.
	void AddPawnTickDependency(APawn* NewPawn);
	void RemovePawnTickDependency(APawn* InOldPawn);

	UPROPERTY(Replicated)
	APawn* Pawn;

	UPROPERTY()
	ACharacter* Character;
};
