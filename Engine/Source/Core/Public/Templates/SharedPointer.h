// Reference-counted smart pointers: TSharedPtr (nullable), TSharedRef (never null), TWeakPtr and
// TSharedFromThis. An object is deleted as the type it was handed over as, so a class with a virtual
// destructor can be held through any of its bases.
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"
#include <atomic>
#include <new>
#include <type_traits>

// Both modes count atomically here; the parameter is accepted so engine declarations compile.
enum class ESPMode
{
	// NotThreadSafe and Fast share a value, so they name the same pointer type. ThreadSafe gives a
	// different type, and the converting constructors below accept only their own Mode.
	NotThreadSafe = 0,
	Fast = 0,
	ThreadSafe = 1
};

// The default Mode is given here because a default template argument may not be repeated on the
// definitions further down.
template<class ObjectType, ESPMode Mode = ESPMode::Fast> class TSharedRef;
template<class ObjectType, ESPMode Mode = ESPMode::Fast> class TSharedPtr;
template<class ObjectType, ESPMode Mode = ESPMode::Fast> class TWeakPtr;
template<class ObjectType, ESPMode Mode = ESPMode::Fast> class TSharedFromThis;

// Declared early because TSharedFromThis::SharedThis calls it with explicit template arguments,
// and the name must already be known as a template there.
template<class CastToType, class CastFromType, ESPMode Mode>
TSharedRef<CastToType, Mode> StaticCastSharedRef(const TSharedRef<CastFromType, Mode>& InSharedRef);

namespace SharedPointerInternals
{
	// Owns the counts. The weak count holds one extra reference while any shared reference lives, so
	// the controller outlives the object for as long as anybody can still ask about it.
	class FReferenceControllerBase
	{
	public:
		// The first shared count belongs to the pointer that will adopt this controller, so that
		// pointer must not add another. The first weak count stands for all shared references
		// together.
		FReferenceControllerBase() : SharedReferenceCount(1), WeakReferenceCount(1) {}
		virtual ~FReferenceControllerBase() {}
		// Ends the object's life but not the controller's, which ReleaseWeakReference deletes
		// later.
		virtual void DestroyObject() = 0;

		FReferenceControllerBase(const FReferenceControllerBase&) = delete;
		FReferenceControllerBase& operator=(const FReferenceControllerBase&) = delete;

		std::atomic<int32> SharedReferenceCount;
		std::atomic<int32> WeakReferenceCount;
	};

	// The deleter is a private base rather than a member, so one without state need not take up
	// room. It therefore has to be a class type such as a functor or lambda; a plain function
	// pointer cannot be a base.
	template<typename ObjectType, typename DeleterType>
	class TReferenceControllerWithDeleter : public FReferenceControllerBase, private DeleterType
	{
	public:
		TReferenceControllerWithDeleter(ObjectType* InObject, DeleterType&& Deleter)
			: DeleterType(MoveTemp(Deleter)), Object(InObject)
		{
		}
		// Object still has the type and address first handed over, whatever base or alias the
		// smart pointers now point at.
		void DestroyObject() override { (*static_cast<DeleterType*>(this))(Object); }

	private:
		ObjectType* Object;
	};

	// MakeShared: the object lives inside its controller, one allocation for both.
	template<typename ObjectType>
	class TIntrusiveReferenceController : public FReferenceControllerBase
	{
	public:
		template<typename... ArgTypes>
		explicit TIntrusiveReferenceController(ArgTypes&&... Args)
		{
			// Builds the object in the raw storage. The base constructor has already run, so both
			// counts are 1 by now.
			new ((void*)&Storage) ObjectType(Forward<ArgTypes>(Args)...);
		}
		ObjectType* GetObjectPtr() { return reinterpret_cast<ObjectType*>(&Storage); }
		// Only the destructor runs, because the memory is part of the controller. A weak pointer
		// that outlives the object thus keeps the object's memory allocated too.
		void DestroyObject() override { GetObjectPtr()->~ObjectType(); }

	private:
		// Raw bytes rather than an ObjectType member, so the object can be destroyed before the
		// controller is.
		typename std::aligned_storage<sizeof(ObjectType), alignof(ObjectType)>::type Storage;
	};

	template<typename ObjectType>
	struct DefaultDeleter
	{
		void operator()(ObjectType* Object) const { delete Object; }
	};

	// ObjectType is deduced from the pointer passed in, so TSharedPtr<Base>(new Derived) records a
	// deleter for Derived.
	template<typename ObjectType>
	FReferenceControllerBase* NewDefaultReferenceController(ObjectType* Object)
	{
		return new TReferenceControllerWithDeleter<ObjectType, DefaultDeleter<ObjectType>>(Object, DefaultDeleter<ObjectType>());
	}

	template<typename ObjectType, typename DeleterType>
	FReferenceControllerBase* NewCustomReferenceController(ObjectType* Object, DeleterType&& Deleter)
	{
		// Decay removes references and const, so the controller stores its own deleter and does
		// not depend on the caller's variable.
		typedef typename std::decay<DeleterType>::type StoredDeleter;
		return new TReferenceControllerWithDeleter<ObjectType, StoredDeleter>(Object, StoredDeleter(Forward<DeleterType>(Deleter)));
	}

	// Relaxed order is enough, since the caller already holds a reference that keeps the object
	// alive. A null controller, as in an empty pointer, is ignored.
	FORCEINLINE void AddSharedReference(FReferenceControllerBase* Controller)
	{
		if (Controller)
		{
			Controller->SharedReferenceCount.fetch_add(1, std::memory_order_relaxed);
		}
	}

	// For Pin(): only succeeds while the object is alive.
	FORCEINLINE bool ConditionallyAddSharedReference(FReferenceControllerBase* Controller)
	{
		if (!Controller)
		{
			return false;
		}
		int32 Count = Controller->SharedReferenceCount.load(std::memory_order_relaxed);
		// A plain increment could raise the count from 0 to 1 and hand out a destroyed object.
		// When the exchange fails it reloads Count, so each retry tests again for zero.
		while (Count > 0)
		{
			if (Controller->SharedReferenceCount.compare_exchange_weak(Count, Count + 1, std::memory_order_relaxed))
			{
				return true;
			}
		}
		return false;
	}

	FORCEINLINE void AddWeakReference(FReferenceControllerBase* Controller)
	{
		if (Controller)
		{
			Controller->WeakReferenceCount.fetch_add(1, std::memory_order_relaxed);
		}
	}

	FORCEINLINE void ReleaseWeakReference(FReferenceControllerBase* Controller)
	{
		// fetch_sub returns the value before the subtraction, so 1 means this was the last
		// reference. The acquire-release order makes what other threads did before their release
		// visible to the one that deletes.
		if (Controller && Controller->WeakReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
		{
			delete Controller;
		}
	}

	FORCEINLINE void ReleaseSharedReference(FReferenceControllerBase* Controller)
	{
		if (Controller && Controller->SharedReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
		{
			// The object must go before the shared side's weak count. With a TSharedFromThis
			// object the weak count is 2: its destructor releases WeakThis and leaves 1, and the
			// next line takes it to 0 and deletes the controller. In the other order the
			// controller could vanish while DestroyObject is still running.
			Controller->DestroyObject();
			ReleaseWeakReference(Controller);
		}
	}

	FORCEINLINE int32 GetSharedReferenceCount(const FReferenceControllerBase* Controller)
	{
		return Controller ? Controller->SharedReferenceCount.load(std::memory_order_relaxed) : 0;
	}

	// What MakeShareable returns: the object and its new controller, waiting for a pointer to adopt them.
	template<typename ObjectType>
	struct FRawPtrProxy
	{
		ObjectType* Object;
		// Its shared count is already 1 and the proxy has no destructor, so exactly one smart
		// pointer must adopt it.
		FReferenceControllerBase* ReferenceController;

		FRawPtrProxy(std::nullptr_t) : Object(nullptr), ReferenceController(nullptr) {}
		// A null object gets no controller, which makes the resulting TSharedPtr an ordinary empty
		// one.
		explicit FRawPtrProxy(ObjectType* InObject)
			: Object(InObject), ReferenceController(InObject ? NewDefaultReferenceController(InObject) : nullptr)
		{
		}
		template<typename DeleterType>
		FRawPtrProxy(ObjectType* InObject, DeleterType&& Deleter)
			: Object(InObject), ReferenceController(InObject ? NewCustomReferenceController(InObject, Forward<DeleterType>(Deleter)) : nullptr)
		{
		}
	};

	// Marks the constructors the pointer types use among themselves: they take an already counted
	// controller reference or add one.
	struct FAdoptTag {};
	// What is added depends on the taker: TSharedRef and TSharedPtr add a shared reference,
	// TWeakPtr a weak one.
	struct FShareTag {};

	// Callers pass the same pointer twice: once with its own type, once to be matched against a
	// TSharedFromThis base. This overload is viable only if such a base exists, and it then tells
	// the object who owns it.
	template<class SharedPtrObjectType, class ObjectType, class OtherType, ESPMode Mode>
	FORCEINLINE void EnableSharedFromThis(FReferenceControllerBase* Controller, const ObjectType* InObject, const TSharedFromThis<OtherType, Mode>* InShareable)
	{
		if (InShareable)
		{
			InShareable->UpdateWeakReferenceInternal(Controller, const_cast<ObjectType*>(InObject));
		}
	}

	// The fallback for objects without a TSharedFromThis base; an ellipsis is the weakest match,
	// so it is picked only when the overload above does not fit.
	template<class SharedPtrObjectType>
	FORCEINLINE void EnableSharedFromThis(...)
	{
	}
}

template<class ObjectType, ESPMode Mode>
class TSharedRef
{
	// Each instantiation is a separate class, so the converting constructors need friendship to
	// read Object and Controller of another one.
	template<class, ESPMode> friend class TSharedRef;
	template<class, ESPMode> friend class TSharedPtr;
	template<class, ESPMode> friend class TWeakPtr;
	typedef SharedPointerInternals::FReferenceControllerBase FController;

public:
	typedef ObjectType ElementType;

	// Takes ownership of a raw pointer and makes a new controller for it, so an object already
	// held by shared pointers must not be passed in again. The enable_if removes the overload
	// unless OtherType* converts to ObjectType*.
	template<class OtherType, typename = typename std::enable_if<std::is_convertible<OtherType*, ObjectType*>::value>::type>
	explicit TSharedRef(OtherType* InObject)
		: Object(InObject), Controller(SharedPointerInternals::NewDefaultReferenceController(InObject))
	{
		check(InObject != nullptr);
		SharedPointerInternals::EnableSharedFromThis<ObjectType>(Controller, InObject, InObject);
	}

	template<class OtherType, class DeleterType, typename = typename std::enable_if<std::is_convertible<OtherType*, ObjectType*>::value>::type>
	TSharedRef(OtherType* InObject, DeleterType&& Deleter)
		: Object(InObject), Controller(SharedPointerInternals::NewCustomReferenceController(InObject, Forward<DeleterType>(Deleter)))
	{
		check(InObject != nullptr);
		SharedPointerInternals::EnableSharedFromThis<ObjectType>(Controller, InObject, InObject);
	}

	// Implicit, so the result of MakeShareable can be assigned or returned directly. The proxy's
	// count of 1 is taken over, not increased.
	template<class OtherType, typename = typename std::enable_if<std::is_convertible<OtherType*, ObjectType*>::value>::type>
	TSharedRef(const SharedPointerInternals::FRawPtrProxy<OtherType>& InRawPtrProxy)
		: Object(InRawPtrProxy.Object), Controller(InRawPtrProxy.ReferenceController)
	{
		checkf(InRawPtrProxy.Object != nullptr, TEXT("A TSharedRef cannot be made from a null pointer"));
		SharedPointerInternals::EnableSharedFromThis<ObjectType>(Controller, InRawPtrProxy.Object, InRawPtrProxy.Object);
	}

	TSharedRef(const TSharedRef& Other) : Object(Other.Object), Controller(Other.Controller)
	{
		SharedPointerInternals::AddSharedReference(Controller);
	}

	// A reference can never become null, so moving one copies it, as in the engine.
	TSharedRef(TSharedRef&& Other) : TSharedRef(static_cast<const TSharedRef&>(Other)) {}

	// Used for conversions such as derived to base. Object may become a different address, but the
	// controller is shared and still destroys the original.
	template<class OtherType, typename = typename std::enable_if<std::is_convertible<OtherType*, ObjectType*>::value>::type>
	TSharedRef(const TSharedRef<OtherType, Mode>& Other) : Object(Other.Object), Controller(Other.Controller)
	{
		SharedPointerInternals::AddSharedReference(Controller);
	}

	// Aliasing: shares ownership with Other but points at InObject (usually a member of it).
	template<class OtherType>
	TSharedRef(const TSharedRef<OtherType, Mode>& Other, ObjectType* InObject) : Object(InObject), Controller(Other.Controller)
	{
		check(InObject != nullptr);
		SharedPointerInternals::AddSharedReference(Controller);
	}

	// For a caller that hands over a reference it has already counted, as MakeShared does; adding
	// one here would keep the object alive forever.
	TSharedRef(SharedPointerInternals::FAdoptTag, ObjectType* InObject, FController* InController) : Object(InObject), Controller(InController) {}
	TSharedRef(SharedPointerInternals::FShareTag, ObjectType* InObject, FController* InController) : Object(InObject), Controller(InController)
	{
		SharedPointerInternals::AddSharedReference(Controller);
	}

	~TSharedRef() { SharedPointerInternals::ReleaseSharedReference(Controller); }

	TSharedRef& operator=(const TSharedRef& Other)
	{
		// The new reference is taken before the old one is dropped, when Copy leaves scope.
		// Self-assignment therefore works: a count of 1 goes to 2 and back to 1.
		TSharedRef Copy(Other);
		SwapWith(Copy);
		return *this;
	}

	TSharedRef& operator=(TSharedRef&& Other)
	{
		return *this = static_cast<const TSharedRef&>(Other);
	}

	template<class OtherType, typename = typename std::enable_if<std::is_convertible<OtherType*, ObjectType*>::value>::type>
	TSharedRef& operator=(const SharedPointerInternals::FRawPtrProxy<OtherType>& InRawPtrProxy)
	{
		TSharedRef Other(InRawPtrProxy);
		SwapWith(Other);
		return *this;
	}

	ObjectType& Get() const { return *Object; }
	ObjectType& operator*() const { return *Object; }
	ObjectType* operator->() const { return Object; }
	int32 GetSharedReferenceCount() const { return SharedPointerInternals::GetSharedReferenceCount(Controller); }
	// Counts shared references only; weak pointers may still exist. With other threads at work the
	// answer can be out of date at once.
	bool IsUnique() const { return GetSharedReferenceCount() == 1; }
	bool IsValid() const { return Object != nullptr; }

	// Internal: the raw parts, for the casts and the weak pointers.
	ObjectType* GetObjectInternal() const { return Object; }
	FController* GetControllerInternal() const { return Controller; }

private:
	// Exchanges both fields without touching the counts, since the total number of references does
	// not change.
	void SwapWith(TSharedRef& Other)
	{
		ObjectType* TempObject = Object;
		FController* TempController = Controller;
		Object = Other.Object;
		Controller = Other.Controller;
		Other.Object = TempObject;
		Other.Controller = TempController;
	}

	// May differ from the address the controller destroys, after a conversion to a base or through
	// the aliasing constructor.
	ObjectType* Object;
	FController* Controller;
};

template<class ObjectType, ESPMode Mode>
class TSharedPtr
{
	template<class, ESPMode> friend class TSharedPtr;
	template<class, ESPMode> friend class TWeakPtr;
	typedef SharedPointerInternals::FReferenceControllerBase FController;

public:
	typedef ObjectType ElementType;

	// An empty pointer has no controller at all, and the counting helpers skip null, so it
	// allocates nothing.
	TSharedPtr(std::nullptr_t = nullptr) : Object(nullptr), Controller(nullptr) {}

	template<class OtherType, typename = typename std::enable_if<std::is_convertible<OtherType*, ObjectType*>::value>::type>
	explicit TSharedPtr(OtherType* InObject)
		: Object(InObject), Controller(InObject ? SharedPointerInternals::NewDefaultReferenceController(InObject) : nullptr)
	{
		SharedPointerInternals::EnableSharedFromThis<ObjectType>(Controller, InObject, InObject);
	}

	// The deleter is dropped when InObject is null, so it is never called with a null pointer.
	template<class OtherType, class DeleterType, typename = typename std::enable_if<std::is_convertible<OtherType*, ObjectType*>::value>::type>
	TSharedPtr(OtherType* InObject, DeleterType&& Deleter)
		: Object(InObject), Controller(InObject ? SharedPointerInternals::NewCustomReferenceController(InObject, Forward<DeleterType>(Deleter)) : nullptr)
	{
		SharedPointerInternals::EnableSharedFromThis<ObjectType>(Controller, InObject, InObject);
	}

	template<class OtherType, typename = typename std::enable_if<std::is_convertible<OtherType*, ObjectType*>::value>::type>
	TSharedPtr(const SharedPointerInternals::FRawPtrProxy<OtherType>& InRawPtrProxy)
		: Object(InRawPtrProxy.Object), Controller(InRawPtrProxy.ReferenceController)
	{
		SharedPointerInternals::EnableSharedFromThis<ObjectType>(Controller, InRawPtrProxy.Object, InRawPtrProxy.Object);
	}

	TSharedPtr(const TSharedPtr& Other) : Object(Other.Object), Controller(Other.Controller)
	{
		SharedPointerInternals::AddSharedReference(Controller);
	}

	// Takes over Other's reference, so no count changes. Other must be nulled, or its destructor
	// would release the same reference a second time.
	TSharedPtr(TSharedPtr&& Other) : Object(Other.Object), Controller(Other.Controller)
	{
		Other.Object = nullptr;
		Other.Controller = nullptr;
	}

	template<class OtherType, typename = typename std::enable_if<std::is_convertible<OtherType*, ObjectType*>::value>::type>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Other) : Object(Other.Object), Controller(Other.Controller)
	{
		SharedPointerInternals::AddSharedReference(Controller);
	}

	template<class OtherType, typename = typename std::enable_if<std::is_convertible<OtherType*, ObjectType*>::value>::type>
	TSharedPtr(TSharedPtr<OtherType, Mode>&& Other) : Object(Other.Object), Controller(Other.Controller)
	{
		Other.Object = nullptr;
		Other.Controller = nullptr;
	}

	// A TSharedRef converts implicitly because it always has an object; the other direction needs
	// ToSharedRef and its check.
	template<class OtherType, typename = typename std::enable_if<std::is_convertible<OtherType*, ObjectType*>::value>::type>
	TSharedPtr(const TSharedRef<OtherType, Mode>& Other) : Object(Other.GetObjectInternal()), Controller(Other.GetControllerInternal())
	{
		SharedPointerInternals::AddSharedReference(Controller);
	}

	// Aliasing form: keeps Other's object alive while pointing at InObject. Unlike in TSharedRef,
	// InObject may be null; the pointer then reports invalid yet still holds its reference.
	template<class OtherType>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Other, ObjectType* InObject) : Object(InObject), Controller(Other.Controller)
	{
		SharedPointerInternals::AddSharedReference(Controller);
	}

	TSharedPtr(SharedPointerInternals::FAdoptTag, ObjectType* InObject, FController* InController) : Object(InObject), Controller(InController) {}
	TSharedPtr(SharedPointerInternals::FShareTag, ObjectType* InObject, FController* InController) : Object(InObject), Controller(InController)
	{
		SharedPointerInternals::AddSharedReference(Controller);
	}

	~TSharedPtr() { SharedPointerInternals::ReleaseSharedReference(Controller); }

	TSharedPtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}

	TSharedPtr& operator=(const TSharedPtr& Other)
	{
		TSharedPtr Copy(Other);
		SwapWith(Copy);
		return *this;
	}

	TSharedPtr& operator=(TSharedPtr&& Other)
	{
		if (this != &Other)
		{
			// Moved empties Other, and after the swap it carries the old target, which is released
			// at the end of this block.
			TSharedPtr Moved(MoveTemp(Other));
			SwapWith(Moved);
		}
		return *this;
	}

	template<class OtherType, typename = typename std::enable_if<std::is_convertible<OtherType*, ObjectType*>::value>::type>
	TSharedPtr& operator=(const SharedPointerInternals::FRawPtrProxy<OtherType>& InRawPtrProxy)
	{
		TSharedPtr Other(InRawPtrProxy);
		SwapWith(Other);
		return *this;
	}

	// Halts on a null pointer, so test IsValid first. This pointer keeps its own reference and the
	// result adds another.
	TSharedRef<ObjectType, Mode> ToSharedRef() const
	{
		check(IsValid());
		return TSharedRef<ObjectType, Mode>(SharedPointerInternals::FShareTag(), Object, Controller);
	}

	ObjectType* Get() const { return Object; }
	bool IsValid() const { return Object != nullptr; }
	explicit operator bool() const { return Object != nullptr; }

	// Dereferencing checks for null; Get() does not and simply returns it.
	ObjectType& operator*() const
	{
		check(IsValid());
		return *Object;
	}

	ObjectType* operator->() const
	{
		check(IsValid());
		return Object;
	}

	void Reset()
	{
		// The swap comes first and the release happens when Empty is destroyed. If the object's
		// destructor looks back at this pointer, it already finds it null.
		TSharedPtr Empty;
		SwapWith(Empty);
	}

	// Gives 0 for an empty pointer, so IsUnique is false there.
	int32 GetSharedReferenceCount() const { return SharedPointerInternals::GetSharedReferenceCount(Controller); }
	bool IsUnique() const { return GetSharedReferenceCount() == 1; }

	ObjectType* GetObjectInternal() const { return Object; }
	FController* GetControllerInternal() const { return Controller; }

private:
	void SwapWith(TSharedPtr& Other)
	{
		ObjectType* TempObject = Object;
		FController* TempController = Controller;
		Object = Other.Object;
		Controller = Other.Controller;
		Other.Object = TempObject;
		Other.Controller = TempController;
	}

	ObjectType* Object;
	FController* Controller;
};

template<class ObjectType, ESPMode Mode>
class TWeakPtr
{
	template<class, ESPMode> friend class TWeakPtr;
	typedef SharedPointerInternals::FReferenceControllerBase FController;

public:
	typedef ObjectType ElementType;

	TWeakPtr(std::nullptr_t = nullptr) : Object(nullptr), Controller(nullptr) {}

	// Adds a weak reference only: the controller is kept, but the object can still be destroyed
	// while this pointer exists.
	template<class OtherType, typename = typename std::enable_if<std::is_convertible<OtherType*, ObjectType*>::value>::type>
	TWeakPtr(const TSharedRef<OtherType, Mode>& Shared) : Object(Shared.GetObjectInternal()), Controller(Shared.GetControllerInternal())
	{
		SharedPointerInternals::AddWeakReference(Controller);
	}

	template<class OtherType, typename = typename std::enable_if<std::is_convertible<OtherType*, ObjectType*>::value>::type>
	TWeakPtr(const TSharedPtr<OtherType, Mode>& Shared) : Object(Shared.GetObjectInternal()), Controller(Shared.GetControllerInternal())
	{
		SharedPointerInternals::AddWeakReference(Controller);
	}

	TWeakPtr(const TWeakPtr& Other) : Object(Other.Object), Controller(Other.Controller)
	{
		SharedPointerInternals::AddWeakReference(Controller);
	}

	TWeakPtr(TWeakPtr&& Other) : Object(Other.Object), Controller(Other.Controller)
	{
		Other.Object = nullptr;
		Other.Controller = nullptr;
	}

	template<class OtherType, typename = typename std::enable_if<std::is_convertible<OtherType*, ObjectType*>::value>::type>
	TWeakPtr(const TWeakPtr<OtherType, Mode>& Other) : Object(Other.Object), Controller(Other.Controller)
	{
		SharedPointerInternals::AddWeakReference(Controller);
	}

	// Lets TSharedFromThis make its weak pointer from a bare controller, before a finished shared
	// pointer is available to copy from.
	TWeakPtr(SharedPointerInternals::FShareTag, ObjectType* InObject, FController* InController) : Object(InObject), Controller(InController)
	{
		SharedPointerInternals::AddWeakReference(Controller);
	}

	// Frees the controller if this was the last weak reference and the shared side has already
	// given up its own.
	~TWeakPtr() { SharedPointerInternals::ReleaseWeakReference(Controller); }

	TWeakPtr& operator=(const TWeakPtr& Other)
	{
		TWeakPtr Copy(Other);
		SwapWith(Copy);
		return *this;
	}

	TWeakPtr& operator=(TWeakPtr&& Other)
	{
		if (this != &Other)
		{
			TWeakPtr Moved(MoveTemp(Other));
			SwapWith(Moved);
		}
		return *this;
	}

	TWeakPtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}

	// Points the weak pointer at a new object through a temporary, which then releases the old
	// controller.
	template<class OtherType, typename = typename std::enable_if<std::is_convertible<OtherType*, ObjectType*>::value>::type>
	TWeakPtr& operator=(const TSharedPtr<OtherType, Mode>& Shared)
	{
		TWeakPtr Other(Shared);
		SwapWith(Other);
		return *this;
	}

	template<class OtherType, typename = typename std::enable_if<std::is_convertible<OtherType*, ObjectType*>::value>::type>
	TWeakPtr& operator=(const TSharedRef<OtherType, Mode>& Shared)
	{
		TWeakPtr Other(Shared);
		SwapWith(Other);
		return *this;
	}

	// A shared pointer to the object, or null once the last shared reference has gone.
	TSharedPtr<ObjectType, Mode> Pin() const
	{
		// On success the shared count has already been raised, so the pointer adopts that
		// reference. Sharing it instead would count twice, and the object would never be
		// destroyed.
		if (SharedPointerInternals::ConditionallyAddSharedReference(Controller))
		{
			return TSharedPtr<ObjectType, Mode>(SharedPointerInternals::FAdoptTag(), Object, Controller);
		}
		return TSharedPtr<ObjectType, Mode>();
	}

	// Only a momentary answer, as another thread may drop the last reference right after. To use
	// the object, call Pin once and test the result.
	bool IsValid() const { return Object != nullptr && SharedPointerInternals::GetSharedReferenceCount(Controller) > 0; }

	void Reset()
	{
		TWeakPtr Empty;
		SwapWith(Empty);
	}

	// Goes through Pin, so an expired pointer no longer matches its old address but does match
	// null.
	bool HasSameObject(const void* InOtherPtr) const { return Pin().Get() == InOtherPtr; }

	// The address last pointed at, even after expiry; used for hashing.
	ObjectType* GetObjectInternal() const { return Object; }

private:
	void SwapWith(TWeakPtr& Other)
	{
		ObjectType* TempObject = Object;
		FController* TempController = Controller;
		Object = Other.Object;
		Controller = Other.Controller;
		Other.Object = TempObject;
		Other.Controller = TempController;
	}

	// Not cleared when the object dies, so it may be dereferenced only through a successful Pin.
	ObjectType* Object;
	FController* Controller;
};

template<class ObjectType, ESPMode Mode>
class TSharedFromThis
{
public:
	// Works only once a shared pointer owns the object. In the object's constructor WeakThis is
	// still empty, so Pin gives null and the check halts.
	TSharedRef<ObjectType, Mode> AsShared()
	{
		TSharedPtr<ObjectType, Mode> SharedThis(WeakThis.Pin());
		checkf(SharedThis.Get() == this, TEXT("AsShared called on an object no shared pointer owns"));
		return SharedThis.ToSharedRef();
	}

	TSharedRef<const ObjectType, Mode> AsShared() const
	{
		TSharedPtr<const ObjectType, Mode> SharedThis(WeakThis.Pin());
		checkf(SharedThis.Get() == this, TEXT("AsShared called on an object no shared pointer owns"));
		return SharedThis.ToSharedRef();
	}

	// Lets code ask whether AsShared can succeed instead of running into its check.
	bool DoesSharedInstanceExist() const { return WeakThis.IsValid(); }

	// Internal: called when a shared pointer first takes ownership of this object.
	template<class OtherType>
	void UpdateWeakReferenceInternal(SharedPointerInternals::FReferenceControllerBase* Controller, OtherType* InObject) const
	{
		// The first owner wins: while its reference lives, later calls change nothing. An expired
		// WeakThis is replaced.
		if (!WeakThis.IsValid())
		{
			// The cast goes from the type handed over to the ObjectType named as the template
			// argument, so AsShared returns that type.
			WeakThis = TWeakPtr<ObjectType, Mode>(SharedPointerInternals::FShareTag(), static_cast<ObjectType*>(InObject), Controller);
		}
	}

protected:
	TSharedFromThis() {}
	// A copy is a new object with its own owner, so WeakThis starts empty instead of naming the
	// source's controller.
	TSharedFromThis(const TSharedFromThis&) {}
	// Assignment likewise keeps this object's own WeakThis, since its ownership does not change.
	TSharedFromThis& operator=(const TSharedFromThis&) { return *this; }
	// Protected and not virtual: outside code cannot delete an object through this base.
	~TSharedFromThis() {}

	// For classes further down the hierarchy: AsShared returns the base named in the template
	// argument, while SharedThis(this) returns the caller's own type.
	template<class OtherType>
	static TSharedRef<OtherType, Mode> SharedThis(OtherType* ThisPtr)
	{
		return StaticCastSharedRef<OtherType>(ThisPtr->AsShared());
	}

	template<class OtherType>
	static TSharedRef<const OtherType, Mode> SharedThis(const OtherType* ThisPtr)
	{
		return StaticCastSharedRef<const OtherType>(ThisPtr->AsShared());
	}

private:
	// Mutable because the update is a const method, which lets it work on an object first owned
	// through a pointer to const.
	mutable TWeakPtr<ObjectType, Mode> WeakThis;
};

// Wraps an object that already exists, so the controller is a second allocation, made right here.
// ObjectType is what will be deleted, even if the receiving pointer is to a base.
template<class ObjectType>
FORCEINLINE SharedPointerInternals::FRawPtrProxy<ObjectType> MakeShareable(ObjectType* InObject)
{
	return SharedPointerInternals::FRawPtrProxy<ObjectType>(InObject);
}

template<class ObjectType, class DeleterType>
FORCEINLINE SharedPointerInternals::FRawPtrProxy<ObjectType> MakeShareable(ObjectType* InObject, DeleterType&& InDeleter)
{
	return SharedPointerInternals::FRawPtrProxy<ObjectType>(InObject, Forward<DeleterType>(InDeleter));
}

template<typename InObjectType, ESPMode InMode = ESPMode::Fast, typename... InArgTypes>
FORCEINLINE TSharedRef<InObjectType, InMode> MakeShared(InArgTypes&&... Args)
{
	// The object is fully constructed before anything refers to it, and the controller starts with
	// a shared count of 1.
	SharedPointerInternals::TIntrusiveReferenceController<InObjectType>* Controller =
		new SharedPointerInternals::TIntrusiveReferenceController<InObjectType>(Forward<InArgTypes>(Args)...);
	InObjectType* Object = Controller->GetObjectPtr();
	// Must follow construction, since it writes to the WeakThis inside the object. That count of 1
	// already makes WeakThis valid, although no TSharedRef exists yet.
	SharedPointerInternals::EnableSharedFromThis<InObjectType>(Controller, Object, Object);
	return TSharedRef<InObjectType, InMode>(SharedPointerInternals::FAdoptTag(), Object, Controller);
}

// Shares the same controller, so both references keep the object alive. The static_cast is not
// checked at run time; for a downcast the caller must know the real type.
template<class CastToType, class CastFromType, ESPMode Mode>
FORCEINLINE TSharedRef<CastToType, Mode> StaticCastSharedRef(const TSharedRef<CastFromType, Mode>& InSharedRef)
{
	return TSharedRef<CastToType, Mode>(SharedPointerInternals::FShareTag(), static_cast<CastToType*>(InSharedRef.GetObjectInternal()), InSharedRef.GetControllerInternal());
}

// A null pointer stays null: the cast keeps it null and there is no controller to count on.
template<class CastToType, class CastFromType, ESPMode Mode>
FORCEINLINE TSharedPtr<CastToType, Mode> StaticCastSharedPtr(const TSharedPtr<CastFromType, Mode>& InSharedPtr)
{
	return TSharedPtr<CastToType, Mode>(SharedPointerInternals::FShareTag(), static_cast<CastToType*>(InSharedPtr.GetObjectInternal()), InSharedPtr.GetControllerInternal());
}

// Changes only constness; address and controller stay the same.
template<class CastToType, class CastFromType, ESPMode Mode>
FORCEINLINE TSharedRef<CastToType, Mode> ConstCastSharedRef(const TSharedRef<CastFromType, Mode>& InSharedRef)
{
	return TSharedRef<CastToType, Mode>(SharedPointerInternals::FShareTag(), const_cast<CastToType*>(InSharedRef.GetObjectInternal()), InSharedRef.GetControllerInternal());
}

template<class CastToType, class CastFromType, ESPMode Mode>
FORCEINLINE TSharedPtr<CastToType, Mode> ConstCastSharedPtr(const TSharedPtr<CastFromType, Mode>& InSharedPtr)
{
	return TSharedPtr<CastToType, Mode>(SharedPointerInternals::FShareTag(), const_cast<CastToType*>(InSharedPtr.GetObjectInternal()), InSharedPtr.GetControllerInternal());
}

// Compares addresses, not the objects' values: two equal objects in separate allocations are
// different references.
template<class A, class B, ESPMode Mode>
FORCEINLINE bool operator==(const TSharedRef<A, Mode>& L, const TSharedRef<B, Mode>& R) { return &L.Get() == &R.Get(); }
template<class A, class B, ESPMode Mode>
FORCEINLINE bool operator!=(const TSharedRef<A, Mode>& L, const TSharedRef<B, Mode>& R) { return &L.Get() != &R.Get(); }
template<class A, class B, ESPMode Mode>
FORCEINLINE bool operator==(const TSharedPtr<A, Mode>& L, const TSharedPtr<B, Mode>& R) { return L.Get() == R.Get(); }
template<class A, class B, ESPMode Mode>
FORCEINLINE bool operator!=(const TSharedPtr<A, Mode>& L, const TSharedPtr<B, Mode>& R) { return L.Get() != R.Get(); }
template<class A, class B, ESPMode Mode>
FORCEINLINE bool operator==(const TSharedPtr<A, Mode>& L, const TSharedRef<B, Mode>& R) { return L.Get() == &R.Get(); }
template<class A, class B, ESPMode Mode>
FORCEINLINE bool operator!=(const TSharedPtr<A, Mode>& L, const TSharedRef<B, Mode>& R) { return L.Get() != &R.Get(); }
template<class A, class B, ESPMode Mode>
FORCEINLINE bool operator==(const TSharedRef<A, Mode>& L, const TSharedPtr<B, Mode>& R) { return &L.Get() == R.Get(); }
template<class A, class B, ESPMode Mode>
FORCEINLINE bool operator!=(const TSharedRef<A, Mode>& L, const TSharedPtr<B, Mode>& R) { return &L.Get() != R.Get(); }
// Looks at the object pointer, not the controller, so an alias to null equals nullptr even while
// it holds a reference.
template<class A, ESPMode Mode>
FORCEINLINE bool operator==(const TSharedPtr<A, Mode>& L, std::nullptr_t) { return !L.IsValid(); }
template<class A, ESPMode Mode>
FORCEINLINE bool operator!=(const TSharedPtr<A, Mode>& L, std::nullptr_t) { return L.IsValid(); }
template<class A, ESPMode Mode>
FORCEINLINE bool operator==(std::nullptr_t, const TSharedPtr<A, Mode>& R) { return !R.IsValid(); }
template<class A, ESPMode Mode>
FORCEINLINE bool operator!=(std::nullptr_t, const TSharedPtr<A, Mode>& R) { return R.IsValid(); }
// Both sides are pinned first, so two expired pointers compare equal, whatever they once pointed
// at, and also equal an empty one.
template<class A, class B, ESPMode Mode>
FORCEINLINE bool operator==(const TWeakPtr<A, Mode>& L, const TWeakPtr<B, Mode>& R) { return L.Pin().Get() == R.Pin().Get(); }
template<class A, class B, ESPMode Mode>
FORCEINLINE bool operator!=(const TWeakPtr<A, Mode>& L, const TWeakPtr<B, Mode>& R) { return L.Pin().Get() != R.Pin().Get(); }
template<class A, class B, ESPMode Mode>
FORCEINLINE bool operator==(const TWeakPtr<A, Mode>& L, const TSharedPtr<B, Mode>& R) { return L.Pin().Get() == R.Get(); }
template<class A, class B, ESPMode Mode>
FORCEINLINE bool operator!=(const TWeakPtr<A, Mode>& L, const TSharedPtr<B, Mode>& R) { return L.Pin().Get() != R.Get(); }
// True for an expired pointer as well as for one that was never set.
template<class A, ESPMode Mode>
FORCEINLINE bool operator==(const TWeakPtr<A, Mode>& L, std::nullptr_t) { return !L.IsValid(); }
template<class A, ESPMode Mode>
FORCEINLINE bool operator!=(const TWeakPtr<A, Mode>& L, std::nullptr_t) { return L.IsValid(); }

// Hashes the address, in line with ==, so changing the object's contents does not move it in a
// hashed container.
template<class ObjectType, ESPMode Mode>
FORCEINLINE uint32 GetTypeHash(const TSharedRef<ObjectType, Mode>& InSharedRef) { return PointerHash(&InSharedRef.Get()); }
template<class ObjectType, ESPMode Mode>
FORCEINLINE uint32 GetTypeHash(const TSharedPtr<ObjectType, Mode>& InSharedPtr) { return PointerHash(InSharedPtr.Get()); }
// Uses the stored address without pinning, so the hash stays the same after the object has died.
template<class ObjectType, ESPMode Mode>
FORCEINLINE uint32 GetTypeHash(const TWeakPtr<ObjectType, Mode>& InWeakPtr) { return PointerHash(InWeakPtr.GetObjectInternal()); }
