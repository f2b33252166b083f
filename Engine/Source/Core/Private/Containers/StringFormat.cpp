// printf over TCHAR format strings: %s takes a TCHAR string (%hs an ANSI one), %c a TCHAR, and the
// numeric conversions follow the C library, flags, width, precision and length modifiers included.
#include "StringFormat.h"

#include <cstdio>
#include <string>

namespace
{
	enum class ELength { None, Char, Short, Long, LongLong, LongDouble, Size, IntMax, PtrDiff };

	void AppendAscii(FString& Out, const std::string& Text)
	{
		for (const char Ch : Text)
		{
			Out.AppendChar(TCHAR(uint8(Ch)));
		}
	}

	// Value goes through C varargs, so ValueType must be exactly what the conversion in Spec
	// expects.
	template<typename ValueType>
	std::string FormatNumber(const std::string& Spec, ValueType Value)
	{
		// The first call only measures. The second writes into a buffer with one extra place for
		// the terminator, which the resize then drops. An error or empty output gives an empty
		// string.
		const int Needed = std::snprintf(nullptr, 0, Spec.c_str(), Value);
		if (Needed <= 0)
		{
			return std::string();
		}
		std::string Result(size_t(Needed) + 1, '\0');
		std::snprintf(&Result[0], Result.size(), Spec.c_str(), Value);
		Result.resize(size_t(Needed));
		return Result;
	}

	// Width is a minimum and never cuts the text. Padding is always spaces, so a 0 flag has no
	// effect on %s and %c.
	void AppendPadded(FString& Out, const TCHAR* Text, int32 Count, int32 Width, bool bLeftAlign)
	{
		const int32 Padding = Width > Count ? Width - Count : 0;
		if (!bLeftAlign)
		{
			for (int32 Index = 0; Index < Padding; ++Index)
			{
				Out.AppendChar(TEXT(' '));
			}
		}
		Out.AppendChars(Text, Count);
		if (bLeftAlign)
		{
			for (int32 Index = 0; Index < Padding; ++Index)
			{
				Out.AppendChar(TEXT(' '));
			}
		}
	}
}

// Appends to Out without clearing it. Each specifier is rebuilt as a narrow Spec for snprintf,
// while strings and characters are padded here. Arguments are taken in format order, so reading
// one with the wrong type would misread the ones after it.
void UE4String_Private::AppendFormatV(FString& Out, const TCHAR* Fmt, va_list Args)
{
	if (!Fmt)
	{
		return;
	}
	const TCHAR* Cursor = Fmt;
	while (*Cursor)
	{
		if (*Cursor != TEXT('%'))
		{
			const TCHAR* RunStart = Cursor;
			while (*Cursor && *Cursor != TEXT('%'))
			{
				++Cursor;
			}
			Out.AppendChars(RunStart, int32(Cursor - RunStart));
			continue;
		}

		// Remembered so that a specifier that can't be handled can be copied out as it was
		// written.
		const TCHAR* SpecStart = Cursor++;
		if (*Cursor == TEXT('%'))
		{
			Out.AppendChar(TEXT('%'));
			++Cursor;
			continue;
		}

		std::string Spec = "%";
		bool bLeftAlign = false;
		while (*Cursor == TEXT('-') || *Cursor == TEXT('+') || *Cursor == TEXT(' ') || *Cursor == TEXT('#') || *Cursor == TEXT('0'))
		{
			// snprintf finds the flag in Spec, but AppendPadded never sees Spec and needs it
			// separately.
			bLeftAlign |= *Cursor == TEXT('-');
			Spec.push_back(char(*Cursor++));
		}

		int32 Width = 0;
		if (*Cursor == TEXT('*'))
		{
			Width = va_arg(Args, int);
			++Cursor;
			// As in C, a negative * width means left alignment: -5 turns Spec into "%-5".
			if (Width < 0)
			{
				bLeftAlign = true;
				Width = -Width;
				Spec.push_back('-');
			}
			Spec += std::to_string(Width);
		}
		else
		{
			// The limit keeps Width from overflowing: no digit is read once it reaches 100000, so
			// it never passes 999999.
			while (FChar::IsDigit(*Cursor) && Width < 100000)
			{
				Width = Width * 10 + (*Cursor - TEXT('0'));
				Spec.push_back(char(*Cursor++));
			}
		}

		// -1 means no precision. A dot with no digits means 0, and a negative * value counts as
		// not given, as in C.
		int32 Precision = -1;
		if (*Cursor == TEXT('.'))
		{
			++Cursor;
			Precision = 0;
			if (*Cursor == TEXT('*'))
			{
				Precision = va_arg(Args, int);
				++Cursor;
			}
			else
			{
				while (FChar::IsDigit(*Cursor) && Precision < 100000)
				{
					Precision = Precision * 10 + (*Cursor - TEXT('0'));
					++Cursor;
				}
			}
			if (Precision >= 0)
			{
				Spec += "." + std::to_string(Precision);
			}
		}

		ELength Length = ELength::None;
		// The modifier is kept out of Spec; the cases below add it back beside the va_arg type
		// that belongs to it.
		switch (*Cursor)
		{
		case TEXT('h'):
			++Cursor;
			Length = ELength::Short;
			if (*Cursor == TEXT('h'))
			{
				++Cursor;
				Length = ELength::Char;
			}
			break;
		case TEXT('l'):
			++Cursor;
			Length = ELength::Long;
			if (*Cursor == TEXT('l'))
			{
				++Cursor;
				Length = ELength::LongLong;
			}
			break;
		case TEXT('L'): ++Cursor; Length = ELength::LongDouble; break;
		case TEXT('z'): ++Cursor; Length = ELength::Size; break;
		case TEXT('j'): ++Cursor; Length = ELength::IntMax; break;
		case TEXT('t'): ++Cursor; Length = ELength::PtrDiff; break;
		default: break;
		}

		const TCHAR Conversion = *Cursor;
		if (!Conversion)
		{
			// A format that ends inside a specifier is copied through as text.
			Out.Append(SpecStart, int32(Cursor - SpecStart));
			// Leaves the outer loop, as Cursor already stands on the terminator.
			break;
		}
		++Cursor;

		switch (Conversion)
		{
		case TEXT('d'):
		case TEXT('i'):
		{
			switch (Length)
			{
			case ELength::Long: AppendAscii(Out, FormatNumber(Spec + "ld", va_arg(Args, long))); break;
			case ELength::LongLong: AppendAscii(Out, FormatNumber(Spec + "lld", va_arg(Args, long long))); break;
			case ELength::Size: AppendAscii(Out, FormatNumber(Spec + "zd", va_arg(Args, ptrdiff_t))); break;
			case ELength::IntMax: AppendAscii(Out, FormatNumber(Spec + "jd", va_arg(Args, intmax_t))); break;
			case ELength::PtrDiff: AppendAscii(Out, FormatNumber(Spec + "td", va_arg(Args, ptrdiff_t))); break;
			// Varargs promote short and char to int, so int is what must be read; the modifier in
			// Spec has snprintf narrow it again.
			case ELength::Short: AppendAscii(Out, FormatNumber(Spec + "hd", va_arg(Args, int))); break;
			case ELength::Char: AppendAscii(Out, FormatNumber(Spec + "hhd", va_arg(Args, int))); break;
			default: AppendAscii(Out, FormatNumber(Spec + "d", va_arg(Args, int))); break;
			}
			break;
		}
		case TEXT('u'):
		case TEXT('x'):
		case TEXT('X'):
		case TEXT('o'):
		{
			const char Conv = char(Conversion);
			switch (Length)
			{
			case ELength::Long: AppendAscii(Out, FormatNumber(Spec + "l" + Conv, va_arg(Args, unsigned long))); break;
			case ELength::LongLong: AppendAscii(Out, FormatNumber(Spec + "ll" + Conv, va_arg(Args, unsigned long long))); break;
			case ELength::Size: AppendAscii(Out, FormatNumber(Spec + "z" + Conv, va_arg(Args, size_t))); break;
			case ELength::IntMax: AppendAscii(Out, FormatNumber(Spec + "j" + Conv, va_arg(Args, uintmax_t))); break;
			case ELength::PtrDiff: AppendAscii(Out, FormatNumber(Spec + "t" + Conv, va_arg(Args, ptrdiff_t))); break;
			case ELength::Short: AppendAscii(Out, FormatNumber(Spec + "h" + Conv, va_arg(Args, unsigned int))); break;
			case ELength::Char: AppendAscii(Out, FormatNumber(Spec + "hh" + Conv, va_arg(Args, unsigned int))); break;
			default: AppendAscii(Out, FormatNumber(Spec + Conv, va_arg(Args, unsigned int))); break;
			}
			break;
		}
		case TEXT('f'):
		case TEXT('F'):
		case TEXT('e'):
		case TEXT('E'):
		case TEXT('g'):
		case TEXT('G'):
		case TEXT('a'):
		case TEXT('A'):
		{
			const char Conv = char(Conversion);
			// A float argument arrives as double, and l changes nothing here, so only L needs
			// another type.
			if (Length == ELength::LongDouble)
			{
				AppendAscii(Out, FormatNumber(Spec + "L" + Conv, va_arg(Args, long double)));
			}
			else
			{
				AppendAscii(Out, FormatNumber(Spec + Conv, va_arg(Args, double)));
			}
			break;
		}
		case TEXT('p'):
			AppendAscii(Out, FormatNumber(Spec + "p", va_arg(Args, void*)));
			break;
		case TEXT('c'):
		{
			// A TCHAR is promoted to int when passed through varargs. Precision is not used for
			// characters.
			const TCHAR Char = TCHAR(va_arg(Args, int));
			AppendPadded(Out, &Char, 1, Width, bLeftAlign);
			break;
		}
		case TEXT('s'):
		case TEXT('S'):
		{
			// Only a single h selects ANSI text; with any other modifier, and for %S as well, the
			// argument is read as TCHAR.
			if (Length == ELength::Short)
			{
				const ANSICHAR* Text = va_arg(Args, const ANSICHAR*);
				const FString Wide(Text ? Text : "(null)");
				// Precision is applied after the whole text has been converted, so the ANSI string
				// must be zero-terminated even when a precision is given.
				const int32 Count = Precision >= 0 && Precision < Wide.Len() ? Precision : Wide.Len();
				AppendPadded(Out, *Wide, Count, Width, bLeftAlign);
			}
			else
			{
				const TCHAR* Text = va_arg(Args, const TCHAR*);
				if (!Text)
				{
					Text = TEXT("(null)");
				}
				int32 Count = 0;
				while (Text[Count] && (Precision < 0 || Count < Precision))
				{
					++Count;
				}
				// "%5.3s" with "hello" arrives with Count 3 and Width 5 and gives two spaces and
				// "hel".
				AppendPadded(Out, Text, Count, Width, bLeftAlign);
			}
			break;
		}
		default:
			// An unknown conversion is copied as text, from the percent sign through its letter.
			// It takes no argument, apart from any * width or precision already read.
			Out.Append(SpecStart, int32(Cursor - SpecStart));
			break;
		}
	}
}
