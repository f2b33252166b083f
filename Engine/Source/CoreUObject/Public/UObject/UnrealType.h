// Reflected properties: where a value lives inside its container and how to make, copy, compare and
// destroy it. Typed operations come from the generated code, which knows the C++ type of each member.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/WeakObjectPtr.h"
#include <type_traits>

// Operations on one value of a property's C++ type.
struct FPropertyTypeOps
{
	// Size in bytes of one value, as sizeof gives it; a fixed C array is described by the
	// property's ArrayDim, not here.
	int32 Size;
	int32 Alignment;
	// Builds a value in raw memory, so Dest must hold no live value yet. Each constructed value
	// needs one Destruct before its memory is reused or freed.
	void (*Construct)(void* Dest);
	void (*Destruct)(void* Dest);
	// Assigns rather than constructs: Dest must already hold a constructed value, otherwise a type
	// that owns memory would release garbage.
	void (*Copy)(void* Dest, const void* Src);
	// Null when the type has no equality; the property then compares by its reflected layout.
	bool (*Identical)(const void* A, const void* B);
	// Array properties only.
	int32 (*ArrayNum)(const void* Array);
	// Points into the array's own storage, so the result is stale once ArraySetNum or anything
	// else resizes that array.
	void* (*ArrayElement)(void* Array, int32 Index);
	void (*ArraySetNum)(void* Array, int32 NewNum);
};

namespace PropertyTypeOpsDetail
{
	// The fallback answer is false. The specialisation below is chosen only when comparing two
	// const T values compiles; when it does not, substitution fails quietly and this one remains.
	template<class T, class = void> struct THasEquality : std::false_type {};
	template<class T> struct THasEquality<T, decltype(void(std::declval<const T&>() == std::declval<const T&>()))> : std::true_type {};

	template<class T> struct TIsArray : std::false_type {};
	template<class E, class A> struct TIsArray<TArray<E, A>> : std::true_type {};

	// Arrays compare element by element through their inner property, so they take no typed equality
	// (their element type may have none).
	template<class T>
	struct TUsesTypedEquality : std::integral_constant<bool, THasEquality<T>::value && !TIsArray<T>::value> {};

	// Two overloads split on the same condition, so exactly one exists for a given T. The
	// comparison is then never instantiated for a type without operator==, where it would not
	// compile.
	template<class T>
	typename std::enable_if<TUsesTypedEquality<T>::value, bool (*)(const void*, const void*)>::type EqualityOf()
	{
		return [](const void* A, const void* B) -> bool { return bool(*static_cast<const T*>(A) == *static_cast<const T*>(B)); };
	}
	template<class T>
	typename std::enable_if<!TUsesTypedEquality<T>::value, bool (*)(const void*, const void*)>::type EqualityOf() { return nullptr; }

	// Types that are not arrays get null for all three array operations, so callers must know they
	// hold an array property before calling them.
	template<class T>
	struct TArrayAccess
	{
		// Reads as a function without parameters that returns a pointer to a function taking const
		// void* and returning int32. The two below follow the same pattern.
		static int32 (*NumOf())(const void*) { return nullptr; }
		static void* (*ElementOf())(void*, int32) { return nullptr; }
		static void (*SetNumOf())(void*, int32) { return nullptr; }
	};
	template<class E, class A>
	struct TArrayAccess<TArray<E, A>>
	{
		// The lambdas capture nothing, which is what lets them convert to the plain function
		// pointers kept in FPropertyTypeOps.
		static int32 (*NumOf())(const void*) { return [](const void* Array) -> int32 { return static_cast<const TArray<E, A>*>(Array)->Num(); }; }
		static void* (*ElementOf())(void*, int32) { return [](void* Array, int32 Index) -> void* { return &(*static_cast<TArray<E, A>*>(Array))[Index]; }; }
		static void (*SetNumOf())(void*, int32) { return [](void* Array, int32 NewNum) { static_cast<TArray<E, A>*>(Array)->SetNum(NewNum); }; }
	};
}

template<class T>
struct TPropertyTypeOps
{
	static const FPropertyTypeOps* Get()
	{
		// One table per type, built on first use and kept until the program ends, so properties
		// can hold a bare pointer to it. The initialisers are positional and must stay in the
		// member order of FPropertyTypeOps. T() value-initialises, so an int32 starts at zero.
		static const FPropertyTypeOps Ops = {
			int32(sizeof(T)), int32(alignof(T)),
			[](void* Dest) { new (Dest) T(); },
			[](void* Dest) { static_cast<T*>(Dest)->~T(); },
			[](void* Dest, const void* Src) { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); },
			PropertyTypeOpsDetail::EqualityOf<T>(),
			PropertyTypeOpsDetail::TArrayAccess<T>::NumOf(),
			PropertyTypeOpsDetail::TArrayAccess<T>::ElementOf(),
			PropertyTypeOpsDetail::TArrayAccess<T>::SetNumOf(),
		};
		return &Ops;
	}
};

// Describes one member of a reflected struct without holding any value itself: each operation gets
// the memory to work on from the caller. Offset_Internal leads from the container to the value,
// and TypeOps supplies the operations of the C++ type.
class COREUOBJECT_API UProperty : public UField
{
	DECLARE_INTRINSIC_CLASS(UProperty, UField)
	using UField::UField;

	int32 GetOffset_ForInternal() const { return Offset_Internal; }
	// Covers the whole fixed array: ArrayDim 4 with ElementSize 12 gives 48 bytes.
	int32 GetSize() const { return ArrayDim * ElementSize; }
	// True when at least one of the given flags is set, and so false for CPF_None.
	// HasAllPropertyFlags needs every one of them and is true for CPF_None.
	bool HasAnyPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) != 0; }
	bool HasAllPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) == Flags; }

	// Steps from the start of the container to one element: offset 16, element size 4 and index 2
	// give byte 24. ContainerPtr must be the start of an object or struct that has this property,
	// and ArrayIndex must lie between 0 and ArrayDim - 1, as neither is checked.
	template<class ValueType = void>
	ValueType* ContainerPtrToValuePtr(void* ContainerPtr, int32 ArrayIndex = 0) const
	{
		return reinterpret_cast<ValueType*>(static_cast<uint8*>(ContainerPtr) + Offset_Internal + ElementSize * ArrayIndex);
	}
	template<class ValueType = void>
	const ValueType* ContainerPtrToValuePtr(const void* ContainerPtr, int32 ArrayIndex = 0) const
	{
		return reinterpret_cast<const ValueType*>(static_cast<const uint8*>(ContainerPtr) + Offset_Internal + ElementSize * ArrayIndex);
	}

	// Whole values, all ArrayDim elements; the pointers address the value, not its container.
	virtual void InitializeValue(void* Dest) const;
	virtual void DestroyValue(void* Dest) const;
	virtual void CopyCompleteValue(void* Dest, const void* Src) const;
	virtual bool Identical(const void* A, const void* B) const;

	// The _InContainer forms take the owning object or struct and add the offset themselves.
	// Passing them a value pointer would apply the offset twice.
	void InitializeValue_InContainer(void* Container) const { InitializeValue(ContainerPtrToValuePtr<void>(Container)); }
	void DestroyValue_InContainer(void* Container) const { DestroyValue(ContainerPtrToValuePtr<void>(Container)); }
	// The same offset is applied on both sides, so both containers must have the layout this
	// property belongs to.
	void CopyCompleteValue_InContainer(void* Dest, const void* Src) const
	{
		CopyCompleteValue(ContainerPtrToValuePtr<void>(Dest), ContainerPtrToValuePtr<void>(Src));
	}

	int32 ArrayDim = 1;
	int32 ElementSize = 0;
	EPropertyFlags PropertyFlags = CPF_None;
	uint16 RepIndex = 0;
	FName RepNotifyFunc;
	int32 Offset_Internal = 0;
	// Next link of the chain that starts at UStruct::PropertyLink. It runs on into the super
	// struct's properties, which is how TFieldIterator reaches inherited members without visiting
	// the supers itself.
	UProperty* PropertyLinkNext = nullptr;
	const FPropertyTypeOps* TypeOps = nullptr;
};

// Lets callers read and write a number through int64 or double without knowing its width. The
// defaults describe a plain integer with no enum; the floating-point types and UByteProperty
// override what differs.
class COREUOBJECT_API UNumericProperty : public UProperty
{
	DECLARE_INTRINSIC_CLASS(UNumericProperty, UProperty)
	using UProperty::UProperty;
	virtual bool IsFloatingPoint() const { return false; }
	virtual bool IsInteger() const { return true; }
	virtual UEnum* GetIntPropertyEnum() const { return nullptr; }
	virtual void SetIntPropertyValue(void* Data, int64 Value) const;
	virtual int64 GetSignedIntPropertyValue(const void* Data) const;
	virtual void SetFloatingPointPropertyValue(void* Data, double Value) const;
	virtual double GetFloatingPointPropertyValue(const void* Data) const;
};

// Stamps out one class per C++ number type, with the accessors converting by cast. bFloat drives
// both IsFloatingPoint and IsInteger, so they stay opposites. Narrowing follows the C++ rules:
// 70000 stored in a uint16 becomes 4464, and 2.9 stored in an integer becomes 2. A double must fit
// the integer type once its fraction is dropped.
#define DECLARE_NUMERIC_PROPERTY(TClass, TCppType, bFloat) \
	class COREUOBJECT_API TClass : public UNumericProperty \
	{ \
		DECLARE_INTRINSIC_CLASS(TClass, UNumericProperty) \
		using UNumericProperty::UNumericProperty; \
		typedef TCppType TCppType_; \
		bool IsFloatingPoint() const override { return bFloat; } \
		bool IsInteger() const override { return !bFloat; } \
		void SetIntPropertyValue(void* Data, int64 Value) const override { *static_cast<TCppType*>(Data) = TCppType(Value); } \
		int64 GetSignedIntPropertyValue(const void* Data) const override { return int64(*static_cast<const TCppType*>(Data)); } \
		void SetFloatingPointPropertyValue(void* Data, double Value) const override { *static_cast<TCppType*>(Data) = TCppType(Value); } \
		double GetFloatingPointPropertyValue(const void* Data) const override { return double(*static_cast<const TCppType*>(Data)); } \
		TCppType GetPropertyValue(const void* Data) const { return *static_cast<const TCppType*>(Data); } \
		void SetPropertyValue(void* Data, TCppType Value) const { *static_cast<TCppType*>(Data) = Value; } \
	};

DECLARE_NUMERIC_PROPERTY(UInt8Property, int8, false)
DECLARE_NUMERIC_PROPERTY(UInt16Property, int16, false)
DECLARE_NUMERIC_PROPERTY(UIntProperty, int32, false)
DECLARE_NUMERIC_PROPERTY(UInt64Property, int64, false)
DECLARE_NUMERIC_PROPERTY(UUInt16Property, uint16, false)
DECLARE_NUMERIC_PROPERTY(UUInt32Property, uint32, false)
DECLARE_NUMERIC_PROPERTY(UUInt64Property, uint64, false)
DECLARE_NUMERIC_PROPERTY(UFloatProperty, float, true)
DECLARE_NUMERIC_PROPERTY(UDoubleProperty, double, true)

class COREUOBJECT_API UByteProperty : public UNumericProperty
{
	DECLARE_INTRINSIC_CLASS(UByteProperty, UNumericProperty)
	using UNumericProperty::UNumericProperty;
	// Null for a plain byte; when set, the byte is a value of this enum.
	UEnum* GetIntPropertyEnum() const override { return Enum; }
	// Keeps the low eight bits, so 258 is stored as 2.
	void SetIntPropertyValue(void* Data, int64 Value) const override { *static_cast<uint8*>(Data) = uint8(Value); }
	int64 GetSignedIntPropertyValue(const void* Data) const override { return *static_cast<const uint8*>(Data); }
	uint8 GetPropertyValue(const void* Data) const { return *static_cast<const uint8*>(Data); }
	void SetPropertyValue(void* Data, uint8 Value) const { *static_cast<uint8*>(Data) = Value; }
	UEnum* Enum = nullptr;
};

// A bool, either a whole native bool or one bit of a bitfield, located by byte offset and mask.
class COREUOBJECT_API UBoolProperty : public UProperty
{
	DECLARE_INTRINSIC_CLASS(UBoolProperty, UProperty)
	using UProperty::UProperty;
	// Any bit under the mask counts as true. With mask 0xFF a non-zero byte is true; with mask
	// 0x04 the byte 0x05 reads true and 0x03 reads false.
	bool GetPropertyValue(const void* Data) const { return (static_cast<const uint8*>(Data)[ByteOffset] & FieldMask) != 0; }
	void SetPropertyValue(void* Data, bool bValue) const;
	bool IsNativeBool() const { return FieldMask == 0xFF; }
	void InitializeValue(void* Dest) const override;
	// A bool owns nothing, and as a bitfield bit it has no object of its own to destroy.
	void DestroyValue(void*) const override {}
	// A bitfield bit shares its byte with its neighbours, so copying and comparing go through the
	// mask rather than through whole bytes. With mask 0x04, the bytes 0x05 and 0x04 are identical.
	void CopyCompleteValue(void* Dest, const void* Src) const override { SetPropertyValue(Dest, GetPropertyValue(Src)); }
	bool Identical(const void* A, const void* B) const override { return GetPropertyValue(A) == GetPropertyValue(B); }
	uint8 FieldSize = 1;
	uint8 ByteOffset = 0;
	uint8 ByteMask = 1;
	uint8 FieldMask = 0xFF;
};

class COREUOBJECT_API UNameProperty : public UProperty
{
	DECLARE_INTRINSIC_CLASS(UNameProperty, UProperty)
	using UProperty::UProperty;
};

class COREUOBJECT_API UStrProperty : public UProperty
{
	DECLARE_INTRINSIC_CLASS(UStrProperty, UProperty)
	using UProperty::UProperty;
};

// Gives one way to read and write an object reference, whatever form it is stored in. Code that
// handles references should go through these two calls instead of casting the value to UObject**.
class COREUOBJECT_API UObjectPropertyBase : public UProperty
{
	DECLARE_INTRINSIC_CLASS(UObjectPropertyBase, UProperty)
	using UProperty::UProperty;
	virtual UObject* GetObjectPropertyValue(const void* Data) const = 0;
	virtual void SetObjectPropertyValue(void* Data, UObject* Value) const = 0;
	UClass* PropertyClass = nullptr;
};

class COREUOBJECT_API UObjectProperty : public UObjectPropertyBase
{
	DECLARE_INTRINSIC_CLASS(UObjectProperty, UObjectPropertyBase)
	using UObjectPropertyBase::UObjectPropertyBase;
	UObject* GetObjectPropertyValue(const void* Data) const override { return *static_cast<UObject* const*>(Data); }
	void SetObjectPropertyValue(void* Data, UObject* Value) const override { *static_cast<UObject**>(Data) = Value; }
};

// The stored value is an FWeakObjectPtr, not a pointer, so it has to be resolved on each read. The
// result is null once the object is gone, even though the reference was set.
class COREUOBJECT_API UWeakObjectProperty : public UObjectPropertyBase
{
	DECLARE_INTRINSIC_CLASS(UWeakObjectProperty, UObjectPropertyBase)
	using UObjectPropertyBase::UObjectPropertyBase;
	UObject* GetObjectPropertyValue(const void* Data) const override { return static_cast<const FWeakObjectPtr*>(Data)->Get(); }
	void SetObjectPropertyValue(void* Data, UObject* Value) const override { *static_cast<FWeakObjectPtr*>(Data) = Value; }
};

// Stored and accessed as a plain UObject pointer through the parent class, so callers cast the
// result to UClass themselves.
class COREUOBJECT_API UClassProperty : public UObjectProperty
{
	DECLARE_INTRINSIC_CLASS(UClassProperty, UObjectProperty)
	using UObjectProperty::UObjectProperty;
	UClass* MetaClass = nullptr;
};

class COREUOBJECT_API UStructProperty : public UProperty
{
	DECLARE_INTRINSIC_CLASS(UStructProperty, UProperty)
	using UProperty::UProperty;
	bool Identical(const void* A, const void* B) const override;
	UScriptStruct* Struct = nullptr;
};

class COREUOBJECT_API UArrayProperty : public UProperty
{
	DECLARE_INTRINSIC_CLASS(UArrayProperty, UProperty)
	using UProperty::UProperty;
	bool Identical(const void* A, const void* B) const override;
	// Describes a single element. Its operations apply to the addresses that the array's
	// ArrayElement operation returns.
	UProperty* Inner = nullptr;
};

// Not a numeric property itself: the number is read and written through UnderlyingProp, which
// knows the width of the enum's storage.
class COREUOBJECT_API UEnumProperty : public UProperty
{
	DECLARE_INTRINSIC_CLASS(UEnumProperty, UProperty)
	using UProperty::UProperty;
	UEnum* GetEnum() const { return Enum; }
	UNumericProperty* GetUnderlyingProperty() const { return UnderlyingProp; }
	UEnum* Enum = nullptr;
	UNumericProperty* UnderlyingProp = nullptr;
};

class COREUOBJECT_API UMulticastDelegateProperty : public UProperty
{
	DECLARE_INTRINSIC_CLASS(UMulticastDelegateProperty, UProperty)
	using UProperty::UProperty;
	UFunction* SignatureFunction = nullptr;
};

// Iterates the properties of a struct: its own first, then those of its super structs.
template<class T>
class TFieldIterator
{
public:
	// A null struct gives an iterator that is already at its end. Otherwise Skip moves to the
	// first matching property, so the iterator can be read as soon as it tests true.
	explicit TFieldIterator(const UStruct* InStruct) : Current(InStruct ? InStruct->PropertyLink : nullptr) { Skip(); }
	explicit operator bool() const { return Current != nullptr; }
	// Reads Current without a check, so test the iterator before advancing it.
	TFieldIterator& operator++() { Current = Current->PropertyLinkNext; Skip(); return *this; }
	// The unchecked cast holds because Skip stops only at a property that passed IsA for T.
	T* operator*() const { return static_cast<T*>(Current); }
	T* operator->() const { return static_cast<T*>(Current); }
private:
	// Over a chain of int, float, int, an iterator for UIntProperty visits the first and the
	// third.
	void Skip() { while (Current && !Current->IsA(T::StaticClass())) { Current = Current->PropertyLinkNext; } }
	UProperty* Current;
};

// Looks up by name first and checks the type afterwards. The result is null for a null Owner, an
// unknown name, or a property of that name whose class is not T or derived from it.
template<class T>
T* FindField(const UStruct* Owner, FName FieldName)
{
	UProperty* Found = Owner ? Owner->FindPropertyByName(FieldName) : nullptr;
	return (Found && Found->IsA(T::StaticClass())) ? static_cast<T*>(Found) : nullptr;
}
