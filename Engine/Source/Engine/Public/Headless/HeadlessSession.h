// The front door through which tests, benchmarks and the headless game run machines: a session holds
// machines (a game instance with its world each) and steps them deterministically, each at its own frame
// rate, on one session clock.
//
// Networked machines: a machine has a net mode and its world a NetDriver slot (UWorld::NetDriver), both
// set by whoever builds networked machines on AddMachine (AddServer/AddClient). Between machine frames
// the session runs its network hooks (AddNetworkHook) with the session time, which is where simulated
// links deliver what is due. A machine begins play with a local player only when it is standalone or a
// listen server; a client's player comes from its server.
#pragma once

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"
#include "Templates/UniquePtr.h"
#include "Templates/Casts.h"
#include "UObject/WeakObjectPtr.h"
#include "Engine/EngineBaseTypes.h"

class AActor;
class AGameModeBase;
class APawn;
class APlayerController;
class APlayerState;
class FHeadlessSession;
class UGameInstance;
class UWorld;
class FInProcessLinkPair;
struct FLinkSettings;
struct FSessionNetwork;

// What a machine's content names, before it begins play. Null classes keep the engine's defaults (the
// game mode's own choices for the player's classes).
struct FMachineContent
{
	TSubclassOf<UGameInstance> GameInstanceClass;
	TSubclassOf<AGameModeBase> GameModeClass;
	TSubclassOf<APlayerController> PlayerControllerClass;
	TSubclassOf<APlayerState> PlayerStateClass;
	TSubclassOf<APawn> DefaultPawnClass;
	// Where the local player's pawn is spawned.
	FVector PlayerStartLocation = FVector(0.f, 0.f, 0.f);
	FRotator PlayerStartRotation = FRotator(0.f, 0.f, 0.f);
};

class ENGINE_API FMachine
{
public:
	// Called each frame before the world ticks, with the frame's delta: the local player's input.
	typedef TFunction<void(FMachine& Machine, float DeltaSeconds)> FInputCallback;

	FMachine(FHeadlessSession& InSession, int32 InIndex, ENetMode InNetMode, float InFrameRateHz);
	~FMachine();
	FMachine(const FMachine&) = delete;
	FMachine& operator=(const FMachine&) = delete;

	// The game instance and world are made on first use, from the content's game instance class.
	UWorld* GetWorld();
	UGameInstance* GetGameInstance();
	template<class T> T* GetGameInstance() { return Cast<T>(GetGameInstance()); }
	ENetMode GetNetMode() const { return NetMode; }
	AGameModeBase* GetGameMode() const;
	template<class T> T* GetGameMode() const { return Cast<T>(GetGameMode()); }
	FHeadlessSession& GetSession() const { return Session; }
	int32 GetIndex() const { return Index; }

	// Before begin play. The game instance class counts only if given before the world exists.
	void SetContent(const FMachineContent& InContent);
	const FMachineContent& GetContent() const { return Content; }

	// Static level geometry: an actor with a box root (WorldStatic, blocking every channel), HalfExtent
	// in cm, carrying Tags (e.g. "Wall").
	AActor* AddBox(const FVector& Location, const FVector& HalfExtent, const FRotator& Rotation = FRotator(0.f, 0.f, 0.f),
		const TArray<FName>& Tags = TArray<FName>());

	// Spawns the game mode (server and standalone), begins play and, standalone or on a listen server,
	// logs in the local player: its controller, player state and pawn at the content's player start.
	void BeginPlay();
	bool HasBegunPlay() const { return bBegunPlay; }

	APlayerController* GetLocalPlayerController() const;
	template<class T> T* GetLocalPlayerController() const { return Cast<T>(GetLocalPlayerController()); }
	APawn* GetLocalPawn() const;
	template<class T> T* GetLocalPawn() const { return Cast<T>(GetLocalPawn()); }

	void SetInputCallback(FInputCallback InCallback) { InputCallback = MoveTemp(InCallback); }

	// One frame: the input callback, then the world's tick with the frame delta.
	void Tick();
	float GetFrameDeltaSeconds() const { return FrameDeltaSeconds; }
	float GetFrameRateHz() const { return FrameRateHz; }
	int64 GetNumFramesTicked() const { return NumFramesTicked; }
	// Session time of this machine's next frame.
	double GetNextFrameTime() const;

private:
	friend class FHeadlessSession;

	void EnsureWorld();
	APlayerController* LoginLocalPlayer();

	FHeadlessSession& Session;
	int32 Index;
	ENetMode NetMode;
	float FrameRateHz;
	float FrameDeltaSeconds;
	// Session time when the machine was added; frame N comes at StartTime + N / FrameRateHz.
	double StartTime;
	int64 NumFramesTicked = 0;
	FMachineContent Content;
	UGameInstance* GameInstance = nullptr;
	UWorld* World = nullptr;
	TWeakObjectPtr<APlayerController> LocalPlayerController;
	FInputCallback InputCallback;
	bool bBegunPlay = false;
};

class ENGINE_API FHeadlessSession
{
public:
	// Run between machine frames with the session time, before the next frame's machine ticks.
	typedef TFunction<void(double SessionTimeSeconds)> FNetworkHook;

	// The seed is the only source of randomness a session's machines and links may draw from.
	explicit FHeadlessSession(uint32 InSeed);
	~FHeadlessSession();
	FHeadlessSession(const FHeadlessSession&) = delete;
	FHeadlessSession& operator=(const FHeadlessSession&) = delete;

	FMachine& AddStandalone(float FrameRateHz = 60.f);
	// Any kind of machine: the building block of networked machines, which also set up its net driver.
	FMachine& AddMachine(ENetMode NetMode, float FrameRateHz);
	void AddNetworkHook(FNetworkHook Hook) { NetworkHooks.Add(MoveTemp(Hook)); }

	// Networked machines (HeadlessNetworking.cpp): a server listening from the start, and clients
	// joined to it over simulated links that run on the session clock.
	FMachine& AddServer(ENetMode NetMode, float FrameRateHz = 60.f);
	FMachine& AddClient(FMachine& Server, const FLinkSettings& Link, float FrameRateHz = 60.f);
	FMachine& AddClient(FMachine& Server, const FLinkSettings& ClientToServer, const FLinkSettings& ServerToClient, float FrameRateHz = 60.f);
	// The link between a client and its server; null for a machine without one.
	FInProcessLinkPair* FindLink(const FMachine& Client);

	// Runs every machine frame due within the next Seconds of session time, in time order; machines
	// whose frames fall at the same time tick in the order they were added.
	void RunFor(double Seconds);
	// Runs until the first machine has ticked NumFrames more frames (and every frame due by then).
	void StepFrames(int32 NumFrames);

	double GetTime() const { return Now; }
	uint32 GetSeed() const { return Seed; }
	int32 GetNumMachines() const { return Machines.Num(); }
	FMachine& GetMachine(int32 InIndex) { return *Machines[InIndex]; }

private:
	void RunUntil(double EndTime);

	FSessionNetwork& GetNetwork();

	uint32 Seed;
	double Now = 0.0;
	TArray<TUniquePtr<FMachine>> Machines;
	TArray<FNetworkHook> NetworkHooks;
	// The links of networked machines; made by the first AddClient.
	TSharedPtr<FSessionNetwork> Network;
};
