// Shared declarations of the Quorvane game module.
#pragma once

#include "CoreMinimal.h"
