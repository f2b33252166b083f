// Float quantisation shared by both ends of a connection, so that sender and receiver round alike.
#pragma once

#include "HAL/Platform.h"

// Rounds Value * Scale to the nearest integer, halves away from zero, clamped to the int32 range;
// NaN gives 0. The product is formed in double, where the product of two floats is exact, so the
// result does not depend on the compiler's float evaluation.
ENGINE_API int32 QuantizeFloat(float Value, float Scale);

// Inverse of QuantizeFloat up to its rounding; a Scale of 0 or NaN gives 0.
ENGINE_API float DequantizeFloat(int32 Quantized, float Scale);
