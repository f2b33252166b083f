// The printf engine shared by FString::Printf and the check and ensure messages.
#pragma once

#include "Containers/UnrealString.h"
#include <cstdarg>

namespace UE4String_Private
{
	// Appends the formatted text to Out. Unknown conversions are copied through literally.
	void AppendFormatV(FString& Out, const TCHAR* Fmt, va_list Args);
}
