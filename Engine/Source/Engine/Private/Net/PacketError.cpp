// Names of packet rejection reasons.
#include "Net/PacketError.h"

// Maps a rejection reason to a constant string, such as for a log line. Every enumerator has a
// case and there is no default, so compilers that check enum switches can report a missing name.
// Count and values outside the enum give "Unknown".
const char* GetPacketErrorName(EPacketError Error)
{
	switch (Error)
	{
	case EPacketError::None: return "None";
	case EPacketError::PastEnd: return "PastEnd";
	case EPacketError::BadBool: return "BadBool";
	case EPacketError::OutOfRange: return "OutOfRange";
	case EPacketError::TooLong: return "TooLong";
	case EPacketError::BadLength: return "BadLength";
	case EPacketError::BadPackedInt: return "BadPackedInt";
	case EPacketError::BadUtf8: return "BadUtf8";
	case EPacketError::BadMagic: return "BadMagic";
	case EPacketError::BadVersion: return "BadVersion";
	case EPacketError::UnknownKind: return "UnknownKind";
	case EPacketError::Duplicate: return "Duplicate";
	case EPacketError::OutOfWindow: return "OutOfWindow";
	case EPacketError::TrailingBytes: return "TrailingBytes";
	case EPacketError::Count: break;
	}
	return "Unknown";
}
