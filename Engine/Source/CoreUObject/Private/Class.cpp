// Structs, classes, functions and enums: hierarchy queries, linking and default objects.
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "UObject/Stack.h"
#include <unordered_map>

// Answers queries on structs, classes, functions and enums, and links their fields into the chains
// that those queries walk. AddChild collects fields in order, Link threads the properties among
// them into PropertyLink ahead of the super's chain, and lookup, copying and comparison then
// follow that chain. A super must therefore be linked before the structs derived from it. Native
// functions and struct operations are stored by name first and looked up when the reflection
// objects are built. Default objects are made on demand.
bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
	for (const UStruct* Struct = this; Struct; Struct = Struct->GetSuperStruct())
	{
		if (Struct == SomeBase)
		{
			return true;
		}
	}
	return false;
}

// Needs Link to have run. Own properties come first in the chain, so one of them hides a super's
// property of the same name.
UProperty* UStruct::FindPropertyByName(FName InName) const
{
	for (UProperty* Property = PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		if (Property->GetFName() == InName)
		{
			return Property;
		}
	}
	return nullptr;
}

// Walks to the end so that Children keeps declaration order, which Link and the replication
// indices depend on.
void UStruct::AddChild(UField* Field)
{
	UField** Tail = &Children;
	while (*Tail)
	{
		Tail = &(*Tail)->Next;
	}
	*Tail = Field;
	// Cuts the field off from any list it was in before; otherwise its old successors would come
	// along.
	Field->Next = nullptr;
}

void UStruct::Link()
{
	// As in the engine: this struct's own properties in declaration order, then the chain of its super
	// struct, which each property object of the super shares with every derived struct.
	UProperty** Tail = &PropertyLink;
	// Children may hold functions too, hence the type test. With own properties A and B and a
	// super chain C, the result is A, B, C; with none of its own, PropertyLink is simply the
	// super's C.
	for (UField* Field = Children; Field; Field = Field->Next)
	{
		if (Field->IsA(UProperty::StaticClass()))
		{
			UProperty* Property = static_cast<UProperty*>(Field);
			*Tail = Property;
			Tail = &Property->PropertyLinkNext;
		}
	}
	*Tail = SuperStruct ? SuperStruct->PropertyLink : nullptr;
}

// A function-local static, so it exists as soon as a static initialiser in any source file stores
// an entry.
static std::unordered_map<uint32, ICppStructOps*>& DeferredCppStructOps()
{
	// Never destroyed, like the structs that use the operations.
	static std::unordered_map<uint32, ICppStructOps*>* Map = new std::unordered_map<uint32, ICppStructOps*>();
	return *Map;
}

// Keyed by the name's index alone, so the name's number is ignored. A second registration for the
// same name replaces the first.
void UScriptStruct::DeferCppStructOps(FName Target, ICppStructOps* InCppStructOps)
{
	DeferredCppStructOps()[Target.GetComparisonIndex()] = InCppStructOps;
}

// Leaves the entry in the map; null means that the struct is handled property by property.
ICppStructOps* FindDeferredCppStructOps(FName Target)
{
	auto It = DeferredCppStructOps().find(Target.GetComparisonIndex());
	return It == DeferredCppStructOps().end() ? nullptr : It->second;
}

// With operations present, the C++ type's own code does the whole job. Otherwise each property is
// initialised, including inherited ones, since the chain runs on into the super. DestroyStruct and
// CopyScriptStruct choose in the same way.
void UScriptStruct::InitializeStruct(void* Dest) const
{
	if (CppStructOps)
	{
		CppStructOps->Construct(Dest);
		return;
	}
	for (UProperty* Property = PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		Property->InitializeValue_InContainer(Dest);
	}
}

void UScriptStruct::DestroyStruct(void* Dest) const
{
	if (CppStructOps)
	{
		CppStructOps->Destruct(Dest);
		return;
	}
	for (UProperty* Property = PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		Property->DestroyValue_InContainer(Dest);
	}
}

void UScriptStruct::CopyScriptStruct(void* Dest, const void* Src) const
{
	if (CppStructOps)
	{
		CppStructOps->Copy(Dest, Src);
		return;
	}
	for (UProperty* Property = PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		Property->CopyCompleteValue_InContainer(Dest, Src);
	}
}

// Compares through the properties even when CppStructOps is set, so members without a property
// have no influence. A struct without properties always compares equal.
bool UScriptStruct::CompareScriptStruct(const void* A, const void* B) const
{
	for (UProperty* Property = PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		if (!Property->Identical(Property->ContainerPtrToValuePtr<void>(A), Property->ContainerPtrToValuePtr<void>(B)))
		{
			return false;
		}
	}
	return true;
}

// The outer chain may hold other objects in between; a function outside any class, such as one
// directly in a package, gives null.
UClass* UFunction::GetOwnerClass() const
{
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer->IsA(UClass::StaticClass()))
		{
			return static_cast<UClass*>(Outer);
		}
	}
	return nullptr;
}

UProperty* UFunction::GetReturnProperty() const
{
	for (UProperty* Property = PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return Property;
		}
	}
	return nullptr;
}

void UFunction::Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL)
{
	// Func must be set beforehand; ConstructUFunction does this for functions flagged FUNC_Native.
	check(Func);
	(*Func)(Obj, Stack, Z_Param__Result);
}

FName UEnum::GetNameByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? Names[Index].Name : FName();
}

FString UEnum::GetNameStringByIndex(int32 Index) const
{
	if (!Names.IsValidIndex(Index))
	{
		return FString();
	}
	// The short name, without the "EType::" that enum classes and namespaced enums carry.
	FString Full = Names[Index].Name.ToString();
	// For "EColor::Red" the scope is found at 6, and Mid(8) gives "Red". A name without "::" is
	// returned whole.
	const int32 Scope = Full.Find(TEXT("::"));
	return Scope == INDEX_NONE ? Full : Full.Mid(Scope + 2);
}

// An index out of range gives INDEX_NONE, which is -1 and so looks the same as an enumerator whose
// value is -1.
int64 UEnum::GetValueByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? Names[Index].Value : INDEX_NONE;
}

// When several enumerators share a value, the first declared one wins, and the by-value name
// lookups follow suit.
int32 UEnum::GetIndexByValue(int64 Value) const
{
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		if (Names[Index].Value == Value)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

int32 UEnum::GetIndexByName(FName InName) const
{
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		// Accepts both "EColor::Red" and "Red", ignoring case. The FName made here registers the
		// short name in the name table if it is new.
		if (Names[Index].Name == InName || FName(*GetNameStringByIndex(Index)) == InName)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

FName UEnum::GetNameByValue(int64 Value) const
{
	return GetNameByIndex(GetIndexByValue(Value));
}

FString UEnum::GetNameStringByValue(int64 Value) const
{
	return GetNameStringByIndex(GetIndexByValue(Value));
}

int64 UEnum::GetValueByName(FName InName) const
{
	return GetValueByIndex(GetIndexByName(InName));
}

// Starts from 0, so an empty enum or one with only negative values gives 0.
int64 UEnum::GetMaxEnumValue() const
{
	int64 Max = 0;
	for (const FEnumEntry& Entry : Names)
	{
		Max = Entry.Value > Max ? Entry.Value : Max;
	}
	return Max;
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
	// A class without a constructor gets no default object and returns null, even when creation is
	// asked for. The result is cached, so later calls return the same object.
	if (!ClassDefaultObject && bCreateIfNeeded && ClassConstructor)
	{
		ClassDefaultObject = StaticConstructObject_Internal(const_cast<UClass*>(this), GetOuter(), GetDefaultObjectName(),
			RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject);
	}
	return ClassDefaultObject;
}

FName UClass::GetDefaultObjectName() const
{
	return FName(*(FString(TEXT("Default__")) + GetName()));
}

// The search starts at this class, so an override is found before the super's version. Without
// bIncludeSuper it stops after the first class.
UFunction* UClass::FindFunctionByName(FName InName, bool bIncludeSuper) const
{
	for (const UClass* Class = this; Class; Class = bIncludeSuper ? Class->GetSuperClass() : nullptr)
	{
		if (UFunction* const* Found = Class->FuncMap.Find(InName))
		{
			return *Found;
		}
	}
	return nullptr;
}

void UClass::AddFunctionToFunctionMap(UFunction* Function, FName FuncName)
{
	FuncMap.Add(FuncName, Function);
}

// Registering a name again replaces its pointer, so the table holds one entry per name.
void UClass::AddNativeFunction(const ANSICHAR* InName, FNativeFuncPtr InPointer)
{
	const FName Name(InName);
	for (FNativeFunctionLookup& Existing : NativeFunctionLookupTable)
	{
		if (Existing.Name == Name)
		{
			Existing.Pointer = InPointer;
			return;
		}
	}
	NativeFunctionLookupTable.Add(FNativeFunctionLookup{Name, InPointer});
}

FNativeFuncPtr UClass::FindNativeFunction(FName InName) const
{
	for (const FNativeFunctionLookup& Entry : NativeFunctionLookupTable)
	{
		if (Entry.Name == InName)
		{
			return Entry.Pointer;
		}
	}
	return nullptr;
}

// The super must already be linked, as its flags, property chain and replication list are copied
// as they stand now.
void UClass::Link()
{
	UStruct::Link();
	UClass* Super = GetSuperClass();
	if (Super)
	{
		ClassFlags = ClassFlags | (Super->ClassFlags & CLASS_Inherit);
		if (ClassConfigName.IsNone())
		{
			ClassConfigName = Super->ClassConfigName;
		}
	}
	// Replication indices: the base's replicated properties keep theirs, ours follow in declaration order.
	ClassReps.Reset();
	if (Super)
	{
		// If the super has two replicated properties, they hold indices 0 and 1, and the first one
		// added here gets 2.
		ClassReps = Super->ClassReps;
	}
	for (UField* Field = Children; Field; Field = Field->Next)
	{
		if (Field->IsA(UProperty::StaticClass()) && static_cast<UProperty*>(Field)->HasAnyPropertyFlags(CPF_Net))
		{
			UProperty* Property = static_cast<UProperty*>(Field);
			Property->RepIndex = uint16(ClassReps.Num());
			ClassReps.Add(Property);
		}
	}
}
