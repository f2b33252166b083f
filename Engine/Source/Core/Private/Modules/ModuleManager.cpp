// Module registry and lifetime.
#include "Modules/ModuleManager.h"

#include <algorithm>
#include <vector>

// Keeps a registry of modules by name and takes each one from stored initializer to running
// instance to teardown. Registration only records an initializer; LoadModule runs it on the first
// request, starts the module, stamps it with a rising load order and broadcasts the change.
// UnloadModule reverses this but keeps the registry entry, so the same name can be loaded again.
// Shutdown walks the loaded modules from the highest load order down. Lookups by name share one
// linear search, and the methods take no lock on the list.
FModuleManager& FModuleManager::Get()
{
	// Never destroyed: static destructors of any file may still ask for modules.
	static FModuleManager* Manager = new FModuleManager();
	return *Manager;
}

FModuleManager::FModuleInfo* FModuleManager::FindModuleInfo(const FName InModuleName) const
{
	for (const TUniquePtr<FModuleInfo>& Info : Modules)
	{
		if (Info->Name == InModuleName)
		{
			return Info.Get();
		}
	}
	return nullptr;
}

void FModuleManager::RegisterStaticallyLinkedModule(const FName InModuleName, const FInitializeStaticallyLinkedModule& InInitializerDelegate)
{
	FModuleInfo* Info = FindModuleInfo(InModuleName);
	if (!Info)
	{
		// Each entry is its own heap object, so an FModuleInfo pointer held by a caller stays
		// valid when Modules grows and reallocates.
		Modules.Add(MakeUnique<FModuleInfo>());
		Info = Modules.Last().Get();
		Info->Name = InModuleName;
	}
	// Registering a name twice replaces the initializer only; a module already running under that
	// name is left as it is.
	Info->Initializer = InInitializerDelegate;
}

IModuleInterface* FModuleManager::LoadModule(const FName InModuleName)
{
	FModuleInfo* Info = FindModuleInfo(InModuleName);
	if (!Info)
	{
		return nullptr;
	}
	// The pointer is set before StartupModule runs, so a nested request for the same module during
	// its startup returns here instead of starting it again.
	if (Info->Module)
	{
		return Info->Module.Get();
	}
	if (!Info->Initializer.IsBound())
	{
		return nullptr;
	}
	Info->Module.Reset(Info->Initializer.Execute());
	if (!Info->Module)
	{
		return nullptr;
	}
	if (bCanProcessNewlyLoadedObjects)
	{
		ProcessLoadedObjectsCallback.Broadcast();
	}
	// Startup may load the module's own dependencies; taking the order afterwards makes those shut
	// down after this one.
	IModuleInterface* Module = Info->Module.Get();
	Module->StartupModule();
	// If A's startup loads B, B takes order n and A takes n + 1, so the descending sort at
	// shutdown stops A while B is still running.
	Info->LoadOrder = NextLoadOrder++;
	ModulesChangedEvent.Broadcast(InModuleName, EModuleChangeReason::ModuleLoaded);
	return Module;
}

IModuleInterface& FModuleManager::LoadModuleChecked(const FName InModuleName)
{
	IModuleInterface* Module = LoadModule(InModuleName);
	checkf(Module != nullptr, TEXT("Module %s could not be loaded"), *InModuleName.ToString());
	return *Module;
}

bool FModuleManager::UnloadModule(const FName InModuleName, bool bIsShutdown)
{
	(void)bIsShutdown;
	FModuleInfo* Info = FindModuleInfo(InModuleName);
	if (!Info || !Info->Module)
	{
		return false;
	}
	// The module gets its shutdown call while the registry still points at it; the object is
	// destroyed only after that call returns.
	Info->Module->ShutdownModule();
	Info->Module.Reset();
	Info->LoadOrder = 0;
	ModulesChangedEvent.Broadcast(InModuleName, EModuleChangeReason::ModuleUnloaded);
	return true;
}

void FModuleManager::UnloadModulesAtShutdown()
{
	std::vector<FModuleInfo*> ToUnload;
	for (const TUniquePtr<FModuleInfo>& Info : Modules)
	{
		if (Info->Module && Info->Module->SupportsAutomaticShutdown())
		{
			ToUnload.push_back(Info.Get());
		}
	}
	std::sort(ToUnload.begin(), ToUnload.end(), [](const FModuleInfo* A, const FModuleInfo* B) { return A->LoadOrder > B->LoadOrder; });
	// Every collected module hears the pre-unload callback before the first one is shut down,
	// hence two separate passes.
	for (FModuleInfo* Info : ToUnload)
	{
		Info->Module->PreUnloadCallback();
	}
	for (FModuleInfo* Info : ToUnload)
	{
		UnloadModule(Info->Name, true);
	}
}

IModuleInterface* FModuleManager::GetModule(const FName InModuleName)
{
	FModuleInfo* Info = FindModuleInfo(InModuleName);
	return Info ? Info->Module.Get() : nullptr;
}

bool FModuleManager::IsModuleLoaded(const FName InModuleName) const
{
	const FModuleInfo* Info = FindModuleInfo(InModuleName);
	return Info && Info->Module;
}

bool FModuleManager::ModuleExists(const TCHAR* ModuleName) const
{
	// FNAME_Find keeps a mere query from adding its text to the name table.
	const FModuleInfo* Info = FindModuleInfo(FName(ModuleName, FNAME_Find));
	return Info && (Info->Module || Info->Initializer.IsBound());
}

int32 FModuleManager::GetModuleCount() const
{
	int32 Count = 0;
	for (const TUniquePtr<FModuleInfo>& Info : Modules)
	{
		Count += Info->Module ? 1 : 0;
	}
	return Count;
}

void FModuleManager::StartProcessingNewlyLoadedObjects()
{
	bCanProcessNewlyLoadedObjects = true;
}
