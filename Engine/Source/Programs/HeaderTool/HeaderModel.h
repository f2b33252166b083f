// What the header tool reads from annotated headers: the declarations that reflection covers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FToken
{
	enum class EKind { Identifier, Number, String, Symbol };
	EKind Kind = EKind::Symbol;
	std::string Text;
	int Line = 0;
};

// One specifier of a UCLASS/UPROPERTY/UFUNCTION: "Key" or "Key=Value"; meta=(...) keeps its raw text.
struct FSpecifier
{
	std::string Key;
	std::string Value;
};

struct FSpecifierList
{
	std::vector<FSpecifier> Items;
	bool Has(const char* Key) const;
	const FSpecifier* Find(const char* Key) const;
};

struct FPropertyDecl
{
	std::string Name;
	std::string Type; // normalised C++ type, e.g. "TArray<FSavedPosition>"
	FSpecifierList Specifiers;
	std::string Access; // "public", "protected" or "private"
	int ArrayDim = 1;
	bool bBitfield = false;
	int Line = 0;
};

struct FParamDecl
{
	std::string Type;      // as written, without the name and any default
	std::string ValueType; // the type stored in the parameter block: no top-level const, no reference
	std::string Name;
	bool bConst = false;
	bool bReference = false;
	bool bOut = false; // a non-const reference
};

struct FFunctionDecl
{
	std::string Name;
	std::string ReturnType; // "void" when none
	std::vector<FParamDecl> Params;
	FSpecifierList Specifiers;
	std::string Access;
	bool bVirtual = false;
	bool bStatic = false;
	bool bConst = false;
	bool bUserDeclaresImplementation = false;
	bool bUserDeclaresValidation = false;
	int Line = 0;

	bool IsBlueprintImplementableEvent() const { return Specifiers.Has("BlueprintImplementableEvent"); }
	bool IsBlueprintNativeEvent() const { return Specifiers.Has("BlueprintNativeEvent"); }
	bool IsNet() const { return Specifiers.Has("Server") || Specifiers.Has("Client") || Specifiers.Has("NetMulticast"); }
	bool HasEntryPoint() const { return IsBlueprintImplementableEvent() || IsBlueprintNativeEvent() || IsNet(); }
	bool HasImplementationBody() const { return IsBlueprintNativeEvent() || IsNet(); }
	bool HasValidation() const { return Specifiers.Has("WithValidation"); }
};

struct FDelegateDecl
{
	std::string Name; // "FNameSignature"
	std::vector<FParamDecl> Params;
	int Line = 0;
};

struct FEnumDecl
{
	std::string Name;
	std::string UnderlyingType; // empty for a plain enum
	enum class EForm { Regular, Namespaced, EnumClass } Form = EForm::Regular;
	std::vector<std::string> Enumerators;
	int Line = 0;
};

struct FClassDecl
{
	bool bIsStruct = false;
	std::string Name;
	std::string SuperName;
	std::string ApiMacro;
	FSpecifierList Specifiers;
	std::vector<FPropertyDecl> Properties;
	std::vector<FFunctionDecl> Functions;
	int GeneratedBodyLine = 0;
	bool bLegacyBody = false;
	bool bHasObjectInitializerConstructor = false;
	uint32_t Checksum = 0;
	int Line = 0;
};

// Declarations of one header in the order they appear.
struct FHeaderDecls
{
	std::string Path;
	std::string BaseName;
	std::vector<FEnumDecl> Enums;
	std::vector<FClassDecl> Structs;
	std::vector<FClassDecl> Classes;
	std::vector<FDelegateDecl> Delegates;
};

// A parse or generation failure, reported as "<file>:<line>: error: <message>".
struct FHeaderError
{
	std::string File;
	int Line = 0;
	std::string Message;
};
