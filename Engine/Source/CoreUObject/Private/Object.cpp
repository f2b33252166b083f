// UObject: identity, paths, reflected calls and default subobjects.
#include "UObject/Object.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/Stack.h"
#include "UObject/CoreNet.h"
#include "UObjectArray.h"

// Gives objects their identity and their reflected behaviour. The constructors take class, name,
// outer and flags from an FObjectInitializer or straight from their arguments, claim a slot in
// FUObjectArray and join its lookups; the destructor undoes both. Subobject and archetype searches
// depend on those lookups. Reflected calls go through ProcessEvent, which chooses between remote,
// script and native execution.
UObject::UObject()
{
	FObjectInitializer* Initializer = FObjectInitializer::GetTop();
	// A constructor without arguments finds its data on the initializer stack. The top entry must
	// describe this very address, so an object made with plain new stops here.
	check(Initializer && Initializer->GetObj() == this);
	ObjectFlags = Initializer->Flags;
	InternalIndex = FUObjectArray::Get().Allocate(this);
	ClassPrivate = Initializer->Class;
	NamePrivate = Initializer->Name;
	OuterPrivate = Initializer->Outer;
	bPendingKill = false;
	// The hash is keyed by name and outer, so both must be set before this call.
	FUObjectArray::Get().AddToHash(this);
}

UObject::UObject(const FObjectInitializer& ObjectInitializer)
{
	check(ObjectInitializer.GetObj() == this);
	ObjectFlags = ObjectInitializer.Flags;
	InternalIndex = FUObjectArray::Get().Allocate(this);
	ClassPrivate = ObjectInitializer.Class;
	NamePrivate = ObjectInitializer.Name;
	OuterPrivate = ObjectInitializer.Outer;
	bPendingKill = false;
	FUObjectArray::Get().AddToHash(this);
}

// Intrinsic construction needs no initializer, so no archetype values are copied and
// PostInitProperties is not called from here.
UObject::UObject(EInternalObjectConstruction, UClass* InClass, FName InName, UObject* InOuter, EObjectFlags InFlags)
	: ObjectFlags(InFlags)
	, InternalIndex(FUObjectArray::Get().Allocate(this))
	, ClassPrivate(InClass)
	, NamePrivate(InName)
	, OuterPrivate(InOuter)
	, bPendingKill(false)
{
	FUObjectArray::Get().AddToHash(this);
}

UObject::~UObject()
{
	FUObjectArray::Get().RemoveFromHash(this);
	FUObjectArray::Get().Free(InternalIndex);
}

UPackage* UObject::GetOutermost() const
{
	const UObject* Top = this;
	while (Top->GetOuter())
	{
		Top = Top->GetOuter();
	}
	// The cast is unchecked: an outer chain has to end in a package.
	// StaticConstructObject_Internal keeps to this by replacing a null outer with the transient
	// package.
	return const_cast<UPackage*>(static_cast<const UPackage*>(Top));
}

// Builds the path from the outside in by recursion. A Door inside Level inside the package
// /Game/Map gives "/Game/Map.Level:Door", and with Level as StopOuter just "Door".
FString UObject::GetPathName(const UObject* StopOuter) const
{
	if (this == StopOuter)
	{
		return FString(TEXT("None"));
	}
	FString Result;
	if (OuterPrivate && OuterPrivate != StopOuter)
	{
		Result = OuterPrivate->GetPathName(StopOuter);
		// A subobject of something that is not a package is separated by a colon, as the engine does.
		const bool bOuterIsPackage = OuterPrivate->GetOuter() == nullptr;
		Result += bOuterIsPackage ? TEXT(".") : TEXT(":");
	}
	Result += GetName();
	return Result;
}

FString UObject::GetFullName() const
{
	return (ClassPrivate ? ClassPrivate->GetName() : FString(TEXT("None"))) + TEXT(" ") + GetPathName();
}

bool UObject::IsA(const UClass* SomeBase) const
{
	return ClassPrivate && SomeBase && ClassPrivate->IsChildOf(SomeBase);
}

// A class default object answers with the default object of its superclass. A default subobject
// answers with the subobject of the same name in its outer's archetype, found by recursion through
// nested outers. Everything else, and a subobject without such a match, falls back to its class
// default object.
UObject* UObject::GetArchetype() const
{
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		UClass* Super = ClassPrivate ? ClassPrivate->GetSuperClass() : nullptr;
		return Super ? Super->GetDefaultObject() : nullptr;
	}
	if (OuterPrivate && HasAnyFlags(RF_DefaultSubObject))
	{
		if (UObject* OuterArchetype = OuterPrivate->GetArchetype())
		{
			if (UObject* Template = OuterArchetype->GetDefaultSubobjectByName(NamePrivate))
			{
				return Template;
			}
		}
	}
	return ClassPrivate ? ClassPrivate->GetDefaultObject() : nullptr;
}

UWorld* UObject::GetWorld() const
{
	return OuterPrivate ? OuterPrivate->GetWorld() : nullptr;
}

UFunction* UObject::FindFunction(FName InName) const
{
	return ClassPrivate ? ClassPrivate->FindFunctionByName(InName) : nullptr;
}

UFunction* UObject::FindFunctionChecked(FName InName) const
{
	UFunction* Result = FindFunction(InName);
	checkf(Result, TEXT("Failed to find function %s in %s"), *InName.ToString(), *GetFullName());
	return Result;
}

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
	if (!Function)
	{
		return;
	}
	// The callspace is a set of bits, so one call may be sent to the remote side and also run
	// here.
	const int32 Callspace = GetFunctionCallspace(Function, Parms, nullptr);
	if (Callspace & FunctionCallspace::Remote)
	{
		CallRemoteFunction(Function, Parms, nullptr, nullptr);
	}
	if ((Callspace & FunctionCallspace::Local) == 0)
	{
		return;
	}
	// A script body takes precedence over a native function and receives the raw parameter block.
	if (Function->ScriptBody)
	{
		Function->ScriptBody(this, Parms);
		return;
	}
	if (Function->GetNativeFunc())
	{
		FFrame Stack(this, Function, Parms);
		// 0xFFFF marks a function without a return value; otherwise the result is written into the
		// caller's parameter block at this offset.
		uint8* ReturnValue = Function->ReturnValueOffset != 0xFFFF ? static_cast<uint8*>(Parms) + Function->ReturnValueOffset : nullptr;
		Function->Invoke(this, Stack, ReturnValue);
	}
	// A Blueprint event that no content class implements: nothing runs.
}

int32 UObject::GetFunctionCallspace(UFunction*, void*, FFrame*)
{
	return FunctionCallspace::Local;
}

bool UObject::CallRemoteFunction(UFunction*, void*, FOutParmRec*, FFrame*)
{
	return false;
}

void UObject::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>&) const
{
}

UObject* UObject::CreateDefaultSubobject(FName SubobjectName, UClass* ReturnType, UClass* ClassToCreateByDefault, bool bIsRequired, bool bTransient)
{
	FObjectInitializer* Initializer = FObjectInitializer::GetTop();
	// While a nested subobject is being constructed, its own initializer is on top; the outer's is
	// back on top once that construction ends.
	checkf(Initializer && Initializer->GetObj() == this, TEXT("CreateDefaultSubobject can only be called inside a constructor"));
	return Initializer->CreateDefaultSubobject(this, SubobjectName, ReturnType, ClassToCreateByDefault, bIsRequired, bTransient);
}

// Searches direct children only. The flag test keeps an ordinary child of the same name from being
// taken for a default subobject.
UObject* UObject::GetDefaultSubobjectByName(FName ToFind) const
{
	const std::vector<UObject*>* Children = FUObjectArray::Get().FindChildren(this);
	if (!Children)
	{
		return nullptr;
	}
	for (UObject* Child : *Children)
	{
		if (Child->HasAnyFlags(RF_DefaultSubObject) && Child->GetFName() == ToFind)
		{
			return Child;
		}
	}
	return nullptr;
}
