// The replay playback controller.
#include "PC_ReplaySpectator.h"

APC_ReplaySpectator::APC_ReplaySpectator(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}
