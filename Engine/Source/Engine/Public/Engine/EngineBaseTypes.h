// Net modes, level tick kinds and the tick functions of actors and components.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "EngineBaseTypes.generated.h"

class AActor;
class UActorComponent;

enum ENetMode
{
	NM_Standalone,
	NM_DedicatedServer,
	NM_ListenServer,
	NM_Client,
	NM_MAX,
};

enum ELevelTick
{
	LEVELTICK_TimeOnly = 0,
	LEVELTICK_ViewportsOnly = 1,
	LEVELTICK_All = 2,
	LEVELTICK_PauseTick = 3,
};

UENUM()
enum ETickingGroup
{
	TG_PrePhysics,
	TG_StartPhysics,
	TG_DuringPhysics,
	TG_EndPhysics,
	TG_PostPhysics,
	TG_PostUpdateWork,
	TG_LastDemotable,
	TG_NewlySpawned,
	TG_MAX,
};

USTRUCT()
struct ENGINE_API FTickFunction
{
	GENERATED_BODY()

	FTickFunction()
		: TickGroup(TG_PrePhysics), bTickEvenWhenPaused(false), bCanEverTick(false), bStartWithTickEnabled(true), bEnabled(true), TickInterval(0.f)
	{
	}
	virtual ~FTickFunction() {}

	TEnumAsByte<ETickingGroup> TickGroup;
	uint8 bTickEvenWhenPaused : 1;
	uint8 bCanEverTick : 1;
	uint8 bStartWithTickEnabled : 1;
	uint8 bEnabled : 1;
	float TickInterval;

	void SetTickFunctionEnable(bool bInEnabled) { bEnabled = bInEnabled; }
	bool IsTickFunctionEnabled() const { return bEnabled; }
};

USTRUCT()
struct ENGINE_API FActorTickFunction : public FTickFunction
{
	GENERATED_BODY()
	AActor* Target = nullptr;
};

USTRUCT()
struct ENGINE_API FActorComponentTickFunction : public FTickFunction
{
	GENERATED_BODY()
	UActorComponent* Target = nullptr;
};
