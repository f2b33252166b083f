// Engine start-up: what the engine loop does before any game code runs.
#pragma once

#include "CoreMinimal.h"

struct ENGINE_API FEngineStartup
{
	// Builds the reflection objects that static initialisation queued, then loads every statically
	// linked module (the primary game module among them). Later calls do nothing.
	static void Start();
};
