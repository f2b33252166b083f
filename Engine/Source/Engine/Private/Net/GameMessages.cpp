// Writing and reading the fixed fields of the game's messages.
#include "Net/GameMessages.h"
#include "Engine/EngineTypes.h"

#include <cmath>

namespace
{
	// Steps of 0.01 for locations and 0.1 for velocities: 1.25 travels as 125 and a speed of 3.5
	// as 35. The writer and reader of a field must use the same scale.
	constexpr float LocationScale = 100.f;
	constexpr float VelocityScale = 10.f;

	// Zero is not caught here, but ReadNetId refuses it at the other end, so callers must pass an
	// id that has been assigned.
	void WriteNetId(FPacketWriter& Writer, uint32 NetId)
	{
		Writer.WritePackedUInt(NetId);
	}

	uint32 ReadNetId(FPacketReader& Reader)
	{
		const uint32 NetId = static_cast<uint32>(Reader.ReadPackedUInt(MaxNetId));
		// Zero names no actor. Testing for an earlier error first keeps the original cause from
		// being replaced by OutOfRange.
		if (!Reader.IsError() && NetId == 0)
		{
			Reader.SetError(EPacketError::OutOfRange);
		}
		return NetId;
	}

	void WriteRawVector(FPacketWriter& Writer, const FVector& V)
	{
		Writer.WriteFloat(V.X);
		Writer.WriteFloat(V.Y);
		Writer.WriteFloat(V.Z);
	}

	// Places must be finite: one NaN would spread through every later physics step.
	FVector ReadFiniteVector(FPacketReader& Reader)
	{
		FVector V;
		// One statement for each axis fixes the order of the reads; as arguments of one
		// constructor call, C++ would leave that order open.
		V.X = Reader.ReadFloat();
		V.Y = Reader.ReadFloat();
		V.Z = Reader.ReadFloat();
		if (!Reader.IsError() && !(std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z)))
		{
			Reader.SetError(EPacketError::OutOfRange);
		}
		return V;
	}

	void WriteRawRotator(FPacketWriter& Writer, const FRotator& R)
	{
		Writer.WriteFloat(R.Pitch);
		Writer.WriteFloat(R.Yaw);
		Writer.WriteFloat(R.Roll);
	}

	FRotator ReadFiniteRotator(FPacketReader& Reader)
	{
		// X, Y and Z stand for pitch, yaw and roll here, in the order WriteRawRotator sends them,
		// and get the same finite test.
		const FVector V = ReadFiniteVector(Reader);
		return FRotator(V.X, V.Y, V.Z);
	}

	void WriteQuantizedVector(FPacketWriter& Writer, const FVector& V, float Scale)
	{
		Writer.WriteQuantizedFloat(V.X, Scale);
		Writer.WriteQuantizedFloat(V.Y, Scale);
		Writer.WriteQuantizedFloat(V.Z, Scale);
	}

	FVector ReadQuantizedVector(FPacketReader& Reader, float Scale)
	{
		FVector V;
		V.X = Reader.ReadQuantizedFloat(Scale);
		V.Y = Reader.ReadQuantizedFloat(Scale);
		V.Z = Reader.ReadQuantizedFloat(Scale);
		return V;
	}

	// Closes a complete message: bytes left over make it fail, so a longer or different layout is
	// not taken for this one. Readers do not stop at the first bad field; an error set anywhere
	// before this comes out as false, and Out must then not be used.
	bool EndOfMessage(FPacketReader& Reader)
	{
		if (!Reader.IsError() && !Reader.IsAtEnd())
		{
			Reader.SetError(EPacketError::TrailingBytes);
		}
		return !Reader.IsError();
	}
}

const char* GetNetMessageKindName(ENetMessageKind Kind)
{
	switch (Kind)
	{
	case ENetMessageKind::Join: return "Join";
	case ENetMessageKind::Leave: return "Leave";
	case ENetMessageKind::KeepAlive: return "KeepAlive";
	case ENetMessageKind::ActorOpen: return "ActorOpen";
	case ENetMessageKind::ActorClose: return "ActorClose";
	case ENetMessageKind::ActorProperties: return "ActorProperties";
	case ENetMessageKind::ActorMovement: return "ActorMovement";
	case ENetMessageKind::RemoteCall: return "RemoteCall";
	// Listed without a default case, so a compiler can warn when a new kind has no name. Values
	// outside the enum also reach the fallback below.
	case ENetMessageKind::Count: break;
	}
	return "Unknown";
}

void WriteNetMessage(FPacketWriter& Writer, const FNetJoinMessage& Message)
{
	Writer.WriteUInt8(Message.ProtocolVersion);
}

bool ReadNetMessage(FPacketReader& Reader, FNetJoinMessage& Out)
{
	// Only read, not compared: whether the version is acceptable is left to the caller.
	Out.ProtocolVersion = Reader.ReadUInt8();
	return EndOfMessage(Reader);
}

void WriteNetMessage(FPacketWriter& Writer, const FNetActorOpenMessage& Message)
{
	WriteNetId(Writer, Message.NetId);
	Writer.WriteString(Message.ClassPath, MaxNetClassPathBytes);
	WriteRawVector(Writer, Message.Location);
	WriteRawRotator(Writer, Message.Rotation);
	// Only the two proxy roles and what lies between them can be sent; authority is outside the
	// range.
	Writer.WriteIntInRange(Message.Role, ROLE_SimulatedProxy, ROLE_AutonomousProxy);
	Writer.WriteBool(Message.bNetStartup);
	// The name is on the wire only when the flag is set, so the flag must be written first for the
	// reader to know whether to expect it.
	if (Message.bNetStartup)
	{
		Writer.WriteString(Message.StartupName, MaxNetClassPathBytes);
	}
}

bool ReadNetMessage(FPacketReader& Reader, FNetActorOpenMessage& Out)
{
	Out.NetId = ReadNetId(Reader);
	Reader.ReadString(Out.ClassPath, MaxNetClassPathBytes);
	Out.Location = ReadFiniteVector(Reader);
	Out.Rotation = ReadFiniteRotator(Reader);
	Out.Role = static_cast<uint8>(Reader.ReadIntInRange(ROLE_SimulatedProxy, ROLE_AutonomousProxy));
	Out.bNetStartup = Reader.ReadBool();
	// Out may be reused from an earlier message, whose name would otherwise remain when this one
	// carries none.
	Out.StartupName.clear();
	if (Out.bNetStartup)
	{
		Reader.ReadString(Out.StartupName, MaxNetClassPathBytes);
	}
	return EndOfMessage(Reader);
}

void WriteNetMessage(FPacketWriter& Writer, const FNetActorCloseMessage& Message)
{
	WriteNetId(Writer, Message.NetId);
}

bool ReadNetMessage(FPacketReader& Reader, FNetActorCloseMessage& Out)
{
	Out.NetId = ReadNetId(Reader);
	return EndOfMessage(Reader);
}

// Writes only the start of the message; the caller must follow it with as many properties as it
// announces.
void WriteNetMessage(FPacketWriter& Writer, const FNetActorPropertiesHeader& Message)
{
	WriteNetId(Writer, Message.NetId);
	Writer.WritePackedUInt(static_cast<uint64>(Message.NumProperties));
}

bool ReadNetMessageHeader(FPacketReader& Reader, FNetActorPropertiesHeader& Out, int32 MaxProperties)
{
	Out.NetId = ReadNetId(Reader);
	// A negative limit becomes 0 before the cast, since -1 as uint64 would allow nearly any count.
	// With a limit of 0 no header can succeed, because a count of 0 is refused below.
	Out.NumProperties = static_cast<int32>(Reader.ReadPackedUInt(static_cast<uint64>(MaxProperties > 0 ? MaxProperties : 0)));
	if (!Reader.IsError() && Out.NumProperties == 0)
	{
		Reader.SetError(EPacketError::OutOfRange);
	}
	// The properties still follow, so bytes remaining are expected here and EndOfMessage is not
	// used.
	return !Reader.IsError();
}

void WriteNetMessage(FPacketWriter& Writer, const FNetActorMovementMessage& Message)
{
	WriteNetId(Writer, Message.NetId);
	// Sixteen bits, so the number after 65535 is 0, and code that compares sequences must allow
	// for the wrap.
	Writer.WriteUInt16(Message.Sequence);
	WriteQuantizedVector(Writer, Message.Location, LocationScale);
	// Each angle takes 16 bits, 65536 steps to a full turn or about 0.0055 degrees: 90 degrees
	// becomes 16384 and reads back as 90.
	Writer.WriteUInt16(FRotator::CompressAxisToShort(Message.Rotation.Pitch));
	Writer.WriteUInt16(FRotator::CompressAxisToShort(Message.Rotation.Yaw));
	Writer.WriteUInt16(FRotator::CompressAxisToShort(Message.Rotation.Roll));
	WriteQuantizedVector(Writer, Message.Velocity, VelocityScale);
	Writer.WriteUInt8(Message.PackedMovementMode);
}

bool ReadNetMessage(FPacketReader& Reader, FNetActorMovementMessage& Out)
{
	Out.NetId = ReadNetId(Reader);
	Out.Sequence = Reader.ReadUInt16();
	Out.Location = ReadQuantizedVector(Reader, LocationScale);
	Out.Rotation.Pitch = FRotator::DecompressAxisFromShort(Reader.ReadUInt16());
	Out.Rotation.Yaw = FRotator::DecompressAxisFromShort(Reader.ReadUInt16());
	Out.Rotation.Roll = FRotator::DecompressAxisFromShort(Reader.ReadUInt16());
	Out.Velocity = ReadQuantizedVector(Reader, VelocityScale);
	Out.PackedMovementMode = Reader.ReadUInt8();
	return EndOfMessage(Reader);
}

void WriteNetMessage(FPacketWriter& Writer, const FNetRemoteCallMessage& Message)
{
	WriteNetId(Writer, Message.NetId);
	Writer.WriteUInt8(Message.OwnerDepth);
	Writer.WritePackedUInt(Message.RPCId);
	Writer.WriteBytes(Message.Parms, Message.ParmsSizeBytes, MaxRemoteCallParmsBytes);
}

bool ReadNetMessage(FPacketReader& Reader, FNetRemoteCallMessage& Out)
{
	Out.NetId = ReadNetId(Reader);
	Out.OwnerDepth = Reader.ReadUInt8();
	// The limit is the largest uint16, so the cast loses nothing. Zero is refused as an id, as it
	// is for actors.
	Out.RPCId = static_cast<uint16>(Reader.ReadPackedUInt(UINT16_MAX));
	if (!Reader.IsError() && Out.RPCId == 0)
	{
		Reader.SetError(EPacketError::OutOfRange);
	}
	Reader.ReadByteView(Out.Parms, Out.ParmsSizeBytes, MaxRemoteCallParmsBytes);
	return EndOfMessage(Reader);
}

// Uses a reader of its own, so no other reader's position moves. It fits only messages that begin
// with a net id, such as the actor messages and remote calls; a join message begins with its
// version byte, which would be misread as an id. The rest of the payload is not checked.
EPacketError PeekNetId(const std::vector<uint8>& Payload, uint32& OutNetId)
{
	FPacketReader Reader(Payload.data(), static_cast<int32>(Payload.size()));
	OutNetId = ReadNetId(Reader);
	return Reader.GetError();
}
