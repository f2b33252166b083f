// The controller used while a replay plays: playback controls for Blueprint.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PlayerController.h"
#include "PC_ReplaySpectator.generated.h"

UCLASS()
class QUORVANE_API APC_ReplaySpectator : public APlayerController
{
	GENERATED_BODY()

public:
	APC_ReplaySpectator(const FObjectInitializer& ObjectInitializer);
};
