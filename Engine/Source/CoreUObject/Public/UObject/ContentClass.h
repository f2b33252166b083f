// Content classes: what a Blueprint asset makes of a native class, built here from C++ by tests and the
// headless game. A content class has a parent, defaults of its own written on its default object, and
// bodies for the parent's Blueprint events or new functions under their reflected names.
#pragma once

#include "UObject/Class.h"

struct COREUOBJECT_API FContentClassBuilder
{
	FContentClassBuilder(UClass* InParent, const TCHAR* InName);

	// Values written on the new class's default object after the parent's values are copied to it.
	FContentClassBuilder& Defaults(TFunction<void(UObject* DefaultObject)> InDefaults);
	// A body for a function of the parent (a Blueprint event or a native event) or a new function.
	FContentClassBuilder& Body(const TCHAR* FunctionName, UFunction::FScriptBody InBody);
	// Typed convenience for bodies without parameters.
	template<class T>
	FContentClassBuilder& Body(const TCHAR* FunctionName, TFunction<void(T*)> InBody)
	{
		return Body(FunctionName, UFunction::FScriptBody([InBody](UObject* Self, void*) { InBody(static_cast<T*>(Self)); }));
	}
	UClass* Build();

private:
	UClass* Parent;
	FString Name;
	TFunction<void(UObject*)> DefaultsFunc;
	struct FBody { FString Name; UFunction::FScriptBody Body; };
	TArray<FBody> Bodies;
};
