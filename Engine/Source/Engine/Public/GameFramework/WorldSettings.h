// The world settings actor: what pauses the world and how fast its time runs.
#pragma once

#include "GameFramework/Info.h"
#include "WorldSettings.generated.h"

class APlayerState;

UCLASS(config=Game, NotPlaceable)
class ENGINE_API AWorldSettings : public AInfo
{
	GENERATED_BODY()
public:
	AWorldSettings(const FObjectInitializer& ObjectInitializer);

	// Non-null pauses the world: its game time stops and only what ticks even when paused ticks.
	UPROPERTY(Transient, Replicated)
	APlayerState* Pauser;

	// Scales the world's frame delta. Kept within MinGlobalTimeDilation and MaxGlobalTimeDilation by SetTimeDilation.
	UPROPERTY(Transient, Replicated)
	float TimeDilation;

	UPROPERTY(Transient, Replicated)
	float MatineeTimeDilation;

	// The playback speed of a replay (1 = normal).
	UPROPERTY(Transient, Replicated)
	float DemoPlayTimeDilation;

	UPROPERTY(EditAnywhere, config)
	float MinGlobalTimeDilation;

	UPROPERTY(EditAnywhere, config)
	float MaxGlobalTimeDilation;

	// Seconds: the range an undilated frame delta is clamped to (dilated along with it).
	UPROPERTY(EditAnywhere, config)
	float MinUndilatedFrameTime;

	UPROPERTY(EditAnywhere, config)
	float MaxUndilatedFrameTime;

	float GetEffectiveTimeDilation() const { return TimeDilation * MatineeTimeDilation * DemoPlayTimeDilation; }
	float SetTimeDilation(float NewTimeDilation);
	// The dilated delta, clamped to the dilated frame time range.
	virtual float FixupDeltaSeconds(float DeltaSeconds, float RealDeltaSeconds);
	// Dispatches BeginPlay to the world's actors, then marks the world as playing.
	virtual void NotifyBeginPlay();

	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
};
