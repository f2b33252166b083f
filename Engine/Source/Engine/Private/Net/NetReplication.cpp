// Replication from the server's world to each client: opening and closing actors, changed
// replicated properties and the movement of simulated proxies; and the client side of each.
#include "Net/NetDriver.h"
#include "Net/RepLayout.h"
#include "Net/UnrealNetwork.h"
#include "NetActorChannel.h"
#include "NetIdTable.h"
#include "EngineUtils.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PlayerController.h"
#include "UObject/UnrealType.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace
{
	// One replicated property paired with the condition that decides which connections receive it.
	// The lists built from these are kept per class, so nothing here may depend on a particular
	// actor.
	struct FRepProperty
	{
		UProperty* Property = nullptr;
		ELifetimeCondition Condition = COND_None;
	};

	// The replicated properties of a class, as its GetLifetimeReplicatedProps lists them, in
	// RepIndex order. Classes live as long as the process, so the cache does too.
	const std::vector<FRepProperty>& GetRepProperties(UClass* Class)
	{
		static std::unordered_map<const UClass*, std::vector<FRepProperty>> Cache;
		auto It = Cache.find(Class);
		if (It != Cache.end())
		{
			return It->second;
		}
		std::vector<FRepProperty> Properties;
		TArray<FLifetimeProperty> Lifetime;
		// Asked of the class default object, so the list is the same for every instance and can be
		// cached under the class.
		Class->GetDefaultObject()->GetLifetimeReplicatedProps(Lifetime);
		for (const FLifetimeProperty& Entry : Lifetime)
		{
			// An index outside ClassReps, or a property the serializer does not support, is left
			// out here, so the send path need not check for either.
			if (Entry.RepIndex < Class->ClassReps.Num() && IsNetSerializableProperty(Class->ClassReps[Entry.RepIndex]))
			{
				Properties.push_back(FRepProperty{Class->ClassReps[Entry.RepIndex], Entry.Condition});
			}
		}
		// The order is part of the message format: the client refuses an update whose indices do
		// not strictly increase, and GetLifetimeReplicatedProps may list them in any order.
		std::sort(Properties.begin(), Properties.end(), [](const FRepProperty& A, const FRepProperty& B) { return A.Property->RepIndex < B.Property->RepIndex; });
		// References to unordered_map elements survive later insertions, so callers may hold the
		// returned list while other classes are added.
		return Cache.emplace(Class, std::move(Properties)).first->second;
	}

	UProperty* GetActorProperty(const TCHAR* Name)
	{
		return AActor::StaticClass()->FindPropertyByName(FName(Name));
	}

	// Decides whether a property may go to one connection now. bInitial means this property has
	// not yet been sent on the channel, so COND_InitialOnly passes once and then stops.
	// COND_InitialOrOwner gives a non-owner the first value, while the owner keeps receiving
	// changes.
	bool ConditionAllows(ELifetimeCondition Condition, bool bInitial, bool bIsOwner, ENetRole Role)
	{
		switch (Condition)
		{
		case COND_InitialOnly: return bInitial;
		case COND_OwnerOnly: return bIsOwner;
		case COND_SkipOwner: return !bIsOwner;
		case COND_SimulatedOnly:
		// Physics simulation is not looked at: both conditions depend on the simulated role alone.
		case COND_SimulatedOrPhysics: return Role == ROLE_SimulatedProxy;
		case COND_AutonomousOnly: return Role == ROLE_AutonomousProxy;
		case COND_InitialOrOwner: return bInitial || bIsOwner;
		case COND_None:
		case COND_Custom:
			break;
		}
		// COND_None, COND_Custom and conditions not listed above count as allowed.
		return true;
	}

	std::string ToUtf8(const FString& Text)
	{
		return FStringConversion::TCHARToUTF8(*Text, Text.Len());
	}

	FString FromUtf8(const std::string& Text)
	{
		const std::u16string Wide = FStringConversion::UTF8ToTCHAR(Text.data(), static_cast<int32>(Text.size()));
		// The cast relies on TCHAR being 16 bits wide, like char16_t.
		return FString(static_cast<int32>(Wide.size()), reinterpret_cast<const TCHAR*>(Wide.data()));
	}

	// One property value already serialized for the wire, waiting to be packed into a message.
	struct FPendingEntry
	{
		uint16 RepIndex;
		std::vector<uint8> Bytes;
	};

	// Packs entries greedily in the order given, so indices keep increasing within each message.
	// With a budget of 1000 bytes, entries of 600, 300 and 200 go out as one message of 900 and
	// one of 200.
	void SendProperties(UNetConnection* Connection, uint32 NetId, const std::vector<FPendingEntry>& Entries)
	{
		// Entries go out in as few messages as fit; each message stands alone.
		size_t Next = 0;
		while (Next < Entries.size())
		{
			// The header carries the entry count, which is known only after packing, so entries
			// are gathered in a separate body and copied in behind the header.
			FPacketWriter Body(MaxMessageSizeBytes);
			int32 Count = 0;
			// Room for the longest header: a 5-byte net id and a 3-byte count.
			const int32 Budget = MaxMessageSizeBytes - 8;
			while (Next < Entries.size())
			{
				const FPendingEntry& Entry = Entries[Next];
				const int32 Size = FPacketWriter::GetPackedUIntSize(Entry.RepIndex) + static_cast<int32>(Entry.Bytes.size());
				// The check needs Count > 0 so that an entry is never put off from an empty
				// message, which would loop forever.
				if (Count > 0 && Body.GetNumBytes() + Size > Budget)
				{
					break;
				}
				if (Size > Budget)
				{
					// A single value too large for any message cannot be sent.
					++Next;
					continue;
				}
				Body.WritePackedUInt(Entry.RepIndex);
				Body.WriteRawBytes(Entry.Bytes.data(), static_cast<int32>(Entry.Bytes.size()));
				++Count;
				++Next;
			}
			if (Count == 0)
			{
				// Reached when all the remaining entries were oversized; Next is then at the end
				// and the outer loop stops.
				continue;
			}
			FPacketWriter Writer(MaxMessageSizeBytes);
			FNetActorPropertiesHeader Header;
			Header.NetId = NetId;
			Header.NumProperties = Count;
			WriteNetMessage(Writer, Header);
			Writer.WriteRawBytes(Body.GetData(), Body.GetNumBytes());
			if (!Writer.IsError())
			{
				Connection->SendMessage(ENetMessageKind::ActorProperties, Writer.GetBuffer(), true);
			}
		}
	}

	FVector GetReplicatedVelocity(const AActor* Actor)
	{
		const ACharacter* Character = Cast<ACharacter>(Actor);
		// Actors that are not characters, or have no movement component, report zero, so a change
		// in their motion shows up through location and rotation alone.
		return Character && Character->GetCharacterMovement() ? Character->GetCharacterMovement()->Velocity : FVector::ZeroVector;
	}

	uint8 GetReplicatedMovementMode(const AActor* Actor)
	{
		const ACharacter* Character = Cast<ACharacter>(Actor);
		return Character && Character->GetCharacterMovement() ? Character->GetCharacterMovement()->PackNetworkMovementMode() : 0;
	}
}

// Judges one actor for one connection. Both the closing and the opening pass use it, so an actor
// that stops being relevant is closed and, if it becomes relevant again, opened afresh.
bool UNetDriver::IsRelevant(const AActor* Actor, const UNetConnection* Connection) const
{
	if (!Actor || Actor->IsPendingKill() || !Actor->bReplicates || Actor->RemoteRole == ROLE_None)
	{
		return false;
	}
	// Controllers are only relevant to their owner, as the engine's bOnlyRelevantToOwner has it.
	if (Actor->IsA(AController::StaticClass()))
	{
		return GetOwningConnection(Actor) == Connection;
	}
	return true;
}

ENetRole UNetDriver::GetRoleForConnection(const AActor* Actor, const UNetConnection* Connection) const
{
	// Autonomous only for the connection whose player controls the actor, simulated for the rest.
	if (Actor->RemoteRole == ROLE_AutonomousProxy && GetOwningConnection(Actor) == Connection)
	{
		return ROLE_AutonomousProxy;
	}
	return ROLE_SimulatedProxy;
}

// Brings every ready client up to date in three passes: close, open, then update. Returns the
// number of actors found in the world, not the number sent; without a world it returns 0.
int32 UNetDriver::ServerReplicateActors(float DeltaSeconds)
{
	(void)DeltaSeconds;
	if (!World)
	{
		return 0;
	}
	TArray<AActor*> Actors;
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		Actors.Add(*It);
	}
	// Iterates over a copy, so a change to ClientConnections during the loop does not disturb it.
	TArray<UNetConnection*> Connections = ClientConnections;
	for (UNetConnection* Connection : Connections)
	{
		if (Connection->State != USOCK_Open || !Connection->PlayerController)
		{
			continue;
		}
		// Closes first, so the client never holds two actors for one id's worth of state.
		for (uint32 NetId : Connection->GetOpenChannelIds())
		{
			FNetActorChannel* Channel = Connection->FindChannel(NetId);
			AActor* Actor = Channel->Actor.Get();
			// The channel's actor reference reads as null once the actor is gone, so destroyed
			// actors are closed here as well as irrelevant ones.
			if (!Actor || !IsRelevant(Actor, Connection))
			{
				FNetActorCloseMessage Close;
				Close.NetId = NetId;
				FPacketWriter Writer(MaxMessageSizeBytes);
				WriteNetMessage(Writer, Close);
				Connection->SendMessage(ENetMessageKind::ActorClose, Writer.GetBuffer(), true);
				// Dropping the channel also drops the record of sent values, so reopening the
				// actor sends its properties as initial again.
				Connection->CloseChannel(NetId);
			}
		}
		// Every relevant actor is opened before any property is written, so references between
		// actors opened in the same frame resolve on the client.
		for (AActor* Actor : Actors)
		{
			if (IsRelevant(Actor, Connection))
			{
				ReplicateActor(Connection, Actor, true);
			}
		}
		for (AActor* Actor : Actors)
		{
			if (IsRelevant(Actor, Connection))
			{
				ReplicateActor(Connection, Actor, false);
			}
		}
	}
	// Forget ids of actors that are gone.
	for (auto It = NetIds->ByActor.begin(); It != NetIds->ByActor.end();)
	{
		// The two maps are pruned together. If ById has no entry for the id, only the leftover
		// ByActor entry is removed.
		auto Entry = NetIds->ById.find(It->second);
		if (Entry == NetIds->ById.end() || !Entry->second.Actor.IsValid())
		{
			if (Entry != NetIds->ById.end())
			{
				NetIds->ById.erase(Entry);
			}
			// Erasing invalidates the iterator, so the loop continues from the one erase returns.
			It = NetIds->ByActor.erase(It);
		}
		else
		{
			++It;
		}
	}
	return Actors.Num();
}

// Opens the actor on this connection if it has no channel yet and, unless bOpenOnly is set, sends
// its properties and movement.
void UNetDriver::ReplicateActor(UNetConnection* Connection, AActor* Actor, bool bOpenOnly)
{
	const uint32 NetId = AssignNetId(Actor);
	FNetActorChannel* Channel = Connection->FindChannel(NetId);
	const ENetRole Role = GetRoleForConnection(Actor, Connection);
	if (!Channel)
	{
		FNetActorOpenMessage Open;
		Open.NetId = NetId;
		Open.ClassPath = ToUtf8(Actor->GetClass()->GetPathName());
		Open.Location = Actor->GetActorLocation();
		Open.Rotation = Actor->GetActorRotation();
		Open.Role = static_cast<uint8>(Role);
		Open.bNetStartup = IsNetStartupActor(Actor);
		Open.StartupName = Open.bNetStartup ? ToUtf8(Actor->GetName()) : std::string();
		FPacketWriter Writer(MaxMessageSizeBytes);
		WriteNetMessage(Writer, Open);
		if (Writer.IsError() || !Connection->SendMessage(ENetMessageKind::ActorOpen, Writer.GetBuffer(), true))
		{
			// No channel exists yet, so the next call starts over with the open message. If the
			// opening pass fails, the update pass of the same frame already tries again.
			return;
		}
		Channel = &Connection->OpenChannel(NetId, Actor);
		// Read right after the open message is queued, so the count includes it. If the open was
		// the 12th reliable message, ReplicateMovement holds back until 12 have been acknowledged
		// in order.
		Channel->OpenReliableIndex = Connection->GetNumReliableQueued();
		const int32 NumReps = Actor->GetClass()->ClassReps.Num();
		// Sized by ClassReps so both arrays can be indexed by RepIndex; with every flag false,
		// each property counts as initial.
		Channel->LastSentProperties.assign(NumReps, std::vector<uint8>());
		Channel->bSentProperty.assign(NumReps, false);
	}
	// Refreshed on every call because ownership can change while the channel is open; the new role
	// then reaches the client as a changed Role property.
	Channel->ConnectionRole = Role;
	if (!bOpenOnly)
	{
		ReplicateProperties(Connection, *Channel, Actor);
		ReplicateMovement(Connection, *Channel, Actor);
	}
}

// Finds changes by serializing each allowed property and comparing the bytes with those last sent
// on this channel. Each connection therefore has its own baseline, and a late joiner gets full
// values while others get differences.
void UNetDriver::ReplicateProperties(UNetConnection* Connection, FNetActorChannel& Channel, AActor* Actor)
{
	static UProperty* const RoleProperty = GetActorProperty(TEXT("Role"));
	static UProperty* const RemoteRoleProperty = GetActorProperty(TEXT("RemoteRole"));
	const bool bIsOwner = GetOwningConnection(Actor) == Connection;
	std::vector<FPendingEntry> Entries;
	for (const FRepProperty& Rep : GetRepProperties(Actor->GetClass()))
	{
		const uint16 RepIndex = Rep.Property->RepIndex;
		if (RepIndex >= Channel.LastSentProperties.size())
		{
			continue;
		}
		// Tracked per property, not per channel: one held back by its condition stays initial
		// until the first time it is sent.
		const bool bInitial = !Channel.bSentProperty[RepIndex];
		if (!ConditionAllows(Rep.Condition, bInitial, bIsOwner, Channel.ConnectionRole))
		{
			continue;
		}
		FPacketWriter Value(MaxMessageSizeBytes);
		// Roles are per connection and seen from the client's side: its role, and the server's authority.
		if (Rep.Property == RoleProperty)
		{
			Value.WriteUInt8(static_cast<uint8>(Channel.ConnectionRole));
		}
		else if (Rep.Property == RemoteRoleProperty)
		{
			Value.WriteUInt8(static_cast<uint8>(ROLE_Authority));
		}
		else
		{
			NetSerializeValue(Value, Rep.Property, Rep.Property->ContainerPtrToValuePtr<void>(Actor), *Connection);
		}
		// A value that fails to serialize is not recorded, so it is tried again next time. An
		// initial value skips the comparison, because the empty baseline would otherwise match a
		// value that serializes to no bytes.
		if (Value.IsError() || (!bInitial && Value.GetBuffer() == Channel.LastSentProperties[RepIndex]))
		{
			continue;
		}
		// Recorded when queued rather than when acknowledged, which works because property
		// messages are sent reliably.
		Channel.LastSentProperties[RepIndex] = Value.GetBuffer();
		Channel.bSentProperty[RepIndex] = true;
		Entries.push_back(FPendingEntry{RepIndex, Value.GetBuffer()});
	}
	if (!Entries.empty())
	{
		SendProperties(Connection, Channel.NetId, Entries);
	}
}

// Sends movement unreliably: at once when it changes, then a limited number of repeats in case the
// last update was lost.
void UNetDriver::ReplicateMovement(UNetConnection* Connection, FNetActorChannel& Channel, AActor* Actor)
{
	// Autonomous proxies move by their own prediction and the server's corrections.
	if (!Actor->bReplicateMovement || Channel.ConnectionRole != ROLE_SimulatedProxy)
	{
		return;
	}
	// Unreliable updates about an actor the client does not have yet would only be refused.
	if (Connection->GetNumReliableAckedInOrder() < Channel.OpenReliableIndex)
	{
		return;
	}
	FNetActorMovementMessage Movement;
	Movement.NetId = Channel.NetId;
	Movement.Location = Actor->GetActorLocation();
	Movement.Rotation = Actor->GetActorRotation();
	Movement.Velocity = GetReplicatedVelocity(Actor);
	Movement.PackedMovementMode = GetReplicatedMovementMode(Actor);
	FPacketWriter State(MaxMessageSizeBytes);
	// Sequence is not yet set here, so the comparison sees only the movement itself; with the
	// sequence included, every frame would look changed.
	WriteNetMessage(State, Movement);
	const bool bChanged = State.GetBuffer() != Channel.LastMovementState;
	if (bChanged)
	{
		Channel.LastMovementState = State.GetBuffer();
		// A change refills the repeats. With a count of 3, an actor that stops is sent once and
		// then up to three more times, at least MovementRepeatSeconds apart, before it falls
		// silent.
		Channel.MovementRepeatsLeft = MovementRepeatCount;
	}
	else if (Channel.MovementRepeatsLeft <= 0 || Time - Channel.LastMovementSendSeconds < MovementRepeatSeconds)
	{
		return;
	}
	else
	{
		--Channel.MovementRepeatsLeft;
	}
	// Advanced only when an update is about to go out, repeats included, so the client can order
	// what it receives.
	Movement.Sequence = ++Channel.MovementSequence;
	FPacketWriter Writer(MaxMessageSizeBytes);
	WriteNetMessage(Writer, Movement);
	if (!Writer.IsError())
	{
		Connection->SendMessage(ENetMessageKind::ActorMovement, Writer.GetBuffer(), false);
		Channel.LastMovementSendSeconds = Time;
	}
}

// Binds the server's id to a local actor, either one already in the level or a newly spawned one.
// All checks come before the id tables are touched, so a refused message leaves no entry behind.
void UNetDriver::ClientHandleActorOpen(UNetConnection* Connection, const FNetMessage& Message)
{
	FNetActorOpenMessage Open;
	FPacketReader Reader(Message.Payload.data(), static_cast<int32>(Message.Payload.size()));
	if (!ReadNetMessage(Reader, Open))
	{
		Connection->RecordRefusal(ENetMessageError::Malformed, Reader.GetError());
		return;
	}
	// Checked before anything is spawned; a second open would otherwise replace the entry and
	// orphan the first actor.
	if (NetIds->ById.count(Open.NetId) != 0)
	{
		Connection->RecordRefusal(ENetMessageError::DuplicateActor);
		return;
	}
	UClass* Class = Open.ClassPath.empty() ? nullptr : FindObject<UClass>(nullptr, *FromUtf8(Open.ClassPath));
	if (!Class || !Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		Connection->RecordRefusal(ENetMessageError::UnknownClass);
		return;
	}
	AActor* Actor = nullptr;
	if (Open.bNetStartup)
	{
		// This machine built the same level: the server's actor is the one here of that name.
		AActor* Existing = Cast<AActor>(StaticFindObjectFast(Class, World, FName(*FromUtf8(Open.StartupName)), true));
		// An actor that already has an id is refused, so two ids cannot name the same startup
		// actor.
		if (!Existing || !IsNetStartupActor(Existing) || GetNetIdForActor(Existing) != 0)
		{
			Connection->RecordRefusal(ENetMessageError::UnknownActor);
			return;
		}
		Actor = Existing;
	}
	else
	{
		Actor = SpawnNetActor(Class, Open.Location, Open.Rotation);
		if (!Actor)
		{
			Connection->RecordRefusal(ENetMessageError::UnknownClass);
			return;
		}
	}
	Actor->Role = static_cast<ENetRole>(Open.Role);
	Actor->RemoteRole = ROLE_Authority;
	FNetIdEntry& Entry = NetIds->ById[Open.NetId];
	// Resets the whole entry, so movement sequence state starts clean for this actor.
	Entry = FNetIdEntry();
	Entry.Actor = Actor;
	// Spawned actors wait for their first property update before PostNetInit; startup actors do
	// not go through that step.
	Entry.bAwaitingNetInit = !Open.bNetStartup;
	NetIds->ByActor[Actor] = Open.NetId;
	// The player controller the server gives this client is the local player's.
	APlayerController* PlayerController = Cast<APlayerController>(Actor);
	// Only the first autonomous controller is adopted; ClientHandleActorClose clears the pointer,
	// after which another can take its place.
	if (PlayerController && Open.Role == ROLE_AutonomousProxy && !Connection->PlayerController)
	{
		PlayerController->NetConnection = Connection;
		Connection->PlayerController = PlayerController;
		Connection->State = USOCK_Open;
	}
}

void UNetDriver::ClientHandleActorClose(UNetConnection* Connection, const FNetMessage& Message)
{
	FNetActorCloseMessage Close;
	FPacketReader Reader(Message.Payload.data(), static_cast<int32>(Message.Payload.size()));
	if (!ReadNetMessage(Reader, Close))
	{
		Connection->RecordRefusal(ENetMessageError::Malformed, Reader.GetError());
		return;
	}
	auto It = NetIds->ById.find(Close.NetId);
	if (It == NetIds->ById.end())
	{
		Connection->RecordRefusal(ENetMessageError::UnknownActor);
		return;
	}
	AActor* Actor = It->second.Actor.Get();
	// The id is released even if the local actor is already gone, and before DestroyActor runs, so
	// code triggered by the destruction no longer finds the actor under it.
	NetIds->ById.erase(It);
	if (Actor)
	{
		NetIds->ByActor.erase(Actor);
		if (Actor == Connection->PlayerController)
		{
			Connection->PlayerController = nullptr;
		}
		// The server destroyed it; a client may destroy what it has no authority over only so.
		World->DestroyActor(Actor, true);
	}
}

// Applies an update in stages: read everything, copy the values into the actor, run the notifies,
// then finish initialization if this was the first update.
void UNetDriver::ClientHandleActorProperties(UNetConnection* Connection, const FNetMessage& Message)
{
	uint32 NetId = 0;
	// The id is peeked first because the header's limit on the property count depends on the
	// actor's class. The reader below then starts again from the beginning of the payload.
	const EPacketError IdError = PeekNetId(Message.Payload, NetId);
	if (IdError != EPacketError::None)
	{
		Connection->RecordRefusal(ENetMessageError::Malformed, IdError);
		return;
	}
	AActor* Actor = GetActorForNetId(NetId);
	if (!Actor)
	{
		Connection->RecordRefusal(ENetMessageError::UnknownActor);
		return;
	}
	UClass* Class = Actor->GetClass();
	FPacketReader Reader(Message.Payload.data(), static_cast<int32>(Message.Payload.size()));
	FNetActorPropertiesHeader Header;
	ReadNetMessageHeader(Reader, Header, Class->ClassReps.Num());
	// Everything is read into scratch values first: a bad entry anywhere leaves the actor untouched.
	std::vector<FNetPropertyValue> Values;
	int32 PreviousIndex = -1;
	for (int32 Entry = 0; Entry < Header.NumProperties && !Reader.IsError(); ++Entry)
	{
		const int32 RepIndex = static_cast<int32>(Reader.ReadPackedUInt(static_cast<uint64>(Class->ClassReps.Num() - 1)));
		if (Reader.IsError())
		{
			break;
		}
		// Strictly increasing, so no property is named twice.
		if (RepIndex <= PreviousIndex)
		{
			Reader.SetError(EPacketError::OutOfRange);
			break;
		}
		PreviousIndex = RepIndex;
		Values.emplace_back(Class->ClassReps[RepIndex]);
		NetDeserializeValue(Reader, Class->ClassReps[RepIndex], Values.back().GetData(), *Connection);
	}
	if (!Reader.IsError() && !Reader.IsAtEnd())
	{
		// Leftover bytes mean the two ends disagree about the layout, so the whole update is
		// refused even though every entry was readable.
		Reader.SetError(EPacketError::TrailingBytes);
	}
	if (Reader.IsError())
	{
		Connection->RecordRefusal(ENetMessageError::Malformed, Reader.GetError());
		return;
	}
	TArray<UFunction*> Notifies;
	for (FNetPropertyValue& Value : Values)
	{
		const UProperty* Property = Value.GetProperty();
		Property->CopyCompleteValue(Property->ContainerPtrToValuePtr<void>(static_cast<void*>(Actor)), Value.GetData());
		if (!Property->RepNotifyFunc.IsNone())
		{
			UFunction* Notify = Actor->FindFunction(Property->RepNotifyFunc);
			// ProcessEvent is given no parameter block below, so only functions without parameters
			// qualify.
			if (Notify && Notify->ParmsSize == 0)
			{
				// Properties that share a notify trigger it once per update.
				Notifies.AddUnique(Notify);
			}
		}
	}
	// As in the engine, notifies run once every value of the update is in place.
	for (UFunction* Notify : Notifies)
	{
		Actor->ProcessEvent(Notify, nullptr);
	}
	// The first values complete the actor: only now does it begin play.
	auto Entry = NetIds->ById.find(NetId);
	if (Entry != NetIds->ById.end() && Entry->second.bAwaitingNetInit)
	{
		// Cleared before the call, so PostNetInit runs once for the entry even if it leads back
		// here.
		Entry->second.bAwaitingNetInit = false;
		Actor->PostNetInit();
	}
}

AActor* UNetDriver::SpawnNetActor(UClass* Class, const FVector& Location, const FRotator& Rotation)
{
	if (!World)
	{
		return nullptr;
	}
	FActorSpawnParameters Parameters;
	// Roles are exchanged and BeginPlay waits for PostNetInit, once the first properties arrived.
	Parameters.bRemoteOwned = true;
	Parameters.bNoFail = true;
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	// Set just for the duration of SpawnActor, so code running inside that call can tell a
	// replicated spawn from a local one.
	bSpawningNetActor = true;
	AActor* Actor = World->SpawnActor(Class, &Location, &Rotation, Parameters);
	bSpawningNetActor = false;
	return Actor;
}

// Applies an update to a simulated proxy if it is newer than the last one seen. With 7 recorded, a
// late 6 or a repeated 7 is ignored without being counted as a refusal.
void UNetDriver::ClientHandleActorMovement(UNetConnection* Connection, const FNetMessage& Message)
{
	FNetActorMovementMessage Movement;
	FPacketReader Reader(Message.Payload.data(), static_cast<int32>(Message.Payload.size()));
	if (!ReadNetMessage(Reader, Movement))
	{
		Connection->RecordRefusal(ENetMessageError::Malformed, Reader.GetError());
		return;
	}
	auto It = NetIds->ById.find(Movement.NetId);
	AActor* Actor = It == NetIds->ById.end() ? nullptr : It->second.Actor.Get();
	if (!Actor)
	{
		Connection->RecordRefusal(ENetMessageError::UnknownActor);
		return;
	}
	FNetIdEntry& Entry = It->second;
	// A late, reordered update would move the proxy back in time.
	if (Entry.bHasMovement && !IsSequenceNewer(Movement.Sequence, Entry.LastMovementSequence))
	{
		return;
	}
	// Recorded before the role check, so updates skipped for another role still count as seen if
	// the actor becomes a simulated proxy later.
	Entry.bHasMovement = true;
	Entry.LastMovementSequence = Movement.Sequence;
	if (Actor->Role != ROLE_SimulatedProxy)
	{
		return;
	}
	if (ACharacter* Character = Cast<ACharacter>(Actor))
	{
		Character->ReplicatedMovementMode = Movement.PackedMovementMode;
		Character->PostNetReceiveVelocity(Movement.Velocity);
		Character->PostNetReceiveLocationAndRotation(Movement.Location, Movement.Rotation);
		return;
	}
	// Other actors take location and rotation only; velocity and movement mode are used for
	// characters.
	Actor->SetActorLocationAndRotation(Movement.Location, Movement.Rotation);
}
