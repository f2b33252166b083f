// What a navigation agent can do, and its size.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "NavigationTypes.generated.h"

// Keeps an agent's movement abilities as one-bit flags that all start false, and adds its
// dimensions by inheritance, so one FNavAgentProperties carries both.
USTRUCT(BlueprintType)
struct ENGINE_API FMovementProperties
{
	GENERATED_BODY()
	FMovementProperties() : bCanCrouch(false), bCanJump(false), bCanWalk(false), bCanSwim(false), bCanFly(false) {}

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bCanCrouch : 1;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bCanJump : 1;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bCanWalk : 1;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bCanSwim : 1;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bCanFly : 1;
};

// A default-constructed agent can do nothing and has -1 for its radius, height and step height; no
// real dimension is negative, so set them before using them as lengths.
USTRUCT(BlueprintType)
struct ENGINE_API FNavAgentProperties : public FMovementProperties
{
	GENERATED_BODY()
	FNavAgentProperties() : AgentRadius(-1.f), AgentHeight(-1.f), AgentStepHeight(-1.f) {}

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float AgentRadius;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float AgentHeight;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float AgentStepHeight;
};
