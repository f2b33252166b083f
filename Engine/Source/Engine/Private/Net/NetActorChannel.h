// What a server has sent of one actor on one connection: the open, the last property values and
// the last movement state, so that only changes go out.
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"
#include "Engine/EngineTypes.h"

#include <vector>

class AActor;

struct FNetActorChannel
{
	uint32 NetId = 0;
	TWeakObjectPtr<AActor> Actor;
	// Position of the ActorOpen among the connection's reliable messages: once everything up to it
	// is acknowledged, the client has the actor and unreliable messages about it can go.
	uint64 OpenReliableIndex = 0;
	ENetRole ConnectionRole = ROLE_SimulatedProxy;
	// Serialised value last sent, per replicated property (indexed by RepIndex); empty if never sent.
	std::vector<std::vector<uint8>> LastSentProperties;
	std::vector<bool> bSentProperty;

	uint16 MovementSequence = 0;
	std::vector<uint8> LastMovementState;
	double LastMovementSendSeconds = -1.0;
	int32 MovementRepeatsLeft = 0;
};
