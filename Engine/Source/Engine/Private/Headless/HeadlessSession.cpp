// The headless session: machines made of a game instance and its world, stepped on one session clock.
#include "Headless/HeadlessSession.h"
#include "Engine/EngineStartup.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/Pawn.h"
#include "Components/BoxComponent.h"
#include "UObject/Package.h"

// Picks whichever machine is due next, moves the shared clock to that frame's time, runs the
// network hooks and ticks that machine alone. A machine makes its game instance and world on first
// need, so content can still be given after construction. BeginPlay then spawns a game mode unless
// the machine is a client, starts the world, and logs in a local player on standalone machines and
// listen servers. Content is fixed once play begins, and the game instance class already once the
// world exists.
FMachine::FMachine(FHeadlessSession& InSession, int32 InIndex, ENetMode InNetMode, float InFrameRateHz)
	: Session(InSession)
	, Index(InIndex)
	, NetMode(InNetMode)
	, FrameRateHz(InFrameRateHz > 0.f ? InFrameRateHz : 60.f)
	, FrameDeltaSeconds((float)(1.0 / (double)FrameRateHz))
	, StartTime(InSession.GetTime())
{
}

// The world is still there while the game instance shuts down, and the game instance object
// outlives the world that points to it. A machine that never made a world has nothing to tear
// down.
FMachine::~FMachine()
{
	if (GameInstance)
	{
		GameInstance->Shutdown();
	}
	if (World)
	{
		World->DestroyWorld(false);
		World = nullptr;
	}
	if (GameInstance)
	{
		DestroyObjectImmediately(GameInstance);
		GameInstance = nullptr;
	}
}

// Builds both objects on the first call and returns at once afterwards, so GetWorld, AddBox,
// BeginPlay and Tick can call it in any order.
void FMachine::EnsureWorld()
{
	if (World)
	{
		return;
	}
	FEngineStartup::Start();
	UClass* GameInstanceClass = Content.GameInstanceClass.Get() ? Content.GameInstanceClass.Get() : UGameInstance::StaticClass();
	GameInstance = NewObject<UGameInstance>(GetTransientPackage(), GameInstanceClass);
	World = UWorld::CreateWorld(EWorldType::Game, false);
	// The net mode and the links in both directions are set before Init, so that code run from
	// Init already finds them.
	World->NetMode = NetMode;
	World->SetGameInstance(GameInstance);
	GameInstance->SetWorld(World);
	GameInstance->Init();
}

UWorld* FMachine::GetWorld()
{
	EnsureWorld();
	return World;
}

UGameInstance* FMachine::GetGameInstance()
{
	EnsureWorld();
	return GameInstance;
}

// Does not make the world, unlike GetWorld. It answers null before the world exists and on
// clients, for which BeginPlay spawns no game mode.
AGameModeBase* FMachine::GetGameMode() const
{
	return World ? World->GetAuthGameMode() : nullptr;
}

void FMachine::SetContent(const FMachineContent& InContent)
{
	// BeginPlay copies the class overrides into the game mode, so classes given later would go
	// unused.
	checkf(!bBegunPlay, TEXT("Content must be given before the machine begins play"));
	// The game instance is built together with the world. After that, new content is accepted only
	// if it names the same game instance class; its other fields may still differ.
	checkf(!World || InContent.GameInstanceClass.Get() == Content.GameInstanceClass.Get(),
		TEXT("The game instance class must be given before the machine's world is made"));
	Content = InContent;
}

AActor* FMachine::AddBox(const FVector& Location, const FVector& HalfExtent, const FRotator& Rotation, const TArray<FName>& Tags)
{
	EnsureWorld();
	FActorSpawnParameters SpawnInfo;
	// A box that overlaps something already in the world must still be spawned.
	SpawnInfo.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	AActor* Box = World->SpawnActor<AActor>(SpawnInfo);
	if (!Box)
	{
		return nullptr;
	}
	UBoxComponent* Shape = NewObject<UBoxComponent>(Box, FName(TEXT("Box")));
	Shape->SetBoxExtent(HalfExtent);
	Shape->SetCollisionProfileName(FName(TEXT("BlockAll")));
	// The actor's transform lives in its root component, so the shape becomes the root before the
	// location is set. Registering last brings it into the world with its final size, profile and
	// place.
	Box->SetRootComponent(Shape);
	Box->SetActorLocationAndRotation(Location, Rotation);
	Shape->RegisterComponent();
	Box->Tags = Tags;
	return Box;
}

void FMachine::BeginPlay()
{
	if (bBegunPlay)
	{
		return;
	}
	EnsureWorld();
	// Set before anything is spawned, so a nested call returns early and SetContent is already
	// closed while play starts.
	bBegunPlay = true;
	if (NetMode != NM_Client)
	{
		UClass* GameModeClass = Content.GameModeClass.Get() ? Content.GameModeClass.Get() : AGameModeBase::StaticClass();
		FActorSpawnParameters SpawnInfo;
		SpawnInfo.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
		AGameModeBase* GameMode = World->SpawnActor<AGameModeBase>(GameModeClass, SpawnInfo);
		check(GameMode);
		// The machine's content overrides the classes the game mode names.
		if (Content.PlayerControllerClass.Get())
		{
			GameMode->PlayerControllerClass = Content.PlayerControllerClass;
		}
		if (Content.PlayerStateClass.Get())
		{
			GameMode->PlayerStateClass = Content.PlayerStateClass;
		}
		if (Content.DefaultPawnClass.Get())
		{
			GameMode->DefaultPawnClass = Content.DefaultPawnClass;
		}
		// LoginLocalPlayer finds the game mode through the world, so this must come before it, and
		// before the world begins play.
		World->AuthorityGameMode = GameMode;
	}
	World->BeginPlay();
	if (NetMode == NM_Standalone || NetMode == NM_ListenServer)
	{
		LoginLocalPlayer();
	}
}

APlayerController* FMachine::LoginLocalPlayer()
{
	AGameModeBase* GameMode = GetGameMode();
	if (!GameMode)
	{
		return nullptr;
	}
	// No remote machine has authority over the local player's controller: a simulated remote role.
	APlayerController* PlayerController = GameMode->SpawnPlayerController(ROLE_SimulatedProxy, Content.PlayerStartLocation, Content.PlayerStartRotation);
	if (!PlayerController)
	{
		return nullptr;
	}
	GameMode->PostLogin(PlayerController);
	GameMode->RestartPlayerAtTransform(PlayerController, FTransform(Content.PlayerStartRotation, Content.PlayerStartLocation));
	// Recorded last: during the first login, GetLocalPlayerController still answers null to code
	// run from PostLogin or the restart.
	LocalPlayerController = PlayerController;
	return PlayerController;
}

APlayerController* FMachine::GetLocalPlayerController() const
{
	if (APlayerController* PlayerController = LocalPlayerController.Get())
	{
		return PlayerController;
	}
	// A client's player controller is the one its server sent; a dedicated server has none.
	return (World && NetMode == NM_Client) ? World->GetFirstPlayerController() : nullptr;
}

APawn* FMachine::GetLocalPawn() const
{
	APlayerController* PlayerController = GetLocalPlayerController();
	return PlayerController ? PlayerController->GetPawn() : nullptr;
}

void FMachine::Tick()
{
	EnsureWorld();
	if (InputCallback)
	{
		// Input comes before the world tick, so it acts in the same frame.
		InputCallback(*this, FrameDeltaSeconds);
	}
	World->Tick(LEVELTICK_All, FrameDeltaSeconds);
	++NumFramesTicked;
}

// With a start time of 2 and 60 Hz, the first frame is due at 2 + 1/60; after 59 ticks the next is
// due at 3.
double FMachine::GetNextFrameTime() const
{
	// From the frame count, not a running sum, so frame times never drift.
	return StartTime + (double)(NumFramesTicked + 1) / (double)FrameRateHz;
}

FHeadlessSession::FHeadlessSession(uint32 InSeed)
	: Seed(InSeed)
{
	FEngineStartup::Start();
}

FHeadlessSession::~FHeadlessSession()
{
	// The last added first: clients go before the servers they were built on.
	while (Machines.Num() > 0)
	{
		Machines.Pop();
	}
}

FMachine& FHeadlessSession::AddStandalone(float FrameRateHz)
{
	return AddMachine(NM_Standalone, FrameRateHz);
}

FMachine& FHeadlessSession::AddMachine(ENetMode NetMode, float FrameRateHz)
{
	// The index is taken before the array grows, so it equals the machine's position. The array
	// holds pointers, so references returned earlier stay valid as machines are added.
	Machines.Add(TUniquePtr<FMachine>(new FMachine(*this, Machines.Num(), NetMode, FrameRateHz)));
	return *Machines.Last();
}

// Frames due exactly at EndTime still run. With machine A at 60 Hz and B at 30 Hz, added in that
// order at time 0, running to 0.05 ticks A, A, B, A.
void FHeadlessSession::RunUntil(double EndTime)
{
	for (;;)
	{
		FMachine* Next = nullptr;
		double NextTime = EndTime;
		for (const TUniquePtr<FMachine>& Machine : Machines)
		{
			const double FrameTime = Machine->GetNextFrameTime();
			// Strictly earlier wins, so that machines due at the same time go in the order they were added.
			if (FrameTime <= EndTime && (!Next || FrameTime < NextTime))
			{
				Next = Machine.Get();
				NextTime = FrameTime;
			}
		}
		if (!Next)
		{
			break;
		}
		Now = NextTime;
		// Hooks run before every machine frame, so two machines due at the same time make them run
		// twice with the same time.
		for (const FNetworkHook& Hook : NetworkHooks)
		{
			Hook(Now);
		}
		Next->Tick();
	}
	// The clock ends at EndTime even when the last frame came earlier or no machine was due.
	Now = EndTime;
}

void FHeadlessSession::RunFor(double Seconds)
{
	RunUntil(Now + (Seconds > 0.0 ? Seconds : 0.0));
}

void FHeadlessSession::StepFrames(int32 NumFrames)
{
	if (Machines.Num() == 0 || NumFrames <= 0)
	{
		return;
	}
	const FMachine& First = *Machines[0];
	// The same formula as GetNextFrameTime, so the last wanted frame falls exactly on the end time
	// and is included. With 10 frames ticked at 60 Hz from time 0, five more end at 15/60 = 0.25.
	// Other machines run as many frames as fit.
	const double EndTime = First.StartTime + (double)(First.NumFramesTicked + NumFrames) / (double)First.FrameRateHz;
	RunUntil(EndTime);
}
