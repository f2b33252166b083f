// Actors: location and attachment, owners, net roles, components, the spawn sequence, begin and end of
// play, tick and life span.
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/Controller.h"
#include "GameFramework/MovementComponent.h"
#include "GameFramework/WorldSettings.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"
#include "Engine/GameInstance.h"
#include "Net/UnrealNetwork.h"
#include "TimerManager.h"

namespace
{
// Actors spawned while another actor's BeginPlay runs (during the world's begin play) begin play too.
uint32 GBeginPlayCallDepth = 0;
}

// Hands the initializer currently on top to the other constructor, so both forms set the same
// defaults.
AActor::AActor()
	: AActor(*FObjectInitializer::GetTop())
{
}

AActor::AActor(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	// Ticking is opt-in. While this is false, registration, SetActorTickEnabled and the tick
	// prerequisite calls do nothing, so a subclass that ticks sets it in its constructor.
	PrimaryActorTick.bCanEverTick = false;
	PrimaryActorTick.TickGroup = TG_PrePhysics;
	CustomTimeDilation = 1.f;
	// A new actor is local and not replicated. SetReplicates later raises RemoteRole from none to
	// simulated proxy.
	Role = ROLE_Authority;
	RemoteRole = ROLE_None;
	SpawnCollisionHandlingMethod = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
}

void AActor::PostInitProperties()
{
	Super::PostInitProperties();
	// Tick and replication state come from the defaults, the tick's target never does.
	PrimaryActorTick.Target = nullptr;
}

bool AActor::ActorHasTag(FName Tag) const
{
	// NAME_None never matches, even if it is in Tags.
	return Tag != NAME_None && Tags.Contains(Tag);
}

FVector AActor::GetActorForwardVector() const
{
	return RootComponent ? RootComponent->GetForwardVector() : FVector::ForwardVector;
}

FVector AActor::K2_GetActorLocation() const
{
	// The getters that read the root fall back to neutral values without one: the origin, no
	// rotation, unit scale and no velocity.
	return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector;
}

FRotator AActor::GetActorRotation() const
{
	return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator;
}

FQuat AActor::GetActorQuat() const
{
	return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity;
}

FVector AActor::GetActorScale3D() const
{
	return RootComponent ? RootComponent->GetComponentScale() : FVector(1.f, 1.f, 1.f);
}

FTransform AActor::GetActorTransform() const
{
	return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
}

FVector AActor::GetActorRightVector() const
{
	return RootComponent ? RootComponent->GetRightVector() : FVector::RightVector;
}

FVector AActor::GetActorUpVector() const
{
	return RootComponent ? RootComponent->GetUpVector() : FVector::UpVector;
}

FVector AActor::GetVelocity() const
{
	return RootComponent ? RootComponent->GetComponentVelocity() : FVector::ZeroVector;
}

float AActor::GetDistanceTo(const AActor* OtherActor) const
{
	// A null actor gives 0, the same answer as an actor at the same spot, so callers that care
	// check for null first.
	return OtherActor ? (GetActorLocation() - OtherActor->GetActorLocation()).Size() : 0.f;
}

float AActor::GetSquaredDistanceTo(const AActor* OtherActor) const
{
	return OtherActor ? (GetActorLocation() - OtherActor->GetActorLocation()).SizeSquared() : 0.f;
}

// Moves the actor by its root. An unswept move returns true whenever there is a root. A swept one
// returns false only if the actor stayed put and was asked to go elsewhere: from X 0 to X 100,
// stopping at 40 is true, being blocked at 0 is false.
bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		if (OutSweepHitResult)
		{
			*OutSweepHitResult = FHitResult();
		}
		return false;
	}
	// Read before the move, since the result compares it with where the root ended up.
	const FVector OldLocation = GetActorLocation();
	RootComponent->SetWorldLocation(NewLocation, bSweep, OutSweepHitResult, Teleport);
	// Swept: whether it moved at all.
	return !bSweep || !(GetActorLocation() == OldLocation) || OldLocation == NewLocation;
}

bool AActor::SetActorRotation(FRotator NewRotation, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
	return true;
}

bool AActor::SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
	return true;
}

bool AActor::SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		if (OutSweepHitResult)
		{
			*OutSweepHitResult = FHitResult();
		}
		return false;
	}
	RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
	// Judged from the caller's hit record, not from the distance moved as in SetActorLocation: a
	// sweep that went part of the way and hit something returns false.
	return !(OutSweepHitResult && OutSweepHitResult->bBlockingHit);
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
	return !(OutSweepHitResult && OutSweepHitResult->bBlockingHit);
}

void AActor::SetActorScale3D(FVector NewScale3D)
{
	if (RootComponent)
	{
		RootComponent->SetWorldScale3D(NewScale3D);
	}
}

void AActor::AddActorWorldOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent)
	{
		RootComponent->AddWorldOffset(DeltaLocation, bSweep, OutSweepHitResult, Teleport);
	}
	else if (OutSweepHitResult)
	{
		*OutSweepHitResult = FHitResult();
	}
}

bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
	// The root must be one of the actor's own components. Null is accepted and leaves the actor
	// without a root.
	if (NewRootComponent && NewRootComponent->GetOwner() != this)
	{
		return false;
	}
	RootComponent = NewRootComponent;
	return true;
}

void AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	if (RootComponent && Parent)
	{
		RootComponent->AttachToComponent(Parent, AttachmentRules, SocketName);
	}
}

void AActor::AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	// Attachment joins root to root, so nothing happens if either actor lacks one. An actor is
	// never attached to itself.
	if (ParentActor && ParentActor != this)
	{
		AttachToComponent(ParentActor->GetRootComponent(), AttachmentRules, SocketName);
	}
}

void AActor::DetachFromActor(const FDetachmentTransformRules& DetachmentRules)
{
	if (RootComponent)
	{
		RootComponent->DetachFromComponent(DetachmentRules);
	}
}

// Changes the owner and keeps the Children lists of the old and new owner in step with it. If B
// owns A, B->SetOwner(A) is refused, because A->IsOwnedBy(B) is already true.
void AActor::SetOwner(AActor* NewOwner)
{
	if (Owner == NewOwner || IsPendingKill())
	{
		return;
	}
	// An owner loop would make ownership questions walk forever.
	if (NewOwner && NewOwner->IsOwnedBy(this))
	{
		return;
	}
	if (Owner)
	{
		// Leaves the old owner's list while Owner still points to it.
		Owner->Children.Remove(this);
	}
	Owner = NewOwner;
	if (Owner)
	{
		Owner->Children.AddUnique(this);
	}
}

// Walks up the owner chain starting from the actor itself, so an actor counts as owned by itself,
// which also makes SetOwner refuse self-ownership. A null TestOwner gives false, as the walk ends
// before comparing null.
bool AActor::IsOwnedBy(const AActor* TestOwner) const
{
	for (const AActor* Arbitrator = this; Arbitrator; Arbitrator = Arbitrator->GetOwner())
	{
		if (Arbitrator == TestOwner)
		{
			return true;
		}
	}
	return false;
}

AController* AActor::GetInstigatorController() const
{
	return Instigator ? Instigator->GetController() : nullptr;
}

// Only the authority may change replication. Turning it on fills RemoteRole only if it was none,
// so an autonomous proxy set earlier keeps its role when this is called again with true.
void AActor::SetReplicates(bool bInReplicates)
{
	if (Role != ROLE_Authority)
	{
		return;
	}
	if (bInReplicates && RemoteRole == ROLE_None)
	{
		RemoteRole = ROLE_SimulatedProxy;
	}
	else if (!bInReplicates)
	{
		RemoteRole = ROLE_None;
	}
	bReplicates = bInReplicates;
}

void AActor::SetAutonomousProxy(bool bInAutonomousProxy)
{
	// Has no effect before SetReplicates(true), so that call comes first.
	if (bReplicates)
	{
		RemoteRole = bInAutonomousProxy ? ROLE_AutonomousProxy : ROLE_SimulatedProxy;
	}
}

// Turns the roles round for an actor that came from the other side. A sender's Authority and
// SimulatedProxy become SimulatedProxy and Authority here, which FinishSpawning reads to hold back
// begin play.
void AActor::ExchangeNetRoles(bool bRemoteOwned)
{
	if (bExchangedRoles)
	{
		return;
	}
	if (bRemoteOwned)
	{
		const TEnumAsByte<ENetRole> OldRole = Role;
		Role = RemoteRole;
		RemoteRole = OldRole;
	}
	// Set even when nothing was swapped, so the decision is made once and a later call cannot flip
	// the roles.
	bExchangedRoles = true;
}

ENetMode AActor::GetNetMode() const
{
	UWorld* World = GetWorld();
	return World ? World->GetNetMode() : NM_Standalone;
}

UWorld* AActor::GetWorld() const
{
	// The world is found through the outer. It may be null, and callers here test for that.
	return GetOuter() ? GetOuter()->GetWorld() : nullptr;
}

AWorldSettings* AActor::GetWorldSettings() const
{
	UWorld* World = GetWorld();
	return World ? World->GetWorldSettings(false, false) : nullptr;
}

FTimerManager& AActor::GetWorldTimerManager() const
{
	UWorld* World = GetWorld();
	// A reference cannot express "none", so unlike the neighbouring getters this one needs an
	// actor that is in a world.
	checkf(World, TEXT("%s has no world and so no timer manager"), *GetName());
	return World->GetTimerManager();
}

UGameInstance* AActor::GetGameInstance() const
{
	UWorld* World = GetWorld();
	return World ? World->GetGameInstance() : nullptr;
}

bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
	if (!IsPendingKillPending())
	{
		if (UWorld* World = GetWorld())
		{
			World->DestroyActor(this, bNetForce, bShouldModifyLevel);
		}
		else
		{
			MarkPendingKill();
		}
	}
	// Read after the request, so the result says whether the actor is really going away. Calling
	// Destroy again on such an actor returns true without repeating the work.
	return IsPendingKillPending();
}

UActorComponent* AActor::GetComponentByClass(TSubclassOf<UActorComponent> ComponentClass) const
{
	UClass* Class = ComponentClass.Get();
	if (!Class)
	{
		return nullptr;
	}
	// The first match in list order wins, and subclasses of the class match too.
	for (UActorComponent* Component : OwnedComponents)
	{
		if (Component->IsA(Class))
		{
			return Component;
		}
	}
	return nullptr;
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.AddUnique(Component);
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.Remove(Component);
}

void AActor::RegisterAllComponents()
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}
	// The root first, so that what is attached to it finds it registered.
	if (RootComponent)
	{
		RootComponent->RegisterComponentWithWorld(World);
	}
	// By index, with the count read anew each turn, so that components added while others register
	// are registered as well.
	for (int32 Index = 0; Index < OwnedComponents.Num(); ++Index)
	{
		OwnedComponents[Index]->RegisterComponentWithWorld(World);
	}
}

void AActor::UnregisterAllComponents()
{
	// A copy, so that a component leaving the actor's list during the loop does not disturb the
	// walk.
	const TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		Component->UnregisterComponent();
	}
}

void AActor::InitializeComponents()
{
	const TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		// The last test keeps a repeated call from initializing a component twice.
		if (Component->IsRegistered() && Component->bWantsInitializeComponent && !Component->HasBeenInitialized())
		{
			Component->InitializeComponent();
		}
	}
}

void AActor::UninitializeComponents()
{
	const TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		if (Component->HasBeenInitialized())
		{
			Component->UninitializeComponent();
		}
	}
}

void AActor::RegisterActorTickFunctions(bool bRegister)
{
	if (bRegister)
	{
		if (PrimaryActorTick.bCanEverTick)
		{
			// PostInitProperties cleared the target, and the tick function does nothing without
			// one.
			PrimaryActorTick.Target = this;
			// Either source is enough: with bStartWithTickEnabled false, an earlier
			// SetActorTickEnabled(true) still makes the actor start ticking.
			PrimaryActorTick.SetTickFunctionEnable(PrimaryActorTick.bStartWithTickEnabled || PrimaryActorTick.IsTickFunctionEnabled());
			PrimaryActorTick.RegisterTickFunction();
		}
	}
	else if (PrimaryActorTick.IsTickFunctionRegistered())
	{
		PrimaryActorTick.UnRegisterTickFunction();
	}
}

void AActor::RegisterAllActorTickFunctions(bool bRegister, bool bDoComponents)
{
	RegisterActorTickFunctions(bRegister);
	if (bDoComponents)
	{
		for (UActorComponent* Component : OwnedComponents)
		{
			Component->RegisterComponentTickFunctions(bRegister);
		}
	}
}

void AActor::AddTickPrerequisiteActor(AActor* PrerequisiteActor)
{
	// Both sides must be able to tick. The order then holds only where both are due in the same
	// pass, since a prerequisite of another tick group is not pulled forward.
	if (PrerequisiteActor && PrimaryActorTick.bCanEverTick && PrerequisiteActor->PrimaryActorTick.bCanEverTick)
	{
		PrimaryActorTick.AddPrerequisite(PrerequisiteActor, PrerequisiteActor->PrimaryActorTick);
	}
}

void AActor::AddTickPrerequisiteComponent(UActorComponent* PrerequisiteComponent)
{
	if (PrerequisiteComponent && PrimaryActorTick.bCanEverTick && PrerequisiteComponent->PrimaryComponentTick.bCanEverTick)
	{
		PrimaryActorTick.AddPrerequisite(PrerequisiteComponent, PrerequisiteComponent->PrimaryComponentTick);
	}
}

void AActor::PostSpawnInitialize(FTransform const& UserSpawnTransform, AActor* InOwner, APawn* InInstigator, bool bRemoteOwned, bool bNoFail,
	bool bDeferConstruction)
{
	(void)bNoFail;
	// Roles are settled first, because the life span and the begin play decision further on depend
	// on them.
	ExchangeNetRoles(bRemoteOwned);
	if (!RootComponent)
	{
		// An actor whose class names no root takes its first unattached scene component.
		for (UActorComponent* Component : OwnedComponents)
		{
			USceneComponent* Scene = Cast<USceneComponent>(Component);
			if (Scene && !Scene->GetAttachParent())
			{
				RootComponent = Scene;
				break;
			}
		}
	}
	if (RootComponent)
	{
		// The class's own relative transform of the root is kept, in the spawn transform's frame.
		RootComponent->SetWorldTransform(RootComponent->GetRelativeTransform() * UserSpawnTransform, false, nullptr, ETeleportType::TeleportPhysics);
	}
	// Registered after the root is placed, so components enter the world at the spawn position.
	RegisterAllComponents();
	// Owner and instigator are set before PostActorCreated and construction, so those hooks can
	// use them.
	SetOwner(InOwner);
	Instigator = InInstigator;
	PostActorCreated();
	if (!bDeferConstruction)
	{
		// True says the transform has already been applied above, so FinishSpawning leaves the
		// root where it is.
		FinishSpawning(UserSpawnTransform, true);
	}
	else
	{
		// Remembered so that FinishSpawning can tell whether the caller chose another place in the
		// meantime.
		bHasDeferredSpawnTransform = true;
		DeferredSpawnTransform = UserSpawnTransform;
	}
}

// Second half of the spawn: construction, component initialization, the collision check, then
// begin play if the world is ready. A deferred spawn stops before this until the caller asks for
// it.
void AActor::FinishSpawning(const FTransform& UserTransform, bool bIsDefaultTransform)
{
	if (bHasFinishedSpawning)
	{
		return;
	}
	// Set before any hook runs, so a call from inside one returns at once.
	bHasFinishedSpawning = true;
	if (RootComponent && !bIsDefaultTransform && bHasDeferredSpawnTransform && !DeferredSpawnTransform.Equals(UserTransform, 0.f))
	{
		// The caller moved a deferred spawn: the class's relative transform goes in the new frame.
		const FTransform Current = RootComponent->GetComponentTransform();
		const FQuat TemplateRotation = DeferredSpawnTransform.GetRotation().Inverse() * Current.GetRotation();
		// Takes the old spawn frame back out of the root's position. Without rotation and at unit
		// scale, a root offset of Z 50 spawned at X 100 gives X 100, Z 50. Removing the spawn
		// location leaves Z 50, and finishing at X 200 puts the root at X 200, Z 50.
		const FVector TemplateLocation = DeferredSpawnTransform.GetRotation().UnrotateVector(Current.GetLocation() - DeferredSpawnTransform.GetLocation());
		RootComponent->SetWorldTransform(FTransform(TemplateRotation, TemplateLocation, RootComponent->RelativeScale3D) * UserTransform, false, nullptr,
			ETeleportType::TeleportPhysics);
	}
	bHasDeferredSpawnTransform = false;
	// Runs once the root is in the frame the caller settled on, but before components are
	// initialized and before a collision adjustment may move the actor.
	OnConstruction(RootComponent ? RootComponent->GetComponentTransform() : UserTransform);

	UWorld* const World = GetWorld();
	PreInitializeComponents();
	InitializeComponents();
	if (World)
	{
		switch (SpawnCollisionHandlingMethod)
		{
		case ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn:
		case ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButDontSpawnIfColliding:
		{
			FVector AdjustedLocation = GetActorLocation();
			const FRotator AdjustedRotation = GetActorRotation();
			// Writes the free spot into AdjustedLocation. If none is found, the always-spawn
			// variant stays where it is and the other destroys the actor.
			if (World->FindTeleportSpot(this, AdjustedLocation, AdjustedRotation))
			{
				SetActorLocationAndRotation(AdjustedLocation, AdjustedRotation, false, nullptr, ETeleportType::TeleportPhysics);
			}
			else if (SpawnCollisionHandlingMethod == ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButDontSpawnIfColliding)
			{
				Destroy();
			}
			break;
		}
		case ESpawnActorCollisionHandlingMethod::DontSpawnIfColliding:
			if (World->EncroachingBlockingGeometry(this, GetActorLocation(), GetActorRotation()))
			{
				Destroy();
			}
			break;
		default:
			break;
		}
	}
	// The object still exists after Destroy, so the sequence has to stop here itself.
	if (IsPendingKillPending())
	{
		return;
	}
	PostInitializeComponents();
	// Checked again, since an override of PostInitializeComponents may have destroyed the actor.
	if (IsPendingKillPending() || !World)
	{
		return;
	}
	// A client's copy of a server actor begins play once its properties arrived (PostNetInit).
	const bool bDeferBeginPlay = bExchangedRoles && RemoteRole == ROLE_Authority;
	// The depth covers actors spawned from another actor's BeginPlay while the world does not yet
	// report that it has begun play.
	if (!bDeferBeginPlay && (GBeginPlayCallDepth > 0 || World->HasBegunPlay()))
	{
		DispatchBeginPlay();
	}
}

void AActor::PostInitializeComponents()
{
	if (!IsPendingKill())
	{
		// RouteEndPlay does nothing without this flag, so overrides must call the base version.
		bActorInitialized = true;
	}
}

void AActor::PostNetInit()
{
	UWorld* World = GetWorld();
	// Begins play for the copies FinishSpawning held back. If the world has not begun play yet,
	// nothing happens here.
	if (!HasActorBegunPlay() && World && World->HasBegunPlay())
	{
		DispatchBeginPlay();
	}
}

void AActor::DispatchBeginPlay()
{
	UWorld* World = GetWorld();
	if (!World || ActorHasBegunPlay != EActorBeginPlayState::HasNotBegunPlay || IsPendingKill())
	{
		return;
	}
	// The old depth is kept and put back afterwards. An outer call goes from 0 to 1, an actor
	// spawned inside it from 1 to 2 and back to 1, and the outer one ends at 0.
	const uint32 CurrentCallDepth = GBeginPlayCallDepth++;
	// Set before the call, so a nested dispatch for the same actor returns early.
	ActorHasBegunPlay = EActorBeginPlayState::BeginningPlay;
	BeginPlay();
	GBeginPlayCallDepth = CurrentCallDepth;
}

void AActor::BeginPlay()
{
	// Starts the timer for a life span that was set before play, or by the class.
	SetLifeSpan(InitialLifeSpan);
	// False, because the loop below registers each component's tick just before that component
	// begins play.
	RegisterAllActorTickFunctions(true, false);
	const TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		if (Component->IsRegistered() && !Component->HasBegunPlay())
		{
			Component->RegisterComponentTickFunctions(true);
			Component->BeginPlay();
		}
	}
	if (!GetClass()->HasAnyClassFlags(CLASS_Native))
	{
		// Reached only by classes without the native flag, and after the components have begun
		// play, so the event can rely on them.
		ReceiveBeginPlay();
	}
	ActorHasBegunPlay = EActorBeginPlayState::HasBegunPlay;
}

void AActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (ActorHasBegunPlay == EActorBeginPlayState::HasBegunPlay)
	{
		// Reset before the components are told, so a nested EndPlay does not end them twice.
		ActorHasBegunPlay = EActorBeginPlayState::HasNotBegunPlay;
		const TArray<UActorComponent*> Components = OwnedComponents;
		for (UActorComponent* Component : Components)
		{
			if (Component->HasBegunPlay())
			{
				Component->EndPlay(EndPlayReason);
			}
		}
	}
	if (UWorld* World = GetWorld())
	{
		// Done whether or not play had begun. It also removes the life span timer, which is bound
		// to this actor.
		World->GetTimerManager().ClearAllTimersForObject(this);
	}
}

void AActor::RouteEndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (bActorInitialized)
	{
		// Play ends before components are uninitialized, the reverse of the spawn order.
		if (ActorHasBegunPlay == EActorBeginPlayState::HasBegunPlay)
		{
			EndPlay(EndPlayReason);
		}
		UninitializeComponents();
	}
}

void AActor::Destroyed()
{
	// Play has ended by the time ReceiveDestroyed runs.
	RouteEndPlay(EEndPlayReason::Destroyed);
	if (!GetClass()->HasAnyClassFlags(CLASS_Native))
	{
		ReceiveDestroyed();
	}
}

void AActor::Tick(float DeltaSeconds)
{
	if (!GetClass()->HasAnyClassFlags(CLASS_Native))
	{
		ReceiveTick(DeltaSeconds);
	}
}

void AActor::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
	(void)TickType;
	(void)ThisTickFunction;
	if (!IsPendingKill() && GetWorld())
	{
		// The delta already includes CustomTimeDilation, applied by the tick function's
		// ExecuteTick.
		Tick(DeltaTime);
	}
}

void AActor::SetLifeSpan(float InLifespan)
{
	// Stored even when no timer can start yet; BeginPlay passes it in again.
	InitialLifeSpan = InLifespan;
	UWorld* World = GetWorld();
	// Only the authority destroys actors, so only it runs their life span.
	if (!World || Role != ROLE_Authority || IsPendingKill())
	{
		return;
	}
	if (InLifespan > 0.f)
	{
		World->GetTimerManager().SetTimer(TimerHandle_LifeSpanExpired, this, &AActor::LifeSpanExpired, InLifespan);
	}
	else
	{
		// Zero or a negative value cancels a running life span.
		World->GetTimerManager().ClearTimer(TimerHandle_LifeSpanExpired);
	}
}

float AActor::GetLifeSpan() const
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return 0.f;
	}
	const float Remaining = World->GetTimerManager().GetTimerRemaining(TimerHandle_LifeSpanExpired);
	// The timer manager answers -1 when no such timer exists. Callers get 0 instead, meaning that
	// no life span is running.
	return Remaining != -1.f ? Remaining : 0.f;
}

void AActor::LifeSpanExpired()
{
	Destroy();
}

bool AActor::IsActorTickEnabled() const
{
	return PrimaryActorTick.IsTickFunctionEnabled();
}

void AActor::SetActorTickEnabled(bool bEnabled)
{
	if (PrimaryActorTick.bCanEverTick)
	{
		PrimaryActorTick.SetTickFunctionEnable(bEnabled);
	}
}

void AActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	// The parent's properties go in first, then the actor's own are added to the same list.
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(AActor, bReplicateMovement);
	DOREPLIFETIME(AActor, Role);
	DOREPLIFETIME(AActor, RemoteRole);
	DOREPLIFETIME(AActor, Owner);
	DOREPLIFETIME(AActor, Instigator);
}
