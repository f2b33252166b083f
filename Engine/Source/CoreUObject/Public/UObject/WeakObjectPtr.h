// Weak object pointers resolve through the object array; see UObject/WeakObjectPtrTemplates.h.
#pragma once

#include "UObject/WeakObjectPtrTemplates.h"
