// Engine start-up.
#include "Engine/EngineStartup.h"
#include "Modules/ModuleManager.h"
#include "UObject/UObjectGlobals.h"

// Registers newly loaded classes and then loads one module, once per process; later calls return.
void FEngineStartup::Start()
{
	static bool bStarted = false;
	if (bStarted)
	{
		return;
	}
	bStarted = true;
	ProcessNewlyLoadedUObjects();
	FModuleManager::Get().LoadModule(FName(TEXT("Quorvane")));
}
