// Dynamic delegates: bindings by object and function name, broadcast in binding order.
#include "UObject/ScriptDelegates.h"

// Calls functions bound by object and name, singly or as a list. ProcessMulticastDelegate passes
// the parameter block to ProcessDelegate for each binding in turn, and a binding whose target no
// longer resolves is skipped. The pair of object and function name identifies a binding when it is
// searched for or removed.
void FScriptDelegate::ProcessDelegate(void* Parms) const
{
	UObject* Target = Object.Get();
	if (!Target)
	{
		return;
	}
	// A native call skips the lookup by name; without one, a missing function is a checked
	// failure.
	if (NativeCall)
	{
		NativeCall(Target, Parms);
		return;
	}
	Target->ProcessEvent(Target->FindFunctionChecked(FunctionName), Parms);
}

bool FMulticastScriptDelegate::IsBound() const
{
	for (const FScriptDelegate& Delegate : InvocationList)
	{
		if (Delegate.IsBound())
		{
			return true;
		}
	}
	return false;
}

bool FMulticastScriptDelegate::Contains(const UObject* InObject, FName InFunctionName) const
{
	for (const FScriptDelegate& Delegate : InvocationList)
	{
		if (Delegate.IsBoundToObject(InObject) && Delegate.GetFunctionName() == InFunctionName)
		{
			return true;
		}
	}
	return false;
}

// Duplicates are kept, so a binding added twice is called twice per broadcast.
void FMulticastScriptDelegate::Add(const FScriptDelegate& InDelegate)
{
	InvocationList.Add(InDelegate);
}

void FMulticastScriptDelegate::AddUnique(const FScriptDelegate& InDelegate)
{
	if (!Contains(InDelegate.GetUObject(), InDelegate.GetFunctionName()))
	{
		InvocationList.Add(InDelegate);
	}
}

void FMulticastScriptDelegate::Remove(const UObject* InObject, FName InFunctionName)
{
	for (int32 Index = 0; Index < InvocationList.Num(); ++Index)
	{
		if (InvocationList[Index].IsBoundToObject(InObject) && InvocationList[Index].GetFunctionName() == InFunctionName)
		{
			// Only the first match goes; a duplicate stays bound.
			InvocationList.RemoveAt(Index);
			return;
		}
	}
}

void FMulticastScriptDelegate::RemoveAll(const UObject* Object)
{
	InvocationList.RemoveAll([Object](const FScriptDelegate& Delegate) { return Delegate.IsBoundToObject(Object); });
}

void FMulticastScriptDelegate::ProcessMulticastDelegate(void* Parameters) const
{
	if (InvocationList.Num() == 0)
	{
		return;
	}
	// A copy, so that handlers may change the bindings while we call them.
	const TArray<FScriptDelegate> Snapshot = InvocationList;
	// A handler removed during the broadcast is still called this time, and one added waits for
	// the next. All share one parameter block, so later handlers see what earlier ones wrote.
	for (const FScriptDelegate& Delegate : Snapshot)
	{
		Delegate.ProcessDelegate(Parameters);
	}
}

FName StaticFunctionFName(const TCHAR* QualifiedName)
{
	FString Name(QualifiedName);
	// Searching from the end drops all scopes: "AMyActor::OnHit" is split at 8, and Mid(10) leaves
	// "OnHit".
	const int32 Scope = Name.Find(TEXT("::"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	if (Scope != INDEX_NONE)
	{
		Name = Name.Mid(Scope + 2);
	}
	return FName(*Name);
}
