// The movement component's per-move hooks on one machine: request events, the grapple update, the
// dispatch of buffered inputs and the ping send, in the order a movement step runs them.
#include <gtest/gtest.h>
#include "CoreMinimal.h"
#include "CoreUObject.h"
#include "UObject/ContentClass.h"
#include "Engine/World.h"
#include "AIController.h"
#include "Headless/HeadlessSession.h"
#include "MyPlayerState.h"
#include "MyCharacter.h"
#include "MyCharacterMovement.h"
#include "MyPlayerController.h"
#include <string>
#include <vector>

namespace
{
	// One list for the whole process: handlers append to it and tests compare it in full, so order
	// and repeats both count. It outlives a test, so each test must start from a cleared list.
	std::vector<std::string>& Log()
	{
		static std::vector<std::string> Entries;
		return Entries;
	}

	// The component whose hook state the grapple listener reports.
	UMyCharacterMovement* ObservedMovement = nullptr;

	// Content that listens to the component's events and the controller's buffer events.
	UClass* ListenerClass()
	{
		// Built on the first call and shared afterwards. The handlers capture nothing, so they
		// reach a test's state only through Log() and ObservedMovement.
		static UClass* Class = FContentClassBuilder(UObject::StaticClass(), TEXT("BP_MovementListener_C"))
			.Body(TEXT("OnFire"), [](UObject*, void*) { Log().push_back("Fire"); })
			.Body(TEXT("OnGrapple"), [](UObject*, void*) {
				// A null ObservedMovement gives the plain text. The longer text appears only if
				// the grapple update had already set bWasHooked, which makes a wrong order visible
				// in the log.
				Log().push_back(ObservedMovement && ObservedMovement->bWasHooked ? "Grapple after the hook began" : "Grapple");
			})
			.Body(TEXT("OnFireAskAgain"), [](UObject*, void*) {
				Log().push_back("Fire");
				// Sets the request again while its own event is being raised. There is no null
				// check, so a test that binds this handler must set ObservedMovement before it
				// steps.
				ObservedMovement->SetReplicatedFire();
			})
			.Build();
		return Class;
	}

	UClass* ControllerClass()
	{
		static UClass* Class = FContentClassBuilder(AMyPlayerController::StaticClass(), TEXT("BP_HookController_C"))
			.Body(TEXT("OnDebugBuffer"), [](UObject*, void*) { Log().push_back("DebugBuffer"); })
			.Build();
		return Class;
	}

	// Reaches the protected hook the engine calls at the end of a step, for a component without owner.
	struct FHookAccess : UMyCharacterMovement
	{
		using UMyCharacterMovement::OnMovementUpdated;
	};
}

namespace
{
	// The local player's character of a standalone game or a listen server, with a content controller
	// and event listeners. (A dedicated server moves player characters only by their clients' moves.)
	struct FHookFixture
	{
		explicit FHookFixture(ENetMode NetMode = NM_Standalone)
			: Session(11)
			, Machine(NetMode == NM_Standalone ? Session.AddStandalone(60.f) : Session.AddMachine(NetMode, 60.f))
		{
			// Entries from earlier tests in the same process would otherwise fail the comparison
			// of the whole list.
			Log().clear();
			FMachineContent Content;
			Content.DefaultPawnClass = AMyCharacter::StaticClass();
			Content.PlayerControllerClass = ControllerClass();
			Content.PlayerStateClass = AMyPlayerState::StaticClass();
			Content.PlayerStartLocation = FVector(0.f, 0.f, 100.f);
			Machine.SetContent(Content);
			// The second vector is a half size: centre -50 plus 50 puts the top of the floor at Z
			// = 0, below the start point at Z = 100.
			Machine.AddBox(FVector(0.f, 0.f, -50.f), FVector(5000.f, 5000.f, 50.f));
			Machine.BeginPlay();
			// The pawn exists directly after BeginPlay, before any step has run, so a test can set
			// hook values and bindings ahead of the first movement step.
			Character = Machine.GetLocalPawn<AMyCharacter>();
			Movement = Cast<UMyCharacterMovement>(Character->GetCharacterMovement());
			Listener = NewObject<UObject>(GetTransientPackage(), ListenerClass());
		}
		~FHookFixture() { DestroyObjectImmediately(Listener); }

		// Handler must be one of the names ListenerClass() gives a body to, since the binding
		// finds the function by name.
		void Bind(FNameSignature& Event, const TCHAR* Handler)
		{
			FScriptDelegate Binding;
			Binding.BindUFunction(Listener, FName(Handler));
			Event.Add(Binding);
		}
		AMyPlayerController* Controller() const { return Cast<AMyPlayerController>(Character->Controller); }
		// One frame at the 60 Hz the machine was added with, which the tests count as one movement
		// step.
		void Step() { Session.RunFor(1.0 / 60.0); }

		// Must stay declared before Machine: members initialise in declaration order, and Machine
		// is bound to a reference that Session returns.
		FHeadlessSession Session;
		FMachine& Machine;
		AMyCharacter* Character;
		UMyCharacterMovement* Movement;
		UObject* Listener;
	};
}

TEST(MovementHooks, FireThenGrappleBothBeforeTheGrappleUpdate)
{
	FHookFixture Fixture;
	Fixture.Bind(Fixture.Movement->ReceivedFire, TEXT("OnFire"));
	Fixture.Bind(Fixture.Movement->ReceivedGrapple, TEXT("OnGrapple"));
	Fixture.Movement->hookedPoint = Fixture.Character->GetActorLocation() + FVector(0.f, 0.f, 1000.f);
	Fixture.Movement->grappleStretch = 100.f;
	Fixture.Movement->grappleMaxAngle = 360.f;
	// The grapple handler records whether the hook had begun when it ran.
	ObservedMovement = Fixture.Movement;
	Fixture.Movement->SetReplicatedFire();
	Fixture.Movement->SetReplicatedGrapple();
	Fixture.Movement->StartHookMovement();
	// StartHookMovement only asks for the hook. bWasHooked turns true when the grapple update runs
	// inside the step.
	EXPECT_FALSE(Fixture.Movement->bWasHooked);
	Fixture.Step();
	// The plain "Grapple" is the real check: the handler ran while bWasHooked was still false,
	// though it is true by the end of the same step.
	const std::vector<std::string> Expected = {"Fire", "Grapple"};
	EXPECT_EQ(Log(), Expected);
	EXPECT_FALSE(Fixture.Movement->bPendingFire);
	EXPECT_FALSE(Fixture.Movement->bPendingGrapple);
	EXPECT_TRUE(Fixture.Movement->bWasHooked);
	ObservedMovement = nullptr;
}

TEST(MovementHooks, AHandlerThatAsksAgainLosesThatRequest)
{
	FHookFixture Fixture;
	ObservedMovement = Fixture.Movement;
	Fixture.Bind(Fixture.Movement->ReceivedFire, TEXT("OnFireAskAgain"));
	Fixture.Movement->SetReplicatedFire();
	Fixture.Step();
	// The handler set the flag during the event, yet it is false here, so the clearing comes after
	// the event is raised.
	EXPECT_FALSE(Fixture.Movement->bPendingFire);
	// A second step shows that the repeated request is dropped and not merely put off; otherwise
	// the log would hold "Fire" twice.
	Fixture.Step();
	const std::vector<std::string> Expected = {"Fire"};
	EXPECT_EQ(Log(), Expected);
	ObservedMovement = nullptr;
}

TEST(MovementHooks, RequestsWithoutHandlersAreStillCleared)
{
	FHookFixture Fixture;
	Fixture.Movement->SetReplicatedFire();
	// Asking twice before a step leaves one flag set, and one step clears it.
	Fixture.Movement->SetReplicatedFire();
	Fixture.Movement->SetReplicatedGrapple();
	Fixture.Step();
	EXPECT_FALSE(Fixture.Movement->bPendingFire);
	EXPECT_FALSE(Fixture.Movement->bPendingGrapple);
}

TEST(MovementHooks, WithoutACharacterOwnerOnlyTheEventsRun)
{
	// No character owns this component and no machine steps it, so the test calls the hook by
	// hand. Naming the function through FHookAccess gets past its protected access, and the
	// pointer still applies to a plain UMyCharacterMovement.
	UMyCharacterMovement* Orphan = NewObject<UMyCharacterMovement>();
	Log().clear();
	UObject* Listener = NewObject<UObject>(GetTransientPackage(), ListenerClass());
	FScriptDelegate Binding;
	Binding.BindUFunction(Listener, FName(TEXT("OnFire")));
	Orphan->ReceivedFire.Add(Binding);
	Orphan->SetReplicatedFire();
	// Without this request bWasHooked would stay false in any case, and the last expectation would
	// prove nothing.
	Orphan->StartHookMovement();
	(Orphan->*(&FHookAccess::OnMovementUpdated))(0.1f, FVector::ZeroVector, FVector::ZeroVector);
	const std::vector<std::string> Expected = {"Fire"};
	EXPECT_EQ(Log(), Expected);
	EXPECT_FALSE(Orphan->bPendingFire);
	// No grapple update ran.
	EXPECT_FALSE(Orphan->bWasHooked);
	DestroyObjectImmediately(Listener);
	DestroyObjectImmediately(Orphan);
}

TEST(MovementHooks, AnAIControllerGetsTheGrappleUpdateButNoDispatchOrPing)
{
	FHookFixture Fixture;
	AMyPlayerController* Player = Fixture.Controller();
	// The player controller lets go of the character first but lives on, so its buffer and ping
	// time can still be read after the AI has taken over.
	Player->UnPossess();
	AAIController* AI = Fixture.Machine.GetWorld()->SpawnActor<AAIController>(FActorSpawnParameters());
	AI->Possess(Fixture.Character);
	Player->BufferedInputs.Add(FBufferedInput());
	Fixture.Movement->hookedPoint = Fixture.Character->GetActorLocation() + FVector(0.f, 0.f, 1000.f);
	Fixture.Movement->grappleStretch = 100.f;
	Fixture.Movement->grappleMaxAngle = 360.f;
	Fixture.Movement->StartHookMovement();
	// About sixty steps, each of which would be a chance to empty the player's buffer if dispatch
	// did not depend on the character's current controller.
	Fixture.Session.RunFor(1.0);
	EXPECT_TRUE(Fixture.Movement->bWasHooked);
	EXPECT_EQ(Player->BufferedInputs.Num(), 1);
	EXPECT_EQ(Player->LastPingCalcTime, 0.f);
}

class MovementHooksOnAServerOrStandalone : public testing::TestWithParam<ENetMode>
{
};

TEST_P(MovementHooksOnAServerOrStandalone, DispatchesButSendsNoPing)
{
	FHookFixture Fixture(GetParam());
	Fixture.Controller()->BufferedInputs.Add(FBufferedInput());
	// Two seconds is several times the half-second ping interval, so a ping would have been due.
	// The single "DebugBuffer" over some 120 steps shows that an input leaves the buffer once
	// dispatched.
	Fixture.Session.RunFor(2.0);
	const std::vector<std::string> Expected = {"DebugBuffer"};
	EXPECT_EQ(Log(), Expected);
	EXPECT_EQ(Fixture.Controller()->BufferedInputs.Num(), 0);
	// The ping send writes LastPingCalcTime before it sends; it never ran.
	EXPECT_EQ(Fixture.Controller()->LastPingCalcTime, 0.f);
}

INSTANTIATE_TEST_SUITE_P(Machines, MovementHooksOnAServerOrStandalone, testing::Values(NM_Standalone, NM_ListenServer),
	[](const testing::TestParamInfo<ENetMode>& Info) { return std::string(Info.param == NM_Standalone ? "Standalone" : "ListenServer"); });

TEST(MovementHooks, EveryMovementStepRecordsOnePosition)
{
	FHookFixture Fixture;
	// A wide age window keeps pruning out of this step, so the count must rise by exactly one.
	Fixture.Character->MaxSavedPositionAge = 100.f;
	const int32 Before = Fixture.Character->SavedPositions.Num();
	// The input makes the character move during the step, so the position check below tells a
	// record taken after the move from one taken before it.
	Fixture.Character->AddMovementInput(FVector(1.f, 0.f, 0.f));
	Fixture.Step();
	ASSERT_EQ(Fixture.Character->SavedPositions.Num(), Before + 1);
	const FSavedPosition& Newest = Fixture.Character->SavedPositions.Last();
	EXPECT_EQ(Newest.Position, Fixture.Character->GetActorLocation());
	EXPECT_EQ(Newest.Time, Fixture.Machine.GetWorld()->GetTimeSeconds());
	EXPECT_EQ(Newest.Rotation, Fixture.Character->GetControlRotation());
}
