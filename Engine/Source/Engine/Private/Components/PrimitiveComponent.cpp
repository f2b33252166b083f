// Primitive components: collision settings and profiles, registration with the world's queries, and the
// swept move.
#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"
#include "Engine/World.h"

namespace
{
// A swept move stops this far before what it hit (cm, 0.1 to 1 depending on the move's length, plus a
// thousandth of the move), so the next move starts clear of the surface instead of on it.
void PullBackHit(FHitResult& Hit, float Dist)
{
	// The clamp works in fractions of the move. For 100 cm it gives 0.01, plus 0.001, so 1.1 cm;
	// for 5 cm it gives 0.1, plus 0.001, so about 0.5 cm. Dist must be above zero, which the
	// caller ensures by sweeping only moves that have length.
	const float DesiredTimeBack = FMath::Clamp(0.1f, 0.1f / Dist, 1.f / Dist) + 0.001f;
	// A hit closer to the start than the pull-back ends at 0 instead of moving backwards.
	Hit.Time = FMath::Clamp(Hit.Time - DesiredTimeBack, 0.f, 1.f);
}

// One named preset: a default response for all channels plus a list of channels that get
// ExceptionResponse instead.
struct FCollisionProfile
{
	const TCHAR* Name;
	ECollisionEnabled::Type Enabled;
	ECollisionChannel ObjectType;
	ECollisionResponse DefaultResponse;
	// Channels answered otherwise; ECC_MAX ends the list.
	ECollisionChannel Exceptions[8];
	ECollisionResponse ExceptionResponse;
};

// Each exception list needs its ECC_MAX, because the unused entries after it are filled with zero
// and would otherwise be read as a channel. Pawn, for example, blocks every channel except
// Visibility, which it ignores.
const FCollisionProfile Profiles[] = {
	{TEXT("NoCollision"), ECollisionEnabled::NoCollision, ECC_WorldStatic, ECR_Ignore, {ECC_MAX}, ECR_Ignore},
	{TEXT("BlockAll"), ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block, {ECC_MAX}, ECR_Block},
	{TEXT("BlockAllDynamic"), ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block, {ECC_MAX}, ECR_Block},
	{TEXT("OverlapAll"), ECollisionEnabled::QueryOnly, ECC_WorldStatic, ECR_Overlap, {ECC_MAX}, ECR_Overlap},
	{TEXT("OverlapAllDynamic"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap, {ECC_MAX}, ECR_Overlap},
	{TEXT("Pawn"), ECollisionEnabled::QueryAndPhysics, ECC_Pawn, ECR_Block, {ECC_Visibility, ECC_MAX}, ECR_Ignore},
	{TEXT("Spectator"), ECollisionEnabled::QueryOnly, ECC_Pawn, ECR_Ignore, {ECC_WorldStatic, ECC_MAX}, ECR_Block},
	{TEXT("Trigger"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap, {ECC_Visibility, ECC_MAX}, ECR_Ignore},
};
} // namespace

UPrimitiveComponent::UPrimitiveComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	CanCharacterStepUpOn = ECB_Yes;
	SetCollisionProfileName(FName(TEXT("BlockAllDynamic")));
}

// Copies the preset into the component's own fields. An unknown name returns false and leaves all
// settings as they were.
bool UPrimitiveComponent::SetCollisionProfileName(FName InCollisionProfileName)
{
	for (const FCollisionProfile& Profile : Profiles)
	{
		if (InCollisionProfileName != FName(Profile.Name))
		{
			continue;
		}
		CollisionProfileName = InCollisionProfileName;
		CollisionEnabled = Profile.Enabled;
		CollisionObjectType = Profile.ObjectType;
		// The default has to come first, since it overwrites every channel, including the
		// exceptions.
		CollisionResponses.SetAllChannels(Profile.DefaultResponse);
		for (ECollisionChannel Channel : Profile.Exceptions)
		{
			if (Channel == ECC_MAX)
			{
				break;
			}
			CollisionResponses.SetResponse(Channel, Profile.ExceptionResponse);
		}
		return true;
	}
	return false;
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
	CollisionEnabled = NewType;
}

bool UPrimitiveComponent::IsQueryCollisionEnabled() const
{
	const ECollisionEnabled::Type Enabled = GetCollisionEnabled();
	return Enabled == ECollisionEnabled::QueryOnly || Enabled == ECollisionEnabled::QueryAndPhysics;
}

void UPrimitiveComponent::SetCollisionObjectType(ECollisionChannel Channel)
{
	CollisionObjectType = Channel;
}

void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	CollisionResponses.SetResponse(Channel, NewResponse);
}

void UPrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse NewResponse)
{
	CollisionResponses.SetAllChannels(NewResponse);
}

void UPrimitiveComponent::SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses)
{
	CollisionResponses = NewResponses;
}

void UPrimitiveComponent::InitSweepCollisionParams(FCollisionQueryParams& OutParams, FCollisionResponseParams& OutResponseParam) const
{
	// The sweep answers channels as this component does, not with the default responses.
	OutResponseParam.CollisionResponse = CollisionResponses;
	(void)OutParams;
}

// The base class has no volume and returns the line shape; a component with a real extent must
// override this for its sweeps.
FCollisionShape UPrimitiveComponent::GetCollisionShape(float Inflation) const
{
	(void)Inflation;
	return FCollisionShape::LineShape;
}

bool UPrimitiveComponent::CanCharacterStepUp(APawn* Pawn) const
{
	(void)Pawn;
	return CanCharacterStepUpOn != ECB_No;
}

void UPrimitiveComponent::OnRegister()
{
	// The base registers first and unregisters last, so the world knows the primitive only while
	// the component itself is set up.
	Super::OnRegister();
	if (UWorld* World = GetWorld())
	{
		World->RegisterPrimitive(this);
	}
}

void UPrimitiveComponent::OnUnregister()
{
	if (UWorld* World = GetWorld())
	{
		World->UnregisterPrimitive(this);
	}
	Super::OnUnregister();
}

// Moves by Delta and sets the rotation, stopping short of a blocking hit when bSweep is set. Only
// the translation is swept: the query uses the initial rotation, and the new one is applied at the
// end. OutHit may be null; otherwise it is always filled, with an empty result when nothing was
// hit.
bool UPrimitiveComponent::MoveComponentImpl(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit, EMoveComponentFlags MoveFlags,
	ETeleportType Teleport)
{
	(void)Teleport;
	const FVector TraceStart = GetComponentLocation();
	const FVector TraceEnd = TraceStart + Delta;
	// Recomputed from the ends: the float addition may have lost part of a tiny delta.
	float DeltaSizeSq = (TraceEnd - TraceStart).SizeSquared();
	const FQuat InitialRotation = GetComponentQuat();
	// Sweeps shorter than this find nothing reliable, so they are not made.
	const float MinMovementDistSq = bSweep ? FMath::Square(4.f * KINDA_SMALL_NUMBER) : 0.f;
	// Without a sweep the limit is zero, so only a move of no length at all counts as standing
	// still.
	if (DeltaSizeSq <= MinMovementDistSq)
	{
		if (NewRotation == InitialRotation)
		{
			if (OutHit)
			{
				OutHit->Init(TraceStart, TraceEnd);
			}
			return true;
		}
		// Only the rotation changes: zero length skips the sweep and keeps the location at
		// TraceStart.
		DeltaSizeSq = 0.f;
	}

	UWorld* World = GetWorld();
	FHitResult BlockingHit(TraceStart, TraceEnd);
	bool bFilledHitResult = false;
	FVector NewLocation = TraceEnd;
	if (bSweep && World && IsQueryCollisionEnabled() && DeltaSizeSq > 0.f && !IsZeroExtent())
	{
		static const FName TraceTag(TEXT("MoveComponent"));
		// The owning actor is ignored, so the shape cannot hit itself or its sibling components.
		FCollisionQueryParams Params(TraceTag, false, GetOwner());
		FCollisionResponseParams ResponseParam;
		InitSweepCollisionParams(Params, ResponseParam);
		const bool bIgnoreOverlapsMovingOut = (MoveFlags & MOVECOMP_NeverIgnoreBlockingOverlaps) == 0;
		if (World->SweepNearest(&BlockingHit, TraceStart, TraceEnd, InitialRotation, GetCollisionObjectType(), GetCollisionShape(), Params, ResponseParam,
				bIgnoreOverlapsMovingOut))
		{
			bFilledHitResult = true;
			PullBackHit(BlockingHit, FMath::Sqrt(DeltaSizeSq));
			// A hit at 0.5 of a 100 cm move is pulled back to 0.489, so the component stops after
			// 48.9 cm.
			NewLocation = TraceStart + (TraceEnd - TraceStart) * BlockingHit.Time;
			// A tiny remainder would put the shape on (or into) the surface: stay put instead.
			if ((NewLocation - TraceStart).SizeSquared() <= MinMovementDistSq)
			{
				NewLocation = TraceStart;
				// Keeps the reported time in step with the location, which did not change.
				BlockingHit.Time = 0.f;
			}
		}
	}
	else if (DeltaSizeSq == 0.f)
	{
		NewLocation = TraceStart;
	}
	const bool bMoved = InternalSetWorldLocationAndRotation(NewLocation, NewRotation);
	if (OutHit)
	{
		if (bFilledHitResult)
		{
			*OutHit = BlockingHit;
		}
		else
		{
			OutHit->Init(TraceStart, TraceEnd);
		}
	}
	return bMoved;
}
