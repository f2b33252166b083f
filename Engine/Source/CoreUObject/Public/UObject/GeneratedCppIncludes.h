// What the generated .gen.cpp files build on: the tables that describe each reflected type and the
// static registration objects that queue them for construction at engine start-up.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "UObject/Stack.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/UObjectGlobals.h"
#include "Misc/StaticRegistrationLog.h"

namespace UE4CodeGen_Private
{
	enum class EPropertyKind : uint8
	{
		Bool, Byte, Int8, Int16, Int, Int64, UInt16, UInt32, UInt64, Float, Double,
		Name, Str, Object, WeakObject, Class, Struct, Array, Enum, MulticastDelegate,
	};

	struct FPropertyParams
	{
		const ANSICHAR* Name;
		EPropertyKind Kind;
		EPropertyFlags Flags;
		int32 Offset;
		int32 ArrayDim;
		const FPropertyTypeOps* Ops;
		UClass* (*ClassFunc)();          // object, weak object and class properties: the referenced class
		UClass* (*MetaClassFunc)();      // class properties: the limiting base class
		UScriptStruct* (*StructFunc)();  // struct properties
		UEnum* (*EnumFunc)();            // byte and enum properties
		UFunction* (*SignatureFunc)();   // delegate properties
		void (*SetBitFunc)(void* Container); // bitfield bools: sets the bit on a zeroed container
		int32 ContainerSize;             // bitfield bools: size of the container
		const FPropertyParams* Inner;    // arrays: the element; enums: the underlying integer
		const ANSICHAR* RepNotifyFunc;
	};

	struct FFunctionParams
	{
		UObject* (*OuterFunc)();
		const ANSICHAR* Name;
		int32 ParmsSize;
		const FPropertyParams* const* Properties;
		int32 NumProperties;
		EFunctionFlags FunctionFlags;
		bool bIsDelegate;
	};

	struct FClassFunctionLinkInfo
	{
		UFunction* (*CreateFuncPtr)();
		const ANSICHAR* FuncNameUTF8;
	};

	struct FClassParams
	{
		UClass* (*ClassNoRegisterFunc)();
		UClass* (*SuperConstructFunc)();
		UObject* (*PackageFunc)();
		const FClassFunctionLinkInfo* FunctionLinkArray;
		int32 NumFunctions;
		const FPropertyParams* const* Properties;
		int32 NumProperties;
		const ANSICHAR* ClassConfigNameUTF8;
		EClassFlags ClassFlags;
	};

	struct FStructParams
	{
		UObject* (*OuterFunc)();
		UScriptStruct* (*SuperFunc)();
		const ANSICHAR* NameUTF8;
		int32 SizeOf;
		int32 AlignOf;
		const FPropertyParams* const* Properties;
		int32 NumProperties;
		uint32 StructFlags;
	};

	struct FEnumeratorParam
	{
		const ANSICHAR* NameUTF8;
		int64 Value;
	};

	struct FEnumParams
	{
		UObject* (*OuterFunc)();
		const ANSICHAR* NameUTF8;
		const ANSICHAR* CppTypeUTF8;
		const FEnumeratorParam* Enumerators;
		int32 NumEnumerators;
		UEnum::ECppForm CppForm;
	};

	struct FPackageParams
	{
		const ANSICHAR* NameUTF8;
		UFunction* (*const* SingletonFuncArray)();
		int32 NumSingletons;
		uint32 PackageFlags;
	};

	COREUOBJECT_API void ConstructUFunction(UFunction*& OutFunction, const FFunctionParams& Params);
	COREUOBJECT_API void ConstructUClass(UClass*& OutClass, const FClassParams& Params);
	COREUOBJECT_API void ConstructUScriptStruct(UScriptStruct*& OutStruct, const FStructParams& Params);
	COREUOBJECT_API void ConstructUEnum(UEnum*& OutEnum, const FEnumParams& Params);
	COREUOBJECT_API void ConstructUPackage(UPackage*& OutPackage, const FPackageParams& Params);

	COREUOBJECT_API UProperty* ConstructUProperty(UObject* Outer, const FPropertyParams& Params);

	// A name constant of a generated entry point; recorded as a registration in static order.
	COREUOBJECT_API FName RegisterNameConstant(const TCHAR* Name);
}

// Makes (once) the class object of a native class, without its properties and functions yet.
COREUOBJECT_API void GetPrivateStaticClassBody(const TCHAR* PackageName, const TCHAR* Name, UClass*& ReturnClass,
	void (*RegisterNativeFunc)(), uint32 InSize, uint32 InAlignment, EClassFlags InClassFlags, const TCHAR* InConfigName,
	UClass::ClassConstructorType InClassConstructor, UClass* (*InSuperClassFn)());

// Registers the native thunks of a class by reflected name.
struct FNameNativePtrPair
{
	const ANSICHAR* NameUTF8;
	FNativeFuncPtr Pointer;
};
struct COREUOBJECT_API FNativeFunctionRegistrar
{
	static void RegisterFunctions(UClass* Class, const FNameNativePtrPair* InArray, int32 NumFunctions);
};

// Static registration objects: each only queues work for ProcessNewlyLoadedUObjects.
struct COREUOBJECT_API FClassRegistration
{
	FClassRegistration(UClass* (*InStaticClass)(), const TCHAR* InName, SIZE_T InSize, uint32 InCrc);
};
struct COREUOBJECT_API FCompiledInDefer
{
	FCompiledInDefer(UClass* (*InRegister)(), UClass* (*InStaticClass)(), const TCHAR* PackageName, const TCHAR* Name);
};
struct COREUOBJECT_API FCompiledInDeferStruct
{
	FCompiledInDeferStruct(UScriptStruct* (*InRegister)(), const TCHAR* PackageName, const TCHAR* Name);
};
struct COREUOBJECT_API FCompiledInDeferStructOps
{
	FCompiledInDeferStructOps(const TCHAR* Name, ICppStructOps* Ops);
};
struct COREUOBJECT_API FCompiledInDeferEnum
{
	FCompiledInDeferEnum(UEnum* (*InRegister)(), const TCHAR* PackageName, const TCHAR* Name);
};

#define IMPLEMENT_CLASS(TClass, TClassCrc) \
	static FClassRegistration AutoInitialize##TClass(&TClass::StaticClass, TEXT(#TClass), sizeof(TClass), TClassCrc); \
	UClass* TClass::GetPrivateStaticClass() \
	{ \
		static UClass* PrivateStaticClass = nullptr; \
		if (!PrivateStaticClass) \
		{ \
			GetPrivateStaticClassBody(StaticPackage(), &TEXT(#TClass)[1], PrivateStaticClass, &TClass::StaticRegisterNatives##TClass, \
				sizeof(TClass), alignof(TClass), TClass::StaticClassFlags(), TClass::StaticConfigName(), \
				&TClass::__DefaultConstructor, &TClass::Super::StaticClass); \
		} \
		return PrivateStaticClass; \
	}
