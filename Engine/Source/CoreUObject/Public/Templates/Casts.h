// Checked downcasts between object classes through reflection, not RTTI.
#pragma once

#include "UObject/Class.h"

template<class To, class From>
To* Cast(From* Src)
{
	return (Src && static_cast<const UObject*>(Src)->IsA(To::StaticClass())) ? static_cast<To*>(const_cast<typename std::remove_const<From>::type*>(Src)) : nullptr;
}

template<class To, class From>
const To* Cast(const From* Src)
{
	return (Src && static_cast<const UObject*>(Src)->IsA(To::StaticClass())) ? static_cast<const To*>(Src) : nullptr;
}

template<class To, class From>
To* CastChecked(From* Src)
{
	To* Result = Cast<To>(Src);
	// A null Src stops here as well as a wrong class, because Cast returns null for both.
	check(Result);
	return Result;
}

template<class To, class From>
To* ExactCast(From* Src)
{
	// Compares the class objects themselves, so an instance of a subclass of To gives null here
	// where Cast would succeed.
	return (Src && Src->GetClass() == To::StaticClass()) ? static_cast<To*>(Src) : nullptr;
}
