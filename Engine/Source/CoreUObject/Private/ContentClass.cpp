// Content classes built at run time in place of Blueprint assets.
#include "UObject/ContentClass.h"
#include "UObject/Package.h"

// Assembles a class at run time on top of an existing parent. Defaults and Body only record
// callbacks and return the builder for chaining; Build then creates the package, the class and one
// function per recorded body. Instances use the parent's constructor and memory layout, while
// their events reach the recorded bodies through UObject::ProcessEvent. Build moves the bodies
// out, so call it once per builder.
FContentClassBuilder::FContentClassBuilder(UClass* InParent, const TCHAR* InName)
	: Parent(InParent), Name(InName)
{
	check(Parent);
}

FContentClassBuilder& FContentClassBuilder::Defaults(TFunction<void(UObject*)> InDefaults)
{
	DefaultsFunc = MoveTemp(InDefaults);
	return *this;
}

FContentClassBuilder& FContentClassBuilder::Body(const TCHAR* FunctionName, UFunction::FScriptBody InBody)
{
	Bodies.Add(FBody{FString(FunctionName), MoveTemp(InBody)});
	return *this;
}

UClass* FContentClassBuilder::Build()
{
	UPackage* Package = CreatePackage(nullptr, *(FString(TEXT("/Game/")) + Name));
	UClass* Class = new UClass(EInternalObjectConstruction::Intrinsic, UClass::StaticClass(), FName(*Name), Package, RF_Public | RF_MarkAsRootSet);
	Class->SuperStruct = Parent;
	// CLASS_Native is not added here: StaticConstructObject_Internal starts the default object of
	// a class without it from the parent's default object.
	Class->ClassFlags = (Parent->ClassFlags & CLASS_Inherit) | CLASS_CompiledFromBlueprint | CLASS_Constructed;
	Class->ClassConstructor = Parent->ClassConstructor;
	// No properties are added, so the parent's size and alignment still describe an instance.
	Class->PropertiesSize = Parent->PropertiesSize;
	Class->MinAlignment = Parent->MinAlignment;
	Class->ContentDefaults = DefaultsFunc;
	for (FBody& Entry : Bodies)
	{
		UFunction* Function = new UFunction(EInternalObjectConstruction::Intrinsic, UFunction::StaticClass(), FName(*Entry.Name), Class, RF_Public | RF_MarkAsRootSet);
		// An override keeps the signature of the function it replaces, so callers' parameter blocks fit.
		if (UFunction* Overridden = Parent->FindFunctionByName(Function->GetFName()))
		{
			Function->SuperStruct = Overridden;
			// The replacement runs a script body, so the native flag must not carry over.
			Function->FunctionFlags = EFunctionFlags(Overridden->FunctionFlags & ~FUNC_Native);
			Function->ParmsSize = Overridden->ParmsSize;
			Function->PropertiesSize = Overridden->PropertiesSize;
			Function->NumParms = Overridden->NumParms;
			Function->ReturnValueOffset = Overridden->ReturnValueOffset;
			Function->Link();
		}
		else
		{
			Function->FunctionFlags = FUNC_Public | FUNC_BlueprintCallable | FUNC_BlueprintEvent;
		}
		Function->ScriptBody = MoveTemp(Entry.Body);
		Class->AddChild(Function);
		Class->AddFunctionToFunctionMap(Function, Function->GetFName());
	}
	Class->Link();
	return Class;
}
