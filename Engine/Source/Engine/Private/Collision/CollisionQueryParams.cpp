// Query parameters: the ignore lists and the shared defaults.
#include "CollisionQueryParams.h"
#include "GameFramework/Actor.h"
#include "Components/PrimitiveComponent.h"

// Builds the filter that a collision query carries and answers whether a component is left out of
// it. Actors and components are recorded by unique ID in two separate lists, which the Add methods
// fill and IsIgnored reads. The shared defaults are ordinary static objects, constructed during
// static initialisation.
FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam(FName(TEXT("DefaultQueryParam")), false);
FCollisionResponseParams FCollisionResponseParams::DefaultResponseParam;
FCollisionShape FCollisionShape::LineShape;

FCollisionQueryParams::FCollisionQueryParams()
	: TraceTag(NAME_None)
	, OwnerTag(NAME_None)
	, bTraceAsyncScene(false)
	, bTraceComplex(false)
	, bFindInitialOverlaps(true)
	, bReturnFaceIndex(false)
	, bReturnPhysicalMaterial(false)
	, bIgnoreBlocks(false)
	, bIgnoreTouches(false)
{
}

// The default constructor runs first and sets every flag, so only the values that differ are
// assigned here.
FCollisionQueryParams::FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex, const AActor* InIgnoreActor)
	: FCollisionQueryParams()
{
	TraceTag = InTraceTag;
	bTraceComplex = bInTraceComplex;
	if (InIgnoreActor)
	{
		AddIgnoredActor(InIgnoreActor);
	}
}

void FCollisionQueryParams::AddIgnoredActor(const AActor* InIgnoreActor)
{
	if (InIgnoreActor)
	{
		// Stores the ID, not the pointer, and adding the same actor twice leaves one entry.
		IgnoreActors.AddUnique(InIgnoreActor->GetUniqueID());
	}
}

void FCollisionQueryParams::AddIgnoredActors(const TArray<AActor*>& InIgnoreActors)
{
	for (const AActor* Actor : InIgnoreActors)
	{
		AddIgnoredActor(Actor);
	}
}

void FCollisionQueryParams::AddIgnoredActors(const TArray<TWeakObjectPtr<const AActor>>& InIgnoreActors)
{
	for (const TWeakObjectPtr<const AActor>& Actor : InIgnoreActors)
	{
		// An actor that no longer exists resolves to null and is skipped.
		AddIgnoredActor(Actor.Get());
	}
}

void FCollisionQueryParams::AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent)
{
	if (InIgnoreComponent)
	{
		IgnoreComponents.AddUnique(InIgnoreComponent->GetUniqueID());
	}
}

void FCollisionQueryParams::AddIgnoredComponents(const TArray<UPrimitiveComponent*>& InIgnoreComponents)
{
	for (const UPrimitiveComponent* Component : InIgnoreComponents)
	{
		AddIgnoredComponent(Component);
	}
}

bool FCollisionQueryParams::IsIgnored(const UPrimitiveComponent* Component) const
{
	if (!Component)
	{
		// With no component there is nothing to hit, so null counts as ignored.
		return true;
	}
	if (IgnoreComponents.Contains(Component->GetUniqueID()))
	{
		return true;
	}
	// Ignoring an actor covers all the components it owns, including those added later.
	const AActor* Owner = Component->GetOwner();
	return Owner && IgnoreActors.Contains(Owner->GetUniqueID());
}
