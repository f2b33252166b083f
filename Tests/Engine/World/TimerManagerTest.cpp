// The world's timer manager: first delays, looping catch-up, pausing, and timers changed from inside
// their own callbacks, driven by real world frames.
#include <gtest/gtest.h>
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "Headless/HeadlessSession.h"
#include "Components/CapsuleComponent.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"
#include "TimerManager.h"

namespace
{
constexpr float FrameSeconds = 1.f / 60.f;

// A playing standalone machine whose clock has run one frame, so timers set now start counting at once.
struct FTimerWorld
{
	FHeadlessSession Session{1};
	FMachine& Machine = Session.AddStandalone(60.f);
	UWorld* World = nullptr;

	FTimerWorld()
	{
		Machine.BeginPlay();
		World = Machine.GetWorld();
		// A binary fraction, so the manager's time sums stay exact in these tests.
		World->Tick(LEVELTICK_All, 1.f / 64.f);
	}
	FTimerManager& Timers() { return World->GetTimerManager(); }
	void Tick(float DeltaSeconds = FrameSeconds) { World->Tick(LEVELTICK_All, DeltaSeconds); }
};
} // namespace

TEST(TimerManager, FirstCallComesAfterTheFirstDelayOrOneRatePeriod)
{
	struct FCase
	{
		float FirstDelay;
		// Frames of 1/60 s after setting at which the first call comes.
		int32 ExpectedFrame;
	};
	const FCase Cases[] = {{-1.f, 30}, {-0.2f, 30}, {0.f, 1}, {0.25f, 15}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.FirstDelay);
		FTimerWorld Fixture;
		TArray<int32> CallFrames;
		int32 Frame = 0;
		FTimerHandle Handle;
		Fixture.Timers().SetTimer(Handle, [&]() { CallFrames.Add(Frame); }, 0.5f, false, Case.FirstDelay);
		for (Frame = 1; Frame <= 70; ++Frame)
		{
			Fixture.Tick();
		}
		ASSERT_EQ(CallFrames.Num(), 1);
		EXPECT_EQ(CallFrames[0], Case.ExpectedFrame);
		EXPECT_FALSE(Fixture.Timers().IsTimerActive(Handle));
	}
}

TEST(TimerManager, LoopingTimerFiresOncePerPeriodAFrameCovers)
{
	FTimerWorld Fixture;
	int32 Calls = 0;
	FTimerHandle Handle;
	Fixture.Timers().SetTimer(Handle, [&]() { ++Calls; }, 0.0625f, true);
	// Three and a half periods in one frame (frames are clamped to 0.4 s, this one is shorter).
	Fixture.Tick(0.21875f);
	EXPECT_EQ(Calls, 3);
	// The next period ends at 0.25, not 0.28125: catching up keeps the timer on its grid.
	EXPECT_FLOAT_EQ(Fixture.Timers().GetTimerRemaining(Handle), 0.03125f);
	Fixture.Tick(0.03125f);
	EXPECT_EQ(Calls, 4);
	EXPECT_TRUE(Fixture.Timers().IsTimerActive(Handle));
}

TEST(TimerManager, PausedTimerIsNotActiveAndKeepsItsRemainingTime)
{
	FTimerWorld Fixture;
	int32 Calls = 0;
	FTimerHandle Handle;
	Fixture.Timers().SetTimer(Handle, [&]() { ++Calls; }, 1.f, false);
	Fixture.Tick(0.25f);
	Fixture.Timers().PauseTimer(Handle);
	EXPECT_FALSE(Fixture.Timers().IsTimerActive(Handle));
	EXPECT_TRUE(Fixture.Timers().IsTimerPaused(Handle));
	EXPECT_TRUE(Fixture.Timers().TimerExists(Handle));
	for (int32 Frame = 0; Frame < 5; ++Frame)
	{
		Fixture.Tick(0.25f);
	}
	EXPECT_EQ(Calls, 0);
	EXPECT_FLOAT_EQ(Fixture.Timers().GetTimerRemaining(Handle), 0.75f);
	EXPECT_FLOAT_EQ(Fixture.Timers().GetTimerElapsed(Handle), 0.25f);

	Fixture.Timers().UnPauseTimer(Handle);
	EXPECT_TRUE(Fixture.Timers().IsTimerActive(Handle));
	Fixture.Tick(0.25f);
	Fixture.Tick(0.25f);
	EXPECT_EQ(Calls, 0);
	Fixture.Tick(0.25f);
	EXPECT_EQ(Calls, 1);
}

TEST(TimerManager, ClearingALoopingTimerInsideItsCallbackStopsIt)
{
	FTimerWorld Fixture;
	int32 Calls = 0;
	FTimerHandle Handle;
	Fixture.Timers().SetTimer(Handle, [&]() {
		++Calls;
		Fixture.Timers().ClearTimer(Handle);
	}, 0.125f, true);
	// Three periods in one frame would mean three calls; the clear stops it after the first.
	Fixture.Tick(0.375f);
	EXPECT_EQ(Calls, 1);
	EXPECT_FALSE(Handle.IsValid());
	Fixture.Tick(0.375f);
	EXPECT_EQ(Calls, 1);
}

TEST(TimerManager, TimerSetInsideACallbackStartsCountingFromThatFrame)
{
	FTimerWorld Fixture;
	TArray<float> FollowUpTimes;
	FTimerHandle First;
	FTimerHandle FollowUp;
	Fixture.Timers().SetTimer(First, [&]() {
		Fixture.Timers().SetTimer(FollowUp, [&]() { FollowUpTimes.Add(Fixture.World->GetTimeSeconds()); }, 0.1f, false);
	}, 0.1f, false);
	// One long frame covers both delays, but the follow-up is set during it and waits for the next.
	Fixture.Tick(0.3f);
	EXPECT_EQ(FollowUpTimes.Num(), 0);
	EXPECT_TRUE(Fixture.Timers().IsTimerActive(FollowUp));
	Fixture.Tick(0.05f);
	EXPECT_EQ(FollowUpTimes.Num(), 0);
	Fixture.Tick(0.05f);
	EXPECT_EQ(FollowUpTimes.Num(), 1);
}

TEST(TimerManager, SettingAHandleReplacesItsTimerAndANonPositiveRateOnlyClears)
{
	FTimerWorld Fixture;
	int32 OldCalls = 0;
	int32 NewCalls = 0;
	FTimerHandle Handle;
	Fixture.Timers().SetTimer(Handle, [&]() { ++OldCalls; }, 0.1f, true);
	const FTimerHandle OldHandle = Handle;
	Fixture.Timers().SetTimer(Handle, [&]() { ++NewCalls; }, 0.2f, false);
	EXPECT_NE(Handle, OldHandle);
	EXPECT_FALSE(Fixture.Timers().TimerExists(OldHandle));
	Fixture.Tick(0.25f);
	EXPECT_EQ(OldCalls, 0);
	EXPECT_EQ(NewCalls, 1);

	Fixture.Timers().SetTimer(Handle, [&]() { ++NewCalls; }, 0.1f, true);
	Fixture.Timers().SetTimer(Handle, 0.f, true);
	EXPECT_FALSE(Handle.IsValid());
	Fixture.Tick(0.25f);
	EXPECT_EQ(NewCalls, 1);
	EXPECT_EQ(Fixture.Timers().GetTimerRemaining(Handle), -1.f);
}

TEST(TimerManager, TimerOfADestroyedObjectIsDroppedUnfired)
{
	FTimerWorld Fixture;
	UCapsuleComponent* Alive = NewObject<UCapsuleComponent>();
	UCapsuleComponent* Doomed = NewObject<UCapsuleComponent>();
	FTimerHandle AliveHandle;
	FTimerHandle DoomedHandle;
	// InitializeComponent is a method with a visible effect: the component reports it was initialised.
	Fixture.Timers().SetTimer(AliveHandle, static_cast<UActorComponent*>(Alive), &UActorComponent::InitializeComponent, 0.1f);
	Fixture.Timers().SetTimer(DoomedHandle, static_cast<UActorComponent*>(Doomed), &UActorComponent::InitializeComponent, 0.1f);
	DestroyObjectImmediately(Doomed);
	Fixture.Tick(0.2f);
	EXPECT_TRUE(Alive->HasBeenInitialized());
	EXPECT_FALSE(Fixture.Timers().TimerExists(DoomedHandle));
	DestroyObjectImmediately(Alive);
}

TEST(TimerManager, TimersStopWhileTheWorldIsPaused)
{
	FTimerWorld Fixture;
	int32 Calls = 0;
	FTimerHandle Handle;
	Fixture.Timers().SetTimer(Handle, [&]() { ++Calls; }, 0.1f, false);
	AWorldSettings* Settings = Fixture.World->GetWorldSettings();
	Settings->Pauser = Fixture.Machine.GetLocalPlayerController()->PlayerState;
	ASSERT_NE(Settings->Pauser, nullptr);
	Fixture.Tick(0.3f);
	EXPECT_EQ(Calls, 0);
	Settings->Pauser = nullptr;
	Fixture.Tick(0.15f);
	EXPECT_EQ(Calls, 1);
}
