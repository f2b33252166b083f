// Projectile movement: the launch along the root's facing, the flight with and without gravity, the
// stop on a blocking hit with its event, and the direct catch-up tick predicted projectiles use.
#include <gtest/gtest.h>
#include "CoreMinimal.h"
#include "CoreUObject.h"
#include "UObject/ContentClass.h"
#include "Engine/World.h"
#include "Headless/HeadlessSession.h"
#include "GameFramework/Actor.h"
#include "GameFramework/ProjectileMovementComponent.h"
#include "Components/SphereComponent.h"

namespace
{
struct FProjectileWorld
{
	FHeadlessSession Session{5};
	FMachine& Machine = Session.AddStandalone(60.f);
	UWorld* World = nullptr;
	AActor* Wall = nullptr;

	FProjectileWorld()
	{
		// The wall's face is the plane x = 450.
		Wall = Machine.AddBox(FVector(500.f, 0.f, 100.f), FVector(50.f, 500.f, 500.f));
		Machine.BeginPlay();
		World = Machine.GetWorld();
	}

	// A projectile as content makes one: a small sphere as root and a projectile movement component.
	UProjectileMovementComponent* Launch(const FVector& Location, const FRotator& Rotation, float GravityScale, float InitialSpeed = 1000.f)
	{
		AActor* Projectile = World->SpawnActor<AActor>(AActor::StaticClass(), Location, Rotation);
		USphereComponent* Sphere = NewObject<USphereComponent>(Projectile, FName(TEXT("Sphere")));
		Sphere->InitSphereRadius(5.f);
		Projectile->SetRootComponent(Sphere);
		Projectile->SetActorLocationAndRotation(Location, Rotation);
		Sphere->RegisterComponent();
		UProjectileMovementComponent* Movement = NewObject<UProjectileMovementComponent>(Projectile, FName(TEXT("ProjectileMovement")));
		Movement->InitialSpeed = InitialSpeed;
		Movement->ProjectileGravityScale = GravityScale;
		Movement->RegisterComponent();
		return Movement;
	}
};
} // namespace

TEST(ProjectileMovement, LaunchesAlongTheRootsFacingAtInitialSpeed)
{
	FProjectileWorld Fixture;
	UProjectileMovementComponent* Movement = Fixture.Launch(FVector(0.f, 0.f, 100.f), FRotator(0.f, 90.f, 0.f), 0.f);
	EXPECT_NEAR(Movement->Velocity.X, 0.f, 1e-3f);
	EXPECT_NEAR(Movement->Velocity.Y, 1000.f, 1e-3f);
	EXPECT_NEAR(Movement->Velocity.Z, 0.f, 1e-3f);
	EXPECT_EQ(Movement->UpdatedComponent, Movement->GetOwner()->GetRootComponent());
	// The component query the predicted projectile's catch-up uses.
	TArray<UProjectileMovementComponent*> Found;
	Movement->GetOwner()->GetComponents(Found);
	ASSERT_EQ(Found.Num(), 1);
	EXPECT_EQ(Found[0], Movement);
}

TEST(ProjectileMovement, GravityBendsTheFlightExactly)
{
	FProjectileWorld Fixture;
	UProjectileMovementComponent* Movement = Fixture.Launch(FVector(0.f, -1000.f, 100.f), FRotator(0.f, 180.f, 0.f), 1.f, 400.f);
	for (int32 Frame = 0; Frame < 15; ++Frame)
	{
		Fixture.Machine.Tick();
	}
	const float Time = 15.f / 60.f;
	const FVector Location = Movement->GetOwner()->GetActorLocation();
	EXPECT_NEAR(Location.X, -400.f * Time, 1e-2f);
	EXPECT_NEAR(Location.Z, 100.f - 0.5f * 980.f * Time * Time, 1e-2f);
	EXPECT_NEAR(Movement->Velocity.Z, -980.f * Time, 1e-2f);
}

TEST(ProjectileMovement, StopsOnABlockingHitAndSaysSo)
{
	FProjectileWorld Fixture;
	UProjectileMovementComponent* Movement = Fixture.Launch(FVector(0.f, 0.f, 100.f), FRotator::ZeroRotator, 0.f);
	TArray<AActor*> StoppedBy;
	UClass* ListenerClass = FContentClassBuilder(UObject::StaticClass(), TEXT("BP_StopListener_C"))
		.Body(TEXT("HandleStop"), [&StoppedBy](UObject*, void* Parms) { StoppedBy.Add(static_cast<FHitResult*>(Parms)->GetActor()); })
		.Build();
	UObject* Listener = NewObject<UObject>(GetTransientPackage(), ListenerClass);
	FScriptDelegate Binding;
	Binding.BindUFunction(Listener, FName(TEXT("HandleStop")));
	Movement->OnProjectileStop.Add(Binding);

	for (int32 Frame = 0; Frame < 60; ++Frame)
	{
		Fixture.Machine.Tick();
	}
	ASSERT_EQ(StoppedBy.Num(), 1);
	EXPECT_EQ(StoppedBy[0], Fixture.Wall);
	EXPECT_TRUE(Movement->HasStoppedSimulation());
	EXPECT_TRUE(Movement->Velocity.IsZero());
	const float X = Movement->GetOwner()->GetActorLocation().X;
	// At the wall, short of its face by the radius and the swept move's small pull back.
	EXPECT_LE(X, 445.f);
	EXPECT_GT(X, 440.f);
	DestroyObjectImmediately(Listener);
}

TEST(ProjectileMovement, DirectTickCatchesUpWithoutATickFunction)
{
	FProjectileWorld Fixture;
	UProjectileMovementComponent* Movement = Fixture.Launch(FVector(0.f, -300.f, 100.f), FRotator::ZeroRotator, 0.f);
	Movement->TickComponent(0.05f, LEVELTICK_All, nullptr);
	EXPECT_NEAR(Movement->GetOwner()->GetActorLocation().X, 50.f, 1e-3f);
	// Gravity makes it step in pieces of at most MaxSimulationTimeStep, with the same parabola.
	UProjectileMovementComponent* Falling = Fixture.Launch(FVector(0.f, 300.f, 100.f), FRotator::ZeroRotator, 1.f);
	Falling->TickComponent(0.2f, LEVELTICK_All, nullptr);
	EXPECT_NEAR(Falling->GetOwner()->GetActorLocation().Z, 100.f - 0.5f * 980.f * 0.04f, 1e-2f);
}

TEST(ProjectileMovement, MaxSpeedLimitsTheFlight)
{
	FProjectileWorld Fixture;
	UProjectileMovementComponent* Movement = Fixture.Launch(FVector(0.f, -300.f, 100.f), FRotator(-90.f, 0.f, 0.f), 1.f, 100.f);
	Movement->MaxSpeed = 150.f;
	for (int32 Frame = 0; Frame < 60; ++Frame)
	{
		Fixture.Machine.Tick();
	}
	EXPECT_NEAR(Movement->Velocity.Size(), 150.f, 1e-2f);
}
