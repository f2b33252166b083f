// The kinds of delegate binding: static function, lambda, raw object, shared-pointer object and UObject
// (held weakly). Payload variables given at bind time are passed after the call's own parameters.
#pragma once

#include "CoreTypes.h"
#include "Delegates/IDelegateInstance.h"
#include "Templates/SharedPointer.h"
#include "Templates/UnrealTemplate.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include <tuple>
#include <type_traits>
#include <utility>

// Stores what a delegate calls, the object it is called on and any extra arguments behind one
// interface, so the caller need not know the kind of binding. The function signature picks each
// template's partial specialisation, and a shared base holds the handle and the payload tuple.
// Execute takes the call's parameters and hands them with an index sequence to a private Call,
// which unpacks the payload after them. IsSafeToExecute tells beforehand whether a weakly held
// target still exists; if it does not, Execute halts. Copies made by Clone keep the handle, so
// they count as the same binding.
template<bool bConst, typename Class, typename FuncType>
struct TMemFunPtrType;

template<typename Class, typename RetType, typename... ArgTypes>
struct TMemFunPtrType<false, Class, RetType(ArgTypes...)>
{
	// Const is stripped because the const bindings pass const UserClass, while a member pointer
	// type names the plain class. The constness of the method comes from bConst alone.
	typedef typename std::remove_const<Class>::type NonConstClass;
	typedef RetType (NonConstClass::*Type)(ArgTypes...);
};

template<typename Class, typename RetType, typename... ArgTypes>
struct TMemFunPtrType<true, Class, RetType(ArgTypes...)>
{
	typedef typename std::remove_const<Class>::type NonConstClass;
	typedef RetType (NonConstClass::*Type)(ArgTypes...) const;
};

template<typename FuncType>
class IBaseDelegateInstance;

template<typename RetType, typename... ParamTypes>
class IBaseDelegateInstance<RetType(ParamTypes...)> : public IDelegateInstance
{
public:
	// Returns a new heap object that the caller owns. It is a full copy, payload and handle
	// included.
	virtual IBaseDelegateInstance* Clone() const = 0;
	// Kinds that hold their object weakly need IsSafeToExecute to be true first, or their check
	// halts.
	virtual RetType Execute(ParamTypes... Params) const = 0;

	// Runs the binding if its object still exists; false if it did not run.
	bool ExecuteIfSafe(ParamTypes... Params) const
	{
		if (!IsSafeToExecute())
		{
			return false;
		}
		Execute(Params...);
		return true;
	}
};

namespace UE4Delegates_Private
{
	// Calls a functor for a delegate's return type; a void delegate ignores what a lambda returns.
	template<typename RetType>
	struct TInvoke
	{
		template<typename FunctorType, typename... ArgTypes>
		static RetType Call(FunctorType& Functor, ArgTypes&&... Args) { return Functor(Forward<ArgTypes>(Args)...); }
	};

	// Returning a value from a void function does not compile, so this form calls the functor as a
	// plain statement. A lambda returning bool can therefore be bound to a void delegate.
	template<>
	struct TInvoke<void>
	{
		template<typename FunctorType, typename... ArgTypes>
		static void Call(FunctorType& Functor, ArgTypes&&... Args) { Functor(Forward<ArgTypes>(Args)...); }
	};

	// Shared state of every binding kind: the handle and the payload.
	template<typename FuncType, typename... VarTypes>
	class TCommonDelegateInstanceState;

	template<typename RetType, typename... ParamTypes, typename... VarTypes>
	class TCommonDelegateInstanceState<RetType(ParamTypes...), VarTypes...> : public IBaseDelegateInstance<RetType(ParamTypes...)>
	{
	public:
		// The handle is generated once, here. Clone goes through the implicit copy constructor
		// instead, which copies Handle, so a copy can be found and removed by the handle of its
		// source.
		explicit TCommonDelegateInstanceState(VarTypes... Vars)
			: Payload(Vars...), Handle(FDelegateHandle::GenerateNewHandle)
		{
		}

		FDelegateHandle GetHandle() const override { return Handle; }

	protected:
		// One index for each payload variable: with int32 and FString as VarTypes this is the
		// sequence 0, 1, which Call expands into reads of tuple elements 0 and 1.
		typedef std::index_sequence_for<VarTypes...> FPayloadIndices;

		std::tuple<VarTypes...> Payload;
		FDelegateHandle Handle;
	};
}

template<typename FuncType, typename... VarTypes>
class TBaseStaticDelegateInstance;

// Binding to a free or static member function. With no object to track, it never matches an object
// query and always reports that it can run.
template<typename RetType, typename... ParamTypes, typename... VarTypes>
class TBaseStaticDelegateInstance<RetType(ParamTypes...), VarTypes...>
	: public UE4Delegates_Private::TCommonDelegateInstanceState<RetType(ParamTypes...), VarTypes...>
{
	typedef UE4Delegates_Private::TCommonDelegateInstanceState<RetType(ParamTypes...), VarTypes...> Super;

public:
	// The payload types come after the delegate's own, so a void(int32) delegate with a float
	// payload needs a function taking (int32, float).
	typedef RetType (*FFuncPtr)(ParamTypes..., VarTypes...);

	TBaseStaticDelegateInstance(FFuncPtr InStaticFuncPtr, VarTypes... Vars) : Super(Vars...), StaticFuncPtr(InStaticFuncPtr)
	{
		check(StaticFuncPtr != nullptr);
	}

	UObject* GetUObject() const override { return nullptr; }
	bool HasSameObject(const void*) const override { return false; }
	bool IsSafeToExecute() const override { return true; }
	IBaseDelegateInstance<RetType(ParamTypes...)>* Clone() const override { return new TBaseStaticDelegateInstance(*this); }

	RetType Execute(ParamTypes... Params) const override
	{
		return Call(typename Super::FPayloadIndices(), Forward<ParamTypes>(Params)...);
	}

private:
	template<std::size_t... Indices>
	RetType Call(std::index_sequence<Indices...>, ParamTypes... Params) const
	{
		// The payload is read through a const this, so it is copied into the function's by-value
		// parameters and the binding can run again with the same values.
		return StaticFuncPtr(Forward<ParamTypes>(Params)..., std::get<Indices>(this->Payload)...);
	}

	FFuncPtr StaticFuncPtr;
};

template<typename FuncType, typename FunctorType, typename... VarTypes>
class TBaseFunctorDelegateInstance;

// Binding to a lambda or other callable, stored by value. What a lambda captured by reference or
// raw pointer is not tracked, so it must outlive the binding.
template<typename RetType, typename... ParamTypes, typename FunctorType, typename... VarTypes>
class TBaseFunctorDelegateInstance<RetType(ParamTypes...), FunctorType, VarTypes...>
	: public UE4Delegates_Private::TCommonDelegateInstanceState<RetType(ParamTypes...), VarTypes...>
{
	typedef UE4Delegates_Private::TCommonDelegateInstanceState<RetType(ParamTypes...), VarTypes...> Super;

public:
	template<typename InFunctorType>
	TBaseFunctorDelegateInstance(InFunctorType&& InFunctor, VarTypes... Vars) : Super(Vars...), Functor(Forward<InFunctorType>(InFunctor))
	{
	}

	UObject* GetUObject() const override { return nullptr; }
	bool HasSameObject(const void*) const override { return false; }
	bool IsSafeToExecute() const override { return true; }
	// Copies the functor with its current state, so the functor type must be copyable, and a
	// counter inside a mutable lambda runs on separately in each copy.
	IBaseDelegateInstance<RetType(ParamTypes...)>* Clone() const override { return new TBaseFunctorDelegateInstance(*this); }

	RetType Execute(ParamTypes... Params) const override
	{
		return Call(typename Super::FPayloadIndices(), Forward<ParamTypes>(Params)...);
	}

private:
	template<std::size_t... Indices>
	RetType Call(std::index_sequence<Indices...>, ParamTypes... Params) const
	{
		// Goes through TInvoke so that a void delegate accepts a functor with a return value. The
		// payload arrives as const references, so a functor cannot take it by non-const reference.
		return UE4Delegates_Private::TInvoke<RetType>::Call(Functor, Forward<ParamTypes>(Params)..., std::get<Indices>(this->Payload)...);
	}

	// Mutable so lambdas declared mutable can run from a const delegate.
	mutable FunctorType Functor;
};

template<bool bConst, typename UserClass, typename FuncType, typename... VarTypes>
class TBaseRawMethodDelegateInstance;

// Binding to a method of an object held by plain pointer. Nothing tells the binding that the
// object has ended, so it must be removed before the object is destroyed.
template<bool bConst, typename UserClass, typename RetType, typename... ParamTypes, typename... VarTypes>
class TBaseRawMethodDelegateInstance<bConst, UserClass, RetType(ParamTypes...), VarTypes...>
	: public UE4Delegates_Private::TCommonDelegateInstanceState<RetType(ParamTypes...), VarTypes...>
{
	typedef UE4Delegates_Private::TCommonDelegateInstanceState<RetType(ParamTypes...), VarTypes...> Super;

public:
	typedef typename TMemFunPtrType<bConst, UserClass, RetType(ParamTypes..., VarTypes...)>::Type FMethodPtr;

	TBaseRawMethodDelegateInstance(UserClass* InUserObject, FMethodPtr InMethodPtr, VarTypes... Vars)
		: Super(Vars...), UserObject(InUserObject), MethodPtr(InMethodPtr)
	{
		check(InUserObject != nullptr && MethodPtr != nullptr);
	}

	UObject* GetUObject() const override { return nullptr; }
	// Compares addresses after conversion to UserClass, so with multiple inheritance a pointer to
	// another base of the same object can differ and not match.
	bool HasSameObject(const void* InUserObject) const override { return static_cast<const void*>(UserObject) == InUserObject; }
	bool IsSafeToExecute() const override { return true; }
	IBaseDelegateInstance<RetType(ParamTypes...)>* Clone() const override { return new TBaseRawMethodDelegateInstance(*this); }

	RetType Execute(ParamTypes... Params) const override
	{
		return Call(typename Super::FPayloadIndices(), Forward<ParamTypes>(Params)...);
	}

private:
	template<std::size_t... Indices>
	RetType Call(std::index_sequence<Indices...>, ParamTypes... Params) const
	{
		typedef typename std::remove_const<UserClass>::type MutableUserClass;
		// In the const form MethodPtr can only name a const method, so casting const off the
		// pointer does not let the call change more than that method may.
		return (const_cast<MutableUserClass*>(UserObject)->*MethodPtr)(Forward<ParamTypes>(Params)..., std::get<Indices>(this->Payload)...);
	}

	UserClass* UserObject;
	FMethodPtr MethodPtr;
};

template<bool bConst, typename UserClass, ESPMode SPMode, typename FuncType, typename... VarTypes>
class TBaseSPMethodDelegateInstance;

// Binding to a method of an object owned by shared pointers. It holds only a weak reference, so
// being bound does not prolong the object's life, and IsSafeToExecute turns false once the last
// owner lets go.
template<bool bConst, typename UserClass, ESPMode SPMode, typename RetType, typename... ParamTypes, typename... VarTypes>
class TBaseSPMethodDelegateInstance<bConst, UserClass, SPMode, RetType(ParamTypes...), VarTypes...>
	: public UE4Delegates_Private::TCommonDelegateInstanceState<RetType(ParamTypes...), VarTypes...>
{
	typedef UE4Delegates_Private::TCommonDelegateInstanceState<RetType(ParamTypes...), VarTypes...> Super;

public:
	typedef typename TMemFunPtrType<bConst, UserClass, RetType(ParamTypes..., VarTypes...)>::Type FMethodPtr;

	TBaseSPMethodDelegateInstance(const TSharedPtr<UserClass, SPMode>& InUserObject, FMethodPtr InMethodPtr, VarTypes... Vars)
		: Super(Vars...), UserObject(InUserObject), MethodPtr(InMethodPtr)
	{
		check(InUserObject.IsValid() && MethodPtr != nullptr);
	}

	UObject* GetUObject() const override { return nullptr; }
	bool HasSameObject(const void* InUserObject) const override { return UserObject.HasSameObject(InUserObject); }
	bool IsSafeToExecute() const override { return UserObject.IsValid(); }
	IBaseDelegateInstance<RetType(ParamTypes...)>* Clone() const override { return new TBaseSPMethodDelegateInstance(*this); }

	RetType Execute(ParamTypes... Params) const override
	{
		return Call(typename Super::FPayloadIndices(), Forward<ParamTypes>(Params)...);
	}

private:
	template<std::size_t... Indices>
	RetType Call(std::index_sequence<Indices...>, ParamTypes... Params) const
	{
		typedef typename std::remove_const<UserClass>::type MutableUserClass;
		// Held for the duration of the call, so the handler cannot delete its own object mid-call.
		const TSharedPtr<UserClass, SPMode> SharedUserObject = UserObject.Pin();
		// Pin gives an empty pointer once the object is gone. ExecuteIfSafe tests for that first;
		// code that calls Execute directly must do so itself.
		checkf(SharedUserObject.IsValid(), TEXT("Executing a delegate whose shared object is gone"));
		return (const_cast<MutableUserClass*>(SharedUserObject.Get())->*MethodPtr)(Forward<ParamTypes>(Params)..., std::get<Indices>(this->Payload)...);
	}

	TWeakPtr<UserClass, SPMode> UserObject;
	FMethodPtr MethodPtr;
};

// Instantiating this needs FWeakObjectPtr's members, which CoreUObject defines.
template<bool bConst, typename UserClass, typename FuncType, typename... VarTypes>
class TBaseUObjectMethodDelegateInstance;

// Binding to a UObject method. The weak pointer is resolved again at each query and call, so the
// object need not notify the binding when it is destroyed.
template<bool bConst, typename UserClass, typename RetType, typename... ParamTypes, typename... VarTypes>
class TBaseUObjectMethodDelegateInstance<bConst, UserClass, RetType(ParamTypes...), VarTypes...>
	: public UE4Delegates_Private::TCommonDelegateInstanceState<RetType(ParamTypes...), VarTypes...>
{
	typedef UE4Delegates_Private::TCommonDelegateInstanceState<RetType(ParamTypes...), VarTypes...> Super;
	typedef typename std::remove_const<UserClass>::type MutableUserClass;

public:
	typedef typename TMemFunPtrType<bConst, UserClass, RetType(ParamTypes..., VarTypes...)>::Type FMethodPtr;

	// The weak pointer is to the non-const class, so const is cast off here; FMethodPtr still
	// limits the const form to const methods.
	TBaseUObjectMethodDelegateInstance(UserClass* InUserObject, FMethodPtr InMethodPtr, VarTypes... Vars)
		: Super(Vars...), UserObject(const_cast<MutableUserClass*>(InUserObject)), MethodPtr(InMethodPtr)
	{
		check(InUserObject != nullptr && MethodPtr != nullptr);
	}

	UObject* GetUObject() const override { return static_cast<UObject*>(UserObject.Get()); }
	bool HasSameObject(const void* InUserObject) const override
	{
		// After the object is destroyed Get returns null, and without the second test a null
		// argument would then match.
		return static_cast<const void*>(UserObject.Get()) == InUserObject && InUserObject != nullptr;
	}
	bool IsSafeToExecute() const override { return UserObject.Get() != nullptr; }
	IBaseDelegateInstance<RetType(ParamTypes...)>* Clone() const override { return new TBaseUObjectMethodDelegateInstance(*this); }

	RetType Execute(ParamTypes... Params) const override
	{
		return Call(typename Super::FPayloadIndices(), Forward<ParamTypes>(Params)...);
	}

private:
	template<std::size_t... Indices>
	RetType Call(std::index_sequence<Indices...>, ParamTypes... Params) const
	{
		MutableUserClass* Object = UserObject.Get();
		checkf(Object != nullptr, TEXT("Executing a delegate whose object has been destroyed"));
		return (Object->*MethodPtr)(Forward<ParamTypes>(Params)..., std::get<Indices>(this->Payload)...);
	}

	TWeakObjectPtr<MutableUserClass> UserObject;
	FMethodPtr MethodPtr;
};
