// The constants character movement shares between its files: the engine's own values for floor
// distances, tick times and thresholds.
#pragma once

#include "CoreMinimal.h"

namespace CharacterMovementConstants
{
// Steps shorter than this are not simulated.
constexpr float MIN_TICK_TIME = 1e-6f;
// The floor is kept between these distances (cm) below the capsule, so that walking never sweeps
// against the floor it stands on.
constexpr float MIN_FLOOR_DIST = 1.9f;
constexpr float MAX_FLOOR_DIST = 2.4f;
// Below this speed (cm/s) braking stops the character outright.
constexpr float BRAKE_TO_STOP_VELOCITY = 10.f;
// Floor hits this close (cm) to the capsule's radius are at its side, not under it.
constexpr float SWEEP_EDGE_REJECT_DISTANCE = 0.15f;
// Normals with less Z than this count as vertical.
constexpr float VERTICAL_SLOPE_NORMAL_Z = 0.001f;
// Speed (cm/s) past which falling stops accelerating.
constexpr float TerminalVelocity = 4000.f;
// Braking is integrated in steps of at most this many seconds.
constexpr float BrakingSubStepTime = 1.f / 33.f;
} // namespace CharacterMovementConstants
