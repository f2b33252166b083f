// The datagram pipe under a connection: unreliable, unordered packets of bytes.
#pragma once

#include "HAL/Platform.h"

#include <vector>

// A connection talks only to this, so an in-process link and a socket are interchangeable.
// Packets may be lost, duplicated or reordered; the connection above copes with all three.
class INetTransport
{
public:
	virtual ~INetTransport() {}

	// Hands one packet to the transport; it may drop it. The bytes are copied before returning.
	virtual void SendPacket(const uint8* Data, int32 SizeBytes) = 0;

	// Takes the next packet that has arrived, if any. Out is replaced, not appended to.
	virtual bool ReceivePacket(std::vector<uint8>& Out) = 0;
};
