// The network side of character movement: the owning client's sending of its saved moves, the
// server's processing of them and its answers, corrections and replays, forced updates when a
// client goes silent, and the simulation and smoothing of other machines' characters. The saved
// moves and prediction data themselves are in Net/CharacterPredictionData.cpp.
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/Character.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PlayerController.h"
#include "Engine/World.h"
#include "Net/NetDriver.h"
#include "Net/NetQuantize.h"

namespace CharacterMovementCVars
{
	// Carries a character's movement between machines by performing each move on the client first
	// and again on the server from the same acceleration, flags and time stamp.
	// ReplicateMoveToServer performs, saves and sends a move; ServerMove_Implementation repeats it
	// and leaves one answer in PendingAdjustment, which SendClientAdjustment delivers as an
	// acknowledgement or a correction. A correction puts the client back and sets bUpdatePosition,
	// so the moves still saved are replayed before the next new one. Simulated characters take a
	// separate path: they extrapolate velocity while a shrinking mesh offset hides position jumps.
	// Zero in the setting below stops moves being held back.
	int32 NetEnableMoveCombining = 1;
}

namespace
{
	// Marks the first half of a dual move, which has no end location of its own to check.
	const FVector DualMoveFirstHalfLocation(1.f, 2.f, 3.f);

	// Yaw takes the upper 16 bits and pitch the lower, with a full turn spread over 65536 steps.
	// Yaw 90 becomes 0x4000 and pitch -90 becomes 0xC000, so together they give 0x4000C000.
	// ServerPerformMove takes the value apart again and must keep to this layout.
	uint32 PackYawAndPitchTo32(float Yaw, float Pitch)
	{
		const uint32 ShortYaw = FRotator::CompressAxisToShort(Yaw);
		const uint32 ShortPitch = FRotator::CompressAxisToShort(Pitch);
		return (ShortYaw << 16) | ShortPitch;
	}

	// Sends a value through the quantizing and back, so the caller is left with the rounded number
	// rather than the exact one.
	float RoundToNet(float Value, float Scale)
	{
		return DequantizeFloat(QuantizeFloat(Value, Scale), Scale);
	}

	// Gives 0 when there is no object or no world, so callers need no check of their own.
	float GetWorldTime(const UObject* Object)
	{
		const UWorld* World = Object ? Object->GetWorld() : nullptr;
		return World ? World->GetTimeSeconds() : 0.f;
	}
}

// ---------------------------------------------------------------------------------------------
// Prediction data of the movement component

FNetworkPredictionData_Client* UCharacterMovementComponent::GetPredictionData_Client() const
{
	// The data is created on first use, so asking for it has a side effect. Code that only wants
	// to know whether it exists reads the member directly, as SmoothClientPosition and
	// GetSmoothedLocation do.
	if (!ClientPredictionData)
	{
		// The getter is const for its callers, yet it has to store the new object; the cast
		// confines that write to the first call.
		UCharacterMovementComponent* MutableThis = const_cast<UCharacterMovementComponent*>(this);
		MutableThis->ClientPredictionData = new FNetworkPredictionData_Client_Character(*this);
	}
	return ClientPredictionData;
}

FNetworkPredictionData_Server* UCharacterMovementComponent::GetPredictionData_Server() const
{
	// Created on first use like the client data. SendClientAdjustment tests the member before
	// calling this, so a character that has received no moves does not get server data just by
	// being asked for an answer.
	if (!ServerPredictionData)
	{
		UCharacterMovementComponent* MutableThis = const_cast<UCharacterMovementComponent*>(this);
		MutableThis->ServerPredictionData = new FNetworkPredictionData_Server_Character(*this);
	}
	return ServerPredictionData;
}

FNetworkPredictionData_Client_Character* UCharacterMovementComponent::GetPredictionData_Client_Character() const
{
	// Through the virtual, so a game's override creates its own kind.
	return static_cast<FNetworkPredictionData_Client_Character*>(GetPredictionData_Client());
}

FNetworkPredictionData_Server_Character* UCharacterMovementComponent::GetPredictionData_Server_Character() const
{
	// The cast is unchecked: an override of GetPredictionData_Server has to return an object
	// derived from FNetworkPredictionData_Server_Character.
	return static_cast<FNetworkPredictionData_Server_Character*>(GetPredictionData_Server());
}

// The component owns this object. Deleting it drops the saved moves, the held back move and the
// mesh offset; pointers obtained earlier become invalid, and the next getter call starts with
// fresh data.
void UCharacterMovementComponent::ResetPredictionData_Client()
{
	delete ClientPredictionData;
	ClientPredictionData = nullptr;
}

// Also discards the last accepted time stamp and any answer not yet sent. Clearing the pointer is
// what lets the getter create a new object afterwards.
void UCharacterMovementComponent::ResetPredictionData_Server()
{
	delete ServerPredictionData;
	ServerPredictionData = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Movement modes and flags on the wire

uint8 UCharacterMovementComponent::PackNetworkMovementMode() const
{
	// Built-in modes travel as their own value, and custom modes are placed after them from
	// MOVE_MAX upward. Custom mode 2 is sent as MOVE_MAX + 2. The sum has to fit a byte, so custom
	// modes must not exceed 255 - MOVE_MAX.
	if (MovementMode != MOVE_Custom)
	{
		return uint8(MovementMode.GetValue());
	}
	return uint8(CustomMovementMode + MOVE_MAX);
}

void UCharacterMovementComponent::UnpackNetworkMovementMode(const uint8 ReceivedMode, TEnumAsByte<EMovementMode>& OutMode, uint8& OutCustomMode) const
{
	// The reverse of PackNetworkMovementMode: MOVE_MAX + 2 is not below MOVE_MAX, so it gives
	// MOVE_Custom with custom mode 2. Built-in modes clear the custom mode so that no old value
	// lingers.
	if (ReceivedMode < MOVE_MAX)
	{
		OutMode = TEnumAsByte<EMovementMode>(EMovementMode(ReceivedMode));
		OutCustomMode = 0;
	}
	else
	{
		OutMode = MOVE_Custom;
		OutCustomMode = uint8(ReceivedMode - MOVE_MAX);
	}
}

void UCharacterMovementComponent::ApplyNetworkMovementMode(const uint8 ReceivedMode)
{
	TEnumAsByte<EMovementMode> NetMovementMode(MOVE_None);
	uint8 NetCustomMode = 0;
	UnpackNetworkMovementMode(ReceivedMode, NetMovementMode, NetCustomMode);
	// Goes through SetMovementMode rather than writing the members, so the change is handled like
	// any other mode change.
	SetMovementMode(NetMovementMode, NetCustomMode);
}

void UCharacterMovementComponent::UpdateFromCompressedFlags(uint8 Flags)
{
	if (!CharacterOwner)
	{
		return;
	}
	// Read before the flag is overwritten, because the check below needs both the old and the new
	// state to tell a new press from a jump button still held. A held button keeps the hold time
	// it has gathered.
	const bool bWasPressingJump = CharacterOwner->bPressedJump;
	CharacterOwner->bPressedJump = (Flags & FSavedMove_Character::FLAG_JumpPressed) != 0;
	bWantsToCrouch = (Flags & FSavedMove_Character::FLAG_WantsToCrouch) != 0;
	// A new press starts its hold time here too, as it did on the client.
	if (!bWasPressingJump && CharacterOwner->bPressedJump)
	{
		CharacterOwner->JumpKeyHoldTime = 0.f;
	}
}

FVector UCharacterMovementComponent::RoundAcceleration(FVector InAccel) const
{
	// Rounds each axis at scale 10, the precision of the FVector_NetQuantize10 parameters that
	// carry acceleration to the server. Input rounded this way before the client uses it matches
	// what the server receives.
	return FVector(RoundToNet(InAccel.X, 10.f), RoundToNet(InAccel.Y, 10.f), RoundToNet(InAccel.Z, 10.f));
}

// ---------------------------------------------------------------------------------------------
// The owning client

void UCharacterMovementComponent::ReplicateMoveToServer(float DeltaTime, const FVector& NewAcceleration)
{
	if (!CharacterOwner || !UpdatedComponent)
	{
		return;
	}
	// A copy: callers pass Acceleration itself, which a replay overwrites. TickComponent replays
	// before the frame's jump check; this only catches a correction that came in since.
	const FVector InputAcceleration = NewAcceleration;
	// Any waiting correction has to be replayed first: the new move records its start from the
	// character, and that start must already include the corrected position.
	ClientUpdatePositionAfterServerUpdate();

	FNetworkPredictionData_Client_Character* ClientData = GetPredictionData_Client_Character();
	if (!ClientData)
	{
		return;
	}
	// The time stamp and the step length are settled together here, and the returned step replaces
	// the caller's. The move must use this value, since the server works out its own step from the
	// stamps.
	DeltaTime = ClientData->UpdateTimeStampAndDeltaTime(DeltaTime, *CharacterOwner, *this);

	// The oldest unacknowledged important move goes along with every packet until it is
	// acknowledged, so a lost packet does not lose a request. Only the held back move is left out:
	// it goes with this one anyway. (The move sent last frame is not: when the packet that carried
	// it is lost, this packet is the one that must bring it.)
	FSavedMovePtr OldMove;
	// Importance is judged against the last acknowledged move, so until a first acknowledgement
	// arrives there is nothing to compare with and no old move is sent. The search runs before the
	// new move exists, so it cannot pick that one.
	if (ClientData->LastAckedMove.IsValid())
	{
		for (int32 Index = 0; Index < ClientData->SavedMoves.Num(); ++Index)
		{
			if (ClientData->SavedMoves[Index] != ClientData->PendingMove && ClientData->SavedMoves[Index]->IsImportantMove(ClientData->LastAckedMove))
			{
				OldMove = ClientData->SavedMoves[Index];
				// Moves are saved in the order they were made, so the first match is the oldest
				// one.
				break;
			}
		}
	}

	FSavedMovePtr NewMovePtr = ClientData->CreateSavedMove();
	FSavedMove_Character* const NewMove = NewMovePtr.Get();
	if (!NewMove)
	{
		return;
	}
	NewMove->SetMoveFor(CharacterOwner, DeltaTime, InputAcceleration, *ClientData);

	// Merge with the move held back last frame when nothing distinguishes them: go back to where
	// that move started and perform both as one longer move.
	if (const FSavedMove_Character* PendingMove = ClientData->PendingMove.Get())
	{
		if (!PendingMove->bOldTimeStampBeforeReset && PendingMove->CanCombineWith(NewMovePtr, CharacterOwner, ClientData->MaxMoveDeltaTime * CharacterOwner->CustomTimeDilation))
		{
			// The held back move has already been performed, so position, velocity and mode are
			// all put back to its start. Without this the longer move below would count its time
			// twice.
			UpdatedComponent->SetWorldLocationAndRotation(PendingMove->StartLocation, PendingMove->StartRotation);
			Velocity = PendingMove->StartVelocity;
			ApplyNetworkMovementMode(PendingMove->StartPackedMovementMode);
			NewMove->DeltaTime += PendingMove->DeltaTime;
			// The new move took its start values in SetMoveFor, before the character was moved
			// back, so they have to be taken again from the restored state.
			NewMove->SetInitialPosition(CharacterOwner);
			NewMove->StartPackedMovementMode = PendingMove->StartPackedMovementMode;
			NewMove->MovementMode = NewMove->StartPackedMovementMode;
			// A held back move is also the last saved move, because it was pushed before being
			// held. It has to go: a later replay would otherwise perform its time once by itself
			// and once more inside the combined move.
			if (ClientData->SavedMoves.Num() > 0 && ClientData->SavedMoves.Last() == ClientData->PendingMove)
			{
				ClientData->SavedMoves.Pop(false);
			}
			ClientData->FreeMove(ClientData->PendingMove);
			ClientData->PendingMove.Reset();
		}
	}

	// The same acceleration the server will use, within the same limits.
	Acceleration = NewMove->Acceleration.GetClampedToMaxSize(GetMaxAcceleration());
	// Takes no argument and works from the member state, so Acceleration must be set first.
	// MoveAutonomous keeps the same order for replays and on the server.
	AnalogInputModifier = ComputeAnalogInputModifier();
	PerformMovement(NewMove->DeltaTime);
	NewMove->PostUpdate(CharacterOwner, FSavedMove_Character::PostUpdate_Record);

	// Without movement replication the move has been performed locally and that is all: it is
	// neither saved nor sent, so no answer is awaited for it.
	if (!CharacterOwner->bReplicateMovement)
	{
		ClientData->PendingMove.Reset();
		return;
	}
	// Saved before the decision to hold or send, so a replay covers held back moves as well.
	ClientData->SavedMoves.Push(NewMovePtr);
	const float Now = GetWorldTime(this);
	const bool bCanDelayMove = CharacterMovementCVars::NetEnableMoveCombining != 0 && CanDelaySendingMove(NewMovePtr);
	// Only one move can be held. If one is still pending here, it could not be combined with this
	// one, and both go out now as a dual move.
	if (bCanDelayMove && !ClientData->PendingMove.IsValid())
	{
		const APlayerController* PC = Cast<APlayerController>(CharacterOwner->Controller);
		// The interval is kept between about 8.3 ms and 200 ms, whatever GetClientNetSendDeltaTime
		// returns. With 1/60 s and frames of 6.9 ms after a send, the first move is held at 6.9
		// ms, the next is combined with it and held at 13.9 ms, and the third makes one move of
		// 20.8 ms, which is sent because 16.7 ms have passed.
		const float NetMoveDelta = FMath::Clamp(GetClientNetSendDeltaTime(PC, ClientData, NewMovePtr), 1.f / 120.f, 1.f / 5.f);
		if (Now - ClientData->ClientUpdateTime < NetMoveDelta)
		{
			ClientData->PendingMove = NewMovePtr;
			return;
		}
	}
	// Updated only when something is sent. Holding a move leaves it alone, so the wait is measured
	// from the last packet and cannot be extended by further holding.
	ClientData->ClientUpdateTime = Now;
	CallServerMove(NewMove, OldMove.Get());
	// Cleared after the call, because CallServerMove reads PendingMove to decide between a single
	// and a dual move.
	ClientData->PendingMove.Reset();
}

// A hook for overrides: returning false sends the move in the same frame, together with any move
// already held back.
bool UCharacterMovementComponent::CanDelaySendingMove(const FSavedMovePtr& NewMove)
{
	(void)NewMove;
	return true;
}

float UCharacterMovementComponent::GetClientNetSendDeltaTime(const APlayerController* PC, const FNetworkPredictionData_Client_Character* ClientData, const FSavedMovePtr& NewMove) const
{
	(void)PC;
	(void)ClientData;
	(void)NewMove;
	// The arguments are there for overrides that choose a rate by connection or by move. The
	// caller clamps the result.
	return ClientNetSendMoveDeltaTime;
}

void UCharacterMovementComponent::CallServerMove(const FSavedMove_Character* NewMove, const FSavedMove_Character* OldMove)
{
	if (!NewMove || !CharacterOwner)
	{
		return;
	}
	const uint32 View = PackYawAndPitchTo32(NewMove->SavedControlRotation.Yaw, NewMove->SavedControlRotation.Pitch);
	// Roll gets one byte, in steps of about 1.4 degrees, against two bytes each for yaw and pitch.
	const uint8 ClientRoll = FRotator::CompressAxisToByte(NewMove->SavedControlRotation.Roll);
	// The old move goes first: the server performs moves in time stamp order and ignores older ones.
	if (OldMove)
	{
		ServerMoveOld(OldMove->TimeStamp, OldMove->Acceleration, OldMove->GetCompressedFlags());
	}
	FNetworkPredictionData_Client_Character* ClientData = GetPredictionData_Client_Character();
	if (const FSavedMove_Character* PendingMove = ClientData ? ClientData->PendingMove.Get() : nullptr)
	{
		const uint32 PendingView = PackYawAndPitchTo32(PendingMove->SavedControlRotation.Yaw, PendingMove->SavedControlRotation.Pitch);
		// The held back half goes first, as the server needs rising time stamps. Only the new move
		// brings an end location and mode, and its roll serves both halves.
		ServerMoveDual(PendingMove->TimeStamp, PendingMove->Acceleration, PendingMove->GetCompressedFlags(), PendingView,
			NewMove->TimeStamp, NewMove->Acceleration, NewMove->SavedLocation, NewMove->GetCompressedFlags(), ClientRoll, View,
			nullptr, NAME_None, NewMove->EndPackedMovementMode);
		return;
	}
	// No movement base is sent, so the location is a plain world position, and
	// ServerCheckClientError compares it as one.
	ServerMove(NewMove->TimeStamp, NewMove->Acceleration, NewMove->SavedLocation, NewMove->GetCompressedFlags(), ClientRoll, View,
		nullptr, NAME_None, NewMove->EndPackedMovementMode);
}

// Forwards to the character, which carries the network calls. On the receiving machine the work is
// done by the component's matching _Implementation method; the other forwarding methods below
// follow the same pattern.
void UCharacterMovementComponent::ServerMove(float TimeStamp, FVector_NetQuantize10 InAccel, FVector_NetQuantize100 ClientLoc, uint8 CompressedMoveFlags, uint8 ClientRoll, uint32 View, UPrimitiveComponent* ClientMovementBase, FName ClientBaseBoneName, uint8 ClientMovementMode)
{
	if (CharacterOwner)
	{
		CharacterOwner->ServerMove(TimeStamp, InAccel, ClientLoc, CompressedMoveFlags, ClientRoll, View, ClientMovementBase, ClientBaseBoneName, ClientMovementMode);
	}
}

void UCharacterMovementComponent::ServerMoveDual(float TimeStamp0, FVector_NetQuantize10 InAccel0, uint8 PendingFlags, uint32 View0, float TimeStamp, FVector_NetQuantize10 InAccel, FVector_NetQuantize100 ClientLoc, uint8 NewFlags, uint8 ClientRoll, uint32 View, UPrimitiveComponent* ClientMovementBase, FName ClientBaseBoneName, uint8 ClientMovementMode)
{
	if (CharacterOwner)
	{
		CharacterOwner->ServerMoveDual(TimeStamp0, InAccel0, PendingFlags, View0, TimeStamp, InAccel, ClientLoc, NewFlags, ClientRoll, View, ClientMovementBase, ClientBaseBoneName, ClientMovementMode);
	}
}

void UCharacterMovementComponent::ServerMoveOld(float OldTimeStamp, FVector_NetQuantize10 OldAccel, uint8 OldMoveFlags)
{
	if (CharacterOwner)
	{
		CharacterOwner->ServerMoveOld(OldTimeStamp, OldAccel, OldMoveFlags);
	}
}

// Sent from the server towards the owning client, where ClientAckGoodMove_Implementation takes the
// move off the waiting list.
void UCharacterMovementComponent::ClientAckGoodMove(float TimeStamp)
{
	if (CharacterOwner)
	{
		CharacterOwner->ClientAckGoodMove(TimeStamp);
	}
}

void UCharacterMovementComponent::ClientAdjustPosition(float TimeStamp, FVector NewLoc, FVector NewVel, UPrimitiveComponent* NewBase, FName NewBaseBoneName, bool bHasBase, bool bBaseRelativePosition, uint8 ServerMovementMode)
{
	if (CharacterOwner)
	{
		CharacterOwner->ClientAdjustPosition(TimeStamp, NewLoc, NewVel, NewBase, NewBaseBoneName, bHasBase, bBaseRelativePosition, ServerMovementMode);
	}
}

void UCharacterMovementComponent::ClientVeryShortAdjustPosition(float TimeStamp, FVector NewLoc, UPrimitiveComponent* NewBase, FName NewBaseBoneName, bool bHasBase, bool bBaseRelativePosition, uint8 ServerMovementMode)
{
	if (CharacterOwner)
	{
		CharacterOwner->ClientVeryShortAdjustPosition(TimeStamp, NewLoc, NewBase, NewBaseBoneName, bHasBase, bBaseRelativePosition, ServerMovementMode);
	}
}

void UCharacterMovementComponent::ClientAckGoodMove_Implementation(float TimeStamp)
{
	FNetworkPredictionData_Client_Character* ClientData = CharacterOwner ? GetPredictionData_Client_Character() : nullptr;
	if (!ClientData)
	{
		return;
	}
	// A duplicate or late acknowledgement finds no saved move with this stamp and is ignored.
	const int32 MoveIndex = ClientData->GetSavedMoveIndex(TimeStamp);
	if (MoveIndex != INDEX_NONE)
	{
		ClientData->AckMove(MoveIndex);
	}
}

void UCharacterMovementComponent::ClientAdjustPosition_Implementation(float TimeStamp, FVector NewLocation, FVector NewVelocity, UPrimitiveComponent* NewBase, FName NewBaseBoneName, bool bHasBase, bool bBaseRelativePosition, uint8 ServerMovementMode)
{
	(void)NewBase;
	(void)NewBaseBoneName;
	(void)bHasBase;
	(void)bBaseRelativePosition;
	FNetworkPredictionData_Client_Character* ClientData = CharacterOwner && UpdatedComponent ? GetPredictionData_Client_Character() : nullptr;
	if (!ClientData)
	{
		return;
	}
	// A correction for a move already acknowledged (or never made) is stale: a later answer has
	// superseded it.
	const int32 MoveIndex = ClientData->GetSavedMoveIndex(TimeStamp);
	if (MoveIndex == INDEX_NONE)
	{
		return;
	}
	// Acknowledged even though the result was wrong: the server's state already contains this
	// move, so replaying it on top would apply it twice.
	ClientData->AckMove(MoveIndex);
	// Trust the server: its place, velocity and mode at the end of that move; the moves after it
	// are replayed from there before the next new move.
	UpdatedComponent->SetWorldLocation(NewLocation);
	Velocity = NewVelocity;
	ApplyNetworkMovementMode(ServerMovementMode);
	bJustTeleported = true;
	// The replay is only requested here and happens in ClientUpdatePositionAfterServerUpdate. If
	// several corrections arrive before that, the saved moves are replayed once, from the latest
	// one.
	ClientData->bUpdatePosition = true;
}

void UCharacterMovementComponent::ClientVeryShortAdjustPosition_Implementation(float TimeStamp, FVector NewLoc, UPrimitiveComponent* NewBase, FName NewBaseBoneName, bool bHasBase, bool bBaseRelativePosition, uint8 ServerMovementMode)
{
	// The short form leaves out the velocity because SendClientAdjustment uses it just for a
	// velocity of zero, which is filled in again here.
	ClientAdjustPosition_Implementation(TimeStamp, NewLoc, FVector::ZeroVector, NewBase, NewBaseBoneName, bHasBase, bBaseRelativePosition, ServerMovementMode);
}

bool UCharacterMovementComponent::ClientUpdatePositionAfterServerUpdate()
{
	FNetworkPredictionData_Client_Character* ClientData = CharacterOwner && UpdatedComponent ? GetPredictionData_Client_Character() : nullptr;
	if (!ClientData || !ClientData->bUpdatePosition)
	{
		return false;
	}
	// Cleared before the replay and also when there is nothing to replay, so one correction causes
	// at most one replay. The return value is true only when moves were actually replayed.
	ClientData->bUpdatePosition = false;
	if (ClientData->SavedMoves.Num() == 0)
	{
		return false;
	}
	// The replay must not disturb the input of the frame in progress.
	const bool bRealJump = CharacterOwner->bPressedJump;
	const bool bRealCrouch = bWantsToCrouch;
	const FVector RealAcceleration = Acceleration;
	CharacterOwner->bClientUpdating = true;
	// The moves run oldest first, each starting where the one before it ended. They stay in the
	// list, as the server has not answered them yet, and a further correction may replay them
	// again.
	for (int32 Index = 0; Index < ClientData->SavedMoves.Num(); ++Index)
	{
		FSavedMove_Character* const Move = ClientData->SavedMoves[Index].Get();
		Move->PrepMoveFor(CharacterOwner);
		MoveAutonomous(Move->TimeStamp, Move->DeltaTime, Move->GetCompressedFlags(), Move->Acceleration);
		// Records the new result in the move, so its saved end reflects the corrected path rather
		// than the first attempt.
		Move->PostUpdate(CharacterOwner, FSavedMove_Character::PostUpdate_Replay);
	}
	// The held back move now ends somewhere new; combining it would revert to a stale start.
	if (FSavedMove_Character* const PendingMove = ClientData->PendingMove.Get())
	{
		PendingMove->bForceNoCombine = true;
	}
	CharacterOwner->bClientUpdating = false;
	CharacterOwner->bPressedJump = bRealJump;
	bWantsToCrouch = bRealCrouch;
	Acceleration = RealAcceleration;
	return true;
}

// Performs one recorded move without reading live input. Client replays and the server both come
// through here, so a change to these steps affects both sides of the comparison.
void UCharacterMovementComponent::MoveAutonomous(float ClientTimeStamp, float DeltaTime, uint8 CompressedFlags, const FVector& NewAccel)
{
	(void)ClientTimeStamp;
	if (!CharacterOwner || !UpdatedComponent)
	{
		return;
	}
	// The move's requests come back from its flags before the jump check, as the client had them
	// before its own check.
	UpdateFromCompressedFlags(CompressedFlags);
	CharacterOwner->CheckJumpInput(DeltaTime);
	// Limited by the character's own maximum acceleration, so a larger value received from the
	// network has no more effect than full input.
	Acceleration = ConstrainInputAcceleration(NewAccel).GetClampedToMaxSize(GetMaxAcceleration());
	AnalogInputModifier = ComputeAnalogInputModifier();
	PerformMovement(DeltaTime);
}

// ---------------------------------------------------------------------------------------------
// The server

bool UCharacterMovementComponent::ServerMove_Validate(float, FVector_NetQuantize10, FVector_NetQuantize100, uint8, uint8, uint32, UPrimitiveComponent*, FName, uint8)
{
	return true;
}

bool UCharacterMovementComponent::ServerMoveDual_Validate(float, FVector_NetQuantize10, uint8, uint32, float, FVector_NetQuantize10, FVector_NetQuantize100, uint8, uint8, uint32, UPrimitiveComponent*, FName, uint8)
{
	return true;
}

bool UCharacterMovementComponent::ServerMoveOld_Validate(float, FVector_NetQuantize10, uint8)
{
	return true;
}

bool UCharacterMovementComponent::VerifyClientTimeStamp(float TimeStamp, FNetworkPredictionData_Server_Character& ServerData)
{

	// Also false for NaN, so a broken stamp is simply ignored.
	return TimeStamp > ServerData.CurrentClientTimeStamp;
}

// Callers must have checked CharacterOwner and verified the stamp; neither is tested again here.
void UCharacterMovementComponent::ServerPerformMove(float TimeStamp, const FVector& Accel, uint8 MoveFlags, uint32 View, uint8 ClientRoll)
{
	FNetworkPredictionData_Server_Character* ServerData = GetPredictionData_Server_Character();
	// Worked out before the next line stores the new stamp, because the step is measured from the
	// last accepted one.
	const float DeltaTime = ServerData->GetServerMoveDeltaTime(TimeStamp, CharacterOwner->CustomTimeDilation);
	ServerData->CurrentClientTimeStamp = TimeStamp;
	ServerData->ServerTimeStamp = GetWorldTime(this);
	FRotator ViewRotation;
	// Undoes PackYawAndPitchTo32: 0x4000C000 gives yaw 90 from the upper half and pitch 270 from
	// the lower. 270 is the same angle as the -90 that was packed, so code reading the pitch has
	// to allow for the wrap.
	ViewRotation.Pitch = FRotator::DecompressAxisFromShort(uint16(View & 0xFFFF));
	ViewRotation.Yaw = FRotator::DecompressAxisFromShort(uint16(View >> 16));
	ViewRotation.Roll = FRotator::DecompressAxisFromByte(ClientRoll);
	APlayerController* PlayerController = Cast<APlayerController>(CharacterOwner->Controller);
	if (PlayerController)
	{
		PlayerController->SetControlRotation(ViewRotation);
	}
	// With no time to simulate, the stamp and the view are still taken over, but the character
	// does not move and the move is not counted.
	if (DeltaTime > 0.f)
	{
		// The character turns to the client's view as it did on the client, before the move.
		if (PlayerController)
		{
			PlayerController->UpdateRotation(DeltaTime);
		}
		MoveAutonomous(TimeStamp, DeltaTime, MoveFlags, Accel);
		++ServerData->NumMovesPerformed;
	}
}

void UCharacterMovementComponent::ServerMove_Implementation(float TimeStamp, FVector_NetQuantize10 InAccel, FVector_NetQuantize100 ClientLoc, uint8 MoveFlags, uint8 ClientRoll, uint32 View, UPrimitiveComponent* ClientMovementBase, FName ClientBaseBoneName, uint8 ClientMovementMode)
{
	if (!CharacterOwner || !UpdatedComponent)
	{
		return;
	}
	FNetworkPredictionData_Server_Character* ServerData = GetPredictionData_Server_Character();
	if (!VerifyClientTimeStamp(TimeStamp, *ServerData))
	{
		return;
	}
	// Taken before ServerPerformMove stores the new stamp; afterwards the same call would no
	// longer measure this move. The value is needed for the error handling that follows.
	const float DeltaTime = ServerData->GetServerMoveDeltaTime(TimeStamp, CharacterOwner->CustomTimeDilation);
	ServerPerformMove(TimeStamp, InAccel, MoveFlags, View, ClientRoll);
	ServerMoveHandleClientError(TimeStamp, DeltaTime, InAccel, ClientLoc, ClientMovementBase, ClientBaseBoneName, ClientMovementMode);
}

void UCharacterMovementComponent::ServerMoveDual_Implementation(float TimeStamp0, FVector_NetQuantize10 InAccel0, uint8 PendingFlags, uint32 View0, float TimeStamp, FVector_NetQuantize10 InAccel, FVector_NetQuantize100 ClientLoc, uint8 NewFlags, uint8 ClientRoll, uint32 View, UPrimitiveComponent* ClientMovementBase, FName ClientBaseBoneName, uint8 ClientMovementMode)
{
	// Each half passes its own stamp check. If the first half was already performed it is ignored,
	// and the second can still go ahead. The marker location makes the first half skip the error
	// check, since the client's end location belongs to the second.
	ServerMove_Implementation(TimeStamp0, InAccel0, DualMoveFirstHalfLocation, PendingFlags, ClientRoll, View0, ClientMovementBase, ClientBaseBoneName, ClientMovementMode);
	ServerMove_Implementation(TimeStamp, InAccel, ClientLoc, NewFlags, ClientRoll, View, ClientMovementBase, ClientBaseBoneName, ClientMovementMode);
}

void UCharacterMovementComponent::ServerMoveOld_Implementation(float OldTimeStamp, FVector_NetQuantize10 OldAccel, uint8 OldMoveFlags)
{
	if (!CharacterOwner || !UpdatedComponent)
	{
		return;
	}
	FNetworkPredictionData_Server_Character* ServerData = GetPredictionData_Server_Character();
	// Already performed when the packet that first carried it arrived: nothing to do.
	if (!VerifyClientTimeStamp(OldTimeStamp, *ServerData))
	{
		return;
	}
	// The packet for an old move brings no view, so the current control rotation is packed and
	// passed in. ServerPerformMove then sets back practically the same view instead of turning the
	// character.
	const FRotator Control = CharacterOwner->GetControlRotation();
	// No error check follows, as an old move brings no end location. A difference it causes shows
	// up when the next ordinary move is compared.
	ServerPerformMove(OldTimeStamp, OldAccel, OldMoveFlags, PackYawAndPitchTo32(Control.Yaw, Control.Pitch), FRotator::CompressAxisToByte(Control.Roll));
}

void UCharacterMovementComponent::ServerMoveHandleClientError(float ClientTimeStamp, float DeltaTime, const FVector& Accel, const FVector& RelativeClientLocation, UPrimitiveComponent* ClientMovementBase, FName ClientBaseBoneName, uint8 ClientMovementMode)
{
	if (RelativeClientLocation == DualMoveFirstHalfLocation)
	{
		// Leaves bForceClientUpdate set, so a forced update is answered by the second half of the
		// dual move.
		return;
	}
	FNetworkPredictionData_Server_Character* ServerData = GetPredictionData_Server_Character();
	// A forced update counts as an error without comparing anything, so the client gets the
	// server's state even if it agrees.
	const bool bError = ServerData->bForceClientUpdate
		|| ServerCheckClientError(ClientTimeStamp, DeltaTime, Accel, RelativeClientLocation, RelativeClientLocation, ClientMovementBase, ClientBaseBoneName, ClientMovementMode);
	if (bError)
	{
		// Moves the client sent before it could apply the last correction disagree too; they are
		// not corrected again until the client has had a round trip to catch up.
		float Window = NetworkMinTimeBetweenClientAdjustments;
		UNetDriver* NetDriver = CharacterOwner->GetNetDriver();
		if (UNetConnection* Connection = NetDriver ? NetDriver->GetOwningConnection(CharacterOwner) : nullptr)
		{
			// One and a half round trips plus 50 ms, unless the configured minimum is longer. An
			// average round trip of 0.1 s gives 0.15 + 0.05 = 0.2 s between corrections.
			Window = FMath::Max(Window, 1.5f * float(Connection->GetPacketConnection().GetAverageRoundTripSeconds()) + 0.05f);
		}
		const float Now = GetWorldTime(this);
		// A forced update ignores the waiting time. Otherwise returning here leaves
		// PendingAdjustment as it was, so this move is neither acknowledged nor corrected and the
		// client keeps it saved.
		if (!ServerData->bForceClientUpdate && Now - ServerData->LastUpdateTime < Window)
		{
			return;
		}
		// The state is captured right after the move was performed, so it belongs to exactly the
		// move named by the stamp. The client relies on that when it replays the later ones.
		ServerData->PendingAdjustment.NewVel = Velocity;
		ServerData->PendingAdjustment.NewBase = nullptr;
		ServerData->PendingAdjustment.NewBaseBoneName = NAME_None;
		ServerData->PendingAdjustment.NewLoc = UpdatedComponent->GetComponentLocation();
		ServerData->PendingAdjustment.NewRot = UpdatedComponent->GetComponentRotation();
		ServerData->PendingAdjustment.bBaseRelativePosition = false;
		ServerData->LastUpdateTime = Now;
		ServerData->PendingAdjustment.DeltaTime = DeltaTime;
		ServerData->PendingAdjustment.TimeStamp = ClientTimeStamp;
		ServerData->PendingAdjustment.bAckGoodMove = false;
		ServerData->PendingAdjustment.MovementMode = PackNetworkMovementMode();
	}
	else
	{
		// There is room for a single answer, so this replaces one that has not been sent yet.
		// Stamps only rise, which makes the newer answer the one that counts.
		ServerData->PendingAdjustment.TimeStamp = ClientTimeStamp;
		ServerData->PendingAdjustment.bAckGoodMove = true;
	}
	ServerData->bForceClientUpdate = false;
}

bool UCharacterMovementComponent::ServerCheckClientError(float ClientTimeStamp, float DeltaTime, const FVector& Accel, const FVector& ClientWorldLocation, const FVector& RelativeClientLocation, UPrimitiveComponent* ClientMovementBase, FName ClientBaseBoneName, uint8 ClientMovementMode)
{
	(void)ClientTimeStamp;
	(void)DeltaTime;
	(void)Accel;
	(void)RelativeClientLocation;
	(void)ClientMovementBase;
	(void)ClientBaseBoneName;
	// The | operator is the dot product, so squared lengths are compared and no root is needed.
	// With a limit of 3, a difference of (1,1,1) gives 3 and is accepted, while (2,0,0) gives 4
	// and is an error.
	const FVector LocDiff = UpdatedComponent->GetComponentLocation() - ClientWorldLocation;
	if ((LocDiff | LocDiff) > MaxPositionErrorSquared)
	{
		return true;
	}
	// A different mode is an error even at the same position, because a walking and a falling
	// character would drift apart with the next move.
	return PackNetworkMovementMode() != ClientMovementMode;
}

void UCharacterMovementComponent::SendClientAdjustment()
{
	if (!CharacterOwner || !UpdatedComponent || !ServerPredictionData)
	{
		return;
	}
	FNetworkPredictionData_Server_Character* ServerData = GetPredictionData_Server_Character();
	FClientAdjustment& Adjustment = ServerData->PendingAdjustment;
	// A stamp of zero means no answer is waiting. Moves handled since the last call share one
	// answer, so the number of replies follows the calls to this method and not the number of
	// packets received.
	if (Adjustment.TimeStamp <= 0.f)
	{
		return;
	}
	if (Adjustment.bAckGoodMove)
	{
		CharacterOwner->ClientAckGoodMove(Adjustment.TimeStamp);
	}
	else
	{
		++ServerData->NumCorrectionsSent;
		// A standing character needs no velocity in the packet, so the shorter call is used.
		if (Adjustment.NewVel.IsZero())
		{
			CharacterOwner->ClientVeryShortAdjustPosition(Adjustment.TimeStamp, Adjustment.NewLoc, Adjustment.NewBase, Adjustment.NewBaseBoneName,
				Adjustment.NewBase != nullptr, Adjustment.bBaseRelativePosition, Adjustment.MovementMode);
		}
		else
		{
			CharacterOwner->ClientAdjustPosition(Adjustment.TimeStamp, Adjustment.NewLoc, Adjustment.NewVel, Adjustment.NewBase, Adjustment.NewBaseBoneName,
				Adjustment.NewBase != nullptr, Adjustment.bBaseRelativePosition, Adjustment.MovementMode);
		}
	}
	// Marks the answer as sent, so calling this again before another move arrives sends nothing.
	Adjustment.TimeStamp = 0.f;
	Adjustment.bAckGoodMove = false;
	ServerData->bForceClientUpdate = false;
}

// Moves the character on by DeltaTime without a client move, using the acceleration left by the
// last one. The client's time stamp is not advanced here, and no answer is prepared.
void UCharacterMovementComponent::ForcePositionUpdate(float DeltaTime)
{
	if (!CharacterOwner || !UpdatedComponent || MovementMode == MOVE_None)
	{
		return;
	}
	PerformMovement(DeltaTime);
}

// ---------------------------------------------------------------------------------------------
// Simulated proxies

void UCharacterMovementComponent::SimulateMovement(float DeltaTime)
{
	if (!CharacterOwner || !UpdatedComponent)
	{
		return;
	}
	// The received mode is applied before the MOVE_None check below, so an update can bring a
	// character out of MOVE_None in the same frame.
	if (bNetworkUpdateReceived)
	{
		bNetworkUpdateReceived = false;
		if (bNetworkMovementModeChanged)
		{
			bNetworkMovementModeChanged = false;
			ApplyNetworkMovementMode(CharacterOwner->ReplicatedMovementMode);
		}
	}
	if (MovementMode == MOVE_None)
	{
		return;
	}
	// Kept from before the step, because both movement notifications report where the character
	// came from and how fast it was going.
	const FVector OldVelocity = Velocity;
	const FVector OldLocation = UpdatedComponent->GetComponentLocation();
	// No input is known here, so the direction of travel stands in for it with length 1, or zero
	// when the character is still.
	Acceleration = Velocity.GetSafeNormal();
	SimulateMovementStep(DeltaTime);
	OnMovementUpdated(DeltaTime, OldLocation, OldVelocity);
	CharacterOwner->OnCharacterMovementUpdated.Broadcast(DeltaTime, OldLocation, OldVelocity);
	bJustTeleported = false;
	SmoothClientPosition(DeltaTime);
}

void UCharacterMovementComponent::SimulateMovementStep(float DeltaTime)
{
	// Between updates the proxy keeps the server's velocity; a falling one also keeps falling. It
	// collides and slides like any move, and a falling one lands on walkable ground; the server's
	// next update settles any difference.
	if (MovementMode == MOVE_Falling)
	{
		Velocity = NewFallVelocity(Velocity, FVector(0.f, 0.f, GetGravityZ()), DeltaTime);
	}
	else if (IsMovingOnGround())
	{
		// On the ground any vertical speed left over is dropped, so the step does not lift the
		// character or press it into the floor.
		Velocity.Z = 0.f;
	}
	const FVector Delta = Velocity * DeltaTime;
	if (Delta.IsZero())
	{
		return;
	}
	// A time of 1 means the whole distance was covered, which is the right answer if nothing is
	// hit.
	FHitResult Hit(1.f);
	SafeMoveUpdatedComponent(Delta, UpdatedComponent->GetComponentQuat(), true, Hit);
	if (!Hit.IsValidBlockingHit())
	{
		return;
	}
	if (MovementMode == MOVE_Falling && IsWalkable(Hit))
	{
		// Landing ends the step where the ground was touched, and the rest of the distance is not
		// used. Dropping the vertical speed keeps the fall from carrying over into walking.
		Velocity.Z = 0.f;
		SetMovementMode(MOVE_Walking);
		return;
	}
	// Hit.Time is the fraction already travelled. A hit at 0.25 leaves 0.75 of Delta for the
	// slide.
	SlideAlongSurface(Delta, 1.f - Hit.Time, Hit.Normal, Hit, false);
}

void UCharacterMovementComponent::SmoothCorrection(const FVector& OldLocation, const FQuat& OldRotation, const FVector& NewLocation, const FQuat& NewRotation)
{
	(void)OldRotation;
	if (!CharacterOwner || !UpdatedComponent || GetNetMode() == NM_Standalone)
	{
		return;
	}
	FNetworkPredictionData_Client_Character* ClientData = GetPredictionData_Client_Character();
	if (!ClientData)
	{
		UpdatedComponent->SetWorldLocationAndRotation(NewLocation, NewRotation.Rotator());
		return;
	}
	// The capsule goes to the new place at once; what is shown keeps the old place as an offset
	// that closes over the next frames. A long jump is only partly smoothed, a very long one not.
	const FVector NewToOld = OldLocation - NewLocation;
	const float DistSq = NewToOld.SizeSquared();
	if (DistSq > FMath::Square(ClientData->MaxSmoothNetUpdateDist))
	{
		// Beyond NoSmoothNetUpdateDist the offset is dropped and the mesh jumps along. Between the
		// two limits it grows by MaxSmoothNetUpdateDist towards the old place, so part of the jump
		// is seen at once.
		ClientData->MeshTranslationOffset = DistSq > FMath::Square(ClientData->NoSmoothNetUpdateDist)
			? FVector::ZeroVector
			: ClientData->MeshTranslationOffset + ClientData->MaxSmoothNetUpdateDist * NewToOld.GetSafeNormal();
	}
	else
	{
		// Added to what remains of earlier offsets, so a new update during smoothing continues
		// from the place currently shown.
		ClientData->MeshTranslationOffset = ClientData->MeshTranslationOffset + NewToOld;
	}
	UpdatedComponent->SetWorldLocationAndRotation(NewLocation, NewRotation.Rotator());
}

void UCharacterMovementComponent::SmoothClientPosition(float DeltaSeconds)
{
	// Reads the member instead of the getter, so a character without any correction to smooth does
	// not get prediction data created for it.
	FNetworkPredictionData_Client_Character* ClientData = ClientPredictionData;
	if (!ClientData || ClientData->MeshTranslationOffset.IsZero())
	{
		return;
	}
	// Exponential decay; a proxy that stopped settles twice as fast.
	const float SmoothLocationTime = Velocity.IsZero() ? 0.5f * ClientData->SmoothNetUpdateTime : ClientData->SmoothNetUpdateTime;
	// The test keeps the factor above zero: with 0.1 s of smoothing, a frame of 0.02 s keeps 0.8
	// of the offset. A frame as long as the smoothing time or longer would reach zero or turn the
	// offset around, so it is cleared instead.
	if (DeltaSeconds < SmoothLocationTime)
	{
		ClientData->MeshTranslationOffset = ClientData->MeshTranslationOffset * (1.f - DeltaSeconds / SmoothLocationTime);
	}
	else
	{
		ClientData->MeshTranslationOffset = FVector::ZeroVector;
	}
	// Multiplying by a factor approaches zero without reaching it, so a tiny rest is cut off. From
	// then on the early return above applies.
	if (ClientData->MeshTranslationOffset.IsNearlyZero(1e-2f))
	{
		ClientData->MeshTranslationOffset = FVector::ZeroVector;
	}
}

// The place to show, as opposed to the capsule's place used for collision. Without prediction data
// the two are the same, and without an updated component the location counts as zero.
FVector UCharacterMovementComponent::GetSmoothedLocation() const
{
	const FVector Location = UpdatedComponent ? UpdatedComponent->GetComponentLocation() : FVector::ZeroVector;
	return ClientPredictionData ? Location + ClientPredictionData->MeshTranslationOffset : Location;
}
