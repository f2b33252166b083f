// The timer manager: timers kept in one array, fired in order of expiry time, then of setting.
//
// Manager time is a double sum of the frame deltas, so a timer set between frames with delay D fires in
// the first frame whose end reaches D. Timers are few (tens per world), so a linear scan for the next
// one to fire is cheaper than keeping a heap in order while callbacks add and clear timers.
#include "TimerManager.h"

#include <cmath>
#include <limits>

namespace
{
// Handles are unique across every manager of the process, so a handle from one world never names a
// timer of another.
uint64 GNextTimerHandle = 1;
}

FTimerManager::FTimerManager() = default;

FTimerManager::~FTimerManager() = default;

int32 FTimerManager::FindTimerIndex(FTimerHandle InHandle) const
{
	if (!InHandle.IsValid())
	{
		return INDEX_NONE;
	}
	for (int32 Index = 0; Index < Timers.Num(); ++Index)
	{
		if (Timers[Index].Handle == InHandle)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

const FTimerData* FTimerManager::FindTimer(FTimerHandle InHandle) const
{
	const int32 Index = FindTimerIndex(InHandle);
	return Index == INDEX_NONE ? nullptr : &Timers[Index];
}

FTimerData* FTimerManager::FindTimer(FTimerHandle InHandle)
{
	const int32 Index = FindTimerIndex(InHandle);
	return Index == INDEX_NONE ? nullptr : &Timers[Index];
}

void FTimerManager::RemoveTimerAt(int32 Index)
{
	Timers.RemoveAt(Index);
}

void FTimerManager::InternalSetTimer(FTimerHandle& InOutHandle, FTimerDelegate&& InDelegate, TFunction<void(void)>&& InCallback,
	const void* InObject, float InRate, bool InbLoop, float InFirstDelay)
{
	if (FindTimer(InOutHandle))
	{
		// Replacing a timer inside its own callback is allowed: the old one is simply gone.
		ClearTimer(InOutHandle);
	}
	if (!(InRate > 0.f))
	{
		InOutHandle.Invalidate();
		return;
	}
	FTimerData Timer;
	Timer.Handle.Handle = GNextTimerHandle++;
	Timer.Sequence = NextSequence++;
	Timer.bRequiresDelegate = InDelegate.IsBound() || InCallback.IsSet();
	Timer.Delegate = MoveTemp(InDelegate);
	Timer.Callback = MoveTemp(InCallback);
	Timer.Object = InObject;
	Timer.Rate = InRate;
	Timer.bLoop = InbLoop;
	const double FirstDelay = InFirstDelay >= 0.f ? (double)InFirstDelay : (double)InRate;
	if (bTickedThisFrame)
	{
		Timer.Status = ETimerStatus::Active;
		Timer.ExpireTime = InternalTime + FirstDelay;
	}
	else
	{
		// This frame's delta has not been applied yet and must not count against the new timer.
		Timer.Status = ETimerStatus::Pending;
		Timer.ExpireTime = FirstDelay;
	}
	InOutHandle = Timer.Handle;
	Timers.Add(MoveTemp(Timer));
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, FTimerDelegate const& InDelegate, float InRate, bool InbLoop, float InFirstDelay)
{
	FTimerDelegate Copy(InDelegate);
	const void* Object = InDelegate.GetUObject();
	InternalSetTimer(InOutHandle, MoveTemp(Copy), TFunction<void(void)>(), Object, InRate, InbLoop, InFirstDelay);
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, TFunction<void(void)>&& Callback, float InRate, bool InbLoop, float InFirstDelay)
{
	InternalSetTimer(InOutHandle, FTimerDelegate(), MoveTemp(Callback), nullptr, InRate, InbLoop, InFirstDelay);
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, float InRate, bool InbLoop, float InFirstDelay)
{
	InternalSetTimer(InOutHandle, FTimerDelegate(), TFunction<void(void)>(), nullptr, InRate, InbLoop, InFirstDelay);
}

void FTimerManager::ClearTimer(FTimerHandle& InHandle)
{
	const int32 Index = FindTimerIndex(InHandle);
	if (Index != INDEX_NONE)
	{
		RemoveTimerAt(Index);
	}
	InHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(void const* Object)
{
	if (!Object)
	{
		return;
	}
	Timers.RemoveAll([Object](const FTimerData& Timer) { return Timer.Object == Object; });
}

void FTimerManager::PauseTimer(FTimerHandle InHandle)
{
	FTimerData* Timer = FindTimer(InHandle);
	if (!Timer || Timer->Status == ETimerStatus::Paused)
	{
		return;
	}
	switch (Timer->Status)
	{
	case ETimerStatus::Active:
		Timer->ExpireTime -= InternalTime;
		break;
	case ETimerStatus::Executing:
		// Paused from its own callback: a looping timer resumes a full period later, a one-shot one is done.
		if (!Timer->bLoop)
		{
			RemoveTimerAt(FindTimerIndex(InHandle));
			return;
		}
		Timer->ExpireTime = Timer->Rate;
		break;
	default:
		// Pending timers already hold the time they have left.
		break;
	}
	Timer->Status = ETimerStatus::Paused;
}

void FTimerManager::UnPauseTimer(FTimerHandle InHandle)
{
	FTimerData* Timer = FindTimer(InHandle);
	if (!Timer || Timer->Status != ETimerStatus::Paused)
	{
		return;
	}
	if (bTickedThisFrame)
	{
		Timer->ExpireTime += InternalTime;
		Timer->Status = ETimerStatus::Active;
	}
	else
	{
		Timer->Status = ETimerStatus::Pending;
	}
}

float FTimerManager::GetTimerRate(FTimerHandle InHandle) const
{
	const FTimerData* Timer = FindTimer(InHandle);
	return Timer ? Timer->Rate : -1.f;
}

bool FTimerManager::IsTimerActive(FTimerHandle InHandle) const
{
	const FTimerData* Timer = FindTimer(InHandle);
	return Timer && Timer->Status != ETimerStatus::Paused;
}

bool FTimerManager::IsTimerPaused(FTimerHandle InHandle) const
{
	const FTimerData* Timer = FindTimer(InHandle);
	return Timer && Timer->Status == ETimerStatus::Paused;
}

bool FTimerManager::IsTimerPending(FTimerHandle InHandle) const
{
	const FTimerData* Timer = FindTimer(InHandle);
	return Timer && Timer->Status == ETimerStatus::Pending;
}

bool FTimerManager::TimerExists(FTimerHandle InHandle) const
{
	return FindTimer(InHandle) != nullptr;
}

float FTimerManager::GetTimerElapsed(FTimerHandle InHandle) const
{
	const FTimerData* Timer = FindTimer(InHandle);
	if (!Timer)
	{
		return -1.f;
	}
	switch (Timer->Status)
	{
	case ETimerStatus::Active:
	case ETimerStatus::Executing:
		return (float)((double)Timer->Rate - (Timer->ExpireTime - InternalTime));
	default:
		return (float)((double)Timer->Rate - Timer->ExpireTime);
	}
}

float FTimerManager::GetTimerRemaining(FTimerHandle InHandle) const
{
	const FTimerData* Timer = FindTimer(InHandle);
	if (!Timer)
	{
		return -1.f;
	}
	switch (Timer->Status)
	{
	case ETimerStatus::Active:
		return (float)(Timer->ExpireTime - InternalTime);
	case ETimerStatus::Executing:
		return 0.f;
	default:
		return (float)Timer->ExpireTime;
	}
}

void FTimerManager::Tick(float DeltaTime)
{
	InternalTime += (double)DeltaTime;

	for (;;)
	{
		int32 NextIndex = INDEX_NONE;
		for (int32 Index = 0; Index < Timers.Num(); ++Index)
		{
			const FTimerData& Candidate = Timers[Index];
			if (Candidate.Status != ETimerStatus::Active || Candidate.ExpireTime > InternalTime)
			{
				continue;
			}
			if (NextIndex == INDEX_NONE || Candidate.ExpireTime < Timers[NextIndex].ExpireTime ||
				(Candidate.ExpireTime == Timers[NextIndex].ExpireTime && Candidate.Sequence < Timers[NextIndex].Sequence))
			{
				NextIndex = Index;
			}
		}
		if (NextIndex == INDEX_NONE)
		{
			break;
		}
		FTimerData& Due = Timers[NextIndex];
		if (Due.bRequiresDelegate && !Due.Delegate.IsBound() && !Due.Callback.IsSet())
		{
			// Its object was destroyed.
			RemoveTimerAt(NextIndex);
			continue;
		}
		const FTimerHandle Handle = Due.Handle;
		// A looping timer fires once for each period this step covers; the count is clamped so that an
		// absurdly small rate cannot overflow it.
		int32 CallCount = 1;
		if (Due.bLoop)
		{
			const double Periods = std::floor((InternalTime - Due.ExpireTime) / (double)Due.Rate) + 1.0;
			CallCount = Periods >= (double)std::numeric_limits<int32>::max() ? std::numeric_limits<int32>::max() : (int32)Periods;
		}
		// The callbacks may add or clear timers, so they run from copies and the timer is found again
		// by its handle after each call.
		const FTimerDelegate Delegate = Due.Delegate;
		const TFunction<void(void)> Callback = Due.Callback;
		Due.Status = ETimerStatus::Executing;
		CurrentlyExecutingTimer = Handle;
		for (int32 Call = 0; Call < CallCount; ++Call)
		{
			if (Callback.IsSet())
			{
				Callback();
			}
			else
			{
				Delegate.ExecuteIfBound();
			}
			const FTimerData* After = FindTimer(Handle);
			if (!After || After->Status != ETimerStatus::Executing)
			{
				break;
			}
		}
		CurrentlyExecutingTimer.Invalidate();
		const int32 AfterIndex = FindTimerIndex(Handle);
		if (AfterIndex == INDEX_NONE || Timers[AfterIndex].Status != ETimerStatus::Executing)
		{
			continue;
		}
		FTimerData& Finished = Timers[AfterIndex];
		if (Finished.bLoop && (!Finished.bRequiresDelegate || Finished.Delegate.IsBound() || Finished.Callback.IsSet()))
		{
			Finished.ExpireTime += (double)CallCount * (double)Finished.Rate;
			Finished.Status = ETimerStatus::Active;
			// Behind any timer set meanwhile that expires at the same time.
			Finished.Sequence = NextSequence++;
		}
		else
		{
			RemoveTimerAt(AfterIndex);
		}
	}

	bTickedThisFrame = true;
	for (FTimerData& Timer : Timers)
	{
		if (Timer.Status == ETimerStatus::Pending)
		{
			Timer.ExpireTime += InternalTime;
			Timer.Status = ETimerStatus::Active;
		}
	}
}
