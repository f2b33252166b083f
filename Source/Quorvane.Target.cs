// Build target of the game executable.

using UnrealBuildTool;
using System.Collections.Generic;

public class QuorvaneTarget : TargetRules
{
	public QuorvaneTarget(TargetInfo Target) : base(Target)
	{
		Type = TargetType.Game;
		ExtraModuleNames.AddRange(new string[] { "Quorvane" });
	}
}
