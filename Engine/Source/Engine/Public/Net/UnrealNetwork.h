// Registration of replicated properties inside GetLifetimeReplicatedProps.
#pragma once

#include "CoreMinimal.h"
#include "UObject/CoreNet.h"
#include "UObject/UnrealType.h"

// The replicated property of a class by name; a missing or unreplicated name is a programming error.
ENGINE_API UProperty* GetReplicatedProperty(const UClass* CallingClass, const UClass* PropClass, const FName& PropName);

#define DOREPLIFETIME(c, v) \
	OutLifetimeProps.AddUnique(FLifetimeProperty(GetReplicatedProperty(StaticClass(), c::StaticClass(), FName(TEXT(#v)))->RepIndex))

#define DOREPLIFETIME_CONDITION(c, v, cond) \
	OutLifetimeProps.AddUnique(FLifetimeProperty(GetReplicatedProperty(StaticClass(), c::StaticClass(), FName(TEXT(#v)))->RepIndex, cond))
