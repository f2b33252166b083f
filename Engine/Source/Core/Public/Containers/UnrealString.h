// FString: the engine's UTF-16 string, a TArray<TCHAR> with a terminator (empty strings hold nothing).
// Like the engine, == and < ignore case; Equals and Compare are case-sensitive unless asked otherwise.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/StringConv.h"
#include "Misc/Char.h"
#include "Misc/CString.h"
#include "Misc/Crc.h"
#include "Templates/UnrealTemplate.h"

// Owns UTF-16 text in an array whose last entry is a zero terminator, so the content can be passed
// to C-style functions through operator*. Construction from TCHAR text goes through AssignChars;
// appending writes over the old terminator and adds a new one. The substring helpers clamp their
// counts and return new strings. Comparison operators and GetTypeHash both ignore case, which is
// what lets the type serve as a key in TMap and TSet. Code that edits the raw array must keep the
// terminator in place, since Len() is derived from the array size.
class FString
{
public:
	typedef TArray<TCHAR> DataType;

	FString() = default;
	FString(const FString&) = default;
	FString(FString&&) = default;
	FString& operator=(const FString&) = default;
	FString& operator=(FString&&) = default;

	FString(const TCHAR* Src) { AssignChars(Src, FCString::Strlen(Src)); }

	// ANSI text is Latin-1: each byte becomes the character of the same code.
	FString(const ANSICHAR* Src)
	{
		const int32 Count = FCStringAnsi::Strlen(Src);
		if (Count > 0)
		{
			Data.AddUninitialized(Count + 1);
			for (int32 Index = 0; Index < Count; ++Index)
			{
				// The uint8 cast prevents sign extension where char is signed: byte 0xE9 becomes
				// U+00E9, not U+FFE9.
				Data.GetData()[Index] = TCHAR(uint8(Src[Index]));
			}
			Data.GetData()[Count] = 0;
		}
	}

	// Exactly InCount characters of InSrc.
	FString(int32 InCount, const TCHAR* InSrc) { AssignChars(InSrc, InSrc ? InCount : 0); }

	FString& operator=(const TCHAR* Other)
	{
		// Assigning the string's own buffer to itself changes nothing, so it is skipped.
		if (Data.GetData() != Other)
		{
			// Other may point into the middle of this string, as in S = *S + 2. Copying before the
			// old buffer is released keeps that text readable.
			FString Copy(Other);
			*this = MoveTemp(Copy);
		}
		return *this;
	}

	// Yields a terminated string even when nothing is stored, so callers need no null test. The
	// pointer holds only until the string is next modified or destroyed.
	FORCEINLINE const TCHAR* operator*() const { return Data.Num() ? Data.GetData() : TEXT(""); }
	// Gives direct access to the storage, terminator included. After editing, the array must be
	// empty or end in its only zero.
	FORCEINLINE DataType& GetCharArray() { return Data; }
	FORCEINLINE const DataType& GetCharArray() const { return Data; }
	// The terminator is not counted: "abc" stores 4 entries and has length 3.
	FORCEINLINE int32 Len() const { return Data.Num() ? Data.Num() - 1 : 0; }
	// Also accepts an array holding just a terminator, which edits through GetCharArray can leave
	// behind.
	FORCEINLINE bool IsEmpty() const { return Data.Num() <= 1; }
	FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }

	// The terminator's position is out of range here. Writing a zero through the reference does
	// not shorten the string, because Len() does not scan for it.
	FORCEINLINE TCHAR& operator[](int32 Index)
	{
		checkf(IsValidIndex(Index), TEXT("String index out of bounds: Index %i from a string with a length of %i"), Index, Len());
		return Data.GetData()[Index];
	}

	FORCEINLINE const TCHAR& operator[](int32 Index) const
	{
		checkf(IsValidIndex(Index), TEXT("String index out of bounds: Index %i from a string with a length of %i"), Index, Len());
		return Data.GetData()[Index];
	}

	void Empty(int32 Slack = 0) { Data.Empty(Slack); }
	// The extra entry leaves room for the terminator: a request for 10 characters reserves 11.
	void Reset(int32 NewReservedSize = 0) { Data.Reset(NewReservedSize > 0 ? NewReservedSize + 1 : 0); }
	void Shrink() { Data.Shrink(); }
	void Reserve(int32 CharacterCount)
	{
		if (CharacterCount > 0)
		{
			Data.Reserve(CharacterCount + 1);
		}
	}

	// A zero character is ignored, as in the engine, so the terminator stays the only zero.
	FString& AppendChar(TCHAR InChar)
	{
		if (InChar != 0)
		{
			// The new character goes where the terminator was. For "ab" the array grows from 3 to
			// 4 entries, with the character at 2 and the zero at 3; an empty string grows by 2
			// because it has no terminator to overwrite.
			const int32 InsertIndex = Data.Num() ? Data.Num() - 1 : 0;
			Data.AddUninitialized(Data.Num() ? 1 : 2);
			Data.GetData()[InsertIndex] = InChar;
			Data.GetData()[InsertIndex + 1] = 0;
		}
		return *this;
	}

	CORE_API void AppendChars(const TCHAR* Array, int32 Count);

	FString& Append(const TCHAR* Text, int32 Count)
	{
		AppendChars(Text, Count);
		return *this;
	}
	FString& Append(const TCHAR* Text) { return Append(Text, FCString::Strlen(Text)); }
	FString& Append(const FString& Text) { return Append(Text.Data.GetData(), Text.Len()); }

	FString& operator+=(const TCHAR* Str) { return Append(Str); }
	FString& operator+=(const FString& Str) { return Append(Str); }
	FString& operator+=(TCHAR InChar) { return AppendChar(InChar); }

	// Joins as a path: one '/' between the parts.
	CORE_API void PathAppend(const TCHAR* Str, int32 StrLength);
	FString& operator/=(const TCHAR* Str)
	{
		PathAppend(Str, FCString::Strlen(Str));
		return *this;
	}
	FString& operator/=(const FString& Str)
	{
		PathAppend(Str.Data.GetData(), Str.Len());
		return *this;
	}

	friend FString operator+(const FString& Lhs, const FString& Rhs)
	{
		FString Result(Lhs);
		Result.Append(Rhs);
		return Result;
	}
	// Taking the left side as an rvalue appends into its existing buffer, so a chain such as A + B
	// + C copies A once instead of once per operator.
	friend FString operator+(FString&& Lhs, const FString& Rhs)
	{
		Lhs.Append(Rhs);
		return MoveTemp(Lhs);
	}
	friend FString operator+(const FString& Lhs, const TCHAR* Rhs)
	{
		FString Result(Lhs);
		Result.Append(Rhs);
		return Result;
	}
	friend FString operator+(FString&& Lhs, const TCHAR* Rhs)
	{
		Lhs.Append(Rhs);
		return MoveTemp(Lhs);
	}
	friend FString operator+(const TCHAR* Lhs, const FString& Rhs)
	{
		FString Result(Lhs);
		Result.Append(Rhs);
		return Result;
	}
	// A zero character adds nothing, as AppendChar ignores it.
	friend FString operator+(const FString& Lhs, TCHAR Rhs)
	{
		FString Result(Lhs);
		Result.AppendChar(Rhs);
		return Result;
	}
	friend FString operator/(const FString& Lhs, const TCHAR* Rhs)
	{
		FString Result(Lhs);
		Result /= Rhs;
		return Result;
	}
	friend FString operator/(const FString& Lhs, const FString& Rhs)
	{
		FString Result(Lhs);
		Result /= Rhs;
		return Result;
	}

	friend bool operator==(const FString& Lhs, const FString& Rhs) { return FCString::Stricmp(*Lhs, *Rhs) == 0; }
	friend bool operator==(const FString& Lhs, const TCHAR* Rhs) { return FCString::Stricmp(*Lhs, Rhs) == 0; }
	friend bool operator==(const TCHAR* Lhs, const FString& Rhs) { return FCString::Stricmp(Lhs, *Rhs) == 0; }
	friend bool operator!=(const FString& Lhs, const FString& Rhs) { return !(Lhs == Rhs); }
	friend bool operator!=(const FString& Lhs, const TCHAR* Rhs) { return !(Lhs == Rhs); }
	friend bool operator!=(const TCHAR* Lhs, const FString& Rhs) { return !(Lhs == Rhs); }
	// Strings that differ only in case are neither less nor greater than each other, consistent
	// with operator==.
	friend bool operator<(const FString& Lhs, const FString& Rhs) { return FCString::Stricmp(*Lhs, *Rhs) < 0; }
	friend bool operator<=(const FString& Lhs, const FString& Rhs) { return FCString::Stricmp(*Lhs, *Rhs) <= 0; }
	friend bool operator>(const FString& Lhs, const FString& Rhs) { return FCString::Stricmp(*Lhs, *Rhs) > 0; }
	friend bool operator>=(const FString& Lhs, const FString& Rhs) { return FCString::Stricmp(*Lhs, *Rhs) >= 0; }

	// The sign gives the order and 0 means equal. Case counts by default, so the result can differ
	// from that of the operators.
	int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const
	{
		return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other) : FCString::Stricmp(**this, *Other);
	}

	bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const
	{
		// Comparing lengths first rejects most unequal strings without reading their text. By
		// default "abc" does not equal "ABC" here, although operator== says they match.
		return Len() == Other.Len() && Compare(Other, SearchCase) == 0;
	}

	// Out-of-range counts are clamped: for "Hello", Left(2) is "He", Left(9) is the whole string
	// and Left(-1) is empty.
	FString Left(int32 Count) const { return FString(ClampCount(Count), **this); }
	// Drops characters from the end: "Hello" with 2 keeps 5 - 2 = 3, giving "Hel". Chopping more
	// than the length gives an empty string.
	FString LeftChop(int32 Count) const { return FString(ClampCount(Len() - Count), **this); }
	// Starts Count characters before the terminator and reads up to it: for "Hello" and 2 the
	// offset is 5 - 2 = 3, giving "lo".
	FString Right(int32 Count) const { return FString(**this + Len() - ClampCount(Count)); }
	// Clamps the number of characters kept, not the number dropped: "Hello" with 2 keeps 3 and
	// starts at offset 2, giving "llo". A negative count keeps everything.
	FString RightChop(int32 Count) const { return FString(**this + Len() - ClampCount(Len() - Count)); }
	CORE_API FString Mid(int32 Start, int32 Count = MAX_int32) const;

	CORE_API int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		return Find(*SubStr, SearchCase, SearchDir, StartPosition);
	}

	bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		// Relies on Find returning INDEX_NONE when there is no match; a match at position 0 is
		// still a hit.
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(*SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}

	CORE_API bool FindChar(TCHAR InChar, int32& Index) const;
	CORE_API bool FindLastChar(TCHAR InChar, int32& Index) const;

	// An empty prefix or suffix never matches, as in the engine.
	CORE_API bool StartsWith(const TCHAR* InPrefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool StartsWith(const FString& InPrefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const { return StartsWith(*InPrefix, SearchCase); }
	CORE_API bool EndsWith(const TCHAR* InSuffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& InSuffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const { return EndsWith(*InSuffix, SearchCase); }

	CORE_API bool RemoveFromStart(const TCHAR* InPrefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromStart(const FString& InPrefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) { return RemoveFromStart(*InPrefix, SearchCase); }
	CORE_API bool RemoveFromEnd(const TCHAR* InSuffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromEnd(const FString& InSuffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) { return RemoveFromEnd(*InSuffix, SearchCase); }

	CORE_API void InsertAt(int32 Index, TCHAR Character);
	CORE_API void InsertAt(int32 Index, const FString& Characters);
	CORE_API void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true);

	// Replaces every non-overlapping occurrence, scanning left to right.
	CORE_API FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	CORE_API int32 ReplaceInline(const TCHAR* SearchText, const TCHAR* ReplacementText, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);

	CORE_API bool Split(const FString& InS, FString* LeftS, FString* RightS,
		ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const;

	// Splits at every (case-sensitive) delimiter; empty pieces are dropped when InCullEmpty.
	CORE_API int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* pchDelim, bool InCullEmpty = true) const;
	CORE_API int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR** DelimArray, int32 NumDelims, bool InCullEmpty = true) const;
	CORE_API int32 ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* pchExtraDelim = nullptr, bool InCullEmpty = true) const;
	CORE_API int32 ParseIntoArrayLines(TArray<FString>& OutArray, bool InCullEmpty = true) const;

	CORE_API FString TrimStartAndEnd() const;
	CORE_API FString TrimStart() const;
	CORE_API FString TrimEnd() const;
	// Builds the trimmed copy and then moves it in, so pointers obtained earlier from operator*
	// must not be used afterwards.
	void TrimStartAndEndInline() { *this = TrimStartAndEnd(); }
	void TrimStartInline() { *this = TrimStart(); }
	void TrimEndInline() { *this = TrimEnd(); }
	CORE_API FString TrimQuotes(bool* bQuotesRemoved = nullptr) const;

	CORE_API FString ToUpper() const;
	CORE_API FString ToLower() const;
	CORE_API void ToUpperInline();
	CORE_API void ToLowerInline();

	CORE_API FString Reverse() const;
	void ReverseString() { *this = Reverse(); }

	// The emptiness test settles the empty string as not numeric before FCString sees it.
	bool IsNumeric() const { return !IsEmpty() && FCString::IsNumeric(**this); }
	bool ToBool() const { return FCString::ToBool(**this); }

	// printf-style formatting where %s takes a TCHAR string; see the implementation for the specifiers.
	CORE_API static FString Printf(const TCHAR* Fmt, ...);

	CORE_API static FString FromInt(int32 Num);
	// Shortest "%f" rendering that keeps at least InMinFractionalDigits decimals: 1.5 -> "1.5", 2 -> "2.0".
	CORE_API static FString SanitizeFloat(double InFloat, int32 InMinFractionalDigits = 1);

	// Chr(0) returns an empty string, because AppendChar drops zero characters.
	static FString Chr(TCHAR Ch)
	{
		FString Result;
		Result.AppendChar(Ch);
		return Result;
	}

	CORE_API static FString ChrN(int32 NumCharacters, TCHAR Char);

	// The element type must be one that += accepts, such as FString or a TCHAR pointer. An empty
	// array gives an empty string.
	template<typename T, typename Allocator>
	static FString Join(const TArray<T, Allocator>& Array, const TCHAR* Separator)
	{
		FString Result;
		bool bFirst = true;
		for (const T& Element : Array)
		{
			// A flag is used instead of testing whether Result is empty, so an empty first element
			// still gets its separator: "" and "b" joined with "," give ",b".
			if (!bFirst)
			{
				Result += Separator;
			}
			Result += Element;
			bFirst = false;
		}
		return Result;
	}

private:
	// Limits a count to 0 through Len(), so the substring helpers never read outside the text.
	int32 ClampCount(int32 Count) const
	{
		const int32 Length = Len();
		return Count < 0 ? 0 : (Count > Length ? Length : Count);
	}

	void AssignChars(const TCHAR* Src, int32 Count)
	{
		// Releases the old contents before reading Src, so Src must not point into this string;
		// operator= makes a separate copy for that reason. A count of zero or less leaves the
		// array empty, without a terminator.
		Data.Empty(Count > 0 ? Count + 1 : 0);
		if (Count > 0)
		{
			Data.AddUninitialized(Count + 1);
			FMemory::Memcpy(Data.GetData(), Src, SIZE_T(Count) * sizeof(TCHAR));
			// Written explicitly because only Count characters were copied and the added entries
			// are uninitialized.
			Data.GetData()[Count] = 0;
		}
	}

	DataType Data;
};

// Case-insensitive, to agree with operator==.
FORCEINLINE uint32 GetTypeHash(const FString& S)
{
	// Strings that compare equal must hash equal, or TSet would look in the wrong bucket or reject
	// the stored hash before comparing the text.
	return FCrc::Strihash_DEPRECATED(*S);
}
