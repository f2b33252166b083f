// The module manager with modules statically linked into this test program.
#include "CoreMinimal.h"
#include "Misc/App.h"
#include "Misc/StaticRegistrationLog.h"
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
	// These counters cover the whole process and are not reset. Tests save the value on entry and
	// compare differences.
	int32 GConstructions = 0;
	int32 GStartups = 0;
	// Both logging modules write to this one list, so it records the order of callbacks across
	// modules.
	TArray<FString> GLifecycle;

	class FCoreTestModule : public IModuleInterface
	{
	public:
		FCoreTestModule() { ++GConstructions; }
		void StartupModule() override { ++GStartups; }
		void PreUnloadCallback() override { GLifecycle.Add(TEXT("PreUnload First")); }
		void ShutdownModule() override { GLifecycle.Add(TEXT("Shutdown First")); }
	};

	class FCoreTestSecondModule : public FDefaultModuleImpl
	{
	public:
		void PreUnloadCallback() override { GLifecycle.Add(TEXT("PreUnload Second")); }
		void ShutdownModule() override { GLifecycle.Add(TEXT("Shutdown Second")); }
	};

	// Refuses automatic shutdown, which makes UnloadModulesAtShutdown leave it loaded.
	class FCoreTestPinnedModule : public FDefaultModuleImpl
	{
	public:
		bool SupportsAutomaticShutdown() override { return false; }
	};
}

// Each macro ties a class to a module name and registers it during static initialization, so the
// names are known before any test runs. The game variant is what makes IsGameModule answer true.
IMPLEMENT_MODULE(FCoreTestModule, CoreTestModule)
IMPLEMENT_MODULE(FCoreTestSecondModule, CoreTestSecondModule)
IMPLEMENT_MODULE(FCoreTestPinnedModule, CoreTestPinnedModule)
IMPLEMENT_GAME_MODULE(FDefaultGameModuleImpl, CoreTestGameModule)

TEST(ModuleManager, StaticallyLinkedModulesRegisterBeforeMain)
{
	const auto& Entries = FStaticRegistrationLog::GetEntries();
	// Scans the log for an entry whose kind is "Module" and whose name matches. The log can hold
	// other kinds of registration, so both parts are compared.
	const auto Has = [&Entries](const char* Name) {
		for (const auto& Entry : Entries)
		{
			if (Entry.first == "Module" && Entry.second == Name)
			{
				return true;
			}
		}
		return false;
	};
	EXPECT_TRUE(Has("CoreTestModule"));
	EXPECT_TRUE(Has("CoreTestGameModule"));
	EXPECT_TRUE(FModuleManager::Get().ModuleExists(TEXT("CoreTestModule")));
	EXPECT_FALSE(FModuleManager::Get().ModuleExists(TEXT("CoreTestNoSuchModule")));
	// Loading an unknown name returns null, so callers of LoadModule must check the result.
	EXPECT_EQ(FModuleManager::Get().LoadModule(FName(TEXT("CoreTestNoSuchModule"))), nullptr);
}

TEST(ModuleManager, LoadsOnceAndAnswersWhetherItIsAGameModule)
{
	FModuleManager& Manager = FModuleManager::Get();
	const FName Name(TEXT("CoreTestModule"));
	const int32 ConstructionsBefore = GConstructions;
	const int32 StartupsBefore = GStartups;

	// The counts below rise by exactly one only if the module is not yet loaded on entry. Later
	// requests for the same name must return this object without constructing it or starting it
	// again.
	IModuleInterface* Module = Manager.LoadModule(Name);
	ASSERT_NE(Module, nullptr);
	EXPECT_EQ(Manager.LoadModule(Name), Module);
	EXPECT_EQ(&FModuleManager::LoadModuleChecked<FCoreTestModule>(Name), Module);
	EXPECT_EQ(GConstructions, ConstructionsBefore + 1);
	EXPECT_EQ(GStartups, StartupsBefore + 1);
	EXPECT_TRUE(Manager.IsModuleLoaded(Name));
	EXPECT_EQ(FModuleManager::GetModulePtr<FCoreTestModule>(Name), Module);
	EXPECT_FALSE(Module->IsGameModule());
	EXPECT_TRUE(Module->SupportsDynamicReloading());
	EXPECT_TRUE(Manager.LoadModuleChecked(FName(TEXT("CoreTestGameModule"))).IsGameModule());

	EXPECT_TRUE(Manager.UnloadModule(Name));
	EXPECT_FALSE(Manager.IsModuleLoaded(Name));
	EXPECT_EQ(Manager.GetModule(Name), nullptr);
	// A second unload finds nothing loaded and reports false.
	EXPECT_FALSE(Manager.UnloadModule(Name));
	// Loading again makes a fresh module object.
	ASSERT_NE(Manager.LoadModule(Name), nullptr);
	EXPECT_EQ(GConstructions, ConstructionsBefore + 2);
}

TEST(ModuleManager, ShutsDownNewestFirstAfterEveryPreUnload)
{
	FModuleManager& Manager = FModuleManager::Get();
	// The previous test can leave CoreTestModule loaded. Unloading both first makes the loads
	// below set a known order, and the results are ignored because either module may be absent.
	Manager.UnloadModule(FName(TEXT("CoreTestModule")));
	Manager.UnloadModule(FName(TEXT("CoreTestSecondModule")));
	ASSERT_NE(Manager.LoadModule(FName(TEXT("CoreTestModule"))), nullptr);
	ASSERT_NE(Manager.LoadModule(FName(TEXT("CoreTestSecondModule"))), nullptr);
	ASSERT_NE(Manager.LoadModule(FName(TEXT("CoreTestPinnedModule"))), nullptr);
	// Clears the log after the loads, so that callbacks from the unloads above cannot mix with
	// those of the shutdown.
	GLifecycle.Reset();

	// Shutdown makes two passes, both from newest to oldest. Every PreUnloadCallback runs before
	// the first ShutdownModule, so a module is still running while the others prepare to unload.
	Manager.UnloadModulesAtShutdown();
	EXPECT_EQ(GLifecycle, (TArray<FString>{ TEXT("PreUnload Second"), TEXT("PreUnload First"), TEXT("Shutdown Second"), TEXT("Shutdown First") }));
	EXPECT_FALSE(Manager.IsModuleLoaded(FName(TEXT("CoreTestModule"))));
	EXPECT_TRUE(Manager.IsModuleLoaded(FName(TEXT("CoreTestPinnedModule"))));
}

TEST(App, ProjectNameCanBeSetAndIsTruncatedToFit)
{
	// The project name is global to the process. An FString copy keeps the old text while the name
	// changes, and the last line puts it back for other tests.
	const FString Saved(FApp::GetProjectName());
	FApp::SetProjectName(TEXT("CoreTestProject"));
	EXPECT_TRUE(FString(FApp::GetProjectName()) == TEXT("CoreTestProject"));
	EXPECT_TRUE(FApp::HasProjectName());
	const FString Long = FString::ChrN(100, TEXT('p'));
	// Of the 100 characters, 63 are kept. A longer name is cut without an error.
	FApp::SetProjectName(*Long);
	EXPECT_EQ(FCString::Strlen(FApp::GetProjectName()), 63);
	FApp::SetProjectName(*Saved);
}
