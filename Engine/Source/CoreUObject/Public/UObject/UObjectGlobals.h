// Object creation and lookup: the object initializer, NewObject, FindObject and the start-up processing
// of the registrations that static initialisation queued.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

class UObject;
class UClass;
class UPackage;

#define ANY_PACKAGE ((UPackage*)-1)

// Carries the identity of an object under construction and collects the choices that constructors
// make for default subobjects. Lives on the construction stack while the class constructor runs.
class COREUOBJECT_API FObjectInitializer
{
public:
	FObjectInitializer(UObject* InObj, UClass* InClass, UObject* InOuter, FName InName, EObjectFlags InFlags, UObject* InArchetype);
	~FObjectInitializer();
	FObjectInitializer(const FObjectInitializer&) = delete;
	FObjectInitializer& operator=(const FObjectInitializer&) = delete;

	UObject* GetObj() const { return Obj; }
	UClass* GetClass() const { return Class; }
	UObject* GetArchetype() const { return Archetype; }

	// Makes the base class's subobject of this name be created with another (derived) class.
	template<class T>
	const FObjectInitializer& SetDefaultSubobjectClass(FName SubobjectName) const
	{
		AssertIfSubobjectSetupIsNotAllowed(SubobjectName);
		AddOverride(SubobjectName, T::StaticClass());
		return *this;
	}
	const FObjectInitializer& DoNotCreateDefaultSubobject(FName SubobjectName) const;

	template<class TReturnType>
	TReturnType* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
	{
		UClass* ReturnType = TReturnType::StaticClass();
		return static_cast<TReturnType*>(CreateDefaultSubobject(Outer, SubobjectName, ReturnType, ReturnType, true, bTransient));
	}
	UObject* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, UClass* ReturnType, UClass* ClassToCreateByDefault, bool bIsRequired, bool bTransient) const;

	// The initializer of the innermost object under construction, or null.
	static FObjectInitializer* GetTop();

	// Runs after the class constructor: archetype values, then PostInitProperties.
	void PostConstructInit();

private:
	void AddOverride(FName SubobjectName, UClass* NewClass) const;
	void AssertIfSubobjectSetupIsNotAllowed(FName SubobjectName) const;

	friend class UObject;
	UObject* Obj;
	UClass* Class;
	UObject* Outer;
	FName Name;
	EObjectFlags Flags;
	UObject* Archetype;
	FObjectInitializer* Previous;
	struct FOverride { FName Name; UClass* Class; bool bDoNotCreate; };
	mutable TArray<FOverride> Overrides;
	mutable TArray<UObject*> CreatedSubobjects;
	bool bConstructorFinished = false;
};

COREUOBJECT_API UObject* StaticConstructObject_Internal(UClass* Class, UObject* InOuter = nullptr, FName Name = NAME_None,
	EObjectFlags SetFlags = RF_NoFlags, UObject* Template = nullptr);
COREUOBJECT_API UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool bExactClass = false);
COREUOBJECT_API UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool bExactClass = false);
COREUOBJECT_API UPackage* GetTransientPackage();
COREUOBJECT_API UPackage* CreatePackage(UObject* InOuter, const TCHAR* PackageName);
COREUOBJECT_API FName MakeUniqueObjectName(UObject* Outer, UClass* Class, FName BaseName = NAME_None);

// Destroys an object now: its subobjects first, then BeginDestroy, the destructor and its slot in the
// object array (weak pointers to it resolve to null from then on).
COREUOBJECT_API void DestroyObjectImmediately(UObject* Object);

// Engine start-up: builds the packages, classes, structs and enums that static initialisation queued.
COREUOBJECT_API void ProcessNewlyLoadedUObjects();

template<class T>
T* NewObject(UObject* Outer = (UObject*)GetTransientPackage())
{
	return static_cast<T*>(StaticConstructObject_Internal(T::StaticClass(), Outer));
}

template<class T>
T* NewObject(UObject* Outer, UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr)
{
	return static_cast<T*>(StaticConstructObject_Internal(Class ? Class : T::StaticClass(), Outer, Name, Flags, Template));
}

template<class T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr)
{
	return static_cast<T*>(StaticConstructObject_Internal(T::StaticClass(), Outer, Name, Flags, Template));
}

template<class T>
T* FindObject(UObject* Outer, const TCHAR* Name, bool bExactClass = false)
{
	return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name, bExactClass));
}

template<class T>
T* FindObjectFast(UObject* Outer, FName Name, bool bExactClass = false)
{
	return static_cast<T*>(StaticFindObjectFast(T::StaticClass(), Outer, Name, bExactClass));
}

template<class T>
T* GetMutableDefault();
template<class T>
const T* GetDefault();
