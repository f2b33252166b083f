// Engine-wide types: net roles, movement modes, collision channels, the trace hit record and timer handles.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtr.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/NetSerialization.h"
#include "EngineTypes.generated.h"

class AActor;
class UPrimitiveComponent;

UENUM()
enum ENetRole
{
	ROLE_None,
	ROLE_SimulatedProxy,
	ROLE_AutonomousProxy,
	ROLE_Authority,
	ROLE_MAX,
};

UENUM(BlueprintType)
enum EMovementMode
{
	MOVE_None,
	MOVE_Walking,
	MOVE_NavWalking,
	MOVE_Falling,
	MOVE_Swimming,
	MOVE_Flying,
	MOVE_Custom,
	MOVE_MAX,
};

UENUM(BlueprintType)
enum ECollisionChannel
{
	ECC_WorldStatic,
	ECC_WorldDynamic,
	ECC_Pawn,
	ECC_Visibility,
	ECC_Camera,
	ECC_PhysicsBody,
	ECC_Vehicle,
	ECC_Destructible,
	ECC_EngineTraceChannel1,
	ECC_EngineTraceChannel2,
	ECC_EngineTraceChannel3,
	ECC_EngineTraceChannel4,
	ECC_EngineTraceChannel5,
	ECC_EngineTraceChannel6,
	ECC_GameTraceChannel1,
	ECC_GameTraceChannel2,
	ECC_GameTraceChannel3,
	ECC_GameTraceChannel4,
	ECC_GameTraceChannel5,
	ECC_GameTraceChannel6,
	ECC_GameTraceChannel7,
	ECC_GameTraceChannel8,
	ECC_GameTraceChannel9,
	ECC_GameTraceChannel10,
	ECC_GameTraceChannel11,
	ECC_GameTraceChannel12,
	ECC_GameTraceChannel13,
	ECC_GameTraceChannel14,
	ECC_GameTraceChannel15,
	ECC_GameTraceChannel16,
	ECC_GameTraceChannel17,
	ECC_GameTraceChannel18,
	ECC_OverlapAll_Deprecated,
	ECC_MAX,
};

UENUM()
enum ECollisionResponse
{
	ECR_Ignore,
	ECR_Overlap,
	ECR_Block,
	ECR_MAX,
};

// Whether a primitive takes part in queries (traces, sweeps, overlaps) and in physics.
namespace ECollisionEnabled
{
	enum Type
	{
		NoCollision,
		QueryOnly,
		PhysicsOnly,
		QueryAndPhysics,
	};
}

// How a component responds to each collision channel; the response of a query is the smaller of the
// query's response to the component's object type and the component's response to the query's channel.
USTRUCT(BlueprintType)
struct ENGINE_API FCollisionResponseContainer
{
	GENERATED_BODY()

	// One response per channel (an ECollisionResponse), in ECollisionChannel order. Plain bytes: the
	// reflection of this header cannot name an enum of the same header.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 WorldStatic;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 WorldDynamic;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 Pawn;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 Visibility;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 Camera;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 PhysicsBody;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 Vehicle;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 Destructible;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 EngineTraceChannel1;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 EngineTraceChannel2;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 EngineTraceChannel3;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 EngineTraceChannel4;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 EngineTraceChannel5;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 EngineTraceChannel6;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 GameTraceChannel1;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 GameTraceChannel2;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 GameTraceChannel3;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 GameTraceChannel4;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 GameTraceChannel5;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 GameTraceChannel6;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 GameTraceChannel7;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 GameTraceChannel8;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 GameTraceChannel9;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 GameTraceChannel10;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 GameTraceChannel11;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 GameTraceChannel12;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 GameTraceChannel13;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 GameTraceChannel14;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 GameTraceChannel15;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 GameTraceChannel16;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 GameTraceChannel17;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	uint8 GameTraceChannel18;

	// Blocks every channel.
	FCollisionResponseContainer() { SetAllChannels(ECR_Block); }
	explicit FCollisionResponseContainer(ECollisionResponse DefaultResponse) { SetAllChannels(DefaultResponse); }

	// Returns whether anything changed.
	bool SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse);
	bool SetAllChannels(ECollisionResponse NewResponse);
	bool ReplaceChannels(ECollisionResponse OldResponse, ECollisionResponse NewResponse);
	// Channels past the last game channel have no response of their own: they are ignored.
	ECollisionResponse GetResponse(ECollisionChannel Channel) const;
	// Per channel, the smaller of the two responses.
	static FCollisionResponseContainer CreateMinContainer(const FCollisionResponseContainer& A, const FCollisionResponseContainer& B);
	static const FCollisionResponseContainer& GetDefaultResponseContainer();

	bool operator==(const FCollisionResponseContainer& Other) const;
	bool operator!=(const FCollisionResponseContainer& Other) const { return !(*this == Other); }

private:
	typedef uint8 FCollisionResponseContainer::*FChannelMember;
	// The member of each channel, indexed by ECollisionChannel.
	static const FChannelMember ChannelMembers[32];
};

UENUM()
enum class ESpawnActorCollisionHandlingMethod : uint8
{
	Undefined,
	AlwaysSpawn,
	AdjustIfPossibleButAlwaysSpawn,
	AdjustIfPossibleButDontSpawnIfColliding,
	DontSpawnIfColliding,
};

namespace EEndPlayReason
{
	enum Type
	{
		Destroyed,
		LevelTransition,
		EndPlayInEditor,
		RemovedFromWorld,
		Quit,
	};
}

// Teleports move a component without carrying velocity into physics.
enum class ETeleportType : uint8
{
	None,
	TeleportPhysics,
	ResetPhysics,
};

enum EMoveComponentFlags
{
	MOVECOMP_NoFlags = 0x0000,
	MOVECOMP_IgnoreBases = 0x0001,
	MOVECOMP_SkipPhysicsMove = 0x0002,
	// A sweep that starts overlapping something blocking reports it even when the move leads out of it.
	MOVECOMP_NeverIgnoreBlockingOverlaps = 0x0004,
	MOVECOMP_DisableBlockingOverlapDispatch = 0x0008,
};
inline EMoveComponentFlags operator|(EMoveComponentFlags A, EMoveComponentFlags B) { return EMoveComponentFlags(int32(A) | int32(B)); }
inline EMoveComponentFlags operator&(EMoveComponentFlags A, EMoveComponentFlags B) { return EMoveComponentFlags(int32(A) & int32(B)); }
inline EMoveComponentFlags operator~(EMoveComponentFlags A) { return EMoveComponentFlags(~int32(A)); }

// What happens to each part of a component's transform when it is attached.
enum class EAttachmentRule : uint8
{
	KeepRelative,
	KeepWorld,
	SnapToTarget,
};

enum class EDetachmentRule : uint8
{
	KeepRelative,
	KeepWorld,
};

struct ENGINE_API FAttachmentTransformRules
{
	static FAttachmentTransformRules KeepRelativeTransform;
	static FAttachmentTransformRules KeepWorldTransform;
	static FAttachmentTransformRules SnapToTargetNotIncludingScale;
	static FAttachmentTransformRules SnapToTargetIncludingScale;

	FAttachmentTransformRules(EAttachmentRule InRule, bool bInWeldSimulatedBodies)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}
	FAttachmentTransformRules(EAttachmentRule InLocationRule, EAttachmentRule InRotationRule, EAttachmentRule InScaleRule, bool bInWeldSimulatedBodies)
		: LocationRule(InLocationRule), RotationRule(InRotationRule), ScaleRule(InScaleRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}

	EAttachmentRule LocationRule;
	EAttachmentRule RotationRule;
	EAttachmentRule ScaleRule;
	bool bWeldSimulatedBodies;
};

struct ENGINE_API FDetachmentTransformRules
{
	static FDetachmentTransformRules KeepRelativeTransform;
	static FDetachmentTransformRules KeepWorldTransform;

	FDetachmentTransformRules(EDetachmentRule InRule, bool bInCallModify)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bCallModify(bInCallModify)
	{
	}

	EDetachmentRule LocationRule;
	EDetachmentRule RotationRule;
	EDetachmentRule ScaleRule;
	bool bCallModify;
};

// Whether a character may stand on a component and step up onto it.
UENUM()
enum ECanBeCharacterBase
{
	ECB_No,
	ECB_Yes,
	ECB_Owner,
};

// When a pawn gets an AI controller of its own.
UENUM()
enum class EAutoPossessAI : uint8
{
	Disabled,
	PlacedInWorld,
	Spawned,
	PlacedInWorldOrSpawned,
};

// The record of one trace hit. The default record has Time 1: the whole trace ran without a hit.
USTRUCT(BlueprintType)
struct ENGINE_API FHitResult
{
	GENERATED_BODY()

	FHitResult() { Init(); }
	explicit FHitResult(float InTime) { Init(); Time = InTime; }
	FHitResult(const FVector& Start, const FVector& End) { Init(Start, End); }

	void Init(const FVector& Start, const FVector& End)
	{
		Init();
		TraceStart = Start;
		TraceEnd = End;
	}

	void Init()
	{
		bBlockingHit = false;
		bStartPenetrating = false;
		FaceIndex = 0;
		Time = 1.f;
		Distance = 0.f;
		Location = FVector::ZeroVector;
		ImpactPoint = FVector::ZeroVector;
		Normal = FVector::ZeroVector;
		ImpactNormal = FVector::ZeroVector;
		TraceStart = FVector::ZeroVector;
		TraceEnd = FVector::ZeroVector;
		PenetrationDepth = 0.f;
		Item = 0;
		Actor.Reset();
		Component.Reset();
		BoneName = NAME_None;
		MyBoneName = NAME_None;
	}
	void Reset(float InTime = 1.f, bool bPreserveTraceData = true)
	{
		const FVector SavedStart = TraceStart;
		const FVector SavedEnd = TraceEnd;
		Init();
		Time = InTime;
		if (bPreserveTraceData)
		{
			TraceStart = SavedStart;
			TraceEnd = SavedEnd;
		}
	}

	AActor* GetActor() const { return Actor.Get(); }
	UPrimitiveComponent* GetComponent() const { return Component.Get(); }
	bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }

	UPROPERTY() uint8 bBlockingHit : 1;
	UPROPERTY() uint8 bStartPenetrating : 1;
	UPROPERTY() int32 FaceIndex;
	UPROPERTY() float Time;
	UPROPERTY() float Distance;
	UPROPERTY() FVector_NetQuantize Location;
	UPROPERTY() FVector_NetQuantize ImpactPoint;
	UPROPERTY() FVector_NetQuantizeNormal Normal;
	UPROPERTY() FVector_NetQuantizeNormal ImpactNormal;
	UPROPERTY() FVector_NetQuantize TraceStart;
	UPROPERTY() FVector_NetQuantize TraceEnd;
	UPROPERTY() float PenetrationDepth;
	UPROPERTY() int32 Item;
	UPROPERTY() TWeakObjectPtr<AActor> Actor;
	UPROPERTY() TWeakObjectPtr<UPrimitiveComponent> Component;
	UPROPERTY() FName BoneName;
	UPROPERTY() FName MyBoneName;
};

// Identifies a timer of a world's timer manager; zero (invalid) until a timer is set on it.
USTRUCT(BlueprintType)
struct ENGINE_API FTimerHandle
{
	GENERATED_BODY()

	FTimerHandle() : Handle(0) {}
	bool IsValid() const { return Handle != 0; }
	void Invalidate() { Handle = 0; }
	bool operator==(const FTimerHandle& Other) const { return Handle == Other.Handle; }
	bool operator!=(const FTimerHandle& Other) const { return Handle != Other.Handle; }
	FString ToString() const { return FString::Printf(TEXT("%llu"), static_cast<unsigned long long>(Handle)); }

	uint64 Handle;
};
