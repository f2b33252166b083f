// Player states: the engine's running average of round-trip samples.
#include "GameFramework/PlayerState.h"
#include "GameFramework/Info.h"
#include "Engine/World.h"
#include "Net/UnrealNetwork.h"

AInfo::AInfo(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

APlayerState::APlayerState(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	bReplicates = true;
	bAlwaysRelevant = true;
	RemoteRole = ROLE_SimulatedProxy;
}

void APlayerState::UpdatePing(float InPing)
{
	// Samples above 1.1 s are clamped, so that one second of seven samples fits the 13-bit sum.
	const float ClampedPing = FMath::Min(1.1f, InPing);
	const uint16 PingMs = uint16(FMath::Clamp(ClampedPing * 1000.f, 0.f, 1100.f));
	UWorld* World = GetWorld();
	const float Now = World ? World->GetRealTimeSeconds() : 0.f;
	if (Now - CurPingBucketTimestamp >= 1.f)
	{
		RecalculateAvgPing();
		CurPingBucket = uint8((CurPingBucket + 1) % 4);
		CurPingBucketTimestamp = Now;
		PingBucket[CurPingBucket].PingSum = PingMs;
		PingBucket[CurPingBucket].PingCount = 1;
	}
	else if (PingBucket[CurPingBucket].PingCount < 7)
	{
		PingBucket[CurPingBucket].PingSum = uint16(PingBucket[CurPingBucket].PingSum + PingMs);
		PingBucket[CurPingBucket].PingCount = uint8(PingBucket[CurPingBucket].PingCount + 1);
	}
}

void APlayerState::RecalculateAvgPing()
{
	int32 Sum = 0;
	int32 Count = 0;
	for (const PingAvgData& Bucket : PingBucket)
	{
		Sum += Bucket.PingSum;
		Count += Bucket.PingCount;
	}
	ExactPing = Count > 0 ? float(Sum) / float(Count) : 0.f;
	Ping = uint8(FMath::Min(255, int32(ExactPing * 0.25f)));
}

void APlayerState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(APlayerState, Score);
	// The owner measures its own ping; everyone else hears the server's.
	DOREPLIFETIME_CONDITION(APlayerState, Ping, COND_SkipOwner);
	DOREPLIFETIME(APlayerState, PlayerName);
	DOREPLIFETIME(APlayerState, PlayerId);
}
