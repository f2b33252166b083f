// The options of a collision query: what to ignore, and how the query responds to each object type.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "CollisionShape.h"

class AActor;
class UPrimitiveComponent;

struct ENGINE_API FCollisionQueryParams
{
	// Names the query for debugging; queries never filter by it.
	FName TraceTag;
	FName OwnerTag;
	bool bTraceAsyncScene;
	// Trace against complex (per-triangle) collision. The world has only simple shapes, so it changes nothing.
	bool bTraceComplex;
	bool bFindInitialOverlaps;
	bool bReturnFaceIndex;
	bool bReturnPhysicalMaterial;
	// Report no blocking hits (only overlaps), or no overlaps.
	bool bIgnoreBlocks;
	bool bIgnoreTouches;

	FCollisionQueryParams();
	FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false, const AActor* InIgnoreActor = nullptr);

	// Every primitive component of the actor is ignored.
	void AddIgnoredActor(const AActor* InIgnoreActor);
	void AddIgnoredActors(const TArray<AActor*>& InIgnoreActors);
	void AddIgnoredActors(const TArray<TWeakObjectPtr<const AActor>>& InIgnoreActors);
	void AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent);
	void AddIgnoredComponents(const TArray<UPrimitiveComponent*>& InIgnoreComponents);
	void ClearIgnoredComponents() { IgnoreComponents.Reset(); }
	void ClearIgnoredActors() { IgnoreActors.Reset(); }

	// Unique ids of the ignored components and actors.
	const TArray<uint32>& GetIgnoredComponents() const { return IgnoreComponents; }
	const TArray<uint32>& GetIgnoredActors() const { return IgnoreActors; }
	bool IsIgnored(const UPrimitiveComponent* Component) const;

	static FCollisionQueryParams DefaultQueryParam;

private:
	TArray<uint32> IgnoreComponents;
	TArray<uint32> IgnoreActors;
};

struct ENGINE_API FCollisionResponseParams
{
	// How the query responds to each object type it meets.
	FCollisionResponseContainer CollisionResponse;

	FCollisionResponseParams(ECollisionResponse DefaultResponse = ECR_Block) : CollisionResponse(DefaultResponse) {}
	FCollisionResponseParams(const FCollisionResponseContainer& ResponseContainer) : CollisionResponse(ResponseContainer) {}

	static FCollisionResponseParams DefaultResponseParam;
};
