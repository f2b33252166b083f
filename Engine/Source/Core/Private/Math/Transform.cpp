// The identity transform.
#include "Math/Transform.h"

const FTransform FTransform::Identity;
