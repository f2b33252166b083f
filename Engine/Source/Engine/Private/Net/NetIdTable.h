// The net ids of one driver and the actors they name.
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

#include <unordered_map>
#include <vector>

class AActor;

struct FNetIdEntry
{
	TWeakObjectPtr<AActor> Actor;
	// Client: the newest movement update applied, so older ones that arrive late are ignored.
	bool bHasMovement = false;
	uint16 LastMovementSequence = 0;
	// Client: spawned, but its first properties have not arrived (PostNetInit has not run).
	bool bAwaitingNetInit = false;
};

struct FNetIdTable
{
	std::unordered_map<uint32, FNetIdEntry> ById;
	// Server only. Keyed by address, so an entry counts only while its weak pointer still resolves
	// to the same actor: a new actor may take a destroyed one's address.
	std::unordered_map<const AActor*, uint32> ByActor;
	uint32 NextNetId = 1;
	// Actors of the world from before it began play (see UNetDriver::IsNetStartupActor).
	std::vector<TWeakObjectPtr<AActor>> StartupActors;
};
