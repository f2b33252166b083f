// Weak pointers resolve through the object array: index plus the serial number of the slot's object.
#include "UObject/WeakObjectPtr.h"
#include "UObjectArray.h"

void FWeakObjectPtr::operator=(const UObject* Object)
{
	if (!Object)
	{
		Reset();
		return;
	}
	ObjectIndex = Object->GetInternalIndex();
	ObjectSerialNumber = FUObjectArray::Get().GetSerialNumber(ObjectIndex);
}

UObject* FWeakObjectPtr::Get() const
{
	return FUObjectArray::Get().Resolve(ObjectIndex, ObjectSerialNumber);
}
