// Build rules of the game module.

using UnrealBuildTool;

public class Quorvane : ModuleRules
{
	public Quorvane(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;

		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "Engine", "InputCore", "Json", "NetworkReplayStreaming" });
	}
}
