// Character classification and case mapping for ANSI and TCHAR text. Case mapping covers ASCII and
// Latin-1, independent of the C locale, so results are the same on every machine.
#pragma once

#include "HAL/Platform.h"

// Classifies and converts single characters using fixed code ranges, with no tables or state.
// Tests and mappings start from ToCode, which makes ANSI bytes non-negative before any range
// check. IsUpper and IsLower are derived from the case mappings, and IsAlpha builds on them, so a
// change to the mapped ranges also changes what counts as a letter.
template<typename CharType>
struct TChar
{
	// Code point of a character, treating ANSI bytes as Latin-1.
	static FORCEINLINE uint32 ToCode(CharType Char) { return sizeof(CharType) == 1 ? uint32(uint8(Char)) : uint32(Char); }

	static FORCEINLINE CharType ToUpper(CharType Char)
	{
		const uint32 Code = ToCode(Char);
		// Upper and lower case lie 32 apart in both ranges, so 0xE9 becomes 0xC9. 0xF7 is the
		// division sign, not a letter.
		if ((Code >= 'a' && Code <= 'z') || (Code >= 0xE0 && Code <= 0xFE && Code != 0xF7))
		{
			return CharType(Code - 32);
		}
		return Char;
	}

	static FORCEINLINE CharType ToLower(CharType Char)
	{
		const uint32 Code = ToCode(Char);
		// 0xD7 is the multiplication sign, which has no lower case.
		if ((Code >= 'A' && Code <= 'Z') || (Code >= 0xC0 && Code <= 0xDE && Code != 0xD7))
		{
			return CharType(Code + 32);
		}
		return Char;
	}

	static FORCEINLINE bool IsUpper(CharType Char) { return ToLower(Char) != Char; }
	static FORCEINLINE bool IsLower(CharType Char) { return ToUpper(Char) != Char; }
	static FORCEINLINE bool IsAlpha(CharType Char)
	{
		const uint32 Code = ToCode(Char);
		// 0xDF and 0xFF are letters with no partner in the case mapping, so neither IsUpper nor
		// IsLower finds them and they are named here.
		return (Code >= 'a' && Code <= 'z') || (Code >= 'A' && Code <= 'Z') || IsUpper(Char) || IsLower(Char) || Code == 0xDF || Code == 0xFF;
	}
	static FORCEINLINE bool IsDigit(CharType Char) { return ToCode(Char) >= '0' && ToCode(Char) <= '9'; }
	static FORCEINLINE bool IsOctDigit(CharType Char) { return ToCode(Char) >= '0' && ToCode(Char) <= '7'; }
	static FORCEINLINE bool IsHexDigit(CharType Char)
	{
		const uint32 Code = ToCode(Char);
		return IsDigit(Char) || (Code >= 'a' && Code <= 'f') || (Code >= 'A' && Code <= 'F');
	}
	static FORCEINLINE bool IsAlnum(CharType Char) { return IsAlpha(Char) || IsDigit(Char); }
	static FORCEINLINE bool IsPunct(CharType Char)
	{
		const uint32 Code = ToCode(Char);
		// The four ASCII runs around the digits and letters; underscore (0x5F) is included.
		return (Code >= 0x21 && Code <= 0x2F) || (Code >= 0x3A && Code <= 0x40) || (Code >= 0x5B && Code <= 0x60) || (Code >= 0x7B && Code <= 0x7E);
	}
	static FORCEINLINE bool IsPrint(CharType Char) { return ToCode(Char) >= 0x20 && ToCode(Char) != 0x7F; }
	static FORCEINLINE bool IsGraph(CharType Char) { return IsPrint(Char) && ToCode(Char) != ' '; }
	static FORCEINLINE bool IsUnderscore(CharType Char) { return ToCode(Char) == '_'; }

	static FORCEINLINE bool IsWhitespace(CharType Char)
	{
		const uint32 Code = ToCode(Char);
		if (Code == ' ' || (Code >= 0x09 && Code <= 0x0D))
		{
			return true;
		}
		// Single-byte text recognises only the ASCII whitespace above; 0x85 and 0xA0 count only in
		// wider types.
		if (sizeof(CharType) == 1)
		{
			return false;
		}
		return Code == 0x85 || Code == 0xA0 || Code == 0x1680 || (Code >= 0x2000 && Code <= 0x200A) || Code == 0x2028
			|| Code == 0x2029 || Code == 0x202F || Code == 0x205F || Code == 0x3000;
	}

	static FORCEINLINE bool IsLinebreak(CharType Char)
	{
		const uint32 Code = ToCode(Char);
		return (Code >= 0x0A && Code <= 0x0D) || Code == 0x85 || Code == 0x2028 || Code == 0x2029;
	}

	// Does not validate its input: '7' gives 55 - 48 = 7, but 'A' gives 17, so check IsDigit
	// first.
	static FORCEINLINE int32 ConvertCharDigitToInt(CharType Char) { return int32(ToCode(Char)) - '0'; }
};

typedef TChar<TCHAR> FChar;
typedef TChar<WIDECHAR> FCharWide;
typedef TChar<ANSICHAR> FCharAnsi;
