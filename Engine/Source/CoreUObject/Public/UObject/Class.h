// Reflection objects: fields, structs, classes, functions and enums, as the registration code builds
// them and as content and the network look things up by name.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Templates/Function.h"

class UProperty;

// Declares one of CoreUObject's own classes, whose class objects are built by hand at start-up.
#define DECLARE_INTRINSIC_CLASS(TClass, TSuperClass) \
public: \
	typedef TSuperClass Super; \
	typedef TClass ThisClass; \
	static UClass* StaticClass(); \
	static const TCHAR* StaticPackage() { return TEXT("/Script/CoreUObject"); } \
	static EClassFlags StaticClassFlags() { return CLASS_Native | CLASS_Intrinsic; }

class COREUOBJECT_API UField : public UObject
{
	DECLARE_INTRINSIC_CLASS(UField, UObject)
	using UObject::UObject;

	UField* Next = nullptr;
};

class COREUOBJECT_API UStruct : public UField
{
	DECLARE_INTRINSIC_CLASS(UStruct, UField)
	using UField::UField;

	UStruct* GetSuperStruct() const { return SuperStruct; }
	void SetSuperStruct(UStruct* NewSuperStruct) { SuperStruct = NewSuperStruct; }
	bool IsChildOf(const UStruct* SomeBase) const;
	int32 GetPropertiesSize() const { return PropertiesSize; }
	int32 GetMinAlignment() const { return MinAlignment; }

	// Finds a property of this struct or of its super structs by name.
	UProperty* FindPropertyByName(FName InName) const;
	// Appends a field to the declared fields, keeping declaration order.
	void AddChild(UField* Field);
	// Builds PropertyLink: own properties in declaration order, then the super struct's chain.
	virtual void Link();

	UStruct* SuperStruct = nullptr;
	UField* Children = nullptr;
	UProperty* PropertyLink = nullptr;
	int32 PropertiesSize = 0;
	int32 MinAlignment = 1;
};

// Type operations of a native struct, registered under the struct's name by static initialisation.
struct ICppStructOps
{
	ICppStructOps(int32 InSize, int32 InAlignment) : Size(InSize), Alignment(InAlignment) {}
	virtual ~ICppStructOps() {}
	virtual void Construct(void* Dest) = 0;
	virtual void Destruct(void* Dest) = 0;
	virtual void Copy(void* Dest, const void* Src) = 0;
	int32 GetSize() const { return Size; }
	int32 GetAlignment() const { return Alignment; }
	const int32 Size;
	const int32 Alignment;
};

class COREUOBJECT_API UScriptStruct : public UStruct
{
	DECLARE_INTRINSIC_CLASS(UScriptStruct, UStruct)
	using UStruct::UStruct;

	template<class CPPSTRUCT>
	struct TCppStructOps final : ICppStructOps
	{
		TCppStructOps() : ICppStructOps(int32(sizeof(CPPSTRUCT)), int32(alignof(CPPSTRUCT))) {}
		void Construct(void* Dest) override { new (Dest) CPPSTRUCT(); }
		void Destruct(void* Dest) override { static_cast<CPPSTRUCT*>(Dest)->~CPPSTRUCT(); }
		void Copy(void* Dest, const void* Src) override { *static_cast<CPPSTRUCT*>(Dest) = *static_cast<const CPPSTRUCT*>(Src); }
	};

	static void DeferCppStructOps(FName Target, ICppStructOps* InCppStructOps);
	ICppStructOps* GetCppStructOps() const { return CppStructOps; }

	void InitializeStruct(void* Dest) const;
	void DestroyStruct(void* Dest) const;
	void CopyScriptStruct(void* Dest, const void* Src) const;
	bool CompareScriptStruct(const void* A, const void* B) const;

	ICppStructOps* CppStructOps = nullptr;
	uint32 StructFlags = STRUCT_NoFlags;
};

class COREUOBJECT_API UFunction : public UStruct
{
	DECLARE_INTRINSIC_CLASS(UFunction, UStruct)
	using UStruct::UStruct;

	typedef TFunction<void(UObject* Self, void* Parms)> FScriptBody;

	UClass* GetOwnerClass() const;
	UProperty* GetReturnProperty() const;
	bool HasAnyFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) != 0; }
	bool HasAllFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) == Flags; }
	void Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL);
	FNativeFuncPtr GetNativeFunc() const { return Func; }
	void SetNativeFunc(FNativeFuncPtr InFunc) { Func = InFunc; }

	EFunctionFlags FunctionFlags = FUNC_None;
	uint8 NumParms = 0;
	uint16 ParmsSize = 0;
	uint16 ReturnValueOffset = 0xFFFF;
	uint16 RPCId = 0;
	FNativeFuncPtr Func = nullptr;
	// A body that a content class supplies in place of a native one.
	FScriptBody ScriptBody;
};

class COREUOBJECT_API UDelegateFunction : public UFunction
{
	DECLARE_INTRINSIC_CLASS(UDelegateFunction, UFunction)
	using UFunction::UFunction;
};

class COREUOBJECT_API UEnum : public UField
{
	DECLARE_INTRINSIC_CLASS(UEnum, UField)
	using UField::UField;

	enum class ECppForm { Regular, Namespaced, EnumClass };
	struct FEnumEntry { FName Name; int64 Value; };

	int32 NumEnums() const { return Names.Num(); }
	FName GetNameByIndex(int32 Index) const;
	FString GetNameStringByIndex(int32 Index) const;
	int64 GetValueByIndex(int32 Index) const;
	int32 GetIndexByValue(int64 Value) const;
	int32 GetIndexByName(FName InName) const;
	FName GetNameByValue(int64 Value) const;
	FString GetNameStringByValue(int64 Value) const;
	int64 GetValueByName(FName InName) const;
	bool IsValidEnumValue(int64 Value) const { return GetIndexByValue(Value) != -1; }
	int64 GetMaxEnumValue() const;

	TArray<FEnumEntry> Names;
	FString CppType;
	ECppForm CppForm = ECppForm::Regular;
};

class COREUOBJECT_API UClass : public UStruct
{
	DECLARE_INTRINSIC_CLASS(UClass, UStruct)
	using UStruct::UStruct;

	typedef void (*ClassConstructorType)(const FObjectInitializer&);

	UClass* GetSuperClass() const { return static_cast<UClass*>(SuperStruct); }
	bool HasAnyClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) != 0; }
	bool HasAllClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) == Flags; }
	FName GetConfigName() const { return ClassConfigName; }

	UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
	template<class T> T* GetDefaultObject() const { return static_cast<T*>(GetDefaultObject()); }
	FName GetDefaultObjectName() const;

	UFunction* FindFunctionByName(FName InName, bool bIncludeSuper = true) const;
	void AddFunctionToFunctionMap(UFunction* Function, FName FuncName);
	void AddNativeFunction(const ANSICHAR* InName, FNativeFuncPtr InPointer);
	FNativeFuncPtr FindNativeFunction(FName InName) const;

	void Link() override;

	EClassFlags ClassFlags = CLASS_None;
	FName ClassConfigName;
	ClassConstructorType ClassConstructor = nullptr;
	mutable UObject* ClassDefaultObject = nullptr;
	// Runs on a content class's default object when it is made, after the parent's values are copied.
	TFunction<void(UObject*)> ContentDefaults;

	struct FNativeFunctionLookup { FName Name; FNativeFuncPtr Pointer; };
	TArray<FNativeFunctionLookup> NativeFunctionLookupTable;
	TMap<FName, UFunction*> FuncMap;
	// Replicated properties of this class and its bases, indexed by each property's RepIndex.
	TArray<UProperty*> ClassReps;
};

template<class T>
T* GetMutableDefault() { return T::StaticClass()->template GetDefaultObject<T>(); }
template<class T>
const T* GetDefault() { return T::StaticClass()->template GetDefaultObject<T>(); }

template<class T>
UEnum* StaticEnum();
template<class T>
UScriptStruct* StaticStruct();

// The reflected struct of a type: the struct's own StaticStruct, or the engine's record of a core type.
template<class T>
struct TBaseStructure
{
	static UScriptStruct* Get() { return T::StaticStruct(); }
};
