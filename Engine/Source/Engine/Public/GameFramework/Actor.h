// Actors: the objects placed or spawned in a world, with components, a net role, a tick and a life span.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/CoreNet.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
#include "Math/Transform.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Components/SceneComponent.h"
#include "Actor.generated.h"

class APawn;
class AController;
class UGameInstance;
class UWorld;
class AWorldSettings;
class FTimerManager;
class UNetDriver;
class UPrimitiveComponent;

UCLASS(BlueprintType, Blueprintable, config=Engine)
class ENGINE_API AActor : public UObject
{
	GENERATED_BODY()
public:
	AActor();
	AActor(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(EditDefaultsOnly)
	FActorTickFunction PrimaryActorTick;

	// Multiplies every delta time this actor and its components tick with.
	UPROPERTY(BlueprintReadWrite, AdvancedDisplay)
	float CustomTimeDilation;

	UPROPERTY(EditDefaultsOnly)
	uint8 bReplicates : 1;

	UPROPERTY(Replicated, EditDefaultsOnly)
	uint8 bReplicateMovement : 1;

	UPROPERTY(EditDefaultsOnly)
	uint8 bAlwaysRelevant : 1;

	UPROPERTY(EditDefaultsOnly)
	uint8 bOnlyRelevantToOwner : 1;

	UPROPERTY(Replicated)
	TEnumAsByte<ENetRole> Role;

	UPROPERTY(Replicated)
	TEnumAsByte<ENetRole> RemoteRole;

	// Seconds the actor lives after BeginPlay; 0 lives forever.
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float InitialLifeSpan;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, AdvancedDisplay)
	TArray<FName> Tags;

	// What spawning does when the actor would start inside blocking geometry, unless the spawn says.
	UPROPERTY(EditDefaultsOnly)
	ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingMethod;

	UPROPERTY(Replicated)
	APawn* Instigator;

	// Actors this one owns (their Owner is this actor).
	UPROPERTY(Transient)
	TArray<AActor*> Children;

	UFUNCTION(BlueprintCallable)
	bool ActorHasTag(FName Tag) const;

	// The root component's X axis in world space; +X without a root.
	UFUNCTION(BlueprintCallable)
	FVector GetActorForwardVector() const;

	// The root component's world location; the zero vector without a root.
	UFUNCTION(BlueprintCallable, meta=(DisplayName="GetActorLocation"))
	FVector K2_GetActorLocation() const;

	// Destroys the actor InLifespan seconds from now; 0 or less lives forever.
	UFUNCTION(BlueprintCallable)
	virtual void SetLifeSpan(float InLifespan);

	// Seconds left to live; 0 when the actor lives forever.
	UFUNCTION(BlueprintCallable)
	virtual float GetLifeSpan() const;

	UFUNCTION(BlueprintCallable)
	bool IsActorTickEnabled() const;

	UFUNCTION(BlueprintCallable)
	void SetActorTickEnabled(bool bEnabled);

	FVector GetActorLocation() const { return K2_GetActorLocation(); }
	FRotator GetActorRotation() const;
	FQuat GetActorQuat() const;
	FVector GetActorScale3D() const;
	FTransform GetActorTransform() const;
	FVector GetActorRightVector() const;
	FVector GetActorUpVector() const;
	// Root component's velocity: its movement component's when it has one.
	virtual FVector GetVelocity() const;
	float GetDistanceTo(const AActor* OtherActor) const;
	float GetSquaredDistanceTo(const AActor* OtherActor) const;

	// With bSweep the root's shape is swept to the new location and stops at the first blocking hit.
	bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(FRotator NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetActorScale3D(FVector NewScale3D);
	void AddActorWorldOffset(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	USceneComponent* GetRootComponent() const { return RootComponent; }
	bool SetRootComponent(USceneComponent* NewRootComponent);

	void AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	void AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	void DetachFromActor(const FDetachmentTransformRules& DetachmentRules);

	AActor* GetOwner() const { return Owner; }
	template<class T> T* GetOwner() const { return Cast<T>(Owner); }
	virtual void SetOwner(AActor* NewOwner);
	// Whether TestOwner is this actor or one of its owners, however far up.
	bool IsOwnedBy(const AActor* TestOwner) const;
	APawn* GetInstigator() const { return Instigator; }
	AController* GetInstigatorController() const;

	bool HasAuthority() const { return Role == ROLE_Authority; }
	ENetRole GetRemoteRole() const { return RemoteRole; }
	void SetReplicates(bool bInReplicates);
	// Makes the remote copy an autonomous proxy (a client that controls it) or a simulated one.
	void SetAutonomousProxy(bool bInAutonomousProxy);
	// A client's copy of a server actor swaps its roles once: Role becomes what the server sent it as.
	void ExchangeNetRoles(bool bRemoteOwned);
	ENetMode GetNetMode() const;
	bool IsNetMode(ENetMode Mode) const { return GetNetMode() == Mode; }
	virtual UWorld* GetWorld() const override;
	AWorldSettings* GetWorldSettings() const;
	FTimerManager& GetWorldTimerManager() const;
	UGameInstance* GetGameInstance() const;

	// Ends play and marks the actor pending kill at once; its memory goes at the end of the frame.
	bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);
	bool IsPendingKillPending() const { return bActorIsBeingDestroyed || IsPendingKill(); }
	bool HasActorBegunPlay() const { return ActorHasBegunPlay == EActorBeginPlayState::HasBegunPlay; }
	bool IsActorBeginningPlay() const { return ActorHasBegunPlay == EActorBeginPlayState::BeginningPlay; }
	bool IsActorInitialized() const { return bActorInitialized; }
	bool CanEverTick() const { return PrimaryActorTick.bCanEverTick; }
	bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }

	// Components whose outer is this actor (and any added later), in creation order.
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
	template<class T>
	T* FindComponentByClass() const
	{
		for (UActorComponent* Component : OwnedComponents)
		{
			if (T* Typed = Cast<T>(Component))
			{
				return Typed;
			}
		}
		return nullptr;
	}
	UActorComponent* GetComponentByClass(TSubclassOf<UActorComponent> ComponentClass) const;
	const TArray<UActorComponent*>& GetComponentsList() const { return OwnedComponents; }
	void AddOwnedComponent(UActorComponent* Component);
	void RemoveOwnedComponent(UActorComponent* Component);

	void RegisterAllComponents();
	void UnregisterAllComponents();
	void InitializeComponents();
	void UninitializeComponents();
	void RegisterAllActorTickFunctions(bool bRegister, bool bDoComponents);
	virtual void RegisterActorTickFunctions(bool bRegister);
	// Makes this actor's tick wait for another tick function in the same frame.
	void AddTickPrerequisiteActor(AActor* PrerequisiteActor);
	void AddTickPrerequisiteComponent(UActorComponent* PrerequisiteComponent);

	// Spawning: what the world runs on a new actor. PostSpawnInitialize places the root and registers the
	// components; FinishSpawning (at once, or later for a deferred spawn) initialises them and begins play.
	void PostSpawnInitialize(FTransform const& SpawnTransform, AActor* InOwner, APawn* InInstigator, bool bRemoteOwned, bool bNoFail, bool bDeferConstruction);
	void FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform = false);
	virtual void PostActorCreated() {}
	virtual void OnConstruction(const FTransform& Transform) { (void)Transform; }
	virtual void PreInitializeComponents() {}
	virtual void PostInitializeComponents();
	// A client's copy of a replicated actor begins play here, once its first properties arrived.
	virtual void PostNetInit();
	void DispatchBeginPlay();
	virtual void Tick(float DeltaSeconds);
	virtual void TickActor(float DeltaTime, enum ELevelTick TickType, FActorTickFunction& ThisTickFunction);
	virtual void LifeSpanExpired();
	virtual void PostInitProperties() override;
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
	virtual bool IsSupportedForNetworking() const override { return true; }
	virtual int32 GetFunctionCallspace(UFunction* Function, void* Parameters, FFrame* Stack) override;
	virtual bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack) override;
	virtual UNetDriver* GetNetDriver() const;

	// The world calls these while destroying the actor: Destroyed runs EndPlay.
	virtual void Destroyed();
	void RouteEndPlay(const EEndPlayReason::Type EndPlayReason);

	UFUNCTION(BlueprintImplementableEvent, meta=(DisplayName="BeginPlay"))
	void ReceiveBeginPlay();

	UFUNCTION(BlueprintImplementableEvent, meta=(DisplayName="Tick"))
	void ReceiveTick(float DeltaSeconds);

	UFUNCTION(BlueprintImplementableEvent, meta=(DisplayName="Destroyed"))
	void ReceiveDestroyed();

protected:
	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);

	UPROPERTY(Replicated)
	AActor* Owner;

	UPROPERTY(BlueprintReadOnly)
	USceneComponent* RootComponent;

	FTimerHandle TimerHandle_LifeSpanExpired;

private:
	friend class UWorld;

	enum class EActorBeginPlayState : uint8
	{
		HasNotBegunPlay,
		BeginningPlay,
		HasBegunPlay,
	};

	// Components whose outer is this actor; kept by the actor, not copied from its defaults.
	TArray<UActorComponent*> OwnedComponents;
	EActorBeginPlayState ActorHasBegunPlay = EActorBeginPlayState::HasNotBegunPlay;
	bool bActorInitialized = false;
	bool bActorIsBeingDestroyed = false;
	bool bHasFinishedSpawning = false;
	bool bExchangedRoles = false;
	// The spawn transform of a deferred spawn, so FinishSpawning can tell whether it changed.
	bool bHasDeferredSpawnTransform = false;
	FTransform DeferredSpawnTransform;
};
