// The handle that identifies one binding of a delegate, and the interface every binding implements.
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

class UObject;

class FDelegateHandle
{
public:
	enum EGenerateNewHandleType
	{
		GenerateNewHandle
	};

	FDelegateHandle() : ID(0) {}
	explicit FDelegateHandle(EGenerateNewHandleType) : ID(GenerateNewID()) {}

	bool IsValid() const { return ID != 0; }
	void Reset() { ID = 0; }

	friend bool operator==(const FDelegateHandle& Lhs, const FDelegateHandle& Rhs) { return Lhs.ID == Rhs.ID; }
	friend bool operator!=(const FDelegateHandle& Lhs, const FDelegateHandle& Rhs) { return Lhs.ID != Rhs.ID; }
	friend uint32 GetTypeHash(const FDelegateHandle& Key) { return GetTypeHash(Key.ID); }

private:
	CORE_API static uint64 GenerateNewID();

	uint64 ID;
};

class IDelegateInstance
{
public:
	virtual ~IDelegateInstance() {}

	// The object of a UObject binding (null once it is destroyed, and for every other kind).
	virtual UObject* GetUObject() const = 0;
	// True if the binding calls into InUserObject.
	virtual bool HasSameObject(const void* InUserObject) const = 0;
	// False once the bound object (UObject or shared pointer) is gone.
	virtual bool IsSafeToExecute() const = 0;
	// A binding that can never run again and may be dropped from a multicast list.
	virtual bool IsCompactable() const { return !IsSafeToExecute(); }
	virtual FDelegateHandle GetHandle() const = 0;
};
