// The base of every component: owned by an actor, optionally ticking.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "ActorComponent.generated.h"

class AActor;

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

	AActor* GetOwner() const;
	UWorld* GetWorld() const override;
	ENetMode GetNetMode() const;
	bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }
	void SetComponentTickEnabled(bool bEnabled) { PrimaryComponentTick.SetTickFunctionEnable(bEnabled); }

	virtual void BeginPlay() {}
	virtual void TickComponent(float DeltaTime, enum ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction);
	virtual void InitializeComponent() {}
	virtual void OnRegister() {}
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
};
