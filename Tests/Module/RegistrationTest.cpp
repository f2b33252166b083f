// The game module's registration: module answer, project name, types found by path, class flags and
// configuration names, and the order in which static initialisation queued the registrations.
#include <gtest/gtest.h>
#include "CoreMinimal.h"
#include "CoreUObject.h"
#include "Modules/ModuleManager.h"
#include "Misc/StaticRegistrationLog.h"
#include "Kismet/KismetSystemLibrary.h"
#include "MyCharacter.h"
#include "MyCharacterMovement.h"
#include "MyPlayerController.h"
#include "MyPlayerState.h"
#include "MyGameInstance.h"
#include "PC_ReplaySpectator.h"
#include <string>
#include <utility>
#include <vector>

// These tests read back what the game module registered, through the module manager, reflection
// lookups by path, the class objects themselves and the log of static registrations. They share no
// fixture and change nothing, so they can run in any order, but registration must already be
// complete when the first one starts. Where a pointer is dereferenced later, the null check is an
// ASSERT, which ends that test at once; most other checks are EXPECTs, so one run can show several
// failures.
TEST(ModuleRegistration, PrimaryGameModuleIsAGameModule)
{
	IModuleInterface* Module = FModuleManager::Get().GetModule(FName(TEXT("Quorvane")));
	ASSERT_NE(Module, nullptr);
	EXPECT_TRUE(Module->IsGameModule());
	EXPECT_TRUE(Module->SupportsDynamicReloading());
	EXPECT_TRUE(Module->SupportsAutomaticShutdown());
}

TEST(ModuleRegistration, GameNameIsTheProjectName)
{
	EXPECT_EQ(UKismetSystemLibrary::GetGameName(), FString(TEXT("Quorvane")));

	// Content reaches it through reflection: the static function's thunk fills the return value.
	UFunction* Function = UKismetSystemLibrary::StaticClass()->FindFunctionByName(FName(TEXT("GetGameName")));
	ASSERT_NE(Function, nullptr);
	// Stands in for the parameter frame that ProcessEvent hands to the thunk. The function takes
	// no arguments, so the return value is the only member and sits at offset 0; a parameter added
	// to the function must be added here too, in declaration order.
	struct { FString ReturnValue; } Parms;
	// ProcessEvent needs an object even for a static function, and the class default object serves
	// without creating an instance.
	UKismetSystemLibrary::StaticClass()->GetDefaultObject()->ProcessEvent(Function, &Parms);
	EXPECT_EQ(Parms.ReturnValue, FString(TEXT("Quorvane")));
}

TEST(ModuleRegistration, ContentFindsTypesByPath)
{
	// A path is the script package, a dot and the type name without its C++ prefix, so
	// AMyCharacter is looked up as MyCharacter and FS_ReplayInfo as S_ReplayInfo. Enums keep their
	// E.
	const TCHAR* const Classes[] = {
		TEXT("/Script/Quorvane.MyCharacter"), TEXT("/Script/Quorvane.MyCharacterMovement"), TEXT("/Script/Quorvane.MyGameInstance"),
		TEXT("/Script/Quorvane.MyPlayerController"), TEXT("/Script/Quorvane.MyPlayerState"), TEXT("/Script/Quorvane.PC_ReplaySpectator"),
	};
	for (const TCHAR* Path : Classes)
	{
		// With a null outer the path is resolved from its package, so it has to be the full path.
		UClass* Class = FindObject<UClass>(nullptr, Path);
		ASSERT_NE(Class, nullptr) << TCHAR_TO_UTF8(Path);
		EXPECT_EQ(Class->GetPathName(), FString(Path));
	}
	// Comparing pointers shows that the lookup yields the very object StaticClass returns, not
	// merely a class with the same name.
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/Quorvane.MyCharacterMovement")), UMyCharacterMovement::StaticClass());
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/Quorvane.PC_ReplaySpectator")), APC_ReplaySpectator::StaticClass());

	const TCHAR* const Structs[] = {
		TEXT("/Script/Quorvane.S_ReplayInfo"), TEXT("/Script/Quorvane.SavedPosition"), TEXT("/Script/Quorvane.DelayedProjectileInfo"),
		TEXT("/Script/Quorvane.BufferedInput"),
	};
	for (const TCHAR* Path : Structs)
	{
		EXPECT_NE(FindObject<UScriptStruct>(nullptr, Path), nullptr) << TCHAR_TO_UTF8(Path);
	}
	EXPECT_EQ(FindObject<UScriptStruct>(nullptr, TEXT("/Script/Quorvane.S_ReplayInfo")), FS_ReplayInfo::StaticStruct());
	EXPECT_NE(FindObject<UEnum>(nullptr, TEXT("/Script/Quorvane.EBufferEnum")), nullptr);
	// The two misses differ: first an unknown name in a real package, then a real name in an
	// unknown package. Both must give null.
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/Quorvane.NoSuchClass")), nullptr);
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/NoSuchPackage.MyCharacter")), nullptr);
}

TEST(ModuleRegistration, ClassFlagsAndConfigurationNamesComeFromTheEngineBases)
{
	struct FCase
	{
		UClass* Class;
		UClass* Super;
		const TCHAR* ConfigName;
		// The expected flags after masking with Checked. A bit listed here but absent from Checked
		// would make its row fail every time, because the mask removes it from the actual value.
		uint32 Flags;
	};
	// Bits outside this mask are ignored, while bits inside it must match exactly, set or clear.
	// AMyCharacter's row leaves out CLASS_Config, so the test fails if that class gains it; no row
	// lists CLASS_Abstract, so none of the six may be abstract.
	const uint32 Checked = CLASS_Config | CLASS_Native | CLASS_RequiredAPI | CLASS_HasInstancedReference | CLASS_NotPlaceable
		| CLASS_DefaultToInstanced | CLASS_Transient | CLASS_Abstract;
	const FCase Cases[] = {
		{AMyCharacter::StaticClass(), ACharacter::StaticClass(), TEXT("Game"), CLASS_Native | CLASS_RequiredAPI | CLASS_HasInstancedReference},
		{UMyCharacterMovement::StaticClass(), UCharacterMovementComponent::StaticClass(), TEXT("Engine"),
			CLASS_Config | CLASS_Native | CLASS_DefaultToInstanced | CLASS_HasInstancedReference},
		{UMyGameInstance::StaticClass(), UGameInstance::StaticClass(), TEXT("Game"), CLASS_Transient | CLASS_Native | CLASS_RequiredAPI},
		{AMyPlayerController::StaticClass(), APlayerController::StaticClass(), TEXT("Game"),
			CLASS_Config | CLASS_Native | CLASS_NotPlaceable | CLASS_RequiredAPI | CLASS_HasInstancedReference},
		{AMyPlayerState::StaticClass(), APlayerState::StaticClass(), TEXT("Engine"),
			CLASS_Native | CLASS_NotPlaceable | CLASS_RequiredAPI | CLASS_HasInstancedReference},
		{APC_ReplaySpectator::StaticClass(), APlayerController::StaticClass(), TEXT("Game"),
			CLASS_Config | CLASS_Native | CLASS_NotPlaceable | CLASS_RequiredAPI | CLASS_HasInstancedReference},
	};
	for (const FCase& Case : Cases)
	{
		// All rows run through the same lines, so the class name is attached to any failure to
		// tell them apart.
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Class->GetName()));
		EXPECT_EQ(Case.Class->GetSuperClass(), Case.Super);
		EXPECT_EQ(Case.Class->GetConfigName(), FName(Case.ConfigName));
		EXPECT_EQ(uint32(Case.Class->ClassFlags) & Checked, Case.Flags);
		EXPECT_EQ(Case.Class->HasAnyClassFlags(CLASS_Transient), Case.Class == UMyGameInstance::StaticClass());
	}
	// Three classes carry the configuration name in their own data; the others inherit it.
	EXPECT_STREQ(TCHAR_TO_UTF8(UMyCharacterMovement::StaticConfigName()), "Engine");
	EXPECT_STREQ(TCHAR_TO_UTF8(AMyPlayerController::StaticConfigName()), "Game");
	EXPECT_STREQ(TCHAR_TO_UTF8(APC_ReplaySpectator::StaticConfigName()), "Game");
}

TEST(ModuleRegistration, RegistrationsAreQueuedInTheEngineOrder)
{
	// Kind and name of each registration, in the exact order expected. Each struct queues its
	// deferred entry and then its struct operations, each class its own entry and then the
	// deferred one, and a class's event names come just before that class. A new reflected type or
	// event belongs at its place in this sequence.
	const std::vector<std::pair<std::string, std::string>> Expected = {
		{"Module", "Quorvane"},
		{"DeferredStruct", "DelayedProjectileInfo"}, {"StructOps", "DelayedProjectileInfo"},
		{"DeferredStruct", "SavedPosition"}, {"StructOps", "SavedPosition"},
		{"Class", "MyCharacter"}, {"DeferredClass", "MyCharacter"},
		{"Class", "MyCharacterMovement"}, {"DeferredClass", "MyCharacterMovement"},
		{"DeferredStruct", "S_ReplayInfo"}, {"StructOps", "S_ReplayInfo"},
		{"Name", "BP_OnFindReplaysComplete"},
		{"Class", "MyGameInstance"}, {"DeferredClass", "MyGameInstance"},
		{"DeferredEnum", "EBufferEnum"},
		{"DeferredStruct", "BufferedInput"}, {"StructOps", "BufferedInput"},
		{"Name", "ClientReturnPing"}, {"Name", "OnDebugBuffer"}, {"Name", "OnFireBuffer"}, {"Name", "OnGrappleBuffer"},
		{"Name", "ServerBouncePing"}, {"Name", "ServerUpdatePing"},
		{"Class", "MyPlayerController"}, {"DeferredClass", "MyPlayerController"},
		{"Class", "MyPlayerState"}, {"DeferredClass", "MyPlayerState"},
		{"Class", "PC_ReplaySpectator"}, {"DeferredClass", "PC_ReplaySpectator"},
	};
	const auto& Entries = FStaticRegistrationLog::GetEntries();
	size_t Start = 0;
	// The log may hold entries from before this module, so the comparison begins at the module's
	// own entry. If that entry is absent the loop ends with Start equal to the size, which the
	// next assertion catches.
	while (Start < Entries.size() && Entries[Start] != Expected.front())
	{
		++Start;
	}
	ASSERT_LT(Start, Entries.size()) << "the module never registered";
	// Guards the iterator arithmetic below. Expected has 29 entries, so with Start at 3 the log
	// needs at least 32; with fewer, the copied range would run past the end.
	ASSERT_GE(Entries.size() - Start, Expected.size());
	const std::vector<std::pair<std::string, std::string>> Actual(Entries.begin() + std::ptrdiff_t(Start), Entries.begin() + std::ptrdiff_t(Start + Expected.size()));
	// The run must be contiguous: one extra entry in the middle shifts the rest and fails the
	// test, while entries after the run are not looked at.
	EXPECT_EQ(Actual, Expected);
}

TEST(ModuleRegistration, DelegateSignatureIsBuiltWithThePackage)
{
	UFunction* Signature = FindObject<UFunction>(nullptr, TEXT("/Script/Quorvane.NameSignature__DelegateSignature"));
	ASSERT_NE(Signature, nullptr);
	EXPECT_TRUE(Signature->IsA(UDelegateFunction::StaticClass()));
	// Compared without a mask, so any additional function flag fails the test.
	EXPECT_EQ(uint32(Signature->FunctionFlags), uint32(FUNC_MulticastDelegate | FUNC_Public | FUNC_Delegate));
	EXPECT_EQ(Signature->NumParms, 0);
	UMulticastDelegateProperty* Event = FindField<UMulticastDelegateProperty>(UMyCharacterMovement::StaticClass(), FName(TEXT("ReceivedFire")));
	ASSERT_NE(Event, nullptr);
	// The event property must refer to the same signature object that was found by path, not to an
	// equal one.
	EXPECT_EQ(Event->SignatureFunction, Signature);
	EXPECT_TRUE(Event->HasAnyPropertyFlags(CPF_BlueprintAssignable));
}
