// The player character: position history, rewind and lag-compensated hit-scan.
#include "MyCharacter.h"
#include "MyCharacterMovement.h"
#include "MyPlayerController.h"
#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "TimerManager.h"
#include "GameFramework/ProjectileMovementComponent.h"

namespace
{
	// A shot shorter than this on every axis is no shot at all.
	const float DegenerateShotTolerance = 0.0001f;
}

AMyCharacter::AMyCharacter(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer.SetDefaultSubobjectClass<UMyCharacterMovement>(ACharacter::CharacterMovementComponentName))
{
}

void AMyCharacter::RecordSavedPosition()
{
	const UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}
	const float WorldTime = World->GetTimeSeconds();
	if (GetCharacterMovement())
	{
		SavedPositions.Add(FSavedPosition(K2_GetActorLocation(), GetControlRotation(), WorldTime));
	}
	// The oldest entry goes only once the one after it has left the age window, so the history always
	// reaches back at least MaxSavedPositionAge. At most one removal per call.
	if (SavedPositions.Num() >= 2 && SavedPositions[1].Time < WorldTime - MaxSavedPositionAge)
	{
		SavedPositions.RemoveAt(0);
	}
}

FVector AMyCharacter::GetLagCompensatedLocation(float PredictionTime)
{
	FVector Result = K2_GetActorLocation();
	const UWorld* World = GetWorld();
	if (!World || !(PredictionTime > 0.f) || SavedPositions.Num() == 0)
	{
		return Result;
	}
	const float TargetTime = World->GetTimeSeconds() - PredictionTime;

	// Walk from the newest entry to the first one strictly older than the target time.
	const int32 Newest = SavedPositions.Num() - 1;
	int32 Index = Newest;
	for (; Index >= 0; --Index)
	{
		Result = SavedPositions[Index].Position;
		if (TargetTime > SavedPositions[Index].Time)
		{
			break;
		}
	}
	// Never extrapolated: older than the history gives the oldest entry, newer than it the newest.
	if (Index < 0 || Index == Newest)
	{
		return Result;
	}
	const FSavedPosition& Older = SavedPositions[Index];
	const FSavedPosition& Newer = SavedPositions[Index + 1];
	const float Alpha = (TargetTime - Older.Time) / (Newer.Time - Older.Time);
	return Older.Position + (Newer.Position - Older.Position) * Alpha;
}

FHitResult AMyCharacter::FireHitScan(const FVector& StartLocation, const FVector& EndTrace, const float TraceRadius)
{
	FHitResult Hit;
	float PredictionTime = 0.f;
	if (AMyPlayerController* PlayerController = Cast<AMyPlayerController>(Controller))
	{
		PredictionTime = PlayerController->GetPredictionTime();
	}
	TraceHitScanAgainstCharacters(StartLocation, EndTrace, TraceRadius, Hit, PredictionTime);
	return Hit;
}

void AMyCharacter::TraceHitScanAgainstCharacters(const FVector& StartLocation, const FVector& EndTrace, float TraceRadius, FHitResult& OutHit, float PredictionTime)
{
	const FVector Shot = EndTrace - StartLocation;
	if (FMath::Abs(Shot.X) <= DegenerateShotTolerance && FMath::Abs(Shot.Y) <= DegenerateShotTolerance && FMath::Abs(Shot.Z) <= DegenerateShotTolerance)
	{
		return;
	}
	UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}
	// Only the shooter's authority decides whether targets are rewound.
	const bool bRewind = PredictionTime > 0.f && Role == ROLE_Authority;

	AMyCharacter* BestTarget = nullptr;
	FVector BestShotPoint = FVector::ZeroVector;
	FVector BestAxisPoint = FVector::ZeroVector;
	float BestRadius = 0.f;
	float BestDistanceSquared = 0.f;
	for (FConstPawnIterator It = World->GetPawnIterator(); It; ++It)
	{
		AMyCharacter* Target = Cast<AMyCharacter>(It->Get());
		if (!Target || Target == this)
		{
			continue;
		}
		UCapsuleComponent* Capsule = Target->GetCapsuleComponent();
		if (!Capsule)
		{
			continue;
		}
		const FVector TargetLocation = bRewind ? Target->GetLagCompensatedLocation(PredictionTime) : Target->K2_GetActorLocation();
		const float Scale = Capsule->GetShapeScale();
		const float Radius = Capsule->GetUnscaledCapsuleRadius() * Scale;
		const float HalfHeight = Capsule->GetUnscaledCapsuleHalfHeight() * Scale;
		// The capsule's axis is vertical whatever its rotation.
		const FVector AxisOffset(0.f, 0.f, HalfHeight - Radius);
		FVector ShotPoint;
		FVector AxisPoint;
		FMath::SegmentDistToSegmentSafe(StartLocation, EndTrace, TargetLocation - AxisOffset, TargetLocation + AxisOffset, ShotPoint, AxisPoint);
		const float Reach = Radius + TraceRadius;
		if (!(Reach * Reach > FVector::DistSquared(ShotPoint, AxisPoint)))
		{
			continue;
		}
		// The nearest shot point wins; on a tie the earlier pawn stays.
		const float DistanceSquared = FVector::DistSquared(StartLocation, ShotPoint);
		if (BestTarget && !(DistanceSquared < BestDistanceSquared))
		{
			continue;
		}
		BestTarget = Target;
		BestShotPoint = ShotPoint;
		BestAxisPoint = AxisPoint;
		BestRadius = Radius;
		BestDistanceSquared = DistanceSquared;
	}
	if (!BestTarget)
	{
		return;
	}

	const FVector BackToStart = (StartLocation - EndTrace).GetSafeNormal();
	// The trace radius is not part of the back-off: a target reached only through it gets none.
	const float BackOff = FMath::Sqrt(FMath::Max(0.f, BestRadius * BestRadius - FVector::DistSquared(BestShotPoint, BestAxisPoint)));
	const FVector HitLocation = BestShotPoint + BackToStart * BackOff;
	const FVector Outward = HitLocation - BestAxisPoint;
	const FVector HitNormal = Outward.SizeSquared() < 1e-8f ? FVector::ZeroVector : Outward.GetSafeNormal();

	OutHit.bBlockingHit = true;
	OutHit.Location = HitLocation;
	OutHit.ImpactPoint = BestShotPoint;
	OutHit.Normal = HitNormal;
	OutHit.ImpactNormal = HitNormal;
	OutHit.Actor = BestTarget;
	OutHit.Component = BestTarget->GetCapsuleComponent();
	OutHit.Time = (BestShotPoint - StartLocation).Size() / Shot.Size();
}

bool AMyCharacter::CanJumpInternal_Implementation() const
{
	if (Super::CanJumpInternal_Implementation())
	{
		return true;
	}
	// Widened by the movement rule: an air jump once the wall-jump timer has run out.
	const UMyCharacterMovement* Movement = Cast<UMyCharacterMovement>(GetCharacterMovement());
	return Movement ? const_cast<UMyCharacterMovement*>(Movement)->CanJump() : false;
}

AActor* AMyCharacter::SpawnProjectileActor(TSubclassOf<AActor> ProjectileClass, const FVector& SpawnLocation, const FRotator& SpawnRotation, AController* Owner)
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return nullptr;
	}
	FActorSpawnParameters SpawnParameters;
	SpawnParameters.Owner = Owner;
	SpawnParameters.Instigator = Owner ? Owner->GetPawn() : nullptr;
	SpawnParameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	// A class that is not an actor class resolves to none, and the world refuses to spawn it.
	return World->SpawnActor<AActor>(ProjectileClass.Get(), SpawnLocation, SpawnRotation, SpawnParameters);
}

AActor* AMyCharacter::SpawnNetPredictedProjectile(TSubclassOf<AActor> ProjectileClass, const FVector& SpawnLocation, const FRotator& SpawnRotation)
{
	// Without the game's controller there is no prediction time: a client spawns nothing and the
	// authority spawns without catch-up.
	AMyPlayerController* PlayerController = Cast<AMyPlayerController>(Controller);
	const float PredictionTime = PlayerController ? PlayerController->GetPredictionTime() : 0.f;
	const bool bIsClient = Role != ROLE_Authority;

	if (bIsClient && PredictionTime > 0.f)
	{
		const float SpawnDelay = PlayerController->GetProjectileSpawnDelay();
		if (SpawnDelay > 0.f)
		{
			FTimerManager& TimerManager = GetWorldTimerManager();
			// One delayed spawn at a time: a call while one is pending loses its projectile.
			if (TimerManager.IsTimerActive(DelayedProjectileTimerHandle))
			{
				return nullptr;
			}
			DelayedProjectile.ProjectileClass = ProjectileClass;
			DelayedProjectile.SpawnLocation = SpawnLocation;
			DelayedProjectile.SpawnRotation = SpawnRotation;
			TimerManager.SetTimer(DelayedProjectileTimerHandle, FTimerDelegate::CreateUObject(this, &AMyCharacter::SpawnDelayedProjectile), SpawnDelay, false, -1.f);
			return nullptr;
		}
	}
	if (bIsClient && !(PredictionTime > 0.f))
	{
		return nullptr;
	}

	AActor* Projectile = SpawnProjectileActor(ProjectileClass, SpawnLocation, SpawnRotation, Controller);
	if (!Projectile)
	{
		return nullptr;
	}
	if (bIsClient)
	{
		// The client's copy lives no longer than the round trip it stands in for.
		Projectile->SetLifeSpan(FMath::Min(2.f * PredictionTime, Projectile->GetLifeSpan()));
		return Projectile;
	}
	if (PredictionTime > 0.f)
	{
		// Catch up with the client, which fired PredictionTime ago: one tick of the whole time.
		const float CatchUpSeconds = PredictionTime * Projectile->CustomTimeDilation;
		if (Projectile->IsActorTickEnabled())
		{
			Projectile->TickActor(CatchUpSeconds, LEVELTICK_All, Projectile->PrimaryActorTick);
		}
		TArray<UProjectileMovementComponent*> ProjectileMovements;
		Projectile->GetComponents(ProjectileMovements);
		if (ProjectileMovements.Num() > 0)
		{
			ProjectileMovements[0]->TickComponent(CatchUpSeconds, LEVELTICK_All, nullptr);
		}
		const float LifeSpan = Projectile->GetLifeSpan();
		if (LifeSpan > 0.f)
		{
			Projectile->SetLifeSpan(FMath::Max(LifeSpan - PredictionTime, 0.01f) + 0.1f);
		}
	}
	return Projectile;
}

void AMyCharacter::SpawnDelayedProjectile()
{
	AMyPlayerController* PlayerController = Cast<AMyPlayerController>(Controller);
	if (!PlayerController)
	{
		return;
	}
	AActor* Projectile = SpawnProjectileActor(DelayedProjectile.ProjectileClass, DelayedProjectile.SpawnLocation, DelayedProjectile.SpawnRotation, PlayerController);
	if (!Projectile)
	{
		return;
	}
	const float MaxLifeSpan = 0.002f * FMath::Max(0.f, PlayerController->MaxPredictionPing + PlayerController->PredictionFudgeFactor);
	Projectile->SetLifeSpan(FMath::Min(Projectile->GetLifeSpan(), MaxLifeSpan));
}
