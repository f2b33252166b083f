// System queries for Blueprint.
#pragma once

#include "Kismet/BlueprintFunctionLibrary.h"
#include "KismetSystemLibrary.generated.h"

UCLASS()
class ENGINE_API UKismetSystemLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()
public:
	UKismetSystemLibrary(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

	// The project's name, as the game module defines it.
	UFUNCTION(BlueprintPure)
	static FString GetGameName();
};
