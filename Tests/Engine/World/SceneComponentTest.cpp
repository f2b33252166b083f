// Scene components: world transforms through attachment (location, rotation and scale), the attach and
// detach rules, and the uniform shape scale of capsules and spheres.
#include <gtest/gtest.h>
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "Headless/HeadlessSession.h"
#include "GameFramework/Actor.h"
#include "Components/CapsuleComponent.h"
#include "Components/SphereComponent.h"
#include "Components/BoxComponent.h"

namespace
{
// Gives each test an actor whose root is turned and scaled, then attaches children to it and
// compares their world transforms with values worked out by hand. The turn and the scale of 2 make
// a wrong order of scaling, rotating and offsetting show up in the result. Children start out
// registered but unattached, so a test can place them in world space before it picks an attach
// rule. The last test covers how shape sizes follow the world scale.
struct FAttachWorld
{
	FHeadlessSession Session{2};
	FMachine& Machine = Session.AddStandalone(60.f);
	AActor* Actor = nullptr;
	USceneComponent* Parent = nullptr;

	FAttachWorld()
	{
		Machine.BeginPlay();
		Actor = Machine.GetWorld()->SpawnActor<AActor>();
		Parent = NewObject<USceneComponent>(Actor, FName(TEXT("Parent")));
		Actor->SetRootComponent(Parent);
		Parent->RegisterComponent();
		// Turned a quarter to the left and doubled in size.
		Parent->SetWorldLocationAndRotation(FVector(100.f, 0.f, 0.f), FRotator(0.f, 90.f, 0.f));
		Parent->SetWorldScale3D(FVector(2.f, 2.f, 2.f));
	}

	// The child has the actor as its outer but no attach parent yet, so until a test attaches it,
	// its relative and world transforms are the same.
	template<class T>
	T* AddChild(const TCHAR* Name)
	{
		T* Child = NewObject<T>(Actor, FName(Name));
		Child->RegisterComponent();
		return Child;
	}
};

void ExpectVectorNear(const FVector& Actual, const FVector& Expected)
{
	EXPECT_NEAR(Actual.X, Expected.X, 1e-3f);
	EXPECT_NEAR(Actual.Y, Expected.Y, 1e-3f);
	EXPECT_NEAR(Actual.Z, Expected.Z, 1e-3f);
}
} // namespace

TEST(SceneComponent, AttachedChildFollowsItsParentsTransform)
{
	FAttachWorld Fixture;
	USceneComponent* Child = Fixture.AddChild<USceneComponent>(TEXT("Child"));
	// Set before attaching, so the keep-relative rule has to carry it over and reinterpret it in
	// the parent's space: (10, 0, 5) doubles to (20, 0, 10), turns to (0, 20, 10), then shifts by
	// the parent's 100 along X.
	Child->SetRelativeLocation(FVector(10.f, 0.f, 5.f));
	ASSERT_TRUE(Child->AttachToComponent(Fixture.Parent, FAttachmentTransformRules::KeepRelativeTransform));
	EXPECT_EQ(Child->GetAttachParent(), Fixture.Parent);
	EXPECT_TRUE(Fixture.Parent->GetAttachChildren().Contains(Child));
	// Scaled by 2, then turned: +X of the parent is world +Y.
	ExpectVectorNear(Child->GetComponentLocation(), FVector(100.f, 20.f, 10.f));
	ExpectVectorNear(Child->GetComponentScale(), FVector(2.f, 2.f, 2.f));
	ExpectVectorNear(Child->GetForwardVector(), FVector(0.f, 1.f, 0.f));

	// Moves the root, which is the parent; its turn and scale stay, so the child keeps its offset
	// of (0, 20, 10).
	Fixture.Actor->SetActorLocation(FVector(0.f, 0.f, 0.f));
	ExpectVectorNear(Child->GetComponentLocation(), FVector(0.f, 20.f, 10.f));
	// Parents cannot be attached to their children.
	EXPECT_FALSE(Fixture.Parent->AttachToComponent(Child, FAttachmentTransformRules::KeepRelativeTransform));
}

TEST(SceneComponent, AttachAndDetachRulesKeepWhatTheySay)
{
	struct FCase
	{
		const char* Name;
		const FAttachmentTransformRules& Rules;
		// Snapping drops the child's own offset, which puts it at the parent's origin (100, 0, 0).
		FVector ExpectedWorld;
	};
	const FCase Cases[] = {
		{"keep world", FAttachmentTransformRules::KeepWorldTransform, FVector(0.f, 50.f, 0.f)},
		// (0, 50, 0) taken as relative: doubled, turned to (-100, 0, 0), then offset by the parent.
		{"keep relative", FAttachmentTransformRules::KeepRelativeTransform, FVector(0.f, 0.f, 0.f)},
		{"snap", FAttachmentTransformRules::SnapToTargetNotIncludingScale, FVector(100.f, 0.f, 0.f)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A new world for each rule, so no case starts from a child that an earlier one moved.
		FAttachWorld Fixture;
		USceneComponent* Child = Fixture.AddChild<USceneComponent>(TEXT("Child"));
		Child->SetWorldLocation(FVector(0.f, 50.f, 0.f));
		Child->AttachToComponent(Fixture.Parent, Case.Rules);
		ExpectVectorNear(Child->GetComponentLocation(), Case.ExpectedWorld);
		// Read after attaching, because detaching must preserve wherever the rule left the child,
		// not its first position.
		const FVector WorldBeforeDetach = Child->GetComponentLocation();
		Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
		EXPECT_EQ(Child->GetAttachParent(), nullptr);
		ExpectVectorNear(Child->GetComponentLocation(), WorldBeforeDetach);
	}
}

TEST(SceneComponent, RoundShapesScaleByTheSmallestAbsoluteWorldScale)
{
	FAttachWorld Fixture;
	UCapsuleComponent* Capsule = Fixture.AddChild<UCapsuleComponent>(TEXT("Capsule"));
	Capsule->SetCapsuleSize(34.f, 88.f);
	Capsule->SetWorldScale3D(FVector(1.f, -2.f, 0.5f));
	// The smallest of |1|, |-2| and |0.5|. Signs are dropped first, otherwise -2 would win; the
	// radius becomes 34 * 0.5 = 17 and the half height 88 * 0.5 = 44.
	EXPECT_FLOAT_EQ(Capsule->GetShapeScale(), 0.5f);
	EXPECT_FLOAT_EQ(Capsule->GetScaledCapsuleRadius(), 17.f);
	EXPECT_FLOAT_EQ(Capsule->GetScaledCapsuleHalfHeight(), 44.f);

	USphereComponent* Sphere = Fixture.AddChild<USphereComponent>(TEXT("Sphere"));
	Sphere->AttachToComponent(Fixture.Parent, FAttachmentTransformRules::KeepRelativeTransform);
	Sphere->SetSphereRadius(10.f);
	// World scale becomes (6, 3, 4), so the radius is 10 * 3 = 30.
	Sphere->SetRelativeScale3D(FVector(3.f, 1.5f, 2.f));
	// The parent's scale of 2 times the smallest of its own.
	EXPECT_FLOAT_EQ(Sphere->GetScaledSphereRadius(), 30.f);

	UBoxComponent* Box = Fixture.AddChild<UBoxComponent>(TEXT("Box"));
	Box->SetBoxExtent(FVector(10.f, 20.f, 30.f));
	Box->SetWorldScale3D(FVector(2.f, -1.f, 0.5f));
	// A box scales each axis on its own and also drops the sign: 10 * 2, 20 * |-1| and 30 * 0.5.
	ExpectVectorNear(Box->GetScaledBoxExtent(), FVector(20.f, 20.f, 15.f));
}
