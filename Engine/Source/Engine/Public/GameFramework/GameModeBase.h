// The game mode: on the server (or standalone), which classes a player gets and how a player is brought
// into the game: its controller, its player state and its pawn.
#pragma once

#include "GameFramework/Info.h"
#include "GameModeBase.generated.h"

class APawn;
class AController;
class APlayerController;
class APlayerState;

UCLASS(config=Game, NotPlaceable, BlueprintType, Blueprintable)
class ENGINE_API AGameModeBase : public AInfo
{
	GENERATED_BODY()
public:
	AGameModeBase(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(EditAnywhere, NoClear, BlueprintReadOnly)
	TSubclassOf<APlayerController> PlayerControllerClass;

	UPROPERTY(EditAnywhere, NoClear, BlueprintReadOnly)
	TSubclassOf<APlayerState> PlayerStateClass;

	// The pawn every player is given; none when null.
	UPROPERTY(EditAnywhere, NoClear, BlueprintReadOnly)
	TSubclassOf<APawn> DefaultPawnClass;

	UPROPERTY(EditAnywhere, NoClear, BlueprintReadOnly)
	TSubclassOf<APlayerController> ReplaySpectatorPlayerControllerClass;

	// Given to player states that have no name.
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FString DefaultPlayerName;

	// Dispatches BeginPlay to the world's actors.
	virtual void StartPlay();
	bool HasMatchStarted() const;

	// A new player's controller, spawned with its player state. A remote role of SimulatedProxy marks a
	// player of this machine; AutonomousProxy a remote client.
	virtual APlayerController* SpawnPlayerController(ENetRole InRemoteRole, FVector const& SpawnLocation, FRotator const& SpawnRotation);
	// Bookkeeping once a player's controller exists; the game may override it to greet the player.
	virtual void PostLogin(APlayerController* NewPlayer);
	virtual void Logout(AController* Exiting);
	int32 GetNumPlayers() const { return NumPlayers; }

	// Gives the player a pawn at the transform and has it possess the pawn.
	virtual void RestartPlayerAtTransform(AController* NewPlayer, const FTransform& SpawnTransform);
	virtual APawn* SpawnDefaultPawnAtTransform(AController* NewPlayer, const FTransform& SpawnTransform);
	virtual UClass* GetDefaultPawnClassForController(AController* InController);
	virtual void FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation);
	virtual void InitStartSpot(AActor* StartSpot, AController* NewPlayer) { (void)StartSpot; (void)NewPlayer; }

protected:
	int32 NumPlayers;
};
