// Umbrella header of the object system.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/Object.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "UObject/Package.h"
#include "UObject/Stack.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/WeakObjectPtr.h"
#include "UObject/CoreNet.h"
#include "UObject/NoExportTypes.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
