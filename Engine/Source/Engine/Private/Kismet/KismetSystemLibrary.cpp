// System queries for Blueprint.
#include "Kismet/KismetSystemLibrary.h"
#include "Misc/App.h"

FString UKismetSystemLibrary::GetGameName()
{
	return FString(FApp::GetProjectName());
}
