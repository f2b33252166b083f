// The player character's movement: the wall jump and the grappling hook, the hooked/fire/grapple requests
// that ride the client's predicted moves, and the per-move hooks that tie each movement step to the
// request events, the input buffer, the ping exchange and the position history.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "MyCharacterMovement.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FNameSignature);

UCLASS()
class UMyCharacterMovement : public UCharacterMovementComponent
{
	GENERATED_BODY()

public:
	UMyCharacterMovement(const FObjectInitializer& ObjectInitializer);
	virtual ~UMyCharacterMovement();

	// cm/s. X: cap on horizontal speed while hooked; Y: cap on upward speed while hooked.
	UPROPERTY(EditDefaultsOnly)
	FVector2D grapplingMaxSpeed;

	// cm: largest stretch of the rope beyond its length.
	UPROPERTY(EditDefaultsOnly)
	float grappleStretch;

	// cm/s²: extra pull toward the anchor at full stretch while moving away.
	UPROPERTY(EditDefaultsOnly)
	float grappleStretchedAdditionnalForce;

	// cm/s²: spring acceleration toward the anchor at full stretch.
	UPROPERTY(EditDefaultsOnly)
	float grappleForce;

	// cm/s: reel-in speed of the rope.
	UPROPERTY(EditDefaultsOnly)
	float grapplePullSpeed;

	// 1/s: velocity damping rate while hooked.
	UPROPERTY(EditDefaultsOnly)
	float grappleAirFriction;

	// Degrees of accumulated swing beyond which the hook lets go.
	UPROPERTY(EditDefaultsOnly)
	float grappleMaxAngle;

	// cm: distance to the anchor at or below which the hook lets go.
	UPROPERTY(EditDefaultsOnly)
	float grappleMinDistance;

	// World location of the hook's anchor. Content sets it on every machine that runs the hook; it is
	// never sent.
	UPROPERTY(BlueprintReadWrite, Replicated)
	FVector hookedPoint;

	// Degrees swept around the anchor since the hook began.
	UPROPERTY(BlueprintReadOnly)
	float hookAngle;

	UPROPERTY(BlueprintAssignable)
	FNameSignature OnHookEnd;

	UPROPERTY(BlueprintAssignable)
	FNameSignature ReceivedFire;

	UPROPERTY(BlueprintAssignable)
	FNameSignature ReceivedGrapple;

	// The hook is attached (requested); carried in saved moves.
	uint32 bIsHooked : 1;

	// cm; carried in saved moves for replays only.
	float CurrentRopeLength;

	// One-shot requests, carried in saved moves and raised by the movement-updated hook.
	bool bPendingFire;
	bool bPendingGrapple;

	// World time before which no air jump is allowed. Each machine keeps its own.
	UPROPERTY(BlueprintReadWrite, Replicated)
	float wallJumpTimer;

	// Seconds before the next air jump after a wall jump.
	UPROPERTY(EditDefaultsOnly)
	float wallJumpDelayAfterWallJump;

	// Seconds before an air jump after a ground jump.
	UPROPERTY(EditDefaultsOnly)
	float wallJumpDelayAfterGroundJump;

	// cm: length of each wall probe.
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
	float wallCheckDistance;

	// Number of wall probe directions around the character.
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
	int32 wallCheckPrecision;

	// cm/s: vertical speed set by a wall jump.
	UPROPERTY(EditDefaultsOnly)
	float wallJumpHeight;

	// cm/s: speed added away from the wall.
	UPROPERTY(EditDefaultsOnly)
	float wallJumpNormalStrength;

	// cm/s: speed added along the character's facing direction.
	UPROPERTY(EditDefaultsOnly)
	float wallJumpForwardStrength;

	UPROPERTY(BlueprintAssignable)
	FNameSignature JumpSucceeded;

	// Hooked state that the last grapple update acted on.
	bool bWasHooked;

	// Unit direction to the anchor at the previous grapple update.
	FVector LastHookDirection;

	UFUNCTION(BlueprintCallable)
	bool CanJump();

	UFUNCTION(BlueprintCallable)
	void SetReplicatedFire();

	UFUNCTION(BlueprintCallable)
	void SetReplicatedGrapple();

	UFUNCTION(BlueprintCallable)
	void StartHookMovement();

	UFUNCTION(BlueprintCallable)
	void StopHookMovement();

	// The grapple update, after each movement step of dt seconds.
	void TickGrapple(float dt);
	void BeginGrapple();

	// Bits of the compressed move flags that carry the requests.
	static const uint8 FlagHooked = 0x10;
	static const uint8 FlagFire = 0x20;
	static const uint8 FlagGrapple = 0x40;

	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
	virtual bool DoJump(bool bReplayingMoves) override;
	virtual FNetworkPredictionData_Client* GetPredictionData_Client() const override;

protected:
	// The character's location, or the largest float on every axis without an updated component.
	FVector GetCharacterLocation() const;
	// Every end of the hook: falling again, and OnHookEnd.
	void EndHook();
	// On the authority the wall-jump timer runs early by the shooter's prediction time.
	void ApplyAuthorityTimerCorrection();

	virtual void OnMovementUpdated(float DeltaSeconds, const FVector& OldLocation, const FVector& OldVelocity) override;
	virtual void PerformMovement(float DeltaTime) override;
	virtual void UpdateFromCompressedFlags(uint8 Flags) override;
};

// A client move of the player character, with the hook, fire and grapple requests it carries.
class FMyCharacterSavedMove : public FSavedMove_Character
{
public:
	typedef FSavedMove_Character Super;

	FMyCharacterSavedMove();
	virtual ~FMyCharacterSavedMove();

	virtual void Clear() override;
	virtual void SetMoveFor(ACharacter* Character, float InDeltaTime, FVector const& NewAccel, class FNetworkPredictionData_Client_Character& ClientData) override;
	virtual bool CanCombineWith(const FSavedMovePtr& NewMove, ACharacter* InCharacter, float MaxDelta) const override;
	virtual void PrepMoveFor(ACharacter* Character) override;
	virtual uint8 GetCompressedFlags() const override;

	uint32 bSavedHooked : 1;
	float SavedRopeLength;
	bool bSavedPendingFire;
	bool bSavedPendingGrapple;
};

// Makes the engine use FMyCharacterSavedMove for the player character's moves.
class FMyCharacterClientPredictionData : public FNetworkPredictionData_Client_Character
{
public:
	typedef FNetworkPredictionData_Client_Character Super;

	FMyCharacterClientPredictionData(const UCharacterMovementComponent& ClientMovement);
	virtual ~FMyCharacterClientPredictionData();

	virtual FSavedMovePtr AllocateNewMove() override;
};
