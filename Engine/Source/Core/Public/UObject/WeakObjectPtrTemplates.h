// Weak pointers to objects: an index into the global object array plus the serial number of the
// object that held that slot, so a destroyed object (or a reused slot) resolves to null.
#pragma once

#include "HAL/Platform.h"
#include <type_traits>

class UObject;

// The untyped weak pointer. Its members are defined by CoreUObject, which owns the object array.
struct FWeakObjectPtr
{
	FWeakObjectPtr() = default;
	FWeakObjectPtr(std::nullptr_t) {}
	FWeakObjectPtr(const UObject* Object) { operator=(Object); }

	void operator=(const UObject* Object);
	UObject* Get() const;
	bool IsValid() const { return Get() != nullptr; }
	// True when the pointer was set to an object that no longer exists.
	bool IsStale() const { return ObjectSerialNumber != 0 && Get() == nullptr; }
	void Reset() { ObjectIndex = -1; ObjectSerialNumber = 0; }

	bool operator==(const FWeakObjectPtr& Other) const
	{
		return ObjectIndex == Other.ObjectIndex && ObjectSerialNumber == Other.ObjectSerialNumber;
	}
	bool operator!=(const FWeakObjectPtr& Other) const { return !(*this == Other); }

	int32 ObjectIndex = -1;
	int32 ObjectSerialNumber = 0;
};

template<class T = UObject, class TWeakObjectPtrBase = FWeakObjectPtr>
struct TWeakObjectPtr : private TWeakObjectPtrBase
{
	template<class, class> friend struct TWeakObjectPtr;

	TWeakObjectPtr() = default;
	TWeakObjectPtr(std::nullptr_t) {}

	template<class U, class = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
	TWeakObjectPtr(U* Object) : TWeakObjectPtrBase(Upcast(Object)) {}

	template<class U, class = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
	TWeakObjectPtr(const TWeakObjectPtr<U, TWeakObjectPtrBase>& Other) : TWeakObjectPtrBase(static_cast<const TWeakObjectPtrBase&>(Other)) {}

	template<class U, class = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
	TWeakObjectPtr& operator=(U* Object)
	{
		TWeakObjectPtrBase::operator=(Upcast(Object));
		return *this;
	}

	// A C-style cast, as the engine does, so that the pointer works with forward-declared classes:
	// UObject is always the first base of an object class.
	T* Get() const { return (T*)TWeakObjectPtrBase::Get(); }
	bool IsValid() const { return TWeakObjectPtrBase::IsValid(); }
	bool IsStale() const { return TWeakObjectPtrBase::IsStale(); }
	void Reset() { TWeakObjectPtrBase::Reset(); }

	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }
	explicit operator bool() const { return IsValid(); }

	bool operator==(const TWeakObjectPtr& Other) const { return TWeakObjectPtrBase::operator==(Other); }
	bool operator!=(const TWeakObjectPtr& Other) const { return TWeakObjectPtrBase::operator!=(Other); }
	bool operator==(const T* Object) const { return Get() == Object; }
	bool operator!=(const T* Object) const { return Get() != Object; }

private:
	template<class U>
	static const UObject* Upcast(U* Object) { return static_cast<const UObject*>(Object); }
};
