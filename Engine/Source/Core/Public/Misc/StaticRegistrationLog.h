// Stand-in only: a record, in order, of the registrations static initialisation performs (modules here,
// classes and packages in CoreUObject), so tests can check what was registered and in which order.
#pragma once

#include "HAL/Platform.h"
#include <string>
#include <utility>
#include <vector>

struct FStaticRegistrationLog
{
	// Kind is a short tag such as "Module"; both strings are stored as UTF-8.
	CORE_API static void Record(const ANSICHAR* Kind, const TCHAR* Name);
	// (Kind, Name) pairs, oldest first.
	CORE_API static const std::vector<std::pair<std::string, std::string>>& GetEntries();
};
