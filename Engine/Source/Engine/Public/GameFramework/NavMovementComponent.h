// Movement components that know what an agent can do (walk, jump, fly...).
#pragma once

#include "GameFramework/MovementComponent.h"
#include "AI/Navigation/NavigationTypes.h"
#include "NavMovementComponent.generated.h"

// Separates what an agent is able to do, read from the flags in NavAgentProps, from what it is
// doing now, which the virtual state queries report.
UCLASS(Abstract)
class ENGINE_API UNavMovementComponent : public UMovementComponent
{
	GENERATED_BODY()
public:
	UNavMovementComponent(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FNavAgentProperties NavAgentProps;

	bool CanEverJump() const { return NavAgentProps.bCanJump; }
	bool CanEverWalk() const { return NavAgentProps.bCanWalk; }
	bool CanEverFly() const { return NavAgentProps.bCanFly; }
	// Overwrites the flag CanEverJump reads, so after passing false both it and IsJumpAllowed
	// return false.
	void SetJumpAllowed(bool bAllowed) { NavAgentProps.bCanJump = bAllowed; }
	bool IsJumpAllowed() const { return CanEverJump(); }
	// False until a subclass overrides it, whatever the ability flags say.
	virtual bool IsFalling() const { return false; }
	virtual bool IsMovingOnGround() const { return false; }
	virtual bool IsFlying() const { return false; }
	virtual bool IsCrouching() const { return false; }
	virtual bool IsSwimming() const { return false; }
};
