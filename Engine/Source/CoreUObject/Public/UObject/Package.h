// A package: the outermost object, such as the compiled-in "/Script/Quorvane".
#pragma once

#include "UObject/Class.h"

enum EPackageFlags : uint32
{
	PKG_None = 0x00000000,
	PKG_CompiledIn = 0x00000010,
	PKG_ContainsScript = 0x00200000,
};

class COREUOBJECT_API UPackage : public UObject
{
	DECLARE_INTRINSIC_CLASS(UPackage, UObject)
	using UObject::UObject;

	uint32 PackageFlags = PKG_None;
};
