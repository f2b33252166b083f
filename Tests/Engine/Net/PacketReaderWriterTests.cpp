// Bounded writer and reader: wire layout, round trips, and the reason given for each rejection.
#include "Net/NetQuantize.h"
#include "Net/PacketReader.h"
#include "Net/PacketWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
	// Takes ints so numbers and character literals such as 'a' can share one list; each value
	// keeps only its low eight bits.
	std::vector<uint8> Bytes(std::initializer_list<int> Values)
	{
		std::vector<uint8> Out;
		for (int Value : Values)
		{
			Out.push_back(static_cast<uint8>(Value));
		}
		return Out;
	}

	// Lets floats be compared by representation: NaN never equals itself and -0.0f equals 0.0f, so
	// a plain comparison would fail on the first and miss a lost sign on the second. Copying with
	// memcpy avoids reading the float through a pointer of another type.
	uint32 FloatBits(float Value)
	{
		uint32 Bits = 0;
		std::memcpy(&Bits, &Value, sizeof(Bits));
		return Bits;
	}
}

TEST(PacketWriter, WritesLittleEndianFixedWidthFields)
{
	FPacketWriter Writer(64);
	Writer.WriteUInt8(0x01);
	Writer.WriteUInt16(0x0302);
	Writer.WriteUInt32(0x07060504);
	Writer.WriteUInt64(0x0F0E0D0C0B0A0908ull);
	// In two's complement -2 is 0xFFFFFFFE, so its low byte FE comes first on the wire.
	Writer.WriteInt32(-2);
	Writer.WriteBool(true);
	Writer.WriteBool(false);
	// 1.0f has the bits 0x3F800000, sent low byte first as 00 00 80 3F.
	Writer.WriteFloat(1.0f);
	ASSERT_FALSE(Writer.IsError());
	// The exact match also shows that there is no padding or type tag between fields: 1 + 2 + 4 +
	// 8 + 4 + 1 + 1 + 4 gives these 25 bytes.
	EXPECT_EQ(Writer.GetBuffer(), Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0x00, 0x00, 0x80, 0x3F}));
}

TEST(PacketWriter, PackedUIntUsesShortestForm)
{
	struct FCase { uint64 Value; std::vector<uint8> Expected; };
	// Seven value bits go in each byte, lowest group first, and the high bit says another byte
	// follows. 300 splits into 44 and 2, giving 0x2C | 0x80 = 0xAC, then 0x02. For UINT64_MAX nine
	// bytes carry 63 bits and the tenth carries the last one.
	const FCase Cases[] = {
		{0, Bytes({0x00})},
		{127, Bytes({0x7F})},
		{128, Bytes({0x80, 0x01})},
		{300, Bytes({0xAC, 0x02})},
		{UINT64_MAX, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
	};
	for (const FCase& Case : Cases)
	{
		FPacketWriter Writer(16);
		Writer.WritePackedUInt(Case.Value);
		EXPECT_EQ(Writer.GetBuffer(), Case.Expected) << Case.Value;
		// The size computed in advance must agree with what is written, or a caller reserving room
		// by it would be off.
		EXPECT_EQ(FPacketWriter::GetPackedUIntSize(Case.Value), static_cast<int32>(Case.Expected.size())) << Case.Value;
		FPacketReader Reader(Writer.GetData(), Writer.GetNumBytes());
		// The argument is the largest value accepted, so passing the type's maximum keeps the
		// range check out of this test.
		EXPECT_EQ(Reader.ReadPackedUInt(UINT64_MAX), Case.Value);
		EXPECT_TRUE(Reader.IsAtEnd());
		EXPECT_FALSE(Reader.IsError());
	}
}

TEST(PacketReaderWriter, RoundTripsEveryFieldType)
{
	const float NegativeZero = -0.0f;
	const float QuietNaN = std::numeric_limits<float>::quiet_NaN();
	// Fields carry no type or name, so the reads below must follow these writes in the same order
	// and with the same ranges and scales.
	FPacketWriter Writer(256);
	Writer.WriteUInt8(0xFF);
	Writer.WriteUInt16(0xFFFF);
	Writer.WriteUInt32(0xDEADBEEF);
	Writer.WriteUInt64(UINT64_MAX);
	Writer.WriteInt32(std::numeric_limits<int32>::min());
	Writer.WriteFloat(NegativeZero);
	Writer.WriteFloat(QuietNaN);
	Writer.WriteDouble(-1.0e300);
	Writer.WriteBool(true);
	Writer.WritePackedUInt(1234567);
	Writer.WriteIntInRange(-7, -10, 10);
	Writer.WriteBytes(Bytes({9, 8, 7}), 3);
	// Mixes one-, two-, three- and four-byte UTF-8 sequences. The limit counts bytes, not
	// characters: this text takes 15 of the 32.
	Writer.WriteString("h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80", 32);
	Writer.WriteQuantizedFloat(-12.345f, 100.0f);
	ASSERT_FALSE(Writer.IsError());

	FPacketReader Reader(Writer.GetData(), Writer.GetNumBytes());
	EXPECT_EQ(Reader.ReadUInt8(), 0xFF);
	EXPECT_EQ(Reader.ReadUInt16(), 0xFFFF);
	EXPECT_EQ(Reader.ReadUInt32(), 0xDEADBEEFu);
	EXPECT_EQ(Reader.ReadUInt64(), UINT64_MAX);
	EXPECT_EQ(Reader.ReadInt32(), std::numeric_limits<int32>::min());
	EXPECT_EQ(FloatBits(Reader.ReadFloat()), FloatBits(NegativeZero));
	EXPECT_EQ(FloatBits(Reader.ReadFloat()), FloatBits(QuietNaN));
	EXPECT_EQ(Reader.ReadDouble(), -1.0e300);
	EXPECT_TRUE(Reader.ReadBool());
	// The limit equals the value written, which shows that the maximum itself is accepted.
	EXPECT_EQ(Reader.ReadPackedUInt(1234567), 1234567u);
	EXPECT_EQ(Reader.ReadIntInRange(-10, 10), -7);
	std::vector<uint8> ReadBack;
	EXPECT_TRUE(Reader.ReadBytes(ReadBack, 3));
	EXPECT_EQ(ReadBack, Bytes({9, 8, 7}));
	std::string Text;
	EXPECT_TRUE(Reader.ReadString(Text, 32));
	EXPECT_EQ(Text, "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80");
	// -12.345 x 100 is -1234.5, and the half rounds away from zero to -1235. Comparing with
	// DequantizeFloat of that integer, not with -12.345f, allows an exact match despite the
	// precision lost.
	EXPECT_EQ(Reader.ReadQuantizedFloat(100.0f), DequantizeFloat(-1235, 100.0f));
	EXPECT_FALSE(Reader.IsError());
	EXPECT_TRUE(Reader.IsAtEnd());
}

TEST(PacketReaderWriter, IntInRangeUsesFewestBytesAndRoundTrips)
{
	struct FCase { int32 Min; int32 Max; int32 Value; int32 ExpectedSize; };
	const int32 Lowest = std::numeric_limits<int32>::min();
	const int32 Highest = std::numeric_limits<int32>::max();
	// The size depends on Max - Min, not on the value. A span of 0 needs no bytes, 255 fits in
	// one, 256 needs two, and 100100 passes 65535 and so needs three. The full int32 span is 2^32
	// - 1, which a signed 32-bit subtraction could not hold.
	const FCase Cases[] = {
		{5, 5, 5, 0},
		{-1, 1, -1, 1},
		{0, 255, 255, 1},
		{0, 256, 256, 2},
		{-100, 100000, 99999, 3},
		{Lowest, Highest, Lowest, 4},
		{Lowest, Highest, Highest, 4},
	};
	for (const FCase& Case : Cases)
	{
		FPacketWriter Writer(8);
		Writer.WriteIntInRange(Case.Value, Case.Min, Case.Max);
		EXPECT_EQ(Writer.GetNumBytes(), Case.ExpectedSize) << Case.Min << ".." << Case.Max;
		FPacketReader Reader(Writer.GetData(), Writer.GetNumBytes());
		// For 5..5 the reader has no bytes at all and must still return 5 without an error, since
		// the range alone fixes the value.
		EXPECT_EQ(Reader.ReadIntInRange(Case.Min, Case.Max), Case.Value);
		EXPECT_FALSE(Reader.IsError());
		EXPECT_TRUE(Reader.IsAtEnd());
	}
}

TEST(PacketWriter, OverflowIsStickyAndWritesNothing)
{
	FPacketWriter Writer(3);
	Writer.WriteUInt16(0x0201);
	// Needs two bytes where one is left, so not even its low byte may be written.
	Writer.WriteUInt16(0x0403);
	EXPECT_TRUE(Writer.HasOverflowed());
	EXPECT_EQ(Writer.GetError(), EPacketError::PastEnd);
	// One byte is still free, but after an overflow nothing more may land.
	Writer.WriteUInt8(0x05);
	EXPECT_EQ(Writer.GetBuffer(), Bytes({1, 2}));

	// A length prefix without all its bytes would misframe the rest, so it is all or nothing.
	FPacketWriter Framed(4);
	// The four bytes alone would fill the buffer exactly; the one-byte length in front makes five.
	// The limit of 16 is well clear, so lack of room is the only cause of failure.
	Framed.WriteBytes(Bytes({1, 2, 3, 4}), 16);
	EXPECT_TRUE(Framed.HasOverflowed());
	EXPECT_EQ(Framed.GetNumBytes(), 0);
}

TEST(PacketWriter, RefusesWhatTheReaderWouldReject)
{
	struct FCase { const char* Name; std::function<void(FPacketWriter&)> Write; EPacketError Expected; };
	// C0 80 is a two-byte spelling of NUL, which UTF-8 forbids because it is not the shortest
	// form. The string with a real NUL is built with an explicit length, since construction from
	// the bare literal would stop after "a".
	const FCase Cases[] = {
		{"IntBelowRange", [](FPacketWriter& W) { W.WriteIntInRange(-1, 0, 10); }, EPacketError::OutOfRange},
		{"IntAboveRange", [](FPacketWriter& W) { W.WriteIntInRange(11, 0, 10); }, EPacketError::OutOfRange},
		{"BytesOverMax", [](FPacketWriter& W) { W.WriteBytes(Bytes({1, 2, 3}), 2); }, EPacketError::TooLong},
		{"StringOverMax", [](FPacketWriter& W) { W.WriteString("abc", 2); }, EPacketError::TooLong},
		{"StringBadUtf8", [](FPacketWriter& W) { W.WriteString("a\xC0\x80", 8); }, EPacketError::BadUtf8},
		{"StringWithNul", [](FPacketWriter& W) { W.WriteString(std::string("a\0b", 3), 8); }, EPacketError::BadUtf8},
	};
	for (const FCase& Case : Cases)
	{
		FPacketWriter Writer(32);
		Case.Write(Writer);
		EXPECT_EQ(Writer.GetError(), Case.Expected) << Case.Name;
		// Overflow means only that room ran out. A refused value sets an error as well, but must
		// stay distinguishable from a full buffer.
		EXPECT_FALSE(Writer.HasOverflowed()) << Case.Name;
		EXPECT_EQ(Writer.GetNumBytes(), 0) << Case.Name;
	}
}

TEST(PacketReader, RejectsMalformedInputWithReason)
{
	struct FCase
	{
		const char* Name;
		std::vector<uint8> Input;
		// Performs the read and reports whether it returned the zero value.
		std::function<bool(FPacketReader&)> Read;
		EPacketError Expected;
	};
	// Out starts with a byte in it, so the check fails if a rejected read leaves old contents
	// behind. Max is captured by value because the inner lambda outlives this call.
	auto ReadBytesMax = [](int32 Max) {
		return [Max](FPacketReader& R) { std::vector<uint8> Out{1}; return !R.ReadBytes(Out, Max) && Out.empty(); };
	};
	auto ReadStringMax = [](int32 Max) {
		return [Max](FPacketReader& R) { std::string Out = "x"; return !R.ReadString(Out, Max) && Out.empty(); };
	};
	const std::vector<uint8> TenFF(10, 0xFF);
	std::vector<uint8> ElevenBytes(10, 0xFF);
	ElevenBytes.push_back(0x01);
	// Nine bytes already supply 63 bits, so the tenth may add only bit 63. A value of 0x02 there
	// would set bit 64.
	std::vector<uint8> TenthTooBig(9, 0xFF);
	TenthTooBig.push_back(0x02);

	// BytesHugeLength encodes 2^35, whose low 32 bits are zero: narrowed before the check, it
	// would pass as an empty array. RangedOverMax holds an offset from the minimum, so 11 means 21
	// in 10..20. BytesPastEnd is within its limit of 10 but claims five bytes with two left, hence
	// BadLength, not TooLong. QuantizedOver32Bits encodes 2^32, one more than 32 bits can hold.
	const FCase Cases[] = {
		{"EmptyUInt8", {}, [](FPacketReader& R) { return R.ReadUInt8() == 0; }, EPacketError::PastEnd},
		{"ShortUInt32", Bytes({1, 2, 3}), [](FPacketReader& R) { return R.ReadUInt32() == 0; }, EPacketError::PastEnd},
		{"ShortDouble", Bytes({1, 2, 3, 4, 5, 6, 7}), [](FPacketReader& R) { return R.ReadDouble() == 0.0; }, EPacketError::PastEnd},
		{"BoolTwo", Bytes({2}), [](FPacketReader& R) { return !R.ReadBool(); }, EPacketError::BadBool},
		{"BoolFF", Bytes({0xFF}), [](FPacketReader& R) { return !R.ReadBool(); }, EPacketError::BadBool},
		{"PackedNotShortest", Bytes({0x80, 0x00}), [](FPacketReader& R) { return R.ReadPackedUInt(UINT64_MAX) == 0; }, EPacketError::BadPackedInt},
		{"PackedElevenBytes", ElevenBytes, [](FPacketReader& R) { return R.ReadPackedUInt(UINT64_MAX) == 0; }, EPacketError::BadPackedInt},
		{"PackedPast64Bits", TenthTooBig, [](FPacketReader& R) { return R.ReadPackedUInt(UINT64_MAX) == 0; }, EPacketError::BadPackedInt},
		{"PackedNeverEnds", TenFF, [](FPacketReader& R) { return R.ReadPackedUInt(UINT64_MAX) == 0; }, EPacketError::BadPackedInt},
		{"PackedTruncated", Bytes({0x80}), [](FPacketReader& R) { return R.ReadPackedUInt(UINT64_MAX) == 0; }, EPacketError::PastEnd},
		{"PackedOverMax", Bytes({11}), [](FPacketReader& R) { return R.ReadPackedUInt(10) == 0; }, EPacketError::OutOfRange},
		{"RangedOverMax", Bytes({11}), [](FPacketReader& R) { return R.ReadIntInRange(10, 20) == 0; }, EPacketError::OutOfRange},
		{"RangedMinAboveMax", Bytes({0}), [](FPacketReader& R) { return R.ReadIntInRange(5, 4) == 0; }, EPacketError::OutOfRange},
		{"RangedShort", Bytes({1}), [](FPacketReader& R) { return R.ReadIntInRange(0, 1000) == 0; }, EPacketError::PastEnd},
		{"BytesOverMax", Bytes({5, 1, 2, 3, 4, 5}), ReadBytesMax(4), EPacketError::TooLong},
		{"BytesHugeLength", Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}), ReadBytesMax(1024), EPacketError::TooLong},
		{"BytesPastEnd", Bytes({5, 1, 2}), ReadBytesMax(10), EPacketError::BadLength},
		{"BytesNegativeMax", Bytes({1, 1}), ReadBytesMax(-1), EPacketError::TooLong},
		{"StringOverMax", Bytes({3, 'a', 'b', 'c'}), ReadStringMax(2), EPacketError::TooLong},
		{"StringOverlong", Bytes({2, 0xC0, 0x80}), ReadStringMax(8), EPacketError::BadUtf8},
		{"StringSurrogate", Bytes({3, 0xED, 0xA0, 0x80}), ReadStringMax(8), EPacketError::BadUtf8},
		{"StringAboveUnicode", Bytes({4, 0xF4, 0x90, 0x80, 0x80}), ReadStringMax(8), EPacketError::BadUtf8},
		{"StringCutSequence", Bytes({2, 0xE2, 0x82}), ReadStringMax(8), EPacketError::BadUtf8},
		{"StringStrayContinuation", Bytes({1, 0x80}), ReadStringMax(8), EPacketError::BadUtf8},
		{"StringBadLead", Bytes({1, 0xF8}), ReadStringMax(8), EPacketError::BadUtf8},
		{"StringNul", Bytes({3, 'a', 0, 'b'}), ReadStringMax(8), EPacketError::BadUtf8},
		{"QuantizedOver32Bits", Bytes({0x80, 0x80, 0x80, 0x80, 0x10}), [](FPacketReader& R) { return R.ReadQuantizedFloat(1.0f) == 0.0f; }, EPacketError::OutOfRange},
	};
	for (const FCase& Case : Cases)
	{
		std::vector<uint8> Input = Case.Input;
		// A byte after the input shows that later reads return zero instead of reading on.
		Input.push_back(0x7F);
		// The size leaves out the extra byte, so a reader that strays past its span would pick up
		// 0x7F.
		FPacketReader Reader(Input.data(), static_cast<int32>(Input.size()) - 1);
		EXPECT_TRUE(Case.Read(Reader)) << Case.Name << " did not return the zero value";
		EXPECT_EQ(Reader.GetError(), Case.Expected) << Case.Name << " gave " << GetPacketErrorName(Reader.GetError());
		EXPECT_EQ(Reader.ReadUInt8(), 0) << Case.Name;
		// Where the input was used up, as in BoolTwo, this further read would by itself give
		// PastEnd, which must not replace the original reason.
		EXPECT_EQ(Reader.GetError(), Case.Expected) << Case.Name << ": the first reason must stick";
	}
}

TEST(PacketReader, AcceptsWellFormedUtf8AtTheEdges)
{
	// These sit on the borders of what is valid: U+007F and U+0080 where one byte becomes two,
	// U+07FF and U+0800 where two become three, U+D7FF and U+E000 on either side of the
	// surrogates, then U+10000 and the last code point, U+10FFFF.
	const std::string Cases[] = {"", "a", "\x7F", "\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xED\x9F\xBF", "\xEE\x80\x80", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF"};
	for (const std::string& Case : Cases)
	{
		FPacketWriter Writer(16);
		Writer.WriteString(Case, 8);
		ASSERT_FALSE(Writer.IsError()) << Case.size();
		FPacketReader Reader(Writer.GetData(), Writer.GetNumBytes());
		std::string ReadBack;
		// The empty string must also return true, so success is told by the return value and not
		// by whether the text has contents.
		EXPECT_TRUE(Reader.ReadString(ReadBack, 8));
		EXPECT_EQ(ReadBack, Case);
	}
}

TEST(PacketReader, NullSpanReadsAsEmpty)
{
	// A null pointer outweighs the stated size of 16: the reader must act as if it had no bytes,
	// not dereference it.
	FPacketReader Reader(nullptr, 16);
	EXPECT_EQ(Reader.ReadUInt32(), 0u);
	EXPECT_EQ(Reader.GetError(), EPacketError::PastEnd);
}

TEST(NetQuantize, RoundsHalfAwayFromZeroAndClamps)
{
	struct FCase { float Value; float Scale; int32 Expected; };
	const float Infinity = std::numeric_limits<float>::infinity();
	// 0.125, 0.375 and 1.25 are exact in binary, so 0.125 x 4 is a true half and tests the
	// rounding rule, not float error. Values beyond int32 must be clamped before conversion, as
	// converting an out-of-range float to an integer is undefined in C++. Infinity x 0 is NaN,
	// which gives 0 like any other NaN.
	const FCase Cases[] = {
		{1.25f, 100.0f, 125},
		{-1.25f, 100.0f, -125},
		{0.125f, 4.0f, 1},
		{-0.125f, 4.0f, -1},
		{0.375f, 4.0f, 2},
		{0.1f, 0.0f, 0},
		{std::numeric_limits<float>::quiet_NaN(), 10.0f, 0},
		{Infinity, 1.0f, std::numeric_limits<int32>::max()},
		{-Infinity, 1.0f, std::numeric_limits<int32>::min()},
		{1.0e20f, 1.0f, std::numeric_limits<int32>::max()},
		{-1.0e20f, 1.0f, std::numeric_limits<int32>::min()},
		{Infinity, 0.0f, 0},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(QuantizeFloat(Case.Value, Case.Scale), Case.Expected) << Case.Value << " x " << Case.Scale;
	}
}

TEST(NetQuantize, SmallValuesOfEitherSignTakeOneByte)
{
	// At scale 10 these become 0, 6, -6, 63 and -64. One packed byte has 128 values, just enough
	// for -64..63, so both ends of that span are tried. Packing -64 as a plain 32-bit two's
	// complement number would take five bytes.
	for (float Value : {0.0f, 0.6f, -0.6f, 6.3f, -6.4f})
	{
		FPacketWriter Writer(8);
		Writer.WriteQuantizedFloat(Value, 10.0f);
		EXPECT_EQ(Writer.GetNumBytes(), 1) << Value;
		FPacketReader Reader(Writer.GetData(), Writer.GetNumBytes());
		EXPECT_EQ(Reader.ReadQuantizedFloat(10.0f), DequantizeFloat(QuantizeFloat(Value, 10.0f), 10.0f)) << Value;
	}
}
