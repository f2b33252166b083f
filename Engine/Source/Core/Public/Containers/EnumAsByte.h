// TEnumAsByte: stores an old-style enum in one byte, as reflected properties of enum type do.
#pragma once

#include "HAL/Platform.h"
#include "Templates/TypeHash.h"

template<class TEnum>
class TEnumAsByte
{
public:
	typedef TEnum EnumType;

	TEnumAsByte() = default;
	TEnumAsByte(TEnum InValue) : Value(static_cast<uint8>(InValue)) {}
	explicit TEnumAsByte(int32 InValue) : Value(static_cast<uint8>(InValue)) {}
	explicit TEnumAsByte(uint8 InValue) : Value(InValue) {}

	TEnumAsByte& operator=(TEnum InValue)
	{
		Value = static_cast<uint8>(InValue);
		return *this;
	}

	bool operator==(TEnum InValue) const { return static_cast<TEnum>(Value) == InValue; }
	bool operator!=(TEnum InValue) const { return static_cast<TEnum>(Value) != InValue; }
	bool operator==(TEnumAsByte InValue) const { return Value == InValue.Value; }
	bool operator!=(TEnumAsByte InValue) const { return Value != InValue.Value; }

	operator TEnum() const { return static_cast<TEnum>(Value); }
	TEnum GetValue() const { return static_cast<TEnum>(Value); }

private:
	// Zero rather than indeterminate, so defaults of reflected structs are reproducible.
	uint8 Value = 0;
};

template<class TEnum>
FORCEINLINE uint32 GetTypeHash(const TEnumAsByte<TEnum>& Enum)
{
	return GetTypeHash(static_cast<uint8>(Enum.GetValue()));
}
