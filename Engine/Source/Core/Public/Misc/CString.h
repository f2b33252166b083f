// C-string functions over TCHAR and ANSI text, and the search options of the string API.
#pragma once

#include "CoreTypes.h"
#include "Misc/Char.h"
#include <cstdlib>
#include <string>

namespace ESearchCase
{
	// A plain enum inside a namespace: values are written ESearchCase::IgnoreCase yet still
	// convert implicitly to integers, with CaseSensitive as 0.
	enum Type
	{
		CaseSensitive,
		IgnoreCase,
	};
}

namespace ESearchDir
{
	enum Type
	{
		FromStart,
		FromEnd,
	};
}

// Static text routines shared by every character type they are instantiated for. Comparisons go
// through TChar::ToCode, substring searches build on the counted comparisons, and the number
// parsers narrow the text and hand it to the C library. Strings must be null-terminated; Strlen
// and the number parsers also accept a null pointer, while the comparisons and character searches
// dereference their arguments at once.
template<typename T>
struct TCString
{
	typedef T CharType;

	static int32 Strlen(const CharType* String)
	{
		int32 Length = 0;
		// A null pointer counts as an empty string.
		if (String)
		{
			while (String[Length])
			{
				++Length;
			}
		}
		return Length;
	}

	static int32 Strcmp(const CharType* String1, const CharType* String2)
	{
		for (;; ++String1, ++String2)
		{
			// Comparing codes rather than raw characters keeps ANSI bytes above 0x7F positive
			// where char is signed, so 0xE9 sorts after 'z'.
			const uint32 C1 = TChar<CharType>::ToCode(*String1);
			const uint32 C2 = TChar<CharType>::ToCode(*String2);
			if (C1 != C2)
			{
				return C1 < C2 ? -1 : 1;
			}
			// Both characters are equal here, so one zero means both strings ended together.
			if (!C1)
			{
				return 0;
			}
		}
	}

	static int32 Strncmp(const CharType* String1, const CharType* String2, SIZE_T Count)
	{
		for (; Count > 0; --Count, ++String1, ++String2)
		{
			const uint32 C1 = TChar<CharType>::ToCode(*String1);
			const uint32 C2 = TChar<CharType>::ToCode(*String2);
			if (C1 != C2)
			{
				return C1 < C2 ? -1 : 1;
			}
			if (!C1)
			{
				return 0;
			}
		}
		// Count characters matched, or Count was 0, in which case neither pointer is read.
		return 0;
	}

	// Compares lower-cased characters, as the engine's Stricmp does (so '_' sorts before letters).
	static int32 Stricmp(const CharType* String1, const CharType* String2)
	{
		for (;; ++String1, ++String2)
		{
			const uint32 C1 = TChar<CharType>::ToCode(TChar<CharType>::ToLower(*String1));
			const uint32 C2 = TChar<CharType>::ToCode(TChar<CharType>::ToLower(*String2));
			if (C1 != C2)
			{
				return C1 < C2 ? -1 : 1;
			}
			if (!C1)
			{
				return 0;
			}
		}
	}

	static int32 Strnicmp(const CharType* String1, const CharType* String2, SIZE_T Count)
	{
		for (; Count > 0; --Count, ++String1, ++String2)
		{
			const uint32 C1 = TChar<CharType>::ToCode(TChar<CharType>::ToLower(*String1));
			const uint32 C2 = TChar<CharType>::ToCode(TChar<CharType>::ToLower(*String2));
			if (C1 != C2)
			{
				return C1 < C2 ? -1 : 1;
			}
			if (!C1)
			{
				return 0;
			}
		}
		return 0;
	}

	static const CharType* Strstr(const CharType* String, const CharType* Find)
	{
		const int32 FindLength = Strlen(Find);
		for (; *String; ++String)
		{
			// Cannot run past the end of String: its terminator differs from the next character of
			// Find and stops the comparison.
			if (Strncmp(String, Find, FindLength) == 0)
			{
				return String;
			}
		}
		// An empty Find matches at the first character; this covers the case where String is empty
		// too, returning its terminator.
		return FindLength == 0 ? String : nullptr;
	}

	static CharType* Strstr(CharType* String, const CharType* Find)
	{
		return const_cast<CharType*>(Strstr(static_cast<const CharType*>(String), Find));
	}

	static const CharType* Stristr(const CharType* String, const CharType* Find)
	{
		const int32 FindLength = Strlen(Find);
		for (; *String; ++String)
		{
			if (Strnicmp(String, Find, FindLength) == 0)
			{
				return String;
			}
		}
		return FindLength == 0 ? String : nullptr;
	}

	static CharType* Stristr(CharType* String, const CharType* Find)
	{
		return const_cast<CharType*>(Stristr(static_cast<const CharType*>(String), Find));
	}

	static const CharType* Strchr(const CharType* String, CharType Char)
	{
		for (;; ++String)
		{
			// Matching before the end test lets a search for 0 return the terminator instead of
			// null.
			if (*String == Char)
			{
				return String;
			}
			if (!*String)
			{
				return nullptr;
			}
		}
	}

	static const CharType* Strrchr(const CharType* String, CharType Char)
	{
		const CharType* Last = nullptr;
		for (;; ++String)
		{
			// Runs before the end test, so searching for 0 finds the terminator here as well.
			if (*String == Char)
			{
				Last = String;
			}
			if (!*String)
			{
				return Last;
			}
		}
	}

	// Copies at most DestCount - 1 characters and always terminates.
	static CharType* Strcpy(CharType* Dest, SIZE_T DestCount, const CharType* Src)
	{
		if (DestCount == 0)
		{
			return Dest;
		}
		SIZE_T Index = 0;
		// Index + 1 reserves room for the terminator: with DestCount 4, "hello" is stored as "hel"
		// and a zero.
		for (; Index + 1 < DestCount && Src[Index]; ++Index)
		{
			Dest[Index] = Src[Index];
		}
		Dest[Index] = 0;
		return Dest;
	}

	static CharType* Strncpy(CharType* Dest, const CharType* Src, int32 MaxLen)
	{
		// MaxLen is the whole buffer size including the terminator. Unlike C's strncpy, the result
		// is terminated whenever MaxLen is positive, and the rest of the buffer is not
		// zero-filled.
		return MaxLen > 0 ? Strcpy(Dest, SIZE_T(MaxLen), Src) : Dest;
	}

	// Saturates at the int32 range instead of the C library's undefined overflow.
	static int32 Atoi(const CharType* String)
	{
		// strtoll already saturates at the 64-bit limits, so even longer numbers still clamp to
		// the correct end.
		const int64 Value = Atoi64(String);
		return Value > MAX_int32 ? MAX_int32 : (Value < MIN_int32 ? MIN_int32 : int32(Value));
	}

	static int64 Atoi64(const CharType* String)
	{
		return Strtoi64(String, nullptr, 10);
	}

	static float Atof(const CharType* String) { return float(Atod(String)); }

	static double Atod(const CharType* String)
	{
		const std::string Narrow = ToNarrow(String);
		// strtod takes its decimal separator from the current C locale. Text with no leading
		// number gives 0.
		return std::strtod(Narrow.c_str(), nullptr);
	}

	static int32 Strtoi(const CharType* Start, CharType** End, int32 Base)
	{
		// Only the value is clamped; End still lands after all the digits that were read.
		const int64 Value = Strtoi64(Start, End, Base);
		return Value > MAX_int32 ? MAX_int32 : (Value < MIN_int32 ? MIN_int32 : int32(Value));
	}

	static int64 Strtoi64(const CharType* Start, CharType** End, int32 Base)
	{
		const std::string Narrow = ToNarrow(Start);
		char* NarrowEnd = nullptr;
		const long long Value = std::strtoll(Narrow.c_str(), &NarrowEnd, Base);
		// ToNarrow emits one byte per source character, so an offset in Narrow is also valid in
		// Start. With no digits the offset is 0 and End equals Start.
		if (End)
		{
			*End = const_cast<CharType*>(Start) + (NarrowEnd - Narrow.c_str());
		}
		return int64(Value);
	}

	static uint64 Strtoui64(const CharType* Start, CharType** End, int32 Base)
	{
		const std::string Narrow = ToNarrow(Start);
		char* NarrowEnd = nullptr;
		// strtoull accepts a minus sign and negates in unsigned arithmetic, so "-1" gives the
		// largest uint64.
		const unsigned long long Value = std::strtoull(Narrow.c_str(), &NarrowEnd, Base);
		if (End)
		{
			*End = const_cast<CharType*>(Start) + (NarrowEnd - Narrow.c_str());
		}
		return uint64(Value);
	}

	// An optional sign, then digits with at most one '.'. Like the engine, "" is not numeric but
	// "-" and "." are.
	static bool IsNumeric(const CharType* Str)
	{
		if (*Str == '-' || *Str == '+')
		{
			++Str;
		}
		bool bHasDot = false;
		for (; *Str; ++Str)
		{
			if (*Str == '.')
			{
				if (bHasDot)
				{
					return false;
				}
				bHasDot = true;
			}
			else if (!TChar<CharType>::IsDigit(*Str))
			{
				return false;
			}
		}
		return true;
	}

	static bool ToBool(const CharType* Str)
	{
		// Spelled out character by character because a string literal would have one fixed
		// character type, while CharType varies.
		static const CharType True[] = { 't', 'r', 'u', 'e', 0 };
		static const CharType Yes[] = { 'y', 'e', 's', 0 };
		static const CharType On[] = { 'o', 'n', 0 };
		if (Stricmp(Str, True) == 0 || Stricmp(Str, Yes) == 0 || Stricmp(Str, On) == 0)
		{
			return true;
		}
		// Other text counts as true only if it starts with a nonzero integer: "2" is true, while
		// "0", "false" and "0.5" are false.
		return Atoi(Str) != 0;
	}

private:
	// The number parsers work on ASCII; any other character ends the number, as it would in C.
	static std::string ToNarrow(const CharType* String)
	{
		std::string Narrow;
		if (String)
		{
			for (; *String; ++String)
			{
				const uint32 Code = TChar<CharType>::ToCode(*String);
				// The replacement byte must be neither a digit nor whitespace, so parsing stops
				// there, and it must be a single byte to keep the offsets used for End aligned.
				Narrow.push_back(Code < 0x80 ? char(Code) : '\x01');
			}
		}
		return Narrow;
	}
};

typedef TCString<TCHAR> FCString;
typedef TCString<ANSICHAR> FCStringAnsi;
typedef TCString<WIDECHAR> FCStringWide;
