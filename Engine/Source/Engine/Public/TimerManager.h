// The timers of a world: delayed and repeating calls, driven by the world's game time.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

class UWorld;

DECLARE_DELEGATE(FTimerDelegate);

enum class ETimerStatus : uint8
{
	// Set during a frame before the timer manager ticked; starts counting when it does.
	Pending,
	Active,
	Paused,
	// Its callback is running right now.
	Executing,
};

struct FTimerData
{
	FTimerHandle Handle;
	// Tie-break for timers expiring at the same time: the earlier set runs first.
	uint64 Sequence = 0;
	FTimerDelegate Delegate;
	TFunction<void(void)> Callback;
	// Object the delegate was bound to, for ClearAllTimersForObject.
	const void* Object = nullptr;
	// A timer with a callback that can no longer run (its object is gone) is dropped, not fired.
	bool bRequiresDelegate = false;
	bool bLoop = false;
	ETimerStatus Status = ETimerStatus::Active;
	// Seconds.
	float Rate = 0.f;
	// Active or executing: the manager time at which it fires. Pending or paused: the seconds left.
	double ExpireTime = 0.0;
};

class ENGINE_API FTimerManager
{
public:
	FTimerManager();
	~FTimerManager();
	FTimerManager(const FTimerManager&) = delete;
	FTimerManager& operator=(const FTimerManager&) = delete;

	// Advances the timers by DeltaTime seconds and fires those that are due, in expiry order. A looping
	// timer fires once for every period the step covers.
	void Tick(float DeltaTime);

	// Each SetTimer first clears any timer the handle has. A rate of 0 or less only clears. A negative
	// first delay means the first call comes one rate period after the call.
	template<class UserClass>
	void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj, typename FTimerDelegate::TUObjectMethodDelegate<UserClass>::FMethodPtr InTimerMethod,
		float InRate, bool InbLoop = false, float InFirstDelay = -1.f)
	{
		InternalSetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObj, InTimerMethod), TFunction<void(void)>(), InObj, InRate, InbLoop, InFirstDelay);
	}
	template<class UserClass>
	void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj, typename FTimerDelegate::TUObjectMethodDelegate_Const<UserClass>::FMethodPtr InTimerMethod,
		float InRate, bool InbLoop = false, float InFirstDelay = -1.f)
	{
		InternalSetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObj, InTimerMethod), TFunction<void(void)>(), InObj, InRate, InbLoop, InFirstDelay);
	}
	void SetTimer(FTimerHandle& InOutHandle, FTimerDelegate const& InDelegate, float InRate, bool InbLoop, float InFirstDelay = -1.f);
	void SetTimer(FTimerHandle& InOutHandle, TFunction<void(void)>&& Callback, float InRate, bool InbLoop, float InFirstDelay = -1.f);
	// A timer without a callback: only its handle and its remaining time mean anything.
	void SetTimer(FTimerHandle& InOutHandle, float InRate, bool InbLoop, float InFirstDelay = -1.f);

	// Removes the timer (also from inside its own callback) and invalidates the handle.
	void ClearTimer(FTimerHandle& InHandle);
	void ClearAllTimersForObject(void const* Object);
	void PauseTimer(FTimerHandle InHandle);
	void UnPauseTimer(FTimerHandle InHandle);

	// -1 for a handle without a timer.
	float GetTimerRate(FTimerHandle InHandle) const;
	// The timer exists and is not paused.
	bool IsTimerActive(FTimerHandle InHandle) const;
	bool IsTimerPaused(FTimerHandle InHandle) const;
	// Set during this frame's update, waiting for the timer manager's tick to start counting.
	bool IsTimerPending(FTimerHandle InHandle) const;
	bool TimerExists(FTimerHandle InHandle) const;
	// Seconds since the timer was set or last fired (a rate minus the time left); -1 without a timer.
	float GetTimerElapsed(FTimerHandle InHandle) const;
	// Seconds until the timer fires; 0 while its callback runs, -1 without a timer.
	float GetTimerRemaining(FTimerHandle InHandle) const;

	bool HasBeenTickedThisFrame() const { return bTickedThisFrame; }

private:
	friend class UWorld;

	// The world starts each frame with this, so timers set before this frame's tick wait for it.
	void BeginFrame() { bTickedThisFrame = false; }

	void InternalSetTimer(FTimerHandle& InOutHandle, FTimerDelegate&& InDelegate, TFunction<void(void)>&& InCallback, const void* InObject,
		float InRate, bool InbLoop, float InFirstDelay);
	int32 FindTimerIndex(FTimerHandle InHandle) const;
	const FTimerData* FindTimer(FTimerHandle InHandle) const;
	FTimerData* FindTimer(FTimerHandle InHandle);
	void RemoveTimerAt(int32 Index);

	TArray<FTimerData> Timers;
	double InternalTime = 0.0;
	uint64 NextSequence = 1;
	FTimerHandle CurrentlyExecutingTimer;
	bool bTickedThisFrame = false;
};
