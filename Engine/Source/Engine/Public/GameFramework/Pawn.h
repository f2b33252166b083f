// Pawns: actors that a controller possesses.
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

	UFUNCTION(BlueprintCallable)
	FRotator GetControlRotation() const;

	UFUNCTION(BlueprintCallable)
	AController* GetController() const { return Controller; }

	virtual FRotator GetViewRotation() const { return GetControlRotation(); }
	bool IsLocallyControlled() const;
	virtual UPawnMovementComponent* GetMovementComponent() const { return nullptr; }

	// Movement input accumulated since the movement component last consumed it, in world space.
	virtual void AddMovementInput(FVector WorldDirection, float ScaleValue = 1.f, bool bForce = false);
	FVector GetPendingMovementInputVector() const { return ControlInputVector; }
	FVector ConsumeMovementInputVector();

	virtual void PossessedBy(AController* NewController);
	virtual void UnPossessed();
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

protected:
	FVector ControlInputVector;
};
