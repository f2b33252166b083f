// The module manager: statically linked modules register an initializer at static-init time, and are
// made, started, found and shut down by name.
#pragma once

#include "CoreTypes.h"
#include "CoreGlobals.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Delegates/Delegate.h"
#include "Misc/StaticRegistrationLog.h"
#include "Modules/ModuleInterface.h"
#include "Templates/UniquePtr.h"
#include "Templates/UnrealTemplate.h"
#include "UObject/NameTypes.h"

DECLARE_DELEGATE_RetVal(IModuleInterface*, FInitializeStaticallyLinkedModule);

enum class EModuleChangeReason
{
	ModuleLoaded,
	ModuleUnloaded,
	PluginDirectoryChanged
};

class FDefaultModuleImpl : public IModuleInterface
{
};

class FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
	virtual bool IsGameModule() const override { return true; }
};

class FModuleManager : private FNoncopyable
{
public:
	// Safe during static initialisation: the manager is made on first use and never destroyed.
	CORE_API static FModuleManager& Get();

	CORE_API void RegisterStaticallyLinkedModule(const FName InModuleName, const FInitializeStaticallyLinkedModule& InInitializerDelegate);

	// Makes the module on first call (initializer, then StartupModule) and owns it; later calls return
	// the same object. Null if no module of that name is registered or its initializer returned null.
	CORE_API IModuleInterface* LoadModule(const FName InModuleName);
	CORE_API IModuleInterface& LoadModuleChecked(const FName InModuleName);

	// ShutdownModule, then deletes the module object. False if it was not loaded.
	CORE_API bool UnloadModule(const FName InModuleName, bool bIsShutdown = false);
	// Unloads, newest first, every module that supports automatic shutdown: PreUnloadCallback on all of
	// them, then ShutdownModule and delete for each.
	CORE_API void UnloadModulesAtShutdown();

	CORE_API IModuleInterface* GetModule(const FName InModuleName);
	CORE_API bool IsModuleLoaded(const FName InModuleName) const;
	CORE_API bool ModuleExists(const TCHAR* ModuleName) const;
	CORE_API int32 GetModuleCount() const;

	// From here on, loading a module first broadcasts OnProcessLoadedObjectsCallback, so the object
	// system can register what the module's static initialisation queued before StartupModule runs.
	CORE_API void StartProcessingNewlyLoadedObjects();

	template<typename TModuleInterface>
	static TModuleInterface& GetModuleChecked(const FName ModuleName)
	{
		IModuleInterface* Module = Get().GetModule(ModuleName);
		checkf(Module != nullptr, TEXT("Module %s is not loaded"), *ModuleName.ToString());
		return static_cast<TModuleInterface&>(*Module);
	}

	template<typename TModuleInterface>
	static TModuleInterface* GetModulePtr(const FName ModuleName)
	{
		return static_cast<TModuleInterface*>(Get().GetModule(ModuleName));
	}

	template<typename TModuleInterface>
	static TModuleInterface& LoadModuleChecked(const FName ModuleName)
	{
		return static_cast<TModuleInterface&>(Get().LoadModuleChecked(ModuleName));
	}

	template<typename TModuleInterface>
	static TModuleInterface* LoadModulePtr(const FName ModuleName)
	{
		return static_cast<TModuleInterface*>(Get().LoadModule(ModuleName));
	}

	DECLARE_EVENT(FModuleManager, ProcessLoadedObjectsEvent);
	ProcessLoadedObjectsEvent& OnProcessLoadedObjectsCallback() { return ProcessLoadedObjectsCallback; }

	DECLARE_EVENT_TwoParams(FModuleManager, FModulesChangedEvent, FName, EModuleChangeReason);
	FModulesChangedEvent& OnModulesChanged() { return ModulesChangedEvent; }

private:
	struct FModuleInfo
	{
		FName Name;
		FInitializeStaticallyLinkedModule Initializer;
		TUniquePtr<IModuleInterface> Module;
		int32 LoadOrder = 0;
	};

	FModuleManager() = default;
	FModuleInfo* FindModuleInfo(const FName InModuleName) const;

	TArray<TUniquePtr<FModuleInfo>> Modules;
	int32 NextLoadOrder = 1;
	bool bCanProcessNewlyLoadedObjects = false;
	ProcessLoadedObjectsEvent ProcessLoadedObjectsCallback;
	FModulesChangedEvent ModulesChangedEvent;
};

// One static instance per statically linked module; registers an initializer that makes the module.
template<class ModuleClass>
class FStaticallyLinkedModuleRegistrant
{
public:
	FStaticallyLinkedModuleRegistrant(const ANSICHAR* InModuleName) { Register(FString(InModuleName)); }
	FStaticallyLinkedModuleRegistrant(const TCHAR* InModuleName) { Register(FString(InModuleName)); }

	static IModuleInterface* InitializeModule() { return new ModuleClass(); }

private:
	void Register(const FString& ModuleName)
	{
		FStaticRegistrationLog::Record("Module", *ModuleName);
		FModuleManager::Get().RegisterStaticallyLinkedModule(FName(*ModuleName),
			FInitializeStaticallyLinkedModule::CreateStatic(&FStaticallyLinkedModuleRegistrant::InitializeModule));
	}
};

// Monolithic form only: every module of the stand-in is linked into the program.
#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName) \
	static FStaticallyLinkedModuleRegistrant<ModuleImplClass> ModuleRegistrant##ModuleName(#ModuleName); \
	void EmptyLinkFunctionForStaticInitialization##ModuleName() {}

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)

#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName) \
	TCHAR GInternalProjectName[64] = TEXT(GameName); \
	IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName)
