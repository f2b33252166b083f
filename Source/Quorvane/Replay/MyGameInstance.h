// The game instance: records, lists, plays, renames and deletes replays.
#pragma once

#include "CoreMinimal.h"
#include "Engine/GameInstance.h"
#include "MyGameInstance.generated.h"

// One stored replay as Blueprint sees it.
USTRUCT(BlueprintType)
struct FS_ReplayInfo
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly)
	FString ReplayName;

	UPROPERTY(BlueprintReadOnly)
	FString FriendlyName;

	UPROPERTY(BlueprintReadOnly)
	FDateTime Timestamp;

	UPROPERTY(BlueprintReadOnly)
	int32 LengthInMS;

	UPROPERTY(BlueprintReadOnly)
	bool bIsValid;

	FS_ReplayInfo()
		: ReplayName(TEXT("Replay"))
		, FriendlyName(TEXT("Replay"))
		, Timestamp(0)
		, LengthInMS(0)
		, bIsValid(false)
	{
	}

	FS_ReplayInfo(const FString& InReplayName, const FString& InFriendlyName, const FDateTime& InTimestamp, int32 InLengthInMS)
		: ReplayName(InReplayName)
		, FriendlyName(InFriendlyName)
		, Timestamp(InTimestamp)
		, LengthInMS(InLengthInMS)
		, bIsValid(true)
	{
	}
};

UCLASS()
class QUORVANE_API UMyGameInstance : public UGameInstance
{
	GENERATED_BODY()

public:
	UMyGameInstance(const FObjectInitializer& ObjectInitializer);

protected:
	// Receives the list of stored replays; content implements it.
	UFUNCTION(BlueprintImplementableEvent)
	void BP_OnFindReplaysComplete(const TArray<FS_ReplayInfo>& AllReplays);
};
