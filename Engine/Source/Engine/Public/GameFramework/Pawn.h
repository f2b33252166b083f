// Pawns: actors that a controller possesses, with movement input for their movement component.
#pragma once

#include "GameFramework/Actor.h"
#include "Pawn.generated.h"

class AController;
class APlayerState;
class UPawnMovementComponent;

UCLASS(config=Game, BlueprintType, Blueprintable)
class ENGINE_API APawn : public AActor
{
	GENERATED_BODY()
public:
	APawn(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(Replicated)
	AController* Controller;

	UPROPERTY(Replicated, BlueprintReadOnly)
	APlayerState* PlayerState;

	// Which parts of the controller's rotation the pawn turns to (FaceRotation).
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bUseControllerRotationPitch : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bUseControllerRotationYaw : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bUseControllerRotationRoll : 1;

	// When the pawn gets an AI controller of AIControllerClass by itself.
	UPROPERTY(EditAnywhere)
	EAutoPossessAI AutoPossessAI;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TSubclassOf<AController> AIControllerClass;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float BaseEyeHeight;

	// The controller's control rotation, or the zero rotator without a controller.
	UFUNCTION(BlueprintCallable)
	FRotator GetControlRotation() const;

	UFUNCTION(BlueprintCallable)
	AController* GetController() const { return Controller; }
	template<class T> T* GetController() const { return Cast<T>(Controller); }

	virtual FRotator GetViewRotation() const;
	bool IsLocallyControlled() const;
	bool IsPlayerControlled() const;
	virtual UPawnMovementComponent* GetMovementComponent() const { return nullptr; }
	virtual FVector GetVelocity() const override;
	// Turns the pawn to the parts of the control rotation it uses (bUseControllerRotation*).
	virtual void FaceRotation(FRotator NewControlRotation, float DeltaTime = 0.f);

	// Movement input accumulated since the movement component last consumed it, in world space.
	UFUNCTION(BlueprintCallable)
	virtual void AddMovementInput(FVector WorldDirection, float ScaleValue = 1.f, bool bForce = false);
	FVector GetPendingMovementInputVector() const { return ControlInputVector; }
	FVector GetLastMovementInputVector() const { return LastControlInputVector; }
	FVector ConsumeMovementInputVector();
	void Internal_AddMovementInput(FVector WorldAccel, bool bForce = false) { (void)bForce; ControlInputVector += WorldAccel; }
	void AddControllerYawInput(float Val);
	void AddControllerPitchInput(float Val);

	virtual void PossessedBy(AController* NewController);
	virtual void UnPossessed();
	// After a possession: the movement component returns to its default mode.
	virtual void Restart();
	// A client's version of Restart, when the server tells it of its new pawn.
	virtual void PawnClientRestart();
	// Spawns an AIControllerClass controller and makes it possess this pawn (not on clients).
	virtual void SpawnDefaultController();
	void DetachFromControllerPendingDestroy();

	virtual void PostInitializeComponents() override;
	virtual void Destroyed() override;
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

protected:
	FVector ControlInputVector;
	FVector LastControlInputVector;
};
