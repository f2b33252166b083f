// Saved moves and the prediction data of character movement: what the owning client records of
// each move until the server acknowledges it, the pool the moves come from, the time stamps both
// ends step by, and what the server keeps of a remote client's moves.
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/Character.h"

namespace
{
	// Default thresholds of the important-move and combine tests.
	constexpr float DefaultAccelDotThreshold = 0.9f;
	constexpr float DefaultAccelDotThresholdCombine = 0.996f;
	constexpr float DefaultAccelMagThreshold = 1.0f;
	constexpr int32 DefaultMaxSavedMoveCount = 96;
	constexpr float DefaultMaxMoveDeltaTime = 0.125f;
}

// ---------------------------------------------------------------------------------------------
// Saved moves

FSavedMove_Character::FSavedMove_Character()
{
	AccelDotThreshold = DefaultAccelDotThreshold;
	AccelDotThresholdCombine = DefaultAccelDotThresholdCombine;
	AccelMagThreshold = DefaultAccelMagThreshold;
	Clear();
}

FSavedMove_Character::~FSavedMove_Character()
{
}

void FSavedMove_Character::Clear()
{
	CharacterOwner = nullptr;
	bPressedJump = false;
	bWantsToCrouch = false;
	bForceMaxAccel = false;
	bForceNoCombine = false;
	bOldTimeStampBeforeReset = false;
	bWasJumping = false;
	TimeStamp = 0.f;
	DeltaTime = 0.f;
	CustomTimeDilation = 1.f;
	JumpKeyHoldTime = 0.f;
	JumpMaxCount = 1;
	JumpCurrentCount = 0;
	MovementMode = 0;
	StartPackedMovementMode = 0;
	EndPackedMovementMode = 0;
	StartLocation = FVector::ZeroVector;
	StartVelocity = FVector::ZeroVector;
	StartRotation = FRotator::ZeroRotator;
	StartControlRotation = FRotator::ZeroRotator;
	SavedLocation = FVector::ZeroVector;
	SavedRotation = FRotator::ZeroRotator;
	SavedVelocity = FVector::ZeroVector;
	SavedControlRotation = FRotator::ZeroRotator;
	Acceleration = FVector::ZeroVector;
	MaxSpeed = 0.f;
	AccelMag = 0.f;
	AccelNormal = FVector::ZeroVector;
}

void FSavedMove_Character::SetMoveFor(ACharacter* C, float InDeltaTime, FVector const& NewAccel, FNetworkPredictionData_Client_Character& ClientData)
{
	CharacterOwner = C;
	DeltaTime = InDeltaTime;
	SetInitialPosition(C);
	// Magnitude and direction stay exact: only the client's combine and importance tests use them.
	AccelMag = NewAccel.Size();
	AccelNormal = AccelMag > SMALL_NUMBER ? NewAccel / AccelMag : FVector::ZeroVector;
	UCharacterMovementComponent* Movement = C ? C->GetCharacterMovement() : nullptr;
	Acceleration = Movement ? Movement->RoundAcceleration(NewAccel) : NewAccel;
	MaxSpeed = Movement ? Movement->GetMaxSpeed() : 0.f;
	if (C)
	{
		bPressedJump = C->bPressedJump;
		bWasJumping = C->bWasJumping;
		JumpKeyHoldTime = C->JumpKeyHoldTime;
		JumpMaxCount = C->JumpMaxCount;
		JumpCurrentCount = C->JumpCurrentCount;
		CustomTimeDilation = C->CustomTimeDilation;
	}
	bWantsToCrouch = Movement && Movement->bWantsToCrouch;
	StartPackedMovementMode = Movement ? Movement->PackNetworkMovementMode() : 0;
	MovementMode = StartPackedMovementMode;
	TimeStamp = ClientData.CurrentTimeStamp;
}

void FSavedMove_Character::SetInitialPosition(ACharacter* C)
{
	if (!C)
	{
		return;
	}
	StartLocation = C->GetActorLocation();
	StartRotation = C->GetActorRotation();
	StartVelocity = C->GetCharacterMovement() ? C->GetCharacterMovement()->Velocity : FVector::ZeroVector;
	StartControlRotation = C->GetControlRotation().Clamp();
}

bool FSavedMove_Character::IsImportantMove(const FSavedMovePtr& LastAckedMovePtr) const
{
	const FSavedMove_Character* LastAcked = LastAckedMovePtr.Get();
	if (!LastAcked)
	{
		return false;
	}
	// Flags are requests (jump, crouch, the game's own): the server must see each change.
	if (GetCompressedFlags() != LastAcked->GetCompressedFlags())
	{
		return true;
	}
	if (StartPackedMovementMode != LastAcked->EndPackedMovementMode || EndPackedMovementMode != LastAcked->EndPackedMovementMode)
	{
		return true;
	}
	if (Acceleration != LastAcked->Acceleration)
	{
		if (FMath::Abs(AccelMag - LastAcked->AccelMag) > AccelMagThreshold || (AccelNormal | LastAcked->AccelNormal) < AccelDotThreshold)
		{
			return true;
		}
	}
	return false;
}

FVector FSavedMove_Character::GetRevertedLocation() const
{
	return StartLocation;
}

void FSavedMove_Character::PostUpdate(ACharacter* C, EPostUpdateMode PostUpdateMode)
{
	if (!C)
	{
		return;
	}
	SavedLocation = C->GetActorLocation();
	SavedRotation = C->GetActorRotation();
	SavedVelocity = C->GetCharacterMovement() ? C->GetCharacterMovement()->Velocity : FVector::ZeroVector;
	SavedControlRotation = C->GetControlRotation().Clamp();
	EndPackedMovementMode = C->GetCharacterMovement() ? C->GetCharacterMovement()->PackNetworkMovementMode() : 0;
	if (PostUpdateMode == PostUpdate_Record)
	{
		// A move that starts or stops the character, or changes its mode, is not merged: reverting
		// and replaying it as part of a longer move would not end in the same place.
		if (StartVelocity.IsZero() != SavedVelocity.IsZero() || StartPackedMovementMode != EndPackedMovementMode)
		{
			bForceNoCombine = true;
		}
	}
}

bool FSavedMove_Character::CanCombineWith(const FSavedMovePtr& NewMovePtr, ACharacter* InCharacter, float MaxDelta) const
{
	(void)InCharacter;
	const FSavedMove_Character* NewMove = NewMovePtr.Get();
	if (!NewMove || bForceNoCombine || NewMove->bForceNoCombine || bOldTimeStampBeforeReset)
	{
		return false;
	}
	if (AccelMag == 0.f)
	{
		if (NewMove->AccelMag != 0.f)
		{
			return false;
		}
	}
	else
	{
		if (NewMove->AccelMag == 0.f)
		{
			return false;
		}
		if (FMath::Abs(AccelMag - NewMove->AccelMag) > AccelMagThreshold || (AccelNormal | NewMove->AccelNormal) < AccelDotThresholdCombine)
		{
			return false;
		}
	}
	if (StartVelocity.IsZero() != NewMove->StartVelocity.IsZero())
	{
		return false;
	}
	if (DeltaTime + NewMove->DeltaTime > MaxDelta)
	{
		return false;
	}
	// Covers jump and crouch, and every custom flag of a game's saved move.
	if (GetCompressedFlags() != NewMove->GetCompressedFlags())
	{
		return false;
	}
	if (StartPackedMovementMode != NewMove->StartPackedMovementMode || EndPackedMovementMode != NewMove->StartPackedMovementMode)
	{
		return false;
	}
	if (JumpCurrentCount != NewMove->JumpCurrentCount || JumpMaxCount != NewMove->JumpMaxCount || CustomTimeDilation != NewMove->CustomTimeDilation)
	{
		return false;
	}
	return true;
}

void FSavedMove_Character::PrepMoveFor(ACharacter* C)
{
	if (!C)
	{
		return;
	}
	C->JumpKeyHoldTime = JumpKeyHoldTime;
	C->JumpMaxCount = JumpMaxCount;
	C->JumpCurrentCount = JumpCurrentCount;
	C->bWasJumping = bWasJumping;
}

uint8 FSavedMove_Character::GetCompressedFlags() const
{
	uint8 Result = 0;
	if (bPressedJump)
	{
		Result |= FLAG_JumpPressed;
	}
	if (bWantsToCrouch)
	{
		Result |= FLAG_WantsToCrouch;
	}
	return Result;
}

// ---------------------------------------------------------------------------------------------
// Client prediction data

FNetworkPredictionData_Client_Character::FNetworkPredictionData_Client_Character(const UCharacterMovementComponent& ClientMovement)
	: ClientUpdateTime(0.f)
	, CurrentTimeStamp(0.f)
	, MaxFreeMoveCount(DefaultMaxSavedMoveCount)
	, MaxSavedMoveCount(DefaultMaxSavedMoveCount)
	, bUpdatePosition(false)
	, MaxMoveDeltaTime(DefaultMaxMoveDeltaTime)
	, MeshTranslationOffset(FVector::ZeroVector)
	, SmoothNetUpdateTime(ClientMovement.NetworkSimulatedSmoothLocationTime)
	, MaxSmoothNetUpdateDist(ClientMovement.NetworkMaxSmoothUpdateDistance)
	, NoSmoothNetUpdateDist(ClientMovement.NetworkNoSmoothUpdateDistance)
{
}

FNetworkPredictionData_Client_Character::~FNetworkPredictionData_Client_Character()
{
	SavedMoves.Empty();
	FreeMoves.Empty();
	PendingMove.Reset();
	LastAckedMove.Reset();
}

FSavedMovePtr FNetworkPredictionData_Client_Character::AllocateNewMove()
{
	return FSavedMovePtr(new FSavedMove_Character());
}

FSavedMovePtr FNetworkPredictionData_Client_Character::CreateSavedMove()
{
	// So many unacknowledged moves means the server stopped answering; keeping them all would only
	// replay a stale past, so they go back to the pool and prediction starts afresh.
	if (SavedMoves.Num() >= MaxSavedMoveCount)
	{
		for (const FSavedMovePtr& Move : SavedMoves)
		{
			FreeMove(Move);
		}
		SavedMoves.Reset();
	}
	FSavedMovePtr Move;
	if (FreeMoves.Num() == 0)
	{
		Move = AllocateNewMove();
	}
	else
	{
		Move = FreeMoves.Pop(false);
	}
	if (Move.IsValid())
	{
		Move->Clear();
	}
	return Move;
}

void FNetworkPredictionData_Client_Character::FreeMove(const FSavedMovePtr& Move)
{
	if (!Move.IsValid())
	{
		return;
	}
	// Take our own reference first: Move may be one of the pointers reset below.
	const FSavedMovePtr Freed = Move;
	if (FreeMoves.Num() < MaxFreeMoveCount)
	{
		FreeMoves.Push(Freed);
	}
	if (PendingMove == Freed)
	{
		PendingMove.Reset();
	}
	if (LastAckedMove == Freed)
	{
		LastAckedMove.Reset();
	}
}

int32 FNetworkPredictionData_Client_Character::GetSavedMoveIndex(float TimeStamp) const
{
	if (SavedMoves.Num() == 0)
	{
		return INDEX_NONE;
	}
	// Answers for moves already acknowledged come late or twice; there is nothing left to do.
	if (LastAckedMove.IsValid() && !LastAckedMove->bOldTimeStampBeforeReset && TimeStamp <= LastAckedMove->TimeStamp)
	{
		return INDEX_NONE;
	}
	for (int32 Index = 0; Index < SavedMoves.Num(); ++Index)
	{
		if (SavedMoves[Index]->TimeStamp == TimeStamp)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

void FNetworkPredictionData_Client_Character::AckMove(int32 AckedMoveIndex)
{
	if (AckedMoveIndex == INDEX_NONE || AckedMoveIndex >= SavedMoves.Num())
	{
		return;
	}
	const FSavedMovePtr AckedMove = SavedMoves[AckedMoveIndex];
	if (LastAckedMove.IsValid())
	{
		FreeMove(LastAckedMove);
	}
	LastAckedMove = AckedMove;
	for (int32 Index = 0; Index < AckedMoveIndex; ++Index)
	{
		FreeMove(SavedMoves[Index]);
	}
	SavedMoves.RemoveAt(0, AckedMoveIndex + 1, false);
}

float FNetworkPredictionData_Client_Character::UpdateTimeStampAndDeltaTime(float DeltaTime, ACharacter& CharacterOwner, UCharacterMovementComponent& CharacterMovementComponent)
{
	(void)CharacterMovementComponent;
	const float PreviousTimeStamp = CurrentTimeStamp;
	CurrentTimeStamp += DeltaTime;
	// The server derives each move's delta from the difference of time stamps; using the same
	// difference here makes both ends step by the very same float.
	const float ServerDeltaTime = CurrentTimeStamp - PreviousTimeStamp;
	return FMath::Min(ServerDeltaTime, MaxMoveDeltaTime * CharacterOwner.CustomTimeDilation);
}

// ---------------------------------------------------------------------------------------------
// Server prediction data

FClientAdjustment::FClientAdjustment()
	: TimeStamp(0.f)
	, DeltaTime(0.f)
	, NewLoc(FVector::ZeroVector)
	, NewVel(FVector::ZeroVector)
	, NewRot(FRotator::ZeroRotator)
	, NewBase(nullptr)
	, NewBaseBoneName(NAME_None)
	, bAckGoodMove(false)
	, bBaseRelativePosition(false)
	, MovementMode(0)
{
}

FNetworkPredictionData_Server_Character::FNetworkPredictionData_Server_Character(const UCharacterMovementComponent& ServerMovement)
	: CurrentClientTimeStamp(0.f)
	, LastUpdateTime(-1000.f)
	, ServerTimeStamp(0.f)
	, NumMovesPerformed(0)
	, NumCorrectionsSent(0)
	, bForceClientUpdate(false)
	, MaxMoveDeltaTime(DefaultMaxMoveDeltaTime)
{
	(void)ServerMovement;
}

FNetworkPredictionData_Server_Character::~FNetworkPredictionData_Server_Character()
{
}

float FNetworkPredictionData_Server_Character::GetServerMoveDeltaTime(float ClientTimeStamp, float ActorTimeDilation) const
{
	return FMath::Min(MaxMoveDeltaTime * ActorTimeDilation, ClientTimeStamp - CurrentClientTimeStamp);
}
