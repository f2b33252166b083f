// Lookup of replicated properties for DOREPLIFETIME.
#include "Net/UnrealNetwork.h"

// The lookup runs on PropClass, and CallingClass only has to be that class or derive from it. A
// name that is missing or lacks CPF_Net fails the second check.
UProperty* GetReplicatedProperty(const UClass* CallingClass, const UClass* PropClass, const FName& PropName)
{
	checkf(CallingClass->IsChildOf(PropClass), TEXT("%s is not a %s"), *CallingClass->GetName(), *PropClass->GetName());
	UProperty* Property = PropClass->FindPropertyByName(PropName);
	checkf(Property && Property->HasAnyPropertyFlags(CPF_Net), TEXT("%s is not a replicated property of %s"), *PropName.ToString(), *PropClass->GetName());
	return Property;
}
