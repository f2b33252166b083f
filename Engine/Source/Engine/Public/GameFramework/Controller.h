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

	APawn* GetPawn() const { return Pawn; }
	template<class T> T* GetPawn() const { return Cast<T>(Pawn); }
	ACharacter* GetCharacter() const { return Character; }
	virtual FRotator GetControlRotation() const { return ControlRotation; }
	virtual void SetControlRotation(const FRotator& NewRotation) { ControlRotation = NewRotation; }
	virtual void Possess(APawn* InPawn);
	virtual void UnPossess();
	virtual bool IsLocalController() const;
	bool IsLocalPlayerController() const;
	virtual void InitPlayerState();
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

protected:
	UPROPERTY(Replicated)
	APawn* Pawn;

	UPROPERTY()
	ACharacter* Character;
};
