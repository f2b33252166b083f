// The network half of characters: their move and correction calls, which forward to the movement
// component, and the replicated movement of simulated proxies.
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"

// Passes move, acknowledgement and correction calls with their arguments unchanged to the movement
// component's methods of the same names, so the rules of movement stay in one place. Without a
// component the forwarded calls do nothing and the validations pass. Replicated movement takes
// another path: for a simulated proxy the received values and change flags are left on the
// component, while an actor of another role has its transform set directly and ignores the
// received velocity.
void ACharacter::ServerMove_Implementation(float TimeStamp, FVector_NetQuantize10 InAccel, FVector_NetQuantize100 ClientLoc, uint8 CompressedMoveFlags, uint8 ClientRoll, uint32 View, UPrimitiveComponent* ClientMovementBase, FName ClientBaseBoneName, uint8 ClientMovementMode)
{
	if (CharacterMovement)
	{
		CharacterMovement->ServerMove_Implementation(TimeStamp, InAccel, ClientLoc, CompressedMoveFlags, ClientRoll, View, ClientMovementBase, ClientBaseBoneName, ClientMovementMode);
	}
}

// The null test comes first, so a character without a component answers true, which matches an
// implementation that would do nothing.
bool ACharacter::ServerMove_Validate(float TimeStamp, FVector_NetQuantize10 InAccel, FVector_NetQuantize100 ClientLoc, uint8 CompressedMoveFlags, uint8 ClientRoll, uint32 View, UPrimitiveComponent* ClientMovementBase, FName ClientBaseBoneName, uint8 ClientMovementMode)
{
	return !CharacterMovement || CharacterMovement->ServerMove_Validate(TimeStamp, InAccel, ClientLoc, CompressedMoveFlags, ClientRoll, View, ClientMovementBase, ClientBaseBoneName, ClientMovementMode);
}

// Two moves in one call. The earlier one brings only its time stamp, acceleration, flags and view;
// location, base and movement mode are given once, with the later move.
void ACharacter::ServerMoveDual_Implementation(float TimeStamp0, FVector_NetQuantize10 InAccel0, uint8 PendingFlags, uint32 View0, float TimeStamp, FVector_NetQuantize10 InAccel, FVector_NetQuantize100 ClientLoc, uint8 NewFlags, uint8 ClientRoll, uint32 View, UPrimitiveComponent* ClientMovementBase, FName ClientBaseBoneName, uint8 ClientMovementMode)
{
	if (CharacterMovement)
	{
		CharacterMovement->ServerMoveDual_Implementation(TimeStamp0, InAccel0, PendingFlags, View0, TimeStamp, InAccel, ClientLoc, NewFlags, ClientRoll, View, ClientMovementBase, ClientBaseBoneName, ClientMovementMode);
	}
}

// Both moves are judged together and share one answer, so one cannot be refused while the other is
// accepted.
bool ACharacter::ServerMoveDual_Validate(float TimeStamp0, FVector_NetQuantize10 InAccel0, uint8 PendingFlags, uint32 View0, float TimeStamp, FVector_NetQuantize10 InAccel, FVector_NetQuantize100 ClientLoc, uint8 NewFlags, uint8 ClientRoll, uint32 View, UPrimitiveComponent* ClientMovementBase, FName ClientBaseBoneName, uint8 ClientMovementMode)
{
	return !CharacterMovement || CharacterMovement->ServerMoveDual_Validate(TimeStamp0, InAccel0, PendingFlags, View0, TimeStamp, InAccel, ClientLoc, NewFlags, ClientRoll, View, ClientMovementBase, ClientBaseBoneName, ClientMovementMode);
}

// An old move has no client location, view or base, so it tells what the client did but not where
// it ended.
void ACharacter::ServerMoveOld_Implementation(float OldTimeStamp, FVector_NetQuantize10 OldAccel, uint8 OldMoveFlags)
{
	if (CharacterMovement)
	{
		CharacterMovement->ServerMoveOld_Implementation(OldTimeStamp, OldAccel, OldMoveFlags);
	}
}

bool ACharacter::ServerMoveOld_Validate(float OldTimeStamp, FVector_NetQuantize10 OldAccel, uint8 OldMoveFlags)
{
	return !CharacterMovement || CharacterMovement->ServerMoveOld_Validate(OldTimeStamp, OldAccel, OldMoveFlags);
}

// Saved moves are looked up by an exactly equal time stamp in GetSavedMoveIndex, so the value must
// be passed on without rounding.
void ACharacter::ClientAckGoodMove_Implementation(float TimeStamp)
{
	if (CharacterMovement)
	{
		CharacterMovement->ClientAckGoodMove_Implementation(TimeStamp);
	}
}

void ACharacter::ClientAdjustPosition_Implementation(float TimeStamp, FVector NewLoc, FVector NewVel, UPrimitiveComponent* NewBase, FName NewBaseBoneName, bool bHasBase, bool bBaseRelativePosition, uint8 ServerMovementMode)
{
	if (CharacterMovement)
	{
		CharacterMovement->ClientAdjustPosition_Implementation(TimeStamp, NewLoc, NewVel, NewBase, NewBaseBoneName, bHasBase, bBaseRelativePosition, ServerMovementMode);
	}
}

// Takes the same arguments as ClientAdjustPosition except the velocity, which this form leaves
// out.
void ACharacter::ClientVeryShortAdjustPosition_Implementation(float TimeStamp, FVector NewLoc, UPrimitiveComponent* NewBase, FName NewBaseBoneName, bool bHasBase, bool bBaseRelativePosition, uint8 ServerMovementMode)
{
	if (CharacterMovement)
	{
		CharacterMovement->ClientVeryShortAdjustPosition_Implementation(TimeStamp, NewLoc, NewBase, NewBaseBoneName, bHasBase, bBaseRelativePosition, ServerMovementMode);
	}
}

void ACharacter::RootMotionDebugClientPrintOnScreen_Implementation(const FString& InString)
{
	// The headless engine has no screen to print on.
	(void)InString;
}

void ACharacter::PostNetReceiveVelocity(const FVector& NewVelocity)
{
	// Other roles keep the velocity they have, so an owning client's predicted velocity is not
	// overwritten by a replicated one.
	if (Role == ROLE_SimulatedProxy && CharacterMovement)
	{
		CharacterMovement->Velocity = NewVelocity;
	}
}

void ACharacter::PostNetReceiveLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation)
{
	// Without a proxy's movement component there is nothing to smooth with, so the actor goes
	// straight to the new place and no update flags are raised.
	if (Role != ROLE_SimulatedProxy || !CharacterMovement)
	{
		SetActorLocationAndRotation(NewLocation, NewRotation);
		return;
	}
	// Read before SmoothCorrection, which is given both ends of the change.
	const FVector OldLocation = GetActorLocation();
	const FQuat OldRotation = GetActorQuat();
	// Any difference in location counts, however small. An update that only turns the actor sets
	// this to false.
	CharacterMovement->bJustTeleported = OldLocation != NewLocation;
	CharacterMovement->SmoothCorrection(OldLocation, OldRotation, NewLocation, NewRotation.Quaternion());
	CharacterMovement->bNetworkUpdateReceived = true;
	// ReplicatedMovementMode must already hold the new value when this runs, or the change is
	// noticed one update late. The flag is only raised here and never cleared, so a change still
	// waiting to be handled is not lost when the next update brings the same mode.
	if (ReplicatedMovementMode != CharacterMovement->PackNetworkMovementMode())
	{
		CharacterMovement->bNetworkMovementModeChanged = true;
	}
}
