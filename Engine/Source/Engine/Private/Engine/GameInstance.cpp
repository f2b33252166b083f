// The game instance.
#include "Engine/GameInstance.h"

UGameInstance::UGameInstance(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}
