// Object construction, lookup by name and path, packages and destruction.
#include "UObject/UObjectGlobals.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "UObjectArray.h"
#include <cstring>
#include <new>
#include <unordered_map>

// Constructs, finds and destroys objects. StaticConstructObject_Internal settles outer, name and
// archetype, allocates the memory, runs the class constructor under an FObjectInitializer and
// finishes with PostConstructInit. The initializers form a stack through this shared top pointer,
// because a constructor that creates a default subobject starts a nested construction. Lookups by
// name go through FUObjectArray, and construction uses them to refuse duplicates. Destruction
// takes children before their outer.
static FObjectInitializer*& TopInitializer()
{
	static FObjectInitializer* Top = nullptr;
	return Top;
}

FObjectInitializer::FObjectInitializer(UObject* InObj, UClass* InClass, UObject* InOuter, FName InName, EObjectFlags InFlags, UObject* InArchetype)
	: Obj(InObj), Class(InClass), Outer(InOuter), Name(InName), Flags(InFlags), Archetype(InArchetype), Previous(TopInitializer())
{
	// Previous was read in the initializer list, before this line replaces the top.
	TopInitializer() = this;
}

FObjectInitializer::~FObjectInitializer()
{
	if (TopInitializer() == this)
	{
		TopInitializer() = Previous;
	}
}

FObjectInitializer* FObjectInitializer::GetTop()
{
	return TopInitializer();
}

void FObjectInitializer::AddOverride(FName SubobjectName, UClass* NewClass) const
{
	Overrides.Add(FOverride{SubobjectName, NewClass, false});
}

const FObjectInitializer& FObjectInitializer::DoNotCreateDefaultSubobject(FName SubobjectName) const
{
	Overrides.Add(FOverride{SubobjectName, nullptr, true});
	return *this;
}

void FObjectInitializer::AssertIfSubobjectSetupIsNotAllowed(FName SubobjectName) const
{
	// Default subobjects are created while the constructor runs, so an override set later would
	// have no effect.
	checkf(!bConstructorFinished, TEXT("Subobject class for %s set after the constructor ran"), *SubobjectName.ToString());
}

UObject* FObjectInitializer::CreateDefaultSubobject(UObject* InOuter, FName SubobjectName, UClass* ReturnType, UClass* ClassToCreateByDefault,
	bool bIsRequired, bool bTransient) const
{
	UClass* ClassToCreate = ClassToCreateByDefault;
	// The first override registered wins: the most derived constructor runs its initializer calls first.
	for (const FOverride& Override : Overrides)
	{
		if (Override.Name == SubobjectName)
		{
			// A required subobject ignores the request to leave it out and is created with its
			// default class.
			if (Override.bDoNotCreate && !bIsRequired)
			{
				return nullptr;
			}
			if (Override.Class)
			{
				// The caller uses the result as a ReturnType, so a replacement class has to derive
				// from it.
				checkf(Override.Class->IsChildOf(ReturnType), TEXT("Subobject class override for %s is not a %s"),
					*SubobjectName.ToString(), *ReturnType->GetName());
				ClassToCreate = Override.Class;
			}
			break;
		}
	}
	UObject* Template = nullptr;
	if (Archetype && Archetype != Obj)
	{
		// The subobject of the same name on the archetype supplies the starting values. If there
		// is none, Template stays null and the class default object is used.
		Template = Archetype->GetDefaultSubobjectByName(SubobjectName);
	}
	// Only the transient and public flags pass from the outer to its subobject.
	EObjectFlags SubobjectFlags = RF_DefaultSubObject | (Flags & (RF_Transient | RF_Public));
	if (InOuter->IsTemplate())
	{
		SubobjectFlags = SubobjectFlags | RF_ArchetypeObject;
	}
	if (bTransient)
	{
		SubobjectFlags = SubobjectFlags | RF_Transient;
	}
	UObject* Result = StaticConstructObject_Internal(ClassToCreate, InOuter, SubobjectName, SubobjectFlags, Template);
	CreatedSubobjects.Add(Result);
	return Result;
}

// Maps a reference that an archetype holds into the matching object of the new instance: a default
// subobject of the archetype (or of the archetype's outer) becomes the instance's own of that name.
static UObject* RemapArchetypeReference(UObject* Value, UObject* Archetype, UObject* Instance)
{
	// References to anything but a default subobject are shared with the archetype as they are.
	if (!Value || !Value->HasAnyFlags(RF_DefaultSubObject))
	{
		return Value;
	}
	// If the archetype's pointer names its own subobject Mesh, the instance gets its own Mesh;
	// otherwise all instances would point at the archetype's. The result is null when the instance
	// did not create one.
	if (Value->GetOuter() == Archetype)
	{
		return Instance->GetDefaultSubobjectByName(Value->GetFName());
	}
	// Covers siblings: a subobject that refers to another subobject of its outer is pointed at the
	// matching one beside the instance.
	if (Archetype->GetOuter() && Value->GetOuter() == Archetype->GetOuter() && Instance->GetOuter())
	{
		return Instance->GetOuter()->GetDefaultSubobjectByName(Value->GetFName());
	}
	return Value;
}

void FObjectInitializer::PostConstructInit()
{
	bConstructorFinished = true;
	if (Archetype && Archetype != Obj)
	{
		// Values designers set on the class default (or template) reach every new object. Transient
		// state stays as the constructor left it, and handlers bound on the archetype are not copied.
		for (UProperty* Property = Class->PropertyLink; Property; Property = Property->PropertyLinkNext)
		{
			if (Property->HasAnyPropertyFlags(CPF_Transient) || Property->IsA(UMulticastDelegateProperty::StaticClass()))
			{
				continue;
			}
			// The archetype may be of a parent class, as for the default object of a content
			// class. Properties declared further down do not exist in its memory and must not be
			// read from it.
			if (!Archetype->GetClass()->IsChildOf(static_cast<UStruct*>(Property->GetOuter())))
			{
				continue;
			}
			// Class references point at shared classes, so they skip the remapping and take the
			// plain copy below.
			if (Property->IsA(UObjectProperty::StaticClass()) && !Property->IsA(UClassProperty::StaticClass()))
			{
				UObjectProperty* ObjectProperty = static_cast<UObjectProperty*>(Property);
				for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
				{
					UObject* Value = ObjectProperty->GetObjectPropertyValue(Property->ContainerPtrToValuePtr<void>(Archetype, Index));
					ObjectProperty->SetObjectPropertyValue(Property->ContainerPtrToValuePtr<void>(Obj, Index),
						RemapArchetypeReference(Value, Archetype, Obj));
				}
				continue;
			}
			Property->CopyCompleteValue_InContainer(Obj, Archetype);
		}
	}
	// Runs after the copy, so content defaults win over the parent's values. Other instances
	// receive them through their archetype, not by calling this again.
	if (Class->ContentDefaults && Obj->HasAnyFlags(RF_ClassDefaultObject))
	{
		Class->ContentDefaults(Obj);
	}
	// Comes last so that the hook sees the final property values.
	Obj->PostInitProperties();
}

static UPackage*& TransientPackage()
{
	static UPackage* Package = nullptr;
	return Package;
}

UPackage* GetTransientPackage()
{
	if (!TransientPackage())
	{
		TransientPackage() = CreatePackage(nullptr, TEXT("/Engine/Transient"));
	}
	return TransientPackage();
}

UPackage* CreatePackage(UObject* InOuter, const TCHAR* PackageName)
{
	// A repeated request for the same name and outer returns the first package. A null outer here
	// means top level, not any outer.
	if (UPackage* Existing = static_cast<UPackage*>(StaticFindObjectFast(UPackage::StaticClass(), InOuter, FName(PackageName), true)))
	{
		return Existing;
	}
	// The root set flag makes DestroyObjectImmediately refuse the package.
	return new UPackage(EInternalObjectConstruction::Intrinsic, UPackage::StaticClass(), FName(PackageName), InOuter, RF_Public | RF_MarkAsRootSet);
}

FName MakeUniqueObjectName(UObject* Outer, UClass* Class, FName BaseName)
{
	static std::unordered_map<const UClass*, int32> Counters;
	const FString Base = BaseName.IsNone() ? Class->GetName() : BaseName.ToString();
	for (;;)
	{
		// The counter belongs to the class and moves on with each try, whatever the outer or base
		// name. For a class named Door the first candidates are Door_0 and Door_1, and one already
		// taken is passed over.
		const FName Candidate(*FString::Printf(TEXT("%s_%d"), *Base, Counters[Class]++));
		if (!StaticFindObjectFast(nullptr, Outer, Candidate))
		{
			return Candidate;
		}
	}
}

UObject* StaticConstructObject_Internal(UClass* Class, UObject* InOuter, FName Name, EObjectFlags SetFlags, UObject* Template)
{
	check(Class);
	checkf(Class->ClassConstructor, TEXT("Class %s cannot be constructed"), *Class->GetName());
	checkf(!Class->HasAnyClassFlags(CLASS_Abstract) || (SetFlags & RF_ClassDefaultObject),
		TEXT("Cannot construct an object of the abstract class %s"), *Class->GetName());
	if (!InOuter)
	{
		InOuter = GetTransientPackage();
	}
	if (Name.IsNone())
	{
		Name = MakeUniqueObjectName(InOuter, Class);
	}
	// Objects pending kill do not count, since FindInOuter skips them, so their names can be used
	// again.
	checkf(!StaticFindObjectFast(nullptr, InOuter, Name), TEXT("An object named %s already exists in %s"), *Name.ToString(), *InOuter->GetPathName());

	UObject* Archetype = Template;
	if (!Archetype)
	{
		if (SetFlags & RF_ClassDefaultObject)
		{
			// A native class's default object is what its constructor makes; a content class starts from
			// its parent's default object.
			UClass* Super = Class->GetSuperClass();
			Archetype = (!Class->HasAnyClassFlags(CLASS_Native) && Super) ? Super->GetDefaultObject() : nullptr;
		}
		else
		{
			// A class default object must not take this branch, as it would ask for itself while
			// being built.
			Archetype = Class->GetDefaultObject();
		}
	}

	const size_t Size = size_t(Class->GetPropertiesSize());
	// The alignment is at least that of max_align_t: where that is 16, a class asking for 8 gets
	// 16 and one asking for 32 keeps 32. DestroyObjectImmediately must compute the same value,
	// because aligned delete needs the alignment used by new.
	const std::align_val_t Alignment = static_cast<std::align_val_t>(std::max<size_t>(size_t(Class->GetMinAlignment()), alignof(std::max_align_t)));
	void* Memory = ::operator new(Size, Alignment);
	// Object memory starts zeroed, as the engine's allocator leaves it: members a constructor does not
	// set read as zero.
	std::memset(Memory, 0, Size);
	// Nothing is constructed yet; the pointer only serves as the identity that the UObject
	// constructor checks against the initializer.
	UObject* Object = static_cast<UObject*>(Memory);
	{
		// The inner scope takes the initializer off the stack before the object is returned.
		FObjectInitializer Initializer(Object, Class, InOuter, Name, SetFlags, Archetype);
		(*Class->ClassConstructor)(Initializer);
		Initializer.PostConstructInit();
	}
	return Object;
}

static UObject* FindInOuter(UClass* Class, UObject* InOuter, FName InName, bool bExactClass, bool bAnyOuter)
{
	const std::vector<UObject*>* Candidates = FUObjectArray::Get().FindByName(InName);
	if (!Candidates)
	{
		return nullptr;
	}
	for (UObject* Candidate : *Candidates)
	{
		if (Candidate->IsPendingKill() || !(Candidate->GetFName() == InName))
		{
			continue;
		}
		if (!bAnyOuter && Candidate->GetOuter() != InOuter)
		{
			continue;
		}
		// A null class accepts any object; otherwise bExactClass decides whether derived classes
		// match.
		if (Class && (bExactClass ? Candidate->GetClass() != Class : !Candidate->IsA(Class)))
		{
			continue;
		}
		// When several outers are allowed, the earliest created match wins.
		return Candidate;
	}
	return nullptr;
}

UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool bExactClass)
{
	// ANY_PACKAGE is a marker, not an object, so it is compared and then replaced by null.
	const bool bAnyPackage = InOuter == (UObject*)ANY_PACKAGE;
	return FindInOuter(Class, bAnyPackage ? nullptr : InOuter, InName, bExactClass, bAnyPackage);
}

UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* OrigInName, bool bExactClass)
{
	if (!OrigInName || !*OrigInName)
	{
		return nullptr;
	}
	FString Path(OrigInName);
	const bool bAnyPackage = InOuter == (UObject*)ANY_PACKAGE;
	if (bAnyPackage || !InOuter)
	{
		// A full path: "/Script/Package.Object" or "/Script/Package.Outer:Subobject".
		int32 Dot = Path.Find(TEXT("."));
		if (Dot != INDEX_NONE)
		{
			// "/Game/Map.Level:Door" is split at the first dot: the package /Game/Map is found
			// first, then Level inside it, then Door inside Level.
			UObject* Outer = StaticFindObjectFast(UPackage::StaticClass(), nullptr, FName(*Path.Left(Dot)), true);
			if (!Outer)
			{
				return nullptr;
			}
			FString Rest = Path.Mid(Dot + 1);
			for (;;)
			{
				int32 Separator = INDEX_NONE;
				for (int32 Index = 0; Index < Rest.Len(); ++Index)
				{
					if (Rest[Index] == TCHAR('.') || Rest[Index] == TCHAR(':'))
					{
						Separator = Index;
						break;
					}
				}
				if (Separator == INDEX_NONE)
				{
					return StaticFindObjectFast(Class, Outer, FName(*Rest), bExactClass);
				}
				// Steps along the way accept any class; only the last name is tested against
				// Class.
				Outer = StaticFindObjectFast(nullptr, Outer, FName(*Rest.Left(Separator)));
				if (!Outer)
				{
					return nullptr;
				}
				Rest = Rest.Mid(Separator + 1);
			}
		}
		if (!bAnyPackage)
		{
			// Without a dot and without an outer, the name can only match a top-level object such
			// as a package.
			return StaticFindObjectFast(Class, nullptr, FName(*Path), bExactClass);
		}
	}
	// Reached with a real outer, where the whole string is taken as one name, or with ANY_PACKAGE
	// and a name without a dot.
	return StaticFindObjectFast(Class, InOuter, FName(*Path), bExactClass);
}

void DestroyObjectImmediately(UObject* Object)
{
	if (!Object)
	{
		return;
	}
	// Reflection objects and packages live for the whole run.
	checkf(!Object->HasAnyFlags(RF_MarkAsRootSet), TEXT("%s cannot be destroyed"), *Object->GetFullName());
	if (const std::vector<UObject*>* Children = FUObjectArray::Get().FindChildren(Object))
	{
		// Each destroyed child removes itself from the live list, so the loop needs its own copy.
		// Walking it backwards destroys the newest child first.
		const std::vector<UObject*> Copy = *Children;
		for (auto It = Copy.rbegin(); It != Copy.rend(); ++It)
		{
			DestroyObjectImmediately(*It);
		}
	}
	// Marked before BeginDestroy, so weak pointers and name lookups no longer return the object
	// while it is torn down.
	Object->MarkPendingKill();
	Object->BeginDestroy();
	// Class and alignment are read now because the members are gone after the destructor, while
	// the delete still needs the alignment.
	UClass* Class = Object->GetClass();
	const std::align_val_t Alignment = static_cast<std::align_val_t>(std::max<size_t>(size_t(Class->GetMinAlignment()), alignof(std::max_align_t)));
	Object->~UObject();
	::operator delete(static_cast<void*>(Object), Alignment);
}
