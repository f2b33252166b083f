// Test entry point shared by every suite: the engine starts before any test runs, as it would before
// any game code.
#include <gtest/gtest.h>
#include "Engine/EngineStartup.h"

int main(int argc, char** argv)
{
	testing::InitGoogleTest(&argc, argv);
	FEngineStartup::Start();
	return RUN_ALL_TESTS();
}
