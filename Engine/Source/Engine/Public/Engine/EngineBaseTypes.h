// Net modes, level tick kinds and the tick functions of actors and components.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtr.h"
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

struct FTickFunction;

// Another tick function that must run earlier in the same frame, and the object that owns it.
struct FTickPrerequisite
{
	TWeakObjectPtr<UObject> PrerequisiteObject;
	FTickFunction* PrerequisiteTickFunction = nullptr;

	FTickPrerequisite() {}
	FTickPrerequisite(UObject* InObject, FTickFunction& InTickFunction) : PrerequisiteObject(InObject), PrerequisiteTickFunction(&InTickFunction) {}
	bool operator==(const FTickPrerequisite& Other) const
	{
		return PrerequisiteObject == Other.PrerequisiteObject && PrerequisiteTickFunction == Other.PrerequisiteTickFunction;
	}
};

// One thing the world ticks each frame. Tick functions run by tick group; within a group in the order
// the world holds their actors, except that a prerequisite always runs first.
USTRUCT()
struct ENGINE_API FTickFunction
{
	GENERATED_BODY()

	FTickFunction()
		: TickGroup(TG_PrePhysics), bTickEvenWhenPaused(false), bCanEverTick(false), bStartWithTickEnabled(true), bEnabled(false), TickInterval(0.f)
	{
	}
	virtual ~FTickFunction() {}

	TEnumAsByte<ETickingGroup> TickGroup;
	// Runs in paused frames too, with LEVELTICK_PauseTick.
	uint8 bTickEvenWhenPaused : 1;
	uint8 bCanEverTick : 1;
	// Whether registration (at BeginPlay) enables it; SetTickFunctionEnable before then also enables it.
	uint8 bStartWithTickEnabled : 1;
	uint8 bEnabled : 1;
	float TickInterval;

	void SetTickFunctionEnable(bool bInEnabled) { bEnabled = bInEnabled; }
	bool IsTickFunctionEnabled() const { return bEnabled; }
	bool IsTickFunctionRegistered() const { return bRegistered; }
	void AddPrerequisite(UObject* TargetObject, FTickFunction& TargetTickFunction);
	void RemovePrerequisite(UObject* TargetObject, FTickFunction& TargetTickFunction);
	const TArray<FTickPrerequisite>& GetPrerequisites() const { return Prerequisites; }

	virtual void ExecuteTick(float DeltaTime, ELevelTick TickType) { (void)DeltaTime; (void)TickType; }

	// The world's bookkeeping.
	void RegisterTickFunction();
	void UnRegisterTickFunction();
	uint64 LastTickedFrame = 0;

private:
	bool bRegistered = false;
	TArray<FTickPrerequisite> Prerequisites;
};

USTRUCT()
struct ENGINE_API FActorTickFunction : public FTickFunction
{
	GENERATED_BODY()
	AActor* Target = nullptr;

	// The actor's TickActor with the delta scaled by its CustomTimeDilation.
	virtual void ExecuteTick(float DeltaTime, ELevelTick TickType) override;
};

USTRUCT()
struct ENGINE_API FActorComponentTickFunction : public FTickFunction
{
	GENERATED_BODY()
	UActorComponent* Target = nullptr;

	// The component's TickComponent with the delta scaled by its owner's CustomTimeDilation.
	virtual void ExecuteTick(float DeltaTime, ELevelTick TickType) override;
};
