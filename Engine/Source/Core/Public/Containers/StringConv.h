// Conversions between TCHAR (UTF-16) text and UTF-8 or ANSI (Latin-1) text. Malformed input (invalid
// UTF-8, lone surrogates) becomes U+FFFD; characters ANSI cannot hold become '?'.
#pragma once

#include "CoreTypes.h"
#include <string>

// The converted text lives in the converter; the macros below are only valid until the end of the
// full expression that uses them, as in the engine.
class FTCHARToUTF8
{
public:
	CORE_API explicit FTCHARToUTF8(const TCHAR* Source);
	CORE_API FTCHARToUTF8(const TCHAR* Source, int32 SourceLen);

	const ANSICHAR* Get() const { return Buffer.c_str(); }
	// In bytes, without the terminator.
	int32 Length() const { return int32(Buffer.size()); }

private:
	std::string Buffer;
};

class FUTF8ToTCHAR
{
public:
	CORE_API explicit FUTF8ToTCHAR(const ANSICHAR* Source);
	CORE_API FUTF8ToTCHAR(const ANSICHAR* Source, int32 SourceLen);

	const TCHAR* Get() const { return Buffer.c_str(); }
	// In UTF-16 code units, without the terminator.
	int32 Length() const { return int32(Buffer.size()); }

private:
	std::u16string Buffer;
};

class FTCHARToANSI
{
public:
	CORE_API explicit FTCHARToANSI(const TCHAR* Source);
	CORE_API FTCHARToANSI(const TCHAR* Source, int32 SourceLen);

	const ANSICHAR* Get() const { return Buffer.c_str(); }
	int32 Length() const { return int32(Buffer.size()); }

private:
	std::string Buffer;
};

class FANSIToTCHAR
{
public:
	CORE_API explicit FANSIToTCHAR(const ANSICHAR* Source);
	CORE_API FANSIToTCHAR(const ANSICHAR* Source, int32 SourceLen);

	const TCHAR* Get() const { return Buffer.c_str(); }
	int32 Length() const { return int32(Buffer.size()); }

private:
	std::u16string Buffer;
};

// Raw conversions for code that keeps the result; a negative length means "up to the terminator".
struct FStringConversion
{
	CORE_API static std::string TCHARToUTF8(const TCHAR* Source, int32 SourceLen = -1);
	CORE_API static std::u16string UTF8ToTCHAR(const ANSICHAR* Source, int32 SourceLen = -1);
};

#define TCHAR_TO_ANSI(str) (ANSICHAR*)FTCHARToANSI((const TCHAR*)(str)).Get()
#define ANSI_TO_TCHAR(str) (TCHAR*)FANSIToTCHAR((const ANSICHAR*)(str)).Get()
#define TCHAR_TO_UTF8(str) (ANSICHAR*)FTCHARToUTF8((const TCHAR*)(str)).Get()
#define UTF8_TO_TCHAR(str) (TCHAR*)FUTF8ToTCHAR((const ANSICHAR*)(str)).Get()
