// FApp: facts about the running application: project name, program name, and the engine's clock.
#pragma once

#include "CoreTypes.h"
#include "CoreGlobals.h"
#include "Containers/UnrealString.h"

class FApp
{
public:
	static const TCHAR* GetProjectName() { return GInternalProjectName; }
	static bool HasProjectName() { return GInternalProjectName[0] != 0 && FCString::Stricmp(GInternalProjectName, TEXT("None")) != 0; }
	// Truncated to fit the 63 characters the name can hold.
	CORE_API static void SetProjectName(const TCHAR* InProjectName);

	// The name of the program's executable.
	CORE_API static FString GetName();

	// The engine's clock in seconds, advanced by the engine loop, never by the wall clock.
	CORE_API static double GetCurrentTime();
	CORE_API static void SetCurrentTime(double Seconds);
	CORE_API static double GetDeltaTime();
	CORE_API static void SetDeltaTime(double Seconds);
};
