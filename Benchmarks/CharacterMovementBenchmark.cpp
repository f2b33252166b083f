// The cost of one character movement step (PerformMovement) walking on a floor and falling through the
// air, in a small level of boxes like the game's.
#include <benchmark/benchmark.h>
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "Headless/HeadlessSession.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"

namespace
{
// The step and the acceleration it uses are the component's own business; the benchmark reaches them
// the way a subclass would.
struct FMovementAccess : UCharacterMovementComponent
{
	using UCharacterMovementComponent::Acceleration;
	using UCharacterMovementComponent::PerformMovement;
};

struct FBenchmarkLevel
{
	FHeadlessSession Session{11};
	FMachine& Machine = Session.AddStandalone(60.f);
	ACharacter* Character = nullptr;
	UCharacterMovementComponent* Movement = nullptr;

	FBenchmarkLevel()
	{
		FMachineContent Content;
		Content.DefaultPawnClass = ACharacter::StaticClass();
		Content.PlayerStartLocation = FVector(0.f, 0.f, 100.f);
		Machine.SetContent(Content);
		// A floor, four walls and a few blocks, as a small arena.
		Machine.AddBox(FVector(0.f, 0.f, -50.f), FVector(2000.f, 2000.f, 50.f));
		Machine.AddBox(FVector(2050.f, 0.f, 200.f), FVector(50.f, 2000.f, 250.f));
		Machine.AddBox(FVector(-2050.f, 0.f, 200.f), FVector(50.f, 2000.f, 250.f));
		Machine.AddBox(FVector(0.f, 2050.f, 200.f), FVector(2000.f, 50.f, 250.f));
		Machine.AddBox(FVector(0.f, -2050.f, 200.f), FVector(2000.f, 50.f, 250.f));
		for (int32 Index = 0; Index < 8; ++Index)
		{
			Machine.AddBox(FVector(-1500.f + 400.f * Index, 900.f, 100.f), FVector(60.f, 60.f, 100.f), FRotator(0.f, 15.f * Index, 0.f));
		}
		Machine.BeginPlay();
		Character = Machine.GetLocalPawn<ACharacter>();
		Movement = Character->GetCharacterMovement();
	}

	void Step(const FVector& InAcceleration)
	{
		Movement->*(&FMovementAccess::Acceleration) = InAcceleration;
		(Movement->*(&FMovementAccess::PerformMovement))(1.f / 60.f);
	}
};
} // namespace

static void BM_PerformMovementWalking(benchmark::State& State)
{
	FBenchmarkLevel Level;
	const FVector Start = Level.Character->GetActorLocation();
	for (auto _ : State)
	{
		// Back to the same spot at full speed, so every step does the same work.
		Level.Character->SetActorLocation(Start);
		Level.Movement->Velocity = FVector(600.f, 0.f, 0.f);
		Level.Step(FVector(2048.f, 0.f, 0.f));
		benchmark::DoNotOptimize(Level.Character->GetActorLocation());
	}
	State.counters["MovingOnGround"] = Level.Movement->IsMovingOnGround() ? 1 : 0;
}
BENCHMARK(BM_PerformMovementWalking);

static void BM_PerformMovementFalling(benchmark::State& State)
{
	FBenchmarkLevel Level;
	Level.Character->SetActorLocation(FVector(0.f, 0.f, 1000.f));
	Level.Movement->SetMovementMode(MOVE_Falling);
	const FVector Start = Level.Character->GetActorLocation();
	for (auto _ : State)
	{
		Level.Character->SetActorLocation(Start);
		Level.Movement->Velocity = FVector(300.f, 100.f, -200.f);
		Level.Step(FVector(2048.f, 0.f, 0.f));
		benchmark::DoNotOptimize(Level.Character->GetActorLocation());
	}
	State.counters["Falling"] = Level.Movement->IsFalling() ? 1 : 0;
}
BENCHMARK(BM_PerformMovementFalling);

BENCHMARK_MAIN();
