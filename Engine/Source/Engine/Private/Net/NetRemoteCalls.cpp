// Remote procedure calls: naming a function on the wire, sending a call that runs elsewhere, and
// checking, rebuilding and running a received one.
#include "Net/NetDriver.h"
#include "Net/RepLayout.h"
#include "NetActorChannel.h"
#include "GameFramework/Actor.h"
#include "UObject/Stack.h"
#include "UObject/UnrealType.h"
#include "Templates/Casts.h"

namespace
{
	// A content class's override of a remote function carries no RPCId of its own: the native
	// function it replaces names the call.
	const UFunction* GetRemoteFunctionRoot(const UFunction* Function)
	{
		const UFunction* Current = Function;
		for (int32 Guard = 0; Current && Current->RPCId == 0 && Guard < 64; ++Guard)
		{
			const UStruct* Super = Current->GetSuperStruct();
			Current = Super && Super->IsA(UFunction::StaticClass()) ? static_cast<const UFunction*>(Super) : nullptr;
		}
		return Current && Current->RPCId != 0 ? Current : nullptr;
	}

	int32 GetClassDepth(const UClass* Class)
	{
		int32 Depth = -1;
		for (const UClass* Current = Class; Current; Current = Current->GetSuperClass())
		{
			++Depth;
		}
		return Depth;
	}

	UFunction* FindRemoteFunction(UClass* ActorClass, int32 OwnerDepth, uint16 RPCId)
	{
		const int32 LeafDepth = GetClassDepth(ActorClass);
		if (OwnerDepth > LeafDepth)
		{
			return nullptr;
		}
		UClass* Owner = ActorClass;
		for (int32 Step = LeafDepth; Step > OwnerDepth; --Step)
		{
			Owner = Owner->GetSuperClass();
		}
		for (UField* Field = Owner->Children; Field; Field = Field->Next)
		{
			if (Field->IsA(UFunction::StaticClass()))
			{
				UFunction* Function = static_cast<UFunction*>(Field);
				if (Function->RPCId == RPCId && Function->HasAnyFunctionFlags(FUNC_Net))
				{
					return Function;
				}
			}
		}
		return nullptr;
	}
}

void UNetDriver::ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parameters, FOutParmRec* OutParms, FFrame* Stack, UObject* SubObject)
{
	(void)OutParms;
	(void)Stack;
	(void)SubObject;
	const UFunction* Root = GetRemoteFunctionRoot(Function);
	if (!Actor || !Root)
	{
		return;
	}
	UFunction* Named = const_cast<UFunction*>(Root);
	if (Function->HasAnyFunctionFlags(FUNC_NetMulticast))
	{
		if (!bIsServer)
		{
			return;
		}
		TArray<UNetConnection*> Connections = ClientConnections;
		for (UNetConnection* Connection : Connections)
		{
			if (Connection->State == USOCK_Open && Connection->PlayerController && IsRelevant(Actor, Connection))
			{
				if (!Connection->IsActorOpen(Actor))
				{
					ReplicateActor(Connection, Actor, false);
				}
				SendRemoteCall(Connection, Actor, Named, Parameters);
			}
		}
		return;
	}
	UNetConnection* Connection = bIsServer ? GetOwningConnection(Actor) : ServerConnection;
	if (!Connection || Connection->IsClosed())
	{
		return;
	}
	if (bIsServer && !Connection->IsActorOpen(Actor))
	{
		// The client must have the actor, and its state, before a call on it can mean anything.
		ReplicateActor(Connection, Actor, false);
	}
	SendRemoteCall(Connection, Actor, Named, Parameters);
}

void UNetDriver::SendRemoteCall(UNetConnection* Connection, AActor* Actor, UFunction* Function, void* Parameters)
{
	if (bIsServer)
	{
		// Actors the parameters name are sent first, so the call names something the client has.
		for (UProperty* Property = Function->PropertyLink; Property; Property = Property->PropertyLinkNext)
		{
			UObjectPropertyBase* ObjectProperty = Cast<UObjectPropertyBase>(Property);
			if (!ObjectProperty || !Property->HasAnyPropertyFlags(CPF_Parm) || Property->IsA(UClassProperty::StaticClass()))
			{
				continue;
			}
			for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
			{
				AActor* Referenced = Cast<AActor>(ObjectProperty->GetObjectPropertyValue(Property->ContainerPtrToValuePtr<void>(Parameters, Index)));
				if (Referenced && Referenced != Actor && IsRelevant(Referenced, Connection) && !Connection->IsActorOpen(Referenced))
				{
					ReplicateActor(Connection, Referenced, false);
				}
			}
		}
	}
	const uint32 NetId = Connection->GetNetIdForObject(Actor);
	if (NetId == 0)
	{
		return;
	}
	FPacketWriter ParmsWriter(MaxRemoteCallParmsBytes);
	WriteRemoteCallParms(ParmsWriter, Function, Parameters, *Connection);
	if (ParmsWriter.IsError())
	{
		// Parameters too large for one message: the call cannot be sent, as with any lost call.
		return;
	}
	FNetRemoteCallMessage Message;
	Message.NetId = NetId;
	Message.OwnerDepth = static_cast<uint8>(GetClassDepth(Function->GetOwnerClass()));
	Message.RPCId = Function->RPCId;
	Message.Parms = ParmsWriter.GetData();
	Message.ParmsSizeBytes = ParmsWriter.GetNumBytes();
	FPacketWriter Writer(MaxMessageSizeBytes);
	WriteNetMessage(Writer, Message);
	if (!Writer.IsError() && Connection->SendMessage(ENetMessageKind::RemoteCall, Writer.GetBuffer(), Function->HasAnyFunctionFlags(FUNC_NetReliable)))
	{
		++Connection->GetMutableNetStats().RemoteCallsSent;
	}
}

void UNetDriver::HandleRemoteCall(UNetConnection* Connection, const FNetMessage& Message)
{
	if (bIsServer && Connection->State != USOCK_Open)
	{
		Connection->RecordRefusal(ENetMessageError::UnexpectedKind);
		return;
	}
	FNetRemoteCallMessage Call;
	FPacketReader Reader(Message.Payload.data(), static_cast<int32>(Message.Payload.size()));
	if (!ReadNetMessage(Reader, Call))
	{
		Connection->RecordRefusal(ENetMessageError::Malformed, Reader.GetError());
		return;
	}
	AActor* Actor = GetActorForNetId(Call.NetId);
	if (!Actor)
	{
		Connection->RecordRefusal(ENetMessageError::UnknownActor);
		return;
	}
	UFunction* Function = FindRemoteFunction(Actor->GetClass(), Call.OwnerDepth, Call.RPCId);
	// A server runs only server functions, a client only client and multicast ones.
	const EFunctionFlags Runnable = bIsServer ? FUNC_NetServer : EFunctionFlags(FUNC_NetClient | FUNC_NetMulticast);
	if (!Function || !Function->HasAnyFunctionFlags(Runnable))
	{
		Connection->RecordRefusal(ENetMessageError::UnknownFunction);
		return;
	}
	if (bIsServer && GetOwningConnection(Actor) != Connection)
	{
		Connection->RecordRefusal(ENetMessageError::NotOwner);
		return;
	}
	FNetParmsBlock Parms(Function);
	FPacketReader ParmsReader(Call.Parms, Call.ParmsSizeBytes);
	ReadRemoteCallParms(ParmsReader, Function, Parms.GetData(), *Connection);
	if (ParmsReader.IsError())
	{
		Connection->RecordRefusal(ENetMessageError::BadParameters, ParmsReader.GetError());
		return;
	}
	++Connection->GetMutableNetStats().RemoteCallsReceived;
	// The most derived body runs, as for a local call: a content class's override, else the
	// generated thunk, which validates before it implements.
	UFunction* Body = Actor->FindFunction(Function->GetFName());
	FRPCValidation::TakeFailure();
	Actor->ProcessEvent(Body ? Body : Function, Parms.GetData());
	const FString Failure = FRPCValidation::TakeFailure();
	if (!Failure.IsEmpty())
	{
		Connection->RecordRefusal(ENetMessageError::ValidationFailed);
		Connection->SetValidationFailure(Failure);
		LastValidationFailure = Failure;
		Connection->Close();
	}
}
