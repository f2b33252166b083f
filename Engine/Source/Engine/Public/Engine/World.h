// A world: the actors of one machine's game, its game time, net mode, timers, frame tick and collision
// queries.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Templates/SubclassOf.h"
#include "Templates/Casts.h"
#include "Math/Transform.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "CollisionQueryParams.h"
#include "World.generated.h"

class AActor;
class APawn;
class AController;
class APlayerController;
class AGameModeBase;
class AWorldSettings;
class UNetDriver;
class UDemoNetDriver;
class UGameInstance;
class ULevel;
class UPackage;
class UPrimitiveComponent;
class FTimerManager;

typedef TArray<TWeakObjectPtr<APawn>>::TConstIterator FConstPawnIterator;
typedef TArray<TWeakObjectPtr<AController>>::TConstIterator FConstControllerIterator;
typedef TArray<TWeakObjectPtr<APlayerController>>::TConstIterator FConstPlayerControllerIterator;

namespace EWorldType
{
	enum Type
	{
		None,
		Game,
		Editor,
		PIE,
		EditorPreview,
		GamePreview,
		Inactive,
	};
}

struct ENGINE_API FActorSpawnParameters
{
	FActorSpawnParameters();

	// None makes a unique name. A name already taken in the world refuses the spawn.
	FName Name;
	// Values are copied from this actor instead of the class defaults; it must be of the spawned class.
	AActor* Template;
	AActor* Owner;
	APawn* Instigator;
	// There are no streaming levels: every actor lives in the world itself.
	ULevel* OverrideLevel;
	// Undefined uses the spawned class's SpawnCollisionHandlingMethod.
	ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride;

private:
	friend class UNetDriver;
	friend class UPackageMapClient;
	// A client's copy of a server actor: roles are exchanged and BeginPlay waits for PostNetInit.
	uint16 bRemoteOwned : 1;

public:
	bool IsRemoteOwned() const { return bRemoteOwned; }

	// Turns the collision handling methods that may refuse into ones that always spawn, and lets a
	// template of another class fall back to the class defaults.
	uint16 bNoFail : 1;
	// The caller finishes the spawn with FinishSpawning: until then no PostInitializeComponents, no BeginPlay.
	uint16 bDeferConstruction : 1;
	uint16 bAllowDuringConstructionScript : 1;
	EObjectFlags ObjectFlags;
};

DECLARE_MULTICAST_DELEGATE_OneParam(FOnActorSpawned, AActor*);
DECLARE_MULTICAST_DELEGATE_OneParam(FOnActorDestroyed, AActor*);

UCLASS()
class ENGINE_API UWorld : public UObject
{
	GENERATED_BODY()
public:
	UWorld(const FObjectInitializer& ObjectInitializer);
	virtual ~UWorld();

	DECLARE_EVENT_OneParam(UWorld, FOnNetTickEvent, float)
	DECLARE_EVENT(UWorld, FOnTickFlushEvent)

	// A new world with its world settings actor, not yet playing.
	static UWorld* CreateWorld(EWorldType::Type InWorldType, bool bInformEngineOfWorld, FName WorldName = NAME_None, UPackage* InWorldPackage = nullptr,
		bool bAddToRoot = true);
	// Ends play for every actor, releases them and destroys the world object.
	void DestroyWorld(bool bInformEngineOfWorld, UWorld* NewWorld = nullptr);

	// Game time in seconds since begin play: stopped while paused, scaled by time dilation.
	float GetTimeSeconds() const { return TimeSeconds; }
	// Like game time, but not stopped while paused.
	float GetUnpausedTimeSeconds() const { return UnpausedTimeSeconds; }
	// Wall time of the machine's frames: neither paused nor dilated.
	float GetRealTimeSeconds() const { return RealTimeSeconds; }
	float GetAudioTimeSeconds() const { return AudioTimeSeconds; }
	// The dilated delta of the current frame.
	float GetDeltaSeconds() const { return DeltaTimeSeconds; }
	float TimeSince(float Time) const { return GetTimeSeconds() - Time; }
	// Paused while the world settings name a pauser.
	bool IsPaused() const;

	ENetMode GetNetMode() const { return NetMode; }
	bool IsNetMode(ENetMode Mode) const { return NetMode == Mode; }
	bool IsServer() const { return NetMode != NM_Client; }
	bool IsGameWorld() const { return WorldType == EWorldType::Game || WorldType == EWorldType::PIE || WorldType == EWorldType::GamePreview; }
	UGameInstance* GetGameInstance() const { return OwningGameInstance; }
	template<class T> T* GetGameInstance() const { return Cast<T>(OwningGameInstance); }
	void SetGameInstance(UGameInstance* NewGI) { OwningGameInstance = NewGI; }
	AWorldSettings* GetWorldSettings(bool bCheckStreamingPersistent = false, bool bChecked = true) const;
	FTimerManager& GetTimerManager() const;
	// Only the authority (server or standalone) has a game mode.
	AGameModeBase* GetAuthGameMode() const { return AuthorityGameMode; }
	template<class T> T* GetAuthGameMode() const { return Cast<T>(AuthorityGameMode); }
	UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

	// Spawning. A null or abstract class, a non-actor class, a name in use, or a refused collision check
	// gives null. Unless deferred the actor is placed, its components registered and initialised, and,
	// once the world has begun play, its BeginPlay has run (which starts its InitialLifeSpan).
	AActor* SpawnActor(UClass* InClass, FVector const* Location = nullptr, FRotator const* Rotation = nullptr,
		const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	AActor* SpawnActor(UClass* Class, FTransform const* Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	// The transform is where the root goes, whatever relative transform the class gives its root.
	AActor* SpawnActorAbsolute(UClass* Class, FTransform const& AbsoluteTransform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());

	template<class T>
	T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(T::StaticClass(), nullptr, nullptr, SpawnParameters));
	}
	template<class T>
	T* SpawnActor(FVector const& Location, FRotator const& Rotation, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters));
	}
	template<class T>
	T* SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, nullptr, nullptr, SpawnParameters));
	}
	template<class T>
	T* SpawnActor(UClass* Class, FVector const& Location, FRotator const& Rotation, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, &Location, &Rotation, SpawnParameters));
	}
	template<class T>
	T* SpawnActor(UClass* Class, FTransform const& Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, &Transform, SpawnParameters));
	}
	template<class T>
	T* SpawnActorDeferred(UClass* Class, FTransform const& Transform, AActor* Owner = nullptr, APawn* Instigator = nullptr,
		ESpawnActorCollisionHandlingMethod CollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined)
	{
		FActorSpawnParameters SpawnParameters;
		SpawnParameters.SpawnCollisionHandlingOverride = CollisionHandlingOverride;
		SpawnParameters.Owner = Owner;
		SpawnParameters.Instigator = Instigator;
		SpawnParameters.bDeferConstruction = true;
		return Class ? Cast<T>(SpawnActor(Class, &Transform, SpawnParameters)) : nullptr;
	}

	// Ends play (Destroyed, EndPlay), takes the actor out of the world and marks it pending kill at once;
	// its memory is released at the end of the frame. A machine that lacks authority over the actor may
	// not destroy it unless bNetForce. The world settings actor cannot be destroyed.
	bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);

	// Whether the actor's root shape at that place would overlap blocking geometry of other actors, and
	// the move that would get it out.
	bool EncroachingBlockingGeometry(AActor* TestActor, FVector TestLocation, FRotator TestRotation, FVector* ProposedAdjustment = nullptr);
	// Moves TestLocation out of blocking geometry if it can; false when no free spot was found nearby.
	bool FindTeleportSpot(AActor* TestActor, FVector& TestLocation, FRotator TestRotation);

	// Pawns in the order they were initialised. An entry of a destroyed pawn resolves to null until the
	// end of the frame in which it was destroyed; then it leaves the list.
	FConstPawnIterator GetPawnIterator() const { return PawnList.CreateConstIterator(); }
	int32 GetNumPawns() const { return PawnList.Num(); }
	void AddPawn(APawn* Pawn);
	void RemovePawn(APawn* Pawn);
	FConstControllerIterator GetControllerIterator() const { return ControllerList.CreateConstIterator(); }
	int32 GetNumControllers() const { return ControllerList.Num(); }
	FConstPlayerControllerIterator GetPlayerControllerIterator() const { return PlayerControllerList.CreateConstIterator(); }
	int32 GetNumPlayerControllers() const { return PlayerControllerList.Num(); }
	void AddController(AController* Controller);
	void RemoveController(AController* Controller);
	APlayerController* GetFirstPlayerController() const;
	template<class T> T* GetFirstPlayerController() const { return Cast<T>(GetFirstPlayerController()); }

	// Called by the engine's net code; the stand-in has no other use for them.
	void AddNetworkActor(AActor* Actor) { (void)Actor; }
	FDelegateHandle AddOnActorSpawnedHandler(const FOnActorSpawned::FDelegate& InHandler) { return OnActorSpawned.Add(InHandler); }
	void RemoveOnActorSpawnedHandler(FDelegateHandle InHandle) { OnActorSpawned.Remove(InHandle); }
	// Broadcast from DestroyActor after EndPlay, while the actor is still readable.
	FDelegateHandle AddOnActorDestroyedHandler(const FOnActorDestroyed::FDelegate& InHandler) { return OnActorDestroyed.Add(InHandler); }
	void RemoveOnActorDestroyedHandler(FDelegateHandle InHandle) { OnActorDestroyed.Remove(InHandle); }

	// Begins play: resets the clocks to 0 and dispatches BeginPlay to every actor, through the game mode
	// when there is one.
	void BeginPlay();
	bool HasBegunPlay() const { return bBegunPlay; }
	bool AreActorsInitialized() const { return true; }

	// One frame: time (dilated, clamped, stopped while paused), the net driver's dispatch, the tick
	// functions by tick group (only those that tick even when paused, with LEVELTICK_PauseTick, in a
	// paused world), the timers, the net driver's flush, and last the memory of actors destroyed.
	void Tick(ELevelTick TickType, float DeltaSeconds);
	bool IsInTick() const { return bInTick; }
	uint64 GetFrameCounter() const { return FrameCounter; }

	// The net driver's hooks: dispatch (receive) before the actors tick, flush (send) after the timers.
	FOnNetTickEvent& OnTickDispatch() { return TickDispatchEvent; }
	FOnTickFlushEvent& OnPostTickDispatch() { return PostTickDispatchEvent; }
	FOnNetTickEvent& OnTickFlush() { return TickFlushEvent; }
	FOnTickFlushEvent& OnPostTickFlush() { return PostTickFlushEvent; }

	// Collision queries against the primitives of the world's actors (boxes, spheres, upright capsules).
	// A primitive takes part when its query collision is on, it is not ignored by Params, and both the
	// query's response to its object type and its response to TraceChannel are Block. The nearest
	// blocking hit wins; among equal ones the first registered. OutHit.Time is 1 when nothing was hit.
	bool LineTraceTestByChannel(const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool LineTraceSingleByChannel(struct FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	// Boxes sweep with Rot; spheres and capsules stay upright whatever Rot. A shape of (nearly) zero size
	// is traced as a line.
	bool SweepTestByChannel(const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool SweepSingleByChannel(struct FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	// Whether the shape at Pos overlaps any blocking primitive; touching is not overlapping.
	bool OverlapBlockingTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;

	// Game time, seconds (see GetTimeSeconds).
	float TimeSeconds;
	float UnpausedTimeSeconds;
	float RealTimeSeconds;
	float AudioTimeSeconds;
	float DeltaTimeSeconds;

	// Set by whoever gives the world its network: the standalone default, or the mode of its net driver.
	ENetMode NetMode;
	TEnumAsByte<EWorldType::Type> WorldType;
	UGameInstance* OwningGameInstance;
	// Spawned by the machine before play begins, on the server and standalone only.
	AGameModeBase* AuthorityGameMode;
	UNetDriver* NetDriver;
	UDemoNetDriver* DemoNetDriver;
	bool bBegunPlay;

private:
	friend class UPrimitiveComponent;
	template<class> friend class TActorIterator;

	void RegisterPrimitive(UPrimitiveComponent* Primitive);
	void UnregisterPrimitive(UPrimitiveComponent* Primitive);
	void ReleaseDestroyedActors();
	void RunTickFunctions(ELevelTick TickType, float DeltaSeconds, bool bPausedFrame);
	// The queries share one walk over the primitives; this is it (see WorldCollision.cpp). A moving
	// component may ignore shapes it starts inside when its move leads out of them.
	bool SweepNearest(struct FHitResult* OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& Shape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam,
		bool bIgnoreOverlapsMovingOut = false) const;

	// Actors in spawn order; destroyed ones leave at once.
	TArray<AActor*> Actors;
	// Destroyed this frame: pending kill, released at the end of the frame.
	TArray<AActor*> ActorsPendingRelease;
	// Registered primitives in registration order: the order queries visit them in.
	TArray<UPrimitiveComponent*> Primitives;
	TArray<TWeakObjectPtr<APawn>> PawnList;
	TArray<TWeakObjectPtr<AController>> ControllerList;
	TArray<TWeakObjectPtr<APlayerController>> PlayerControllerList;
	AWorldSettings* WorldSettings;
	FTimerManager* TimerManager;
	FOnNetTickEvent TickDispatchEvent;
	FOnTickFlushEvent PostTickDispatchEvent;
	FOnNetTickEvent TickFlushEvent;
	FOnTickFlushEvent PostTickFlushEvent;
	FOnActorSpawned OnActorSpawned;
	FOnActorDestroyed OnActorDestroyed;
	uint64 FrameCounter;
	bool bInTick;
	bool bIsTearingDown;
};
