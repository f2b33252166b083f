// The engine's smallest include: platform types and macros, shared defines and the check macros.
#pragma once

#include "HAL/Platform.h"
#include "Misc/CoreMiscDefines.h"
#include "Misc/AssertionMacros.h"
