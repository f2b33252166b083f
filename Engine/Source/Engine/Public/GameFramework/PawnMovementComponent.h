// Movement components of pawns: they read the pawn's movement input.
#pragma once

#include "GameFramework/NavMovementComponent.h"
#include "PawnMovementComponent.generated.h"

class APawn;

UCLASS(Abstract)
class ENGINE_API UPawnMovementComponent : public UNavMovementComponent
{
	GENERATED_BODY()
public:
	UPawnMovementComponent(const FObjectInitializer& ObjectInitializer);

	APawn* GetPawnOwner() const { return PawnOwner; }
	// The pawn's movement input since it was last consumed (world space, not clamped).
	FVector GetPendingInputVector() const;
	FVector GetLastInputVector() const;
	FVector ConsumeInputVector();
	virtual void AddInputVector(FVector WorldVector, bool bForce = false);
	void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) override;

protected:
	UPROPERTY(Transient, DuplicateTransient)
	APawn* PawnOwner;
};
