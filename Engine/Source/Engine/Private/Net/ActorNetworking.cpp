// The network side of actors: where a reflected call runs, and sending remote calls.
#include "GameFramework/Actor.h"

int32 AActor::GetFunctionCallspace(UFunction* Function, void* Parameters, FFrame* Stack)
{
	return Super::GetFunctionCallspace(Function, Parameters, Stack);
}

bool AActor::CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack)
{
	return Super::CallRemoteFunction(Function, Parms, OutParms, Stack);
}

UNetDriver* AActor::GetNetDriver() const
{
	return nullptr;
}
