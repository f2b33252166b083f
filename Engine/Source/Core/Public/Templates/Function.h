// TFunction (an owning, copyable callable) and TFunctionRef (a non-owning view of one).
#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"
#include <functional>
#include <type_traits>

// Wraps anything callable behind a fixed signature. TFunction keeps its own copy inside a
// std::function and can be empty, so it suits callbacks that are stored. TFunctionRef keeps just
// an address and a function pointer that remembers the callable's type, so it needs no copy but
// has no empty state.
template<typename FuncType>
class TFunction;

template<typename Ret, typename... ParamTypes>
class TFunction<Ret(ParamTypes...)>
{
public:
	TFunction() = default;
	TFunction(std::nullptr_t) {}

	// The condition drops this constructor when the argument is itself a TFunction; otherwise it
	// would win over the copy constructor for a non-const TFunction and wrap one inside another.
	template<typename FunctorType,
		typename = typename std::enable_if<!std::is_same<typename std::decay<FunctorType>::type, TFunction>::value>::type>
	TFunction(FunctorType&& InFunc) : Callable(Forward<FunctorType>(InFunc))
	{
	}

	TFunction& operator=(std::nullptr_t)
	{
		Callable = nullptr;
		return *this;
	}

	Ret operator()(ParamTypes... Params) const
	{
		checkf(Callable, TEXT("Attempting to call an unbound TFunction!"));
		return Callable(Forward<ParamTypes>(Params)...);
	}

	explicit operator bool() const { return static_cast<bool>(Callable); }
	bool IsSet() const { return static_cast<bool>(Callable); }
	void Reset() { Callable = nullptr; }

private:
	std::function<Ret(ParamTypes...)> Callable;
};

template<typename Ret, typename... ParamTypes>
bool operator==(const TFunction<Ret(ParamTypes...)>& Func, std::nullptr_t) { return !Func; }
template<typename Ret, typename... ParamTypes>
bool operator!=(const TFunction<Ret(ParamTypes...)>& Func, std::nullptr_t) { return !!Func; }

// Refers to a callable that must outlive the reference; used for callbacks that are not stored.
template<typename FuncType>
class TFunctionRef;

template<typename Ret, typename... ParamTypes>
class TFunctionRef<Ret(ParamTypes...)>
{
public:
	template<typename FunctorType,
		typename = typename std::enable_if<!std::is_same<typename std::decay<FunctorType>::type, TFunctionRef>::value>::type>
	TFunctionRef(FunctorType&& InFunc)
		: Object(const_cast<void*>(static_cast<const void*>(&InFunc)))
		, Invoker(&TFunctionRef::template Invoke<typename std::remove_reference<FunctorType>::type>)
	{
	}

	Ret operator()(ParamTypes... Params) const
	{
		return Invoker(Object, Forward<ParamTypes>(Params)...);
	}

private:
	// Instantiated per callable type, which lets it cast the untyped address back to what the
	// constructor was given.
	template<typename FunctorType>
	static Ret Invoke(void* Obj, ParamTypes... Params)
	{
		return (*static_cast<FunctorType*>(Obj))(Forward<ParamTypes>(Params)...);
	}

	void* Object;
	Ret (*Invoker)(void*, ParamTypes...);
};
