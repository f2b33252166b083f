// Components: ownership by their actor, registration with the world, initialisation, play and tick.
#include "Components/ActorComponent.h"
#include "GameFramework/Actor.h"
#include "Engine/World.h"
#include "TimerManager.h"

// Takes a component through its life: the constructor adds it to the actor that is its outer,
// registration ties it to a world, then come initialisation, play and ticking. bRegistered,
// bHasBeenInitialized and bHasBegunPlay record how far it has come, and each step checks them so
// that it is not run twice. Overrides of InitializeComponent, BeginPlay and EndPlay must call the
// base version, which is what updates those flags. DestroyComponent undoes the steps in reverse.
UActorComponent::UActorComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	PrimaryComponentTick.bCanEverTick = false;
	PrimaryComponentTick.TickGroup = TG_DuringPhysics;
	if (AActor* Owner = Cast<AActor>(GetOuter()))
	{
		Owner->AddOwnedComponent(this);
	}
}

AActor* UActorComponent::GetOwner() const
{
	return Cast<AActor>(GetOuter());
}

UWorld* UActorComponent::GetWorld() const
{
	return GetOuter() ? GetOuter()->GetWorld() : nullptr;
}

ENetMode UActorComponent::GetNetMode() const
{
	AActor* Owner = GetOwner();
	return Owner ? Owner->GetNetMode() : NM_Standalone;
}

void UActorComponent::RegisterComponent()
{
	AActor* Owner = GetOwner();
	// A component without an owning actor can still find a world through its outer.
	UWorld* World = Owner ? Owner->GetWorld() : GetWorld();
	if (World)
	{
		RegisterComponentWithWorld(World);
	}
}

void UActorComponent::RegisterComponentWithWorld(UWorld* InWorld)
{
	if (bRegistered || !InWorld || IsPendingKill() || IsTemplate())
	{
		return;
	}
	// Set before OnRegister, so an override that registers again returns at the check above.
	bRegistered = true;
	OnRegister();
	// A component added to an actor that is already set up catches up with it.
	AActor* Owner = GetOwner();
	if (Owner && Owner->IsActorInitialized() && bWantsInitializeComponent && !bHasBeenInitialized)
	{
		InitializeComponent();
	}
	// Also covers an actor that is in the middle of its own BeginPlay. Ticking is registered
	// first, so BeginPlay can already rely on the tick function.
	if (Owner && (Owner->HasActorBegunPlay() || Owner->IsActorBeginningPlay()) && !bHasBegunPlay)
	{
		RegisterComponentTickFunctions(true);
		BeginPlay();
	}
}

void UActorComponent::UnregisterComponent()
{
	if (!bRegistered)
	{
		return;
	}
	RegisterComponentTickFunctions(false);
	OnUnregister();
	// Cleared last: OnUnregister still sees the component as registered.
	bRegistered = false;
}

void UActorComponent::DestroyComponent(bool bPromoteChildren)
{
	(void)bPromoteChildren;
	if (IsPendingKill())
	{
		return;
	}
	// Play ends before initialisation is undone, and both happen while the component still has its
	// registration and its place in the owner.
	if (bHasBegunPlay)
	{
		EndPlay(EEndPlayReason::Destroyed);
	}
	if (bHasBeenInitialized)
	{
		UninitializeComponent();
	}
	UnregisterComponent();
	if (AActor* Owner = GetOwner())
	{
		Owner->RemoveOwnedComponent(this);
	}
	MarkPendingKill();
}

void UActorComponent::InitializeComponent()
{
	bHasBeenInitialized = true;
}

void UActorComponent::UninitializeComponent()
{
	bHasBeenInitialized = false;
}

void UActorComponent::BeginPlay()
{
	bHasBegunPlay = true;
}

void UActorComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	(void)EndPlayReason;
	if (UWorld* World = GetWorld())
	{
		// Timers bound to this component must not fire after play has ended.
		World->GetTimerManager().ClearAllTimersForObject(this);
	}
	bHasBegunPlay = false;
}

void UActorComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	(void)DeltaTime;
	(void)TickType;
	(void)ThisTickFunction;
}

void UActorComponent::RegisterComponentTickFunctions(bool bRegister)
{
	if (bRegister)
	{
		if (PrimaryComponentTick.bCanEverTick && !IsTemplate())
		{
			PrimaryComponentTick.Target = this;
			// Keeps a tick that was enabled before registration, even when bStartWithTickEnabled
			// is false.
			PrimaryComponentTick.SetTickFunctionEnable(PrimaryComponentTick.bStartWithTickEnabled || PrimaryComponentTick.IsTickFunctionEnabled());
			PrimaryComponentTick.RegisterTickFunction();
		}
	}
	else if (PrimaryComponentTick.IsTickFunctionRegistered())
	{
		PrimaryComponentTick.UnRegisterTickFunction();
	}
}

void UActorComponent::OnRegister()
{
}

void UActorComponent::OnUnregister()
{
}

void UActorComponent::AddTickPrerequisiteActor(AActor* PrerequisiteActor)
{
	// An ordering only makes sense when both sides can tick; otherwise the request is dropped.
	if (PrerequisiteActor && PrimaryComponentTick.bCanEverTick && PrerequisiteActor->PrimaryActorTick.bCanEverTick)
	{
		PrimaryComponentTick.AddPrerequisite(PrerequisiteActor, PrerequisiteActor->PrimaryActorTick);
	}
}

void UActorComponent::AddTickPrerequisiteComponent(UActorComponent* PrerequisiteComponent)
{
	if (PrerequisiteComponent && PrimaryComponentTick.bCanEverTick && PrerequisiteComponent->PrimaryComponentTick.bCanEverTick)
	{
		PrimaryComponentTick.AddPrerequisite(PrerequisiteComponent, PrerequisiteComponent->PrimaryComponentTick);
	}
}

void UActorComponent::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
}
