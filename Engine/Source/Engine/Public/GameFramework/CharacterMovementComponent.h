// Character movement: walking, falling and flying of an upright capsule, and the client-side prediction
// of those moves over the network (saved moves, corrections, replays and smoothing).
#pragma once

#include "GameFramework/PawnMovementComponent.h"
#include "Interfaces/NetworkPredictionInterface.h"
#include "Templates/SharedPointer.h"
#include "CharacterMovementComponent.generated.h"

class ACharacter;
class APlayerController;
class FSavedMove_Character;
class FNetworkPredictionData_Client_Character;
class FNetworkPredictionData_Server_Character;

typedef TSharedPtr<class FSavedMove_Character> FSavedMovePtr;

// What the floor check found under a character.
struct ENGINE_API FFindFloorResult
{
	// Something blocking was found below (walkable or not).
	uint32 bBlockingHit : 1;
	// That something is walkable and within reach.
	uint32 bWalkableFloor : 1;
	// The result came from the line trace, not the capsule sweep.
	uint32 bLineTrace : 1;
	// cm from the bottom of the capsule to the floor, by the sweep; and by the line trace when it ran.
	float FloorDist;
	float LineDist;
	FHitResult HitResult;

	FFindFloorResult() : bBlockingHit(false), bWalkableFloor(false), bLineTrace(false), FloorDist(0.f), LineDist(0.f), HitResult(1.f) {}
	bool IsWalkableFloor() const { return bBlockingHit && bWalkableFloor; }
	void Clear()
	{
		bBlockingHit = false;
		bWalkableFloor = false;
		bLineTrace = false;
		FloorDist = 0.f;
		LineDist = 0.f;
		HitResult.Reset(1.f, false);
	}
	void SetFromSweep(const FHitResult& InHit, const float InSweepFloorDist, const bool bIsWalkableFloor);
	void SetFromLineTrace(const FHitResult& InHit, const float InSweepFloorDist, const float InLineDist, const bool bIsWalkableFloor);
};

UCLASS()
class ENGINE_API UCharacterMovementComponent : public UPawnMovementComponent, public INetworkPredictionInterface
{
	GENERATED_BODY()
public:
	UCharacterMovementComponent(const FObjectInitializer& ObjectInitializer);
	virtual ~UCharacterMovementComponent();

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float GravityScale;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float MaxStepHeight;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float JumpZVelocity;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float WalkableFloorZ;

	UPROPERTY(BlueprintReadOnly)
	TEnumAsByte<EMovementMode> MovementMode;

	UPROPERTY(BlueprintReadOnly)
	uint8 CustomMovementMode;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float GroundFriction;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float MaxWalkSpeed;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float MaxFlySpeed;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float MaxAcceleration;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float BrakingDecelerationWalking;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float BrakingDecelerationFalling;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float BrakingDecelerationFlying;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float BrakingFrictionFactor;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float AirControl;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float FallingLateralFriction;

	UPROPERTY(EditDefaultsOnly, AdvancedDisplay)
	float NetworkMaxSmoothUpdateDistance;

	UPROPERTY(EditDefaultsOnly, AdvancedDisplay)
	float NetworkNoSmoothUpdateDistance;

	UPROPERTY(EditDefaultsOnly, AdvancedDisplay, config)
	float NetworkSimulatedSmoothLocationTime;

	UPROPERTY(EditDefaultsOnly, AdvancedDisplay, config)
	float ClientNetSendMoveDeltaTime;

	UPROPERTY(EditDefaultsOnly, AdvancedDisplay, config)
	float MaxClientUpdateInterval;

	UPROPERTY(Transient, DuplicateTransient)
	ACharacter* CharacterOwner;

	virtual bool DoJump(bool bReplayingMoves);
	virtual bool CanAttemptJump() const;
	virtual void SetMovementMode(EMovementMode NewMovementMode, uint8 NewCustomMode = 0);
	virtual bool IsMovingOnGround() const override;
	virtual bool IsFalling() const override;
	virtual bool IsFlying() const override;
	virtual float GetGravityZ() const override;
	virtual float GetMaxSpeed() const override;
	virtual float GetMaxAcceleration() const { return MaxAcceleration; }
	FVector GetCurrentAcceleration() const { return Acceleration; }

	// Movement on one machine: the physics of each mode and the settings they use.

	// Longer steps are cut into steps of at most this many seconds, at most MaxSimulationIterations of
	// them, so that machines ticking at 30, 60 or 144 Hz end up in close to the same places.
	UPROPERTY(EditDefaultsOnly)
	float MaxSimulationTimeStep;

	UPROPERTY(EditDefaultsOnly)
	int32 MaxSimulationIterations;

	// cm: how far one step may push the capsule out of geometry, and out of another pawn.
	UPROPERTY(EditDefaultsOnly)
	float MaxDepenetrationWithGeometry;

	UPROPERTY(EditDefaultsOnly)
	float MaxDepenetrationWithGeometryAsProxy;

	UPROPERTY(EditDefaultsOnly)
	float MaxDepenetrationWithPawn;

	UPROPERTY(EditDefaultsOnly)
	float MaxDepenetrationWithPawnAsProxy;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float AirControlBoostMultiplier;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float AirControlBoostVelocityThreshold;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float MaxCustomMovementSpeed;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float MaxWalkSpeedCrouched;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float MinAnalogWalkSpeed;

	// Braking friction when bUseSeparateBrakingFriction; otherwise the mode's friction brakes.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float BrakingFriction;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bUseSeparateBrakingFriction : 1;

	// Ramps keep the horizontal speed (instead of the speed along the ramp).
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bMaintainHorizontalGroundVelocity : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bCanWalkOffLedges : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bAlwaysCheckFloor : 1;

	// Characters without a controller still run their physics.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bRunPhysicsWithNoController : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bWantsToCrouch : 1;

	// The mode a character returns to when it is restarted, and the one it lands in.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TEnumAsByte<EMovementMode> DefaultLandMovementMode;

	UPROPERTY(Transient)
	TEnumAsByte<EMovementMode> GroundMovementMode;

	// The floor under the character at the last check.
	FFindFloorResult CurrentFloor;

	// 0..1: how far the input asks to go of the maximum speed.
	float AnalogInputModifier;

	uint32 bForceNextFloorCheck : 1;
	uint32 bMovementInProgress : 1;

	virtual void CalcVelocity(float DeltaTime, float Friction, bool bFluid, float BrakingDeceleration);
	virtual void ApplyVelocityBraking(float DeltaTime, float Friction, float BrakingDeceleration);
	virtual float GetMaxBrakingDeceleration() const;
	virtual float GetMinAnalogSpeed() const;
	virtual bool IsWalkable(const FHitResult& Hit) const;
	virtual void SetWalkableFloorZ(float InWalkableFloorZ) { WalkableFloorZ = FMath::Clamp(InWalkableFloorZ, 0.f, 1.f); }
	// Looks for a floor under the capsule at CapsuleLocation: a short downward sweep, then a line trace.
	virtual void FindFloor(const FVector& CapsuleLocation, FFindFloorResult& OutFloorResult, bool bCanUseCachedLocation,
		const FHitResult* DownwardSweepResult = nullptr) const;
	virtual void ComputeFloorDist(const FVector& CapsuleLocation, float LineDistance, float SweepDistance, FFindFloorResult& OutFloorResult,
		float SweepRadius, const FHitResult* DownwardSweepResult = nullptr) const;
	virtual bool IsValidLandingSpot(const FVector& CapsuleLocation, const FHitResult& Hit) const;
	virtual bool IsWithinEdgeTolerance(const FVector& CapsuleLocation, const FVector& TestImpactPoint, const float CapsuleRadius) const;
	virtual void SetDefaultMovementMode();
	bool HasValidData() const;
	virtual bool IsCrouching() const override { return false; }
	virtual bool IsSwimming() const override { return MovementMode == MOVE_Swimming && UpdatedComponent; }
	virtual FVector GetPenetrationAdjustment(const FHitResult& Hit) const override;
	virtual float SlideAlongSurface(const FVector& Delta, float Time, const FVector& Normal, FHitResult& Hit, bool bHandleImpact = false) override;
	virtual FVector ComputeSlideVector(const FVector& Delta, const float Time, const FVector& Normal, const FHitResult& Hit) const override;
	virtual void TwoWallAdjust(FVector& Delta, const FHitResult& Hit, const FVector& OldHitNormal) const override;
	virtual void HandleImpact(const FHitResult& Hit, float TimeSlice = 0.f, const FVector& MoveDelta = FVector::ZeroVector) override;

	virtual void TickComponent(float DeltaTime, enum ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
	virtual void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) override;
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	// Network prediction.
	virtual FNetworkPredictionData_Client* GetPredictionData_Client() const override;
	virtual FNetworkPredictionData_Server* GetPredictionData_Server() const override;
	FNetworkPredictionData_Client_Character* GetPredictionData_Client_Character() const;
	FNetworkPredictionData_Server_Character* GetPredictionData_Server_Character() const;
	virtual bool HasPredictionData_Client() const override { return ClientPredictionData != nullptr; }
	virtual bool HasPredictionData_Server() const override { return ServerPredictionData != nullptr; }
	virtual void ResetPredictionData_Client() override;
	virtual void ResetPredictionData_Server() override;

	virtual void SimulateMovement(float DeltaTime);

	// Network movement: the server's side of client moves, the client's side of the answers, and
	// the smoothing of simulated proxies. The character's remote calls forward here.
	virtual void ServerMove(float TimeStamp, FVector_NetQuantize10 InAccel, FVector_NetQuantize100 ClientLoc, uint8 CompressedMoveFlags, uint8 ClientRoll, uint32 View, UPrimitiveComponent* ClientMovementBase, FName ClientBaseBoneName = NAME_None, uint8 ClientMovementMode = 0);
	virtual void ServerMove_Implementation(float TimeStamp, FVector_NetQuantize10 InAccel, FVector_NetQuantize100 ClientLoc, uint8 CompressedMoveFlags, uint8 ClientRoll, uint32 View, UPrimitiveComponent* ClientMovementBase, FName ClientBaseBoneName, uint8 ClientMovementMode);
	virtual bool ServerMove_Validate(float TimeStamp, FVector_NetQuantize10 InAccel, FVector_NetQuantize100 ClientLoc, uint8 CompressedMoveFlags, uint8 ClientRoll, uint32 View, UPrimitiveComponent* ClientMovementBase, FName ClientBaseBoneName, uint8 ClientMovementMode);
	virtual void ServerMoveDual(float TimeStamp0, FVector_NetQuantize10 InAccel0, uint8 PendingFlags, uint32 View0, float TimeStamp, FVector_NetQuantize10 InAccel, FVector_NetQuantize100 ClientLoc, uint8 NewFlags, uint8 ClientRoll, uint32 View, UPrimitiveComponent* ClientMovementBase, FName ClientBaseBoneName = NAME_None, uint8 ClientMovementMode = 0);
	virtual void ServerMoveDual_Implementation(float TimeStamp0, FVector_NetQuantize10 InAccel0, uint8 PendingFlags, uint32 View0, float TimeStamp, FVector_NetQuantize10 InAccel, FVector_NetQuantize100 ClientLoc, uint8 NewFlags, uint8 ClientRoll, uint32 View, UPrimitiveComponent* ClientMovementBase, FName ClientBaseBoneName, uint8 ClientMovementMode);
	virtual bool ServerMoveDual_Validate(float TimeStamp0, FVector_NetQuantize10 InAccel0, uint8 PendingFlags, uint32 View0, float TimeStamp, FVector_NetQuantize10 InAccel, FVector_NetQuantize100 ClientLoc, uint8 NewFlags, uint8 ClientRoll, uint32 View, UPrimitiveComponent* ClientMovementBase, FName ClientBaseBoneName, uint8 ClientMovementMode);
	virtual void ServerMoveOld(float OldTimeStamp, FVector_NetQuantize10 OldAccel, uint8 OldMoveFlags);
	virtual void ServerMoveOld_Implementation(float OldTimeStamp, FVector_NetQuantize10 OldAccel, uint8 OldMoveFlags);
	virtual bool ServerMoveOld_Validate(float OldTimeStamp, FVector_NetQuantize10 OldAccel, uint8 OldMoveFlags);
	virtual void ClientAckGoodMove(float TimeStamp);
	virtual void ClientAckGoodMove_Implementation(float TimeStamp);
	virtual void ClientAdjustPosition(float TimeStamp, FVector NewLoc, FVector NewVel, UPrimitiveComponent* NewBase, FName NewBaseBoneName, bool bHasBase, bool bBaseRelativePosition, uint8 ServerMovementMode);
	virtual void ClientAdjustPosition_Implementation(float TimeStamp, FVector NewLoc, FVector NewVel, UPrimitiveComponent* NewBase, FName NewBaseBoneName, bool bHasBase, bool bBaseRelativePosition, uint8 ServerMovementMode);
	virtual void ClientVeryShortAdjustPosition(float TimeStamp, FVector NewLoc, UPrimitiveComponent* NewBase, FName NewBaseBoneName, bool bHasBase, bool bBaseRelativePosition, uint8 ServerMovementMode);
	virtual void ClientVeryShortAdjustPosition_Implementation(float TimeStamp, FVector NewLoc, UPrimitiveComponent* NewBase, FName NewBaseBoneName, bool bHasBase, bool bBaseRelativePosition, uint8 ServerMovementMode);

	// INetworkPredictionInterface: the server answers the moves of the last frame, and moves a
	// remote client's character itself when its moves stop arriving.
	virtual void SendClientAdjustment() override;
	virtual void ForcePositionUpdate(float DeltaTime) override;
	// A simulated proxy was moved by a network update: the shown position catches up smoothly.
	virtual void SmoothCorrection(const FVector& OldLocation, const FQuat& OldRotation, const FVector& NewLocation, const FQuat& NewRotation) override;

	// The movement mode as one byte: the mode, or MOVE_MAX plus the custom mode.
	uint8 PackNetworkMovementMode() const;
	void UnpackNetworkMovementMode(const uint8 ReceivedMode, TEnumAsByte<EMovementMode>& OutMode, uint8& OutCustomMode) const;
	virtual void ApplyNetworkMovementMode(const uint8 ReceivedMode);

	// Where a simulated proxy is shown: its location plus the smoothing offset still to close.
	FVector GetSmoothedLocation() const;

	// Acceleration as it crosses the network (one decimal), so the client predicts with exactly
	// what the server will use.
	FVector RoundAcceleration(FVector InAccel) const;

	// Largest squared distance (cm²) between the client's and the server's end of a move that
	// still counts as agreement.
	float MaxPositionErrorSquared = 3.f;
	// Seconds after a correction during which moves the client sent before it could apply the
	// correction are not corrected again; at least this, and at least one round trip.
	float NetworkMinTimeBetweenClientAdjustments = 0.1f;

	// A simulated proxy received a movement update since its last simulation step, and whether
	// its movement mode changed with it.
	uint32 bNetworkUpdateReceived : 1;
	uint32 bNetworkMovementModeChanged : 1;
	// Set when the server's view of the character jumped (a correction or a teleport).
	uint32 bJustTeleported : 1;

protected:
	// Sends the new move, with the pending one it could not be combined with and the oldest
	// unacknowledged important move, in one packet.
	virtual void CallServerMove(const FSavedMove_Character* NewMove, const FSavedMove_Character* OldMove);
	// Replays the unacknowledged saved moves after a correction; false if there was none to apply.
	virtual bool ClientUpdatePositionAfterServerUpdate();
	// A move not newer than the last performed one is ignored, so no request runs twice.
	virtual bool VerifyClientTimeStamp(float TimeStamp, FNetworkPredictionData_Server_Character& ServerData);
	virtual void ServerMoveHandleClientError(float ClientTimeStamp, float DeltaTime, const FVector& Accel, const FVector& RelativeClientLocation, UPrimitiveComponent* ClientMovementBase, FName ClientBaseBoneName, uint8 ClientMovementMode);
	virtual bool ServerCheckClientError(float ClientTimeStamp, float DeltaTime, const FVector& Accel, const FVector& ClientWorldLocation, const FVector& RelativeClientLocation, UPrimitiveComponent* ClientMovementBase, FName ClientBaseBoneName, uint8 ClientMovementMode);
	virtual bool CanDelaySendingMove(const FSavedMovePtr& NewMove);
	virtual float GetClientNetSendDeltaTime(const APlayerController* PC, const FNetworkPredictionData_Client_Character* ClientData, const FSavedMovePtr& NewMove) const;
	// Closes the smoothing offset of a simulated proxy over NetworkSimulatedSmoothLocationTime.
	virtual void SmoothClientPosition(float DeltaSeconds);
	// A simulated proxy's move between network updates: the replicated velocity and gravity.
	void SimulateMovementStep(float DeltaTime);
	// The server's move of a client's character, shared by the new, the dual and the old move.
	void ServerPerformMove(float TimeStamp, const FVector& Accel, uint8 MoveFlags, uint32 View, uint8 ClientRoll);

protected:
	// The moves of a character this machine controls with authority: the jump check, the input as
	// acceleration, then the step (or, on a client, the step sent to the server).
	virtual void ControlledCharacterMove(const FVector& InputVector, float DeltaSeconds);
	virtual FVector ScaleInputAcceleration(const FVector& InputAcceleration) const;
	virtual FVector ConstrainInputAcceleration(const FVector& InputAcceleration) const;
	virtual float ComputeAnalogInputModifier() const;
	float GetSimulationTimeStep(float RemainingTime, int32 Iterations) const;
	// Runs the physics of the current mode for DeltaTime seconds.
	void StartNewPhysics(float DeltaTime, int32 Iterations);
	virtual void PhysWalking(float DeltaTime, int32 Iterations);
	virtual void PhysFalling(float DeltaTime, int32 Iterations);
	virtual void PhysFlying(float DeltaTime, int32 Iterations);
	virtual void PhysCustom(float DeltaTime, int32 Iterations);
	virtual void MoveAlongFloor(const FVector& InVelocity, float DeltaSeconds);
	virtual FVector ComputeGroundMovementDelta(const FVector& Delta, const FHitResult& RampHit, const bool bHitFromLineTrace) const;
	virtual void AdjustFloorHeight();
	void MaintainHorizontalGroundVelocity();
	virtual bool CheckFall(const FFindFloorResult& OldFloor, const FHitResult& Hit, const FVector& Delta, const FVector& OldLocation, float RemainingTime,
		float TimeTick, int32 Iterations, bool bMustJump);
	virtual void StartFalling(int32 Iterations, float RemainingTime, float TimeTick, const FVector& Delta, const FVector& SubLoc);
	virtual void ProcessLanded(const FHitResult& Hit, float RemainingTime, int32 Iterations);
	virtual void SetPostLandedPhysics(const FHitResult& Hit);
	virtual bool ShouldCheckForValidLandingSpot(float DeltaTime, const FVector& Delta, const FHitResult& Hit) const;
	virtual FVector NewFallVelocity(const FVector& InitialVelocity, const FVector& Gravity, float DeltaTime) const;
	virtual FVector GetFallingLateralAcceleration(float DeltaTime);
	virtual FVector GetAirControl(float DeltaTime, float TickAirControl, const FVector& FallAcceleration);
	virtual float BoostAirControl(float DeltaTime, float TickAirControl, const FVector& FallAcceleration);
	virtual FVector LimitAirControl(float DeltaTime, const FVector& FallAcceleration, const FHitResult& HitResult, bool bCheckForValidLandingSpot);
	virtual FVector HandleSlopeBoosting(const FVector& SlideResult, const FVector& Delta, const float Time, const FVector& Normal, const FHitResult& Hit) const;
	bool FloorSweepTest(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
		const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const;

protected:
	virtual void OnMovementUpdated(float DeltaSeconds, const FVector& OldLocation, const FVector& OldVelocity);
	virtual void OnMovementModeChanged(EMovementMode PreviousMovementMode, uint8 PreviousCustomMode);
	virtual void PerformMovement(float DeltaTime);
	virtual void UpdateFromCompressedFlags(uint8 Flags);
	virtual void ReplicateMoveToServer(float DeltaTime, const FVector& NewAcceleration);
	virtual void MoveAutonomous(float ClientTimeStamp, float DeltaTime, uint8 CompressedFlags, const FVector& NewAccel);

	friend class FSavedMove_Character;
	friend class FNetworkPredictionData_Client_Character;

	FVector Acceleration;
	mutable FNetworkPredictionData_Client_Character* ClientPredictionData;
	mutable FNetworkPredictionData_Server_Character* ServerPredictionData;
};

// The client's record of one move it performed and sent, kept until the server acknowledges it so
// that a correction can replay it.
class ENGINE_API FSavedMove_Character
{
public:
	FSavedMove_Character();
	virtual ~FSavedMove_Character();

	ACharacter* CharacterOwner;

	uint32 bPressedJump : 1;
	uint32 bWantsToCrouch : 1;
	uint32 bForceMaxAccel : 1;
	// Never combine this move with another.
	uint32 bForceNoCombine : 1;
	// Set when the client's time stamp was reset after this move was made.
	uint32 bOldTimeStampBeforeReset : 1;
	uint32 bWasJumping : 1;

	float TimeStamp;
	float DeltaTime;
	float CustomTimeDilation;
	float JumpKeyHoldTime;
	int32 JumpMaxCount;
	int32 JumpCurrentCount;
	// The packed movement mode at the start of the move (kept for code that reads the old name).
	uint8 MovementMode;
	uint8 StartPackedMovementMode;
	uint8 EndPackedMovementMode;

	FVector StartLocation;
	FVector StartVelocity;
	FRotator StartRotation;
	FRotator StartControlRotation;
	FVector SavedLocation;
	FRotator SavedRotation;
	FVector SavedVelocity;
	FRotator SavedControlRotation;
	FVector Acceleration;
	float MaxSpeed;

	// Cached to speed up the important-move and combine tests.
	float AccelMag;
	FVector AccelNormal;

	// Thresholds for deciding a move is important (rather than combinable) by its acceleration.
	float AccelDotThreshold;
	float AccelDotThresholdCombine;
	float AccelMagThreshold;

	enum CompressedFlags
	{
		FLAG_JumpPressed = 0x01,
		FLAG_WantsToCrouch = 0x02,
		FLAG_Reserved_1 = 0x04,
		FLAG_Reserved_2 = 0x08,
		// Free for games.
		FLAG_Custom_0 = 0x10,
		FLAG_Custom_1 = 0x20,
		FLAG_Custom_2 = 0x40,
		FLAG_Custom_3 = 0x80,
	};

	enum EPostUpdateMode
	{
		PostUpdate_Record,
		PostUpdate_Replay,
	};

	// Resets every field so the move can go back to the pool.
	virtual void Clear();
	// Fills the move from the character before it is performed.
	virtual void SetMoveFor(ACharacter* C, float InDeltaTime, FVector const& NewAccel, class FNetworkPredictionData_Client_Character& ClientData);
	virtual void SetInitialPosition(ACharacter* C);
	// Whether the server must get this move even if the packet that carried it is lost: its flags
	// or movement mode differ from the last acknowledged move, or its acceleration does markedly.
	virtual bool IsImportantMove(const FSavedMovePtr& LastAckedMove) const;
	// Where the character was before the move.
	virtual FVector GetRevertedLocation() const;
	// Records the end state once the move is performed (or replayed).
	virtual void PostUpdate(ACharacter* C, EPostUpdateMode PostUpdateMode);
	// Whether NewMove may be merged into this (pending) move and sent as one.
	virtual bool CanCombineWith(const FSavedMovePtr& NewMove, ACharacter* InCharacter, float MaxDelta) const;
	// Puts the move's inputs back on the character before it is replayed.
	virtual void PrepMoveFor(ACharacter* C);
	virtual uint8 GetCompressedFlags() const;
};

// What the owning client keeps to predict its character: the saved moves, the pool they come
// from, the time stamps, and the smoothing of corrections seen on simulated proxies.
class ENGINE_API FNetworkPredictionData_Client_Character : public FNetworkPredictionData_Client, protected FNoncopyable
{
public:
	typedef FNetworkPredictionData_Client Super;

	FNetworkPredictionData_Client_Character(const UCharacterMovementComponent& ClientMovement);
	virtual ~FNetworkPredictionData_Client_Character();

	// A new saved move of the game's class; subclasses override this.
	virtual FSavedMovePtr AllocateNewMove();
	// A cleared move from the pool, else a new one; null when MaxSavedMoveCount moves are unacknowledged.
	virtual FSavedMovePtr CreateSavedMove();
	// Returns a move to the pool (or lets it go when the pool is full).
	virtual void FreeMove(const FSavedMovePtr& Move);
	// Index in SavedMoves of the move with this time stamp, or INDEX_NONE.
	int32 GetSavedMoveIndex(float TimeStamp) const;
	// Drops every move up to and including the acknowledged one, which becomes LastAckedMove.
	void AckMove(int32 AckedMoveIndex);
	// Advances CurrentTimeStamp by the frame and returns the move's delta as the server will
	// compute it from the time stamps, so both ends step by the same float.
	virtual float UpdateTimeStampAndDeltaTime(float DeltaTime, ACharacter& CharacterOwner, class UCharacterMovementComponent& CharacterMovementComponent);

	// World time of the last move sent.
	float ClientUpdateTime;
	// Time stamp of the newest move, in the client's own move time.
	float CurrentTimeStamp;

	TArray<FSavedMovePtr> SavedMoves;
	TArray<FSavedMovePtr> FreeMoves;
	// A performed move held back to be combined with the next one.
	FSavedMovePtr PendingMove;
	FSavedMovePtr LastAckedMove;

	int32 MaxFreeMoveCount;
	int32 MaxSavedMoveCount;

	// A correction arrived; the saved moves are replayed before the next move.
	uint32 bUpdatePosition : 1;

	// The largest step of one move, in seconds; longer frames are cut to it.
	float MaxMoveDeltaTime;

	// Smoothing of simulated proxies: the offset between the shown and the actual location.
	FVector MeshTranslationOffset;
	float SmoothNetUpdateTime;
	// A correction up to this far (cm) is smoothed over its whole length; up to NoSmoothNetUpdateDist
	// it is smoothed over this much of it; beyond, it is shown at once.
	float MaxSmoothNetUpdateDist;
	float NoSmoothNetUpdateDist;
};

// The server's answer to the moves of one frame.
struct ENGINE_API FClientAdjustment
{
	FClientAdjustment();

	float TimeStamp;
	float DeltaTime;
	FVector NewLoc;
	FVector NewVel;
	FRotator NewRot;
	UPrimitiveComponent* NewBase;
	FName NewBaseBoneName;
	// No correction: acknowledge the move of TimeStamp.
	bool bAckGoodMove;
	bool bBaseRelativePosition;
	uint8 MovementMode;
};

// What the server keeps of a remote client's moves.
class ENGINE_API FNetworkPredictionData_Server_Character : public FNetworkPredictionData_Server, protected FNoncopyable
{
public:
	FNetworkPredictionData_Server_Character(const UCharacterMovementComponent& ServerMovement);
	virtual ~FNetworkPredictionData_Server_Character();

	// The step a received move covers: from the last performed time stamp to its own, at most
	// MaxMoveDeltaTime.
	float GetServerMoveDeltaTime(float ClientTimeStamp, float ActorTimeDilation) const;

	FClientAdjustment PendingAdjustment;
	// Time stamp of the last move performed.
	float CurrentClientTimeStamp;
	// World time of the last correction sent.
	float LastUpdateTime;
	// World time of the last move received (or forced update); 0 before the first move.
	float ServerTimeStamp;
	// Moves performed and corrections sent, for tests and statistics.
	int32 NumMovesPerformed;
	int32 NumCorrectionsSent;
	uint32 bForceClientUpdate : 1;
	float MaxMoveDeltaTime;
};

namespace CharacterMovementCVars
{
	// Whether the owning client may hold a move back and combine it with the next (p.NetEnableMoveCombining).
	extern ENGINE_API int32 NetEnableMoveCombining;
}
