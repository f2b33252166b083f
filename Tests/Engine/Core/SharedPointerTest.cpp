// TSharedPtr, TSharedRef, TWeakPtr and TSharedFromThis: ownership, expiry and deletion.
#include "CoreMinimal.h"

#include <gtest/gtest.h>

namespace
{
	struct FBase
	{
		virtual ~FBase() {}
		virtual int32 Kind() const { return 0; }
	};

	// Adds one to a counter owned by the test each time an object is destroyed. The counter is
	// held by reference, so it must be declared before the pointers and outlive them.
	struct FDerived : FBase
	{
		explicit FDerived(int32& InDestroyed) : Destroyed(InDestroyed) {}
		~FDerived() override { ++Destroyed; }
		int32 Kind() const override { return 1; }
		int32& Destroyed;
	};

	struct FShareable : TSharedFromThis<FShareable>
	{
		int32 Value = 7;
	};
}

TEST(SharedPointer, DeletesThroughTheVirtualDestructorOfTheBase)
{
	int32 Destroyed = 0;
	{
		// Held only as the base: the derived destructor must still run.
		TSharedPtr<FBase> ViaBase(static_cast<FBase*>(new FDerived(Destroyed)));
		TSharedPtr<FBase> Second = ViaBase;
		EXPECT_EQ(ViaBase.GetSharedReferenceCount(), 2);
		// Second still owns the object, so releasing ViaBase must not destroy it.
		ViaBase.Reset();
		EXPECT_EQ(Destroyed, 0);
		EXPECT_EQ(Second->Kind(), 1);
	}
	EXPECT_EQ(Destroyed, 1);

	{
		TSharedRef<FBase> Ref = MakeShareable(new FDerived(Destroyed));
		// MakeShareable adopts an object that already exists, while MakeShared creates one. Both
		// are destroyed at the end of the scope, taking the count from 1 to 3.
		TSharedRef<FBase> Made = MakeShared<FDerived>(Destroyed);
		EXPECT_TRUE(Ref->Kind() == 1 && Made->Kind() == 1);
	}
	EXPECT_EQ(Destroyed, 3);
}

TEST(SharedPointer, WeakPointerExpiresWithTheLastSharedReference)
{
	int32 Destroyed = 0;
	// Declared outside the inner scope so that it outlives the object it watches.
	TWeakPtr<FBase> Weak;
	{
		TSharedPtr<FDerived> Shared = MakeShared<FDerived>(Destroyed);
		Weak = Shared;
		EXPECT_TRUE(Weak.IsValid());
		// Pin takes a strong reference, so Shared and Pinned make two. The weak pointer itself is
		// not counted.
		TSharedPtr<FBase> Pinned = Weak.Pin();
		EXPECT_EQ(Shared.GetSharedReferenceCount(), 2);
		EXPECT_TRUE(Weak.HasSameObject(Shared.Get()));
	}
	EXPECT_EQ(Destroyed, 1);
	EXPECT_FALSE(Weak.IsValid());
	// Pinning after expiry gives an empty pointer, which callers have to check.
	EXPECT_FALSE(Weak.Pin().IsValid());
}

TEST(SharedPointer, SharedFromThisReturnsTheOwningReference)
{
	TSharedRef<FShareable> Owner = MakeShared<FShareable>();
	// AsShared must join the existing count. A separate count for the same object would end in a
	// double delete.
	TSharedRef<FShareable> FromThis = Owner->AsShared();
	EXPECT_EQ(&FromThis.Get(), &Owner.Get());
	EXPECT_EQ(Owner.GetSharedReferenceCount(), 2);

	// An object made with plain new also learns its owner when a TSharedPtr takes it, so AsShared
	// works here too.
	TSharedPtr<FShareable> Raw(new FShareable());
	EXPECT_TRUE(Raw->DoesSharedInstanceExist());
	EXPECT_EQ(Raw->AsShared()->Value, 7);

	// Lives on the stack without a shared owner, so there is no instance for AsShared to return.
	FShareable Unowned;
	EXPECT_FALSE(Unowned.DoesSharedInstanceExist());
}

TEST(SharedPointer, CastsAndComparesByObject)
{
	int32 Destroyed = 0;
	TSharedRef<FBase> Base = MakeShared<FDerived>(Destroyed);
	TSharedRef<FDerived> Derived = StaticCastSharedRef<FDerived>(Base);
	TSharedPtr<FBase> BasePtr = Base;
	TSharedPtr<FDerived> DerivedPtr = StaticCastSharedPtr<FDerived>(BasePtr);
	EXPECT_EQ(&Derived.Get(), DerivedPtr.Get());
	EXPECT_TRUE(BasePtr == Base);
	EXPECT_TRUE(DerivedPtr != nullptr);
	// Base, Derived, BasePtr and DerivedPtr make four owners, which shows that the casts share one
	// count.
	EXPECT_EQ(Base.GetSharedReferenceCount(), 4);
	EXPECT_FALSE(TSharedPtr<FBase>().IsValid());
	EXPECT_TRUE(TSharedPtr<FBase>() == nullptr);
	// The pointer mode is part of the type, so the maker and the pointer must use the same one.
	// Within that mode, derived converts to const base as usual.
	TSharedPtr<const FBase, ESPMode::ThreadSafe> ThreadSafe = MakeShared<FDerived, ESPMode::ThreadSafe>(Destroyed);
	EXPECT_EQ(ThreadSafe->Kind(), 1);
}
