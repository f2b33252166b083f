// The player's state: its exact ping comes from the controller's measured round trips, not from the
// engine's per-packet samples.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PlayerState.h"
#include "MyPlayerState.generated.h"

UCLASS()
class QUORVANE_API AMyPlayerState : public APlayerState
{
	GENERATED_BODY()

public:
	AMyPlayerState(const FObjectInitializer& ObjectInitializer);

	// The engine's per-packet samples are ignored: the ping is measured by the controller.
	virtual void UpdatePing(float InPing) override;

	// Folds one measured round trip (seconds) into the engine's average and, when the average changed,
	// publishes the new exact ping to the server.
	virtual void ApplyMeasuredPing(float RoundTripSeconds);
};
