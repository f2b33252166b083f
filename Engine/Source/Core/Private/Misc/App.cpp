// FApp state, and Core's fallback definition of the project name.
#include "Misc/App.h"

#include <errno.h>

// Weak, so the primary game module's IMPLEMENT_PRIMARY_GAME_MODULE definition takes its place.
__attribute__((weak)) TCHAR GInternalProjectName[64] = {};

namespace
{
	double GCurrentTime = 0.0;
	double GDeltaTime = 1.0 / 30.0;
}

void FApp::SetProjectName(const TCHAR* InProjectName)
{
	FCString::Strcpy(GInternalProjectName, ARRAY_COUNT(GInternalProjectName), InProjectName ? InProjectName : TEXT(""));
}

FString FApp::GetName()
{
	return FString(program_invocation_short_name);
}

double FApp::GetCurrentTime()
{
	return GCurrentTime;
}

void FApp::SetCurrentTime(double Seconds)
{
	GCurrentTime = Seconds;
}

double FApp::GetDeltaTime()
{
	return GDeltaTime;
}

void FApp::SetDeltaTime(double Seconds)
{
	GDeltaTime = Seconds;
}
