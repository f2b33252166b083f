// Actors: the objects placed or spawned in a world, with components, a net role and a tick.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/CoreNet.h"
#include "Templates/Casts.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Components/SceneComponent.h"
#include "Actor.generated.h"

class APawn;
class UWorld;
class AWorldSettings;
class FTimerManager;
class UNetDriver;

UCLASS(BlueprintType, Blueprintable, config=Engine)
class ENGINE_API AActor : public UObject
{
	GENERATED_BODY()
public:
	AActor();
	AActor(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(EditDefaultsOnly)
	FActorTickFunction PrimaryActorTick;

	UPROPERTY(BlueprintReadWrite, AdvancedDisplay)
	float CustomTimeDilation;

	UPROPERTY(EditDefaultsOnly)
	uint8 bReplicates : 1;

	UPROPERTY(EditDefaultsOnly)
	uint8 bReplicateMovement : 1;

	UPROPERTY(EditDefaultsOnly)
	uint8 bAlwaysRelevant : 1;

	UPROPERTY(Replicated)
	TEnumAsByte<ENetRole> Role;

	UPROPERTY(Replicated)
	TEnumAsByte<ENetRole> RemoteRole;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float InitialLifeSpan;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, AdvancedDisplay)
	TArray<FName> Tags;

	UPROPERTY(EditDefaultsOnly)
	ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingMethod;

	UPROPERTY(Replicated)
	APawn* Instigator;

	UPROPERTY(BlueprintReadOnly)
	USceneComponent* RootComponent;

	UFUNCTION(BlueprintCallable)
	bool ActorHasTag(FName Tag) const;

	UFUNCTION(BlueprintCallable)
	FVector GetActorForwardVector() const;

	UFUNCTION(BlueprintCallable, meta=(DisplayName="GetActorLocation"))
	FVector K2_GetActorLocation() const;

	UFUNCTION(BlueprintCallable)
	virtual void SetLifeSpan(float InLifespan);

	UFUNCTION(BlueprintCallable)
	virtual float GetLifeSpan() const;

	UFUNCTION(BlueprintCallable)
	bool IsActorTickEnabled() const;

	UFUNCTION(BlueprintCallable)
	void SetActorTickEnabled(bool bEnabled);

	FVector GetActorLocation() const { return K2_GetActorLocation(); }
	FRotator GetActorRotation() const;
	FQuat GetActorQuat() const { return GetActorRotation().Quaternion(); }
	FVector GetActorRightVector() const;
	FVector GetActorUpVector() const;
	bool SetActorLocation(const FVector& NewLocation);
	bool SetActorRotation(const FRotator& NewRotation);
	bool SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation);
	USceneComponent* GetRootComponent() const { return RootComponent; }
	void SetRootComponent(USceneComponent* NewRootComponent) { RootComponent = NewRootComponent; }

	AActor* GetOwner() const { return Owner; }
	virtual void SetOwner(AActor* NewOwner) { Owner = NewOwner; }
	APawn* GetInstigator() const { return Instigator; }
	bool HasAuthority() const { return Role == ROLE_Authority; }
	ENetMode GetNetMode() const;
	bool IsNetMode(ENetMode Mode) const { return GetNetMode() == Mode; }
	UWorld* GetWorld() const override;
	AWorldSettings* GetWorldSettings() const;
	FTimerManager& GetWorldTimerManager() const;
	bool Destroy();
	bool IsPendingKillPending() const { return IsPendingKill(); }
	bool HasActorBegunPlay() const { return bActorHasBegunPlay; }

	template<class T, class AllocatorType>
	void GetComponents(TArray<T*, AllocatorType>& OutComponents, bool bIncludeFromChildActors = false) const
	{
		(void)bIncludeFromChildActors;
		OutComponents.Reset();
		for (UActorComponent* Component : OwnedComponents)
		{
			if (T* Typed = Cast<T>(Component))
			{
				OutComponents.Add(Typed);
			}
		}
	}
	const TArray<UActorComponent*>& GetComponentsList() const { return OwnedComponents; }
	void AddOwnedComponent(UActorComponent* Component);

	virtual void PostInitializeComponents() {}
	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) { (void)EndPlayReason; }
	virtual void Tick(float DeltaSeconds) { (void)DeltaSeconds; }
	virtual void TickActor(float DeltaTime, enum ELevelTick TickType, FActorTickFunction& ThisTickFunction);
	virtual void LifeSpanExpired();
	virtual void Destroyed() {}
	virtual void PostInitProperties() override;
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
	virtual bool IsSupportedForNetworking() const override { return true; }
	virtual int32 GetFunctionCallspace(UFunction* Function, void* Parameters, FFrame* Stack) override;
	virtual bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack) override;
	virtual UNetDriver* GetNetDriver() const;

	// Set by the world when the actor is spawned or destroyed.
	void DispatchBeginPlay();

protected:
	UPROPERTY(Replicated)
	AActor* Owner;

	// Components whose outer is this actor, in creation order; kept by the actor, not copied from defaults.
	TArray<UActorComponent*> OwnedComponents;

	FTimerHandle TimerHandle_LifeSpanExpired;

private:
	bool bActorHasBegunPlay = false;
};
