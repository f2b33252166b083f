// AI controllers: controllers of pawns that no player drives.
#pragma once

#include "GameFramework/Controller.h"
#include "AIController.generated.h"

UCLASS(BlueprintType, Blueprintable)
class ENGINE_API AAIController : public AController
{
	GENERATED_BODY()
public:
	AAIController(const FObjectInitializer& ObjectInitializer);

	// Turns the pawn to the control rotation each tick, as a player controller does.
	UPROPERTY(EditDefaultsOnly)
	uint32 bSetControlRotationFromPawnOrientation : 1;

	virtual void Tick(float DeltaSeconds) override;
};
