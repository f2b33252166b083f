// The player state: the measured ping feeds the engine's average.
#include "MyPlayerState.h"
#include "MyPlayerController.h"
#include "Engine/World.h"

AMyPlayerState::AMyPlayerState(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

void AMyPlayerState::UpdatePing(float InPing)
{
	(void)InPing;
}

void AMyPlayerState::ApplyMeasuredPing(float RoundTripSeconds)
{
	if (!(RoundTripSeconds >= 0.f))
	{
		return;
	}
	const float PreviousExactPing = ExactPing;
	// The engine's average, not our own (emptied) override.
	APlayerState::UpdatePing(RoundTripSeconds);
	AMyPlayerController* PlayerController = Cast<AMyPlayerController>(GetOwner());
	const UWorld* World = GetWorld();
	if (!PlayerController || !World)
	{
		return;
	}
	PlayerController->LastPingCalcTime = World->GetTimeSeconds();
	if (ExactPing != PreviousExactPing)
	{
		PlayerController->ServerUpdatePing(ExactPing);
	}
}
