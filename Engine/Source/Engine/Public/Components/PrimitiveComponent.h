// A scene component with collision: what traces, sweeps and overlaps meet, and what sweeps when it moves.
#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "CollisionShape.h"
#include "CollisionQueryParams.h"
#include "PrimitiveComponent.generated.h"

class APawn;

UCLASS(BlueprintType)
class ENGINE_API UPrimitiveComponent : public USceneComponent
{
	GENERATED_BODY()
public:
	UPrimitiveComponent(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(EditAnywhere)
	TEnumAsByte<ECanBeCharacterBase> CanCharacterStepUpOn;

	void SetCollisionEnabled(ECollisionEnabled::Type NewType);
	ECollisionEnabled::Type GetCollisionEnabled() const { return ECollisionEnabled::Type(CollisionEnabled.GetValue()); }
	bool IsCollisionEnabled() const { return GetCollisionEnabled() != ECollisionEnabled::NoCollision; }
	virtual bool IsQueryCollisionEnabled() const override;

	void SetCollisionObjectType(ECollisionChannel Channel);
	ECollisionChannel GetCollisionObjectType() const { return ECollisionChannel(CollisionObjectType.GetValue()); }

	void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
	void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse);
	void SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses);
	ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const { return CollisionResponses.GetResponse(Channel); }
	const FCollisionResponseContainer& GetCollisionResponseToChannels() const { return CollisionResponses; }

	// The engine's stock profiles: "NoCollision", "BlockAll", "BlockAllDynamic", "OverlapAll",
	// "OverlapAllDynamic", "Pawn", "Spectator", "Trigger". Returns false (and changes nothing) for others.
	bool SetCollisionProfileName(FName InCollisionProfileName);
	FName GetCollisionProfileName() const { return CollisionProfileName; }

	// The query parameters and responses this component sweeps with when it moves.
	void InitSweepCollisionParams(FCollisionQueryParams& OutParams, FCollisionResponseParams& OutResponseParam) const;

	// The shape of this component in world units, grown by Inflation on every side (shrunk when
	// negative). A primitive without a shape of its own is a line: queries do not meet it.
	virtual FCollisionShape GetCollisionShape(float Inflation = 0.f) const;
	virtual bool IsZeroExtent() const { return true; }
	virtual bool CanCharacterStepUp(APawn* Pawn) const;

	virtual void OnRegister() override;
	virtual void OnUnregister() override;

protected:
	virtual bool MoveComponentImpl(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit, EMoveComponentFlags MoveFlags,
		ETeleportType Teleport) override;

	UPROPERTY(EditAnywhere)
	TEnumAsByte<ECollisionEnabled::Type> CollisionEnabled;

	UPROPERTY(EditAnywhere)
	TEnumAsByte<ECollisionChannel> CollisionObjectType;

	UPROPERTY(EditAnywhere)
	FCollisionResponseContainer CollisionResponses;

	UPROPERTY(EditAnywhere)
	FName CollisionProfileName;
};
