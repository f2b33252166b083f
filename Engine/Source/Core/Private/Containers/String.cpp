// FString's out-of-line members: searching, splitting, trimming, case mapping and number formatting.
#include "Containers/UnrealString.h"
#include "StringFormat.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace
{
	// Case-insensitive comparison folds one character at a time, so a match covers as many
	// characters as the pattern has.
	bool CharsEqual(TCHAR A, TCHAR B, ESearchCase::Type SearchCase)
	{
		return SearchCase == ESearchCase::CaseSensitive ? A == B : FChar::ToLower(A) == FChar::ToLower(B);
	}

	// Reads PatternLength characters from Text with no bounds check, so every caller first makes
	// sure that many remain. A zero-length pattern matches anywhere.
	bool MatchesAt(const TCHAR* Text, const TCHAR* Pattern, int32 PatternLength, ESearchCase::Type SearchCase)
	{
		for (int32 Index = 0; Index < PatternLength; ++Index)
		{
			if (!CharsEqual(Text[Index], Pattern[Index], SearchCase))
			{
				return false;
			}
		}
		return true;
	}
}

// Data is either completely empty or holds the characters plus a terminating zero, so a non-empty
// string has Data.Num() equal to Len() + 1. Each edit below has to keep that rule.
void FString::AppendChars(const TCHAR* Array, int32 Count)
{
	check(Count >= 0);
	if (!Count)
	{
		return;
	}
	if (Data.Num() && Array >= Data.GetData() && Array < Data.GetData() + Data.Num())
	{
		// Appending part of this string to itself: copy first, the buffer may move.
		const FString Copy(Count, Array);
		// Copy has its own buffer, so this call fails the overlap test above and the recursion
		// ends after one level.
		AppendChars(*Copy, Count);
		return;
	}
	const int32 Index = Data.Num();
	// Only the first append needs room for a terminator; later ones overwrite the old one.
	// Appending "de" to "abc" grows Data from 4 to 6, writes from index 3 and puts the new zero at
	// index 5.
	Data.AddUninitialized(Count + (Index ? 0 : 1));
	TCHAR* EndPtr = Data.GetData() + Index - (Index ? 1 : 0);
	FMemory::Memcpy(EndPtr, Array, SIZE_T(Count) * sizeof(TCHAR));
	EndPtr[Count] = 0;
}

// Joins with one added separator where neither side supplies it: "a" and "b" become "a/b". An
// empty path gets none, so a relative Str stays relative.
void FString::PathAppend(const TCHAR* Str, int32 StrLength)
{
	const int32 Length = Len();
	const bool bEndsWithSeparator = Length > 0 && (Data[Length - 1] == TEXT('/') || Data[Length - 1] == TEXT('\\'));
	if (StrLength == 0)
	{
		// Like the engine: appending nothing to a non-empty path still leaves a trailing separator.
		if (Length > 0 && !bEndsWithSeparator)
		{
			AppendChar(TEXT('/'));
		}
		return;
	}
	if (Length > 0 && !bEndsWithSeparator && Str[0] != TEXT('/'))
	{
		AppendChar(TEXT('/'));
	}
	AppendChars(Str, StrLength);
}

// Clamps the range to the string instead of failing: Mid(-2, 4) of "hello" covers -2 to 2 and
// gives "he". The sum is done in 64 bits so that a very large Count, meaning "the rest", can't
// overflow.
FString FString::Mid(int32 Start, int32 Count) const
{
	const int64 Length = Len();
	int64 First = Start < 0 ? 0 : (Start > Length ? Length : Start);
	int64 End = int64(Start) + int64(Count);
	// A negative Count puts End before First; pulling it up to First gives an empty result.
	End = End < First ? First : (End > Length ? Length : End);
	return FString(int32(End - First), **this + First);
}

// StartPosition depends on the direction: going forward it is the first index tried, going
// backward it is the exclusive end of the match.
int32 FString::Find(const TCHAR* SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir, int32 StartPosition) const
{
	if (SubStr == nullptr)
	{
		return INDEX_NONE;
	}
	const int32 Length = Len();
	const int32 SubLength = FCString::Strlen(SubStr);
	const TCHAR* Text = **this;
	if (SearchDir == ESearchDir::FromStart)
	{
		const int32 First = StartPosition == INDEX_NONE || StartPosition < 0 ? 0 : StartPosition;
		// An empty needle matches at First at once, as long as First is not past the end.
		for (int32 Index = First; Index + SubLength <= Length; ++Index)
		{
			if (MatchesAt(Text + Index, SubStr, SubLength, SearchCase))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	// From the end: the match must end at or before StartPosition (an empty needle counts as one
	// character, as in the engine).
	const int32 EffectiveLength = SubLength > 0 ? SubLength : 1;
	// Finding "abc" in "abcabc" from the end starts at 6 - 3 = 3 and returns 3. With StartPosition
	// 5 it starts at index 2 and returns 0. A negative StartPosition other than INDEX_NONE finds
	// nothing here, while the forward search treats it as 0.
	const int32 Last = StartPosition == INDEX_NONE || StartPosition >= Length ? Length : StartPosition;
	for (int32 Index = Last - EffectiveLength; Index >= 0; --Index)
	{
		if (Index + SubLength <= Length && MatchesAt(Text + Index, SubStr, SubLength, SearchCase))
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

// Always case-sensitive. Index is written on failure too, as INDEX_NONE, so an earlier value
// doesn't survive the call.
bool FString::FindChar(TCHAR InChar, int32& Index) const
{
	const int32 Length = Len();
	for (int32 Position = 0; Position < Length; ++Position)
	{
		if (Data[Position] == InChar)
		{
			Index = Position;
			return true;
		}
	}
	Index = INDEX_NONE;
	return false;
}

bool FString::FindLastChar(TCHAR InChar, int32& Index) const
{
	for (int32 Position = Len() - 1; Position >= 0; --Position)
	{
		if (Data[Position] == InChar)
		{
			Index = Position;
			return true;
		}
	}
	Index = INDEX_NONE;
	return false;
}

// An empty prefix returns false, unlike in Find. The length test has to come before MatchesAt,
// which would otherwise read past the end of a shorter string.
bool FString::StartsWith(const TCHAR* InPrefix, ESearchCase::Type SearchCase) const
{
	const int32 PrefixLength = FCString::Strlen(InPrefix);
	return PrefixLength > 0 && PrefixLength <= Len() && MatchesAt(**this, InPrefix, PrefixLength, SearchCase);
}

bool FString::EndsWith(const TCHAR* InSuffix, ESearchCase::Type SearchCase) const
{
	const int32 SuffixLength = FCString::Strlen(InSuffix);
	// For "file.txt" and ".txt" the comparison starts at offset 8 - 4 = 4.
	return SuffixLength > 0 && SuffixLength <= Len() && MatchesAt(**this + Len() - SuffixLength, InSuffix, SuffixLength, SearchCase);
}

bool FString::RemoveFromStart(const TCHAR* InPrefix, ESearchCase::Type SearchCase)
{
	if (!StartsWith(InPrefix, SearchCase))
	{
		return false;
	}
	// StartsWith has already shown that the prefix is non-empty and fits, which meets RemoveAt's
	// bounds check. The string's own characters go, so their case may differ from InPrefix.
	RemoveAt(0, FCString::Strlen(InPrefix));
	return true;
}

bool FString::RemoveFromEnd(const TCHAR* InSuffix, ESearchCase::Type SearchCase)
{
	if (!EndsWith(InSuffix, SearchCase))
	{
		return false;
	}
	const int32 SuffixLength = FCString::Strlen(InSuffix);
	RemoveAt(Len() - SuffixLength, SuffixLength);
	return true;
}

void FString::InsertAt(int32 Index, TCHAR Character)
{
	// A zero in the middle would end the string early for anything that reads it as
	// zero-terminated, so it is ignored.
	if (Character == 0)
	{
		return;
	}
	// An empty Data has no terminator to insert in front of, so the character is appended instead.
	if (Data.Num() == 0)
	{
		checkf(Index == 0, TEXT("String insert out of bounds: Index %i into an empty string"), Index);
		AppendChar(Character);
		return;
	}
	// Index equal to Len() is allowed: the character lands just before the terminator, which makes
	// it an append.
	checkf(Index >= 0 && Index <= Len(), TEXT("String insert out of bounds: Index %i into a string of length %i"), Index, Len());
	Data.Insert(Character, Index);
}

void FString::InsertAt(int32 Index, const FString& Characters)
{
	if (Characters.IsEmpty())
	{
		return;
	}
	if (Data.Num() == 0)
	{
		checkf(Index == 0, TEXT("String insert out of bounds: Index %i into an empty string"), Index);
		*this = Characters;
		return;
	}
	checkf(Index >= 0 && Index <= Len(), TEXT("String insert out of bounds: Index %i into a string of length %i"), Index, Len());
	// Len() leaves out the terminator of Characters; the one already at the end of Data keeps
	// serving.
	Data.Insert(Characters.Data.GetData(), Characters.Len(), Index);
}

void FString::RemoveAt(int32 Index, int32 Count, bool bAllowShrinking)
{
	// Tested before the bounds check, so removing nothing is accepted at any Index.
	if (Count == 0)
	{
		return;
	}
	checkf(Index >= 0 && Count > 0 && Index + Count <= Len(), TEXT("String RemoveAt out of bounds: Index %i, Count %i, length %i"), Index, Count, Len());
	Data.RemoveAt(Index, Count, bAllowShrinking);
	// Only the terminator is left. Data is emptied so that an empty string has Num() of 0, which
	// AppendChars and InsertAt test for.
	if (Data.Num() == 1)
	{
		Data.Empty();
	}
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const
{
	FString Result(*this);
	Result.ReplaceInline(From, To, SearchCase);
	return Result;
}

// Replaces matches from left to right without overlap and returns their number. Replacement text
// is not searched again: "aa" to "a" in "aaa" gives "aa" with one replacement. This string stays
// unchanged until the final assignment, so both arguments may point into it.
int32 FString::ReplaceInline(const TCHAR* SearchText, const TCHAR* ReplacementText, ESearchCase::Type SearchCase)
{
	const int32 SearchLength = FCString::Strlen(SearchText);
	if (IsEmpty() || SearchLength == 0)
	{
		return 0;
	}
	const int32 ReplacementLength = FCString::Strlen(ReplacementText);
	FString Result;
	int32 NumReplaced = 0;
	const TCHAR* Text = Data.GetData();
	const int32 Length = Len();
	int32 RunStart = 0;
	for (int32 Index = 0; Index + SearchLength <= Length;)
	{
		if (MatchesAt(Text + Index, SearchText, SearchLength, SearchCase))
		{
			// RunStart marks the first character not yet copied; the unmatched run goes out in one
			// append, and an empty run adds nothing.
			Result.AppendChars(Text + RunStart, Index - RunStart);
			Result.AppendChars(ReplacementText, ReplacementLength);
			Index += SearchLength;
			RunStart = Index;
			++NumReplaced;
		}
		else
		{
			++Index;
		}
	}
	if (NumReplaced)
	{
		Result.AppendChars(Text + RunStart, Length - RunStart);
		*this = MoveTemp(Result);
	}
	return NumReplaced;
}

// Cuts at one match only: "a=b=c" at "=" gives "a" and "b=c" from the start, or "a=b" and "c" from
// the end. Without a match both outputs are left untouched.
bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir) const
{
	const int32 InPos = Find(InS, SearchCase, SearchDir);
	if (InPos < 0)
	{
		return false;
	}
	// Read from a copy: LeftS or RightS may be this string.
	const FString Source(*this);
	if (LeftS)
	{
		*LeftS = Source.Left(InPos);
	}
	if (RightS)
	{
		*RightS = Source.Mid(InPos + InS.Len());
	}
	return true;
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* pchDelim, bool InCullEmpty) const
{
	// The address of the parameter serves as an array of one delimiter.
	return ParseIntoArray(OutArray, &pchDelim, 1, InCullEmpty);
}

// Delimiters are case-sensitive and tried in array order, the first match winning, so a longer one
// must come before its own prefix. "a,,b" gives "a", "", "b", or just "a", "b" with culling. An
// empty source gives no pieces even without culling.
int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR** DelimArray, int32 NumDelims, bool InCullEmpty) const
{
	check(DelimArray != nullptr || NumDelims == 0);
	OutArray.Reset();
	const int32 Length = Len();
	if (Length == 0)
	{
		return 0;
	}
	const TCHAR* Text = Data.GetData();
	int32 PieceStart = 0;
	for (int32 Index = 0; Index < Length;)
	{
		int32 MatchedLength = 0;
		for (int32 DelimIndex = 0; DelimIndex < NumDelims; ++DelimIndex)
		{
			const int32 DelimLength = FCString::Strlen(DelimArray[DelimIndex]);
			// Without the DelimLength test an empty delimiter would match everywhere, and the
			// break would hide the ones after it.
			if (DelimLength > 0 && Index + DelimLength <= Length && MatchesAt(Text + Index, DelimArray[DelimIndex], DelimLength, ESearchCase::CaseSensitive))
			{
				MatchedLength = DelimLength;
				break;
			}
		}
		if (MatchedLength)
		{
			if (!InCullEmpty || Index > PieceStart)
			{
				OutArray.Emplace(Index - PieceStart, Text + PieceStart);
			}
			Index += MatchedLength;
			PieceStart = Index;
		}
		else
		{
			++Index;
		}
	}
	// The text after the last delimiter. Without culling, "a," ends with an empty piece.
	if (!InCullEmpty || Length > PieceStart)
	{
		OutArray.Emplace(Length - PieceStart, Text + PieceStart);
	}
	return OutArray.Num();
}

int32 FString::ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* pchExtraDelim, bool InCullEmpty) const
{
	const TCHAR* WhiteSpace[] = { TEXT(" "), TEXT("\t"), TEXT("\r"), TEXT("\n"), TEXT("") };
	// The last slot is kept for the caller's delimiter and left out of the count until it is
	// filled.
	const int32 NumWhiteSpaces = ARRAY_COUNT(WhiteSpace) - 1;
	if (pchExtraDelim && *pchExtraDelim)
	{
		// The extra delimiter is matched as one whole string, not as a set of characters.
		WhiteSpace[NumWhiteSpaces] = pchExtraDelim;
		return ParseIntoArray(OutArray, WhiteSpace, NumWhiteSpaces + 1, InCullEmpty);
	}
	return ParseIntoArray(OutArray, WhiteSpace, NumWhiteSpaces, InCullEmpty);
}

int32 FString::ParseIntoArrayLines(TArray<FString>& OutArray, bool InCullEmpty) const
{
	// "\r\n" first so a Windows line ending is one break, not two.
	const TCHAR* LineEndings[] = { TEXT("\r\n"), TEXT("\r"), TEXT("\n") };
	return ParseIntoArray(OutArray, LineEndings, ARRAY_COUNT(LineEndings), InCullEmpty);
}

FString FString::TrimStartAndEnd() const
{
	return TrimStart().TrimEnd();
}

FString FString::TrimStart() const
{
	int32 Position = 0;
	const int32 Length = Len();
	while (Position < Length && FChar::IsWhitespace(Data[Position]))
	{
		++Position;
	}
	// For a string of whitespace alone Position reaches Length, and Right(0) gives an empty
	// result.
	return Right(Length - Position);
}

FString FString::TrimEnd() const
{
	int32 End = Len();
	while (End > 0 && FChar::IsWhitespace(Data[End - 1]))
	{
		--End;
	}
	return Left(End);
}

// Removes at most one quote from each end, and each end on its own, so a string with only an
// opening quote loses it and still reports true.
FString FString::TrimQuotes(bool* bQuotesRemoved) const
{
	bool bQuotesWereRemoved = false;
	int32 Start = 0;
	int32 Count = Len();
	if (Count > 0)
	{
		if (Data[0] == TEXT('"'))
		{
			++Start;
			--Count;
			bQuotesWereRemoved = true;
		}
		// The length test keeps a lone quote from being counted at both ends, which would make
		// Count -1.
		if (Len() > 1 && Data[Len() - 1] == TEXT('"'))
		{
			--Count;
			bQuotesWereRemoved = true;
		}
	}
	if (bQuotesRemoved)
	{
		*bQuotesRemoved = bQuotesWereRemoved;
	}
	return Mid(Start, Count);
}

FString FString::ToUpper() const
{
	FString Result(*this);
	Result.ToUpperInline();
	return Result;
}

FString FString::ToLower() const
{
	FString Result(*this);
	Result.ToLowerInline();
	return Result;
}

void FString::ToUpperInline()
{
	const int32 Length = Len();
	for (int32 Index = 0; Index < Length; ++Index)
	{
		Data[Index] = FChar::ToUpper(Data[Index]);
	}
}

void FString::ToLowerInline()
{
	const int32 Length = Len();
	for (int32 Index = 0; Index < Length; ++Index)
	{
		Data[Index] = FChar::ToLower(Data[Index]);
	}
}

FString FString::Reverse() const
{
	FString Result(*this);
	const int32 Length = Len();
	// Stopping at half the length leaves the middle character of an odd length in place; the
	// terminator at index Length is never swapped.
	for (int32 Index = 0; Index < Length / 2; ++Index)
	{
		::Swap(Result.Data[Index], Result.Data[Length - 1 - Index]);
	}
	return Result;
}

FString FString::Printf(const TCHAR* Fmt, ...)
{
	FString Result;
	va_list Args;
	va_start(Args, Fmt);
	UE4String_Private::AppendFormatV(Result, Fmt, Args);
	va_end(Args);
	return Result;
}

FString FString::FromInt(int32 Num)
{
	return FString(std::to_string(Num).c_str());
}

// Formats with the six decimals of %f and then tidies: 1.5 goes from "1.500000" to "1.5". With a
// minimum of 1, 3.0 is cut to "3" and rebuilt as "3.0".
FString FString::SanitizeFloat(double InFloat, int32 InMinFractionalDigits)
{
	FString Result = Printf(TEXT("%f"), InFloat);
	int32 DotIndex = INDEX_NONE;
	if (!Result.FindChar(TEXT('.'), DotIndex))
	{
		// inf and nan have no fractional part to tidy.
		return Result;
	}
	// Drop trailing zeros, then the dot itself, then put back the required minimum of digits.
	int32 End = Result.Len();
	// Stopping at the dot protects the zeros of the whole part, as in "100.000000".
	while (End > DotIndex + 1 && Result[End - 1] == TEXT('0'))
	{
		--End;
	}
	if (End == DotIndex + 1)
	{
		End = DotIndex;
	}
	FString Trimmed = Result.Left(End);
	if (InMinFractionalDigits > 0)
	{
		const int32 FractionalDigits = End > DotIndex ? End - DotIndex - 1 : 0;
		if (End == DotIndex)
		{
			Trimmed.AppendChar(TEXT('.'));
		}
		for (int32 Digit = FractionalDigits; Digit < InMinFractionalDigits; ++Digit)
		{
			Trimmed.AppendChar(TEXT('0'));
		}
	}
	return Trimmed;
}

FString FString::ChrN(int32 NumCharacters, TCHAR Char)
{
	FString Result;
	// A zero character or a count of zero or less gives an empty string.
	if (NumCharacters > 0 && Char != 0)
	{
		Result.Reserve(NumCharacters);
		for (int32 Index = 0; Index < NumCharacters; ++Index)
		{
			Result.AppendChar(Char);
		}
	}
	return Result;
}
