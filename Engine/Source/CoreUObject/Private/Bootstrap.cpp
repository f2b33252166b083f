// The class objects of the object system's own classes. They are made together on first use, because
// each of them is itself an object whose class is one of them.
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

// Builds the class objects for the object system's own types in one pass and hands them out by
// index. The first StaticClass call below reaches Get, whose static table runs CreateAll; later
// calls just read a slot. CreateAll first allocates the package and the class objects with no
// class set, then fills in class, super, size, constructor and flags once all the pointers exist.
// The enum, the entry table and the finished array share one order, so an enumerator serves as
// index into both arrays.
struct FObjectBootstrap
{
	// The values index Entries and Classes, so a new enumerator needs its table row at the same
	// position. Count must stay last: it sizes both arrays and also stands for "no super" in a
	// row.
	enum EIntrinsic
	{
		Object, Field, Struct, ScriptStruct, Function, DelegateFunction, Enum, Class, Package,
		Property, NumericProperty, Int8Property, Int16Property, IntProperty, Int64Property, UInt16Property,
		UInt32Property, UInt64Property, FloatProperty, DoubleProperty, ByteProperty, BoolProperty, NameProperty,
		StrProperty, ObjectPropertyBase, ObjectProperty, WeakObjectProperty, ClassProperty, StructProperty,
		ArrayProperty, EnumProperty, MulticastDelegateProperty,
		Count
	};

	struct FEntry
	{
		const TCHAR* Name;
		// Index of the super class in the same table, or Count for the root.
		EIntrinsic Super;
		uint32 Size;
		uint32 Alignment;
		// Null for a class that can't be instantiated through its class object; CreateAll turns
		// null into CLASS_Abstract.
		UClass::ClassConstructorType Constructor;
	};

	// Which must be a real enumerator below Count, as the index isn't checked.
	static UClass* Get(EIntrinsic Which)
	{
		// The language runs this initialiser once, on the first call. Entering Get again while
		// CreateAll is still running would re-enter the same initialisation, which is undefined,
		// so CreateAll reads its local Classes array instead of asking for StaticClass().
		static UClass** Table = CreateAll();
		return Table[Which];
	}

	// Works in two passes because the references are circular: Object at index 0 needs the class
	// object of Class at index 7, which in turn descends from Object through Struct and Field.
	static UClass** CreateAll()
	{
		// Static storage, since the returned pointer is kept by Get after this function ends.
		static UClass* Classes[Count] = {};
		// Rows must follow the order of EIntrinsic. Int8Property, for example, is row 11 and names
		// NumericProperty, row 10, as its super, so it gets Classes[10] as SuperStruct.
		static const FEntry Entries[Count] = {
			{TEXT("Object"), Count, sizeof(UObject), alignof(UObject), &UObject::__DefaultConstructor},
			{TEXT("Field"), Object, sizeof(UField), alignof(UField), nullptr},
			{TEXT("Struct"), Field, sizeof(UStruct), alignof(UStruct), nullptr},
			{TEXT("ScriptStruct"), Struct, sizeof(UScriptStruct), alignof(UScriptStruct), nullptr},
			{TEXT("Function"), Struct, sizeof(UFunction), alignof(UFunction), nullptr},
			{TEXT("DelegateFunction"), Function, sizeof(UDelegateFunction), alignof(UDelegateFunction), nullptr},
			{TEXT("Enum"), Field, sizeof(UEnum), alignof(UEnum), nullptr},
			{TEXT("Class"), Struct, sizeof(UClass), alignof(UClass), nullptr},
			{TEXT("Package"), Object, sizeof(UPackage), alignof(UPackage), nullptr},
			{TEXT("Property"), Field, sizeof(UProperty), alignof(UProperty), nullptr},
			{TEXT("NumericProperty"), Property, sizeof(UNumericProperty), alignof(UNumericProperty), nullptr},
			{TEXT("Int8Property"), NumericProperty, sizeof(UInt8Property), alignof(UInt8Property), nullptr},
			{TEXT("Int16Property"), NumericProperty, sizeof(UInt16Property), alignof(UInt16Property), nullptr},
			{TEXT("IntProperty"), NumericProperty, sizeof(UIntProperty), alignof(UIntProperty), nullptr},
			{TEXT("Int64Property"), NumericProperty, sizeof(UInt64Property), alignof(UInt64Property), nullptr},
			{TEXT("UInt16Property"), NumericProperty, sizeof(UUInt16Property), alignof(UUInt16Property), nullptr},
			{TEXT("UInt32Property"), NumericProperty, sizeof(UUInt32Property), alignof(UUInt32Property), nullptr},
			{TEXT("UInt64Property"), NumericProperty, sizeof(UUInt64Property), alignof(UUInt64Property), nullptr},
			{TEXT("FloatProperty"), NumericProperty, sizeof(UFloatProperty), alignof(UFloatProperty), nullptr},
			{TEXT("DoubleProperty"), NumericProperty, sizeof(UDoubleProperty), alignof(UDoubleProperty), nullptr},
			{TEXT("ByteProperty"), NumericProperty, sizeof(UByteProperty), alignof(UByteProperty), nullptr},
			{TEXT("BoolProperty"), Property, sizeof(UBoolProperty), alignof(UBoolProperty), nullptr},
			{TEXT("NameProperty"), Property, sizeof(UNameProperty), alignof(UNameProperty), nullptr},
			{TEXT("StrProperty"), Property, sizeof(UStrProperty), alignof(UStrProperty), nullptr},
			{TEXT("ObjectPropertyBase"), Property, sizeof(UObjectProperty), alignof(UObjectProperty), nullptr},
			{TEXT("ObjectProperty"), ObjectPropertyBase, sizeof(UObjectProperty), alignof(UObjectProperty), nullptr},
			{TEXT("WeakObjectProperty"), ObjectPropertyBase, sizeof(UWeakObjectProperty), alignof(UWeakObjectProperty), nullptr},
			{TEXT("ClassProperty"), ObjectProperty, sizeof(UClassProperty), alignof(UClassProperty), nullptr},
			{TEXT("StructProperty"), Property, sizeof(UStructProperty), alignof(UStructProperty), nullptr},
			{TEXT("ArrayProperty"), Property, sizeof(UArrayProperty), alignof(UArrayProperty), nullptr},
			{TEXT("EnumProperty"), Property, sizeof(UEnumProperty), alignof(UEnumProperty), nullptr},
			{TEXT("MulticastDelegateProperty"), Property, sizeof(UMulticastDelegateProperty), alignof(UMulticastDelegateProperty), nullptr},
		};
		// The package is made before the classes because they take it as their outer. Its own
		// class is passed as null here, as no class object exists yet, and is set at the end.
		UPackage* CorePackage = new UPackage(EInternalObjectConstruction::Intrinsic, nullptr, FName(TEXT("/Script/CoreUObject")), nullptr, RF_Public | RF_MarkAsRootSet);
		CorePackage->PackageFlags = PKG_CompiledIn;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// The class argument is null for the same reason; this pass only makes the addresses
			// available.
			Classes[Index] = new UClass(EInternalObjectConstruction::Intrinsic, nullptr, FName(Entries[Index].Name), CorePackage, RF_Public | RF_MarkAsRootSet);
		}
		// Starts only after the first pass is complete, so a row may refer to any other row,
		// earlier or later.
		for (int32 Index = 0; Index < Count; ++Index)
		{
			UClass* Intrinsic = Classes[Index];
			// This includes the class object of Class itself, whose class is therefore itself.
			Intrinsic->ClassPrivate = Classes[Class];
			// Only Object has Count here and ends up without a super, which is what stops walks
			// such as UStruct::IsChildOf.
			Intrinsic->SuperStruct = Entries[Index].Super == Count ? nullptr : Classes[Entries[Index].Super];
			Intrinsic->PropertiesSize = int32(Entries[Index].Size);
			Intrinsic->MinAlignment = int32(Entries[Index].Alignment);
			Intrinsic->ClassConstructor = Entries[Index].Constructor;
			// CLASS_Constructed marks these as finished, so ConstructUClass would return early for
			// them. Object is the one row with a constructor; the rest become abstract, and
			// ProcessNewlyLoadedUObjects makes no default objects for abstract classes.
			Intrinsic->ClassFlags = CLASS_Native | CLASS_Intrinsic | CLASS_Constructed | CLASS_RequiredAPI
				| (Entries[Index].Constructor ? CLASS_None : CLASS_Abstract);
			// UClass::Link copies the super's config name into a class that has none, so this is
			// the fallback at the root of the hierarchy.
			Intrinsic->ClassConfigName = FName(TEXT("Engine"));
		}
		// Closes the last gap left by the null class passed when the package was made.
		CorePackage->ClassPrivate = Classes[Package];
		return Classes;
	}
};

// Whichever of these accessors is called first builds the whole table, so they may be called in
// any order.
UClass* UObject::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::Object); }
UClass* UField::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::Field); }
UClass* UStruct::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::Struct); }
UClass* UScriptStruct::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::ScriptStruct); }
UClass* UFunction::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::Function); }
UClass* UDelegateFunction::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::DelegateFunction); }
UClass* UEnum::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::Enum); }
UClass* UClass::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::Class); }
UClass* UPackage::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::Package); }
UClass* UProperty::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::Property); }
UClass* UNumericProperty::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::NumericProperty); }
// The leading U is the class prefix, so this is the signed 8-bit property, not an unsigned one.
UClass* UInt8Property::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::Int8Property); }
// Signed as well: UInt16Property maps to Int16Property. The enumerator spelled UInt16Property
// belongs to UUInt16Property below, and mixing the two still compiles.
UClass* UInt16Property::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::Int16Property); }
UClass* UIntProperty::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::IntProperty); }
UClass* UInt64Property::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::Int64Property); }
// The doubled U marks the unsigned types: prefix plus UInt16Property.
UClass* UUInt16Property::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::UInt16Property); }
UClass* UUInt32Property::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::UInt32Property); }
UClass* UUInt64Property::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::UInt64Property); }
UClass* UFloatProperty::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::FloatProperty); }
UClass* UDoubleProperty::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::DoubleProperty); }
UClass* UByteProperty::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::ByteProperty); }
UClass* UBoolProperty::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::BoolProperty); }
UClass* UNameProperty::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::NameProperty); }
UClass* UStrProperty::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::StrProperty); }
UClass* UObjectPropertyBase::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::ObjectPropertyBase); }
UClass* UObjectProperty::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::ObjectProperty); }
UClass* UWeakObjectProperty::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::WeakObjectProperty); }
UClass* UClassProperty::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::ClassProperty); }
UClass* UStructProperty::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::StructProperty); }
UClass* UArrayProperty::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::ArrayProperty); }
UClass* UEnumProperty::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::EnumProperty); }
UClass* UMulticastDelegateProperty::StaticClass() { return FObjectBootstrap::Get(FObjectBootstrap::MulticastDelegateProperty); }

// Generated class construction asks for its base's construction function; UObject's is the intrinsic.
COREUOBJECT_API UClass* Z_Construct_UClass_UObject()
{
	return UObject::StaticClass();
}

// For classes built by ConstructUClass, the no-register function supplies the bare class object
// that is then filled in. UObject has no such separate stage, so both functions return the same
// finished object.
COREUOBJECT_API UClass* Z_Construct_UClass_UObject_NoRegister()
{
	return UObject::StaticClass();
}
