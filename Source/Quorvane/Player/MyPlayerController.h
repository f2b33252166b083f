// The player's controller: measures the round trip to the server with its own ping exchange, turns it
// into the prediction time, and hands buffered inputs to Blueprint once per movement step.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PlayerController.h"
#include "MyPlayerController.generated.h"

UENUM(BlueprintType)
enum class EBufferEnum : uint8
{
	BE_Fire = 0,
	BE_Grapple = 1,
	BE_Debug = 2,
};

// One buffered input event.
USTRUCT(BlueprintType)
struct FBufferedInput
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadWrite)
	bool Pressed;

	UPROPERTY(BlueprintReadWrite)
	EBufferEnum Type;

	FBufferedInput()
		: Pressed(false)
		, Type(EBufferEnum::BE_Debug)
	{
	}
};

UCLASS()
class QUORVANE_API AMyPlayerController : public APlayerController
{
	GENERATED_BODY()

public:
	AMyPlayerController(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(BlueprintReadWrite)
	TArray<FBufferedInput> BufferedInputs;

	// Milliseconds subtracted from the exact ping before it becomes prediction time.
	UPROPERTY(EditDefaultsOnly)
	float PredictionFudgeFactor;

	// Milliseconds: the largest fudged ping turned into prediction time; the excess delays projectiles.
	UPROPERTY(EditDefaultsOnly)
	float MaxPredictionPing;

	// World time of the last ping send or of the last accepted ping return.
	UPROPERTY()
	float LastPingCalcTime;

	// Client to server: the client's world time when it sent.
	UFUNCTION(Server, Unreliable, WithValidation)
	virtual void ServerBouncePing(float TimeStamp);

	// Server to owning client: the time stamp that ServerBouncePing carried.
	UFUNCTION(Client, Unreliable)
	virtual void ClientReturnPing(float TimeStamp);

	// Client to server: the client's exact ping in milliseconds.
	UFUNCTION(Server, Unreliable, WithValidation)
	virtual void ServerUpdatePing(float ExactPing);

	// Seconds by which the server looks back for this player's shots: half the clamped round trip.
	UFUNCTION(BlueprintCallable)
	float GetPredictionTime();

	// Seconds by which a client delays its projectiles when its ping exceeds the prediction window.
	float GetProjectileSpawnDelay();

	// Raises one Blueprint event per buffered entry, in order, then empties the buffer.
	void DispatchBufferedInputs();

	UFUNCTION(BlueprintImplementableEvent)
	void OnFireBuffer(bool pressed);

	UFUNCTION(BlueprintImplementableEvent)
	void OnGrappleBuffer(bool pressed);

	UFUNCTION(BlueprintImplementableEvent)
	void OnDebugBuffer(bool pressed);
};
