// A class reference limited to a base class and its subclasses.
#pragma once

#include "UObject/Class.h"

template<class TClass>
class TSubclassOf
{
public:
	TSubclassOf() : Class(nullptr) {}
	TSubclassOf(UClass* From) : Class(From) {}
	template<class U, class = typename std::enable_if<std::is_convertible<U*, TClass*>::value>::type>
	TSubclassOf(const TSubclassOf<U>& From) : Class(*From) {}

	TSubclassOf& operator=(UClass* From) { Class = From; return *this; }

	// Null when the class is not TClass or a subclass of it.
	UClass* Get() const { return (Class && Class->IsChildOf(TClass::StaticClass())) ? Class : nullptr; }
	UClass* operator*() const { return Get(); }
	UClass* operator->() const { return Get(); }
	operator UClass*() const { return Get(); }
	TClass* GetDefaultObject() const { UClass* C = Get(); return C ? C->template GetDefaultObject<TClass>() : nullptr; }

	bool operator==(const TSubclassOf& Other) const { return Class == Other.Class; }
	bool operator!=(const TSubclassOf& Other) const { return Class != Other.Class; }

private:
	UClass* Class;
};
