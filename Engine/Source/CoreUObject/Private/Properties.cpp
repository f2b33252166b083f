// Property value operations: typed operations when the generated code gave them, else the layout.
#include "UObject/UnrealType.h"

// Constructs, destroys, copies and compares property values in raw memory. The general versions
// walk the ArrayDim elements of a property and hand each one to TypeOps; the struct, array and
// bool properties replace the steps where that does not fit.
void UProperty::InitializeValue(void* Dest) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		// Elements lie ElementSize bytes apart: with ArrayDim 3 and ElementSize 4 they start at
		// bytes 0, 4 and 8.
		TypeOps->Construct(static_cast<uint8*>(Dest) + Index * ElementSize);
	}
}

void UProperty::DestroyValue(void* Dest) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		TypeOps->Destruct(static_cast<uint8*>(Dest) + Index * ElementSize);
	}
}

void UProperty::CopyCompleteValue(void* Dest, const void* Src) const
{
	if (Dest == Src)
	{
		return;
	}
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		TypeOps->Copy(static_cast<uint8*>(Dest) + Index * ElementSize, static_cast<const uint8*>(Src) + Index * ElementSize);
	}
}

bool UProperty::Identical(const void* A, const void* B) const
{
	// A type without a comparison stops here rather than being reported as different.
	checkf(TypeOps->Identical, TEXT("Property %s has no comparison"), *GetName());
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		if (!TypeOps->Identical(static_cast<const uint8*>(A) + Index * ElementSize, static_cast<const uint8*>(B) + Index * ElementSize))
		{
			return false;
		}
	}
	return true;
}

// The base accessors trap, so a concrete numeric property must override those that are called on
// it.
void UNumericProperty::SetIntPropertyValue(void*, int64) const { checkNoEntry(); }
int64 UNumericProperty::GetSignedIntPropertyValue(const void*) const { checkNoEntry(); return 0; }
void UNumericProperty::SetFloatingPointPropertyValue(void*, double) const { checkNoEntry(); }
double UNumericProperty::GetFloatingPointPropertyValue(const void*) const { checkNoEntry(); return 0.0; }

void UBoolProperty::SetPropertyValue(void* Data, bool bValue) const
{
	uint8& Byte = static_cast<uint8*>(Data)[ByteOffset];
	// Only the masked bit changes. With mask 0x04, a byte of 0x03 becomes 0x07 for true and
	// returns to 0x03 for false.
	Byte = bValue ? uint8(Byte | FieldMask) : uint8(Byte & ~FieldMask);
	if (IsNativeBool())
	{
		// A native bool owns its whole byte, which must hold exactly 1 or 0 whatever the mask left
		// there.
		Byte = bValue ? 1 : 0;
	}
}

void UBoolProperty::InitializeValue(void* Dest) const
{
	// Clears just this property's bit, so flags packed into the same byte keep their values.
	SetPropertyValue(Dest, false);
}

bool UStructProperty::Identical(const void* A, const void* B) const
{
	if (TypeOps && TypeOps->Identical)
	{
		return UProperty::Identical(A, B);
	}
	// Without a comparison of its own, the struct is compared through its reflected record.
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		if (!Struct->CompareScriptStruct(static_cast<const uint8*>(A) + Index * ElementSize, static_cast<const uint8*>(B) + Index * ElementSize))
		{
			return false;
		}
	}
	return true;
}

bool UArrayProperty::Identical(const void* A, const void* B) const
{
	void* MutableA = const_cast<void*>(A);
	void* MutableB = const_cast<void*>(B);
	const int32 Num = TypeOps->ArrayNum(A);
	// Equal lengths make each index below valid in both arrays; two empty arrays are identical.
	if (Num != TypeOps->ArrayNum(B))
	{
		return false;
	}
	for (int32 Index = 0; Index < Num; ++Index)
	{
		if (!Inner->Identical(TypeOps->ArrayElement(MutableA, Index), TypeOps->ArrayElement(MutableB, Index)))
		{
			return false;
		}
	}
	return true;
}
