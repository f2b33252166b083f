// Actors that hold information rather than appear in the world.
#pragma once

#include "GameFramework/Actor.h"
#include "Info.generated.h"

UCLASS(Abstract, NotPlaceable)
class ENGINE_API AInfo : public AActor
{
	GENERATED_BODY()
public:
	AInfo(const FObjectInitializer& ObjectInitializer);
};
