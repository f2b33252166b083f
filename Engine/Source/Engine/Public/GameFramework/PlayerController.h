// Player controllers: the controller of a human player, owning that player's network connection.
#pragma once

#include "GameFramework/Controller.h"
#include "PlayerController.generated.h"

class UNetConnection;
class UPlayer;

UCLASS(config=Game, BlueprintType, Blueprintable, NotPlaceable)
class ENGINE_API APlayerController : public AController
{
	GENERATED_BODY()
public:
	APlayerController(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(config)
	float InputYawScale;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint32 bShowMouseCursor : 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, AdvancedDisplay)
	uint32 bShouldPerformFullTickWhenPaused : 1;

	// The connection of the owning client, on the server; null for a local player.
	UNetConnection* NetConnection;

	// The net driver feeds the round trips of acknowledged packets here, in seconds.
	virtual void UpdatePing(float InPing);
	virtual bool IsLocalController() const override;
};
