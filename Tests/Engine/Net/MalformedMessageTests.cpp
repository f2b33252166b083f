// Malformed game messages sent by a client over its real connection: each one is refused by the
// server without effect and counted under its reason.
#include <gtest/gtest.h>
#include "NetTestSession.h"
#include "Net/GameMessages.h"
#include "Net/RepLayout.h"
#include "UObject/UnrealType.h"

#include <string>

namespace
{
	// Far ahead of any real move: if the server ever performs it, its time stamp shows.
	constexpr float InjectedTimeStamp = 1.0e6f;

	// Starts at -1 and adds one for each class up to the root, so a class with no super class
	// gives 0, one with two ancestors gives 2, and a null class gives -1. The test sends this
	// number as the OwnerDepth of a remote call.
	int32 ClassDepth(const UClass* Class)
	{
		int32 Depth = -1;
		for (; Class; Class = Class->GetSuperClass())
		{
			++Depth;
		}
		return Depth;
	}

	// Fills the parameter block through the function's own reflected properties and serialises it
	// with WriteRemoteCallParms, so the bytes are what a real call would carry. The time stamp is
	// the marker the test later looks for in the server's prediction data.
	std::vector<uint8> ServerMoveOldParms(UNetConnection& Connection)
	{
		UFunction* Function = ACharacter::StaticClass()->FindFunctionByName(FName(TEXT("ServerMoveOld")));
		FNetParmsBlock Parms(Function);
		*Function->FindPropertyByName(FName(TEXT("OldTimeStamp")))->ContainerPtrToValuePtr<float>(Parms.GetData()) = InjectedTimeStamp;
		*Function->FindPropertyByName(FName(TEXT("OldAccel")))->ContainerPtrToValuePtr<FVector_NetQuantize10>(Parms.GetData()) = FVector(2000.f, 0.f, 0.f);
		*Function->FindPropertyByName(FName(TEXT("OldMoveFlags")))->ContainerPtrToValuePtr<uint8>(Parms.GetData()) = 1;
		// The writer is bounded by the same limit that the "parameter length over the limit" case
		// exceeds by one.
		FPacketWriter Writer(MaxRemoteCallParmsBytes);
		WriteRemoteCallParms(Writer, Function, Parms.GetData(), Connection);
		return Writer.GetBuffer();
	}

	// Wraps parameter bytes in a complete remote call message. The ids and the bytes are taken as
	// given, which lets callers name an actor, class depth or function that a real call would not,
	// while the parameter length still matches the bytes.
	std::vector<uint8> RemoteCall(uint32 NetId, int32 OwnerDepth, uint16 RPCId, const std::vector<uint8>& Parms)
	{
		FNetRemoteCallMessage Message;
		Message.NetId = NetId;
		// Narrowed to one byte, so the depth passed in has to lie between 0 and 255.
		Message.OwnerDepth = uint8(OwnerDepth);
		Message.RPCId = RPCId;
		// Only a pointer into the caller's vector is stored. That is enough because the message is
		// written out before this function returns.
		Message.Parms = Parms.data();
		Message.ParmsSizeBytes = int32(Parms.size());
		FPacketWriter Writer(MaxMessageSizeBytes);
		WriteNetMessage(Writer, Message);
		return Writer.GetBuffer();
	}

	// ServerMove's parameters written field by field, with a bone name that is not UTF-8.
	std::vector<uint8> ServerMoveParmsWithBadName()
	{
		// The fields have to follow the order and widths of ServerMove's parameters. If an earlier
		// field were off, the reader would stop there with another reason and never reach the
		// name.
		FPacketWriter Writer(MaxRemoteCallParmsBytes);
		Writer.WriteFloat(InjectedTimeStamp);
		for (int32 Axis = 0; Axis < 6; ++Axis)
		{
			Writer.WriteQuantizedFloat(0.f, 10.f);
		}
		Writer.WriteUInt8(0);
		Writer.WriteUInt8(0);
		Writer.WriteUInt32(0);
		Writer.WritePackedUInt(0);
		// The name is a length followed by raw bytes. The length 2 is correct, so only the content
		// of the name is wrong: 0xC3 opens a two-byte UTF-8 sequence, and 0x28 is not a
		// continuation byte (0x80 to 0xBF).
		Writer.WritePackedUInt(2);
		const uint8 NotUtf8[] = {0xC3, 0x28};
		Writer.WriteRawBytes(NotUtf8, 2);
		Writer.WriteUInt8(1);
		return Writer.GetBuffer();
	}

	// One message to send and the refusal it must cause. Kind and Payload go to SendMessage as
	// they are; Reason selects the counter that has to rise by one.
	struct FMalformedCase
	{
		std::string Name;
		ENetMessageKind Kind;
		std::vector<uint8> Payload;
		ENetMessageError Reason;
		// None where the reason has no reader's reason, or where any reader's reason will do.
		EPacketError PacketError;
	};
}

// Takes one valid ServerMoveOld call, derives most bad messages from it by changing a single
// thing, and sends them one at a time from a joined client. Each must raise the server's refusal
// counters by exactly one. The valid call goes last, which shows that the refusals came from the
// changes and not from the base message.
TEST(MalformedMessage, EachIsRefusedWithoutEffectAndCountedUnderItsReason)
{
	FNetTestSession Net(41);
	FMachine& Sender = Net.AddClient();
	FMachine& Other = Net.AddClient();
	// Both clients have to be added before this call, because it sets up and starts only the
	// machines already in the list.
	Net.BeginPlay();
	Net.Session.RunFor(2.0);

	UNetConnection* SenderConnection = FNetTestSession::GetDriver(Sender)->ServerConnection;
	// The lookup goes from the client's pawn to the server's actor and on to its owning
	// connection, so it gives null until the client has joined and received its pawn. Hence the
	// two seconds of running first.
	UNetConnection* ServerSide = Net.GetServerConnectionOf(Sender);
	ASSERT_NE(ServerSide, nullptr);
	UNetDriver* SenderDriver = FNetTestSession::GetDriver(Sender);
	const uint32 OwnPawnId = SenderDriver->GetNetIdForActor(Sender.GetLocalPawn());
	APawn* OtherPawnOnSender = nullptr;
	for (ACharacter* Character : FNetTestSession::GetActors<ACharacter>(Sender))
	{
		// Keeps the last character that is not the sender's own pawn. With two players there is
		// one such character, and the assertion below catches the case where it has not arrived
		// yet.
		OtherPawnOnSender = Character != Sender.GetLocalPawn() ? Character : OtherPawnOnSender;
	}
	ASSERT_NE(OtherPawnOnSender, nullptr);
	const uint32 OtherPawnId = SenderDriver->GetNetIdForActor(OtherPawnOnSender);
	ACharacter* ServerCharacter = Cast<ACharacter>(Net.GetServerCopy(Sender, Sender.GetLocalPawn()));
	ASSERT_NE(ServerCharacter, nullptr);
	FNetworkPredictionData_Server_Character* ServerData = ServerCharacter->GetCharacterMovement()->GetPredictionData_Server_Character();

	UFunction* OldMove = ACharacter::StaticClass()->FindFunctionByName(FName(TEXT("ServerMoveOld")));
	UFunction* ServerMove = ACharacter::StaticClass()->FindFunctionByName(FName(TEXT("ServerMove")));
	UFunction* AckGoodMove = ACharacter::StaticClass()->FindFunctionByName(FName(TEXT("ClientAckGoodMove")));
	const int32 Depth = ClassDepth(ACharacter::StaticClass());
	const std::vector<uint8> Parms = ServerMoveOldParms(*SenderConnection);
	// The base message: own pawn, right class depth, a server function and complete parameters.
	const std::vector<uint8> Valid = RemoteCall(OwnPawnId, Depth, OldMove->RPCId, Parms);

	std::vector<FMalformedCase> Cases;
	// Runs from the empty message to one byte short of the whole. The cut falls in a different
	// field each time, so the reader's reason varies and is left as None, which skips that check.
	// Cuts inside the parameters are still Malformed, not BadParameters, because the length prefix
	// then promises more bytes than are left.
	for (size_t Length = 0; Length < Valid.size(); ++Length)
	{
		Cases.push_back({"truncated to " + std::to_string(Length), ENetMessageKind::RemoteCall, std::vector<uint8>(Valid.begin(), Valid.begin() + Length),
			ENetMessageError::Malformed, EPacketError::None});
	}
	std::vector<uint8> Trailing = Valid;
	Trailing.push_back(0);
	Cases.push_back({"a byte after the parameters", ENetMessageKind::RemoteCall, Trailing, ENetMessageError::Malformed, EPacketError::TrailingBytes});
	{
		// The parameter length prefix is the byte before the parameters.
		std::vector<uint8> Longer = Valid;
		// Counts back from the end, since the parameters come last: with 20 bytes in all and 14 of
		// parameters, index 5 is changed. This relies on the length being packed into a single
		// byte, which holds for values below 128.
		Longer[Valid.size() - Parms.size() - 1] = uint8(Parms.size() + 1);
		Cases.push_back({"parameter length beyond the message", ENetMessageKind::RemoteCall, Longer, ENetMessageError::Malformed, EPacketError::BadLength});
		// Written by hand because no parameter bytes follow the length. The expected reason is
		// TooLong and not BadLength, so the limit has to be checked before the bytes that remain.
		FPacketWriter Writer(MaxMessageSizeBytes);
		Writer.WritePackedUInt(OwnPawnId);
		Writer.WriteUInt8(uint8(Depth));
		Writer.WritePackedUInt(OldMove->RPCId);
		Writer.WritePackedUInt(MaxRemoteCallParmsBytes + 1);
		Cases.push_back({"parameter length over the limit", ENetMessageKind::RemoteCall, Writer.GetBuffer(), ENetMessageError::Malformed, EPacketError::TooLong});
	}
	// RemoteCall writes a length that matches the shortened bytes, so the message itself reads
	// well and the error only appears when the parameters are decoded. That is why the reason
	// changes from Malformed to BadParameters.
	Cases.push_back({"parameters one byte short", ENetMessageKind::RemoteCall, RemoteCall(OwnPawnId, Depth, OldMove->RPCId, std::vector<uint8>(Parms.begin(), Parms.end() - 1)),
		ENetMessageError::BadParameters, EPacketError::PastEnd});
	std::vector<uint8> LongParms = Parms;
	LongParms.push_back(7);
	Cases.push_back({"parameters one byte long", ENetMessageKind::RemoteCall, RemoteCall(OwnPawnId, Depth, OldMove->RPCId, LongParms),
		ENetMessageError::BadParameters, EPacketError::TrailingBytes});
	Cases.push_back({"a name that is not UTF-8", ENetMessageKind::RemoteCall, RemoteCall(OwnPawnId, Depth, ServerMove->RPCId, ServerMoveParmsWithBadName()),
		ENetMessageError::BadParameters, EPacketError::BadUtf8});
	{
		std::vector<uint8> ZeroId = Valid;
		// The net id is the first field. Overwriting one byte replaces it completely only while
		// the id is small enough to be packed into a single byte.
		ZeroId[0] = 0;
		Cases.push_back({"net id 0", ENetMessageKind::RemoteCall, ZeroId, ENetMessageError::Malformed, EPacketError::OutOfRange});
	}
	Cases.push_back({"a net id nobody has", ENetMessageKind::RemoteCall, RemoteCall(123456, Depth, OldMove->RPCId, Parms), ENetMessageError::UnknownActor, EPacketError::None});
	Cases.push_back({"an unknown function id", ENetMessageKind::RemoteCall, RemoteCall(OwnPawnId, Depth, 250, Parms), ENetMessageError::UnknownFunction, EPacketError::None});
	Cases.push_back({"a class deeper than the actor's", ENetMessageKind::RemoteCall, RemoteCall(OwnPawnId, 60, OldMove->RPCId, Parms), ENetMessageError::UnknownFunction, EPacketError::None});
	// The function exists on this very class but is meant to run on a client, so a client asking
	// for it gets the same answer as for an unknown id.
	Cases.push_back({"a client function", ENetMessageKind::RemoteCall, RemoteCall(OwnPawnId, Depth, AckGoodMove->RPCId, Parms), ENetMessageError::UnknownFunction, EPacketError::None});
	// Actor, function and parameters are all valid here; only the ownership is wrong, because that
	// pawn belongs to the other client's connection.
	Cases.push_back({"another player's pawn", ENetMessageKind::RemoteCall, RemoteCall(OtherPawnId, Depth, OldMove->RPCId, Parms), ENetMessageError::NotOwner, EPacketError::None});
	{
		FPacketWriter Writer(MaxMessageSizeBytes);
		// The content is a well-formed join. What is refused is its kind, since the sender has
		// already joined.
		WriteNetMessage(Writer, FNetJoinMessage());
		Cases.push_back({"a second join", ENetMessageKind::Join, Writer.GetBuffer(), ENetMessageError::UnexpectedKind, EPacketError::None});
	}
	{
		FNetActorOpenMessage Open;
		Open.NetId = 77;
		Open.ClassPath = "/Script/Engine.Character";
		Open.Role = ROLE_SimulatedProxy;
		FPacketWriter Writer(MaxMessageSizeBytes);
		WriteNetMessage(Writer, Open);
		Cases.push_back({"an actor opened by a client", ENetMessageKind::ActorOpen, Writer.GetBuffer(), ENetMessageError::UnexpectedKind, EPacketError::None});
	}
	Cases.push_back({"a property update from a client", ENetMessageKind::ActorProperties, std::vector<uint8>{uint8(OwnPawnId), 1, 0, 0}, ENetMessageError::UnexpectedKind, EPacketError::None});
	// A leave without content would be valid, so this also checks, through IsClosed below, that a
	// refused leave does not close the connection.
	Cases.push_back({"a leave with content", ENetMessageKind::Leave, std::vector<uint8>{1}, ENetMessageError::Malformed, EPacketError::TrailingBytes});
	Cases.push_back({"a keep-alive with content", ENetMessageKind::KeepAlive, std::vector<uint8>{1}, ENetMessageError::Malformed, EPacketError::TrailingBytes});

	// The other player gives no input, so its pawn should still be exactly here after all the
	// cases.
	const FVector OtherLocation = Net.GetServerCopy(Other, Other.GetLocalPawn())->GetActorLocation();
	for (const FMalformedCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// This has to be a copy. After is a reference to the live counters, and a reference here
		// would compare them with themselves.
		const FNetConnectionStats Before = ServerSide->GetNetStats();
		ASSERT_TRUE(SenderConnection->SendMessage(Case.Kind, Case.Payload, true));
		// Longer than the 50 ms the link takes one way plus a few frames, so the message has been
		// handled before the counters are read.
		Net.Session.RunFor(0.25);
		const FNetConnectionStats& After = ServerSide->GetNetStats();
		EXPECT_EQ(After.GetNumRefused(Case.Reason), Before.GetNumRefused(Case.Reason) + 1);
		// Together with the line above, this shows that the one new refusal was counted under the
		// expected reason and that nothing else was refused meanwhile.
		EXPECT_EQ(After.GetNumRefused(), Before.GetNumRefused() + 1);
		EXPECT_EQ(After.LastRefusal, Case.Reason);
		if (Case.PacketError != EPacketError::None)
		{
			EXPECT_EQ(After.LastRefusalPacketError, Case.PacketError);
		}
		// Without effect: the injected move never ran and the player is still connected.
		EXPECT_LT(ServerData->CurrentClientTimeStamp, InjectedTimeStamp);
		EXPECT_FALSE(ServerSide->IsClosed());
	}
	EXPECT_EQ(Net.GetServerCopy(Other, Other.GetLocalPawn())->GetActorLocation(), OtherLocation);

	// The message every case was made from is sound: sent as it is, the server performs it.
	const uint64 RefusedBefore = ServerSide->GetNetStats().GetNumRefused();
	// Has to stay after the loop: once the server performs this move, its time stamp equals
	// InjectedTimeStamp and the check for "never ran" would fail for every later case.
	ASSERT_TRUE(SenderConnection->SendMessage(ENetMessageKind::RemoteCall, Valid, true));
	Net.Session.RunFor(0.25);
	EXPECT_EQ(ServerSide->GetNetStats().GetNumRefused(), RefusedBefore);
	EXPECT_EQ(ServerData->CurrentClientTimeStamp, InjectedTimeStamp);
}

TEST(MalformedMessage, UnknownKindIsRefusedByThePacketLayer)
{
	// A peer that speaks the packet format but not the game: its connection accepts any kind. It
	// outlives the session, whose server holds the other end of its link.
	FInProcessLinkPair Pair(99, MakeLink(), MakeLink());
	FPacketConnectionSettings Settings;
	// Lets the peer queue every value a one-byte kind can hold, so that the refusal happens at the
	// server's end and not here.
	Settings.NumMessageKinds = 256;
	FPacketConnection Peer(Pair.GetTransportA(), Settings);
	FNetTestSession Net(42);
	Net.BeginPlay();
	UNetConnection* ServerSide = FNetTestSession::GetDriver(*Net.Server)->AcceptConnection(Pair.GetTransportB());
	// The peer is not a machine of the session, so nothing else would drive it. The link's clock
	// is set first, then the peer receives and flushes at that same time. Pair and Peer are
	// captured by reference, which their declaration before Net makes possible.
	Net.Session.AddNetworkHook([&](double Now)
	{
		Pair.SetNowSeconds(Now);
		Peer.ReceiveFromTransport(Now);
		Peer.Flush(Now);
	});

	// Two packets, each refused whole.
	ASSERT_TRUE(Peer.QueueUnreliable(uint8(NumNetMessageKinds), std::vector<uint8>()));
	// Running between the two messages sends them in separate packets. Queued together they could
	// share one, and the count of two drops below would not hold.
	Net.Session.RunFor(0.25);
	// The first message used the lowest value past the known kinds, with no payload; this one uses
	// a value far beyond them and carries bytes.
	ASSERT_TRUE(Peer.QueueUnreliable(200, std::vector<uint8>{1, 2, 3}));
	Net.Session.RunFor(0.25);
	EXPECT_EQ(ServerSide->GetPacketConnection().GetStats().GetNumDropped(EPacketError::UnknownKind), 2u);
	// The packets were dropped below the message layer, so the game connection has counted no
	// message and is still waiting for a join.
	EXPECT_EQ(ServerSide->GetNetStats().MessagesReceived, 0u);
	EXPECT_EQ(ServerSide->State, USOCK_Pending);

	// The connection is unharmed: a join after it logs the peer in.
	FPacketWriter Join(MaxMessageSizeBytes);
	WriteNetMessage(Join, FNetJoinMessage());
	ASSERT_TRUE(Peer.QueueReliable(uint8(ENetMessageKind::Join), Join.GetBuffer()));
	Net.Session.RunFor(0.5);
	EXPECT_EQ(ServerSide->State, USOCK_Open);
	EXPECT_NE(ServerSide->PlayerController, nullptr);
}
