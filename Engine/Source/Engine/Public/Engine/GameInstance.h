// The game instance: the object that lives for the whole run of one machine's game, and owns its world.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "GameInstance.generated.h"

class UWorld;
class FTimerManager;

UCLASS(config=Game, Transient, BlueprintType, Blueprintable)
class ENGINE_API UGameInstance : public UObject
{
	GENERATED_BODY()
public:
	UGameInstance(const FObjectInitializer& ObjectInitializer);

	// Called once after the engine creates the game instance and its world.
	virtual void Init();
	// Called once before the game instance and its world go.
	virtual void Shutdown();
	virtual UWorld* GetWorld() const override { return World; }
	// The timer manager of the game instance's world.
	FTimerManager& GetTimerManager() const;

	// The machine gives the game instance its world before Init.
	void SetWorld(UWorld* InWorld) { World = InWorld; }

private:
	UWorld* World = nullptr;
};
