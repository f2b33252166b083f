// A message as the layer above a connection sends and receives it.
#pragma once

#include "HAL/Platform.h"

#include <vector>

struct FNetMessage
{
	// Defined by the layer above; the connection only carries it.
	uint8 Kind = 0;
	bool bReliable = false;
	std::vector<uint8> Payload;
};
