// The reflected types the header tool knows: those of the module being generated and those that the
// manifests of the modules it depends on list. Property types and class flags are resolved here.
#pragma once

#include "HeaderModel.h"
#include <map>
#include <memory>
#include <optional>

struct FKnownClass
{
	std::string SuperName;
	uint32_t Flags = 0;
	std::string ConfigName;
};

struct FKnownEnum
{
	std::string UnderlyingType;
	std::string Module;
};

// What kind of reflected property a C++ type becomes.
struct FPropertyType
{
	std::string Kind; // the EPropertyKind enumerator name
	std::string CppType;
	std::string ClassName;  // object, weak object and class properties
	std::string MetaClassName;
	std::string StructName;
	std::string EnumName;
	std::string DelegateName;
	std::unique_ptr<FPropertyType> Inner; // arrays: element; enums: underlying integer
};

class FTypeRegistry
{
public:
	FTypeRegistry();

	bool LoadManifest(const std::string& Path, std::string& OutError);
	std::string WriteManifest(const std::string& Module) const;

	void AddEnum(const FEnumDecl& Enum, const std::string& Module);
	void AddStruct(const std::string& Name, const std::string& Module);
	void AddDelegate(const std::string& Name, const std::string& Module);
	void AddClass(const std::string& Name, const FKnownClass& Class);

	const FKnownClass* FindClass(const std::string& Name) const;
	const FKnownEnum* FindEnum(const std::string& Name) const;
	bool IsDelegate(const std::string& Name) const { return Delegates.count(Name) != 0; }
	std::string DelegateModule(const std::string& Name) const;

	// Null with OutError set when the type cannot be reflected.
	std::unique_ptr<FPropertyType> Classify(const std::string& CppType, std::string& OutError) const;

private:
	std::map<std::string, FKnownClass> Classes;
	std::map<std::string, FKnownEnum> Enums;
	std::map<std::string, std::string> Structs;
	std::map<std::string, std::string> Delegates;
	std::map<std::string, std::string> OwnClasses;
	std::map<std::string, std::string> OwnEnums;
	std::map<std::string, std::string> OwnStructs;
	std::map<std::string, std::string> OwnDelegates;
};
