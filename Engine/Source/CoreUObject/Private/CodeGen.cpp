// Builds reflection objects from the tables in generated code, and keeps the queues that static
// initialisation fills until the engine processes them at start-up.
#include "UObject/GeneratedCppIncludes.h"
#include "Misc/StaticRegistrationLog.h"
#include <vector>

// Turns static tables and registration records into live reflection objects. Registrar
// constructors run during static initialisation and mostly just queue a function pointer;
// ProcessNewlyLoadedUObjects later drains the queues in dependency order. Class objects come in
// two stages: GetPrivateStaticClassBody makes a bare shell with its native functions, and
// ConstructUClass later adds properties and functions and links it. The other Construct functions
// follow one pattern: create the object, publish it through the out parameter, then fill it in.
ICppStructOps* FindDeferredCppStructOps(FName Target);

namespace
{
	// Holds functions rather than objects, so nothing is built while static initialisers are still
	// running.
	struct FDeferredQueues
	{
		std::vector<UClass* (*)()> ClassShells;
		std::vector<UEnum* (*)()> Enums;
		std::vector<UScriptStruct* (*)()> Structs;
		std::vector<UClass* (*)()> Classes;
	};

	// Built on first use, because registrars in other source files may run before this file's own
	// statics would be initialised.
	FDeferredQueues& Queues()
	{
		static FDeferredQueues Instance;
		return Instance;
	}

	// Reflected names drop the one-letter engine prefix of classes and structs.
	const TCHAR* WithoutPrefix(const TCHAR* Name)
	{
		// "AActor" becomes "Actor". The first character is dropped without looking at it, while
		// null, empty and one-character names pass unchanged.
		return (Name && Name[0] && Name[1]) ? Name + 1 : Name;
	}
}

FClassRegistration::FClassRegistration(UClass* (*InStaticClass)(), const TCHAR* InName, SIZE_T, uint32)
{
	FStaticRegistrationLog::Record("Class", WithoutPrefix(InName));
	Queues().ClassShells.push_back(InStaticClass);
}

// Queues the function that builds the full class; the shell is queued separately by
// FClassRegistration.
FCompiledInDefer::FCompiledInDefer(UClass* (*InRegister)(), UClass* (*)(), const TCHAR*, const TCHAR* Name)
{
	FStaticRegistrationLog::Record("DeferredClass", WithoutPrefix(Name));
	Queues().Classes.push_back(InRegister);
}

FCompiledInDeferStruct::FCompiledInDeferStruct(UScriptStruct* (*InRegister)(), const TCHAR*, const TCHAR* Name)
{
	FStaticRegistrationLog::Record("DeferredStruct", Name);
	Queues().Structs.push_back(InRegister);
}

// Stored at once instead of queued, so the operations are in place when ConstructUScriptStruct
// looks them up. Name must match the struct's NameUTF8, since that is the key used there.
FCompiledInDeferStructOps::FCompiledInDeferStructOps(const TCHAR* Name, ICppStructOps* Ops)
{
	FStaticRegistrationLog::Record("StructOps", Name);
	UScriptStruct::DeferCppStructOps(FName(Name), Ops);
}

FCompiledInDeferEnum::FCompiledInDeferEnum(UEnum* (*InRegister)(), const TCHAR*, const TCHAR* Name)
{
	FStaticRegistrationLog::Record("DeferredEnum", Name);
	Queues().Enums.push_back(InRegister);
}

FName UE4CodeGen_Private::RegisterNameConstant(const TCHAR* Name)
{
	FStaticRegistrationLog::Record("Name", Name);
	return FName(Name);
}

// Can be called again after more registrations arrive: each queue is emptied when taken, so a
// later call handles just the new entries.
void ProcessNewlyLoadedUObjects()
{
	FDeferredQueues& Pending = Queues();
	// Class objects first, so that every reference between types resolves; then enums, structs and the
	// full class data, and last the default objects.
	std::vector<UClass* (*)()> Shells;
	// Swapping into a local also keeps the loop valid if a called function adds to the queue,
	// since that would otherwise invalidate the iteration.
	Shells.swap(Pending.ClassShells);
	for (auto StaticClassFunc : Shells)
	{
		StaticClassFunc();
	}
	std::vector<UEnum* (*)()> Enums;
	Enums.swap(Pending.Enums);
	for (auto Register : Enums)
	{
		Register();
	}
	std::vector<UScriptStruct* (*)()> Structs;
	Structs.swap(Pending.Structs);
	for (auto Register : Structs)
	{
		Register();
	}
	std::vector<UClass* (*)()> Classes;
	Classes.swap(Pending.Classes);
	std::vector<UClass*> Constructed;
	for (auto Register : Classes)
	{
		// Kept so that default objects can wait until the whole batch is constructed; a
		// constructor run earlier could meet classes without their properties.
		Constructed.push_back(Register());
	}
	for (UClass* Class : Constructed)
	{
		// Tested here rather than when queued, because ConstructUClass adds flags from its
		// parameters and the super.
		if (!Class->HasAnyClassFlags(CLASS_Abstract))
		{
			Class->GetDefaultObject();
		}
	}
}

// Makes the shell only: size, flags, constructor and super, but no properties and no linking,
// which are left to ConstructUClass.
void GetPrivateStaticClassBody(const TCHAR* PackageName, const TCHAR* Name, UClass*& ReturnClass, void (*RegisterNativeFunc)(),
	uint32 InSize, uint32 InAlignment, EClassFlags InClassFlags, const TCHAR* InConfigName,
	UClass::ClassConstructorType InClassConstructor, UClass* (*InSuperClassFn)())
{
	UPackage* Package = CreatePackage(nullptr, PackageName);
	Package->PackageFlags |= PKG_CompiledIn;
	// Assigned before the super is requested, since the super check below compares against it.
	ReturnClass = new UClass(EInternalObjectConstruction::Intrinsic, UClass::StaticClass(), FName(Name), Package, RF_Public | RF_MarkAsRootSet);
	ReturnClass->PropertiesSize = int32(InSize);
	ReturnClass->MinAlignment = int32(InAlignment);
	ReturnClass->ClassFlags = InClassFlags | CLASS_Native;
	ReturnClass->ClassConfigName = FName(InConfigName);
	ReturnClass->ClassConstructor = InClassConstructor;
	UClass* Super = InSuperClassFn();
	// A class that reports itself as its super is a root. Storing the pointer would make walks up
	// the hierarchy loop forever.
	ReturnClass->SuperStruct = Super == ReturnClass ? nullptr : Super;
	// Fills the native table at the shell stage, because ConstructUFunction later searches it by
	// name.
	RegisterNativeFunc();
}

void FNativeFunctionRegistrar::RegisterFunctions(UClass* Class, const FNameNativePtrPair* InArray, int32 NumFunctions)
{
	for (int32 Index = 0; Index < NumFunctions; ++Index)
	{
		Class->AddNativeFunction(InArray[Index].NameUTF8, InArray[Index].Pointer);
	}
}

namespace UE4CodeGen_Private
{
	// T selects both the C++ type and, through StaticClass, the reflected class, so the two can't
	// disagree.
	template<class T>
	static T* NewField(UObject* Outer, const ANSICHAR* Name)
	{
		return new T(EInternalObjectConstruction::Intrinsic, T::StaticClass(), FName(Name), Outer, RF_Public | RF_MarkAsRootSet);
	}

	// Picks only the C++ type; the fields specific to a kind are filled in by the second switch in
	// ConstructUProperty.
	static UProperty* NewPropertyOfKind(UObject* Outer, const FPropertyParams& Params)
	{
		switch (Params.Kind)
		{
		case EPropertyKind::Bool: return NewField<UBoolProperty>(Outer, Params.Name);
		case EPropertyKind::Byte: return NewField<UByteProperty>(Outer, Params.Name);
		case EPropertyKind::Int8: return NewField<UInt8Property>(Outer, Params.Name);
		case EPropertyKind::Int16: return NewField<UInt16Property>(Outer, Params.Name);
		case EPropertyKind::Int: return NewField<UIntProperty>(Outer, Params.Name);
		case EPropertyKind::Int64: return NewField<UInt64Property>(Outer, Params.Name);
		case EPropertyKind::UInt16: return NewField<UUInt16Property>(Outer, Params.Name);
		case EPropertyKind::UInt32: return NewField<UUInt32Property>(Outer, Params.Name);
		case EPropertyKind::UInt64: return NewField<UUInt64Property>(Outer, Params.Name);
		case EPropertyKind::Float: return NewField<UFloatProperty>(Outer, Params.Name);
		case EPropertyKind::Double: return NewField<UDoubleProperty>(Outer, Params.Name);
		case EPropertyKind::Name: return NewField<UNameProperty>(Outer, Params.Name);
		case EPropertyKind::Str: return NewField<UStrProperty>(Outer, Params.Name);
		case EPropertyKind::Object: return NewField<UObjectProperty>(Outer, Params.Name);
		case EPropertyKind::WeakObject: return NewField<UWeakObjectProperty>(Outer, Params.Name);
		case EPropertyKind::Class: return NewField<UClassProperty>(Outer, Params.Name);
		case EPropertyKind::Struct: return NewField<UStructProperty>(Outer, Params.Name);
		case EPropertyKind::Array: return NewField<UArrayProperty>(Outer, Params.Name);
		case EPropertyKind::Enum: return NewField<UEnumProperty>(Outer, Params.Name);
		case EPropertyKind::MulticastDelegate: return NewField<UMulticastDelegateProperty>(Outer, Params.Name);
		}
		checkNoEntry();
		return nullptr;
	}

	// Creates the property, sets what all kinds share, then resolves the types it refers to. It
	// doesn't attach the property to its outer; AddProperties does that for struct members.
	UProperty* ConstructUProperty(UObject* Outer, const FPropertyParams& Params)
	{
		UProperty* Property = NewPropertyOfKind(Outer, Params);
		Property->PropertyFlags = Params.Flags;
		Property->Offset_Internal = Params.Offset;
		Property->ArrayDim = Params.ArrayDim;
		Property->TypeOps = Params.Ops;
		// A property without type operations counts as one byte wide until a case below says
		// otherwise.
		Property->ElementSize = Params.Ops ? Params.Ops->Size : 1;
		if (Params.RepNotifyFunc)
		{
			Property->RepNotifyFunc = FName(Params.RepNotifyFunc);
		}
		switch (Params.Kind)
		{
		case EPropertyKind::Bool:
		{
			UBoolProperty* Bool = static_cast<UBoolProperty*>(Property);
			// A bitfield has no address, so its place can't come from an offset in the tables and
			// has to be measured.
			if (Params.SetBitFunc)
			{
				// A bitfield: find the bit by setting it on a zeroed container, as the engine does.
				TArray<uint8> Scratch;
				// All bytes must start at zero, as the search takes the first non-zero one for the
				// flag. ContainerSize has to cover the whole container, because the setter writes
				// into this buffer as if it were one.
				Scratch.SetNumZeroed(Params.ContainerSize);
				Params.SetBitFunc(Scratch.GetData());
				for (int32 Index = 0; Index < Scratch.Num(); ++Index)
				{
					if (Scratch[Index])
					{
						// If the setter leaves 0x04 in byte 17, the offset becomes 17, replacing
						// Params.Offset, and both masks become 0x04.
						Bool->Offset_Internal = Index;
						Bool->FieldMask = Scratch[Index];
						Bool->ByteMask = Scratch[Index];
						break;
					}
				}
				Bool->ElementSize = 1;
			}
			else
			{
				// A plain bool owns its whole byte, so the mask covers all bits.
				Bool->FieldMask = 0xFF;
				Bool->ByteMask = 0xFF;
			}
			break;
		}
		case EPropertyKind::Byte:
			// Null is valid here and means a plain number rather than an enum value.
			static_cast<UByteProperty*>(Property)->Enum = Params.EnumFunc ? Params.EnumFunc() : nullptr;
			break;
		case EPropertyKind::Object:
		case EPropertyKind::WeakObject:
			// Without a class function the property accepts any object.
			static_cast<UObjectPropertyBase*>(Property)->PropertyClass = Params.ClassFunc ? Params.ClassFunc() : UObject::StaticClass();
			break;
		case EPropertyKind::Class:
			static_cast<UClassProperty*>(Property)->PropertyClass = UClass::StaticClass();
			// PropertyClass describes the value, which is itself a class object; MetaClass holds
			// the base class the tables name for it, or UObject if none.
			static_cast<UClassProperty*>(Property)->MetaClass = Params.MetaClassFunc ? Params.MetaClassFunc() : UObject::StaticClass();
			break;
		case EPropertyKind::Struct:
			static_cast<UStructProperty*>(Property)->Struct = Params.StructFunc();
			break;
		case EPropertyKind::Array:
			// The element property has the array property as its outer and isn't added as a child,
			// so it never shows up in the owner's property chain. Nested kinds recurse through
			// here; Inner must be set.
			static_cast<UArrayProperty*>(Property)->Inner = ConstructUProperty(Property, *Params.Inner);
			break;
		case EPropertyKind::Enum:
		{
			UEnumProperty* EnumProperty = static_cast<UEnumProperty*>(Property);
			EnumProperty->Enum = Params.EnumFunc();
			// The cast is unchecked, so Inner has to describe one of the numeric kinds.
			EnumProperty->UnderlyingProp = static_cast<UNumericProperty*>(ConstructUProperty(Property, *Params.Inner));
			break;
		}
		case EPropertyKind::MulticastDelegate:
			static_cast<UMulticastDelegateProperty*>(Property)->SignatureFunction = Params.SignatureFunc();
			break;
		default:
			break;
		}
		return Property;
	}

	static void AddProperties(UStruct* Owner, const FPropertyParams* const* Properties, int32 NumProperties)
	{
		for (int32 Index = 0; Index < NumProperties; ++Index)
		{
			Owner->AddChild(ConstructUProperty(Owner, *Properties[Index]));
		}
	}

	// The outer may be a class or something else, such as a package; only a class can supply a
	// native function pointer.
	void ConstructUFunction(UFunction*& OutFunction, const FFunctionParams& Params)
	{
		UObject* Outer = Params.OuterFunc();
		UFunction* Function = Params.bIsDelegate ? NewField<UDelegateFunction>(Outer, Params.Name) : NewField<UFunction>(Outer, Params.Name);
		// Published before the properties are built, so that code reached while building them can
		// already see the function.
		OutFunction = Function;
		Function->FunctionFlags = Params.FunctionFlags;
		Function->ParmsSize = uint16(Params.ParmsSize);
		Function->PropertiesSize = Params.ParmsSize;
		AddProperties(Function, Params.Properties, Params.NumProperties);
		Function->Link();
		// Runs after Link, which is what fills PropertyLink. A return property that also carries
		// CPF_Parm is counted in NumParms.
		for (UProperty* Property = Function->PropertyLink; Property; Property = Property->PropertyLinkNext)
		{
			if (Property->HasAnyPropertyFlags(CPF_Parm))
			{
				++Function->NumParms;
			}
			if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
			{
				Function->ReturnValueOffset = uint16(Property->GetOffset_ForInternal());
			}
		}
		if (Outer->IsA(UClass::StaticClass()))
		{
			UClass* OwnerClass = static_cast<UClass*>(Outer);
			if (Function->HasAnyFunctionFlags(FUNC_Native))
			{
				// Searches this class's own table, not the super's. The shell must have registered
				// its functions already, or the lookup gives null.
				Function->SetNativeFunc(OwnerClass->FindNativeFunction(Function->GetFName()));
			}
		}
	}

	// Completes the shell in place, so pointers to the class taken earlier stay valid.
	void ConstructUClass(UClass*& OutClass, const FClassParams& Params)
	{
		UClass* Class = Params.ClassNoRegisterFunc();
		OutClass = Class;
		// Makes repeated calls harmless. The flag is set before any dependency is built, so a
		// property or function that leads back here gets the class as it is instead of recursing
		// without end.
		if (Class->HasAnyClassFlags(CLASS_Constructed))
		{
			return;
		}
		Class->ClassFlags = Class->ClassFlags | CLASS_Constructed;
		if (Params.SuperConstructFunc)
		{
			// The super must be complete first, because Link copies its property chain,
			// replication list and inherited flags.
			Params.SuperConstructFunc();
		}
		Params.PackageFunc();
		// Added to the flags of the shell, which keeps CLASS_Native and CLASS_Constructed.
		Class->ClassFlags = Class->ClassFlags | Params.ClassFlags;
		if (Params.ClassConfigNameUTF8)
		{
			Class->ClassConfigName = FName(Params.ClassConfigNameUTF8);
		}
		AddProperties(Class, Params.Properties, Params.NumProperties);
		uint16 NextRPCId = 0;
		for (int32 Index = 0; Index < Params.NumFunctions; ++Index)
		{
			UFunction* Function = Params.FunctionLinkArray[Index].CreateFuncPtr();
			// Functions join the same Children list as the properties; UStruct::Link skips them by
			// type. The map entry is what FindFunctionByName searches.
			Class->AddChild(Function);
			Class->AddFunctionToFunctionMap(Function, Function->GetFName());
			if (Function->HasAnyFunctionFlags(FUNC_Net))
			{
				// Ids start at 1 and count net functions in table order: if the second and third
				// of three are net, they get 1 and 2. Reordering the table changes the ids.
				Function->RPCId = ++NextRPCId;
			}
		}
		Class->Link();
	}

	void ConstructUScriptStruct(UScriptStruct*& OutStruct, const FStructParams& Params)
	{
		UObject* Outer = Params.OuterFunc();
		UScriptStruct* Struct = NewField<UScriptStruct>(Outer, Params.NameUTF8);
		OutStruct = Struct;
		// Set before Link, which joins the super's chain to this one.
		Struct->SuperStruct = Params.SuperFunc ? Params.SuperFunc() : nullptr;
		Struct->PropertiesSize = Params.SizeOf;
		Struct->MinAlignment = Params.AlignOf;
		Struct->StructFlags = Params.StructFlags;
		// Null when no operations were registered under this name; the struct is then initialised,
		// copied and destroyed through its properties.
		Struct->CppStructOps = FindDeferredCppStructOps(FName(Params.NameUTF8));
		AddProperties(Struct, Params.Properties, Params.NumProperties);
		Struct->Link();
	}

	void ConstructUEnum(UEnum*& OutEnum, const FEnumParams& Params)
	{
		UEnum* Enum = NewField<UEnum>(Params.OuterFunc(), Params.NameUTF8);
		OutEnum = Enum;
		Enum->CppType = FString(Params.CppTypeUTF8);
		Enum->CppForm = Params.CppForm;
		// Table order becomes the index order that GetNameByIndex and GetIndexByValue work with.
		for (int32 Index = 0; Index < Params.NumEnumerators; ++Index)
		{
			Enum->Names.Add(UEnum::FEnumEntry{FName(Params.Enumerators[Index].NameUTF8), Params.Enumerators[Index].Value});
		}
	}

	void ConstructUPackage(UPackage*& OutPackage, const FPackageParams& Params)
	{
		UPackage* Package = CreatePackage(nullptr, *FString(Params.NameUTF8));
		OutPackage = Package;
		// Flags are added, not assigned, because the package may already exist:
		// GetPrivateStaticClassBody also asks for its package by name.
		Package->PackageFlags |= Params.PackageFlags | PKG_CompiledIn;
		for (int32 Index = 0; Index < Params.NumSingletons; ++Index)
		{
			// Called once the package is published, so these functions can use it as an outer.
			Params.SingletonFuncArray[Index]();
		}
	}
}
