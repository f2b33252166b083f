// The interface every module implements; all hooks have do-nothing defaults.
#pragma once

#include "CoreTypes.h"

class IModuleInterface
{
public:
	virtual ~IModuleInterface() {}

	// Called right after the module object is made.
	virtual void StartupModule() {}
	// Called before the module is unloaded, while every other module is still loaded.
	virtual void PreUnloadCallback() {}
	virtual void PostLoadCallback() {}
	// Called before the module object is deleted.
	virtual void ShutdownModule() {}
	virtual bool SupportsDynamicReloading() { return true; }
	// False keeps the module out of the automatic unload at shutdown.
	virtual bool SupportsAutomaticShutdown() { return true; }
	virtual bool IsGameModule() const { return false; }
};
