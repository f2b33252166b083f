// Vectors that cross the network with a fixed precision: whole units, one or two decimals, or unit normals.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "NetSerialization.generated.h"

// Gives FVector four derived types whose constructors pass X, Y and Z straight to the base, so the
// choice of type marks the intended precision while the local value stays unrounded.
USTRUCT()
struct FVector_NetQuantize : public FVector
{
	GENERATED_BODY()
	FVector_NetQuantize() : FVector(0.f, 0.f, 0.f) {}
	// Not explicit, so a plain FVector converts implicitly wherever this type is expected.
	FVector_NetQuantize(const FVector& InVector) : FVector(InVector) {}
	FVector_NetQuantize(float InX, float InY, float InZ) : FVector(InX, InY, InZ) {}
};

USTRUCT()
struct FVector_NetQuantize10 : public FVector
{
	GENERATED_BODY()
	FVector_NetQuantize10() : FVector(0.f, 0.f, 0.f) {}
	FVector_NetQuantize10(const FVector& InVector) : FVector(InVector) {}
	FVector_NetQuantize10(float InX, float InY, float InZ) : FVector(InX, InY, InZ) {}
};

USTRUCT()
struct FVector_NetQuantize100 : public FVector
{
	GENERATED_BODY()
	FVector_NetQuantize100() : FVector(0.f, 0.f, 0.f) {}
	// Nothing is rounded here: an X of 1.237 is still 1.237 in the new object.
	FVector_NetQuantize100(const FVector& InVector) : FVector(InVector) {}
	FVector_NetQuantize100(float InX, float InY, float InZ) : FVector(InX, InY, InZ) {}
};

USTRUCT()
struct FVector_NetQuantizeNormal : public FVector
{
	GENERATED_BODY()
	FVector_NetQuantizeNormal() : FVector(0.f, 0.f, 0.f) {}
	// The input is not normalised: (0, 0, 2) keeps length 2, so callers must pass a unit vector
	// themselves.
	FVector_NetQuantizeNormal(const FVector& InVector) : FVector(InVector) {}
	FVector_NetQuantizeNormal(float InX, float InY, float InZ) : FVector(InX, InY, InZ) {}
};
