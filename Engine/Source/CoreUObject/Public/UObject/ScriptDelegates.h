// Dynamic (reflected) delegates: bound to an object and a function name, as Blueprint binds them, or to
// a native method of an object. Broadcasting calls every bound handler in binding order.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/WeakObjectPtr.h"

// One binding. A native binding carries a typed call; a by-name binding runs the object's reflected
// function through ProcessEvent with the delegate's parameter block.
struct COREUOBJECT_API FScriptDelegate
{
	void BindUFunction(UObject* InObject, const FName& InFunctionName)
	{
		Object = InObject;
		FunctionName = InFunctionName;
		NativeCall = nullptr;
	}
	bool IsBound() const { return Object.IsValid() && !FunctionName.IsNone(); }
	bool IsBoundToObject(const UObject* InObject) const { return Object.Get() == InObject; }
	void Unbind() { Object.Reset(); FunctionName = NAME_None; NativeCall = nullptr; }
	UObject* GetUObject() const { return Object.Get(); }
	FName GetFunctionName() const { return FunctionName; }
	void ProcessDelegate(void* Parms) const;
	bool operator==(const FScriptDelegate& Other) const { return Object == Other.Object && FunctionName == Other.FunctionName; }

	FWeakObjectPtr Object;
	FName FunctionName;
	TFunction<void(UObject*, void*)> NativeCall;
};

class COREUOBJECT_API FMulticastScriptDelegate
{
public:
	bool IsBound() const;
	bool Contains(const UObject* InObject, FName InFunctionName) const;
	void Add(const FScriptDelegate& InDelegate);
	void AddUnique(const FScriptDelegate& InDelegate);
	void Remove(const UObject* InObject, FName InFunctionName);
	void RemoveAll(const UObject* Object);
	void Clear() { InvocationList.Empty(); }
	// Calls every handler whose object still exists, in binding order; handlers added or removed while
	// broadcasting take effect from the next broadcast.
	void ProcessMulticastDelegate(void* Parameters) const;

	TArray<FScriptDelegate> InvocationList;
};

// Turns "&UMyClass::Handler" into the handler's name, as the engine's AddDynamic does.
COREUOBJECT_API FName StaticFunctionFName(const TCHAR* QualifiedName);

#define AddDynamic(UserObject, FuncName) __Internal_AddDynamic(UserObject, FuncName, StaticFunctionFName(TEXT(#FuncName)))
#define AddUniqueDynamic(UserObject, FuncName) __Internal_AddUniqueDynamic(UserObject, FuncName, StaticFunctionFName(TEXT(#FuncName)))
#define RemoveDynamic(UserObject, FuncName) __Internal_RemoveDynamic(UserObject, FuncName, StaticFunctionFName(TEXT(#FuncName)))
#define IsAlreadyBound(UserObject, FuncName) __Internal_IsAlreadyBound(UserObject, FuncName, StaticFunctionFName(TEXT(#FuncName)))
