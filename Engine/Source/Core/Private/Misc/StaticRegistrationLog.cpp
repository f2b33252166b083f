// Storage of the static registration log.
#include "Misc/StaticRegistrationLog.h"
#include "Containers/StringConv.h"

#include <mutex>

namespace
{
	struct FRegistrationLog
	{
		std::mutex Mutex;
		std::vector<std::pair<std::string, std::string>> Entries;
	};

	// Function-local and never destroyed: registrations run from static constructors in any order.
	FRegistrationLog& GetLog()
	{
		static FRegistrationLog* Log = new FRegistrationLog();
		return *Log;
	}
}

void FStaticRegistrationLog::Record(const ANSICHAR* Kind, const TCHAR* Name)
{
	FRegistrationLog& Log = GetLog();
	std::lock_guard<std::mutex> Lock(Log.Mutex);
	Log.Entries.emplace_back(Kind ? Kind : "", FStringConversion::TCHARToUTF8(Name));
}

const std::vector<std::pair<std::string, std::string>>& FStaticRegistrationLog::GetEntries()
{
	return GetLog().Entries;
}
