// Small shared definitions: INDEX_NONE and the tag enums that pick a constructor of the engine's value types.
#pragma once

enum EForceInit
{
	ForceInit,
	ForceInitToZero
};

enum ENoInit
{
	NoInit
};

// "No index" for every index-returning search of the engine's containers and strings.
#ifndef INDEX_NONE
#define INDEX_NONE (-1)
#endif

// Constructors that build a value in place from its arguments.
enum EInPlace
{
	InPlace
};
