// Player states: the replicated record of a player (name, score, ping).
#pragma once

#include "GameFramework/Info.h"
#include "PlayerState.generated.h"

// One second of ping samples: at most seven, summed in whole milliseconds.
struct PingAvgData
{
	uint16 PingSum : 13;
	uint8 PingCount : 3;
	PingAvgData() : PingSum(0), PingCount(0) {}
};

UCLASS(BlueprintType, Blueprintable, NotPlaceable)
class ENGINE_API APlayerState : public AInfo
{
	GENERATED_BODY()
public:
	APlayerState(const FObjectInitializer& ObjectInitializer);

	// The ping in milliseconds divided by 4, replicated to every client.
	UPROPERTY(Replicated, BlueprintReadOnly)
	uint8 Ping;

	UPROPERTY(Replicated, BlueprintReadOnly)
	FString PlayerName;

	UPROPERTY(Replicated, BlueprintReadOnly)
	int32 PlayerId;

	UPROPERTY(Replicated, BlueprintReadOnly)
	float Score;

	// The exact average ping in milliseconds; not replicated.
	float ExactPing;

	// Takes one round-trip sample in seconds into the average of the last four seconds.
	virtual void UpdatePing(float InPing);
	virtual void RecalculateAvgPing();
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	PingAvgData PingBucket[4];
	uint8 CurPingBucket;
	float CurPingBucketTimestamp;
};
