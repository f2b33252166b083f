// The header tool on small annotated headers: what each must produce, and one clear error with file and
// line for a header it cannot read.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace
{
	struct FToolRun
	{
		int ExitCode = -1;
		std::string Output;
		std::string GeneratedHeader;
		std::string GeneratedSource;
	};

	std::string ReadAll(const std::filesystem::path& Path)
	{
		// A file that can't be opened gives an empty string, so output that wasn't generated shows
		// up as missing fragments.
		std::ifstream File(Path);
		std::stringstream Text;
		Text << File.rdbuf();
		return Text.str();
	}

	// Runs the tool over one header named Test.h in a folder of its own.
	FToolRun RunHeaderTool(const std::string& HeaderText)
	{
		const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
		// In parameterised tests both names contain slashes, so this becomes nested folders with
		// one leaf per case. Cases running in parallel don't share files as long as their names
		// differ.
		const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("QuorvaneHeaderTool_" + std::string(Info->test_suite_name()) + "_" + Info->name());
		// Clears what an earlier run left, or an old generated file could satisfy the checks after
		// the tool failed to write a new one.
		std::filesystem::remove_all(Dir);
		std::filesystem::create_directories(Dir);
		const std::filesystem::path Header = Dir / "Test.h";
		// The stream is a temporary that closes at the end of the statement, so the text is
		// written out before the tool starts; the same goes for the list below.
		std::ofstream(Header) << HeaderText;
		std::ofstream(Dir / "Headers.txt") << Header.string() << "\n";
		// The pipe carries standard output only, so standard error is joined to it; otherwise
		// messages written there would be missing from Output.
		const std::string Command = std::string(QUORVANE_HEADER_TOOL) + " --module Test --api TEST_API --inc " + (Dir / "Inc").string() + " --src " + (Dir / "Src").string()
			+ " --headers " + (Dir / "Headers.txt").string() + " 2>&1";
		FToolRun Run;
		FILE* Pipe = popen(Command.c_str(), "r");
		char Buffer[512];
		while (Pipe && fgets(Buffer, sizeof(Buffer), Pipe))
		{
			Run.Output += Buffer;
		}
		// Closing the pipe waits for the tool to end, so the generated files are read only after
		// it has finished. A tool killed by a signal, or a pipe that didn't open, gives the exit
		// code -1.
		const int Status = Pipe ? pclose(Pipe) : -1;
		Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
		Run.GeneratedHeader = ReadAll(Dir / "Inc" / "Test.generated.h");
		Run.GeneratedSource = ReadAll(Dir / "Src" / "Test.gen.cpp");
		return Run;
	}

	const char* const Preamble = "#pragma once\n#include \"CoreMinimal.h\"\n#include \"Test.generated.h\"\n";
}

struct FGeneratedCase
{
	const char* Name;
	const char* Body;
	// Fragments that must occur somewhere in the generated text, matched character for character
	// including spaces and line breaks; an empty list checks nothing.
	std::vector<const char*> InHeader;
	std::vector<const char*> InSource;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of the case
// type; without it a failing parameter is printed as raw bytes.
void PrintTo(const FGeneratedCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

class HeaderToolOutput : public testing::TestWithParam<FGeneratedCase>
{
};

TEST_P(HeaderToolOutput, ProducesTheExpectedCode)
{
	const FGeneratedCase& Case = GetParam();
	const FToolRun Run = RunHeaderTool(std::string(Preamble) + Case.Body);
	// Asserted, so a failed run reports the tool's message once instead of a missing fragment for
	// each entry.
	ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
	for (const char* Fragment : Case.InHeader)
	{
		EXPECT_NE(Run.GeneratedHeader.find(Fragment), std::string::npos) << "missing in header: " << Fragment << "\n" << Run.GeneratedHeader;
	}
	for (const char* Fragment : Case.InSource)
	{
		EXPECT_NE(Run.GeneratedSource.find(Fragment), std::string::npos) << "missing in source: " << Fragment << "\n" << Run.GeneratedSource;
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, HeaderToolOutput, testing::Values(
	FGeneratedCase{"ClassDerivesFlagsFromItsBase",
		"UCLASS()\nclass TEST_API UThing : public UObject\n{\n\tGENERATED_BODY()\n};\n",
		{"#define Test_Test_h_7_GENERATED_BODY", "DECLARE_CLASS(UThing, UObject, 0x00100080u, TEXT(\"/Script/Test\"), TEST_API)", "#define CURRENT_FILE_ID Test_Test_h",
			"DEFINE_DEFAULT_CONSTRUCTOR_CALL(UThing)"},
		{"IMPLEMENT_CLASS(UThing,", "FCompiledInDefer Z_CompiledInDefer_UClass_UThing("}},
	FGeneratedCase{"ConfigPropertyMakesAConfigClassThatCarriesItsName",
		"UCLASS(config=Game)\nclass UConfigured : public UObject\n{\n\tGENERATED_BODY()\npublic:\n\tUConfigured(const FObjectInitializer& ObjectInitializer);\n\tUPROPERTY(config) float Setting;\n};\n",
		{"DECLARE_CLASS(UConfigured, UObject, 0x00000084u", "NO_API)", "static const TCHAR* StaticConfigName() { return TEXT(\"Game\"); }",
			"DEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL(UConfigured)"},
		{"\"Setting\", UE4CodeGen_Private::EPropertyKind::Float, 0x0010000000004000ull", "\"Game\", (EClassFlags)0x00000084u"}},
	FGeneratedCase{"RemoteCallsDeclareTheirBodiesInReverseOrder",
		"UCLASS()\nclass UCaller : public UObject\n{\n\tGENERATED_BODY()\npublic:\n"
		"\tUFUNCTION(Server, Unreliable, WithValidation) void ServerFirst(float A);\n"
		"\tUFUNCTION(Client, Reliable) void ClientSecond(float B);\n};\n",
		{"virtual void ClientSecond_Implementation(float B); \\\n\tvirtual bool ServerFirst_Validate(float A); \\\n\tvirtual void ServerFirst_Implementation(float A);",
			"DECLARE_FUNCTION(execServerFirst);"},
		{"static FName NAME_UCaller_ClientSecond = UE4CodeGen_Private::RegisterNameConstant(TEXT(\"ClientSecond\"));\nstatic FName NAME_UCaller_ServerFirst",
			"RPC_ValidateFailed(TEXT(\"ServerFirst_Validate\"));", "P_THIS->ServerFirst_Implementation(Parms.A);",
			"ProcessEvent(FindFunctionChecked(NAME_UCaller_ServerFirst), &Parms);", "(EFunctionFlags)0x80220c40u", "(EFunctionFlags)0x01020cc0u"}},
	FGeneratedCase{"BlueprintEventHasAnEntryPointButNoThunk",
		"UCLASS()\nclass UEvents : public UObject\n{\n\tGENERATED_BODY()\nprotected:\n\tUFUNCTION(BlueprintImplementableEvent) void OnThing(const TArray<int32>& Values);\n};\n",
		{},
		{"struct Events_eventOnThing_Parms\n{\n\tTArray<int32> Values;\n};", "void UEvents::OnThing(const TArray<int32>& Values)", "Parms.Values = Values;",
			"(EFunctionFlags)0x08080800u"}},
	FGeneratedCase{"StructWithBitfieldEnumAndArray",
		"UENUM()\nenum class EMode : uint8 { A = 0, B = 4 UMETA(DisplayName=\"Bee\") };\n"
		"USTRUCT(BlueprintType)\nstruct FRecord\n{\n\tGENERATED_BODY()\n\tUPROPERTY(BlueprintReadOnly) uint32 bFlag : 1;\n\tUPROPERTY() EMode Mode;\n\tUPROPERTY() TArray<FName> Names;\n\tfloat Hidden;\n};\n",
		{"#define Test_Test_h_9_GENERATED_BODY", "static class UScriptStruct* StaticStruct();", "template<> TEST_API UEnum* StaticEnum<EMode>();"},
		{"{ \"EMode::A\", int64(EMode::A) }, { \"EMode::B\", int64(EMode::B) }", "static __attribute__((no_sanitize(\"undefined\"))) void SetBit_bFlag(void* Obj) { static_cast<FRecord*>(Obj)->bFlag = 1; }",
			"EPropertyKind::Enum", "\"UnderlyingType\", UE4CodeGen_Private::EPropertyKind::Byte", "\"Names\", UE4CodeGen_Private::EPropertyKind::Array",
			"FCompiledInDeferStructOps Z_CompiledInDeferStructOps_FRecord(TEXT(\"Record\")"}},
	FGeneratedCase{"NamespacedEnumAndFixedArrayInTheSameHeader",
		"UENUM()\nnamespace EKind { enum Type { First, Second }; }\n"
		"USTRUCT()\nstruct FHolder\n{\n\tGENERATED_BODY()\n\tUPROPERTY() TEnumAsByte<EKind::Type> Kind;\n\tUPROPERTY() float Values[3];\n};\n",
		{},
		{"template<> UEnum* StaticEnum<EKind::Type>();\nstatic UEnum* Z_StaticEnum_EKind_Type() { return StaticEnum<EKind::Type>(); }",
			"{ \"EKind::First\", int64(EKind::First) }", "offsetof(FHolder, Values), 3, TPropertyTypeOps<typename std::remove_extent<decltype(FHolder::Values)>::type>::Get()"}},
	FGeneratedCase{"DelegateSignature",
		"DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnValue, float, Value);\n",
		{"#define Test_Test_h_4_DELEGATE", "class FOnValue : public FMulticastScriptDelegate", "void Broadcast(float Value) const"},
		{"\"OnValue__DelegateSignature\"", "(EFunctionFlags)0x00130000u, true"}}
), [](const testing::TestParamInfo<FGeneratedCase>& Info) { return std::string(Info.param.Name); });

struct FErrorCase
{
	const char* Name;
	const char* Body;
	// Counted from the top of the whole header, including the three lines of Preamble.
	int Line;
	const char* Message;
};

void PrintTo(const FErrorCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

class HeaderToolError : public testing::TestWithParam<FErrorCase>
{
};

TEST_P(HeaderToolError, StopsWithFileAndLine)
{
	const FErrorCase& Case = GetParam();
	const FToolRun Run = RunHeaderTool(std::string(Preamble) + Case.Body);
	// A bad header must end in a regular exit with 1; a crash by signal would come out as -1 and
	// fail here.
	EXPECT_EQ(Run.ExitCode, 1);
	const std::string Expected = "Test.h:" + std::to_string(Case.Line) + ": error: ";
	EXPECT_NE(Run.Output.find(Expected), std::string::npos) << Run.Output;
	EXPECT_NE(Run.Output.find(Case.Message), std::string::npos) << Run.Output;
	// One error, not a cascade.
	EXPECT_EQ(std::count(Run.Output.begin(), Run.Output.end(), '\n'), 1) << Run.Output;
}

INSTANTIATE_TEST_SUITE_P(Cases, HeaderToolError, testing::Values(
	FErrorCase{"MissingGeneratedBody", "UCLASS()\nclass UNoBody : public UObject\n{\n};\n", 5, "has no GENERATED_BODY()"},
	FErrorCase{"PropertyOutsideAClass", "\n\nUPROPERTY() float Loose;\n", 6, "UPROPERTY outside of a UCLASS or USTRUCT"},
	FErrorCase{"UnknownPropertyType", "UCLASS()\nclass UOdd : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY() std::vector<int> Values;\n};\n", 8, "unrecognized type"},
	FErrorCase{"StructWithoutPrefix", "USTRUCT()\nstruct Record\n{\n\tGENERATED_BODY()\n};\n", 5, "invalid prefix"},
	FErrorCase{"UnterminatedClass", "UCLASS()\nclass UOpen : public UObject\n{\n\tGENERATED_BODY()\n", 5, "unterminated body of UOpen"},
	FErrorCase{"UnknownBase", "UCLASS()\nclass UOrphan : public UNowhere\n{\n\tGENERATED_BODY()\n};\n", 5, "unknown base class 'UNowhere'"},
	FErrorCase{"UnnamedParameter", "UCLASS()\nclass UCalls : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION() void Take(float);\n};\n", 8, "needs a name"}
), [](const testing::TestParamInfo<FErrorCase>& Info) { return std::string(Info.param.Name); });
