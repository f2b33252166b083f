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

// The record of one trace hit. The default record has Time 1: the whole trace ran without a hit.
USTRUCT(BlueprintType)
struct ENGINE_API FHitResult
{
	GENERATED_BODY()

	FHitResult() { Init(); }
	explicit FHitResult(float InTime) { Init(); Time = InTime; }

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
