// The program-wide report of arrays changed during a ranged-for.
#include "Containers/Array.h"

void UE4Array_Private::OnInvalidArrayRangedForIteration()
{
	// One call site for every element type, so the ensure's own once-only flag makes this once per run.
	ensureMsgf(false, TEXT("Array has changed during ranged-for iteration!"));
}
