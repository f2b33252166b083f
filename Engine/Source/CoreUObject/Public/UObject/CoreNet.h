// The record of one replicated property, as GetLifetimeReplicatedProps lists them.
#pragma once

#include "CoreMinimal.h"

enum ELifetimeCondition : uint8
{
	COND_None = 0,
	COND_InitialOnly = 1,
	COND_OwnerOnly = 2,
	COND_SkipOwner = 3,
	COND_SimulatedOnly = 4,
	COND_AutonomousOnly = 5,
	COND_SimulatedOrPhysics = 6,
	COND_InitialOrOwner = 7,
	COND_Custom = 8,
};

struct FLifetimeProperty
{
	FLifetimeProperty() = default;
	// Not explicit, so a bare index converts to a record with COND_None.
	FLifetimeProperty(uint16 InRepIndex, ELifetimeCondition InCondition = COND_None) : RepIndex(InRepIndex), Condition(InCondition) {}
	// The condition counts too: index 3 with COND_None and index 3 with COND_OwnerOnly are
	// unequal, though both name the same property.
	bool operator==(const FLifetimeProperty& Other) const { return RepIndex == Other.RepIndex && Condition == Other.Condition; }
	uint16 RepIndex = 0;
	ELifetimeCondition Condition = COND_None;
};
