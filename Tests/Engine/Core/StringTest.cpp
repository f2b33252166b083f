// FString, its printf, and the UTF-8 / UTF-16 / Latin-1 conversions.
#include "CoreMinimal.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
	// Takes exactly Len() units, so the comparison covers the whole string and does not stop at a
	// zero inside it. It also relies on *S giving a usable pointer for an empty string.
	std::u16string ToU16(const FString& S) { return std::u16string(*S, size_t(S.Len())); }
}

TEST(StringConversion, RoundTripsThroughUtf8)
{
	struct FCase { const char16_t* Text; const char* Utf8; };
	// The rows cover UTF-8 sequences of one to four bytes and the empty string.
	const FCase Cases[] = {
		{ u"plain", "plain" },
		{ u"caf\u00e9 \u00fc\u00df", "caf\xC3\xA9 \xC3\xBC\xC3\x9F" },
		{ u"\u4e16\u754c", "\xE4\xB8\x96\xE7\x95\x8C" },
		{ u"\U0001F600!", "\xF0\x9F\x98\x80!" },
		{ u"", "" },
	};
	for (const FCase& Case : Cases)
	{
		const FTCHARToUTF8 Utf8(Case.Text);
		EXPECT_EQ(std::string(Utf8.Get()), Case.Utf8);
		// Length counts bytes, not characters, and leaves out the terminator. The accented row has
		// 7 characters and takes 10 bytes.
		EXPECT_EQ(Utf8.Length(), int32(std::string(Case.Utf8).size()));
		const FUTF8ToTCHAR Back(Utf8.Get(), Utf8.Length());
		EXPECT_EQ(std::u16string(Back.Get()), Case.Text);
		// The macros return pointers into temporaries that last until the end of the full
		// expression, so the result is copied into a std::u16string right here.
		EXPECT_EQ(std::u16string(UTF8_TO_TCHAR(TCHAR_TO_UTF8(Case.Text))), Case.Text);
	}
	// The emoji is one code point but two UTF-16 units.
	EXPECT_EQ(FString(u"\U0001F600").Len(), 2);
}

TEST(StringConversion, MalformedUtf8BecomesReplacementCharacters)
{
	struct FCase { std::string Utf8; std::u16string Expected; };
	// A truncated but so far valid sequence becomes one U+FFFD, while bytes that cannot belong
	// together are replaced one by one. E4 B8 therefore gives one, but ED A0 80 gives three
	// because A0 may not follow ED. Some literals are split in two because a hex escape would
	// otherwise swallow a following letter such as b.
	const FCase Cases[] = {
		{ "a\x80" "b", u"a\uFFFDb" },                  // stray continuation byte
		{ "\xC3", u"\uFFFD" },                         // truncated two-byte sequence at the end
		{ "\xE4\xB8", u"\uFFFD" },                     // truncated three-byte sequence: one replacement
		{ "\xC0\xAF", u"\uFFFD\uFFFD" },               // overlong encoding of '/'
		{ "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD" },     // encoded surrogate
		{ "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD" }, // above U+10FFFF
		{ "\xFF" "x", u"\uFFFDx" },
		{ "\xE4\xB8" "x", u"\uFFFDx" },                // truncated, then a valid character
	};
	for (const FCase& Case : Cases)
	{
		// The length is passed explicitly, so the converter must stop at the end of a truncated
		// sequence and not read on for the missing bytes.
		const FUTF8ToTCHAR Converted(Case.Utf8.data(), int32(Case.Utf8.size()));
		EXPECT_EQ(std::u16string(Converted.Get()), Case.Expected) << "input of " << Case.Utf8.size() << " bytes";
	}
}

TEST(StringConversion, LoneSurrogatesBecomeReplacementCharacters)
{
	// Surrogates are written as numbers because a string literal may not name one alone. Each lone
	// one becomes EF BF BD, the UTF-8 form of U+FFFD, and the ordinary letters around it are kept.
	const char16_t HighOnly[] = { u'a', char16_t(0xD83D), u'b', 0 };
	const char16_t LowOnly[] = { char16_t(0xDE00), 0 };
	const char16_t HighAtEnd[] = { u'a', char16_t(0xD83D), 0 };
	EXPECT_EQ(std::string(FTCHARToUTF8(HighOnly).Get()), "a\xEF\xBF\xBD" "b");
	EXPECT_EQ(std::string(FTCHARToUTF8(LowOnly).Get()), "\xEF\xBF\xBD");
	EXPECT_EQ(std::string(FTCHARToUTF8(HighAtEnd).Get()), "a\xEF\xBF\xBD");
}

TEST(StringConversion, AnsiIsLatin1)
{
	const FString FromAnsi("caf\xE9");
	EXPECT_EQ(ToU16(FromAnsi), u"caf\u00e9");
	// Characters above U+00FF have no Latin-1 form and turn into a question mark, so this
	// conversion can lose text.
	EXPECT_EQ(std::string(TCHAR_TO_ANSI(u"caf\u00e9 \u4e16")), "caf\xE9 ?");
	// Where char is signed, byte FF is negative. It must widen to U+00FF and not be sign-extended
	// to U+FFFF.
	EXPECT_EQ(std::u16string(ANSI_TO_TCHAR("\xFF")), u"\u00ff");
}

TEST(StringPrintf, FormatsLikeTheEngine)
{
	struct FCase { FString Actual; const char16_t* Expected; };
	// The strings are formatted while the table is built. In the less obvious rows, %05d counts
	// the minus sign in its width, so -42 gives -0042. The values 2.5 and 2.25 are exact ties and
	// round to the even digit, giving 2 and 2.2. A star takes its width or precision from the
	// arguments. %s expects TCHAR text while %hs takes narrow text, a null string prints as
	// (null), and a lone percent sign at the end is kept.
	const FCase Cases[] = {
		{ FString::Printf(TEXT("%d|%i|%u"), -42, 7, 4000000000u), u"-42|7|4000000000" },
		{ FString::Printf(TEXT("%x|%X|%08x"), 255, 255, 48879), u"ff|FF|0000beef" },
		{ FString::Printf(TEXT("%lld|%llu"), -9000000000LL, 18000000000ULL), u"-9000000000|18000000000" },
		{ FString::Printf(TEXT("%ld"), 123456789L), u"123456789" },
		{ FString::Printf(TEXT("%5d|%-5d|%+d|%05d"), 42, 42, 42, -42), u"   42|42   |+42|-0042" },
		{ FString::Printf(TEXT("%f|%.2f|%.0f"), 1.5, 3.14159, 2.5), u"1.500000|3.14|2" },
		{ FString::Printf(TEXT("%g|%e"), 0.0001, 12345.678), u"0.0001|1.234568e+04" },
		{ FString::Printf(TEXT("%s=%s"), TEXT("key"), TEXT("\u00e9\u4e16")), u"key=\u00e9\u4e16" },
		{ FString::Printf(TEXT("[%6s][%-6s][%.2s]"), TEXT("ab"), TEXT("ab"), TEXT("abcdef")), u"[    ab][ab    ][ab]" },
		{ FString::Printf(TEXT("%c%c"), TEXT('A'), TEXT('\u00e9')), u"A\u00e9" },
		{ FString::Printf(TEXT("100%%")), u"100%" },
		{ FString::Printf(TEXT("%*d|%.*f"), 4, 7, 1, 2.25), u"   7|2.2" },
		{ FString::Printf(TEXT("%s"), static_cast<const TCHAR*>(nullptr)), u"(null)" },
		{ FString::Printf(TEXT("%hs"), "ansi"), u"ansi" },
		{ FString::Printf(TEXT("tail %")), u"tail %" },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ToU16(Case.Actual), Case.Expected);
	}
}

TEST(String, EqualityIgnoresCaseButEqualsDoesNot)
{
	const FString Hello(TEXT("Hello"));
	EXPECT_TRUE(Hello == TEXT("hELLO"));
	EXPECT_TRUE(Hello == FString(TEXT("HELLO")));
	EXPECT_FALSE(Hello.Equals(TEXT("hello")));
	EXPECT_TRUE(Hello.Equals(TEXT("hello"), ESearchCase::IgnoreCase));
	// Case is ignored beyond ASCII as well, so accented capitals match their small forms.
	EXPECT_TRUE(FString(TEXT("\u00c9T\u00c9")) == TEXT("\u00e9t\u00e9"));
	// Since == ignores case, the hash must do so too, or equal strings would become separate map
	// keys.
	EXPECT_EQ(GetTypeHash(Hello), GetTypeHash(FString(TEXT("HELLO"))));
	// Compare is case-sensitive unless told otherwise, unlike operator==.
	EXPECT_NE(Hello.Compare(TEXT("hello")), 0);
	EXPECT_EQ(Hello.Compare(TEXT("hello"), ESearchCase::IgnoreCase), 0);
	// By character code "B" comes before "a", so this order holds only because operator< ignores
	// case.
	EXPECT_TRUE(FString(TEXT("apple")) < FString(TEXT("Banana")));
}

TEST(String, EmptyStringHoldsNoTerminator)
{
	FString Empty;
	EXPECT_EQ(Empty.GetCharArray().Num(), 0);
	EXPECT_EQ(Empty.Len(), 0);
	// The first star gives the text pointer and the second reads from it. An empty string has no
	// characters stored, yet it must still point at a readable terminator.
	EXPECT_EQ(**Empty, TEXT('\0'));
	FString One(TEXT("x"));
	// One character plus its terminator makes two elements, so the array size is not the length.
	EXPECT_EQ(One.GetCharArray().Num(), 2);
	// Appending a zero character changes nothing. Storing it would put a terminator inside the
	// text.
	One.AppendChar(TEXT('\0'));
	EXPECT_EQ(One.Len(), 1);
}

TEST(String, SubstringsClampToTheString)
{
	const FString S(TEXT("abcdef"));
	EXPECT_EQ(ToU16(S.Left(2)), u"ab");
	EXPECT_EQ(ToU16(S.Left(99)), u"abcdef");
	// Counts below zero act as zero, and counts past the end stop at the end.
	EXPECT_EQ(ToU16(S.Left(-1)), u"");
	EXPECT_EQ(ToU16(S.Right(2)), u"ef");
	EXPECT_EQ(ToU16(S.LeftChop(2)), u"abcd");
	EXPECT_EQ(ToU16(S.RightChop(2)), u"cdef");
	EXPECT_EQ(ToU16(S.RightChop(10)), u"");
	EXPECT_EQ(ToU16(S.Mid(2, 2)), u"cd");
	EXPECT_EQ(ToU16(S.Mid(4)), u"ef");
	// The range is worked out first and then clipped: -3 to 2 becomes 0 to 2, giving "ab". Moving
	// the start to 0 and keeping the count of 5 would give "abcde".
	EXPECT_EQ(ToU16(S.Mid(-3, 5)), u"ab");
	EXPECT_EQ(ToU16(S.Mid(10, 2)), u"");
}

TEST(String, SearchesFollowEngineDefaults)
{
	// The words start at 0, 4, 8 and 12, which are the positions the searches below return.
	const FString S(TEXT("One two ONE two"));
	EXPECT_EQ(S.Find(TEXT("one")), 0);
	EXPECT_EQ(S.Find(TEXT("one"), ESearchCase::CaseSensitive), INDEX_NONE);
	EXPECT_EQ(S.Find(TEXT("one"), ESearchCase::IgnoreCase, ESearchDir::FromEnd), 8);
	EXPECT_EQ(S.Find(TEXT("two"), ESearchCase::IgnoreCase, ESearchDir::FromStart, 5), 12);
	// When searching from the end, the start position is an upper limit. The match at 12 itself is
	// left out, so the one at 4 is found.
	EXPECT_EQ(S.Find(TEXT("two"), ESearchCase::IgnoreCase, ESearchDir::FromEnd, 12), 4);
	EXPECT_TRUE(S.Contains(TEXT("TWO")));
	EXPECT_TRUE(S.StartsWith(TEXT("one")));
	EXPECT_FALSE(S.StartsWith(TEXT("one"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(S.EndsWith(TEXT("TWO")));
	// An empty prefix or suffix does not count as a match.
	EXPECT_FALSE(S.StartsWith(TEXT("")));
	EXPECT_FALSE(S.EndsWith(TEXT("")));
}

TEST(String, SplitsAndParses)
{
	FString Left, Right;
	// The cut is made at the first separator, and later ones stay in Right. Searching from the end
	// cuts at the last one instead, giving "key=value" and "more".
	EXPECT_TRUE(FString(TEXT("key=value=more")).Split(TEXT("="), &Left, &Right));
	EXPECT_EQ(ToU16(Left), u"key");
	EXPECT_EQ(ToU16(Right), u"value=more");
	EXPECT_TRUE(FString(TEXT("key=value=more")).Split(TEXT("="), &Left, &Right, ESearchCase::IgnoreCase, ESearchDir::FromEnd));
	EXPECT_EQ(ToU16(Left), u"key=value");
	EXPECT_FALSE(FString(TEXT("novalue")).Split(TEXT("="), &Left, &Right));

	TArray<FString> Parts;
	EXPECT_EQ(FString(TEXT("a,,b,")).ParseIntoArray(Parts, TEXT(","), true), 2);
	EXPECT_EQ(ToU16(Parts[1]), u"b");
	// With empty parts kept, "a,,b," yields a, empty, b, empty. Parts[1] was "b" after the
	// previous call, so finding it empty also shows that old results are replaced.
	EXPECT_EQ(FString(TEXT("a,,b,")).ParseIntoArray(Parts, TEXT(","), false), 4);
	EXPECT_TRUE(Parts[1].IsEmpty());
	EXPECT_TRUE(Parts[3].IsEmpty());
	// A carriage return and line feed together count as one break, so no empty line appears
	// between them.
	EXPECT_EQ(FString(TEXT("one\r\ntwo\nthree")).ParseIntoArrayLines(Parts), 3);
	EXPECT_EQ(ToU16(Parts[1]), u"two");
	// A run of blanks and tabs acts as one separator, and blanks at either end produce no empty
	// parts.
	EXPECT_EQ(FString(TEXT(" a \t b ")).ParseIntoArrayWS(Parts), 2);
	// An empty source gives no parts at all, even when empty parts are kept.
	EXPECT_EQ(FString().ParseIntoArray(Parts, TEXT(","), false), 0);
}

TEST(String, ReplacesTrimsAndMapsCase)
{
	// Replace ignores case by default, so both X and x are replaced.
	EXPECT_EQ(ToU16(FString(TEXT("aXbxc")).Replace(TEXT("x"), TEXT("--"))), u"a--b--c");
	EXPECT_EQ(ToU16(FString(TEXT("aXbxc")).Replace(TEXT("x"), TEXT(""), ESearchCase::CaseSensitive)), u"aXbc");
	// Matches are taken from the left and do not overlap. The first two letters become b and the
	// third is left alone.
	EXPECT_EQ(ToU16(FString(TEXT("aaa")).Replace(TEXT("aa"), TEXT("b"))), u"ba");
	FString Inline(TEXT("1.2.3"));
	// The in-place form returns the number of replacements and changes the string itself.
	EXPECT_EQ(Inline.ReplaceInline(TEXT("."), TEXT("")), 2);
	EXPECT_EQ(ToU16(Inline), u"123");

	EXPECT_EQ(ToU16(FString(TEXT(" \t x y \r\n")).TrimStartAndEnd()), u"x y");
	EXPECT_EQ(ToU16(FString(TEXT("  x ")).TrimStart()), u"x ");
	EXPECT_EQ(ToU16(FString(TEXT("  x ")).TrimEnd()), u"  x");
	EXPECT_EQ(ToU16(FString(TEXT("   ")).TrimStartAndEnd()), u"");
	EXPECT_EQ(ToU16(FString(TEXT("Caf\u00e9")).ToUpper()), u"CAF\u00c9");
	EXPECT_EQ(ToU16(FString(TEXT("CAF\u00c9")).ToLower()), u"caf\u00e9");
}

TEST(String, ConcatenatesAndJoinsPaths)
{
	FString S = FString(TEXT("a")) + TEXT("b") + FString(TEXT("c")) + TEXT('d');
	S += TEXT('e');
	S += TEXT("f");
	EXPECT_EQ(ToU16(S), u"abcdef");
	EXPECT_EQ(ToU16(TEXT("x") + FString(TEXT("y"))), u"xy");
	EXPECT_EQ(ToU16(FString(TEXT("Saved")) / TEXT("Demos")), u"Saved/Demos");
	// The operator adds a slash only when the left side does not already end in one.
	EXPECT_EQ(ToU16(FString(TEXT("Saved/")) / TEXT("Demos")), u"Saved/Demos");
	// The source is the string's own buffer, which may move when it grows. Append must still copy
	// the original three characters.
	S.Append(*S, 3);
	EXPECT_EQ(ToU16(S), u"abcdefabc");
}

TEST(String, ConvertsNumbers)
{
	struct FFloatCase { double Value; int32 MinDigits; const char16_t* Expected; };
	// MinDigits is the least number of decimals to keep: further trailing zeros are dropped, but
	// needed digits are not, so 0.125 keeps three. A value as small as 1e-7 comes out as zero.
	const FFloatCase FloatCases[] = {
		{ 1.5, 1, u"1.5" },
		{ 2.0, 1, u"2.0" },
		{ 2.0, 0, u"2" },
		{ 0.125, 1, u"0.125" },
		{ -3.0, 2, u"-3.00" },
		{ 1e-7, 1, u"0.0" },
	};
	for (const FFloatCase& Case : FloatCases)
	{
		EXPECT_EQ(ToU16(FString::SanitizeFloat(Case.Value, Case.MinDigits)), Case.Expected);
	}
	EXPECT_EQ(ToU16(FString::FromInt(-17)), u"-17");
	EXPECT_EQ(FCString::Atoi(TEXT(" 42abc")), 42);
	// A number too large for int32 stops at the maximum and does not wrap around.
	EXPECT_EQ(FCString::Atoi(TEXT("99999999999")), MAX_int32);
	EXPECT_FLOAT_EQ(FCString::Atof(TEXT("2.5e1")), 25.f);
	TCHAR* End = nullptr;
	// Reading in base 16 stops at the first character that is not a digit, and End is left
	// pointing at it, here the space after "ff".
	EXPECT_EQ(FCString::Strtoi(TEXT("ff zz"), &End, 16), 255);
	EXPECT_EQ(*End, TEXT(' '));

	struct FNumericCase { const TCHAR* Text; bool bNumeric; };
	// A leading sign and one decimal point are accepted. An empty string is not numeric, but a
	// lone minus sign is, so true does not promise that there are digits.
	const FNumericCase NumericCases[] = {
		{ TEXT("123"), true }, { TEXT("-1.5"), true }, { TEXT("+7"), true }, { TEXT("1.2.3"), false },
		{ TEXT("12a"), false }, { TEXT(""), false }, { TEXT("-"), true },
	};
	for (const FNumericCase& Case : NumericCases)
	{
		EXPECT_EQ(FString(Case.Text).IsNumeric(), Case.bNumeric);
	}
}

TEST(String, KeepsNonTrivialCopiesIndependent)
{
	FString A(TEXT("shared"));
	FString B = A;
	// Writes through B to show that the copy has its own storage, leaving A unchanged.
	B[0] = TEXT('S');
	EXPECT_EQ(ToU16(A), u"shared");
	FString C = MoveTemp(B);
	EXPECT_EQ(ToU16(C), u"Shared");
	// Starting from "Shared", the insert gives ">Shared", and removing two characters at index 1
	// gives ">ared". RemoveFromStart ignores case, so ">A" matches and "red" is left.
	C.InsertAt(0, TEXT('>'));
	C.RemoveAt(1, 2);
	EXPECT_EQ(ToU16(C), u">ared");
	EXPECT_TRUE(C.RemoveFromStart(TEXT(">A")));
	EXPECT_EQ(ToU16(C), u"red");
}

TEST(Crc, MatchesTheStandardCheckValue)
{
	// This is the published CRC-32 check value for the nine digits. The length of 9 leaves out the
	// terminator.
	EXPECT_EQ(FCrc::MemCrc32("123456789", 9), 0xCBF43926u);
	// The hash ignores case and gives the same result for wide and narrow text.
	EXPECT_EQ(FCrc::Strihash_DEPRECATED(TEXT("Abc")), FCrc::Strihash_DEPRECATED("aBC"));
}
