// The object model: weak pointers, class defaults, default subobjects, ProcessEvent and dynamic
// delegates, exercised on the engine's and the module's real classes.
#include <gtest/gtest.h>
#include "CoreMinimal.h"
#include "CoreUObject.h"
#include "UObject/ContentClass.h"
#include "GameFramework/Character.h"
#include "Components/CapsuleComponent.h"
#include "MyCharacter.h"
#include "MyCharacterMovement.h"
#include "MyPlayerController.h"

// Creates engine and module objects directly, without a world, and checks how they are built,
// found, called and destroyed. New objects take values from their class default object and its
// subobject templates, so several tests change a default, create an instance and then put the
// default back. FContentClassBuilder makes derived classes at run time, whose function bodies are
// reached through ProcessEvent or through bound delegates. Objects are destroyed by hand with
// DestroyObjectImmediately, after which weak pointers and delegates that refer to them must stop
// resolving.
TEST(ObjectModel, WeakPointerToDestroyedObjectIsNull)
{
	UCapsuleComponent* Capsule = NewObject<UCapsuleComponent>();
	TWeakObjectPtr<UCapsuleComponent> Weak(Capsule);
	FWeakObjectPtr Untyped(Capsule);
	EXPECT_EQ(Weak.Get(), Capsule);
	DestroyObjectImmediately(Capsule);
	EXPECT_EQ(Weak.Get(), nullptr);
	EXPECT_TRUE(Weak.IsStale());
	// A new object may take the freed slot; the old pointer must still not resolve to it.
	UCapsuleComponent* Next = NewObject<UCapsuleComponent>();
	EXPECT_EQ(Untyped.Get(), nullptr);
	// A pointer made from the new object does resolve, so the stale result belongs to the old
	// pointers and not to the slot.
	EXPECT_EQ(TWeakObjectPtr<UCapsuleComponent>(Next).Get(), Next);
	DestroyObjectImmediately(Next);
}

TEST(ObjectModel, PendingKillObjectsAreInvisibleToWeakPointers)
{
	UCapsuleComponent* Capsule = NewObject<UCapsuleComponent>();
	TWeakObjectPtr<UCapsuleComponent> Weak(Capsule);
	// The object is still in memory after this, but weak pointers already treat it as gone. It
	// still has to be destroyed below.
	Capsule->MarkPendingKill();
	EXPECT_FALSE(Weak.IsValid());
	DestroyObjectImmediately(Capsule);
}

TEST(ObjectModel, ClassDefaultValuesReachNewObjects)
{
	UCapsuleComponent* Default = GetMutableDefault<UCapsuleComponent>();
	// The default object is shared by the whole class. Its size is saved here and restored below,
	// or capsules created by later tests would start at 50 by 120.
	const float SavedRadius = Default->GetUnscaledCapsuleRadius();
	const float SavedHalfHeight = Default->GetUnscaledCapsuleHalfHeight();
	Default->SetCapsuleSize(50.f, 120.f);
	UCapsuleComponent* Capsule = NewObject<UCapsuleComponent>();
	EXPECT_EQ(Capsule->GetUnscaledCapsuleRadius(), 50.f);
	EXPECT_EQ(Capsule->GetUnscaledCapsuleHalfHeight(), 120.f);
	Default->SetCapsuleSize(SavedRadius, SavedHalfHeight);
	DestroyObjectImmediately(Capsule);
}

TEST(ObjectModel, NewObjectMemberNotSetByAConstructorStartsZero)
{
	UMyCharacterMovement* Movement = NewObject<UMyCharacterMovement>();
	EXPECT_EQ(Movement->grappleStretch, 0.f);
	EXPECT_EQ(Movement->wallCheckPrecision, 0);
	EXPECT_FALSE(Movement->bIsHooked);
	EXPECT_FALSE(Movement->bWasHooked);
	EXPECT_TRUE(Movement->hookedPoint.IsZero());
	DestroyObjectImmediately(Movement);
}

TEST(ObjectModel, SetDefaultSubobjectClassReplacesTheSubobjectClass)
{
	// The plain ACharacter keeps the engine's movement class, which shows that the replacement is
	// limited to AMyCharacter.
	UClass* PlainMovement = GetDefault<ACharacter>()->GetCharacterMovement()->GetClass();
	EXPECT_EQ(PlainMovement, UCharacterMovementComponent::StaticClass());

	AMyCharacter* Character = NewObject<AMyCharacter>();
	ASSERT_NE(Character->GetCharacterMovement(), nullptr);
	EXPECT_EQ(Character->GetCharacterMovement()->GetClass(), UMyCharacterMovement::StaticClass());
	// Replacing the class leaves the subobject's name as it was, so lookups by name still find it.
	EXPECT_EQ(Character->GetCharacterMovement()->GetFName(), FName(TEXT("CharMoveComp")));
	EXPECT_EQ(Character->GetCharacterMovement()->GetOuter(), Character);
	// The instance has its own subobjects, not the default object's.
	EXPECT_NE(Character->GetCharacterMovement(), GetDefault<AMyCharacter>()->GetCharacterMovement());
	EXPECT_EQ(Character->GetRootComponent(), Character->GetCapsuleComponent());
	DestroyObjectImmediately(Character);
}

TEST(ObjectModel, ValuesSetOnADefaultSubobjectTemplateReachInstances)
{
	// The template is the movement component inside the class default object. The cast gives null
	// if the subobject class was not replaced, hence the assertion before it is used.
	UMyCharacterMovement* Template = Cast<UMyCharacterMovement>(GetMutableDefault<AMyCharacter>()->GetCharacterMovement());
	ASSERT_NE(Template, nullptr);
	Template->wallCheckPrecision = 7;
	AMyCharacter* Character = NewObject<AMyCharacter>();
	EXPECT_EQ(Cast<UMyCharacterMovement>(Character->GetCharacterMovement())->wallCheckPrecision, 7);
	// The template outlives this test and feeds later characters, so the value goes back to zero.
	Template->wallCheckPrecision = 0;
	DestroyObjectImmediately(Character);
}

TEST(ObjectModel, ContentClassDefaultsAndBodies)
{
	TArray<bool> Raised;
	// Builds a class on top of the native controller. The Defaults function runs on the new
	// class's own default object, so the native class keeps its 0. A body receives its arguments
	// as one untyped block, and the cast to bool relies on OnFireBuffer having a single bool
	// parameter. Raised is captured by reference, so the event may be fired only while it is
	// alive.
	UClass* Content = FContentClassBuilder(AMyPlayerController::StaticClass(), TEXT("BP_TestController_C"))
		.Defaults([](UObject* Default) { static_cast<AMyPlayerController*>(Default)->MaxPredictionPing = 150.f; })
		.Body(TEXT("OnFireBuffer"), [&Raised](UObject*, void* Parms) { Raised.Add(*static_cast<bool*>(Parms)); })
		.Build();
	EXPECT_TRUE(Content->IsChildOf(AMyPlayerController::StaticClass()));
	EXPECT_EQ(Content->GetConfigName(), FName(TEXT("Game")));

	AMyPlayerController* Native = NewObject<AMyPlayerController>();
	// The class to create is passed at run time, while the returned pointer keeps the native type.
	AMyPlayerController* FromContent = NewObject<AMyPlayerController>(GetTransientPackage(), Content);
	EXPECT_EQ(Native->MaxPredictionPing, 0.f);
	EXPECT_EQ(FromContent->MaxPredictionPing, 150.f);

	// Without a content body the Blueprint event does nothing; with one, the most derived body runs.
	Native->OnFireBuffer(true);
	EXPECT_EQ(Raised.Num(), 0);
	FromContent->OnFireBuffer(true);
	FromContent->OnFireBuffer(false);
	ASSERT_EQ(Raised.Num(), 2);
	EXPECT_TRUE(Raised[0]);
	EXPECT_FALSE(Raised[1]);
	DestroyObjectImmediately(Native);
	DestroyObjectImmediately(FromContent);
}

TEST(ObjectModel, ContentBodyReplacesANativeEvent)
{
	// The body writes its result into the parameter block, which is where the caller reads it
	// back.
	UClass* Content = FContentClassBuilder(AMyCharacter::StaticClass(), TEXT("BP_NeverJumps_C"))
		.Body(TEXT("CanJumpInternal"), [](UObject*, void* Parms) { *static_cast<bool*>(Parms) = false; })
		.Build();
	AMyCharacter* Character = NewObject<AMyCharacter>(GetTransientPackage(), Content);
	UFunction* Function = Character->FindFunctionChecked(FName(TEXT("CanJumpInternal")));
	// The lookup must return the content class's function and not the native one. The function's
	// outer tells which class it belongs to.
	EXPECT_EQ(Function->GetOuter(), Content);
	// Laid out by hand to match the function's parameters, here just the return value. It starts
	// as true so that a false result proves the body ran.
	struct { bool ReturnValue = true; } Parms;
	Character->ProcessEvent(Function, &Parms);
	EXPECT_FALSE(Parms.ReturnValue);
	// The ordinary native call must reach the replaced event as well, not just a direct
	// ProcessEvent.
	EXPECT_FALSE(Character->CanJump());
	DestroyObjectImmediately(Character);
}


TEST(ObjectModel, DynamicMulticastDelegateBroadcastsInBindingOrder)
{
	TArray<FString> Order;
	// The class has both handlers, but each instance below is bound to just one, so every letter
	// in Order stands for one listener.
	UClass* Listener = FContentClassBuilder(UObject::StaticClass(), TEXT("BP_Listener_C"))
		.Body(TEXT("HandleA"), [&Order](UObject*, void*) { Order.Add(TEXT("A")); })
		.Body(TEXT("HandleB"), [&Order](UObject*, void*) { Order.Add(TEXT("B")); })
		.Build();
	UObject* First = NewObject<UObject>(GetTransientPackage(), Listener);
	UObject* Second = NewObject<UObject>(GetTransientPackage(), Listener);
	UMyCharacterMovement* Movement = NewObject<UMyCharacterMovement>();
	FScriptDelegate BindA;
	BindA.BindUFunction(First, FName(TEXT("HandleA")));
	FScriptDelegate BindB;
	BindB.BindUFunction(Second, FName(TEXT("HandleB")));
	// B is bound before A although its object was created later, so the expected order can come
	// only from the order of binding.
	Movement->ReceivedFire.Add(BindB);
	Movement->ReceivedFire.Add(BindA);
	Movement->ReceivedFire.Broadcast();
	ASSERT_EQ(Order.Num(), 2);
	EXPECT_EQ(Order[0], FString(TEXT("B")));
	EXPECT_EQ(Order[1], FString(TEXT("A")));
	// A destroyed listener is skipped.
	DestroyObjectImmediately(Second);
	Movement->ReceivedFire.Broadcast();
	// Two calls from the first broadcast plus one from the second make three, and the last entry
	// shows that A was the one that ran.
	EXPECT_EQ(Order.Num(), 3);
	EXPECT_EQ(Order[2], FString(TEXT("A")));
	DestroyObjectImmediately(First);
	DestroyObjectImmediately(Movement);
}

TEST(ObjectModel, SingleCastDelegateBoundToADestroyedObjectIsUnbound)
{
	DECLARE_DELEGATE_RetVal(float, FReadRadius);
	UCapsuleComponent* Capsule = NewObject<UCapsuleComponent>();
	// CreateUObject does not keep the object alive. Destroying the capsule is enough to make the
	// delegate unbound, without a call to Unbind.
	FReadRadius Delegate = FReadRadius::CreateUObject(Capsule, &UCapsuleComponent::GetUnscaledCapsuleRadius);
	EXPECT_TRUE(Delegate.IsBound());
	// Executed while the capsule still exists. After its destruction, IsBound must be checked
	// before any call.
	EXPECT_EQ(Delegate.Execute(), Capsule->GetUnscaledCapsuleRadius());
	DestroyObjectImmediately(Capsule);
	EXPECT_FALSE(Delegate.IsBound());
}
