// Movement components: the updated component, swept moves, getting out of penetration and sliding
// along surfaces; and the pawn movement component's input.
#include "GameFramework/MovementComponent.h"
#include "GameFramework/NavMovementComponent.h"
#include "GameFramework/PawnMovementComponent.h"
#include "GameFramework/Pawn.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"

namespace
{
// cm added to a penetration's depth when pushing out, so the shape ends clear of the surface.
constexpr float PenetrationPullbackDistance = 0.125f;
// The free-spot test before a push out uses a shape this much larger, so that differences between
// overlap tests and sweeps cannot leave the pushed shape just inside something.
constexpr float PenetrationOverlapCheckInflation = 0.100f;
// The world's gravity, cm/s².
constexpr float DefaultGravityZ = -980.f;
} // namespace

UMovementComponent::UMovementComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	PrimaryComponentTick.bCanEverTick = true;
	// Moves are made before the physics step, so physics sees this frame's positions.
	PrimaryComponentTick.TickGroup = TG_PrePhysics;
	bAutoRegisterUpdatedComponent = true;
	bWantsInitializeComponent = true;
}

// Both pointers change together. UpdatedPrimitive is null when the component has no collision
// shape of its own kind, and ResolvePenetration then gives up; passing null clears both.
void UMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
	UpdatedComponent = NewUpdatedComponent;
	UpdatedPrimitive = Cast<UPrimitiveComponent>(NewUpdatedComponent);
}

void UMovementComponent::OnRegister()
{
	Super::OnRegister();
	// A component chosen earlier is kept; the owner's root is only the default.
	if (bAutoRegisterUpdatedComponent && !UpdatedComponent)
	{
		if (AActor* Owner = GetOwner())
		{
			if (USceneComponent* Root = Owner->GetRootComponent())
			{
				SetUpdatedComponent(Root);
			}
		}
	}
}

void UMovementComponent::InitializeComponent()
{
	Super::InitializeComponent();
	// A root made after registration is picked up here.
	if (bAutoRegisterUpdatedComponent && !UpdatedComponent)
	{
		if (AActor* Owner = GetOwner())
		{
			if (USceneComponent* Root = Owner->GetRootComponent())
			{
				SetUpdatedComponent(Root);
			}
		}
	}
}

void UMovementComponent::RegisterComponentTickFunctions(bool bRegister)
{
	Super::RegisterComponentTickFunctions(bRegister);
	// The owner ticks after its movement, so it sees where the movement put it.
	AActor* Owner = GetOwner();
	// Ordering matters only when both ticks can run, and the prerequisite is added on registration
	// alone.
	if (bRegister && PrimaryComponentTick.bCanEverTick && Owner && Owner->CanEverTick())
	{
		Owner->PrimaryActorTick.AddPrerequisite(this, PrimaryComponentTick);
	}
}

float UMovementComponent::GetGravityZ() const
{
	return DefaultGravityZ;
}

bool UMovementComponent::IsExceedingMaxSpeed(float MaxSpeed) const
{
	// Without this a negative limit would turn positive when squared: -5 would allow a speed of 5.
	MaxSpeed = FMath::Max(0.f, MaxSpeed);
	const float MaxSpeedSquared = FMath::Square(MaxSpeed);
	// 1 % of slack, so that numeric noise never counts as going too fast.
	const float OverVelocityPercent = 1.01f;
	// The slack applies to the squared speed, so it is about 0.5 % of the speed itself: with a
	// limit of 600, speeds above roughly 603 count as exceeding it.
	return Velocity.SizeSquared() > MaxSpeedSquared * OverVelocityPercent;
}

// Publishes the velocity on the component without moving it; call it after Velocity has its final
// value.
void UMovementComponent::UpdateComponentVelocity()
{
	if (UpdatedComponent)
	{
		UpdatedComponent->ComponentVelocity = Velocity;
	}
}

bool UMovementComponent::MoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit, ETeleportType Teleport)
{
	if (!UpdatedComponent)
	{
		if (OutHit)
		{
			// A time of 1 with no blocking hit lets callers read the result even though nothing
			// moved.
			OutHit->Reset(1.f);
		}
		return false;
	}
	// The flags come from the member, which is why callers that need other flags change
	// MoveComponentFlags around the call and restore it afterwards.
	return UpdatedComponent->MoveComponent(Delta, NewRotation, bSweep, OutHit, MoveComponentFlags, Teleport);
}

bool UMovementComponent::MoveUpdatedComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit, ETeleportType Teleport)
{
	return MoveUpdatedComponent(Delta, NewRotation.Quaternion(), bSweep, OutHit, Teleport);
}

// Moves, and if the move began inside geometry, pushes the component out and tries the whole move
// once more. OutHit describes the last attempt, so after a successful push it no longer reports
// the first penetration unless the retry also starts inside something.
bool UMovementComponent::SafeMoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult& OutHit, ETeleportType Teleport)
{
	if (!UpdatedComponent)
	{
		OutHit.Reset(1.f);
		return false;
	}
	bool bMoveResult = false;
	{
		// Geometry the move starts in is reported even when the move leads out of it, so it can be
		// resolved here rather than passed through.
		const EMoveComponentFlags SavedFlags = MoveComponentFlags;
		MoveComponentFlags = MoveComponentFlags | MOVECOMP_NeverIgnoreBlockingOverlaps;
		bMoveResult = MoveUpdatedComponent(Delta, NewRotation, bSweep, &OutHit, Teleport);
		// Restored before resolving, so that the push out and the retry run with the caller's own
		// flags.
		MoveComponentFlags = SavedFlags;
	}
	// The component is tested again because code run by the move may have cleared it.
	if (OutHit.bStartPenetrating && UpdatedComponent)
	{
		const FVector RequestedAdjustment = GetPenetrationAdjustment(OutHit);
		if (ResolvePenetration(RequestedAdjustment, OutHit, NewRotation))
		{
			bMoveResult = MoveUpdatedComponent(Delta, NewRotation, bSweep, &OutHit, Teleport);
		}
	}
	return bMoveResult;
}

bool UMovementComponent::SafeMoveUpdatedComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult& OutHit, ETeleportType Teleport)
{
	return SafeMoveUpdatedComponent(Delta, NewRotation.Quaternion(), bSweep, OutHit, Teleport);
}

// Gives the push along the hit normal that frees the shape: a depth of 2 gives 2.125 cm, and a
// penetration reported without a depth counts as 0.125, giving 0.25 cm. A hit that did not start
// inside something gives zero.
FVector UMovementComponent::GetPenetrationAdjustment(const FHitResult& Hit) const
{
	if (!Hit.bStartPenetrating)
	{
		return FVector::ZeroVector;
	}
	const float PenetrationDepth = Hit.PenetrationDepth > 0.f ? Hit.PenetrationDepth : 0.125f;
	// Constrained movement must not be pushed off its plane, even if the push then becomes shorter
	// or vanishes.
	return ConstrainDirectionToPlane(Hit.Normal * (PenetrationDepth + PenetrationPullbackDistance));
}

// Tries ways out from the cleanest to the roughest: a direct jump to a free spot, a sweep along
// the push, a sweep along two pushes combined, and last the push plus the original move. Returns
// true once one of them moved the component, which tells SafeMoveUpdatedComponent to retry.
bool UMovementComponent::ResolvePenetration(const FVector& ProposedAdjustment, const FHitResult& Hit, const FQuat& NewRotation)
{
	const FVector Adjustment = ConstrainDirectionToPlane(ProposedAdjustment);
	if (Adjustment.IsZero() || !UpdatedPrimitive)
	{
		return false;
	}
	AActor* ActorOwner = UpdatedComponent->GetOwner();
	if (!ActorOwner)
	{
		return false;
	}
	// Tested from where the failed move started, with the rotation it asked for. The owner is
	// ignored so its own shapes do not block the spot.
	const bool bEncroached = OverlapTest(Hit.TraceStart + Adjustment, NewRotation, UpdatedPrimitive->GetCollisionObjectType(),
		UpdatedPrimitive->GetCollisionShape(PenetrationOverlapCheckInflation), ActorOwner);
	if (!bEncroached)
	{
		// No sweep is needed as the destination was just tested, and one would start inside the
		// geometry being left.
		MoveUpdatedComponent(Adjustment, NewRotation, false, nullptr, ETeleportType::TeleportPhysics);
		return true;
	}

	// The spot is taken: sweep out as far as possible, letting the sweep leave what it starts inside.
	const EMoveComponentFlags SavedFlags = MoveComponentFlags;
	MoveComponentFlags = MoveComponentFlags & ~MOVECOMP_NeverIgnoreBlockingOverlaps;
	FHitResult SweepOutHit(1.f);
	bool bMoved = MoveUpdatedComponent(Adjustment, NewRotation, true, &SweepOutHit, ETeleportType::TeleportPhysics);
	if (!bMoved && SweepOutHit.bStartPenetrating)
	{
		// Stuck between two surfaces: both ways out together.
		const FVector SecondMTD = GetPenetrationAdjustment(SweepOutHit);
		const FVector CombinedMTD = Adjustment + SecondMTD;
		// An equal second push would only repeat the first, and two opposite ones cancel to no
		// move at all.
		if (SecondMTD != Adjustment && !CombinedMTD.IsZero())
		{
			bMoved = MoveUpdatedComponent(CombinedMTD, NewRotation, true, nullptr, ETeleportType::TeleportPhysics);
		}
	}
	if (!bMoved)
	{
		// The move first asked for may itself lead out of the overlap, so it is added to the push
		// as a last try.
		const FVector MoveDelta = ConstrainDirectionToPlane(Hit.TraceEnd - Hit.TraceStart);
		if (!MoveDelta.IsZero())
		{
			bMoved = MoveUpdatedComponent(Adjustment + MoveDelta, NewRotation, true, nullptr, ETeleportType::TeleportPhysics);
		}
	}
	// The paths that return earlier do so before the flags are changed, so this one restore is
	// enough.
	MoveComponentFlags = SavedFlags;
	return bMoved;
}

// Time is the share of Delta still to be used. Hit must hold the blocking hit on entry and is
// overwritten by the moves here. The result is the share of the slide that was done, from 0 to 1,
// and is 0 when there was nothing to slide on or along.
float UMovementComponent::SlideAlongSurface(const FVector& Delta, float Time, const FVector& Normal, FHitResult& Hit, bool bHandleImpact)
{
	if (!Hit.bBlockingHit)
	{
		return 0.f;
	}
	float PercentTimeApplied = 0.f;
	// Copied because Normal may refer to the normal inside Hit, which the next move overwrites;
	// TwoWallAdjust needs the first surface's normal.
	const FVector OldHitNormal = Normal;
	FVector SlideDelta = ComputeSlideVector(Delta, Time, Normal, Hit);
	// A move straight into the surface projects to zero and ends here.
	if ((SlideDelta | Delta) <= 0.f)
	{
		return 0.f;
	}
	const FQuat Rotation = UpdatedComponent->GetComponentQuat();
	SafeMoveUpdatedComponent(SlideDelta, Rotation, true, Hit);
	const float FirstHitPercent = Hit.Time;
	PercentTimeApplied = FirstHitPercent;
	if (Hit.IsValidBlockingHit())
	{
		if (bHandleImpact)
		{
			HandleImpact(Hit, FirstHitPercent * Time, SlideDelta);
		}
		// A second surface: slide along the crease between the two, or along the new one.
		TwoWallAdjust(SlideDelta, Hit, OldHitNormal);
		// The adjusted slide must still lead forward relative to the original move, or the
		// component would jitter back and forth in a corner.
		if (!SlideDelta.IsNearlyZero(1e-3f) && (SlideDelta | Delta) > 0.f)
		{
			SafeMoveUpdatedComponent(SlideDelta, Rotation, true, Hit);
			// The second hit time covers only what the first slide left: hits at 0.5 and 0.5 give
			// 0.5 + 0.5 * 0.5 = 0.75 in total.
			const float SecondHitPercent = Hit.Time * (1.f - FirstHitPercent);
			PercentTimeApplied += SecondHitPercent;
			if (bHandleImpact && Hit.bBlockingHit)
			{
				HandleImpact(Hit, SecondHitPercent * Time, SlideDelta);
			}
		}
	}
	return FMath::Clamp(PercentTimeApplied, 0.f, 1.f);
}

// Removes the part of Delta along the normal and scales the rest. For Delta (10, 0, -10), normal
// (0, 0, 1) and Time 0.5 the result is (5, 0, 0). The normal must have unit length.
FVector UMovementComponent::ComputeSlideVector(const FVector& Delta, const float Time, const FVector& Normal, const FHitResult& Hit) const
{
	(void)Hit;
	return FVector::VectorPlaneProject(Delta, Normal) * Time;
}

// OutDelta is both the blocked slide on entry and the new one on return; zero means there is no
// way on.
void UMovementComponent::TwoWallAdjust(FVector& OutDelta, const FHitResult& Hit, const FVector& OldHitNormal) const
{
	FVector Delta = OutDelta;
	const FVector HitNormal = Hit.Normal;
	// The sign of the dot product tells the corner's shape. Walls facing (1, 0, 0) and (0, 1, 0)
	// give 0, and their crease is the Z axis, so a horizontal move has no part along it and
	// becomes zero.
	if ((OldHitNormal | HitNormal) <= 0.f)
	{
		// A corner of 90 degrees or less: move along the crease.
		const FVector DesiredDir = Delta;
		const FVector NewDir = (HitNormal ^ OldHitNormal).GetSafeNormal();
		Delta = NewDir * (Delta | NewDir);
		if ((DesiredDir | Delta) < 0.f)
		{
			Delta = -Delta;
		}
	}
	else
	{
		const FVector DesiredDir = Delta;
		// In a wider corner the new wall alone sets the direction, as sliding along it does not
		// lead back into the old one.
		Delta = ComputeSlideVector(Delta, 1.f, HitNormal, Hit);
		if ((Delta | DesiredDir) <= 0.f)
		{
			Delta = FVector::ZeroVector;
		}
		else if (FMath::Abs((HitNormal | OldHitNormal) - 1.f) < KINDA_SMALL_NUMBER)
		{
			// The same wall again after sliding along it: rounding pushed the move into it; nudge away.
			Delta += HitNormal * 0.01f;
		}
	}
	OutDelta = Delta;
}

// Does nothing here; SlideAlongSurface calls it for its hits so that derived movement can react to
// them.
void UMovementComponent::HandleImpact(const FHitResult& Hit, float TimeSlice, const FVector& MoveDelta)
{
	(void)Hit;
	(void)TimeSlice;
	(void)MoveDelta;
}

bool UMovementComponent::OverlapTest(const FVector& Location, const FQuat& RotationQuat, const ECollisionChannel CollisionChannel,
	const FCollisionShape& CollisionShape, const AActor* IgnoreActor) const
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return false;
	}
	static const FName TraceTag(TEXT("MovementOverlapTest"));
	// Simple collision is enough here, and the ignored actor is left out of the test.
	FCollisionQueryParams QueryParams(TraceTag, false, IgnoreActor);
	FCollisionResponseParams ResponseParam;
	InitCollisionParams(QueryParams, ResponseParam);
	return World->OverlapBlockingTestByChannel(Location, RotationQuat, CollisionChannel, CollisionShape, QueryParams, ResponseParam);
}

// Takes the settings the updated primitive uses for sweeps, so overlap tests and moves agree on
// what blocks. Without a primitive the parameters stay as passed.
void UMovementComponent::InitCollisionParams(FCollisionQueryParams& OutParams, FCollisionResponseParams& OutResponseParam) const
{
	if (UpdatedPrimitive)
	{
		UpdatedPrimitive->InitSweepCollisionParams(OutParams, OutResponseParam);
	}
}

UNavMovementComponent::UNavMovementComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

UPawnMovementComponent::UPawnMovementComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

// PawnOwner follows the updated component. It is null when there is no component or its owner is
// not a pawn; the input functions then return zero or do nothing.
void UPawnMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
	Super::SetUpdatedComponent(NewUpdatedComponent);
	PawnOwner = NewUpdatedComponent ? Cast<APawn>(NewUpdatedComponent->GetOwner()) : nullptr;
}

FVector UPawnMovementComponent::GetPendingInputVector() const
{
	return PawnOwner ? PawnOwner->GetPendingMovementInputVector() : FVector::ZeroVector;
}

FVector UPawnMovementComponent::GetLastInputVector() const
{
	return PawnOwner ? PawnOwner->GetLastMovementInputVector() : FVector::ZeroVector;
}

FVector UPawnMovementComponent::ConsumeInputVector()
{
	return PawnOwner ? PawnOwner->ConsumeMovementInputVector() : FVector::ZeroVector;
}

void UPawnMovementComponent::AddInputVector(FVector WorldVector, bool bForce)
{
	if (PawnOwner)
	{
		// Goes to the pawn's internal function because AddMovementInput would call back into this
		// component and never end.
		PawnOwner->Internal_AddMovementInput(WorldVector, bForce);
	}
}
