// The report of a server call refused by its validation.
#include "UObject/Stack.h"
#include "CoreMinimal.h"

static FString& LastValidationFailure()
{
	static FString Failure;
	return Failure;
}

void FRPCValidation::ReportFailure(const TCHAR* Reason)
{
	LastValidationFailure() = Reason;
}

FString FRPCValidation::TakeFailure()
{
	FString Result = LastValidationFailure();
	LastValidationFailure().Empty();
	return Result;
}
