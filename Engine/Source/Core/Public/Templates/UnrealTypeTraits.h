// The engine's type-trait names over the standard library's traits.
#pragma once

#include "HAL/Platform.h"
#include <type_traits>

// Answers questions about types and transforms them at compile time, mostly by forwarding to the
// standard traits and exposing the answer as an enum Value or a typedef.
template<bool Predicate, typename Result = void>
struct TEnableIf
{
	typedef Result Type;
};

// Having no Type here makes a signature that names it drop out of overload resolution when the
// predicate is false.
template<typename Result>
struct TEnableIf<false, Result>
{
};

template<typename A, typename B>
struct TIsSame
{
	enum { Value = std::is_same<A, B>::value };
};

template<typename From, typename To>
struct TIsDerivedFrom
{
	// The base comes first in std::is_base_of, hence the swapped arguments. A class counts as
	// derived from itself.
	enum { IsDerived = std::is_base_of<To, From>::value, Value = IsDerived };
};

template<typename T>
struct TIsPointer
{
	enum { Value = std::is_pointer<T>::value };
};

template<typename T>
struct TIsEnum
{
	enum { Value = std::is_enum<T>::value };
};

template<typename T>
struct TIsArithmetic
{
	enum { Value = std::is_arithmetic<T>::value };
};

template<typename T>
struct TIsPODType
{
	// Both halves are needed: a struct with public and private int members is trivial but not
	// standard layout.
	enum { Value = std::is_trivial<T>::value && std::is_standard_layout<T>::value };
};

template<typename T>
struct TIsTriviallyDestructible
{
	enum { Value = std::is_trivially_destructible<T>::value };
};

template<typename T>
struct TRemoveReference
{
	typedef typename std::remove_reference<T>::type Type;
};

template<typename T>
struct TRemovePointer
{
	typedef typename std::remove_pointer<T>::type Type;
};

template<typename T>
struct TDecay
{
	// Gives the type of a by-value parameter: const int& becomes int, and int[4] becomes int*.
	typedef typename std::decay<T>::type Type;
};

template<bool bCondition, typename TrueClass, typename FalseClass>
struct TChooseClass
{
	typedef typename std::conditional<bCondition, TrueClass, FalseClass>::type Result;
};

// Identity, used to keep a parameter out of template argument deduction.
template<typename T>
struct TIdentity
{
	typedef T Type;
};
