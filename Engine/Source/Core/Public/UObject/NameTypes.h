// FName: an index into the global name table. Names compare and hash by index, ignore case, and keep
// the casing of the first registration for display.
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "UObject/UnrealNames.h"

#define NAME_NO_NUMBER_INTERNAL 0
#define NAME_SIZE 1024

enum EFindName
{
	// Look the name up; NAME_None if it was never registered.
	FNAME_Find,
	// Look it up and register it if needed.
	FNAME_Add,
	// Like FNAME_Add, but a new casing replaces the stored one.
	FNAME_Replace_Not_Safe_For_Threading,
};

class FName
{
public:
	FName() : ComparisonIndex(NAME_None), Number(NAME_NO_NUMBER_INTERNAL) {}
	FName(EName N) : ComparisonIndex(int32(N)), Number(NAME_NO_NUMBER_INTERNAL) {}
	CORE_API FName(const TCHAR* Name, EFindName FindType = FNAME_Add);
	CORE_API FName(const ANSICHAR* Name, EFindName FindType = FNAME_Add);
	CORE_API explicit FName(const FString& Name, EFindName FindType = FNAME_Add);

	int32 GetComparisonIndex() const { return ComparisonIndex; }
	int32 GetDisplayIndex() const { return ComparisonIndex; }
	int32 GetNumber() const { return Number; }
	void SetNumber(int32 NewNumber) { Number = NewNumber; }

	bool IsNone() const { return ComparisonIndex == NAME_None && Number == NAME_NO_NUMBER_INTERNAL; }
	CORE_API bool IsValid() const;

	CORE_API FString ToString() const;
	CORE_API void ToString(FString& Out) const;
	CORE_API void AppendString(FString& Out) const;
	FString GetPlainNameString() const { return ToString(); }

	bool operator==(const FName& Other) const { return ComparisonIndex == Other.ComparisonIndex && Number == Other.Number; }
	bool operator!=(const FName& Other) const { return !(*this == Other); }
	// Compares with the text of the name, ignoring case.
	CORE_API bool operator==(const TCHAR* Other) const;
	bool operator!=(const TCHAR* Other) const { return !(*this == Other); }

	// Orders by text, ignoring case, as the engine's operator< does.
	CORE_API int32 Compare(const FName& Other) const;
	bool operator<(const FName& Other) const { return Compare(Other) < 0; }
	bool operator>(const FName& Other) const { return Compare(Other) > 0; }
	bool LexicalLess(const FName& Other) const { return Compare(Other) < 0; }
	// Orders by table index: stable within a run and cheap, but not alphabetical.
	bool FastLess(const FName& Other) const
	{
		return ComparisonIndex != Other.ComparisonIndex ? ComparisonIndex < Other.ComparisonIndex : Number < Other.Number;
	}

	// Number of entries in the name table.
	CORE_API static int32 GetNameTableNum();

private:
	void Init(const TCHAR* Name, int32 Length, EFindName FindType);

	int32 ComparisonIndex;
	int32 Number;
};

FORCEINLINE uint32 GetTypeHash(const FName& Name)
{
	return uint32(Name.GetComparisonIndex()) + uint32(Name.GetNumber());
}
