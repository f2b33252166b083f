// Engine-wide globals owned by Core.
#pragma once

#include "CoreTypes.h"

// The project's name. The primary game module defines it (IMPLEMENT_PRIMARY_GAME_MODULE); Core holds
// a weak, empty default so programs without a game module link too.
extern CORE_API TCHAR GInternalProjectName[64];
