// The base of every component: owned by an actor, registered with its world, optionally ticking.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Templates/Casts.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "ActorComponent.generated.h"

class AActor;
class UWorld;

UCLASS(DefaultToInstanced, BlueprintType, Abstract, config=Engine)
class ENGINE_API UActorComponent : public UObject
{
	GENERATED_BODY()
public:
	UActorComponent(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(EditDefaultsOnly)
	FActorComponentTickFunction PrimaryComponentTick;

	UPROPERTY(EditDefaultsOnly)
	uint8 bReplicates : 1;

	// InitializeComponent runs only for components that ask for it.
	UPROPERTY()
	uint8 bWantsInitializeComponent : 1;

	AActor* GetOwner() const;
	template<class T> T* GetOwner() const { return Cast<T>(GetOwner()); }
	UWorld* GetWorld() const override;
	ENetMode GetNetMode() const;
	bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }
	void SetComponentTickEnabled(bool bEnabled) { PrimaryComponentTick.SetTickFunctionEnable(bEnabled); }
	bool IsRegistered() const { return bRegistered; }
	bool HasBeenInitialized() const { return bHasBeenInitialized; }
	bool HasBegunPlay() const { return bHasBegunPlay; }

	// Registers a component made at run time (NewObject with the actor as outer) with the owner's world.
	void RegisterComponent();
	void RegisterComponentWithWorld(UWorld* InWorld);
	void UnregisterComponent();
	// Unregisters and marks the component pending kill; the actor's destruction releases its memory.
	void DestroyComponent(bool bPromoteChildren = false);

	virtual void InitializeComponent();
	virtual void UninitializeComponent();
	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	virtual void TickComponent(float DeltaTime, enum ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction);
	virtual void RegisterComponentTickFunctions(bool bRegister);
	virtual void OnRegister();
	virtual void OnUnregister();
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	// Makes this component's tick wait for another tick function in the same frame.
	void AddTickPrerequisiteActor(AActor* PrerequisiteActor);
	void AddTickPrerequisiteComponent(UActorComponent* PrerequisiteComponent);

private:
	bool bRegistered = false;
	bool bHasBeenInitialized = false;
	bool bHasBegunPlay = false;
};
