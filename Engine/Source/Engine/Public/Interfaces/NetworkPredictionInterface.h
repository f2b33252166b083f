// The interface through which the network drives client-side prediction of a movement component.
#pragma once

#include "CoreMinimal.h"

// Splits prediction state into a client and a server base, both empty, so an implementer derives
// its own data from them and hands it out through the interface as base pointers.
class ENGINE_API FNetworkPredictionData_Client
{
public:
	FNetworkPredictionData_Client() {}
	// Virtual so that deleting derived data through this base pointer also runs the derived
	// destructor.
	virtual ~FNetworkPredictionData_Client() {}
};

class ENGINE_API FNetworkPredictionData_Server
{
public:
	FNetworkPredictionData_Server() {}
	virtual ~FNetworkPredictionData_Server() {}
};

class ENGINE_API INetworkPredictionInterface
{
public:
	virtual ~INetworkPredictionInterface() {}
	// This and the next two calls default to doing nothing, so an implementer overrides only those
	// it needs; the six accessors below are pure and must all be supplied.
	virtual void SendClientAdjustment() {}
	virtual void ForcePositionUpdate(float DeltaTime) { (void)DeltaTime; }
	virtual void SmoothCorrection(const FVector& OldLocation, const FQuat& OldRotation, const FVector& NewLocation, const FQuat& NewRotation)
	{
		(void)OldLocation; (void)OldRotation; (void)NewLocation; (void)NewRotation;
	}
	// Const applies to the interface object only: the caller gets a pointer through which it can
	// modify the data.
	virtual FNetworkPredictionData_Client* GetPredictionData_Client() const = 0;
	virtual FNetworkPredictionData_Server* GetPredictionData_Server() const = 0;
	virtual bool HasPredictionData_Client() const = 0;
	virtual bool HasPredictionData_Server() const = 0;
	virtual void ResetPredictionData_Client() = 0;
	virtual void ResetPredictionData_Server() = 0;
};
