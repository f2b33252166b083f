// All of the engine's math types in one include.
#pragma once

#include "Math/UnrealMathUtility.h"
#include "Math/Vector2D.h"
#include "Math/Vector.h"
#include "Math/Rotator.h"
#include "Math/Quat.h"
