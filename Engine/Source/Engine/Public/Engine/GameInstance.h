// The game instance: the object that lives for the whole run of one machine's game.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "GameInstance.generated.h"

class UWorld;

UCLASS(config=Game, Transient, BlueprintType, Blueprintable)
class ENGINE_API UGameInstance : public UObject
{
	GENERATED_BODY()
public:
	UGameInstance(const FObjectInitializer& ObjectInitializer);

	// Called once after the engine creates the game instance.
	virtual void Init() {}
	virtual void Shutdown() {}
	virtual UWorld* GetWorld() const override { return World; }
	void SetWorld(UWorld* InWorld) { World = InWorld; }

private:
	UWorld* World = nullptr;
};
