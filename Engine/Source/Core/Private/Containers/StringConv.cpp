// UTF-16 <-> UTF-8 and Latin-1 conversion. Every read is bounded by the source length; anything that is
// not well-formed becomes U+FFFD, one per maximal ill-formed subsequence (the Unicode practice).
#include "Containers/StringConv.h"
#include "Misc/CString.h"

namespace
{
	const char16_t ReplacementChar = 0xFFFD;

	// A negative length means the text is zero-terminated and is measured here. A null Source
	// counts as empty whatever length is given.
	int32 SourceLength(const TCHAR* Source, int32 SourceLen)
	{
		return Source == nullptr ? 0 : (SourceLen < 0 ? FCString::Strlen(Source) : SourceLen);
	}

	int32 SourceLength(const ANSICHAR* Source, int32 SourceLen)
	{
		return Source == nullptr ? 0 : (SourceLen < 0 ? FCStringAnsi::Strlen(Source) : SourceLen);
	}

	// Does no validity check: callers pass only values that are not surrogates and not above
	// U+10FFFF. U+20AC takes the three-byte branch and becomes E2 82 AC.
	void AppendUTF8(std::string& Out, uint32 CodePoint)
	{
		if (CodePoint < 0x80)
		{
			Out.push_back(char(CodePoint));
		}
		else if (CodePoint < 0x800)
		{
			Out.push_back(char(0xC0 | (CodePoint >> 6)));
			Out.push_back(char(0x80 | (CodePoint & 0x3F)));
		}
		else if (CodePoint < 0x10000)
		{
			Out.push_back(char(0xE0 | (CodePoint >> 12)));
			Out.push_back(char(0x80 | ((CodePoint >> 6) & 0x3F)));
			Out.push_back(char(0x80 | (CodePoint & 0x3F)));
		}
		else
		{
			Out.push_back(char(0xF0 | (CodePoint >> 18)));
			Out.push_back(char(0x80 | ((CodePoint >> 12) & 0x3F)));
			Out.push_back(char(0x80 | ((CodePoint >> 6) & 0x3F)));
			Out.push_back(char(0x80 | (CodePoint & 0x3F)));
		}
	}

	void AppendUTF16(std::u16string& Out, uint32 CodePoint)
	{
		if (CodePoint < 0x10000)
		{
			Out.push_back(char16_t(CodePoint));
		}
		else
		{
			// The offset leaves 20 bits, split ten and ten. U+1F600 becomes 0xF600, whose halves
			// 0x3D and 0x200 give D83D DE00.
			CodePoint -= 0x10000;
			Out.push_back(char16_t(0xD800 + (CodePoint >> 10)));
			Out.push_back(char16_t(0xDC00 + (CodePoint & 0x3FF)));
		}
	}
}

std::string FStringConversion::TCHARToUTF8(const TCHAR* Source, int32 SourceLen)
{
	const int32 Count = SourceLength(Source, SourceLen);
	std::string Out;
	// Only a starting size: a unit outside ASCII needs more than one byte, and the string then
	// grows.
	Out.reserve(size_t(Count));
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const uint32 Unit = uint16(Source[Index]);
		if (Unit >= 0xD800 && Unit <= 0xDBFF)
		{
			if (Index + 1 < Count)
			{
				const uint32 Next = uint16(Source[Index + 1]);
				if (Next >= 0xDC00 && Next <= 0xDFFF)
				{
					// Reverses the split in AppendUTF16: D83D DE00 gives 0x10000 + 0xF400 + 0x200
					// = 0x1F600. The extra increment then skips the low half.
					AppendUTF8(Out, 0x10000 + ((Unit - 0xD800) << 10) + (Next - 0xDC00));
					++Index;
					continue;
				}
			}
			// Only the unpaired high surrogate is consumed. The next unit is examined by itself,
			// so D83D followed by "A" gives U+FFFD and "A".
			AppendUTF8(Out, ReplacementChar);
		}
		else if (Unit >= 0xDC00 && Unit <= 0xDFFF)
		{
			AppendUTF8(Out, ReplacementChar);
		}
		else
		{
			AppendUTF8(Out, Unit);
		}
	}
	return Out;
}

std::u16string FStringConversion::UTF8ToTCHAR(const ANSICHAR* Source, int32 SourceLen)
{
	const int32 Count = SourceLength(Source, SourceLen);
	const uint8* Bytes = reinterpret_cast<const uint8*>(Source);
	std::u16string Out;
	// Enough for any input, since no sequence gives more UTF-16 units than it has bytes.
	Out.reserve(size_t(Count));
	int32 Index = 0;
	while (Index < Count)
	{
		const uint8 Lead = Bytes[Index++];
		if (Lead < 0x80)
		{
			Out.push_back(char16_t(Lead));
			continue;
		}
		// Valid ranges of the second byte depend on the lead byte (no overlongs, no surrogates,
		// nothing above U+10FFFF).
		int32 NumContinuation = 0;
		uint32 CodePoint = 0;
		uint8 Low = 0x80;
		uint8 High = 0xBF;
		// C0 and C1 are left out because they could only encode values below 0x80, which fit in
		// one byte.
		if (Lead >= 0xC2 && Lead <= 0xDF)
		{
			NumContinuation = 1;
			CodePoint = Lead & 0x1F;
		}
		else if (Lead >= 0xE0 && Lead <= 0xEF)
		{
			NumContinuation = 2;
			CodePoint = Lead & 0x0F;
			// After E0 a second byte below A0 would encode a value under 0x800; after ED one above
			// 9F would give a surrogate.
			Low = Lead == 0xE0 ? 0xA0 : 0x80;
			High = Lead == 0xED ? 0x9F : 0xBF;
		}
		else if (Lead >= 0xF0 && Lead <= 0xF4)
		{
			NumContinuation = 3;
			CodePoint = Lead & 0x07;
			// After F0 a second byte below 90 would encode a value under 0x10000; after F4 one
			// above 8F would pass U+10FFFF.
			Low = Lead == 0xF0 ? 0x90 : 0x80;
			High = Lead == 0xF4 ? 0x8F : 0xBF;
		}
		else
		{
			// Reached by a stray continuation byte and by bytes that can't start a sequence: C0,
			// C1 and F5 to FF.
			Out.push_back(ReplacementChar);
			continue;
		}
		int32 NumRead = 0;
		// A byte that doesn't fit is left unread and becomes the next lead. E2 82 41 gives one
		// U+FFFD and then "A".
		while (NumRead < NumContinuation && Index < Count && Bytes[Index] >= Low && Bytes[Index] <= High)
		{
			CodePoint = (CodePoint << 6) | (Bytes[Index] & 0x3F);
			++Index;
			++NumRead;
			// The narrowed range holds for the second byte only; later ones may be anything from
			// 80 to BF.
			Low = 0x80;
			High = 0xBF;
		}
		if (NumRead < NumContinuation)
		{
			Out.push_back(ReplacementChar);
			continue;
		}
		AppendUTF16(Out, CodePoint);
	}
	return Out;
}

FTCHARToUTF8::FTCHARToUTF8(const TCHAR* Source) : Buffer(FStringConversion::TCHARToUTF8(Source)) {}
FTCHARToUTF8::FTCHARToUTF8(const TCHAR* Source, int32 SourceLen) : Buffer(FStringConversion::TCHARToUTF8(Source, SourceLen)) {}
FUTF8ToTCHAR::FUTF8ToTCHAR(const ANSICHAR* Source) : Buffer(FStringConversion::UTF8ToTCHAR(Source)) {}
FUTF8ToTCHAR::FUTF8ToTCHAR(const ANSICHAR* Source, int32 SourceLen) : Buffer(FStringConversion::UTF8ToTCHAR(Source, SourceLen)) {}

FTCHARToANSI::FTCHARToANSI(const TCHAR* Source) : FTCHARToANSI(Source, -1) {}

FTCHARToANSI::FTCHARToANSI(const TCHAR* Source, int32 SourceLen)
{
	const int32 Count = SourceLength(Source, SourceLen);
	Buffer.reserve(size_t(Count));
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const uint32 Unit = uint16(Source[Index]);
		// Units above 0xFF have no Latin-1 form. A surrogate pair is two units and so becomes two
		// question marks.
		Buffer.push_back(Unit <= 0xFF ? char(Unit) : '?');
	}
}

FANSIToTCHAR::FANSIToTCHAR(const ANSICHAR* Source) : FANSIToTCHAR(Source, -1) {}

FANSIToTCHAR::FANSIToTCHAR(const ANSICHAR* Source, int32 SourceLen)
{
	const int32 Count = SourceLength(Source, SourceLen);
	Buffer.reserve(size_t(Count));
	for (int32 Index = 0; Index < Count; ++Index)
	{
		// Going through uint8 prevents sign extension where char is signed: byte 0xE9 becomes
		// U+00E9, not U+FFE9.
		Buffer.push_back(char16_t(uint8(Source[Index])));
	}
}
