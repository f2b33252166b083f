// Native delegates: raw, shared-pointer, lambda and static bindings with payloads, and multicast
// delegates changed while they broadcast.
#include "CoreMinimal.h"

#include <gtest/gtest.h>

// Binds delegates to local objects, lambdas and a free function, calls them, and checks both the
// results and what is still bound afterwards. FCounter serves as a target held by plain pointer,
// while FSharedCounter is owned by shared pointers so that its bindings can lapse when the last
// owner goes. The single-cast tests follow values from Execute into the target, with payload
// values fixed at binding time arriving after the caller's own arguments. The multicast tests look
// at call order and at which bindings remain after removal, including removal and adding from
// inside a running broadcast.
DECLARE_DELEGATE_RetVal_OneParam(int32, FDelegateTestTransform, int32);
DECLARE_DELEGATE_TwoParams(FDelegateTestPair, const FString&, int32);
DECLARE_MULTICAST_DELEGATE_OneParam(FDelegateTestEvent, int32);

namespace
{
	struct FCounter
	{
		int32 Total = 0;
		int32 Add(int32 Value, int32 Payload) { Total += Value + Payload; return Total; }
		int32 Scaled(int32 Value) const { return Value * Factor; }
		void Record(int32 Value) { Total += Value; }
		int32 Factor = 3;
	};

	struct FSharedCounter : TSharedFromThis<FSharedCounter>
	{
		int32 Calls = 0;
		void Hit(int32) { ++Calls; }
		int32 Twice(int32 Value) { return Value * 2; }
	};

	int32 StaticAdd(int32 Value, int32 Payload) { return Value + Payload; }
}

TEST(Delegate, BindsEveryKindWithPayloads)
{
	FCounter Counter;
	FDelegateTestTransform Raw = FDelegateTestTransform::CreateRaw(&Counter, &FCounter::Add, 10);
	EXPECT_TRUE(Raw.IsBound());
	EXPECT_TRUE(Raw.IsBoundToObject(&Counter));
	// The caller supplies Value and the binding supplies Payload 10, so the total becomes 0 + 5 +
	// 10 = 15. The next call works on the same Counter and gives 15 + 1 + 10 = 26.
	EXPECT_EQ(Raw.Execute(5), 15);
	EXPECT_EQ(Raw.Execute(1), 26);

	const FCounter& ConstCounter = Counter;
	// Binding through a pointer to const needs a const method. Scaled reads Factor, so 4 * 3 gives
	// 12.
	FDelegateTestTransform Const = FDelegateTestTransform::CreateRaw(&ConstCounter, &FCounter::Scaled);
	EXPECT_EQ(Const.Execute(4), 12);

	FDelegateTestTransform Static = FDelegateTestTransform::CreateStatic(&StaticAdd, 100);
	EXPECT_EQ(Static.Execute(1), 101);

	FDelegateTestTransform Lambda = FDelegateTestTransform::CreateLambda([](int32 Value, int32 Payload) { return Value * Payload; }, 6);
	EXPECT_EQ(Lambda.Execute(7), 42);

	TSharedRef<FSharedCounter> Shared = MakeShared<FSharedCounter>();
	FDelegateTestTransform Sp;
	Sp.BindSP(Shared, &FSharedCounter::Twice);
	EXPECT_EQ(Sp.Execute(21), 42);
	// A plain pointer is enough here because FSharedCounter derives from TSharedFromThis and can
	// find its owner. The object must already be held by a shared pointer, as Shared does.
	FDelegateTestTransform SpFromThis = FDelegateTestTransform::CreateSP(&Shared.Get(), &FSharedCounter::Twice);
	EXPECT_TRUE(SpFromThis.IsBoundToObject(&Shared.Get()));

	FString Seen;
	FDelegateTestPair Pair;
	Pair.BindLambda([&Seen](const FString& Text, int32 Number) { Seen = Text + FString::FromInt(Number); });
	EXPECT_TRUE(Pair.ExecuteIfBound(TEXT("n="), 3));
	EXPECT_TRUE(Seen == TEXT("n=3"));
	Pair.Unbind();
	EXPECT_FALSE(Pair.IsBound());
	// After Unbind the call reports false instead of failing. Execute has no such fallback, so it
	// needs a bound delegate.
	EXPECT_FALSE(Pair.ExecuteIfBound(TEXT("x"), 0));
}

TEST(Delegate, CopiesShareTheHandleAndOwnTheirPayload)
{
	// The payload is an FString, which owns memory, so a copied delegate needs its own copy of it.
	// Unbinding Original must leave Copy with "abc", giving 1 + 3 = 4.
	FDelegateTestTransform Original = FDelegateTestTransform::CreateLambda([](int32 Value, FString Suffix) { return Value + Suffix.Len(); }, FString(TEXT("abc")));
	FDelegateTestTransform Copy = Original;
	EXPECT_TRUE(Copy.GetHandle().IsValid());
	EXPECT_EQ(Copy.GetHandle(), Original.GetHandle());
	Original.Unbind();
	EXPECT_EQ(Copy.Execute(1), 4);
	// A copy keeps the handle of its source, but a newly created binding gets a different one.
	EXPECT_NE(FDelegateTestTransform::CreateStatic(&StaticAdd, 1).GetHandle(), Copy.GetHandle());
}

TEST(Delegate, SharedPointerBindingUnbindsWhenTheObjectGoes)
{
	TSharedPtr<FSharedCounter> Shared = MakeShared<FSharedCounter>();
	// FDelegate is the single-cast type with the event's signature, so one target can be tested
	// through both kinds of delegate.
	FDelegateTestEvent::FDelegate Single = FDelegateTestEvent::FDelegate::CreateSP(Shared.ToSharedRef(), &FSharedCounter::Hit);
	FDelegateTestEvent Event;
	Event.AddSP(Shared.ToSharedRef(), &FSharedCounter::Hit);
	Event.Broadcast(1);
	EXPECT_EQ(Shared->Calls, 1);
	EXPECT_TRUE(Single.ExecuteIfBound(2));
	EXPECT_EQ(Shared->Calls, 2);

	// This drops the last strong reference. If either binding held one of its own, the object
	// would live on and the IsBound checks below would fail.
	Shared.Reset();
	EXPECT_FALSE(Single.IsBound());
	EXPECT_FALSE(Single.ExecuteIfBound(3));
	EXPECT_FALSE(Event.IsBound());
	// The stale binding must be passed over here without a call into the deleted object.
	Event.Broadcast(4);
}

TEST(MulticastDelegate, BroadcastsInBindingOrderWhileHandlersAddAndRemove)
{
	FDelegateTestEvent Event;
	TArray<FString> Calls;
	FDelegateHandle HandleB;
	FDelegateHandle HandleSelf;
	const FString Tag(TEXT("self"));

	// HandleB is captured by reference because it gets its value in the next statement. A runs
	// first and removes B before its turn, so B is skipped even though it was bound when the
	// broadcast began.
	Event.AddLambda([&](int32) { Calls.Add(TEXT("A")); Event.Remove(HandleB); });
	HandleB = Event.AddLambda([&](int32) { Calls.Add(TEXT("B")); });
	Event.AddLambda([&](int32) {
		Calls.Add(TEXT("C"));
		// A handler added during a broadcast waits for the next one. The first run therefore ends
		// without D, and the second runs the D added by the first but not the D it adds itself.
		Event.AddLambda([&](int32) { Calls.Add(TEXT("D")); });
	});
	// Removes itself mid-call and then still reads its own capture, which must stay alive.
	HandleSelf = Event.AddLambda([&, Tag](int32) {
		// HandleSelf has to be captured by reference, since AddLambda returns the handle after the
		// lambda has already been built.
		Event.Remove(HandleSelf);
		Calls.Add(Tag);
	});

	Event.Broadcast(1);
	EXPECT_EQ(Calls, (TArray<FString>{ TEXT("A"), TEXT("C"), TEXT("self") }));

	Calls.Reset();
	Event.Broadcast(2);
	EXPECT_EQ(Calls, (TArray<FString>{ TEXT("A"), TEXT("C"), TEXT("D") }));
}

TEST(MulticastDelegate, RemovesByHandleAndByObject)
{
	FDelegateTestEvent Event;
	FCounter First, Second;
	const FDelegateHandle FirstHandle = Event.AddRaw(&First, &FCounter::Record);
	// The same object and method bound twice make two separate bindings, so one broadcast of 5
	// adds 10 to Second.
	Event.AddRaw(&Second, &FCounter::Record);
	Event.AddRaw(&Second, &FCounter::Record);
	int32 StaticCalls = 0;
	Event.AddLambda([&StaticCalls](int32) { ++StaticCalls; });
	EXPECT_TRUE(Event.IsBoundToObject(&Second));

	Event.Broadcast(5);
	EXPECT_EQ(First.Total, 5);
	EXPECT_EQ(Second.Total, 10);

	EXPECT_TRUE(Event.Remove(FirstHandle));
	EXPECT_FALSE(Event.Remove(FirstHandle));
	// RemoveAll returns how many bindings it took out. The lambda belongs to no object, so it
	// stays and counts both broadcasts.
	EXPECT_EQ(Event.RemoveAll(&Second), 2);
	EXPECT_FALSE(Event.IsBoundToObject(&Second));
	Event.Broadcast(1);
	EXPECT_EQ(First.Total, 5);
	EXPECT_EQ(Second.Total, 10);
	EXPECT_EQ(StaticCalls, 2);

	Event.Clear();
	EXPECT_FALSE(Event.IsBound());
}
