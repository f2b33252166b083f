// The frame of a reflected call: the object, the function and its parameter block.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

struct FFrame
{
	FFrame(UObject* InObject, UFunction* InNode, void* InLocals)
		: Node(InNode), Object(InObject), Locals(static_cast<uint8*>(InLocals)) {}
	UFunction* Node;
	UObject* Object;
	uint8* Locals;
};

struct FOutParmRec;

// A server call whose validation refused it reports here; the connection that delivered it is closed.
struct COREUOBJECT_API FRPCValidation
{
	static void ReportFailure(const TCHAR* Reason);
	// Returns the reason of the last refusal since the previous call and clears it (empty when none).
	static FString TakeFailure();
};

#define RPC_ValidateFailed(Reason) FRPCValidation::ReportFailure(Reason)
