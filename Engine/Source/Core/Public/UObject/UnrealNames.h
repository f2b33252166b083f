// The hard-coded names: each EName value is the name-table index of its name, so FName(NAME_X) needs no
// lookup. The table registers them in this order before any other name.
#pragma once

#include "HAL/Platform.h"

#define UE4_FOR_EACH_HARDCODED_NAME(Op) \
	Op(None) \
	Op(ByteProperty) \
	Op(IntProperty) \
	Op(BoolProperty) \
	Op(FloatProperty) \
	Op(ObjectProperty) \
	Op(NameProperty) \
	Op(DelegateProperty) \
	Op(DoubleProperty) \
	Op(ArrayProperty) \
	Op(StructProperty) \
	Op(VectorProperty) \
	Op(RotatorProperty) \
	Op(StrProperty) \
	Op(TextProperty) \
	Op(InterfaceProperty) \
	Op(MulticastDelegateProperty) \
	Op(WeakObjectProperty) \
	Op(ClassProperty) \
	Op(UInt64Property) \
	Op(UInt32Property) \
	Op(UInt16Property) \
	Op(Int64Property) \
	Op(Int16Property) \
	Op(Int8Property) \
	Op(MapProperty) \
	Op(SetProperty) \
	Op(EnumProperty) \
	Op(Core) \
	Op(CoreUObject) \
	Op(Engine) \
	Op(Byte) \
	Op(Int) \
	Op(Bool) \
	Op(Float) \
	Op(Name) \
	Op(String) \
	Op(Struct) \
	Op(Vector) \
	Op(Rotator) \
	Op(Object) \
	Op(Class) \
	Op(Function) \
	Op(Package) \
	Op(Actor) \
	Op(Pawn) \
	Op(Default) \
	Op(Game) \
	Op(GameNetDriver) \
	Op(PendingNetDriver) \
	Op(BeaconNetDriver) \
	Op(DemoNetDriver)

#define UE4_DECLARE_HARDCODED_NAME(Name) NAME_##Name,

enum EName
{
	UE4_FOR_EACH_HARDCODED_NAME(UE4_DECLARE_HARDCODED_NAME)
	NAME_MaxHardcodedNameIndex
};

#undef UE4_DECLARE_HARDCODED_NAME
