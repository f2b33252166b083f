// The game instance.
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "TimerManager.h"

// Supplies empty start and shutdown steps and passes timer requests to its world, which must be
// set before GetTimerManager is called.
UGameInstance::UGameInstance(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

void UGameInstance::Init()
{
}

void UGameInstance::Shutdown()
{
}

FTimerManager& UGameInstance::GetTimerManager() const
{
	checkf(World, TEXT("%s has no world and so no timer manager"), *GetName());
	return World->GetTimerManager();
}
