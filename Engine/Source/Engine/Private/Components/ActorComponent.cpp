// Components: ownership by their actor and the tick.
#include "Components/ActorComponent.h"
#include "GameFramework/Actor.h"
#include "Engine/World.h"

UActorComponent::UActorComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	PrimaryComponentTick.bCanEverTick = false;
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

void UActorComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	(void)DeltaTime;
	(void)TickType;
	(void)ThisTickFunction;
}

void UActorComponent::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
}
