// Cost of the position history: recording one move, and rewinding for one target, at several history
// lengths and prediction times.
#include <benchmark/benchmark.h>
#include "CoreMinimal.h"
#include "CoreUObject.h"
#include "Engine/EngineStartup.h"
#include "Engine/World.h"
#include "MyCharacter.h"

namespace
{
	constexpr float MoveIntervalSeconds = 1.f / 60.f;

	// A character with a full history of Length entries at 60 moves per second.
	struct FHistory
	{
		explicit FHistory(int32 Length)
		{
			FEngineStartup::Start();
			World = NewObject<UWorld>();
			Character = NewObject<AMyCharacter>(World);
			Character->MaxSavedPositionAge = float(Length - 1) * MoveIntervalSeconds;
			for (int32 Index = 0; Index < Length; ++Index)
			{
				Step();
			}
		}
		~FHistory()
		{
			DestroyObjectImmediately(Character);
			DestroyObjectImmediately(World);
		}
		void Step()
		{
			World->TimeSeconds += MoveIntervalSeconds;
			Character->SetActorLocation(FVector(World->TimeSeconds * 600.f, 0.f, 0.f));
			Character->RecordSavedPosition();
		}
		UWorld* World;
		AMyCharacter* Character;
	};
}

static void BM_RecordSavedPosition(benchmark::State& State)
{
	FHistory History(int32(State.range(0)));
	for (auto _ : State)
	{
		History.Step();
	}
	State.counters["Entries"] = float(History.Character->SavedPositions.Num());
}
BENCHMARK(BM_RecordSavedPosition)->Arg(60)->Arg(120)->Arg(240);

static void BM_GetLagCompensatedLocation(benchmark::State& State)
{
	FHistory History(int32(State.range(0)));
	const float PredictionTime = float(State.range(1)) / 1000.f;
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(History.Character->GetLagCompensatedLocation(PredictionTime));
	}
}
BENCHMARK(BM_GetLagCompensatedLocation)->ArgsProduct({{60, 120, 240}, {50, 200}});

BENCHMARK_MAIN();
