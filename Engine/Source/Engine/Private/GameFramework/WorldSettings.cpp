// World settings: pausing, time dilation and the world's begin play.
#include "GameFramework/WorldSettings.h"
#include "GameFramework/PlayerState.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Net/UnrealNetwork.h"

// Holds the world's time dilation and frame-time limits and starts play for its actors.
// SetTimeDilation and FixupDeltaSeconds clamp against the limits set here, and NotifyBeginPlay
// uses the world's bBegunPlay flag to run once. The pauser and the three dilations replicate to
// clients.
AWorldSettings::AWorldSettings(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	bReplicates = true;
	bAlwaysRelevant = true;
	RemoteRole = ROLE_SimulatedProxy;
	TimeDilation = 1.f;
	MatineeTimeDilation = 1.f;
	DemoPlayTimeDilation = 1.f;
	MinGlobalTimeDilation = 0.0001f;
	MaxGlobalTimeDilation = 20.f;
	MinUndilatedFrameTime = 0.0005f;
	MaxUndilatedFrameTime = 0.4f;
}

float AWorldSettings::SetTimeDilation(float NewTimeDilation)
{
	// Callers should use the returned value: with the defaults, asking for 50 gives 20.
	TimeDilation = FMath::Clamp(NewTimeDilation, MinGlobalTimeDilation, MaxGlobalTimeDilation);
	return TimeDilation;
}

float AWorldSettings::FixupDeltaSeconds(float DeltaSeconds, float RealDeltaSeconds)
{
	(void)RealDeltaSeconds;
	const float Dilation = GetEffectiveTimeDilation();
	// The limits scale with the dilation: at 0.5 the frame time stays between 0.00025 and 0.2 s.
	return FMath::Clamp(DeltaSeconds, MinUndilatedFrameTime * Dilation, MaxUndilatedFrameTime * Dilation);
}

void AWorldSettings::NotifyBeginPlay()
{
	UWorld* World = GetWorld();
	if (!World || World->bBegunPlay)
	{
		return;
	}
	// Actors spawned by a BeginPlay begin play as they are spawned (the world is beginning play).
	for (FActorIterator It(World); It; ++It)
	{
		It->DispatchBeginPlay();
	}
	// Set after the loop, so it means that the actors present have been told.
	World->bBegunPlay = true;
}

void AWorldSettings::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(AWorldSettings, Pauser);
	DOREPLIFETIME(AWorldSettings, TimeDilation);
	DOREPLIFETIME(AWorldSettings, MatineeTimeDilation);
	DOREPLIFETIME(AWorldSettings, DemoPlayTimeDilation);
}
