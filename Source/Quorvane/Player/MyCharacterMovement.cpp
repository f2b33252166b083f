// Movement of the player character: request events, the grapple update, the per-move hooks.
#include "MyCharacterMovement.h"
#include "MyCharacter.h"
#include "MyPlayerController.h"
#include "Engine/World.h"
#include "CollisionQueryParams.h"
#include "Net/UnrealNetwork.h"

namespace
{
	// Pings go out at most this often, in world seconds.
	const float PingSendInterval = 0.5f;
	// 180 divided by the single-precision value of pi.
	const float DegreesPerRadian = 57.2957763671875f;
	const float HookGravityZ = -980.f;
	// Smoothing of corrections of this character: full length up to 92 cm, 92 cm of it up to 140 cm.
	const float MaxSmoothNetUpdateDistance = 92.f;
	const float NoSmoothNetUpdateDistance = 140.f;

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

void UMyCharacterMovement::ApplyAuthorityTimerCorrection()
{
	const AActor* Owner = GetOwner();
	if (!Owner || Owner->Role != ROLE_Authority || !CharacterOwner)
	{
		return;
	}
	if (AMyPlayerController* PlayerController = Cast<AMyPlayerController>(CharacterOwner->Controller))
	{
		wallJumpTimer -= PlayerController->GetPredictionTime();
	}
}

bool UMyCharacterMovement::DoJump(bool bReplayingMoves)
{
	if (IsMovingOnGround())
	{
		if (!Super::DoJump(bReplayingMoves))
		{
			return false;
		}
		wallJumpTimer = WorldTimeOf(this) + wallJumpDelayAfterGroundJump;
		ApplyAuthorityTimerCorrection();
		JumpSucceeded.Broadcast();
		return true;
	}

	// In the air there is no plain jump: a wall within reach is needed.
	if (!CanJump())
	{
		return false;
	}
	UWorld* World = GetWorld();
	AActor* Owner = GetOwner();
	if (!World)
	{
		return false;
	}
	const FCollisionQueryParams QueryParams(GetClass()->GetFName(), true, Owner);
	const FVector Forward = Owner ? Owner->GetActorForwardVector() : FVector(1.f, 0.f, 0.f);
	const FVector Start = GetCharacterLocation();
	const FName WallTag(TEXT("Wall"));
	bool bHasWall = false;
	float BestDistance = 0.f;
	FVector2D BestNormal(0.f, 0.f);
	if (wallCheckPrecision > 0)
	{
		// Integer step: with 7 probes they lie 51 degrees apart and the last gap is 54.
		const int32 Step = 360 / wallCheckPrecision;
		for (int32 Index = 0; Index < wallCheckPrecision; ++Index)
		{
			const FVector Direction = FRotator(0.f, float(Index * Step), 0.f).RotateVector(Forward);
			FHitResult Hit;
			World->LineTraceSingleByChannel(Hit, Start, Start + Direction * wallCheckDistance, ECC_WorldStatic, QueryParams);
			AActor* HitActor = Hit.GetActor();
			if (!Hit.bBlockingHit || !HitActor || !HitActor->ActorHasTag(WallTag))
			{
				continue;
			}
			// The nearest wall wins; at equal distances the earlier probe stays.
			if (!bHasWall || BestDistance > Hit.Distance)
			{
				bHasWall = true;
				BestDistance = Hit.Distance;
				BestNormal = FVector2D(Hit.Normal.X, Hit.Normal.Y);
			}
		}
	}
	if (!bHasWall)
	{
		return false;
	}

	FVector2D Push = BestNormal;
	const float PushSizeSquared = Push.X * Push.X + Push.Y * Push.Y;
	if (PushSizeSquared > 1e-8f)
	{
		Push = Push * FMath::InvSqrt(PushSizeSquared);
	}
	Push = Push * wallJumpNormalStrength;
	const FVector Facing = Owner ? Owner->GetActorForwardVector() : FVector(1.f, 0.f, 0.f);

	SetMovementMode(MOVE_Falling);
	// The push adds to the horizontal velocity; the vertical speed is replaced.
	Velocity.X += Facing.X * wallJumpForwardStrength + Push.X;
	Velocity.Y += Facing.Y * wallJumpForwardStrength + Push.Y;
	Velocity.Z = wallJumpHeight;
	wallJumpTimer = WorldTimeOf(this) + wallJumpDelayAfterWallJump;
	ApplyAuthorityTimerCorrection();
	bIsHooked = false;
	JumpSucceeded.Broadcast();
	return true;
}

FNetworkPredictionData_Client* UMyCharacterMovement::GetPredictionData_Client() const
{
	if (!ClientPredictionData)
	{
		UMyCharacterMovement* MutableThis = const_cast<UMyCharacterMovement*>(this);
		FMyCharacterClientPredictionData* Data = new FMyCharacterClientPredictionData(*this);
		MutableThis->ClientPredictionData = Data;
		Data->MaxSmoothNetUpdateDist = MaxSmoothNetUpdateDistance;
		Data->NoSmoothNetUpdateDist = NoSmoothNetUpdateDistance;
	}
	return ClientPredictionData;
}

FMyCharacterSavedMove::FMyCharacterSavedMove()
	: bSavedHooked(false)
	, SavedRopeLength(0.f)
	, bSavedPendingFire(false)
	, bSavedPendingGrapple(false)
{
}

FMyCharacterSavedMove::~FMyCharacterSavedMove()
{
}

void FMyCharacterSavedMove::Clear()
{
	Super::Clear();
	bSavedHooked = false;
	bSavedPendingFire = false;
	bSavedPendingGrapple = false;
	SavedRopeLength = 0.f;
}

void FMyCharacterSavedMove::SetMoveFor(ACharacter* Character, float InDeltaTime, FVector const& NewAccel, FNetworkPredictionData_Client_Character& ClientData)
{
	Super::SetMoveFor(Character, InDeltaTime, NewAccel, ClientData);
	UMyCharacterMovement* Movement = Character ? Cast<UMyCharacterMovement>(Character->GetCharacterMovement()) : nullptr;
	if (!Movement)
	{
		return;
	}
	// The move takes the one-shot requests: the server raises them with this move.
	bSavedHooked = Movement->bIsHooked;
	bSavedPendingFire = Movement->bPendingFire;
	Movement->bPendingFire = false;
	bSavedPendingGrapple = Movement->bPendingGrapple;
	Movement->bPendingGrapple = false;
	SavedRopeLength = Movement->CurrentRopeLength;
}

bool FMyCharacterSavedMove::CanCombineWith(const FSavedMovePtr& NewMove, ACharacter* InCharacter, float MaxDelta) const
{
	const FMyCharacterSavedMove* Other = static_cast<const FMyCharacterSavedMove*>(NewMove.Get());
	if (bSavedHooked != Other->bSavedHooked || bSavedPendingFire != Other->bSavedPendingFire
		|| bSavedPendingGrapple != Other->bSavedPendingGrapple || SavedRopeLength != Other->SavedRopeLength)
	{
		return false;
	}
	return Super::CanCombineWith(NewMove, InCharacter, MaxDelta);
}

void FMyCharacterSavedMove::PrepMoveFor(ACharacter* Character)
{
	Super::PrepMoveFor(Character);
	if (UMyCharacterMovement* Movement = Character ? Cast<UMyCharacterMovement>(Character->GetCharacterMovement()) : nullptr)
	{
		// The flags come back through the compressed flags; only the rope length is restored here.
		Movement->CurrentRopeLength = SavedRopeLength;
	}
}

uint8 FMyCharacterSavedMove::GetCompressedFlags() const
{
	uint8 Flags = Super::GetCompressedFlags();
	if (bSavedHooked)
	{
		Flags |= UMyCharacterMovement::FlagHooked;
	}
	if (bSavedPendingFire)
	{
		Flags |= UMyCharacterMovement::FlagFire;
	}
	if (bSavedPendingGrapple)
	{
		Flags |= UMyCharacterMovement::FlagGrapple;
	}
	return Flags;
}

FMyCharacterClientPredictionData::FMyCharacterClientPredictionData(const UCharacterMovementComponent& ClientMovement)
	: Super(ClientMovement)
{
}

FMyCharacterClientPredictionData::~FMyCharacterClientPredictionData()
{
}

FSavedMovePtr FMyCharacterClientPredictionData::AllocateNewMove()
{
	return FSavedMovePtr(new FMyCharacterSavedMove());
}
