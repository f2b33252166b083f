// Characters: pawns with a capsule and character movement, able to walk, jump and fall.
#pragma once

#include "GameFramework/Pawn.h"
#include "Components/CapsuleComponent.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "Character.generated.h"

DECLARE_MULTICAST_DELEGATE_ThreeParams(FCharacterMovementUpdatedSignature, float, const FVector&, const FVector&);

UCLASS(config=Game, BlueprintType, Blueprintable)
class ENGINE_API ACharacter : public APawn
{
	GENERATED_BODY()
public:
	ACharacter(const FObjectInitializer& ObjectInitializer);

	static FName CharacterMovementComponentName;
	static FName CapsuleComponentName;

	UPROPERTY(BlueprintReadOnly)
	UCapsuleComponent* CapsuleComponent;

	UPROPERTY(BlueprintReadOnly)
	UCharacterMovementComponent* CharacterMovement;

	UPROPERTY(BlueprintReadOnly)
	uint32 bPressedJump : 1;

	UPROPERTY(VisibleInstanceOnly, BlueprintReadOnly, Transient)
	uint32 bWasJumping : 1;

	UPROPERTY(Transient)
	uint32 bClientUpdating : 1;

	UPROPERTY(Transient, BlueprintReadOnly, VisibleInstanceOnly)
	float JumpKeyHoldTime;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float JumpMaxHoldTime;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 JumpMaxCount;

	UPROPERTY(VisibleInstanceOnly, BlueprintReadOnly)
	int32 JumpCurrentCount;

	UCharacterMovementComponent* GetCharacterMovement() const { return CharacterMovement; }
	UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }
	virtual UPawnMovementComponent* GetMovementComponent() const override;

	UFUNCTION(BlueprintCallable)
	virtual void Jump();

	UFUNCTION(BlueprintCallable)
	virtual void StopJumping();

	UFUNCTION(BlueprintCallable)
	bool CanJump() const;

	virtual void CheckJumpInput(float DeltaTime);
	virtual void ClearJumpInput();
	virtual void ResetJumpState();
	// The movement component landed on a walkable floor (while still falling); raises OnLanded.
	virtual void Landed(const FHitResult& Hit);
	// Not while the owning client replays saved moves: the landing was reported when the move was new.
	virtual bool ShouldNotifyLanded(const FHitResult& Hit);
	virtual void Falling() {}
	virtual void OnWalkingOffLedge(const FVector& PreviousFloorImpactNormal, const FVector& PreviousFloorContactNormal, const FVector& PreviousLocation,
		float TimeDelta);
	virtual void Restart() override;
	virtual void PawnClientRestart() override;

	UFUNCTION(BlueprintImplementableEvent)
	void OnLanded(const FHitResult& Hit);
	virtual void OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode = 0);

	UFUNCTION(BlueprintNativeEvent)
	void OnJumped();

	// Broadcast after every movement update, with the step's duration, old location and old velocity.
	FCharacterMovementUpdatedSignature OnCharacterMovementUpdated;

	virtual void PostInitializeComponents() override;
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	// Client moves and the server's answers. Each _Implementation forwards to the movement component.
	UFUNCTION(Unreliable, Server, WithValidation)
	void ServerMove(float TimeStamp, FVector_NetQuantize10 InAccel, FVector_NetQuantize100 ClientLoc, uint8 CompressedMoveFlags, uint8 ClientRoll, uint32 View, UPrimitiveComponent* ClientMovementBase, FName ClientBaseBoneName, uint8 ClientMovementMode);

	UFUNCTION(Unreliable, Server, WithValidation)
	void ServerMoveDual(float TimeStamp0, FVector_NetQuantize10 InAccel0, uint8 PendingFlags, uint32 View0, float TimeStamp, FVector_NetQuantize10 InAccel, FVector_NetQuantize100 ClientLoc, uint8 NewFlags, uint8 ClientRoll, uint32 View, UPrimitiveComponent* ClientMovementBase, FName ClientBaseBoneName, uint8 ClientMovementMode);

	UFUNCTION(Unreliable, Server, WithValidation)
	void ServerMoveOld(float OldTimeStamp, FVector_NetQuantize10 OldAccel, uint8 OldMoveFlags);

	UFUNCTION(Unreliable, Client)
	void ClientAckGoodMove(float TimeStamp);

	UFUNCTION(Unreliable, Client)
	void ClientAdjustPosition(float TimeStamp, FVector NewLoc, FVector NewVel, UPrimitiveComponent* NewBase, FName NewBaseBoneName, bool bHasBase, bool bBaseRelativePosition, uint8 ServerMovementMode);

	UFUNCTION(Unreliable, Client)
	void ClientVeryShortAdjustPosition(float TimeStamp, FVector NewLoc, UPrimitiveComponent* NewBase, FName NewBaseBoneName, bool bHasBase, bool bBaseRelativePosition, uint8 ServerMovementMode);

	// Root motion debugging text for the owning client's screen; the headless engine has no screen.
	UFUNCTION(Reliable, Client)
	void RootMotionDebugClientPrintOnScreen(const FString& InString);

	// The packed movement mode of the last replicated movement update (simulated proxies).
	uint8 ReplicatedMovementMode;

	// A replicated movement update of a simulated proxy: the velocity first, then the place, which
	// hands the jump from the old place to the movement component's smoothing.
	virtual void PostNetReceiveVelocity(const FVector& NewVelocity);
	virtual void PostNetReceiveLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation);

protected:
	UFUNCTION(BlueprintNativeEvent, meta=(DisplayName="CanJump"))
	bool CanJumpInternal() const;
};
