// Values of reflected properties on the wire: replicated properties and remote call parameters are
// written from, and read into, memory laid out as the reflection data says, one encoding per type.
#pragma once

#include "CoreMinimal.h"
#include "Net/PacketReader.h"
#include "Net/PacketWriter.h"

class UObject;
class UProperty;
class UFunction;

// Names objects on one connection: object references cross as these ids, 0 being null.
class INetObjectMap
{
public:
	virtual ~INetObjectMap() {}
	// 0 for null and for objects the peer does not know.
	virtual uint32 GetNetIdForObject(const UObject* Object) const = 0;
	// Null for 0 and for ids that name nothing (any more).
	virtual UObject* GetObjectForNetId(uint32 NetId) const = 0;
};

// Strings and names longer than this do not cross; the writer fails (TooLong).
constexpr int32 MaxNetStringBytes = 512;
// Elements of a dynamic array, checked before anything is allocated.
constexpr int32 MaxNetArrayNum = 512;

// Whether the property's values cross the network at all (delegates, for one, do not). Both ends
// skip the same properties, since both know the class.
ENGINE_API bool IsNetSerializableProperty(const UProperty* Property);

// One whole value (all ArrayDim elements) at Value, the address ContainerPtrToValuePtr gives.
ENGINE_API void NetSerializeValue(FPacketWriter& Writer, const UProperty* Property, const void* Value, const INetObjectMap& ObjectMap);
// Reads into an initialised value. On error the value may be partly written: read into scratch
// memory and copy only once the whole message has been read.
ENGINE_API void NetDeserializeValue(FPacketReader& Reader, const UProperty* Property, void* Value, const INetObjectMap& ObjectMap);

// Every parameter of the function, in declaration order.
ENGINE_API void WriteRemoteCallParms(FPacketWriter& Writer, const UFunction* Function, const void* Parms, const INetObjectMap& ObjectMap);
// Into an initialised parameter block; the block must take the bytes exactly, else the reader fails.
ENGINE_API void ReadRemoteCallParms(FPacketReader& Reader, const UFunction* Function, void* Parms, const INetObjectMap& ObjectMap);

// A parameter block of a function, constructed and destroyed as its properties say.
class ENGINE_API FNetParmsBlock
{
public:
	explicit FNetParmsBlock(const UFunction* InFunction);
	~FNetParmsBlock();
	FNetParmsBlock(const FNetParmsBlock&) = delete;
	FNetParmsBlock& operator=(const FNetParmsBlock&) = delete;

	void* GetData() { return Data; }

private:
	const UFunction* Function;
	void* Data;
};

// Scratch storage for one value of a property, constructed and destroyed as the property says.
class ENGINE_API FNetPropertyValue
{
public:
	explicit FNetPropertyValue(const UProperty* InProperty);
	~FNetPropertyValue();
	FNetPropertyValue(FNetPropertyValue&& Other);
	FNetPropertyValue(const FNetPropertyValue&) = delete;
	FNetPropertyValue& operator=(const FNetPropertyValue&) = delete;
	FNetPropertyValue& operator=(FNetPropertyValue&&) = delete;

	// The value's address; for a bitfield bool, the byte its mask applies to.
	void* GetData() { return Data; }
	const UProperty* GetProperty() const { return Property; }

private:
	const UProperty* Property;
	void* Data;
};
