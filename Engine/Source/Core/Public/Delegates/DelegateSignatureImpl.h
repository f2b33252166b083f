// TBaseDelegate (single-cast, any return type) and TBaseMulticastDelegate (void, many bindings).
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Delegates/DelegateInstancesImpl.h"
#include "Delegates/IDelegateInstance.h"
#include "Templates/SharedPointer.h"
#include "Templates/UnrealTemplate.h"
#include <type_traits>

// Turns the binding kinds into the delegate objects that callers bind, copy and run. A single-cast
// delegate owns at most one heap instance: the Create functions build it, the Bind functions
// assign the result over the current one, and Execute calls through it. A multicast delegate keeps
// a list of such delegates, and its typed Add functions go through the same Create functions.
// Handles identify bindings for Remove. While a broadcast runs, a lock count keeps the list
// entries in place: removals only mark them, and compaction takes them out when no broadcast is
// running.
template<typename WrappedRetValType, typename... ParamTypes>
class TBaseDelegate
{
public:
	typedef WrappedRetValType RetValType;
	// For a delegate returning void with one int32 parameter this is void(int32), the form that
	// the instance templates are specialised on.
	typedef RetValType TFuncType(ParamTypes...);
	typedef IBaseDelegateInstance<TFuncType> TDelegateInstanceInterface;

	// The binding types under the engine's nested names, e.g. FMyDelegate::TUObjectMethodDelegate<UMyClass>::FMethodPtr.
	template<typename... VarTypes>
	using TStaticDelegate = TBaseStaticDelegateInstance<TFuncType, VarTypes...>;
	template<typename UserClass, typename... VarTypes>
	using TRawMethodDelegate = TBaseRawMethodDelegateInstance<false, UserClass, TFuncType, VarTypes...>;
	template<typename UserClass, typename... VarTypes>
	using TRawMethodDelegate_Const = TBaseRawMethodDelegateInstance<true, const UserClass, TFuncType, VarTypes...>;
	template<typename UserClass, typename... VarTypes>
	using TSPMethodDelegate = TBaseSPMethodDelegateInstance<false, UserClass, ESPMode::Fast, TFuncType, VarTypes...>;
	template<typename UserClass, typename... VarTypes>
	using TSPMethodDelegate_Const = TBaseSPMethodDelegateInstance<true, const UserClass, ESPMode::Fast, TFuncType, VarTypes...>;
	template<typename UserClass, typename... VarTypes>
	using TUObjectMethodDelegate = TBaseUObjectMethodDelegateInstance<false, UserClass, TFuncType, VarTypes...>;
	template<typename UserClass, typename... VarTypes>
	using TUObjectMethodDelegate_Const = TBaseUObjectMethodDelegateInstance<true, const UserClass, TFuncType, VarTypes...>;

	TBaseDelegate() : Instance(nullptr) {}
	// Not explicit, so assigning nullptr to a delegate makes an unbound temporary and thereby
	// drops the binding.
	TBaseDelegate(std::nullptr_t) : Instance(nullptr) {}
	~TBaseDelegate() { Unbind(); }

	// A copy keeps the handle: it is the same binding.
	TBaseDelegate(const TBaseDelegate& Other) : Instance(Other.Instance ? Other.Instance->Clone() : nullptr) {}
	TBaseDelegate(TBaseDelegate&& Other) : Instance(Other.Instance) { Other.Instance = nullptr; }

	TBaseDelegate& operator=(const TBaseDelegate& Other)
	{
		if (this != &Other)
		{
			// Cloned before Unbind, because Other may live inside the binding that Unbind deletes,
			// for example as a payload value.
			TDelegateInstanceInterface* NewInstance = Other.Instance ? Other.Instance->Clone() : nullptr;
			Unbind();
			Instance = NewInstance;
		}
		return *this;
	}

	TBaseDelegate& operator=(TBaseDelegate&& Other)
	{
		// Without this test a self-move would lose the binding, since Unbind deletes the instance
		// and leaves null behind.
		if (this != &Other)
		{
			Unbind();
			Instance = Other.Instance;
			Other.Instance = nullptr;
		}
		return *this;
	}

	// TIdentity keeps InFunc out of template deduction, so VarTypes comes from Vars alone and must
	// match the function's trailing parameters exactly: a payload of 2 gives int and does not fit
	// a function ending in float, while 2.0f does.
	template<typename... VarTypes>
	static TBaseDelegate CreateStatic(typename TIdentity<RetValType (*)(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return TBaseDelegate(new TBaseStaticDelegateInstance<TFuncType, VarTypes...>(InFunc, Vars...));
	}

	template<typename FunctorType, typename... VarTypes>
	static TBaseDelegate CreateLambda(FunctorType&& InFunctor, VarTypes... Vars)
	{
		// Decay turns the reference type deduced for a named lambda into the plain type, so the
		// binding stores its own copy and not a reference to the caller's variable.
		typedef typename std::decay<FunctorType>::type StoredFunctorType;
		return TBaseDelegate(new TBaseFunctorDelegateInstance<TFuncType, StoredFunctorType, VarTypes...>(Forward<FunctorType>(InFunctor), Vars...));
	}

	// UserClass comes from the object pointer and not from InFunc, so a method inherited from a
	// base class converts to the type needed here.
	template<typename UserClass, typename... VarTypes>
	static TBaseDelegate CreateRaw(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		// Reached when a const pointer is given with a non-const method: this overload is then the
		// one that fits, and the assert gives a readable message.
		static_assert(!std::is_const<UserClass>::value, "Attempting to bind a delegate with a const object pointer and non-const member function.");
		return TBaseDelegate(new TBaseRawMethodDelegateInstance<false, UserClass, TFuncType, VarTypes...>(InUserObject, InFunc, Vars...));
	}

	// Chosen for const methods. The object is stored as const UserClass whether or not the
	// caller's pointer was const.
	template<typename UserClass, typename... VarTypes>
	static TBaseDelegate CreateRaw(UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return TBaseDelegate(new TBaseRawMethodDelegateInstance<true, const UserClass, TFuncType, VarTypes...>(InUserObject, InFunc, Vars...));
	}

	template<typename UserClass, ESPMode SPMode, typename... VarTypes>
	static TBaseDelegate CreateSP(const TSharedRef<UserClass, SPMode>& InUserObjectRef, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		static_assert(!std::is_const<UserClass>::value, "Attempting to bind a delegate with a const object pointer and non-const member function.");
		return TBaseDelegate(new TBaseSPMethodDelegateInstance<false, UserClass, SPMode, TFuncType, VarTypes...>(InUserObjectRef, InFunc, Vars...));
	}

	template<typename UserClass, ESPMode SPMode, typename... VarTypes>
	static TBaseDelegate CreateSP(const TSharedRef<UserClass, SPMode>& InUserObjectRef, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		const TSharedRef<const UserClass, SPMode> ConstRef(InUserObjectRef);
		return TBaseDelegate(new TBaseSPMethodDelegateInstance<true, const UserClass, SPMode, TFuncType, VarTypes...>(ConstRef, InFunc, Vars...));
	}

	// For objects deriving from TSharedFromThis.
	template<typename UserClass, typename... VarTypes>
	static TBaseDelegate CreateSP(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		// AsShared returns a reference to the class that TSharedFromThis was declared with, which
		// may be a base, hence the cast down. The object must already be owned by a shared
		// pointer, so this cannot be used in its constructor.
		return CreateSP(StaticCastSharedRef<UserClass>(InUserObject->AsShared()), InFunc, Vars...);
	}

	template<typename UserClass, typename... VarTypes>
	static TBaseDelegate CreateSP(UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return CreateSP(StaticCastSharedRef<UserClass>(InUserObject->AsShared()), InFunc, Vars...);
	}

	// Weak: the binding stops being bound once the object is destroyed.
	template<typename UserClass, typename... VarTypes>
	static TBaseDelegate CreateUObject(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		static_assert(!std::is_const<UserClass>::value, "Attempting to bind a delegate with a const object pointer and non-const member function.");
		return TBaseDelegate(new TBaseUObjectMethodDelegateInstance<false, UserClass, TFuncType, VarTypes...>(InUserObject, InFunc, Vars...));
	}

	template<typename UserClass, typename... VarTypes>
	static TBaseDelegate CreateUObject(UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return TBaseDelegate(new TBaseUObjectMethodDelegateInstance<true, const UserClass, TFuncType, VarTypes...>(InUserObject, InFunc, Vars...));
	}

	// Like the other Bind functions, builds a temporary and move-assigns it: the previous binding
	// is deleted, and the new one has a new handle.
	template<typename... VarTypes>
	void BindStatic(typename TIdentity<RetValType (*)(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateStatic(InFunc, Vars...);
	}

	template<typename FunctorType, typename... VarTypes>
	void BindLambda(FunctorType&& InFunctor, VarTypes... Vars)
	{
		*this = CreateLambda(Forward<FunctorType>(InFunctor), Vars...);
	}

	template<typename UserClass, typename... VarTypes>
	void BindRaw(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateRaw(InUserObject, InFunc, Vars...);
	}

	template<typename UserClass, typename... VarTypes>
	void BindRaw(UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateRaw(InUserObject, InFunc, Vars...);
	}

	template<typename UserClass, ESPMode SPMode, typename... VarTypes>
	void BindSP(const TSharedRef<UserClass, SPMode>& InUserObjectRef, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateSP(InUserObjectRef, InFunc, Vars...);
	}

	template<typename UserClass, ESPMode SPMode, typename... VarTypes>
	void BindSP(const TSharedRef<UserClass, SPMode>& InUserObjectRef, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateSP(InUserObjectRef, InFunc, Vars...);
	}

	template<typename UserClass, typename... VarTypes>
	void BindSP(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateSP(InUserObject, InFunc, Vars...);
	}

	template<typename UserClass, typename... VarTypes>
	void BindSP(UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateSP(InUserObject, InFunc, Vars...);
	}

	template<typename UserClass, typename... VarTypes>
	void BindUObject(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateUObject(InUserObject, InFunc, Vars...);
	}

	template<typename UserClass, typename... VarTypes>
	void BindUObject(UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		*this = CreateUObject(InUserObject, InFunc, Vars...);
	}

	// Calling an unbound delegate is a programming error and halts, as in the engine.
	RetValType Execute(ParamTypes... Params) const
	{
		// Tests only that there is an instance. Whether a weakly held object still exists is
		// checked by the instance itself.
		checkf(Instance != nullptr, TEXT("Execute called on an unbound delegate"));
		return Instance->Execute(Forward<ParamTypes>(Params)...);
	}

	// Void delegates only: runs the binding if it is bound and its object still exists.
	bool ExecuteIfBound(ParamTypes... Params) const
	{
		// With a return type there would be no value to hand back for an unbound delegate.
		static_assert(std::is_void<RetValType>::value, "ExecuteIfBound is only available on delegates without a return value");
		if (IsBound())
		{
			Instance->Execute(Forward<ParamTypes>(Params)...);
			return true;
		}
		return false;
	}

	// For static, lambda and raw bindings this is true as long as an instance exists; it says
	// nothing about the life of a raw object.
	bool IsBound() const { return Instance != nullptr && Instance->IsSafeToExecute(); }
	// Null never matches, so a lookup with a null object cannot hit bindings that have no object.
	bool IsBoundToObject(const void* InUserObject) const { return InUserObject != nullptr && Instance != nullptr && Instance->HasSameObject(InUserObject); }
	bool IsCompactable() const { return Instance == nullptr || Instance->IsCompactable(); }
	UObject* GetUObject() const { return Instance ? Instance->GetUObject() : nullptr; }
	FDelegateHandle GetHandle() const { return Instance ? Instance->GetHandle() : FDelegateHandle(); }

	void Unbind()
	{
		// Deleted through the interface type, so IDelegateInstance needs a virtual destructor for
		// the payload and functor to be destroyed.
		delete Instance;
		Instance = nullptr;
	}

	// Lets the multicast delegate call the instance directly. Ownership stays here: the caller
	// must not delete it, and rebinding or Unbind makes the pointer invalid.
	TDelegateInstanceInterface* GetDelegateInstanceProtected() const { return Instance; }

private:
	explicit TBaseDelegate(TDelegateInstanceInterface* InInstance) : Instance(InInstance) {}

	TDelegateInstanceInterface* Instance;
};

template<typename RetValType, typename... ParamTypes>
class TBaseMulticastDelegate;

// The list form, defined for void only, because several bindings would give several results and a
// broadcast could return just one.
template<typename... ParamTypes>
class TBaseMulticastDelegate<void, ParamTypes...>
{
public:
	typedef TBaseDelegate<void, ParamTypes...> FDelegate;

	// Bindings are kept even if their object is already gone; they are dropped at the next compaction.
	FDelegateHandle Add(const FDelegate& InNewDelegate)
	{
		// An unbound delegate is not stored. The default handle returned is not valid, so Remove
		// answers false for it.
		if (!InNewDelegate.GetDelegateInstanceProtected())
		{
			return FDelegateHandle();
		}
		// Compacting first keeps dead entries from piling up in a list that is added to but seldom
		// broadcast. During a broadcast it does nothing.
		CompactInvocationList();
		InvocationList.Emplace(InNewDelegate);
		return InNewDelegate.GetHandle();
	}

	FDelegateHandle Add(FDelegate&& InNewDelegate)
	{
		if (!InNewDelegate.GetDelegateInstanceProtected())
		{
			return FDelegateHandle();
		}
		// Read before the move, after which InNewDelegate has no instance and would give a default
		// handle.
		const FDelegateHandle Handle = InNewDelegate.GetHandle();
		CompactInvocationList();
		InvocationList.Emplace(MoveTemp(InNewDelegate));
		return Handle;
	}

	// Like the other typed Add functions, passes a temporary, so the move overload stores the new
	// instance without cloning it.
	template<typename... VarTypes>
	FDelegateHandle AddStatic(typename TIdentity<void (*)(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return Add(FDelegate::CreateStatic(InFunc, Vars...));
	}

	template<typename FunctorType, typename... VarTypes>
	FDelegateHandle AddLambda(FunctorType&& InFunctor, VarTypes... Vars)
	{
		return Add(FDelegate::CreateLambda(Forward<FunctorType>(InFunctor), Vars...));
	}

	template<typename UserClass, typename... VarTypes>
	FDelegateHandle AddRaw(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, void(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return Add(FDelegate::CreateRaw(InUserObject, InFunc, Vars...));
	}

	template<typename UserClass, typename... VarTypes>
	FDelegateHandle AddRaw(UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, void(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return Add(FDelegate::CreateRaw(InUserObject, InFunc, Vars...));
	}

	template<typename UserClass, ESPMode SPMode, typename... VarTypes>
	FDelegateHandle AddSP(const TSharedRef<UserClass, SPMode>& InUserObjectRef, typename TMemFunPtrType<false, UserClass, void(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return Add(FDelegate::CreateSP(InUserObjectRef, InFunc, Vars...));
	}

	template<typename UserClass, ESPMode SPMode, typename... VarTypes>
	FDelegateHandle AddSP(const TSharedRef<UserClass, SPMode>& InUserObjectRef, typename TMemFunPtrType<true, UserClass, void(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return Add(FDelegate::CreateSP(InUserObjectRef, InFunc, Vars...));
	}

	template<typename UserClass, typename... VarTypes>
	FDelegateHandle AddSP(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, void(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return Add(FDelegate::CreateSP(InUserObject, InFunc, Vars...));
	}

	template<typename UserClass, typename... VarTypes>
	FDelegateHandle AddSP(UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, void(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return Add(FDelegate::CreateSP(InUserObject, InFunc, Vars...));
	}

	template<typename UserClass, typename... VarTypes>
	FDelegateHandle AddUObject(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, void(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return Add(FDelegate::CreateUObject(InUserObject, InFunc, Vars...));
	}

	template<typename UserClass, typename... VarTypes>
	FDelegateHandle AddUObject(UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, void(ParamTypes..., VarTypes...)>::Type InFunc, VarTypes... Vars)
	{
		return Add(FDelegate::CreateUObject(InUserObject, InFunc, Vars...));
	}

	// Removing during a broadcast only marks the binding; it does not run again and is dropped after.
	bool Remove(FDelegateHandle Handle)
	{
		if (!Handle.IsValid())
		{
			return false;
		}
		for (FEntry& Entry : InvocationList)
		{
			// Adding copies of one delegate gives entries with the same handle. Each call removes
			// the first unmarked one, so after two such adds two calls are needed.
			if (!Entry.bPendingRemoval && Entry.Delegate.GetHandle() == Handle)
			{
				Entry.bPendingRemoval = true;
				// Compaction shifts the array under the loop, so the function must return right
				// after it and not touch Entry.
				CompactInvocationList();
				return true;
			}
		}
		return false;
	}

	// Removes every binding to InUserObject; returns how many.
	int32 RemoveAll(const void* InUserObject)
	{
		int32 NumRemoved = 0;
		for (FEntry& Entry : InvocationList)
		{
			// Marks the matches in one pass and compacts once after the loop. Static and lambda
			// bindings never match, nor does a null InUserObject, which gives 0.
			if (!Entry.bPendingRemoval && Entry.Delegate.IsBoundToObject(InUserObject))
			{
				Entry.bPendingRemoval = true;
				++NumRemoved;
			}
		}
		CompactInvocationList();
		return NumRemoved;
	}

	bool IsBound() const
	{
		for (const FEntry& Entry : InvocationList)
		{
			// A non-empty list is not enough: entries marked for removal or with a lost object do
			// not count.
			if (!Entry.bPendingRemoval && Entry.Delegate.IsBound())
			{
				return true;
			}
		}
		return false;
	}

	bool IsBoundToObject(const void* InUserObject) const
	{
		for (const FEntry& Entry : InvocationList)
		{
			if (!Entry.bPendingRemoval && Entry.Delegate.IsBoundToObject(InUserObject))
			{
				return true;
			}
		}
		return false;
	}

	void Clear()
	{
		for (FEntry& Entry : InvocationList)
		{
			// Marking instead of emptying the list lets a handler call this: the bindings still to
			// come in the running broadcast are then skipped.
			Entry.bPendingRemoval = true;
		}
		CompactInvocationList();
	}

	// Calls the bindings in the order they were added. Bindings added by a handler run from the next
	// broadcast on; bindings removed by a handler and bindings whose object is gone are skipped.
	void Broadcast(ParamTypes... Params) const
	{
		bool bNeedsCompaction = false;
		// A count and not a flag, because a handler may broadcast the same delegate again: the
		// count goes to 2 and back to 1, and the inner call cannot compact the list that the outer
		// one is indexing.
		++InvocationListLockCount;
		// Fixed before the loop: with three bindings, if the second handler adds a fourth,
		// NumToCall stays 3 and the loop ends after the third.
		const int32 NumToCall = InvocationList.Num();
		for (int32 Index = 0; Index < NumToCall; ++Index)
		{
			const FEntry& Entry = InvocationList[Index];
			if (Entry.bPendingRemoval)
			{
				bNeedsCompaction = true;
				continue;
			}
			// The instance lives on the heap, so it stays put if a handler grows the list.
			const typename FDelegate::TDelegateInstanceInterface* Instance = Entry.Delegate.GetDelegateInstanceProtected();
			// Params are passed without Forward, since moving them would leave later bindings with
			// emptied values. Arguments of reference type are shared, so a handler's change is
			// seen by the next. Entry must not be used after this call, as a handler's Add may
			// have reallocated the list.
			if (Instance == nullptr || !Instance->ExecuteIfSafe(Params...))
			{
				bNeedsCompaction = true;
			}
		}
		// Lowered before compacting, which does nothing while the count is above zero.
		--InvocationListLockCount;
		if (bNeedsCompaction)
		{
			CompactInvocationList();
		}
	}

private:
	struct FEntry
	{
		explicit FEntry(const FDelegate& InDelegate) : Delegate(InDelegate), bPendingRemoval(false) {}
		explicit FEntry(FDelegate&& InDelegate) : Delegate(MoveTemp(InDelegate)), bPendingRemoval(false) {}

		FDelegate Delegate;
		// Once set, the binding is no longer run or found by lookups, but its instance lives until
		// compaction. That lets a handler remove its own binding while it is running.
		bool bPendingRemoval;
	};

	void CompactInvocationList() const
	{
		if (InvocationListLockCount > 0)
		{
			return;
		}
		// TArray::RemoveAll keeps the order of the entries that stay, so the calling order is
		// unchanged.
		InvocationList.RemoveAll([](const FEntry& Entry) { return Entry.bPendingRemoval || Entry.Delegate.IsCompactable(); });
	}

	mutable TArray<FEntry> InvocationList;
	mutable int32 InvocationListLockCount = 0;
};

// Adds no behaviour to the list form; it states the void rule as a compile-time check with a
// readable message.
template<typename RetValType, typename... ParamTypes>
class TMulticastDelegate : public TBaseMulticastDelegate<RetValType, ParamTypes...>
{
	static_assert(std::is_void<RetValType>::value, "Multicast delegates cannot return a value");
};
