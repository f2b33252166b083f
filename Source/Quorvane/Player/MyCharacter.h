// The player character: a character whose movement is UMyCharacterMovement, with a short history of its
// own positions for lag compensation, hit-scan shots against rewound targets, and predicted projectiles.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Character.h"
#include "Engine/EngineTypes.h"
#include "Templates/SubclassOf.h"
#include "MyCharacter.generated.h"

// A projectile spawn waiting for its delay timer.
USTRUCT()
struct FDelayedProjectileInfo
{
	GENERATED_BODY()

	UPROPERTY()
	TSubclassOf<AActor> ProjectileClass;

	UPROPERTY()
	FVector SpawnLocation;

	UPROPERTY()
	FRotator SpawnRotation;

	FDelayedProjectileInfo()
		: ProjectileClass(nullptr)
		, SpawnLocation(FVector::ZeroVector)
		, SpawnRotation(FRotator::ZeroRotator)
	{
	}
};

// One entry of the position history.
USTRUCT(BlueprintType)
struct FSavedPosition
{
	GENERATED_BODY()

	// World location, cm.
	UPROPERTY(BlueprintReadOnly)
	FVector Position;

	// Control rotation when the entry was made.
	UPROPERTY(BlueprintReadOnly)
	FRotator Rotation;

	// World time in seconds at which the entry was made.
	float Time;

	FSavedPosition()
		: Position(FVector::ZeroVector)
		, Rotation(FRotator::ZeroRotator)
		, Time(0.f)
	{
	}

	FSavedPosition(const FVector& InPosition, const FRotator& InRotation, float InTime)
		: Position(InPosition)
		, Rotation(InRotation)
		, Time(InTime)
	{
	}
};

UCLASS()
class QUORVANE_API AMyCharacter : public ACharacter
{
	GENERATED_BODY()

public:
	AMyCharacter(const FObjectInitializer& ObjectInitializer);

	// Seconds: how far back the position history must reach.
	UPROPERTY(EditDefaultsOnly)
	float MaxSavedPositionAge;

	FTimerHandle DelayedProjectileTimerHandle;

	UPROPERTY()
	FDelayedProjectileInfo DelayedProjectile;

	// Oldest entry first; only RecordSavedPosition adds or removes entries.
	UPROPERTY(BlueprintReadOnly)
	TArray<FSavedPosition> SavedPositions;

	// Tests the shot against the capsules of the other player characters, rewound by the prediction time
	// on the server, and returns the hit nearest to the shot's start.
	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly)
	FHitResult FireHitScan(const FVector& StartLocation, const FVector& EndTrace, const float TraceRadius);

	// Spawns a projectile now (the server's real one, or the owning client's short-lived copy), or later
	// on a client whose ping exceeds the prediction window. Returns what it spawned now, or null.
	UFUNCTION(BlueprintCallable)
	AActor* SpawnNetPredictedProjectile(TSubclassOf<AActor> ProjectileClass, const FVector& SpawnLocation, const FRotator& SpawnRotation);

	// Appends the position reached by the movement step just performed and drops at most one stale entry.
	void RecordSavedPosition();

	// Where this character stood PredictionTime seconds ago, as far as its history tells.
	FVector GetLagCompensatedLocation(float PredictionTime);

	void TraceHitScanAgainstCharacters(const FVector& StartLocation, const FVector& EndTrace, float TraceRadius, FHitResult& OutHit, float PredictionTime);

	// The delay timer's spawn of the stored projectile.
	void SpawnDelayedProjectile();

protected:
	virtual bool CanJumpInternal_Implementation() const override;

private:
	// Spawns a projectile owned by Owner with Owner's pawn as instigator, wherever it collides.
	AActor* SpawnProjectileActor(TSubclassOf<AActor> ProjectileClass, const FVector& SpawnLocation, const FRotator& SpawnRotation, AController* Owner);
};
