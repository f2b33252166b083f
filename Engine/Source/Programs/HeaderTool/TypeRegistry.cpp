// Known reflected types and the mapping of C++ types to reflected property kinds.
#include "TypeRegistry.h"
#include <fstream>
#include <sstream>

// Keeps the reflected types known by name and decides from a type's spelling which property kind
// it gets. Types arrive in two ways: LoadManifest adds those of other modules, while the Add
// methods also enter them in the Own maps. WriteManifest writes out only the Own entries, so a
// manifest does not repeat what its module loaded from others. Classify depends on the enums and
// delegates registered so far, so these have to be added before a property that uses them is
// classified.
FTypeRegistry::FTypeRegistry()
{
	// The object system's root class is built by hand, not generated.
	Classes["UObject"] = FKnownClass{"", 0x00000080u, "Engine"};
}

bool FTypeRegistry::LoadManifest(const std::string& Path, std::string& OutError)
{
	std::ifstream File(Path);
	if (!File)
	{
		OutError = "cannot read the manifest " + Path;
		return false;
	}
	std::string Line;
	int LineNumber = 0;
	while (std::getline(File, Line))
	{
		++LineNumber;
		std::istringstream Fields(Line);
		std::string Kind;
		Fields >> Kind;
		if (Kind.empty())
		{
			continue;
		}
		bool bOk = true;
		if (Kind == "Class")
		{
			std::string Name, Super, Flags, Config;
			bOk = bool(Fields >> Name >> Super >> Flags >> Config);
			if (bOk)
			{
				// Fields are split at whitespace, so an empty one is written as '-' and turned
				// back here. Flags are hexadecimal without a prefix, as WriteManifest prints them.
				Classes[Name] = FKnownClass{Super == "-" ? "" : Super, uint32_t(std::stoul(Flags, nullptr, 16)), Config == "-" ? "" : Config};
			}
		}
		else if (Kind == "Enum")
		{
			std::string Name, Underlying, Module;
			bOk = bool(Fields >> Name >> Underlying >> Module);
			if (bOk)
			{
				Enums[Name] = FKnownEnum{Underlying == "-" ? "" : Underlying, Module};
			}
		}
		else if (Kind == "Struct" || Kind == "Delegate")
		{
			std::string Name, Module;
			bOk = bool(Fields >> Name >> Module);
			if (bOk)
			{
				(Kind == "Struct" ? Structs : Delegates)[Name] = Module;
			}
		}
		else
		{
			bOk = false;
		}
		if (!bOk)
		{
			OutError = Path + ":" + std::to_string(LineNumber) + ": malformed manifest line";
			return false;
		}
	}
	return true;
}

std::string FTypeRegistry::WriteManifest(const std::string& Module) const
{
	std::ostringstream Out;
	for (const auto& [Name, Owner] : OwnClasses)
	{
		// AddClass fills both maps under the same name, so at() finds an entry for every own
		// class.
		const FKnownClass& Class = Classes.at(Name);
		char Flags[16];
		std::snprintf(Flags, sizeof(Flags), "%08x", Class.Flags);
		Out << "Class " << Name << ' ' << (Class.SuperName.empty() ? "-" : Class.SuperName) << ' ' << Flags << ' '
			<< (Class.ConfigName.empty() ? "-" : Class.ConfigName) << '\n';
		(void)Owner;
	}
	for (const auto& [Name, Owner] : OwnEnums)
	{
		const FKnownEnum& Enum = Enums.at(Name);
		Out << "Enum " << Name << ' ' << (Enum.UnderlyingType.empty() ? "-" : Enum.UnderlyingType) << ' ' << Module << '\n';
		(void)Owner;
	}
	for (const auto& [Name, Owner] : OwnStructs)
	{
		Out << "Struct " << Name << ' ' << Module << '\n';
		(void)Owner;
	}
	for (const auto& [Name, Owner] : OwnDelegates)
	{
		Out << "Delegate " << Name << ' ' << Module << '\n';
		(void)Owner;
	}
	return Out.str();
}

void FTypeRegistry::AddEnum(const FEnumDecl& Enum, const std::string& Module)
{
	Enums[Enum.Name] = FKnownEnum{Enum.UnderlyingType, Module};
	OwnEnums[Enum.Name] = Module;
	if (Enum.Form == FEnumDecl::EForm::Namespaced)
	{
		// Properties name a namespaced enum by its inner type, as in TEnumAsByte<ECollisionEnabled::Type>.
		Enums[Enum.Name + "::Type"] = FKnownEnum{Enum.UnderlyingType, Module};
	}
}

void FTypeRegistry::AddStruct(const std::string& Name, const std::string& Module)
{
	Structs[Name] = Module;
	OwnStructs[Name] = Module;
}

void FTypeRegistry::AddDelegate(const std::string& Name, const std::string& Module)
{
	Delegates[Name] = Module;
	OwnDelegates[Name] = Module;
}

void FTypeRegistry::AddClass(const std::string& Name, const FKnownClass& Class)
{
	Classes[Name] = Class;
	OwnClasses[Name] = Name;
}

const FKnownClass* FTypeRegistry::FindClass(const std::string& Name) const
{
	auto It = Classes.find(Name);
	// An unknown name gives null. Otherwise the pointer refers to the registry's own entry, and
	// adding the same name again changes what it shows.
	return It == Classes.end() ? nullptr : &It->second;
}

const FKnownEnum* FTypeRegistry::FindEnum(const std::string& Name) const
{
	auto It = Enums.find(Name);
	return It == Enums.end() ? nullptr : &It->second;
}

std::string FTypeRegistry::DelegateModule(const std::string& Name) const
{
	auto It = Delegates.find(Name);
	return It == Delegates.end() ? std::string() : It->second;
}

static bool StripTemplate(const std::string& Type, const char* Template, std::string& OutArgument)
{
	const std::string Prefix = std::string(Template) + "<";
	// For 'TArray<FName>' the prefix has 7 of the 13 characters, so the 5 before the closing '>'
	// are taken: 'FName'. An empty Type fails the prefix test first, so back() is not called on
	// it.
	if (Type.rfind(Prefix, 0) != 0 || Type.back() != '>')
	{
		return false;
	}
	OutArgument = Type.substr(Prefix.size(), Type.size() - Prefix.size() - 1);
	while (!OutArgument.empty() && OutArgument.back() == ' ')
	{
		OutArgument.pop_back();
	}
	return true;
}

static bool IsObjectClassName(const std::string& Name)
{
	// The capital after the prefix tells a class name such as AActor from a word such as Apple.
	return Name.size() > 1 && (Name[0] == 'U' || Name[0] == 'A') && std::isupper(static_cast<unsigned char>(Name[1]));
}

// Tests run from exact names to the loosest naming pattern, and their order matters. On failure
// the result is null and OutError holds the reason; for an array or enum that can come from the
// nested call.
std::unique_ptr<FPropertyType> FTypeRegistry::Classify(const std::string& InType, std::string& OutError) const
{
	std::string Type = InType;
	if (Type.rfind("const ", 0) == 0)
	{
		Type = Type.substr(6);
	}
	auto Result = std::make_unique<FPropertyType>();
	Result->CppType = Type;
	static const std::map<std::string, std::string> Numeric = {
		{"bool", "Bool"}, {"uint8", "Byte"}, {"int8", "Int8"}, {"int16", "Int16"}, {"int32", "Int"}, {"int", "Int"},
		{"int64", "Int64"}, {"uint16", "UInt16"}, {"uint32", "UInt32"}, {"uint64", "UInt64"}, {"float", "Float"},
		{"double", "Double"}, {"FName", "Name"}, {"FString", "Str"},
	};
	auto NumericIt = Numeric.find(Type);
	if (NumericIt != Numeric.end())
	{
		Result->Kind = NumericIt->second;
		return Result;
	}
	std::string Argument;
	if (StripTemplate(Type, "TArray", Argument))
	{
		Result->Kind = "Array";
		Result->Inner = Classify(Argument, OutError);
		if (!Result->Inner)
		{
			return nullptr;
		}
		if (Result->Inner->Kind == "Array")
		{
			OutError = "nested arrays are not supported";
			return nullptr;
		}
		return Result;
	}
	if (StripTemplate(Type, "TEnumAsByte", Argument))
	{
		Result->Kind = "Byte";
		// An enum that is not registered is no error: the property stays a plain Byte with an
		// empty EnumName.
		if (FindEnum(Argument))
		{
			Result->EnumName = Argument;
		}
		return Result;
	}
	if (StripTemplate(Type, "TSubclassOf", Argument))
	{
		Result->Kind = "Class";
		Result->MetaClassName = Argument;
		return Result;
	}
	if (StripTemplate(Type, "TWeakObjectPtr", Argument))
	{
		Result->Kind = "WeakObject";
		Result->ClassName = Argument;
		return Result;
	}
	if (!Type.empty() && Type.back() == '*')
	{
		std::string Pointee = Type.substr(0, Type.size() - 1);
		while (!Pointee.empty() && Pointee.back() == ' ')
		{
			Pointee.pop_back();
		}
		// UClass also fits the object naming pattern, so it must be tested first or it would
		// become an Object property.
		if (Pointee == "UClass")
		{
			Result->Kind = "Class";
			Result->MetaClassName = "UObject";
			return Result;
		}
		if (IsObjectClassName(Pointee))
		{
			Result->Kind = "Object";
			Result->ClassName = Pointee;
			return Result;
		}
		OutError = "pointers to '" + Pointee + "' cannot be reflected";
		return nullptr;
	}
	if (const FKnownEnum* Enum = FindEnum(Type))
	{
		// The underlying type decides how the value is stored, so it is classified as Inner: an
		// enum based on uint8 gets Kind Enum with a Byte inside.
		if (Enum->UnderlyingType.empty())
		{
			OutError = "the enum '" + Type + "' needs an underlying type (or TEnumAsByte) to be a property";
			return nullptr;
		}
		Result->Kind = "Enum";
		Result->EnumName = Type;
		Result->Inner = Classify(Enum->UnderlyingType, OutError);
		return Result->Inner ? std::move(Result) : nullptr;
	}
	// This must precede the struct test, because a delegate name such as FOnHit fits that pattern
	// as well.
	if (IsDelegate(Type))
	{
		Result->Kind = "MulticastDelegate";
		Result->DelegateName = Type;
		return Result;
	}
	// Any plain name of 'F' and a capital is accepted as a struct without looking it up. The
	// excluded characters keep out templates, qualified names, pointers and references.
	if (Type.size() > 1 && Type[0] == 'F' && std::isupper(static_cast<unsigned char>(Type[1])) && Type.find_first_of("<>:*& ") == std::string::npos)
	{
		Result->Kind = "Struct";
		Result->StructName = Type;
		return Result;
	}
	OutError = "unrecognized type '" + InType + "'";
	return nullptr;
}
