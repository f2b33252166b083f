// The world through the headless front door: its clocks, pausing and dilation, ticking, life spans,
// the pawn list, spawning with its collision handling, destroying, and the session's frame order.
#include <gtest/gtest.h>
#include "CoreMinimal.h"
#include "CoreUObject.h"
#include "UObject/ContentClass.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Headless/HeadlessSession.h"
#include "GameFramework/Character.h"
#include "GameFramework/Controller.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"
#include "Components/CapsuleComponent.h"
#include <algorithm>
#include <utility>
#include <vector>

namespace
{
// One frame of a machine added at 60 Hz, the rate behind the frame counts below: 15 frames are a
// quarter of a second.
constexpr float FrameSeconds = 1.f / 60.f;

void TickFrames(FMachine& Machine, int32 NumFrames)
{
	for (int32 Frame = 0; Frame < NumFrames; ++Frame)
	{
		Machine.Tick();
	}
}

// An actor class as content would make it: ticking, and recording each tick's delta.
UClass* MakeTickerClass(const TCHAR* Name, TArray<float>& OutDeltas, bool bTickEvenWhenPaused, float CustomTimeDilation = 1.f)
{
	// The defaults are written to the class default object, so spawned actors start with them. The
	// tick body keeps a reference to OutDeltas: the array must outlive the last tick of any actor
	// of this class. Each tick appends one delta, so the array's length also counts the ticks.
	return FContentClassBuilder(AActor::StaticClass(), Name)
		.Defaults([bTickEvenWhenPaused, CustomTimeDilation](UObject* Default) {
			AActor* Actor = static_cast<AActor*>(Default);
			Actor->PrimaryActorTick.bCanEverTick = true;
			Actor->PrimaryActorTick.bTickEvenWhenPaused = bTickEvenWhenPaused;
			Actor->CustomTimeDilation = CustomTimeDilation;
		})
		.Body(TEXT("ReceiveTick"), [&OutDeltas](UObject*, void* Parms) { OutDeltas.Add(*static_cast<float*>(Parms)); })
		.Build();
}

// Tests the character's capsule at its current place against what blocks pawns, ignoring the
// character itself, which would otherwise be a hit. The shape is shrunk by 0.05 so that resting
// exactly against a surface isn't taken for an overlap.
bool CapsuleOverlapsGeometry(UWorld* World, ACharacter* Character)
{
	UCapsuleComponent* Capsule = Character->GetCapsuleComponent();
	FCollisionQueryParams Params(NAME_None, false, Character);
	return World->OverlapBlockingTestByChannel(Character->GetActorLocation(), FQuat::Identity, ECC_Pawn, Capsule->GetCollisionShape(-0.05f), Params);
}
} // namespace

TEST(World, GameTimeStartsAtBeginPlayStopsWhilePausedAndScalesWithDilation)
{
	FHeadlessSession Session(1);
	FMachine& Machine = Session.AddStandalone(60.f);
	UWorld* World = Machine.GetWorld();
	TickFrames(Machine, 10);
	Machine.BeginPlay();
	EXPECT_EQ(World->GetTimeSeconds(), 0.f);
	EXPECT_EQ(World->GetRealTimeSeconds(), 0.f);

	TickFrames(Machine, 60);
	EXPECT_NEAR(World->GetTimeSeconds(), 1.f, 1e-4f);
	EXPECT_FLOAT_EQ(World->GetDeltaSeconds(), FrameSeconds);

	AWorldSettings* Settings = World->GetWorldSettings();
	Settings->Pauser = Machine.GetLocalPlayerController()->PlayerState;
	EXPECT_TRUE(World->IsPaused());
	const float PausedAt = World->GetTimeSeconds();
	TickFrames(Machine, 30);
	EXPECT_EQ(World->GetTimeSeconds(), PausedAt);
	// 60 played and 30 paused frames make 90 / 60 = 1.5 s on the clocks that ignore the pause.
	EXPECT_NEAR(World->GetUnpausedTimeSeconds(), 1.5f, 1e-4f);
	EXPECT_NEAR(World->GetRealTimeSeconds(), 1.5f, 1e-4f);

	Settings->Pauser = nullptr;
	Settings->TimeDilation = 0.5f;
	TickFrames(Machine, 60);
	// 60 frames at half speed add 0.5 s of game time, while real time moves on undilated: 150
	// frames in total are 2.5 s.
	EXPECT_NEAR(World->GetTimeSeconds(), PausedAt + 0.5f, 1e-4f);
	EXPECT_FLOAT_EQ(World->GetDeltaSeconds(), FrameSeconds * 0.5f);
	EXPECT_NEAR(World->GetRealTimeSeconds(), 2.5f, 1e-4f);

	// Replay speed multiplies in.
	Settings->DemoPlayTimeDilation = 4.f;
	Machine.Tick();
	// The two dilations give 0.5 * 4 = 2, so one frame advances the game by two frames' worth.
	EXPECT_FLOAT_EQ(World->GetDeltaSeconds(), FrameSeconds * 2.f);
}

TEST(World, PausedWorldTicksOnlyWhatTicksEvenWhenPaused)
{
	FHeadlessSession Session(1);
	FMachine& Machine = Session.AddStandalone(60.f);
	Machine.BeginPlay();
	UWorld* World = Machine.GetWorld();
	TArray<float> NormalDeltas;
	TArray<float> PausableDeltas;
	World->SpawnActor<AActor>(MakeTickerClass(TEXT("BP_NormalTicker_C"), NormalDeltas, false));
	World->SpawnActor<AActor>(MakeTickerClass(TEXT("BP_PauseTicker_C"), PausableDeltas, true));
	TickFrames(Machine, 3);
	// Three ticks after three frames: an actor spawned between frames takes part from the next one
	// on.
	EXPECT_EQ(NormalDeltas.Num(), 3);
	EXPECT_EQ(PausableDeltas.Num(), 3);

	World->GetWorldSettings()->Pauser = Machine.GetLocalPlayerController()->PlayerState;
	TickFrames(Machine, 4);
	EXPECT_EQ(NormalDeltas.Num(), 3);
	EXPECT_EQ(PausableDeltas.Num(), 7);
}

TEST(World, ActorTicksWithItsCustomTimeDilation)
{
	FHeadlessSession Session(1);
	FMachine& Machine = Session.AddStandalone(60.f);
	Machine.BeginPlay();
	TArray<float> Deltas;
	AActor* Ticker = Machine.GetWorld()->SpawnActor<AActor>(MakeTickerClass(TEXT("BP_SlowTicker_C"), Deltas, false, 0.25f));
	ASSERT_NE(Ticker, nullptr);
	EXPECT_TRUE(Ticker->IsActorTickEnabled());
	Machine.Tick();
	ASSERT_EQ(Deltas.Num(), 1);
	// The actor receives a quarter of the frame, 1/240 s, though the world's own dilation is
	// untouched.
	EXPECT_FLOAT_EQ(Deltas[0], FrameSeconds * 0.25f);

	Ticker->SetActorTickEnabled(false);
	Machine.Tick();
	EXPECT_EQ(Deltas.Num(), 1);
}

TEST(World, LifeSpanDestroysTheActorWhenItRunsOut)
{
	struct FCase
	{
		const TCHAR* Name;
		float LifeSpan;
		// Set once the actor lived a quarter second; a negative value changes nothing.
		float LaterLifeSpan;
		bool bExpectDestroyedAfterOneSecond;
	};
	// The later value is set after 0.25 s of the initial 0.5. "Extended" then has 2 s from that
	// point and is still alive at 1 s; zero or less clears the life span, so those actors stay.
	const FCase Cases[] = {
		{TEXT("expires"), 0.5f, -1.f, true},
		{TEXT("zero clears"), 0.5f, 0.f, false},
		{TEXT("negative clears"), 0.5f, -0.5f, false},
		{TEXT("extended"), 0.5f, 2.f, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		FHeadlessSession Session(1);
		FMachine& Machine = Session.AddStandalone(60.f);
		Machine.BeginPlay();
		Machine.Tick();
		AActor* Actor = Machine.GetWorld()->SpawnActor<AActor>();
		ASSERT_NE(Actor, nullptr);
		// The weak pointer can still be asked after the actor is gone; the raw pointer isn't
		// touched once the life span could have run out.
		TWeakObjectPtr<AActor> Weak(Actor);
		EXPECT_EQ(Actor->GetLifeSpan(), 0.f);
		Actor->SetLifeSpan(Case.LifeSpan);
		EXPECT_FLOAT_EQ(Actor->GetLifeSpan(), Case.LifeSpan);
		TickFrames(Machine, 15);
		EXPECT_NEAR(Actor->GetLifeSpan(), Case.LifeSpan - 0.25f, 1e-4f);
		// Only exactly -1 skips the change. The value -0.5 is passed on and clears the life span,
		// which then reads back as 0.
		if (Case.LaterLifeSpan != -1.f)
		{
			Actor->SetLifeSpan(Case.LaterLifeSpan);
			EXPECT_EQ(Actor->GetLifeSpan(), FMath::Max(Case.LaterLifeSpan, 0.f));
		}
		// 15 + 45 frames complete one second, well past the 0.5 s at which an unchanged actor
		// expires.
		TickFrames(Machine, 45);
		EXPECT_EQ(!Weak.IsValid(), Case.bExpectDestroyedAfterOneSecond);
	}
}

TEST(World, InitialLifeSpanStartsAtBeginPlay)
{
	FHeadlessSession Session(1);
	FMachine& Machine = Session.AddStandalone(60.f);
	UClass* ShortLived = FContentClassBuilder(AActor::StaticClass(), TEXT("BP_ShortLived_C"))
		.Defaults([](UObject* Default) { static_cast<AActor*>(Default)->InitialLifeSpan = 0.2f; })
		.Build();
	// Spawned before play: its life span waits for BeginPlay.
	TWeakObjectPtr<AActor> Early(Machine.GetWorld()->SpawnActor<AActor>(ShortLived));
	ASSERT_TRUE(Early.IsValid());
	// Half a second passes, more than the 0.2 s of life, yet nothing counts down before play.
	TickFrames(Machine, 30);
	EXPECT_TRUE(Early.IsValid());
	EXPECT_EQ(Early->GetLifeSpan(), 0.f);
	Machine.BeginPlay();
	EXPECT_FLOAT_EQ(Early->GetLifeSpan(), 0.2f);
	// 11 frames are 0.183 s and 13 are 0.217 s. The checks step around frame 12, which falls on
	// 0.2 s, where rounding would decide.
	TickFrames(Machine, 11);
	EXPECT_TRUE(Early.IsValid());
	TickFrames(Machine, 2);
	EXPECT_FALSE(Early.IsValid());
}

TEST(World, PawnListEntriesOfDestroyedPawnsResolveToNullUntilTheFrameEnds)
{
	FHeadlessSession Session(1);
	FMachine& Machine = Session.AddStandalone(60.f);
	Machine.BeginPlay();
	UWorld* World = Machine.GetWorld();
	// The local player's pawn is already there.
	ASSERT_EQ(World->GetNumPawns(), 1);
	APawn* First = World->SpawnActor<APawn>(FVector(500.f, 0.f, 0.f), FRotator::ZeroRotator);
	APawn* Second = World->SpawnActor<APawn>(FVector(-500.f, 0.f, 0.f), FRotator::ZeroRotator);
	ASSERT_EQ(World->GetNumPawns(), 3);

	// Destroyed between frames, so the list isn't tidied yet and the entry keeps its place. Code
	// walking the list has to check what Get() returns for null until the next tick.
	EXPECT_TRUE(First->Destroy());
	TArray<APawn*> Seen;
	for (FConstPawnIterator It = World->GetPawnIterator(); It; ++It)
	{
		Seen.Add(It->Get());
	}
	ASSERT_EQ(Seen.Num(), 3);
	EXPECT_EQ(Seen[0], Machine.GetLocalPawn());
	EXPECT_EQ(Seen[1], nullptr);
	EXPECT_EQ(Seen[2], Second);

	// The tick removes the stale entry, leaving the local pawn and Second.
	Machine.Tick();
	ASSERT_EQ(World->GetNumPawns(), 2);
	for (FConstPawnIterator It = World->GetPawnIterator(); It; ++It)
	{
		EXPECT_NE(It->Get(), nullptr);
	}
}

TEST(World, DestroyEndsPlayAtOnceAndClearsWhatPointedAtTheActor)
{
	FHeadlessSession Session(1);
	FMachine& Machine = Session.AddStandalone(60.f);
	Machine.BeginPlay();
	UWorld* World = Machine.GetWorld();
	AActor* Owner = World->SpawnActor<AActor>();
	FActorSpawnParameters OwnedSpawn;
	OwnedSpawn.Owner = Owner;
	OwnedSpawn.Instigator = Machine.GetLocalPawn();
	AActor* Owned = World->SpawnActor<AActor>(OwnedSpawn);
	ASSERT_EQ(Owned->GetOwner(), Owner);
	// The world is already playing, so BeginPlay has run by the time SpawnActor returns.
	EXPECT_TRUE(Owned->HasActorBegunPlay());

	EXPECT_TRUE(Owner->Destroy());
	EXPECT_TRUE(Owner->IsPendingKill());
	EXPECT_FALSE(Owner->HasActorBegunPlay());
	EXPECT_EQ(Owned->GetOwner(), nullptr);
	int32 Found = 0;
	for (FActorIterator It(World); It; ++It)
	{
		Found += *It == Owner ? 1 : 0;
	}
	EXPECT_EQ(Found, 0);
	// Destroying twice is no error.
	EXPECT_TRUE(Owner->Destroy());

	// The world settings stay; a destroyed instigator leaves no dangling pointer.
	EXPECT_FALSE(World->GetWorldSettings()->Destroy());
	// One destruction has to clear two links, the instigator held by another actor and the pawn
	// held by the controller, and the tick after it runs with the controller left without a pawn.
	Machine.GetLocalPawn()->Destroy();
	EXPECT_EQ(Owned->GetInstigator(), nullptr);
	EXPECT_EQ(Machine.GetLocalPlayerController()->GetPawn(), nullptr);
	Machine.Tick();
}

TEST(World, SpawnRefusesWhatCannotBeSpawned)
{
	FHeadlessSession Session(1);
	FMachine& Machine = Session.AddStandalone(60.f);
	Machine.BeginPlay();
	UWorld* World = Machine.GetWorld();
	EXPECT_EQ(World->SpawnActor(nullptr), nullptr);
	EXPECT_EQ(World->SpawnActor<AActor>(static_cast<UClass*>(nullptr), FVector::ZeroVector, FRotator::ZeroRotator), nullptr);
	// Abstract, and not an actor at all.
	EXPECT_EQ(World->SpawnActor(AController::StaticClass()), nullptr);
	EXPECT_EQ(World->SpawnActor(UCapsuleComponent::StaticClass()), nullptr);

	FActorSpawnParameters Named;
	Named.Name = FName(TEXT("Unique"));
	EXPECT_NE(World->SpawnActor<AActor>(Named), nullptr);
	// The second spawn asks for a name that is still taken by the first actor.
	EXPECT_EQ(World->SpawnActor<AActor>(Named), nullptr);

	// A template of another class is refused unless the spawn may not fail.
	FActorSpawnParameters WrongTemplate;
	// The template is the default object of APawn, while the class asked for is AActor. With
	// bNoFail the same request yields an actor.
	WrongTemplate.Template = GetMutableDefault<APawn>();
	EXPECT_EQ(World->SpawnActor<AActor>(AActor::StaticClass(), WrongTemplate), nullptr);
	WrongTemplate.bNoFail = true;
	EXPECT_NE(World->SpawnActor<AActor>(AActor::StaticClass(), WrongTemplate), nullptr);
}

TEST(World, SpawnPlacesTheRootAndRunsTheActorsStartUp)
{
	FHeadlessSession Session(1);
	FMachine& Machine = Session.AddStandalone(60.f);
	Machine.BeginPlay();
	UWorld* World = Machine.GetWorld();
	const FVector Location(100.f, 200.f, 300.f);
	const FRotator Rotation(0.f, 90.f, 0.f);
	ACharacter* Character = World->SpawnActor<ACharacter>(ACharacter::StaticClass(), Location, Rotation);
	ASSERT_NE(Character, nullptr);
	EXPECT_EQ(Character->GetActorLocation(), Location);
	EXPECT_TRUE(Character->GetActorRotation().Equals(Rotation, 1e-3f));
	EXPECT_TRUE(Character->HasActorBegunPlay());
	EXPECT_TRUE(Character->GetCapsuleComponent()->IsRegistered());
	EXPECT_TRUE(Character->GetCharacterMovement()->HasBegunPlay());
	// Yaw 90 turns the forward axis from +X to +Y.
	EXPECT_NEAR((Character->GetActorForwardVector() - FVector(0.f, 1.f, 0.f)).Size(), 0.f, 1e-6f);

	// A deferred spawn starts up only when it is finished, at the transform it is finished with.
	ACharacter* Deferred = World->SpawnActorDeferred<ACharacter>(ACharacter::StaticClass(), FTransform(Location));
	ASSERT_NE(Deferred, nullptr);
	// Between the two calls the actor exists but hasn't been initialised, which leaves the caller
	// time to set properties before BeginPlay sees them.
	EXPECT_FALSE(Deferred->HasActorBegunPlay());
	EXPECT_FALSE(Deferred->IsActorInitialized());
	// Differs from the transform given at the start, so the last check shows that the finishing
	// one wins.
	const FVector Finished(-400.f, 0.f, 300.f);
	Deferred->FinishSpawning(FTransform(Finished));
	EXPECT_TRUE(Deferred->HasActorBegunPlay());
	EXPECT_EQ(Deferred->GetActorLocation(), Finished);
}

TEST(World, SpawnCollisionHandlingDecidesWhetherAndWhereTheActorGoes)
{
	using EMethod = ESpawnActorCollisionHandlingMethod;
	// A block whose top is at z = 100; the character's capsule has a half height of 88.
	const FVector Inside(0.f, 0.f, 150.f);
	// The capsule at Inside reaches down to 150 - 88 = 62, which is 38 into the block; at Clear
	// its lowest point is 212, well above it.
	const FVector Clear(0.f, 0.f, 300.f);
	struct FCase
	{
		const TCHAR* Name;
		EMethod Method;
		FVector Location;
		bool bNoFail;
		bool bExpectSpawned;
		bool bExpectMoved;
	};
	// With bNoFail a refusal turns into a spawn at the colliding spot, without adjusting.
	// Undefined leaves the choice to the actor's class, and for this pawn that moves it out like
	// the adjusting methods.
	const FCase Cases[] = {
		{TEXT("always"), EMethod::AlwaysSpawn, Inside, false, true, false},
		{TEXT("refused when colliding"), EMethod::DontSpawnIfColliding, Inside, false, false, false},
		{TEXT("spawned when clear"), EMethod::DontSpawnIfColliding, Clear, false, true, false},
		{TEXT("no fail overrides"), EMethod::DontSpawnIfColliding, Inside, true, true, false},
		{TEXT("adjusted, always"), EMethod::AdjustIfPossibleButAlwaysSpawn, Inside, false, true, true},
		{TEXT("adjusted, or refused"), EMethod::AdjustIfPossibleButDontSpawnIfColliding, Inside, false, true, true},
		{TEXT("pawn default adjusts"), EMethod::Undefined, Inside, false, true, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		FHeadlessSession Session(1);
		FMachine& Machine = Session.AddStandalone(60.f);
		Machine.AddBox(FVector(0.f, 0.f, 0.f), FVector(200.f, 200.f, 100.f));
		Machine.BeginPlay();
		UWorld* World = Machine.GetWorld();
		FActorSpawnParameters Params;
		Params.SpawnCollisionHandlingOverride = Case.Method;
		Params.bNoFail = Case.bNoFail;
		ACharacter* Character = World->SpawnActor<ACharacter>(ACharacter::StaticClass(), Case.Location, FRotator::ZeroRotator, Params);
		// Asserting stops the whole test on a mismatch, so the null check after it only skips the
		// case where refusal was expected.
		ASSERT_EQ(Character != nullptr, Case.bExpectSpawned);
		if (!Character)
		{
			continue;
		}
		EXPECT_EQ(Character->GetActorLocation() != Case.Location, Case.bExpectMoved);
		if (Case.bExpectMoved)
		{
			EXPECT_FALSE(CapsuleOverlapsGeometry(World, Character));
			// Block top 100 plus half height 88: the capsule was moved up onto the block, not out
			// through a side.
			EXPECT_GE(Character->GetActorLocation().Z, 188.f);
		}
	}
}

TEST(World, LoginGivesTheLocalPlayerAControllerAPlayerStateAndAPossessedPawn)
{
	FHeadlessSession Session(1);
	FMachine& Machine = Session.AddStandalone(60.f);
	// Classes made just for this test, so finding them on the spawned pawn and player state proves
	// that the content was used and not some default.
	UClass* PawnClass = FContentClassBuilder(ACharacter::StaticClass(), TEXT("BP_LoginPawn_C")).Build();
	UClass* StateClass = FContentClassBuilder(APlayerState::StaticClass(), TEXT("BP_LoginState_C")).Build();
	FMachineContent Content;
	Content.DefaultPawnClass = PawnClass;
	Content.PlayerStateClass = StateClass;
	Content.PlayerStartLocation = FVector(100.f, -200.f, 300.f);
	Content.PlayerStartRotation = FRotator(0.f, 45.f, 0.f);
	// The content is set before BeginPlay; right after that call, with no frame run, controller,
	// player state and pawn are expected to exist.
	Machine.SetContent(Content);
	Machine.BeginPlay();

	APlayerController* PlayerController = Machine.GetLocalPlayerController();
	ASSERT_NE(PlayerController, nullptr);
	EXPECT_TRUE(PlayerController->IsLocalController());
	EXPECT_EQ(Machine.GetWorld()->GetFirstPlayerController(), PlayerController);
	APlayerState* State = PlayerController->PlayerState;
	ASSERT_NE(State, nullptr);
	EXPECT_EQ(State->GetClass(), StateClass);
	EXPECT_EQ(State->GetOwner(), PlayerController);
	APawn* Pawn = Machine.GetLocalPawn();
	ASSERT_NE(Pawn, nullptr);
	EXPECT_EQ(Pawn->GetClass(), PawnClass);
	EXPECT_EQ(Pawn->Controller, PlayerController);
	EXPECT_EQ(Pawn->PlayerState, State);
	EXPECT_EQ(Pawn->GetOwner(), PlayerController);
	EXPECT_TRUE(Pawn->IsLocallyControlled());
	EXPECT_EQ(Pawn->GetActorLocation(), Content.PlayerStartLocation);
	EXPECT_TRUE(PlayerController->GetControlRotation().Equals(Content.PlayerStartRotation, 1e-3f));
	EXPECT_EQ(Machine.GetGameMode()->GetNumPlayers(), 1);
	EXPECT_EQ(Machine.GetWorld()->GetNumControllers(), 1);

	// The controller turns its pawn to the control rotation each frame.
	PlayerController->SetControlRotation(FRotator(10.f, 90.f, 0.f));
	Machine.Tick();
	// Only yaw reaches the pawn; the control pitch of 10 doesn't tilt it.
	EXPECT_TRUE(Pawn->GetActorRotation().Equals(FRotator(0.f, 90.f, 0.f), 1e-3f));
}

TEST(World, SessionTicksEachMachineAtItsOwnRateInTimeOrder)
{
	FHeadlessSession Session(7);
	// Each entry holds the machine's index and the session time when its input callback ran. The
	// callbacks keep references to this list and to the session, so both must outlive the run.
	std::vector<std::pair<int32, double>> Frames;
	const float Rates[] = {60.f, 30.f, 144.f};
	for (float Rate : Rates)
	{
		FMachine& Machine = Session.AddStandalone(Rate);
		Machine.SetInputCallback([&Frames, &Session](FMachine& Self, float) { Frames.emplace_back(Self.GetIndex(), Session.GetTime()); });
		Machine.BeginPlay();
	}
	Session.RunFor(1.0);
	EXPECT_EQ(Session.GetMachine(0).GetNumFramesTicked(), 60);
	EXPECT_EQ(Session.GetMachine(1).GetNumFramesTicked(), 30);
	EXPECT_EQ(Session.GetMachine(2).GetNumFramesTicked(), 144);
	for (size_t Index = 1; Index < Frames.size(); ++Index)
	{
		// Order is by time first and by machine index when two frames fall due at the same moment,
		// so the sequence of frames is fully determined.
		const bool bInOrder = Frames[Index - 1].second < Frames[Index].second ||
			(Frames[Index - 1].second == Frames[Index].second && Frames[Index - 1].first < Frames[Index].first);
		EXPECT_TRUE(bInOrder) << "frame " << Index;
	}
	// At 1/30 s the 60 Hz machine's second frame comes before the 30 Hz machine's first.
	const auto FirstOfSecondMachine = std::find_if(Frames.begin(), Frames.end(), [](const auto& Frame) { return Frame.first == 1; });
	ASSERT_NE(FirstOfSecondMachine, Frames.end());
	// Both frames are due at 2/60 = 1/30 s and the lower index goes first. The 144 Hz machine has
	// no frame in between, since its nearest ones are at 4/144 and 5/144 s.
	EXPECT_EQ((FirstOfSecondMachine - 1)->first, 0);

	Session.StepFrames(6);
	// The six frames are counted on machine 0: 6/60 = 0.1 s, in which the 30 Hz machine gets
	// three, and the session time ends at 1.1 s.
	EXPECT_EQ(Session.GetMachine(0).GetNumFramesTicked(), 66);
	EXPECT_EQ(Session.GetMachine(1).GetNumFramesTicked(), 33);
	EXPECT_NEAR(Session.GetTime(), 1.1, 1e-9);
}
