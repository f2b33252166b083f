// Movement of the player character: request events, the grapple update, the per-move hooks.
#include "MyCharacterMovement.h"
#include "MyCharacter.h"
#include "MyPlayerController.h"
#include "Engine/World.h"
#include "Net/UnrealNetwork.h"

namespace
{
	// Pings go out at most this often, in world seconds.
	const float PingSendInterval = 0.5f;
	// 180 divided by the single-precision value of pi.
	const float DegreesPerRadian = 57.2957763671875f;
	const float HookGravityZ = -980.f;

	float WorldTimeOf(const UObject* Object)
	{
		const UWorld* World = Object->GetWorld();
		return World ? World->GetTimeSeconds() : 0.f;
	}

	// The unit vector of V: V itself at exactly unit length, zero below 1e-8, else V scaled by the inverse
	// square root of its squared length.
	FVector UnitVector(const FVector& V)
	{
		const float SizeSquared = V.X * V.X + V.Y * V.Y + V.Z * V.Z;
		if (SizeSquared == 1.f)
		{
			return V;
		}
		if (SizeSquared < 1e-8f)
		{
			return FVector::ZeroVector;
		}
		return V * FMath::InvSqrt(SizeSquared);
	}

	FVector2D UnitVector2D(const FVector2D& V)
	{
		const float SizeSquared = V.X * V.X + V.Y * V.Y;
		if (SizeSquared == 1.f)
		{
			return V;
		}
		if (SizeSquared < 1e-8f)
		{
			return FVector2D::ZeroVector;
		}
		return V * FMath::InvSqrt(SizeSquared);
	}
}

UMyCharacterMovement::UMyCharacterMovement(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	bWasHooked = false;
}

UMyCharacterMovement::~UMyCharacterMovement()
{
}

void UMyCharacterMovement::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	// hookedPoint and wallJumpTimer are marked Replicated for content, but each machine keeps its own.
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
}

bool UMyCharacterMovement::CanJump()
{
	// The timer only matters off the ground; a timer equal to the world time allows the jump.
	const bool bTimerAllows = IsMovingOnGround() || !(wallJumpTimer > WorldTimeOf(this));
	return bTimerAllows && NavAgentProps.bCanJump;
}

void UMyCharacterMovement::SetReplicatedFire()
{
	bPendingFire = true;
}

void UMyCharacterMovement::SetReplicatedGrapple()
{
	bPendingGrapple = true;
}

void UMyCharacterMovement::StartHookMovement()
{
	bIsHooked = true;
}

void UMyCharacterMovement::StopHookMovement()
{
	bIsHooked = false;
}

FVector UMyCharacterMovement::GetCharacterLocation() const
{
	return UpdatedComponent ? UpdatedComponent->GetComponentLocation() : FVector(MAX_FLT, MAX_FLT, MAX_FLT);
}

void UMyCharacterMovement::BeginGrapple()
{
	SetMovementMode(MOVE_Flying);
	hookAngle = 0.f;
	const FVector ToAnchor = hookedPoint - GetCharacterLocation();
	CurrentRopeLength = ToAnchor.Size();
	LastHookDirection = UnitVector(ToAnchor);
}

void UMyCharacterMovement::EndHook()
{
	SetMovementMode(MOVE_Falling);
	OnHookEnd.Broadcast();
}

void UMyCharacterMovement::TickGrapple(float dt)
{
	if (bIsHooked != bWasHooked)
	{
		bWasHooked = bIsHooked;
		if (bIsHooked)
		{
			BeginGrapple();
		}
		else
		{
			EndHook();
		}
	}
	if (!bIsHooked)
	{
		return;
	}

	const FVector ToAnchor = hookedPoint - GetCharacterLocation();
	const float Dist = ToAnchor.Size();
	const FVector Dir = UnitVector(ToAnchor);

	// Reel in, but never let the rope be shorter than the distance less the stretch.
	CurrentRopeLength -= dt * grapplePullSpeed;
	if (CurrentRopeLength < Dist - grappleStretch)
	{
		CurrentRopeLength = Dist - grappleStretch;
		if ((Dir | Velocity) < 0.f)
		{
			Velocity += Dir * dt * grappleStretchedAdditionnalForce;
		}
	}

	// Spring factor in [0, 1]; a negative or undefined quotient gives no pull.
	const float Quotient = (Dist - CurrentRopeLength) / grappleStretch;
	const float SpringFactor = Quotient >= 0.f ? FMath::Min(Quotient, 1.f) : 0.f;

	Velocity *= (1.f - dt * grappleAirFriction);
	Velocity += Dir * dt * SpringFactor * grappleForce;
	Velocity.Z += dt * HookGravityZ;

	const FVector2D Horizontal(Velocity.X, Velocity.Y);
	if (Horizontal.Size() > grapplingMaxSpeed.X)
	{
		const FVector2D Capped = UnitVector2D(Horizontal) * grapplingMaxSpeed.X;
		Velocity.X = Capped.X;
		Velocity.Y = Capped.Y;
	}
	// Only upward speed is capped; falling is not.
	Velocity.Z = FMath::Min(Velocity.Z, grapplingMaxSpeed.Y);

	if (Dist > grappleMinDistance)
	{
		float Cosine = Dir | LastHookDirection;
		Cosine = (Cosine >= -1.f && Cosine <= 1.f) ? Cosine : (Cosine > 1.f ? 1.f : -1.f);
		hookAngle += FMath::Acos(Cosine) * DegreesPerRadian;
		LastHookDirection = Dir;
		if (FMath::Abs(hookAngle) <= grappleMaxAngle)
		{
			return;
		}
	}
	// Released by distance or by angle; the velocity changes above stay.
	bIsHooked = false;
	bWasHooked = false;
	EndHook();
}

void UMyCharacterMovement::OnMovementUpdated(float DeltaSeconds, const FVector& OldLocation, const FVector& OldVelocity)
{
	// A handler that asks again loses that request: the flag is cleared after the broadcast returns.
	if (bPendingFire)
	{
		ReceivedFire.Broadcast();
		bPendingFire = false;
	}
	if (bPendingGrapple)
	{
		ReceivedGrapple.Broadcast();
		bPendingGrapple = false;
	}
	Super::OnMovementUpdated(DeltaSeconds, OldLocation, OldVelocity);
	if (!CharacterOwner)
	{
		return;
	}
	TickGrapple(DeltaSeconds);
	AMyPlayerController* PlayerController = Cast<AMyPlayerController>(CharacterOwner->Controller);
	if (!PlayerController)
	{
		return;
	}
	PlayerController->DispatchBufferedInputs();
	const float Now = WorldTimeOf(this);
	if (Now - PlayerController->LastPingCalcTime > PingSendInterval && GetNetMode() == NM_Client)
	{
		PlayerController->LastPingCalcTime = Now;
		PlayerController->ServerBouncePing(Now);
	}
}

void UMyCharacterMovement::PerformMovement(float DeltaTime)
{
	Super::PerformMovement(DeltaTime);
	if (AMyCharacter* MyCharacter = Cast<AMyCharacter>(CharacterOwner))
	{
		MyCharacter->RecordSavedPosition();
	}
}

void UMyCharacterMovement::UpdateFromCompressedFlags(uint8 Flags)
{
	Super::UpdateFromCompressedFlags(Flags);
	// All three are overwritten: a clear bit clears the request.
	bIsHooked = (Flags & FlagHooked) != 0;
	bPendingFire = (Flags & FlagFire) != 0;
	bPendingGrapple = (Flags & FlagGrapple) != 0;
}
