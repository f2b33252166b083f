// Reflected records of FVector, FVector2D, FRotator and FQuat, built on first use.
#include "UObject/NoExportTypes.h"
#include "UObject/GeneratedCppIncludes.h"

namespace
{
	using namespace UE4CodeGen_Private;

	// CreatePackage returns the package already registered under this name, so every struct built
	// here shares one outer.
	UObject* CoreUObjectPackage()
	{
		return CreatePackage(nullptr, TEXT("/Script/CoreUObject"));
	}

	// A struct of N members of one numeric type laid out one after the other from offset 0.
	template<class T, class MemberType, int32 N>
	UScriptStruct* MakeNumericStruct(const ANSICHAR* Name, EPropertyKind Kind, const ANSICHAR* const (&Members)[N])
	{
		// These statics belong to one instantiation of the template. FVector and FRotator both
		// have three floats, yet T keeps their tables apart; a second call for the same T would
		// refill the same arrays.
		static FPropertyParams Params[N];
		static const FPropertyParams* Pointers[N];
		for (int32 Index = 0; Index < N; ++Index)
		{
			// The offset comes from the position in Members alone. With four-byte floats, X, Y and
			// Z of FVector land at 0, 4 and 8, and W of FQuat at 12.
			Params[Index] = FPropertyParams{Members[Index], Kind, CPF_Edit | CPF_BlueprintVisible | CPF_ZeroConstructor | CPF_IsPlainOldData,
				int32(Index * sizeof(MemberType)), 1, TPropertyTypeOps<MemberType>::Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr};
			Pointers[Index] = &Params[Index];
		}
		static ICppStructOps* Ops = new UScriptStruct::TCppStructOps<T>();
		// The operations are registered under the struct's name before it is constructed, so that
		// construction can find them.
		UScriptStruct::DeferCppStructOps(FName(Name), Ops);
		const FStructParams StructParams{&CoreUObjectPackage, nullptr, Name, int32(sizeof(T)), int32(alignof(T)), Pointers, N, STRUCT_Native | STRUCT_Atomic};
		UScriptStruct* Result = nullptr;
		ConstructUScriptStruct(Result, StructParams);
		return Result;
	}
}

// The function-local static builds the record on the first call and hands out the same pointer
// afterwards.
UScriptStruct* TBaseStructure<FVector>::Get()
{
	static const ANSICHAR* const Members[] = {"X", "Y", "Z"};
	static UScriptStruct* Struct = MakeNumericStruct<FVector, float>("Vector", EPropertyKind::Float, Members);
	return Struct;
}

UScriptStruct* TBaseStructure<FVector2D>::Get()
{
	static const ANSICHAR* const Members[] = {"X", "Y"};
	static UScriptStruct* Struct = MakeNumericStruct<FVector2D, float>("Vector2D", EPropertyKind::Float, Members);
	return Struct;
}

UScriptStruct* TBaseStructure<FRotator>::Get()
{
	// The names must follow the order of the members in memory, since the offsets are counted from
	// it.
	static const ANSICHAR* const Members[] = {"Pitch", "Yaw", "Roll"};
	static UScriptStruct* Struct = MakeNumericStruct<FRotator, float>("Rotator", EPropertyKind::Float, Members);
	return Struct;
}

UScriptStruct* TBaseStructure<FQuat>::Get()
{
	static const ANSICHAR* const Members[] = {"X", "Y", "Z", "W"};
	static UScriptStruct* Struct = MakeNumericStruct<FQuat, float>("Quat", EPropertyKind::Float, Members);
	return Struct;
}

UScriptStruct* TBaseStructure<FDateTime>::Get()
{
	// A second field in FDateTime would be missing from this one-member record, so a change of
	// size stops the build.
	static_assert(sizeof(FDateTime) == sizeof(int64), "the reflected record of FDateTime is its tick count");
	static const ANSICHAR* const Members[] = {"Ticks"};
	static UScriptStruct* Struct = MakeNumericStruct<FDateTime, int64>("DateTime", EPropertyKind::Int64, Members);
	return Struct;
}
