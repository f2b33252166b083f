// The base of every engine object: identity (class, name, outer, flags, slot in the object array),
// reflection-driven calls (ProcessEvent) and the networking hooks that actors refine.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/UObjectGlobals.h"

class UWorld;
class UPackage;
struct FLifetimeProperty;
struct FOutParmRec;

namespace FunctionCallspace
{
	enum Type
	{
		Absorbed = 0x0,
		Remote = 0x1,
		Local = 0x2,
	};
}

enum class EInternalObjectConstruction { Intrinsic };

class COREUOBJECT_API UObject
{
public:
	typedef UObject ThisClass;
	typedef UObject Super;
	static UClass* StaticClass();
	static const TCHAR* StaticPackage() { return TEXT("/Script/CoreUObject"); }
	static EClassFlags StaticClassFlags() { return CLASS_Native; }
	static const TCHAR* StaticConfigName() { return TEXT("Engine"); }
	static void __DefaultConstructor(const FObjectInitializer& X) { new (X.GetObj()) UObject(X); }

	// Objects made through NewObject take their identity from the initializer on the construction stack.
	UObject();
	UObject(const FObjectInitializer& ObjectInitializer);
	// Reflection objects made by the registration code before the object system is fully up.
	UObject(EInternalObjectConstruction, UClass* InClass, FName InName, UObject* InOuter, EObjectFlags InFlags);
	virtual ~UObject();

	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;

	UClass* GetClass() const { return ClassPrivate; }
	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	UObject* GetOuter() const { return OuterPrivate; }
	UPackage* GetOutermost() const;
	FString GetPathName(const UObject* StopOuter = nullptr) const;
	FString GetFullName() const;
	uint32 GetUniqueID() const { return uint32(InternalIndex); }
	int32 GetInternalIndex() const { return InternalIndex; }

	EObjectFlags GetFlags() const { return ObjectFlags; }
	bool HasAnyFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) != 0; }
	bool HasAllFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) == Flags; }
	void SetFlags(EObjectFlags Flags) { ObjectFlags = ObjectFlags | Flags; }
	void ClearFlags(EObjectFlags Flags) { ObjectFlags = ObjectFlags & ~Flags; }
	bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject); }

	bool IsA(const UClass* SomeBase) const;
	template<class T> bool IsA() const { return IsA(T::StaticClass()); }

	// Pending kill: still in memory until its owner releases it, but invisible to weak pointers.
	bool IsPendingKill() const { return bPendingKill; }
	void MarkPendingKill() { bPendingKill = true; }

	// The archetype whose values this object copied when it was made (class default or template).
	UObject* GetArchetype() const;

	virtual void PostInitProperties() {}
	virtual void BeginDestroy() {}
	virtual UWorld* GetWorld() const;

	// Calls a reflected function with a parameter block laid out as the function's properties say. The
	// most derived body runs: a content class's body, else the native one, else nothing.
	virtual void ProcessEvent(UFunction* Function, void* Parms);
	UFunction* FindFunction(FName InName) const;
	UFunction* FindFunctionChecked(FName InName) const;

	virtual int32 GetFunctionCallspace(UFunction* Function, void* Parameters, FFrame* Stack);
	virtual bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack);
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const;
	virtual bool IsSupportedForNetworking() const { return false; }

	UObject* CreateDefaultSubobject(FName SubobjectName, UClass* ReturnType, UClass* ClassToCreateByDefault, bool bIsRequired = true, bool bTransient = false);
	template<class TReturnType>
	TReturnType* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
	{
		UClass* ReturnType = TReturnType::StaticClass();
		return static_cast<TReturnType*>(CreateDefaultSubobject(SubobjectName, ReturnType, ReturnType, true, bTransient));
	}
	UObject* GetDefaultSubobjectByName(FName ToFind) const;

private:
	friend class FObjectInitializer;
	friend class FUObjectArray;
	friend struct FObjectBootstrap;

	EObjectFlags ObjectFlags;
	int32 InternalIndex;
	UClass* ClassPrivate;
	FName NamePrivate;
	UObject* OuterPrivate;
	bool bPendingKill;
};
