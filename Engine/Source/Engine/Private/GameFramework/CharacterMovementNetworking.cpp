// The network side of character movement: saved moves, server moves, corrections, replays and the
// simulation of other machines' characters.
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/Character.h"

void UCharacterMovementComponent::SimulateMovement(float DeltaTime)
{
	(void)DeltaTime;
}

void UCharacterMovementComponent::UpdateFromCompressedFlags(uint8 Flags)
{
	if (CharacterOwner)
	{
		CharacterOwner->bPressedJump = (Flags & 0x01) != 0;
	}
}

void UCharacterMovementComponent::ReplicateMoveToServer(float DeltaTime, const FVector& NewAcceleration)
{
	Acceleration = NewAcceleration;
	PerformMovement(DeltaTime);
}

void UCharacterMovementComponent::MoveAutonomous(float ClientTimeStamp, float DeltaTime, uint8 CompressedFlags, const FVector& NewAccel)
{
	(void)ClientTimeStamp;
	UpdateFromCompressedFlags(CompressedFlags);
	Acceleration = NewAccel;
	PerformMovement(DeltaTime);
}

FNetworkPredictionData_Client* UCharacterMovementComponent::GetPredictionData_Client() const
{
	return nullptr;
}

FNetworkPredictionData_Server* UCharacterMovementComponent::GetPredictionData_Server() const
{
	return nullptr;
}

FNetworkPredictionData_Client_Character* UCharacterMovementComponent::GetPredictionData_Client_Character() const
{
	return nullptr;
}

FNetworkPredictionData_Server_Character* UCharacterMovementComponent::GetPredictionData_Server_Character() const
{
	return nullptr;
}

void UCharacterMovementComponent::ResetPredictionData_Client()
{
	ClientPredictionData = nullptr;
}

void UCharacterMovementComponent::ResetPredictionData_Server()
{
	ServerPredictionData = nullptr;
}

