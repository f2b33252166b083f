// The frame tick of a world, and the tick functions it runs.
//
// Tick functions run group by group. Within a group they run in the order of the world's actor list (an
// actor's own tick, then its components' in creation order), except that a tick function's prerequisites
// in the same group run before it: a controller before its pawn's movement component, a movement
// component before its owner. Tick functions registered during the frame (actors spawned by others'
// ticks) run in a last pass of the same frame, with the frame's whole delta.
#include "Engine/World.h"
#include "Engine/EngineBaseTypes.h"
#include "GameFramework/Actor.h"
#include "GameFramework/WorldSettings.h"
#include "Components/ActorComponent.h"
#include "TimerManager.h"

namespace
{
// Bounds the passes over newly spawned tick functions: each pass can only spawn more by ticking.
constexpr int32 MaxNewlySpawnedPasses = 16;

struct FTickContext
{
	uint64 Frame;
	float DeltaSeconds;
	ELevelTick TickType;
	bool bPausedFrame;
	ETickingGroup Group;
	// The last pass takes every group.
	bool bAnyGroup;
};

bool IsEligible(const FTickFunction& Function, const FTickContext& Context)
{
	return Function.IsTickFunctionRegistered() && Function.bCanEverTick && Function.IsTickFunctionEnabled() && Function.LastTickedFrame != Context.Frame &&
		(Context.bAnyGroup || Function.TickGroup == Context.Group) && (!Context.bPausedFrame || Function.bTickEvenWhenPaused);
}

// Returns whether the function ran.
bool RunWithPrerequisites(FTickFunction& Function, const FTickContext& Context)
{
	if (!IsEligible(Function, Context))
	{
		return false;
	}
	// Marked first, so that a cycle of prerequisites cannot recurse forever.
	Function.LastTickedFrame = Context.Frame;
	for (const FTickPrerequisite& Prerequisite : Function.GetPrerequisites())
	{
		if (Prerequisite.PrerequisiteObject.IsValid() && Prerequisite.PrerequisiteTickFunction)
		{
			RunWithPrerequisites(*Prerequisite.PrerequisiteTickFunction, Context);
		}
	}
	Function.ExecuteTick(Context.DeltaSeconds, Context.TickType);
	return true;
}

// Runs the eligible tick functions of the actors; returns how many ran.
int32 RunPass(const TArray<AActor*>& Actors, const FTickContext& Context)
{
	int32 NumRun = 0;
	for (AActor* Actor : Actors)
	{
		if (Actor->IsPendingKill())
		{
			continue;
		}
		NumRun += RunWithPrerequisites(Actor->PrimaryActorTick, Context) ? 1 : 0;
		// By index: a tick may add components to its actor.
		for (int32 Index = 0; Index < Actor->GetComponentsList().Num(); ++Index)
		{
			UActorComponent* Component = Actor->GetComponentsList()[Index];
			if (!Component->IsPendingKill())
			{
				NumRun += RunWithPrerequisites(Component->PrimaryComponentTick, Context) ? 1 : 0;
			}
		}
	}
	return NumRun;
}
} // namespace

void FTickFunction::AddPrerequisite(UObject* TargetObject, FTickFunction& TargetTickFunction)
{
	const FTickPrerequisite Prerequisite(TargetObject, TargetTickFunction);
	if (TargetObject && &TargetTickFunction != this && !Prerequisites.Contains(Prerequisite))
	{
		Prerequisites.Add(Prerequisite);
	}
}

void FTickFunction::RemovePrerequisite(UObject* TargetObject, FTickFunction& TargetTickFunction)
{
	Prerequisites.Remove(FTickPrerequisite(TargetObject, TargetTickFunction));
}

void FTickFunction::RegisterTickFunction()
{
	bRegistered = true;
}

void FTickFunction::UnRegisterTickFunction()
{
	bRegistered = false;
}

void FActorTickFunction::ExecuteTick(float DeltaTime, ELevelTick TickType)
{
	if (Target && !Target->IsPendingKill())
	{
		Target->TickActor(DeltaTime * Target->CustomTimeDilation, TickType, *this);
	}
}

void FActorComponentTickFunction::ExecuteTick(float DeltaTime, ELevelTick TickType)
{
	if (Target && !Target->IsPendingKill() && Target->IsRegistered())
	{
		const AActor* Owner = Target->GetOwner();
		Target->TickComponent(DeltaTime * (Owner ? Owner->CustomTimeDilation : 1.f), TickType, this);
	}
}

void UWorld::RunTickFunctions(ELevelTick TickType, float DeltaSeconds, bool bPausedFrame)
{
	FTickContext Context{FrameCounter, DeltaSeconds, TickType, bPausedFrame, TG_PrePhysics, false};
	static const ETickingGroup Groups[] = {TG_PrePhysics, TG_StartPhysics, TG_DuringPhysics, TG_EndPhysics, TG_PostPhysics, TG_PostUpdateWork, TG_LastDemotable};
	for (ETickingGroup Group : Groups)
	{
		Context.Group = Group;
		// Actors spawned by a tick join the list; the copy keeps this pass to the ones there before.
		const TArray<AActor*> Snapshot = Actors;
		RunPass(Snapshot, Context);
	}
	Context.bAnyGroup = true;
	for (int32 Pass = 0; Pass < MaxNewlySpawnedPasses; ++Pass)
	{
		const TArray<AActor*> Snapshot = Actors;
		if (RunPass(Snapshot, Context) == 0)
		{
			break;
		}
	}
}

void UWorld::Tick(ELevelTick TickType, float DeltaSeconds)
{
	++FrameCounter;
	GetTimerManager().BeginFrame();
	bInTick = true;

	const float RealDeltaSeconds = DeltaSeconds;
	if (AWorldSettings* Info = GetWorldSettings(false, false))
	{
		DeltaSeconds = Info->FixupDeltaSeconds(DeltaSeconds * Info->GetEffectiveTimeDilation(), RealDeltaSeconds);
	}
	const bool bIsPaused = IsPaused();

	TickDispatchEvent.Broadcast(DeltaSeconds);
	PostTickDispatchEvent.Broadcast();

	RealTimeSeconds += RealDeltaSeconds;
	if (!bIsPaused)
	{
		AudioTimeSeconds += RealDeltaSeconds;
	}
	DeltaTimeSeconds = DeltaSeconds;
	UnpausedTimeSeconds += DeltaSeconds;
	if (!bIsPaused)
	{
		TimeSeconds += DeltaSeconds;
	}

	if (TickType != LEVELTICK_TimeOnly)
	{
		if (bIsPaused)
		{
			RunTickFunctions(LEVELTICK_PauseTick, DeltaSeconds, true);
		}
		else
		{
			RunTickFunctions(TickType, DeltaSeconds, false);
			GetTimerManager().Tick(DeltaSeconds);
		}
	}

	TickFlushEvent.Broadcast(DeltaSeconds);
	PostTickFlushEvent.Broadcast();

	ReleaseDestroyedActors();
	bInTick = false;
}
