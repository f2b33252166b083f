// Worlds: creation and teardown, the actor, pawn and controller lists, spawning and destroying actors,
// the clocks and begin play. The frame tick is in WorldTick.cpp, the collision queries in WorldCollision.cpp.
#include "Engine/World.h"
#include "Engine/GameInstance.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/WorldSettings.h"
#include "GameFramework/PlayerState.h"
#include "Components/PrimitiveComponent.h"
#include "TimerManager.h"
#include "UObject/Package.h"

namespace
{
// Spawn collision tests use the shape shrunk by this much, so an actor resting on a floor does not
// count as inside it.
constexpr float EncroachEpsilon = 0.15f;
// Added to each push out of geometry, so the pushed shape clears the surface rather than touching it.
constexpr float EncroachAdjustPadding = 0.125f;
// Caps the spots FindTeleportSpot tests, since pushes between facing walls could go back and forth
// for good.
constexpr int32 MaxTeleportSpotIterations = 4;

// Drops entries whose object is no longer valid. The lists hold weak pointers, so until then a
// stale entry reads as null rather than dangling.
template<class T>
void RemoveStale(TArray<TWeakObjectPtr<T>>& List)
{
	List.RemoveAll([](const TWeakObjectPtr<T>& Entry) { return !Entry.IsValid(); });
}
} // namespace

// Undefined collision handling defers to the template's own method when the actor is spawned.
FActorSpawnParameters::FActorSpawnParameters()
	: Name(NAME_None)
	, Template(nullptr)
	, Owner(nullptr)
	, Instigator(nullptr)
	, OverrideLevel(nullptr)
	, SpawnCollisionHandlingOverride(ESpawnActorCollisionHandlingMethod::Undefined)
	, bRemoteOwned(false)
	, bNoFail(false)
	, bDeferConstruction(false)
	, bAllowDuringConstructionScript(false)
	, ObjectFlags(RF_Transactional)
{
}

UWorld::UWorld(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	NetMode = NM_Standalone;
	WorldType = EWorldType::None;
	// The class default object is a template and runs no timers, so no manager is made for it.
	if (!HasAnyFlags(RF_ClassDefaultObject))
	{
		TimerManager = new FTimerManager();
	}
}

UWorld::~UWorld()
{
	delete TimerManager;
	TimerManager = nullptr;
}

UWorld* UWorld::CreateWorld(EWorldType::Type InWorldType, bool bInformEngineOfWorld, FName WorldName, UPackage* InWorldPackage, bool bAddToRoot)
{
	(void)bInformEngineOfWorld;
	(void)bAddToRoot;
	UWorld* NewWorld = NewObject<UWorld>(InWorldPackage ? static_cast<UObject*>(InWorldPackage) : GetTransientPackage(),
		WorldName.IsNone() ? MakeUniqueObjectName(GetTransientPackage(), UWorld::StaticClass(), FName(TEXT("World"))) : WorldName);
	NewWorld->WorldType = InWorldType;
	FActorSpawnParameters SpawnInfo;
	// The settings actor must exist whatever is around it, so collision may not refuse it.
	SpawnInfo.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	SpawnInfo.Name = FName(TEXT("WorldSettings"));
	NewWorld->WorldSettings = NewWorld->SpawnActor<AWorldSettings>(SpawnInfo);
	return NewWorld;
}

void UWorld::DestroyWorld(bool bInformEngineOfWorld, UWorld* NewWorld)
{
	(void)bInformEngineOfWorld;
	(void)NewWorld;
	// Set before the actors end play: from here SpawnActor refuses, so end-play code cannot add
	// actors to a dying world, and the checked GetWorldSettings accepts null.
	bIsTearingDown = true;
	// Players leave first, so their pawns and player states still exist while they log out.
	const TArray<AActor*> Remaining = Actors;
	// Walking a copy keeps the loop steady if ending play destroys actors; the last added go
	// first. This loop finishes before the next one unregisters anything, so actors can still use
	// each other's components.
	for (int32 Index = Remaining.Num() - 1; Index >= 0; --Index)
	{
		AActor* Actor = Remaining[Index];
		if (!Actor->IsPendingKill())
		{
			Actor->RouteEndPlay(EEndPlayReason::Quit);
		}
	}
	for (AActor* Actor : Remaining)
	{
		if (!Actor->IsPendingKill())
		{
			Actor->UnregisterAllComponents();
			Actor->MarkPendingKill();
			ActorsPendingRelease.Add(Actor);
		}
	}
	Actors.Reset();
	WorldSettings = nullptr;
	AuthorityGameMode = nullptr;
	// Frees the actors gathered above while the world still exists. The world itself goes last,
	// and no member may be touched after that.
	ReleaseDestroyedActors();
	DestroyObjectImmediately(this);
}

bool UWorld::IsPaused() const
{
	// Asked without the check, so a world with no settings counts as not paused.
	const AWorldSettings* Info = GetWorldSettings(false, false);
	return Info && Info->Pauser != nullptr;
}

AWorldSettings* UWorld::GetWorldSettings(bool bCheckStreamingPersistent, bool bChecked) const
{
	(void)bCheckStreamingPersistent;
	checkf(!bChecked || WorldSettings || bIsTearingDown, TEXT("The world %s has no world settings"), *GetName());
	return WorldSettings;
}

FTimerManager& UWorld::GetTimerManager() const
{
	check(TimerManager);
	return *TimerManager;
}

void UWorld::AddPawn(APawn* Pawn)
{
	if (Pawn && !PawnList.Contains(TWeakObjectPtr<APawn>(Pawn)))
	{
		PawnList.Add(Pawn);
	}
}

void UWorld::RemovePawn(APawn* Pawn)
{
	PawnList.Remove(TWeakObjectPtr<APawn>(Pawn));
}

void UWorld::AddController(AController* Controller)
{
	if (!Controller || ControllerList.Contains(TWeakObjectPtr<AController>(Controller)))
	{
		return;
	}
	ControllerList.Add(Controller);
	// Player controllers are held in both lists, and RemoveController has to clear both in turn.
	if (APlayerController* PlayerController = Cast<APlayerController>(Controller))
	{
		PlayerControllerList.Add(PlayerController);
	}
}

void UWorld::RemoveController(AController* Controller)
{
	ControllerList.Remove(TWeakObjectPtr<AController>(Controller));
	if (APlayerController* PlayerController = Cast<APlayerController>(Controller))
	{
		PlayerControllerList.Remove(TWeakObjectPtr<APlayerController>(PlayerController));
	}
}

APlayerController* UWorld::GetFirstPlayerController() const
{
	// Entries whose controller is gone are passed over, so the result is the earliest listed one
	// still valid, or null.
	for (const TWeakObjectPtr<APlayerController>& Entry : PlayerControllerList)
	{
		if (APlayerController* PlayerController = Entry.Get())
		{
			return PlayerController;
		}
	}
	return nullptr;
}

AActor* UWorld::SpawnActor(UClass* InClass, FVector const* Location, FRotator const* Rotation, const FActorSpawnParameters& SpawnParameters)
{
	const FTransform Transform(Rotation ? *Rotation : FRotator::ZeroRotator, Location ? *Location : FVector::ZeroVector);
	return SpawnActor(InClass, &Transform, SpawnParameters);
}

AActor* UWorld::SpawnActorAbsolute(UClass* Class, FTransform const& AbsoluteTransform, const FActorSpawnParameters& SpawnParameters)
{
	AActor* Template = SpawnParameters.Template ? SpawnParameters.Template : (Class ? Class->GetDefaultObject<AActor>() : nullptr);
	if (!Template)
	{
		return nullptr;
	}
	// Undo the root's relative transform, which spawning applies before the given one.
	FTransform NewTransform = AbsoluteTransform;
	if (USceneComponent* TemplateRoot = Template->GetRootComponent())
	{
		// Solves relative * new = absolute. With no rotation, a root at X 10 with scale 2 and a
		// target at X 100 with scale 4 give scale 4 / 2 = 2 and X 100 - 2 * 10 = 80; spawning then
		// gets 10 * 2 + 80 = 100.
		const FQuat RootRotation = TemplateRoot->RelativeRotation.Quaternion();
		const FVector RootScale = TemplateRoot->RelativeScale3D;
		const FQuat Rotation = AbsoluteTransform.GetRotation() * RootRotation.Inverse();
		const FVector SafeScale(RootScale.X != 0.f ? AbsoluteTransform.GetScale3D().X / RootScale.X : 0.f,
			RootScale.Y != 0.f ? AbsoluteTransform.GetScale3D().Y / RootScale.Y : 0.f, RootScale.Z != 0.f ? AbsoluteTransform.GetScale3D().Z / RootScale.Z : 0.f);
		const FVector Location = AbsoluteTransform.GetLocation() - Rotation.RotateVector(SafeScale * TemplateRoot->RelativeLocation);
		NewTransform = FTransform(Rotation, Location, SafeScale);
	}
	return SpawnActor(Class, &NewTransform, SpawnParameters);
}

AActor* UWorld::SpawnActor(UClass* Class, FTransform const* UserTransformPtr, const FActorSpawnParameters& SpawnParameters)
{
	if (!Class || !Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract) || bIsTearingDown)
	{
		return nullptr;
	}
	AActor* Template = SpawnParameters.Template;
	if (Template && Template->GetClass() != Class)
	{
		// A template of another class fails an ordinary spawn; with bNoFail it is dropped and the
		// class default object is used.
		if (!SpawnParameters.bNoFail)
		{
			return nullptr;
		}
		Template = nullptr;
	}
	if (!Template)
	{
		Template = Class->GetDefaultObject<AActor>();
	}
	const FTransform UserTransform = UserTransformPtr ? *UserTransformPtr : FTransform::Identity;

	// "No fail" takes precedence over the collision handling methods that may refuse.
	ESpawnActorCollisionHandlingMethod CollisionHandlingOverride = SpawnParameters.SpawnCollisionHandlingOverride;
	if (SpawnParameters.bNoFail)
	{
		if (CollisionHandlingOverride == ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButDontSpawnIfColliding)
		{
			CollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
		}
		else if (CollisionHandlingOverride == ESpawnActorCollisionHandlingMethod::DontSpawnIfColliding)
		{
			CollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
		}
	}
	const ESpawnActorCollisionHandlingMethod CollisionHandlingMethod =
		CollisionHandlingOverride == ESpawnActorCollisionHandlingMethod::Undefined ? Template->SpawnCollisionHandlingMethod : CollisionHandlingOverride;

	// A spawn that may not collide is refused before anything is made, from the template's root.
	if (CollisionHandlingMethod == ESpawnActorCollisionHandlingMethod::DontSpawnIfColliding)
	{
		const USceneComponent* TemplateRoot = Template->GetRootComponent();
		// Works out where the root will end up: its own relative transform first, then the user's.
		const FTransform FinalRootTransform = TemplateRoot ? TemplateRoot->GetRelativeTransform() * UserTransform : UserTransform;
		if (EncroachingBlockingGeometry(Template, FinalRootTransform.GetLocation(), FinalRootTransform.Rotator()))
		{
			return nullptr;
		}
	}

	FName NewActorName = SpawnParameters.Name;
	if (NewActorName.IsNone())
	{
		NewActorName = MakeUniqueObjectName(this, Class);
	}
	else if (StaticFindObjectFast(nullptr, this, NewActorName))
	{
		return nullptr;
	}

	AActor* const Actor = NewObject<AActor>(this, Class, NewActorName, SpawnParameters.ObjectFlags, Template);
	// Keeps the resolved method on the actor, so initialisation sees the override in place of the
	// template's value.
	Actor->SpawnCollisionHandlingMethod = CollisionHandlingMethod;
	// Listed before initialisation, so code run by it can already find the actor, or destroy it
	// and have it taken off again.
	Actors.Add(Actor);
	Actor->PostSpawnInitialize(UserTransform, SpawnParameters.Owner, SpawnParameters.Instigator, SpawnParameters.IsRemoteOwned(), SpawnParameters.bNoFail,
		SpawnParameters.bDeferConstruction);
	// Initialisation may have destroyed the actor. DestroyActor just queues the memory for
	// release, so the pointer can still be tested.
	if (Actor->IsPendingKill() && !SpawnParameters.bNoFail)
	{
		return nullptr;
	}
	OnActorSpawned.Broadcast(Actor);
	AddNetworkActor(Actor);
	return Actor;
}

// Takes an actor out of play in order: notify, cut links, unregister, mark. The memory stays until
// ReleaseDestroyedActors, so pointers held by running code do not dangle at once. True means the
// actor is gone or already on its way.
bool UWorld::DestroyActor(AActor* ThisActor, bool bNetForce, bool bShouldModifyLevel)
{
	(void)bShouldModifyLevel;
	if (!ThisActor || ThisActor->GetWorld() != this)
	{
		return false;
	}
	if (ThisActor == WorldSettings && !bIsTearingDown)
	{
		return false;
	}
	if (ThisActor->IsPendingKillPending())
	{
		return true;
	}
	// A copy of a server actor goes only when the server says so.
	if (ThisActor->Role != ROLE_Authority && !bNetForce)
	{
		return false;
	}
	// Must come before Destroyed, so that a nested call for the same actor stops at the test above
	// and does not run the steps twice.
	ThisActor->bActorIsBeingDestroyed = true;
	ThisActor->Destroyed();

	// Actors attached to this one stay where they are.
	if (USceneComponent* Root = ThisActor->GetRootComponent())
	{
		// Copied because DetachFromComponent removes entries from the list being walked.
		const TArray<USceneComponent*> AttachedChildren = Root->GetAttachChildren();
		for (USceneComponent* Child : AttachedChildren)
		{
			// Components of the same actor go down with it and need no new place.
			if (Child && Child->GetOwner() != ThisActor)
			{
				Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
			}
		}
		// Takes the root out of its parent's child list, which would otherwise keep a pointer to
		// freed memory.
		if (Root->GetAttachParent())
		{
			Root->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
		}
	}
	// No garbage collector clears references to the actor, so the world does it for the references it
	// knows: owners and instigators.
	const TArray<AActor*> OwnedChildren = ThisActor->Children;
	for (AActor* Child : OwnedChildren)
	{
		Child->SetOwner(nullptr);
	}
	if (ThisActor->GetOwner())
	{
		ThisActor->SetOwner(nullptr);
	}
	if (APawn* DestroyedPawn = Cast<APawn>(ThisActor))
	{
		for (AActor* Other : Actors)
		{
			if (Other->Instigator == DestroyedPawn)
			{
				Other->Instigator = nullptr;
			}
		}
	}
	if (WorldSettings && WorldSettings->Pauser == static_cast<UObject*>(ThisActor))
	{
		WorldSettings->Pauser = nullptr;
	}
	// Listeners run while the actor is still listed and its components are registered, but after
	// its owner links and its attachments to other actors are cut.
	OnActorDestroyed.Broadcast(ThisActor);

	Actors.Remove(ThisActor);
	ThisActor->UnregisterAllComponents();
	ThisActor->RegisterAllActorTickFunctions(false, true);
	// A timer left running could call into the actor after its release.
	GetTimerManager().ClearAllTimersForObject(ThisActor);
	ThisActor->MarkPendingKill();
	for (UActorComponent* Component : ThisActor->GetComponentsList())
	{
		Component->MarkPendingKill();
	}
	// Freed later, as the caller may be a method of this very actor.
	ActorsPendingRelease.Add(ThisActor);
	return true;
}

void UWorld::ReleaseDestroyedActors()
{
	if (ActorsPendingRelease.Num() == 0)
	{
		return;
	}
	// Releasing may not destroy more actors, but keep taking from the list until it is empty anyway.
	while (ActorsPendingRelease.Num() > 0)
	{
		// Emptied into a local first, so that anything added while objects are destroyed lands in
		// the member list for the next round.
		TArray<AActor*> Releasing = MoveTemp(ActorsPendingRelease);
		ActorsPendingRelease.Reset();
		for (AActor* Actor : Releasing)
		{
			DestroyObjectImmediately(Actor);
		}
	}
	RemoveStale(PawnList);
	RemoveStale(ControllerList);
	RemoveStale(PlayerControllerList);
}

void UWorld::RegisterPrimitive(UPrimitiveComponent* Primitive)
{
	Primitives.AddUnique(Primitive);
}

void UWorld::UnregisterPrimitive(UPrimitiveComponent* Primitive)
{
	Primitives.Remove(Primitive);
}

// Tells whether the actor's root shape would be blocked at the given place. With
// ProposedAdjustment it also returns the push that leads out, which stays zero when nothing
// blocks.
bool UWorld::EncroachingBlockingGeometry(AActor* TestActor, FVector TestLocation, FRotator TestRotation, FVector* ProposedAdjustment)
{
	if (ProposedAdjustment)
	{
		*ProposedAdjustment = FVector::ZeroVector;
	}
	UPrimitiveComponent* Root = TestActor ? Cast<UPrimitiveComponent>(TestActor->GetRootComponent()) : nullptr;
	if (!Root || !Root->IsQueryCollisionEnabled())
	{
		return false;
	}
	const FCollisionShape Shape = Root->GetCollisionShape(-EncroachEpsilon);
	if (Shape.IsNearlyZero())
	{
		return false;
	}
	// The tested actor is ignored, or one already in the world could collide with itself.
	FCollisionQueryParams Params(FName(TEXT("EncroachingBlockingGeometry")), false, TestActor);
	FCollisionResponseParams ResponseParams(Root->GetCollisionResponseToChannels());
	const FQuat Rotation = TestRotation.Quaternion();
	if (!OverlapBlockingTestByChannel(TestLocation, Rotation, Root->GetCollisionObjectType(), Shape, Params, ResponseParams))
	{
		return false;
	}
	if (ProposedAdjustment)
	{
		// The way out of each overlap, taken one after the other from the place the last one leads to,
		// for the whole shape: the adjusted actor does not even touch.
		const FCollisionShape FullShape = Root->GetCollisionShape();
		FVector Adjusted = TestLocation;
		// Eight rounds bound the work where pushes oppose each other, so the result may still
		// overlap and needs testing again, as FindTeleportSpot does.
		for (int32 Iteration = 0; Iteration < 8; ++Iteration)
		{
			FHitResult Hit;
			if (!SweepSingleByChannel(Hit, Adjusted, Adjusted, Rotation, Root->GetCollisionObjectType(), FullShape, Params, ResponseParams) ||
				!Hit.bStartPenetrating)
			{
				break;
			}
			// A depth of 5 along an upward normal moves the shape up 5.125.
			Adjusted += Hit.Normal * (Hit.PenetrationDepth + EncroachAdjustPadding);
		}
		*ProposedAdjustment = Adjusted - TestLocation;
	}
	return true;
}

// Changes TestLocation on success alone. It tests the given spot and up to three pushed ones,
// since a push may lead into other geometry.
bool UWorld::FindTeleportSpot(AActor* TestActor, FVector& TestLocation, FRotator TestRotation)
{
	if (!TestActor || !TestActor->GetRootComponent())
	{
		return true;
	}
	FVector Candidate = TestLocation;
	for (int32 Iteration = 0; Iteration < MaxTeleportSpotIterations; ++Iteration)
	{
		FVector Adjust;
		if (!EncroachingBlockingGeometry(TestActor, Candidate, TestRotation, &Adjust))
		{
			TestLocation = Candidate;
			return true;
		}
		// With no push to take, the next round would test the same spot again.
		if (Adjust.IsNearlyZero())
		{
			break;
		}
		Candidate += Adjust;
	}
	return false;
}

void UWorld::BeginPlay()
{
	if (bBegunPlay)
	{
		return;
	}
	// Zeroed before the start calls, so actors that begin play there read a time of zero.
	TimeSeconds = 0.f;
	UnpausedTimeSeconds = 0.f;
	RealTimeSeconds = 0.f;
	AudioTimeSeconds = 0.f;
	if (AuthorityGameMode)
	{
		AuthorityGameMode->StartPlay();
	}
	else if (WorldSettings)
	{
		WorldSettings->NotifyBeginPlay();
	}
	// Marks the world as started, so a later call returns at once and does not reset the clocks.
	bBegunPlay = true;
}
