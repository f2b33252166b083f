// The generated code of a module: per header X.generated.h (what GENERATED_BODY and the dynamic
// delegate macros stand for) and X.gen.cpp (entry points, thunks, reflection tables and the static
// registrations, in the order enums, structs, name constants, classes), plus the module's package file.
#include "CodeGenerator.h"
#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace
{
	constexpr uint32_t CLASS_Abstract = 0x00000001u;
	constexpr uint32_t CLASS_DefaultConfig = 0x00000002u;
	constexpr uint32_t CLASS_Config = 0x00000004u;
	constexpr uint32_t CLASS_Transient = 0x00000008u;
	constexpr uint32_t CLASS_Native = 0x00000080u;
	constexpr uint32_t CLASS_NotPlaceable = 0x00000200u;
	constexpr uint32_t CLASS_PerObjectConfig = 0x00000400u;
	constexpr uint32_t CLASS_EditInlineNew = 0x00001000u;
	constexpr uint32_t CLASS_Const = 0x00010000u;
	constexpr uint32_t CLASS_MinimalAPI = 0x00080000u;
	constexpr uint32_t CLASS_RequiredAPI = 0x00100000u;
	constexpr uint32_t CLASS_DefaultToInstanced = 0x00200000u;
	constexpr uint32_t CLASS_HasInstancedReference = 0x00800000u;
	constexpr uint32_t CLASS_Deprecated = 0x02000000u;
	constexpr uint32_t CLASS_ConfigDoNotCheckDefaults = 0x40000000u;
	constexpr uint32_t CLASS_Inherit = CLASS_Transient | CLASS_DefaultConfig | CLASS_Config | CLASS_PerObjectConfig
		| CLASS_ConfigDoNotCheckDefaults | CLASS_NotPlaceable | CLASS_Const | CLASS_HasInstancedReference | CLASS_Deprecated
		| CLASS_DefaultToInstanced;

	std::string Hex(uint64_t Value, bool b64 = false)
	{
		char Buffer[32];
		std::snprintf(Buffer, sizeof(Buffer), b64 ? "0x%016llxull" : "0x%08llxu", static_cast<unsigned long long>(Value));
		return Buffer;
	}

	std::string WithoutPrefix(const std::string& Name) { return Name.size() > 1 ? Name.substr(1) : Name; }

	bool IsInstancedProperty(const FPropertyDecl& Property, const FTypeRegistry& Registry)
	{
		if (Property.Specifiers.Has("Instanced"))
		{
			return true;
		}
		std::string Error;
		auto Type = Registry.Classify(Property.Type, Error);
		const FPropertyType* Object = Type.get();
		if (Object && Object->Kind == "Array")
		{
			Object = Object->Inner.get();
		}
		if (!Object || Object->Kind != "Object")
		{
			return false;
		}
		const FKnownClass* Class = Registry.FindClass(Object->ClassName);
		return Class && (Class->Flags & CLASS_DefaultToInstanced);
	}

	std::string PropertyFlagsFor(const FPropertyDecl& Property, const FTypeRegistry& Registry)
	{
		uint64_t Flags = 0;
		const FSpecifierList& S = Property.Specifiers;
		if (S.Has("EditAnywhere")) Flags |= 0x1ull;
		if (S.Has("EditDefaultsOnly")) Flags |= 0x1ull | 0x10000ull;
		if (S.Has("EditInstanceOnly")) Flags |= 0x1ull | 0x800ull;
		if (S.Has("VisibleAnywhere")) Flags |= 0x1ull | 0x20000ull;
		if (S.Has("VisibleDefaultsOnly")) Flags |= 0x1ull | 0x20000ull | 0x10000ull;
		if (S.Has("VisibleInstanceOnly")) Flags |= 0x1ull | 0x20000ull | 0x800ull;
		if (S.Has("BlueprintReadWrite")) Flags |= 0x4ull;
		if (S.Has("BlueprintReadOnly")) Flags |= 0x4ull | 0x10ull;
		if (S.Has("BlueprintAssignable")) Flags |= 0x10000000ull;
		if (S.Has("BlueprintCallable")) Flags |= 0x100000000000ull;
		if (S.Has("BlueprintAuthorityOnly")) Flags |= 0x200000000000ull;
		if (S.Has("Replicated")) Flags |= 0x20ull;
		if (S.Has("ReplicatedUsing")) Flags |= 0x20ull | 0x100000000ull;
		if (S.Has("NotReplicated")) Flags |= 0x80000000ull;
		if (S.Has("Transient")) Flags |= 0x2000ull;
		if (S.Has("DuplicateTransient")) Flags |= 0x200000ull;
		if (S.Has("Config")) Flags |= 0x4000ull;
		if (S.Has("GlobalConfig")) Flags |= 0x4000ull | 0x40000ull;
		if (S.Has("SaveGame")) Flags |= 0x1000000ull;
		if (S.Has("Export")) Flags |= 0x8ull;
		if (S.Has("NoClear")) Flags |= 0x2000000ull;
		if (S.Has("EditFixedSize")) Flags |= 0x40ull;
		if (S.Has("AdvancedDisplay")) Flags |= 0x40000000000ull;
		if (S.Has("SimpleDisplay")) Flags |= 0x20000000000ull;
		if (S.Has("Interp")) Flags |= 0x200000000ull | 0x1ull | 0x4ull;
		if (IsInstancedProperty(Property, Registry)) Flags |= 0x80000ull | 0x8ull;
		if (Property.Access == "public") Flags |= 0x0010000000000000ull;
		if (Property.Access == "protected") Flags |= 0x0020000000000000ull | 0x80000000000ull;
		if (Property.Access == "private") Flags |= 0x0040000000000000ull;
		return Hex(Flags, true);
	}

	uint32_t FunctionFlagsFor(const FFunctionDecl& Function, bool bApi)
	{
		const FSpecifierList& S = Function.Specifiers;
		uint32_t Flags = 0;
		const bool bEvent = Function.HasEntryPoint();
		if (!Function.IsBlueprintImplementableEvent()) Flags |= 0x00000400u; // native
		if (bEvent) Flags |= 0x00000800u;
		if (Function.IsBlueprintImplementableEvent() || Function.IsBlueprintNativeEvent()) Flags |= 0x08000000u;
		if (!bEvent && !Function.bVirtual) Flags |= 0x00000001u; // final
		if (bApi) Flags |= 0x00000002u;
		if (S.Has("BlueprintAuthorityOnly")) Flags |= 0x00000004u;
		if (S.Has("BlueprintCosmetic")) Flags |= 0x00000008u;
		if (Function.IsNet()) Flags |= 0x00000040u;
		if (S.Has("Reliable")) Flags |= 0x00000080u;
		if (S.Has("Exec")) Flags |= 0x00000200u;
		if (Function.bStatic) Flags |= 0x00002000u;
		if (S.Has("NetMulticast")) Flags |= 0x00004000u;
		if (Function.Access == "public") Flags |= 0x00020000u;
		if (Function.Access == "private") Flags |= 0x00040000u;
		if (Function.Access == "protected") Flags |= 0x00080000u;
		if (S.Has("Server")) Flags |= 0x00200000u;
		if (S.Has("Client")) Flags |= 0x01000000u;
		if (S.Has("BlueprintCallable") || S.Has("BlueprintPure")) Flags |= 0x04000000u;
		if (S.Has("BlueprintPure")) Flags |= 0x10000000u;
		if (Function.bConst) Flags |= 0x40000000u;
		if (S.Has("WithValidation")) Flags |= 0x80000000u;
		bool bOut = Function.ReturnType != "void";
		for (const FParamDecl& Param : Function.Params)
		{
			bOut = bOut || Param.bOut;
		}
		if (bOut) Flags |= 0x00400000u;
		return Flags;
	}

	// Builds the text of one generated file.
	class FWriter
	{
	public:
		template<class T>
		FWriter& operator<<(const T& Value)
		{
			Stream << Value;
			return *this;
		}
		std::string Str() const { return Stream.str(); }
	private:
		std::ostringstream Stream;
	};

	std::string MacroBody(const std::vector<std::string>& Lines)
	{
		std::string Result;
		for (size_t Index = 0; Index < Lines.size(); ++Index)
		{
			Result += "\t" + Lines[Index] + (Index + 1 < Lines.size() ? " \\\n" : "\n");
		}
		return Result;
	}

	std::string ParamList(const std::vector<FParamDecl>& Params, bool bNames = true)
	{
		std::string Result;
		for (const FParamDecl& Param : Params)
		{
			if (!Result.empty())
			{
				Result += ", ";
			}
			Result += Param.Type + (bNames ? " " + Param.Name : "");
		}
		return Result;
	}

	std::string ReturnValueType(const std::string& ReturnType)
	{
		std::string Type = ReturnType;
		if (!Type.empty() && Type.back() == '&')
		{
			Type.pop_back();
		}
		if (Type.rfind("const ", 0) == 0 && Type.find('*') == std::string::npos)
		{
			Type = Type.substr(6);
		}
		return Type;
	}

	// Emits the reflection tables of one module's header into a .gen.cpp.
	class FHeaderGenerator
	{
	public:
		FHeaderGenerator(const FModuleDecls& InModule, const FTypeRegistry& InRegistry, const FHeaderDecls& InHeader)
			: Module(InModule), Registry(InRegistry), Header(InHeader), FileId(InModule.Module + "_" + InHeader.BaseName + "_h") {}

		std::optional<FHeaderError> Generate(std::string& OutHeader, std::string& OutSource);

	private:
		const FModuleDecls& Module;
		const FTypeRegistry& Registry;
		const FHeaderDecls& Header;
		std::string FileId;
		std::string PackageName() const { return "/Script/" + Module.Module; }
		std::string PackageFunc() const { return "Z_Construct_UPackage__Script_" + Module.Module; }

		FWriter Declarations; // extern functions and helpers referenced by the tables
		FWriter ForwardDeclarations; // this file's construction functions, named by the registrations
		std::set<std::string> Declared;
		std::optional<FHeaderError> Error;

		void Fail(int Line, const std::string& Message)
		{
			if (!Error)
			{
				Error = FHeaderError{Header.Path, Line, Message};
			}
		}
		void Declare(const std::string& Key, const std::string& Text)
		{
			if (Declared.insert(Key).second)
			{
				Declarations << Text << "\n";
			}
		}

		std::string ClassFunc(const std::string& ClassName)
		{
			Declare("class " + ClassName, "UClass* Z_Construct_UClass_" + ClassName + "_NoRegister();");
			return "&Z_Construct_UClass_" + ClassName + "_NoRegister";
		}
		std::string StructFunc(const std::string& StructName)
		{
			Declare("struct " + StructName, "static UScriptStruct* Z_BaseStructure_" + StructName + "() { return TBaseStructure<" + StructName + ">::Get(); }");
			return "&Z_BaseStructure_" + StructName;
		}
		std::string EnumFunc(const std::string& EnumName)
		{
			// A namespaced enum is named by its inner type, "ENamespace::Type".
			std::string Identifier = EnumName;
			for (size_t Pos = Identifier.find("::"); Pos != std::string::npos; Pos = Identifier.find("::"))
			{
				Identifier.replace(Pos, 2, "_");
			}
			Declare("enum " + EnumName, "static UEnum* Z_StaticEnum_" + Identifier + "() { return StaticEnum<" + EnumName + ">(); }");
			return "&Z_StaticEnum_" + Identifier;
		}
		std::string DelegateFunc(const std::string& DelegateName)
		{
			const std::string Name = "Z_Construct_UDelegateFunction_" + Registry.DelegateModule(DelegateName) + "_" + WithoutPrefix(DelegateName) + "__DelegateSignature";
			Declare("delegate " + DelegateName, "UFunction* " + Name + "();");
			return "&" + Name;
		}

		// Writes the parameter records of a property (inner records first) and returns the record's name.
		std::string EmitProperty(FWriter& Out, const std::string& Scope, const std::string& VarName, const std::string& PropName,
			const FPropertyType& Type, const std::string& Flags, const std::string& Offset, int ArrayDim, const std::string& OpsType,
			const std::string& SetBit, const std::string& ContainerSize, const std::string& RepNotify)
		{
			std::string InnerRef = "nullptr";
			if (Type.Inner)
			{
				const std::string InnerVar = VarName + "_Inner";
				const std::string InnerFlags = Type.Kind == "Enum" ? "0x0000000000000001ull" : Flags;
				EmitProperty(Out, Scope, InnerVar, Type.Kind == "Enum" ? "UnderlyingType" : PropName, *Type.Inner, InnerFlags, "0", 1,
					Type.Inner->CppType, "nullptr", "0", "");
				InnerRef = "&" + Scope + "::" + InnerVar;
			}
			std::string ClassRef = "nullptr", MetaRef = "nullptr", StructRef = "nullptr", EnumRef = "nullptr", SignatureRef = "nullptr";
			if (!Type.ClassName.empty()) ClassRef = ClassFunc(Type.ClassName);
			if (!Type.MetaClassName.empty()) MetaRef = ClassFunc(Type.MetaClassName);
			if (!Type.StructName.empty()) StructRef = StructFunc(Type.StructName);
			if (!Type.EnumName.empty()) EnumRef = EnumFunc(Type.EnumName);
			if (!Type.DelegateName.empty()) SignatureRef = DelegateFunc(Type.DelegateName);
			Out << "const UE4CodeGen_Private::FPropertyParams " << Scope << "::" << VarName << " = { \"" << PropName
				<< "\", UE4CodeGen_Private::EPropertyKind::" << Type.Kind << ", " << Flags << ", " << Offset << ", " << ArrayDim
				<< ", TPropertyTypeOps<" << OpsType << ">::Get(), " << ClassRef << ", " << MetaRef << ", " << StructRef << ", " << EnumRef
				<< ", " << SignatureRef << ", " << SetBit << ", " << ContainerSize << ", " << InnerRef << ", "
				<< (RepNotify.empty() ? "nullptr" : "\"" + RepNotify + "\"") << " };\n";
			return VarName;
		}

		void EmitStaticsDecl(FWriter& Out, const std::vector<std::string>& Vars)
		{
			for (const std::string& Var : Vars)
			{
				Out << "\tstatic const UE4CodeGen_Private::FPropertyParams " << Var << ";\n";
			}
		}

		// The property records of members of a class or struct. Returns the names of the top records.
		void EmitMemberProperties(FWriter& StaticsBody, FWriter& Defs, const std::string& Scope, const std::string& Owner,
			const std::vector<FPropertyDecl>& Properties, std::vector<std::string>& OutTop, std::vector<std::string>& OutAll)
		{
			for (const FPropertyDecl& Property : Properties)
			{
				std::string TypeError;
				auto Type = Registry.Classify(Property.Type, TypeError);
				if (!Type)
				{
					Fail(Property.Line, TypeError + " for property '" + Property.Name + "'");
					return;
				}
				if (Property.bBitfield && Type->Kind != "Bool" && Type->Kind != "UInt32" && Type->Kind != "Byte")
				{
					Fail(Property.Line, "only bool bitfields can be reflected ('" + Property.Name + "')");
					return;
				}
				std::string Offset = "offsetof(" + Owner + ", " + Property.Name + ")";
				// A fixed array's operations are those of one element; ArrayDim repeats them.
				std::string OpsType = Property.ArrayDim > 1 ? "typename std::remove_extent<decltype(" + Owner + "::" + Property.Name + ")>::type"
					: "decltype(" + Owner + "::" + Property.Name + ")";
				std::string SetBit = "nullptr";
				std::string ContainerSize = "0";
				if (Property.bBitfield)
				{
					Type->Kind = "Bool";
					Offset = "0";
					OpsType = "bool";
					SetBit = "&" + Scope + "::SetBit_" + Property.Name;
					ContainerSize = "int32(sizeof(" + Owner + "))";
					// Writes the bit into zeroed memory that holds no object, as the engine does to find it.
					StaticsBody << "\tstatic __attribute__((no_sanitize(\"undefined\"))) void SetBit_" << Property.Name << "(void* Obj) { static_cast<" << Owner << "*>(Obj)->" << Property.Name << " = 1; }\n";
				}
				const FSpecifier* RepNotify = Property.Specifiers.Find("ReplicatedUsing");
				const std::string Var = "NewProp_" + Property.Name;
				EmitProperty(Defs, Scope, Var, Property.Name, *Type, PropertyFlagsFor(Property, Registry), Offset, Property.ArrayDim, OpsType,
					SetBit, ContainerSize, RepNotify ? RepNotify->Value : "");
				OutTop.push_back(Var);
				// Inner records are named Var_Inner, Var_Inner_Inner, one per level of the type.
				std::string Name = Var;
				for (const FPropertyType* Level = Type.get(); Level; Level = Level->Inner.get())
				{
					OutAll.push_back(Name);
					Name += "_Inner";
				}
			}
		}

		void EmitPointerTable(FWriter& Defs, const std::string& Scope, const std::vector<std::string>& Top)
		{
			if (Top.empty())
			{
				return;
			}
			Defs << "const UE4CodeGen_Private::FPropertyParams* const " << Scope << "::PropPointers[] = {";
			for (size_t Index = 0; Index < Top.size(); ++Index)
			{
				Defs << (Index ? ", " : " ") << "&" << Scope << "::" << Top[Index];
			}
			Defs << " };\n";
		}

		std::string ParmsName(const std::string& Owner, const FFunctionDecl& Function) const
		{
			return WithoutPrefix(Owner) + "_event" + Function.Name + "_Parms";
		}

		void EmitParmsStruct(FWriter& Out, const std::string& Name, const std::vector<FParamDecl>& Params, const std::string& ReturnType)
		{
			Out << "struct " << Name << "\n{\n";
			for (const FParamDecl& Param : Params)
			{
				Out << "\t" << Param.ValueType << " " << Param.Name << ";\n";
			}
			if (!ReturnType.empty() && ReturnType != "void")
			{
				Out << "\t" << ReturnValueType(ReturnType) << " ReturnValue;\n";
			}
			if (Params.empty() && (ReturnType.empty() || ReturnType == "void"))
			{
				Out << "\tuint8 Unused;\n";
			}
			Out << "};\n";
		}

		// The function object of a reflected function or delegate signature.
		void EmitFunctionConstruct(FWriter& Out, const std::string& ConstructName, const std::string& OuterExpr, const std::string& ReflectedName,
			const std::string& Parms, const std::vector<FParamDecl>& Params, const std::string& ReturnType, uint32_t Flags, bool bDelegate, int Line)
		{
			const std::string Scope = ConstructName + "_Statics";
			FWriter Body, Defs;
			std::vector<std::string> Top;
			std::vector<std::string> Vars;
			auto EmitParam = [&](const std::string& Name, const std::string& ValueType, uint64_t ParamFlags)
			{
				std::string TypeError;
				auto Type = Registry.Classify(ValueType, TypeError);
				if (!Type)
				{
					Fail(Line, TypeError + " for parameter '" + Name + "' of " + ReflectedName);
					return;
				}
				const std::string Var = "NewProp_" + Name;
				EmitProperty(Defs, Scope, Var, Name, *Type, Hex(ParamFlags, true), "offsetof(" + Parms + ", " + Name + ")", 1,
					"decltype(" + Parms + "::" + Name + ")", "nullptr", "0", "");
				Top.push_back(Var);
				std::string VarName = Var;
				for (const FPropertyType* Level = Type.get(); Level; Level = Level->Inner.get())
				{
					Vars.push_back(VarName);
					VarName += "_Inner";
				}
			};
			for (const FParamDecl& Param : Params)
			{
				uint64_t ParamFlags = 0x80ull; // CPF_Parm
				if (Param.bConst) ParamFlags |= 0x2ull;
				if (Param.bOut) ParamFlags |= 0x100ull | 0x8000000ull;
				EmitParam(Param.Name, Param.ValueType, ParamFlags);
			}
			if (!ReturnType.empty() && ReturnType != "void")
			{
				EmitParam("ReturnValue", ReturnValueType(ReturnType), 0x80ull | 0x100ull | 0x400ull);
			}
			Out << "struct " << Scope << "\n{\n";
			EmitStaticsDecl(Out, Vars);
			if (!Top.empty())
			{
				Out << "\tstatic const UE4CodeGen_Private::FPropertyParams* const PropPointers[];\n";
			}
			Out << "\tstatic const UE4CodeGen_Private::FFunctionParams FuncParams;\n};\n";
			Out << Defs.Str();
			EmitPointerTable(Out, Scope, Top);
			Out << "const UE4CodeGen_Private::FFunctionParams " << Scope << "::FuncParams = { " << OuterExpr << ", \"" << ReflectedName << "\", int32(sizeof("
				<< Parms << ")), " << (Top.empty() ? "nullptr" : Scope + "::PropPointers") << ", " << Top.size() << ", (EFunctionFlags)" << Hex(Flags)
				<< ", " << (bDelegate ? "true" : "false") << " };\n";
			Out << "UFunction* " << ConstructName << "()\n{\n\tstatic UFunction* ReturnFunction = nullptr;\n\tif (!ReturnFunction)\n\t{\n"
				<< "\t\tUE4CodeGen_Private::ConstructUFunction(ReturnFunction, " << Scope << "::FuncParams);\n\t}\n\treturn ReturnFunction;\n}\n";
		}

		void GenerateEnum(const FEnumDecl& Enum, FWriter& Body, FWriter& Registrations, FWriter& GeneratedHeader)
		{
			const std::string Construct = "Z_Construct_UEnum_" + Module.Module + "_" + Enum.Name;
			const std::string CppType = Enum.Form == FEnumDecl::EForm::Namespaced ? Enum.Name + "::Type" : Enum.Name;
			ForwardDeclarations << "UEnum* " << Construct << "();\n";
			Body << "static const UE4CodeGen_Private::FEnumeratorParam " << Construct << "_Enumerators[] = {";
			for (size_t Index = 0; Index < Enum.Enumerators.size(); ++Index)
			{
				const std::string& Name = Enum.Enumerators[Index];
				const bool bScoped = Enum.Form != FEnumDecl::EForm::Regular;
				const std::string Qualified = bScoped ? Enum.Name + "::" + Name : Name;
				Body << (Index ? ", " : " ") << "{ \"" << Qualified << "\", int64(" << Qualified << ") }";
			}
			Body << " };\n";
			const char* Form = Enum.Form == FEnumDecl::EForm::EnumClass ? "EnumClass" : Enum.Form == FEnumDecl::EForm::Namespaced ? "Namespaced" : "Regular";
			Body << "UEnum* " << Construct << "()\n{\n\tstatic UEnum* ReturnEnum = nullptr;\n\tif (!ReturnEnum)\n\t{\n"
				<< "\t\tstatic const UE4CodeGen_Private::FEnumParams EnumParams = { &Z_PackageOuter, \"" << Enum.Name << "\", \""
				<< (Enum.Form == FEnumDecl::EForm::Namespaced ? Enum.Name + "::Type" : Enum.Name) << "\", " << Construct << "_Enumerators, "
				<< Enum.Enumerators.size() << ", UEnum::ECppForm::" << Form << " };\n"
				<< "\t\tUE4CodeGen_Private::ConstructUEnum(ReturnEnum, EnumParams);\n\t}\n\treturn ReturnEnum;\n}\n";
			Body << "template<> UEnum* StaticEnum<" << CppType << ">() { return " << Construct << "(); }\n";
			// Declared ahead of the helpers that use it, so no use comes before the specialization.
			ForwardDeclarations << "template<> UEnum* StaticEnum<" << CppType << ">();\n";
			Registrations << "static FCompiledInDeferEnum Z_CompiledInDeferEnum_UEnum_" << Enum.Name << "(" << Construct << ", TEXT(\"" << PackageName()
				<< "\"), TEXT(\"" << Enum.Name << "\"));\n";
			// Only an enum with a fixed underlying type can be declared ahead of its definition; uses of the
			// others link to the specialization defined below.
			if (Enum.Form == FEnumDecl::EForm::EnumClass && !Enum.UnderlyingType.empty())
			{
				GeneratedHeader << "enum class " << Enum.Name << " : " << Enum.UnderlyingType << ";\n";
				GeneratedHeader << "template<> " << Module.ApiMacro << " UEnum* StaticEnum<" << Enum.Name << ">();\n\n";
			}
		}

		void GenerateStruct(const FClassDecl& Struct, FWriter& Body, FWriter& Registrations, FWriter& GeneratedHeader)
		{
			const std::string Name = WithoutPrefix(Struct.Name);
			const std::string Construct = "Z_Construct_UScriptStruct_" + Struct.Name;
			const std::string Scope = Construct + "_Statics";
			std::vector<std::string> Lines = {
				"friend struct " + Scope + ";",
				"static class UScriptStruct* StaticStruct();",
			};
			if (!Struct.SuperName.empty())
			{
				Lines.push_back("typedef " + Struct.SuperName + " Super;");
			}
			GeneratedHeader << "#define " << FileId << "_" << Struct.GeneratedBodyLine << "_GENERATED_BODY \\\n" << MacroBody(Lines) << "\n";
			GeneratedHeader << "template<> " << Module.ApiMacro << " UScriptStruct* StaticStruct<struct " << Struct.Name << ">();\n\n";

			FWriter StaticsBody, Defs;
			std::vector<std::string> Top, All;
			EmitMemberProperties(StaticsBody, Defs, Scope, Struct.Name, Struct.Properties, Top, All);
			Body << "UScriptStruct* " << Construct << "();\n";
			Body << "UScriptStruct* " << Struct.Name << "::StaticStruct() { return " << Construct << "(); }\n";
			Body << "template<> UScriptStruct* StaticStruct<" << Struct.Name << ">() { return " << Struct.Name << "::StaticStruct(); }\n";
			Body << "struct " << Scope << "\n{\n" << StaticsBody.Str();
			EmitStaticsDecl(Body, All);
			if (!Top.empty())
			{
				Body << "\tstatic const UE4CodeGen_Private::FPropertyParams* const PropPointers[];\n";
			}
			Body << "\tstatic const UE4CodeGen_Private::FStructParams StructParams;\n};\n";
			Body << Defs.Str();
			EmitPointerTable(Body, Scope, Top);
			Body << "const UE4CodeGen_Private::FStructParams " << Scope << "::StructParams = { &Z_PackageOuter, "
				<< (Struct.SuperName.empty() ? "nullptr" : StructFunc(Struct.SuperName)) << ", \"" << Name << "\", int32(sizeof(" << Struct.Name
				<< ")), int32(alignof(" << Struct.Name << ")), " << (Top.empty() ? "nullptr" : Scope + "::PropPointers") << ", " << Top.size()
				<< ", STRUCT_Native };\n";
			Body << "UScriptStruct* " << Construct << "()\n{\n\tstatic UScriptStruct* ReturnStruct = nullptr;\n\tif (!ReturnStruct)\n\t{\n"
				<< "\t\tUE4CodeGen_Private::ConstructUScriptStruct(ReturnStruct, " << Scope << "::StructParams);\n\t}\n\treturn ReturnStruct;\n}\n";
			Registrations << "static FCompiledInDeferStruct Z_CompiledInDeferStruct_UScriptStruct_" << Struct.Name << "(" << Struct.Name
				<< "::StaticStruct, TEXT(\"" << PackageName() << "\"), TEXT(\"" << Name << "\"));\n";
			Registrations << "static FCompiledInDeferStructOps Z_CompiledInDeferStructOps_" << Struct.Name << "(TEXT(\"" << Name
				<< "\"), new UScriptStruct::TCppStructOps<" << Struct.Name << ">());\n";
		}

		void GenerateDelegate(const FDelegateDecl& Delegate, FWriter& Body, FWriter& GeneratedHeader)
		{
			const std::string Name = WithoutPrefix(Delegate.Name);
			const std::string Parms = "_Script_" + Module.Module + "_event" + Name + "_Parms";
			const std::string Construct = "Z_Construct_UDelegateFunction_" + Module.Module + "_" + Name + "__DelegateSignature";
			std::string Types, Args, Assign;
			for (const FParamDecl& Param : Delegate.Params)
			{
				Types += (Types.empty() ? "" : ", ") + Param.Type;
				Args += (Args.empty() ? "" : ", ") + std::string("P.") + Param.Name;
				Assign += " Parms." + Param.Name + " = " + Param.Name + ";";
			}
			std::vector<std::string> Lines;
			Lines.push_back("struct " + Parms + " {");
			for (const FParamDecl& Param : Delegate.Params)
			{
				Lines.push_back("\t" + Param.ValueType + " " + Param.Name + ";");
			}
			if (Delegate.Params.empty())
			{
				Lines.push_back("\tuint8 Unused;");
			}
			Lines.push_back("};");
			Lines.push_back("class " + Delegate.Name + " : public FMulticastScriptDelegate");
			Lines.push_back("{");
			Lines.push_back("public:");
			Lines.push_back("\tstatic UFunction* GetSignatureFunction();");
			Lines.push_back("\tvoid Broadcast(" + ParamList(Delegate.Params) + ") const { " + Parms + " Parms{};" + Assign + " ProcessMulticastDelegate(&Parms); }");
			Lines.push_back("\ttemplate<class UserClass> void __Internal_AddDynamic(UserClass* InUserObject, void (UserClass::*InFunc)(" + Types + "), FName InFunctionName) { Add(MakeBinding(InUserObject, InFunc, InFunctionName)); }");
			Lines.push_back("\ttemplate<class UserClass> void __Internal_AddUniqueDynamic(UserClass* InUserObject, void (UserClass::*InFunc)(" + Types + "), FName InFunctionName) { AddUnique(MakeBinding(InUserObject, InFunc, InFunctionName)); }");
			Lines.push_back("\ttemplate<class UserClass> void __Internal_RemoveDynamic(UserClass* InUserObject, void (UserClass::*)(" + Types + "), FName InFunctionName) { Remove(InUserObject, InFunctionName); }");
			Lines.push_back("\ttemplate<class UserClass> bool __Internal_IsAlreadyBound(UserClass* InUserObject, void (UserClass::*)(" + Types + "), FName InFunctionName) const { return Contains(InUserObject, InFunctionName); }");
			Lines.push_back("private:");
			Lines.push_back("\ttemplate<class UserClass> static FScriptDelegate MakeBinding(UserClass* InUserObject, void (UserClass::*InFunc)(" + Types + "), FName InFunctionName)");
			Lines.push_back("\t{");
			Lines.push_back("\t\tFScriptDelegate Binding;");
			Lines.push_back("\t\tBinding.BindUFunction(InUserObject, InFunctionName);");
			Lines.push_back("\t\tBinding.NativeCall = [InFunc](UObject* Object, void* InParms) { " + Parms + "& P = *static_cast<" + Parms + "*>(InParms); (void)P; (static_cast<UserClass*>(Object)->*InFunc)(" + Args + "); };");
			Lines.push_back("\t\treturn Binding;");
			Lines.push_back("\t}");
			Lines.push_back("}");
			GeneratedHeader << "#define " << FileId << "_" << Delegate.Line << "_DELEGATE \\\n" << MacroBody(Lines) << "\n";

			EmitFunctionConstruct(Body, Construct, "&Z_PackageOuter", Name + "__DelegateSignature", Parms, Delegate.Params, "void",
				0x00010000u | 0x00020000u | 0x00100000u, true, Delegate.Line);
			Body << "UFunction* " << Delegate.Name << "::GetSignatureFunction() { return " << Construct << "(); }\n";
		}

		void GenerateClass(const FClassDecl& Class, FWriter& Body, FWriter& Names, FWriter& Registrations, FWriter& GeneratedHeader)
		{
			const FKnownClass* Known = Registry.FindClass(Class.Name);
			const bool bApi = !Class.ApiMacro.empty();
			const std::string Api = bApi ? Class.ApiMacro : "NO_API";
			const bool bCarriesConfig = Class.Specifiers.Has("Config") || (Known->Flags & CLASS_Config);
			const std::string Construct = "Z_Construct_UClass_" + Class.Name;
			const std::string Scope = Construct + "_Statics";

			// What GENERATED_BODY stands for.
			std::vector<std::string> Lines;
			Lines.push_back("public:");
			for (auto It = Class.Functions.rbegin(); It != Class.Functions.rend(); ++It)
			{
				const FFunctionDecl& Function = *It;
				const std::string Const = Function.bConst ? " const" : "";
				if (Function.HasValidation() && !Function.bUserDeclaresValidation)
				{
					Lines.push_back("virtual bool " + Function.Name + "_Validate(" + ParamList(Function.Params) + ")" + Const + ";");
				}
				if (Function.HasImplementationBody() && !Function.bUserDeclaresImplementation)
				{
					Lines.push_back("virtual " + Function.ReturnType + " " + Function.Name + "_Implementation(" + ParamList(Function.Params) + ")" + Const + ";");
				}
			}
			for (const FFunctionDecl& Function : Class.Functions)
			{
				if (!Function.IsBlueprintImplementableEvent())
				{
					Lines.push_back("DECLARE_FUNCTION(exec" + Function.Name + ");");
				}
			}
			Lines.push_back("private:");
			Lines.push_back("static void StaticRegisterNatives" + Class.Name + "();");
			Lines.push_back("friend struct " + Scope + ";");
			Lines.push_back("public:");
			Lines.push_back("DECLARE_CLASS(" + Class.Name + ", " + Class.SuperName + ", " + Hex(Known->Flags) + ", TEXT(\"" + PackageName() + "\"), " + Api + ")");
			if (bCarriesConfig)
			{
				Lines.push_back("static const TCHAR* StaticConfigName() { return TEXT(\"" + Known->ConfigName + "\"); }");
			}
			if (Class.bHasObjectInitializerConstructor)
			{
				Lines.push_back("DEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL(" + Class.Name + ")");
			}
			else
			{
				Lines.push_back("DEFINE_DEFAULT_CONSTRUCTOR_CALL(" + Class.Name + ")");
			}
			if (Class.bLegacyBody)
			{
				Lines.push_back(Api + " " + Class.Name + "(const FObjectInitializer& ObjectInitializer);");
				GeneratedHeader << "#define " << FileId << "_" << Class.GeneratedBodyLine << "_GENERATED_BODY_LEGACY \\\n" << MacroBody(Lines) << "\n";
			}
			else
			{
				Lines.push_back("private:");
				GeneratedHeader << "#define " << FileId << "_" << Class.GeneratedBodyLine << "_GENERATED_BODY \\\n" << MacroBody(Lines) << "\n";
			}

			// Name constants of the generated entry points, sorted by name.
			std::vector<std::string> EventNames;
			for (const FFunctionDecl& Function : Class.Functions)
			{
				if (Function.HasEntryPoint())
				{
					EventNames.push_back(Function.Name);
				}
			}
			std::sort(EventNames.begin(), EventNames.end());
			for (const std::string& Name : EventNames)
			{
				Names << "static FName NAME_" << Class.Name << "_" << Name << " = UE4CodeGen_Private::RegisterNameConstant(TEXT(\"" << Name << "\"));\n";
			}

			Body << "UClass* " << Construct << "();\n";
			Body << "static __attribute__((unused)) UObject* Z_Outer_" << Class.Name << "() { return " << Construct << "(); }\n";
			ForwardDeclarations << "UClass* " << Construct << "();\n";
			Body << "UClass* " << Construct << "_NoRegister() { return " << Class.Name << "::StaticClass(); }\n";
			Declared.insert("class " + Class.Name);

			// Parameter blocks, entry points and thunks.
			for (const FFunctionDecl& Function : Class.Functions)
			{
				const std::string Parms = ParmsName(Class.Name, Function);
				EmitParmsStruct(Body, Parms, Function.Params, Function.ReturnType);
				const bool bReturns = Function.ReturnType != "void";
				std::string Args;
				for (const FParamDecl& Param : Function.Params)
				{
					Args += (Args.empty() ? "" : ", ") + std::string("Parms.") + Param.Name;
				}
				if (Function.HasEntryPoint())
				{
					Body << Function.ReturnType << " " << Class.Name << "::" << Function.Name << "(" << ParamList(Function.Params) << ")"
						<< (Function.bConst ? " const" : "") << "\n{\n\t" << Parms << " Parms{};\n";
					for (const FParamDecl& Param : Function.Params)
					{
						Body << "\tParms." << Param.Name << " = " << Param.Name << ";\n";
					}
					Body << "\tconst_cast<" << Class.Name << "*>(this)->ProcessEvent(FindFunctionChecked(NAME_" << Class.Name << "_" << Function.Name << "), &Parms);\n";
					for (const FParamDecl& Param : Function.Params)
					{
						if (Param.bOut)
						{
							Body << "\t" << Param.Name << " = Parms." << Param.Name << ";\n";
						}
					}
					if (bReturns)
					{
						Body << "\treturn Parms.ReturnValue;\n";
					}
					Body << "}\n";
				}
				if (Function.IsBlueprintImplementableEvent())
				{
					continue;
				}
				Body << "DEFINE_FUNCTION(" << Class.Name << "::exec" << Function.Name << ")\n{\n\t(void)Z_Param__Result;\n"
					<< "\t" << Parms << "& Parms = *reinterpret_cast<" << Parms << "*>(Stack.Locals);\n\t(void)Parms;\n"
					<< "\t" << Class.Name << "* const P_THIS = static_cast<" << Class.Name << "*>(Context);\n\t(void)P_THIS;\n";
				const std::string Target = Function.bStatic ? Class.Name + "::" : "P_THIS->";
				if (Function.HasValidation())
				{
					Body << "\tif (!" << Target << Function.Name << "_Validate(" << Args << "))\n\t{\n\t\tRPC_ValidateFailed(TEXT(\"" << Function.Name
						<< "_Validate\"));\n\t\treturn;\n\t}\n";
				}
				const std::string Callee = Target + Function.Name + (Function.HasImplementationBody() ? "_Implementation" : "");
				Body << "\t" << (bReturns ? "Parms.ReturnValue = " : "") << Callee << "(" << Args << ");\n}\n";
			}

			// Native function registration.
			Body << "void " << Class.Name << "::StaticRegisterNatives" << Class.Name << "()\n{\n";
			std::vector<const FFunctionDecl*> Natives;
			for (const FFunctionDecl& Function : Class.Functions)
			{
				if (!Function.IsBlueprintImplementableEvent())
				{
					Natives.push_back(&Function);
				}
			}
			std::sort(Natives.begin(), Natives.end(), [](const FFunctionDecl* A, const FFunctionDecl* B) { return A->Name < B->Name; });
			if (!Natives.empty())
			{
				Body << "\tstatic const FNameNativePtrPair Funcs[] = {";
				for (size_t Index = 0; Index < Natives.size(); ++Index)
				{
					Body << (Index ? ", " : " ") << "{ \"" << Natives[Index]->Name << "\", &" << Class.Name << "::exec" << Natives[Index]->Name << " }";
				}
				Body << " };\n\tFNativeFunctionRegistrar::RegisterFunctions(" << Class.Name << "::StaticClass(), Funcs, " << Natives.size() << ");\n";
			}
			Body << "}\n";

			// Function objects.
			std::vector<std::string> FunctionConstructs;
			for (const FFunctionDecl& Function : Class.Functions)
			{
				const std::string FunctionConstruct = "Z_Construct_UFunction_" + Class.Name + "_" + Function.Name;
				EmitFunctionConstruct(Body, FunctionConstruct, "&Z_Outer_" + Class.Name, Function.Name, ParmsName(Class.Name, Function), Function.Params,
					Function.ReturnType, FunctionFlagsFor(Function, bApi), false, Function.Line);
				FunctionConstructs.push_back(FunctionConstruct);
			}

			// The class object.
			FWriter StaticsBody, Defs;
			std::vector<std::string> Top, All;
			EmitMemberProperties(StaticsBody, Defs, Scope, Class.Name, Class.Properties, Top, All);
			Declare("class " + Class.SuperName + " construct", "UClass* Z_Construct_UClass_" + Class.SuperName + "();");
			Body << "struct " << Scope << "\n{\n" << StaticsBody.Str();
			EmitStaticsDecl(Body, All);
			if (!Top.empty())
			{
				Body << "\tstatic const UE4CodeGen_Private::FPropertyParams* const PropPointers[];\n";
			}
			if (!FunctionConstructs.empty())
			{
				Body << "\tstatic const UE4CodeGen_Private::FClassFunctionLinkInfo FuncInfo[];\n";
			}
			Body << "\tstatic const UE4CodeGen_Private::FClassParams ClassParams;\n};\n";
			Body << Defs.Str();
			EmitPointerTable(Body, Scope, Top);
			if (!FunctionConstructs.empty())
			{
				Body << "const UE4CodeGen_Private::FClassFunctionLinkInfo " << Scope << "::FuncInfo[] = {";
				for (size_t Index = 0; Index < FunctionConstructs.size(); ++Index)
				{
					Body << (Index ? ", " : " ") << "{ &" << FunctionConstructs[Index] << ", \"" << Class.Functions[Index].Name << "\" }";
				}
				Body << " };\n";
			}
			Body << "const UE4CodeGen_Private::FClassParams " << Scope << "::ClassParams = { &" << Construct << "_NoRegister, &Z_Construct_UClass_"
				<< Class.SuperName << ", &Z_PackageOuter, " << (FunctionConstructs.empty() ? "nullptr" : Scope + "::FuncInfo") << ", "
				<< FunctionConstructs.size() << ", " << (Top.empty() ? "nullptr" : Scope + "::PropPointers") << ", " << Top.size() << ", "
				<< (bCarriesConfig ? "\"" + Known->ConfigName + "\"" : "nullptr") << ", (EClassFlags)" << Hex(Known->Flags) << " };\n";
			Body << "UClass* " << Construct << "()\n{\n\tstatic UClass* OuterClass = nullptr;\n\tif (!OuterClass)\n\t{\n"
				<< "\t\tUE4CodeGen_Private::ConstructUClass(OuterClass, " << Scope << "::ClassParams);\n\t}\n\treturn OuterClass;\n}\n";

			Registrations << "IMPLEMENT_CLASS(" << Class.Name << ", " << Hex(Class.Checksum) << ");\n";
			Registrations << "static FCompiledInDefer Z_CompiledInDefer_UClass_" << Class.Name << "(" << Construct << ", &" << Class.Name
				<< "::StaticClass, TEXT(\"" << PackageName() << "\"), TEXT(\"" << Class.Name << "\"));\n";
		}
	};

	std::optional<FHeaderError> FHeaderGenerator::Generate(std::string& OutHeader, std::string& OutSource)
	{
		FWriter GeneratedHeader, Body, EnumStructRegistrations, Names, ClassRegistrations;
		const std::string Guard = Module.Module + "_" + Header.BaseName + "_generated_h";
		GeneratedHeader << "// Generated by the header tool from " << Header.BaseName << ".h. Do not edit.\n"
			<< "#include \"UObject/ObjectMacros.h\"\n#include \"UObject/Class.h\"\n#include \"UObject/ScriptDelegates.h\"\n\n"
			<< "#ifdef " << Guard << "\n#error \"" << Header.BaseName << ".generated.h already included, missing '#pragma once' in " << Header.BaseName << ".h\"\n#endif\n"
			<< "#define " << Guard << "\n\n";
		for (const FEnumDecl& Enum : Header.Enums)
		{
			GenerateEnum(Enum, Body, EnumStructRegistrations, GeneratedHeader);
		}
		for (const FClassDecl& Struct : Header.Structs)
		{
			GenerateStruct(Struct, Body, EnumStructRegistrations, GeneratedHeader);
		}
		for (const FDelegateDecl& Delegate : Header.Delegates)
		{
			GenerateDelegate(Delegate, Body, GeneratedHeader);
		}
		for (const FClassDecl& Class : Header.Classes)
		{
			GenerateClass(Class, Body, Names, ClassRegistrations, GeneratedHeader);
		}
		if (Error)
		{
			return Error;
		}
		GeneratedHeader << "#undef CURRENT_FILE_ID\n#define CURRENT_FILE_ID " << FileId << "\n";
		OutHeader = GeneratedHeader.Str();

		FWriter Source;
		Source << "// Generated by the header tool from " << Header.BaseName << ".h. Do not edit.\n"
			<< "#include \"" << Header.Path << "\"\n#include \"UObject/GeneratedCppIncludes.h\"\n#include \"UObject/NoExportTypes.h\"\n#include <cstddef>\n\n"
			<< "#pragma GCC diagnostic ignored \"-Winvalid-offsetof\"\n\n"
			<< "UPackage* " << PackageFunc() << "();\n"
			<< "static __attribute__((unused)) UObject* Z_PackageOuter() { return " << PackageFunc() << "(); }\n"
			<< ForwardDeclarations.Str() << Declarations.Str() << "\n"
			<< "// Static registrations, in the order the engine queues them.\n"
			<< EnumStructRegistrations.Str() << Names.Str() << ClassRegistrations.Str() << "\n"
			<< Body.Str();
		OutSource = Source.Str();
		return std::nullopt;
	}
}

std::optional<FHeaderError> RegisterModuleTypes(FModuleDecls& Module, FTypeRegistry& Registry)
{
	for (FHeaderDecls& Header : Module.Headers)
	{
		for (const FEnumDecl& Enum : Header.Enums)
		{
			Registry.AddEnum(Enum, Module.Module);
		}
		for (const FClassDecl& Struct : Header.Structs)
		{
			Registry.AddStruct(Struct.Name, Module.Module);
		}
		for (const FDelegateDecl& Delegate : Header.Delegates)
		{
			Registry.AddDelegate(Delegate.Name, Module.Module);
		}
	}
	// Class flags derive from the base's, so bases are resolved first, wherever they are declared.
	std::vector<std::pair<const FHeaderDecls*, const FClassDecl*>> Pending;
	for (const FHeaderDecls& Header : Module.Headers)
	{
		for (const FClassDecl& Class : Header.Classes)
		{
			Pending.push_back({&Header, &Class});
		}
	}
	std::vector<const FClassDecl*> Resolved;
	while (!Pending.empty())
	{
		bool bProgress = false;
		for (auto It = Pending.begin(); It != Pending.end();)
		{
			const FClassDecl& Class = *It->second;
			const FKnownClass* Super = Registry.FindClass(Class.SuperName);
			bool bSuperPending = false;
			for (const auto& Other : Pending)
			{
				bSuperPending = bSuperPending || Other.second->Name == Class.SuperName;
			}
			if (!Super || bSuperPending)
			{
				++It;
				continue;
			}
			uint32_t Flags = CLASS_Native | (Super->Flags & CLASS_Inherit);
			if (!Class.ApiMacro.empty()) Flags |= CLASS_RequiredAPI;
			const FSpecifierList& S = Class.Specifiers;
			if (S.Has("Abstract")) Flags |= CLASS_Abstract;
			if (S.Has("Transient")) Flags |= CLASS_Transient;
			if (S.Has("NotPlaceable")) Flags |= CLASS_NotPlaceable;
			if (S.Has("Placeable")) Flags &= ~CLASS_NotPlaceable;
			if (S.Has("DefaultToInstanced")) Flags |= CLASS_DefaultToInstanced;
			if (S.Has("EditInlineNew")) Flags |= CLASS_EditInlineNew;
			if (S.Has("DefaultConfig")) Flags |= CLASS_DefaultConfig;
			if (S.Has("PerObjectConfig")) Flags |= CLASS_PerObjectConfig;
			if (S.Has("MinimalAPI")) Flags |= CLASS_MinimalAPI;
			if (S.Has("Const")) Flags |= CLASS_Const;
			if (S.Has("Deprecated")) Flags |= CLASS_Deprecated;
			for (const FPropertyDecl& Property : Class.Properties)
			{
				if (Property.Specifiers.Has("Config") || Property.Specifiers.Has("GlobalConfig")) Flags |= CLASS_Config;
			}
			const FSpecifier* Config = S.Find("Config");
			Registry.AddClass(Class.Name, FKnownClass{Class.SuperName, Flags, Config ? Config->Value : Super->ConfigName});
			Resolved.push_back(&Class);
			It = Pending.erase(It);
			bProgress = true;
		}
		if (!bProgress)
		{
			const FClassDecl& Class = *Pending.front().second;
			return FHeaderError{Pending.front().first->Path, Class.Line, "unknown base class '" + Class.SuperName + "' of '" + Class.Name + "'"};
		}
	}
	// Instanced references need every class's own flags first (a property may refer to a class declared
	// later); bases come before derived classes in Resolved, so the inherited bit is already final.
	for (const FClassDecl* Class : Resolved)
	{
		FKnownClass Known = *Registry.FindClass(Class->Name);
		const FKnownClass* Super = Registry.FindClass(Class->SuperName);
		Known.Flags |= Super->Flags & CLASS_HasInstancedReference;
		for (const FPropertyDecl& Property : Class->Properties)
		{
			if (IsInstancedProperty(Property, Registry)) Known.Flags |= CLASS_HasInstancedReference;
		}
		Registry.AddClass(Class->Name, Known);
	}
	return std::nullopt;
}

std::optional<FHeaderError> GenerateModule(const FModuleDecls& Module, const FTypeRegistry& Registry, const std::string& IncludeDir,
	const std::string& SourceDir, std::vector<FGeneratedFile>& OutFiles)
{
	std::vector<std::string> DelegateConstructs;
	for (const FHeaderDecls& Header : Module.Headers)
	{
		std::string GeneratedHeader, GeneratedSource;
		FHeaderGenerator Generator(Module, Registry, Header);
		if (auto Error = Generator.Generate(GeneratedHeader, GeneratedSource))
		{
			return Error;
		}
		OutFiles.push_back({IncludeDir + "/" + Header.BaseName + ".generated.h", GeneratedHeader});
		OutFiles.push_back({SourceDir + "/" + Header.BaseName + ".gen.cpp", GeneratedSource});
		for (const FDelegateDecl& Delegate : Header.Delegates)
		{
			DelegateConstructs.push_back("Z_Construct_UDelegateFunction_" + Module.Module + "_" + WithoutPrefix(Delegate.Name) + "__DelegateSignature");
		}
	}
	FWriter Init;
	const std::string PackageFunc = "Z_Construct_UPackage__Script_" + Module.Module;
	Init << "// Generated by the header tool: the package of module " << Module.Module << ". Do not edit.\n"
		<< "#include \"UObject/GeneratedCppIncludes.h\"\n\n";
	for (const std::string& Construct : DelegateConstructs)
	{
		Init << "UFunction* " << Construct << "();\n";
	}
	Init << "UPackage* " << PackageFunc << "()\n{\n\tstatic UPackage* ReturnPackage = nullptr;\n\tif (!ReturnPackage)\n\t{\n";
	if (!DelegateConstructs.empty())
	{
		Init << "\t\tstatic UFunction* (*const SingletonFuncArray[])() = {";
		for (size_t Index = 0; Index < DelegateConstructs.size(); ++Index)
		{
			Init << (Index ? ", " : " ") << "&" << DelegateConstructs[Index];
		}
		Init << " };\n";
	}
	Init << "\t\tstatic const UE4CodeGen_Private::FPackageParams PackageParams = { \"/Script/" << Module.Module << "\", "
		<< (DelegateConstructs.empty() ? "nullptr" : "SingletonFuncArray") << ", " << DelegateConstructs.size() << ", PKG_CompiledIn };\n"
		<< "\t\tUE4CodeGen_Private::ConstructUPackage(ReturnPackage, PackageParams);\n\t}\n\treturn ReturnPackage;\n}\n";
	OutFiles.push_back({SourceDir + "/" + Module.Module + ".init.gen.cpp", Init.Str()});
	return std::nullopt;
}
