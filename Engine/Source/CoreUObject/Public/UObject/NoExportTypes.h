// Reflected records of the core math types, which are plain C++ in Core and have no generated code.
#pragma once

#include "UObject/Class.h"
#include "Misc/DateTime.h"

template<> struct TBaseStructure<FVector> { COREUOBJECT_API static UScriptStruct* Get(); };
template<> struct TBaseStructure<FVector2D> { COREUOBJECT_API static UScriptStruct* Get(); };
template<> struct TBaseStructure<FRotator> { COREUOBJECT_API static UScriptStruct* Get(); };
template<> struct TBaseStructure<FQuat> { COREUOBJECT_API static UScriptStruct* Get(); };
template<> struct TBaseStructure<FDateTime> { COREUOBJECT_API static UScriptStruct* Get(); };
