// Player controllers: the controller of a human player, owning that player's network connection.
#pragma once

#include "GameFramework/Controller.h"
#include "PlayerController.generated.h"

class UNetConnection;
class UPlayer;

UCLASS(config=Game, BlueprintType, Blueprintable, NotPlaceable)
class ENGINE_API APlayerController : public AController
{
	GENERATED_BODY()
public:
	APlayerController(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(config)
	float InputYawScale;

	UPROPERTY(config)
	float InputPitchScale;

	UPROPERTY(config)
	float InputRollScale;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bShowMouseCursor : 1;

	// In a paused world, a player controller that may tick while paused gets its full tick.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, AdvancedDisplay)
	uint32 bShouldPerformFullTickWhenPaused : 1;

	// Rotation input since the last UpdateRotation, added to the control rotation there.
	UPROPERTY(Transient)
	FRotator RotationInput;

	// The connection of the owning client, on the server; null for a local player.
	UNetConnection* NetConnection;

	// The net driver feeds the round trips of acknowledged packets here, in seconds.
	virtual void UpdatePing(float InPing);
	virtual bool IsLocalController() const override;
	// This controller belongs to a player of this machine; set before PostInitializeComponents.
	void SetAsLocalPlayerController() { bIsLocalPlayerController = true; }

	virtual void AddYawInput(float Val);
	virtual void AddPitchInput(float Val);
	virtual void AddRollInput(float Val);
	// Adds the rotation input to the control rotation and turns the pawn to it.
	virtual void UpdateRotation(float DeltaTime);
	virtual void PlayerTick(float DeltaTime);
	virtual void TickActor(float DeltaTime, enum ELevelTick TickType, FActorTickFunction& ThisTickFunction) override;
	virtual void Possess(APawn* InPawn) override;
	virtual void Destroyed() override;
	virtual void PostInitializeComponents() override;

	// Server to owning client: the pawn it now controls.
	UFUNCTION(Reliable, Client)
	void ClientRestart(APawn* NewPawn);

protected:
	// A remote player's pawn goes with its player.
	virtual void PawnLeavingGame();

	uint32 bIsLocalPlayerController : 1;
};
