// Actors: tags, location, life span, tick and net role.
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "Engine/World.h"

AActor::AActor()
	: AActor(*FObjectInitializer::GetTop())
{
}

AActor::AActor(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	PrimaryActorTick.bCanEverTick = false;
	CustomTimeDilation = 1.f;
	Role = ROLE_Authority;
	RemoteRole = ROLE_None;
	SpawnCollisionHandlingMethod = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
}

void AActor::PostInitProperties()
{
	Super::PostInitProperties();
}

bool AActor::ActorHasTag(FName Tag) const
{
	return Tag != NAME_None && Tags.Contains(Tag);
}

FVector AActor::GetActorForwardVector() const
{
	return RootComponent ? RootComponent->GetForwardVector() : FVector::ForwardVector;
}

FVector AActor::K2_GetActorLocation() const
{
	return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector;
}

FRotator AActor::GetActorRotation() const
{
	return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator;
}

FVector AActor::GetActorRightVector() const
{
	return RootComponent ? RootComponent->GetRightVector() : FVector::RightVector;
}

FVector AActor::GetActorUpVector() const
{
	return RootComponent ? RootComponent->GetUpVector() : FVector::UpVector;
}

bool AActor::SetActorLocation(const FVector& NewLocation)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldLocation(NewLocation);
	return true;
}

bool AActor::SetActorRotation(const FRotator& NewRotation)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldRotation(NewRotation);
	return true;
}

bool AActor::SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation)
{
	return SetActorLocation(NewLocation) && SetActorRotation(NewRotation);
}

void AActor::SetLifeSpan(float InLifespan)
{
	InitialLifeSpan = InLifespan;
}

float AActor::GetLifeSpan() const
{
	return InitialLifeSpan;
}

bool AActor::IsActorTickEnabled() const
{
	return PrimaryActorTick.IsTickFunctionEnabled();
}

void AActor::SetActorTickEnabled(bool bEnabled)
{
	PrimaryActorTick.SetTickFunctionEnable(bEnabled);
}

ENetMode AActor::GetNetMode() const
{
	UWorld* World = GetWorld();
	return World ? World->GetNetMode() : NM_Standalone;
}

UWorld* AActor::GetWorld() const
{
	return GetOuter() ? GetOuter()->GetWorld() : nullptr;
}

AWorldSettings* AActor::GetWorldSettings() const
{
	return nullptr;
}

bool AActor::Destroy()
{
	MarkPendingKill();
	return true;
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.AddUnique(Component);
}

void AActor::BeginPlay()
{
}

void AActor::DispatchBeginPlay()
{
	if (!bActorHasBegunPlay)
	{
		bActorHasBegunPlay = true;
		BeginPlay();
	}
}

void AActor::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
	(void)TickType;
	(void)ThisTickFunction;
	Tick(DeltaTime);
}

void AActor::LifeSpanExpired()
{
	Destroy();
}

void AActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
}
