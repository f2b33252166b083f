// Reporting of failed checks and ensures: stderr, plus the in-memory record tests read.
#include "Misc/AssertionMacros.h"
#include "../Containers/StringFormat.h"
#include "Containers/UnrealString.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace
{
	struct FEnsureRecord
	{
		// Held while EnsureFailed appends a report and while ClearEnsureMessages empties the list.
		std::mutex Mutex;
		std::vector<std::string> Messages;
	};

	FEnsureRecord& GetEnsureRecord()
	{
		// Never destroyed: ensures may fire from static destructors.
		static FEnsureRecord* Record = new FEnsureRecord();
		return *Record;
	}

	// Puts the expression and its location on the first line and the formatted message on the
	// next, for example "Assertion failed: X [File:F] [Line: 12]", then a newline and the text.
	// The caller starts and ends Args, which can't be read again after this call.
	std::string FormatReport(const char* Kind, const ANSICHAR* Expr, const ANSICHAR* File, int32 Line, const TCHAR* Format, va_list Args)
	{
		FString Message;
		UE4String_Private::AppendFormatV(Message, Format, Args);
		std::string Report = std::string(Kind) + Expr + " [File:" + File + "] [Line: " + std::to_string(Line) + "]\n";
		Report += FTCHARToUTF8(*Message).Get();
		return Report;
	}
}

void FDebug::AssertFailed(const ANSICHAR* Expr, const ANSICHAR* File, int32 Line, const TCHAR* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	const std::string Report = FormatReport("Assertion failed: ", Expr, File, Line, Format, Args);
	va_end(Args);
	std::fprintf(stderr, "%s\n", Report.c_str());
	// Flushed before abort, which is not required to write out buffered streams.
	std::fflush(stderr);
	std::abort();
}

bool FDebug::EnsureFailed(const ANSICHAR* Expr, const ANSICHAR* File, int32 Line, const TCHAR* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	const std::string Report = FormatReport("Ensure condition failed: ", Expr, File, Line, Format, Args);
	va_end(Args);
	std::fprintf(stderr, "%s\n", Report.c_str());
	std::fflush(stderr);
	// The report is already printed by now, so the lock covers only the append.
	FEnsureRecord& Record = GetEnsureRecord();
	std::lock_guard<std::mutex> Lock(Record.Mutex);
	Record.Messages.push_back(Report);
	// Unlike AssertFailed, this returns to the caller, and the result is false on each call.
	return false;
}

const std::vector<std::string>& FDebug::GetEnsureMessages()
{
	return GetEnsureRecord().Messages;
}

void FDebug::ClearEnsureMessages()
{
	FEnsureRecord& Record = GetEnsureRecord();
	std::lock_guard<std::mutex> Lock(Record.Mutex);
	Record.Messages.clear();
}
