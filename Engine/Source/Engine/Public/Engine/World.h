// A world: the actors of one machine's game, its game time, net mode, timers and collision queries.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "World.generated.h"

class AActor;
class APawn;
class UNetDriver;
class UGameInstance;

typedef TArray<TWeakObjectPtr<APawn>>::TConstIterator FConstPawnIterator;

UCLASS()
class ENGINE_API UWorld : public UObject
{
	GENERATED_BODY()
public:
	UWorld(const FObjectInitializer& ObjectInitializer);

	// Game time in seconds since begin play: stopped while paused, scaled by time dilation.
	float GetTimeSeconds() const { return TimeSeconds; }
	float GetRealTimeSeconds() const { return RealTimeSeconds; }
	ENetMode GetNetMode() const { return NetMode; }
	UGameInstance* GetGameInstance() const { return OwningGameInstance; }
	FConstPawnIterator GetPawnIterator() const { return PawnList.CreateConstIterator(); }
	UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

	float TimeSeconds = 0.f;
	float RealTimeSeconds = 0.f;
	ENetMode NetMode = NM_Standalone;
	UGameInstance* OwningGameInstance = nullptr;
	TArray<TWeakObjectPtr<APawn>> PawnList;
};
