// Reflected values on the wire: every replicated property of the engine's classes has an encoding,
// values come back at their precision, and malformed encodings are refused.
#include <gtest/gtest.h>
#include "CoreMinimal.h"
#include "Net/RepLayout.h"
#include "Net/GameMessages.h"
#include "Net/PacketFormat.h"
#include "UObject/UnrealType.h"
#include "Engine/EngineStartup.h"
#include "GameFramework/Character.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"

#include <string>
#include <vector>

namespace
{
	// Names objects by a fixed table, as a connection does by net id.
	class FTestObjectMap : public INetObjectMap
	{
	public:
		// An object's position plus one is its net id, so Objects[0] crosses as 1 and 0 stays free
		// for "no object". Entries must keep their places between a write and the read that
		// follows it.
		TArray<UObject*> Objects;
		virtual uint32 GetNetIdForObject(const UObject* Object) const override
		{
			// The array holds non-const pointers, hence the cast; only the address is compared. An
			// object missing from the table is written as 0 and so reads back as null.
			const int32 Index = Objects.IndexOfByKey(const_cast<UObject*>(Object));
			return Index == INDEX_NONE ? 0 : uint32(Index + 1);
		}
		virtual UObject* GetObjectForNetId(uint32 NetId) const override
		{
			// Undoes the plus one: with one object in the table, id 1 gives Objects[0], while 0
			// and 2 both give null.
			return NetId >= 1 && int32(NetId) <= Objects.Num() ? Objects[int32(NetId) - 1] : nullptr;
		}
	};

	// Takes a UStruct so that one helper serves both class properties and function parameters. A
	// missing name is recorded as a failure, but null is still returned, since a function with a
	// result cannot use the ASSERT macros. Callers use the result at once, so the names they pass
	// must exist.
	UProperty* Find(UStruct* Owner, const TCHAR* Name)
	{
		UProperty* Property = Owner->FindPropertyByName(FName(Name));
		EXPECT_NE(Property, nullptr) << TCHAR_TO_UTF8(Name);
		return Property;
	}
}

TEST(RepLayout, EveryReplicatedPropertyOfTheEngineClassesHasAnEncoding)
{
	FEngineStartup::Start();
	for (UClass* Class : {AActor::StaticClass(), APawn::StaticClass(), ACharacter::StaticClass(), APlayerController::StaticClass(),
			 APlayerState::StaticClass(), AWorldSettings::StaticClass()})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Class->GetName()));
		TArray<FLifetimeProperty> Lifetime;
		// The call is virtual, so the default object of each class is enough to collect that
		// class's list; no world or spawned actor is needed.
		Class->GetDefaultObject()->GetLifetimeReplicatedProps(Lifetime);
		// Without this an empty list would skip the loop below and the class would pass with
		// nothing checked.
		EXPECT_GT(Lifetime.Num(), 0);
		for (const FLifetimeProperty& Entry : Lifetime)
		{
			// Asserted rather than expected, because the index is used on ClassReps in the next
			// statement and a bad one would read past the array.
			ASSERT_LT(Entry.RepIndex, Class->ClassReps.Num());
			const UProperty* Property = Class->ClassReps[Entry.RepIndex];
			EXPECT_TRUE(IsNetSerializableProperty(Property)) << TCHAR_TO_UTF8(*Property->GetName());
		}
	}
}

TEST(RepLayout, PlayerStateValuesComeBackAsTheyWere)
{
	FEngineStartup::Start();
	APlayerState* From = NewObject<APlayerState>();
	APlayerState* To = NewObject<APlayerState>();
	From->Ping = 37;
	// The name holds one character that takes two bytes in UTF-8 and one that takes three, so a
	// text encoding that handled only ASCII would fail here.
	From->PlayerName = FString(u"Zo\u00eb \u2603");
	// A negative id shows that the sign survives the crossing.
	From->PlayerId = -7;
	From->Score = 1.25f;
	FTestObjectMap Map;
	for (const TCHAR* Name : {TEXT("Ping"), TEXT("PlayerName"), TEXT("PlayerId"), TEXT("Score")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Name));
		UProperty* Property = Find(APlayerState::StaticClass(), Name);
		// Each property gets its own writer and reader. That way a value that reads too many or
		// too few bytes fails under its own name instead of shifting the values after it.
		FPacketWriter Writer(MaxMessageSizeBytes);
		NetSerializeValue(Writer, Property, Property->ContainerPtrToValuePtr<void>(static_cast<UObject*>(From)), Map);
		ASSERT_FALSE(Writer.IsError());
		FPacketReader Reader(Writer.GetData(), Writer.GetNumBytes());
		NetDeserializeValue(Reader, Property, Property->ContainerPtrToValuePtr<void>(static_cast<UObject*>(To)), Map);
		EXPECT_FALSE(Reader.IsError());
		// Reading must use up exactly what writing produced; in a real message a leftover byte
		// would be taken for the start of the next value.
		EXPECT_TRUE(Reader.IsAtEnd());
	}
	// Compared only after the whole loop, so this also shows that reading one property did not
	// overwrite another in the same object.
	EXPECT_EQ(To->Ping, 37);
	EXPECT_EQ(To->PlayerName, From->PlayerName);
	EXPECT_EQ(To->PlayerId, -7);
	EXPECT_EQ(To->Score, 1.25f);
	DestroyObjectImmediately(From);
	DestroyObjectImmediately(To);
}

TEST(RepLayout, MoveParametersComeBackAtTheirPrecision)
{
	FEngineStartup::Start();
	APlayerState* Named = NewObject<APlayerState>();
	FTestObjectMap Map;
	Map.Objects.Add(Named);
	UFunction* Function = ACharacter::StaticClass()->FindFunctionByName(FName(TEXT("ClientAdjustPosition")));
	ASSERT_NE(Function, nullptr);
	// Holds the parameters of one call. Each property finds its own place in the block by its
	// offset, which is why every value below is set through Find.
	FNetParmsBlock Sent(Function);
	*Find(Function, TEXT("TimeStamp"))->ContainerPtrToValuePtr<float>(Sent.GetData()) = 12.3456789f;
	*Find(Function, TEXT("NewLoc"))->ContainerPtrToValuePtr<FVector>(Sent.GetData()) = FVector(1.0001f, -2.5f, 1e7f);
	*Find(Function, TEXT("NewBaseBoneName"))->ContainerPtrToValuePtr<FName>(Sent.GetData()) = FName(TEXT("Spine_01"));
	UBoolProperty* HasBase = static_cast<UBoolProperty*>(Find(Function, TEXT("bHasBase")));
	// A bool property may be one bit of a shared byte, so it is written and read through the
	// property's own accessors and not through a plain bool pointer.
	HasBase->SetPropertyValue(HasBase->ContainerPtrToValuePtr<void>(Sent.GetData()), true);
	*Find(Function, TEXT("ServerMovementMode"))->ContainerPtrToValuePtr<uint8>(Sent.GetData()) = MOVE_Falling;
	FPacketWriter Writer(MaxRemoteCallParmsBytes);
	WriteRemoteCallParms(Writer, Function, Sent.GetData(), Map);
	ASSERT_FALSE(Writer.IsError());

	// A second block, so that whatever is found in it came from the bytes and not from Sent.
	FNetParmsBlock Received(Function);
	FPacketReader Reader(Writer.GetData(), Writer.GetNumBytes());
	ReadRemoteCallParms(Reader, Function, Received.GetData(), Map);
	ASSERT_FALSE(Reader.IsError());
	// Floats and plain vectors cross exactly; the rest as encoded.
	EXPECT_EQ(*Find(Function, TEXT("TimeStamp"))->ContainerPtrToValuePtr<float>(Received.GetData()), 12.3456789f);
	// The value 1.0001 would come back as 1 from an encoding with one or two decimals, so equality
	// here tells a plain vector from a quantized one.
	EXPECT_EQ(*Find(Function, TEXT("NewLoc"))->ContainerPtrToValuePtr<FVector>(Received.GetData()), FVector(1.0001f, -2.5f, 1e7f));
	EXPECT_EQ(*Find(Function, TEXT("NewBaseBoneName"))->ContainerPtrToValuePtr<FName>(Received.GetData()), FName(TEXT("Spine_01")));
	EXPECT_TRUE(HasBase->GetPropertyValue(HasBase->ContainerPtrToValuePtr<void>(Received.GetData())));
	EXPECT_EQ(*Find(Function, TEXT("ServerMovementMode"))->ContainerPtrToValuePtr<uint8>(Received.GetData()), uint8(MOVE_Falling));

	// The client's acceleration crosses with one decimal, exactly as RoundAcceleration predicts it.
	UFunction* Move = ACharacter::StaticClass()->FindFunctionByName(FName(TEXT("ServerMove")));
	FNetParmsBlock MoveSent(Move);
	// One component for each kind of rounding to tenths: 123.456 goes up to 123.5, -0.04 vanishes
	// to 0, and 2047.99 carries over to 2048.
	const FVector Accel(123.456f, -0.04f, 2047.99f);
	*Find(Move, TEXT("InAccel"))->ContainerPtrToValuePtr<FVector_NetQuantize10>(MoveSent.GetData()) = Accel;
	FPacketWriter MoveWriter(MaxRemoteCallParmsBytes);
	WriteRemoteCallParms(MoveWriter, Move, MoveSent.GetData(), Map);
	FNetParmsBlock MoveReceived(Move);
	FPacketReader MoveReader(MoveWriter.GetData(), MoveWriter.GetNumBytes());
	ReadRemoteCallParms(MoveReader, Move, MoveReceived.GetData(), Map);
	ASSERT_FALSE(MoveReader.IsError());
	const FVector Rounded = GetDefault<ACharacter>()->GetCharacterMovement()->RoundAcceleration(Accel);
	// If the wire and RoundAcceleration rounded differently, the client would predict with another
	// acceleration than the server receives, and the two positions would drift apart.
	EXPECT_EQ(FVector(*Find(Move, TEXT("InAccel"))->ContainerPtrToValuePtr<FVector_NetQuantize10>(MoveReceived.GetData())), Rounded);
	// Pins the result to literal numbers, since the comparison above would still pass if both
	// sides were wrong in the same way.
	EXPECT_EQ(Rounded, FVector(123.5f, 0.f, 2048.f));
	DestroyObjectImmediately(Named);
}

TEST(RepLayout, MalformedValuesAreRefused)
{
	FEngineStartup::Start();
	struct FCase
	{
		const char* Name;
		// Looked up on AActor, so each row has to name a property that class has.
		const TCHAR* Property;
		std::vector<uint8> Bytes;
		// The exact error matters: a reader that refuses the bytes for some other reason fails the
		// row.
		EPacketError Expected;
	};
	const FCase Cases[] = {
		{"a role that names no role", TEXT("Role"), {9}, EPacketError::OutOfRange},
		{"a bool that is neither 0 nor 1", TEXT("bReplicates"), {2}, EPacketError::BadBool},
		{"an array longer than allowed", TEXT("Tags"), {0x81, 0x04}, EPacketError::OutOfRange},
		{"an array shorter than its count", TEXT("Tags"), {3, 1, 'A'}, EPacketError::PastEnd},
		{"a name that is not UTF-8", TEXT("Tags"), {1, 2, 0xC3, 0x28}, EPacketError::BadUtf8},
		{"an object id beyond any net id", TEXT("Owner"), {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, EPacketError::OutOfRange},
		{"nothing at all", TEXT("CustomTimeDilation"), {}, EPacketError::PastEnd},
	};
	// Left empty, as no row expects an object to be found.
	FTestObjectMap Map;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UProperty* Property = Find(AActor::StaticClass(), Case.Property);
		// Decoding goes into a scratch value of the property's type, so a value that breaks off
		// halfway never lands in an actor.
		FNetPropertyValue Scratch(Property);
		// The last row has no bytes, so the reader must report the end from the length alone,
		// without touching the data pointer.
		FPacketReader Reader(Case.Bytes.data(), int32(Case.Bytes.size()));
		NetDeserializeValue(Reader, Property, Scratch.GetData(), Map);
		EXPECT_EQ(Reader.GetError(), Case.Expected);
	}
}
