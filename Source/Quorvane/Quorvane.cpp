// Registers Quorvane as the executable's primary game module and gives the executable its project name.
#include "Quorvane.h"
#include "Modules/ModuleManager.h"

IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, Quorvane, "Quorvane");
