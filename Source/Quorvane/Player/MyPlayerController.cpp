// The player controller: the ping exchange, the prediction time and the input buffer.
#include "MyPlayerController.h"
#include "MyPlayerState.h"
#include "Engine/World.h"

namespace
{
	// Exact ping (ms) to the replicated one-byte ping: a quarter, truncated, at most 255. Clients send
	// what they like, so every float has a defined result: negative and not-a-number give 0.
	uint8 CompressPing(float ExactPing)
	{
		const float Quarter = ExactPing * 0.25f;
		if (!(Quarter > 0.f))
		{
			return 0;
		}
		if (Quarter >= 255.f)
		{
			return 255;
		}
		return uint8(int32(Quarter));
	}
}

AMyPlayerController::AMyPlayerController(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

bool AMyPlayerController::ServerBouncePing_Validate(float TimeStamp)
{
	(void)TimeStamp;
	return true;
}

void AMyPlayerController::ServerBouncePing_Implementation(float TimeStamp)
{
	ClientReturnPing(TimeStamp);
}

void AMyPlayerController::ClientReturnPing_Implementation(float TimeStamp)
{
	AMyPlayerState* MyPlayerState = Cast<AMyPlayerState>(PlayerState);
	const UWorld* World = GetWorld();
	if (!MyPlayerState || !World)
	{
		return;
	}
	MyPlayerState->ApplyMeasuredPing(World->GetTimeSeconds() - TimeStamp);
}

bool AMyPlayerController::ServerUpdatePing_Validate(float ExactPing)
{
	(void)ExactPing;
	return true;
}

void AMyPlayerController::ServerUpdatePing_Implementation(float ExactPing)
{
	if (!PlayerState)
	{
		return;
	}
	PlayerState->ExactPing = ExactPing;
	PlayerState->Ping = CompressPing(ExactPing);
}

float AMyPlayerController::GetPredictionTime()
{
	if (!PlayerState || GetNetMode() == NM_Standalone)
	{
		return 0.f;
	}
	const float FudgedPing = PlayerState->ExactPing - PredictionFudgeFactor;
	if (!(FudgedPing >= 0.f))
	{
		return 0.f;
	}
	// Half the clamped round trip, in seconds.
	return 0.0005f * FMath::Min(MaxPredictionPing, FudgedPing);
}

float AMyPlayerController::GetProjectileSpawnDelay()
{
	if (!PlayerState)
	{
		return 0.f;
	}
	// The whole excess of the round trip over the prediction window.
	return 0.001f * FMath::Max(0.f, PlayerState->ExactPing - PredictionFudgeFactor - MaxPredictionPing);
}

void AMyPlayerController::DispatchBufferedInputs()
{
	for (const FBufferedInput& Input : BufferedInputs)
	{
		const bool bPressed = Input.Pressed;
		switch (Input.Type)
		{
		case EBufferEnum::BE_Fire:
			OnFireBuffer(bPressed);
			break;
		case EBufferEnum::BE_Grapple:
			OnGrappleBuffer(bPressed);
			break;
		case EBufferEnum::BE_Debug:
			OnDebugBuffer(bPressed);
			break;
		default:
			break;
		}
	}
	BufferedInputs.Empty();
}
