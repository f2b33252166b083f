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
	virtual void Landed(const FHitResult& Hit) { (void)Hit; }
	virtual void OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode = 0);

	UFUNCTION(BlueprintNativeEvent)
	void OnJumped();

	// Broadcast after every movement update, with the step's duration, old location and old velocity.
	FCharacterMovementUpdatedSignature OnCharacterMovementUpdated;

	virtual void PostInitializeComponents() override;
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

protected:
	UFUNCTION(BlueprintNativeEvent, meta=(DisplayName="CanJump"))
	bool CanJumpInternal() const;
};
