// Character movement: walking, falling and flying of an upright capsule, and the client-side prediction
// of those moves over the network (saved moves, corrections, replays and smoothing).
#pragma once

#include "GameFramework/PawnMovementComponent.h"
#include "Interfaces/NetworkPredictionInterface.h"
#include "Templates/SharedPointer.h"
#include "CharacterMovementComponent.generated.h"

class ACharacter;
class FSavedMove_Character;
class FNetworkPredictionData_Client_Character;
class FNetworkPredictionData_Server_Character;

typedef TSharedPtr<class FSavedMove_Character> FSavedMovePtr;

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
	virtual float GetGravityZ() const;
	virtual float GetMaxSpeed() const override;
	virtual float GetMaxAcceleration() const { return MaxAcceleration; }
	FVector GetCurrentAcceleration() const { return Acceleration; }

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
