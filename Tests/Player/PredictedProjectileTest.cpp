// Network-predicted projectiles: spawned at once on the authority with a catch-up, as a short-lived copy
// on the owning client, or later on a client whose ping exceeds the prediction window.
#include <gtest/gtest.h>
#include "NetworkedGameFixture.h"
#include "TimerManager.h"
#include "EngineUtils.h"

namespace
{
	// Builds an actor class whose default object carries LifeSpan, or returns the one already
	// built. The name holds the lifespan in milliseconds (3 s gives BP_Projectile_3000_C), so
	// equal lifespans yield the same UClass pointer, which the actor searches below compare
	// against. Lifespans that truncate to the same millisecond would share a class.
	UClass* ProjectileClass(float LifeSpan)
	{
		const FString Name = FString::Printf(TEXT("BP_Projectile_%d_C"), int32(LifeSpan * 1000.f));
		if (UClass* Existing = FindObject<UClass>(nullptr, *(FString(TEXT("/Game/")) + Name + TEXT(".") + Name)))
		{
			return Existing;
		}
		// The lifespan goes on the default object because spawned actors start from its values.
		// Zero means the actor does not expire.
		return FContentClassBuilder(AActor::StaticClass(), *Name)
			.Defaults([LifeSpan](UObject* Default) { static_cast<AActor*>(Default)->InitialLifeSpan = LifeSpan; })
			.Build();
	}

	// Sets the controller's ping and window so that its prediction time and spawn delay are known.
	void SetPing(AMyPlayerController* Controller, float ExactPing, float Fudge = 20.f, float MaxPing = 150.f)
	{
		Controller->PlayerState->ExactPing = ExactPing;
		Controller->PredictionFudgeFactor = Fudge;
		Controller->MaxPredictionPing = MaxPing;
	}

	const FVector Muzzle(50.f, 0.f, 100.f);
	const FRotator Aim(0.f, 90.f, 0.f);
}

TEST(PredictedProjectile, StandaloneSpawnsAtOnceWithItsLifeSpan)
{
	FHeadlessSession Session(9);
	FMachine& Machine = Session.AddStandalone(60.f);
	FMachineContent Content;
	Content.DefaultPawnClass = AMyCharacter::StaticClass();
	Content.PlayerControllerClass = AMyPlayerController::StaticClass();
	Content.PlayerStateClass = AMyPlayerState::StaticClass();
	Machine.SetContent(Content);
	Machine.BeginPlay();
	AMyCharacter* Character = Machine.GetLocalPawn<AMyCharacter>();
	// 220 is above fudge plus window (20 + 150 = 170), the ping that makes a client wait in the
	// last test here. Standalone must ignore it: the spawn happens in the call and the full 3 s
	// remain.
	SetPing(Machine.GetLocalPlayerController<AMyPlayerController>(), 220.f);
	AActor* Projectile = Character->SpawnNetPredictedProjectile(ProjectileClass(3.f), Muzzle, Aim);
	ASSERT_NE(Projectile, nullptr);
	EXPECT_FLOAT_EQ(Projectile->GetLifeSpan(), 3.f);
	EXPECT_EQ(Projectile->GetOwner(), Character->Controller);
	EXPECT_EQ(Projectile->GetInstigator(), Character);
	// A class that is not an actor class spawns nothing.
	EXPECT_EQ(Character->SpawnNetPredictedProjectile(TSubclassOf<AActor>(UObject::StaticClass()), Muzzle, Aim), nullptr);
}

TEST(PredictedProjectile, AuthorityCatchesUpAndShortensTheLifeSpan)
{
	FNetworkedGame Game(1);
	Game.Session.RunFor(1.0);
	AMyCharacter* OnServer = Game.ServerCharacter(0);
	SetPing(Game.ServerController(0), 120.f);
	AActor* Long = OnServer->SpawnNetPredictedProjectile(ProjectileClass(3.f), Muzzle, Aim);
	ASSERT_NE(Long, nullptr);
	// The prediction time is half of ping less fudge: (120 - 20) / 2 = 50 ms. The expected value
	// fits 0.1 + (3 - 0.05) = 3.05.
	EXPECT_FLOAT_EQ(Long->GetLifeSpan(), 3.05f);
	AActor* Short = OnServer->SpawnNetPredictedProjectile(ProjectileClass(0.03f), Muzzle, Aim);
	ASSERT_NE(Short, nullptr);
	// The 50 ms catch-up is longer than this 30 ms life, so the remainder is held at a small
	// positive floor: 0.1 + 0.01 = 0.11. A remainder of zero or less would not expire the actor.
	EXPECT_FLOAT_EQ(Short->GetLifeSpan(), 0.11f);
	AActor* Endless = OnServer->SpawnNetPredictedProjectile(ProjectileClass(0.f), Muzzle, Aim);
	ASSERT_NE(Endless, nullptr);
	// Zero has to stay zero, since adjusting it would give an endless projectile an expiry.
	EXPECT_EQ(Endless->GetLifeSpan(), 0.f);
}

TEST(PredictedProjectile, ClientCopyLivesTwiceThePredictionTime)
{
	FNetworkedGame Game(1);
	Game.Session.RunFor(1.0);
	AMyCharacter* Mine = Game.ClientCharacter(0);
	SetPing(Game.ClientController(0), 120.f);
	AActor* Copy = Mine->SpawnNetPredictedProjectile(ProjectileClass(3.f), Muzzle, Aim);
	ASSERT_NE(Copy, nullptr);
	// Twice the 50 ms prediction time, instead of the 3 s of the class.
	EXPECT_FLOAT_EQ(Copy->GetLifeSpan(), 0.1f);
	SetPing(Game.ClientController(0), 120.f);
	AActor* Endless = Mine->SpawnNetPredictedProjectile(ProjectileClass(0.f), Muzzle, Aim);
	ASSERT_NE(Endless, nullptr);
	EXPECT_EQ(Endless->GetLifeSpan(), 0.f);
	// Without a prediction time a client spawns nothing.
	SetPing(Game.ClientController(0), 10.f);
	// A ping of 10 is below the fudge of 20, which leaves no time to predict.
	EXPECT_EQ(Mine->SpawnNetPredictedProjectile(ProjectileClass(3.f), Muzzle, Aim), nullptr);
}

TEST(PredictedProjectile, AClientBeyondThePredictionWindowSpawnsLaterAndOnlyOnce)
{
	FNetworkedGame Game(1);
	Game.Session.RunFor(1.0);
	AMyCharacter* Mine = Game.ClientCharacter(0);
	AMyPlayerController* Controller = Game.ClientController(0);
	UWorld* World = Game.Clients[0]->GetWorld();
	SetPing(Controller, 220.f);
	// A postponed spawn also returns null, so the return value alone does not tell it from a
	// refused one; the active timer does.
	EXPECT_EQ(Mine->SpawnNetPredictedProjectile(ProjectileClass(3.f), Muzzle, Aim), nullptr);
	EXPECT_TRUE(World->GetTimerManager().IsTimerActive(Mine->DelayedProjectileTimerHandle));
	// A second call within the delay is dropped and leaves the stored spawn alone.
	SetPing(Controller, 220.f);
	// The location differs from Muzzle so that an overwritten stored spawn would show in the next
	// check.
	EXPECT_EQ(Mine->SpawnNetPredictedProjectile(ProjectileClass(3.f), FVector(1.f, 2.f, 3.f), Aim), nullptr);
	EXPECT_EQ(Mine->DelayedProjectile.SpawnLocation, Muzzle);
	TArray<AActor*> Spawned;
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		if (It->GetClass() == ProjectileClass(3.f))
		{
			Spawned.Add(*It);
		}
	}
	EXPECT_EQ(Spawned.Num(), 0);
	// The wait must outlast the spawn delay, for a ping 50 ms over the limit of 170, yet end
	// before the copy's 0.34 s life does.
	Game.Session.RunFor(0.1);
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		if (It->GetClass() == ProjectileClass(3.f))
		{
			Spawned.Add(*It);
		}
	}
	ASSERT_EQ(Spawned.Num(), 1);
	// 0.002 x (150 + 20), less the frames since the spawn.
	EXPECT_NEAR(Spawned[0]->GetLifeSpan(), 0.34f, 0.1f);
	// The tolerance above would also accept up to 0.44, so this sets the real upper bound.
	EXPECT_LE(Spawned[0]->GetLifeSpan(), 0.34f);
}
