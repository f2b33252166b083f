// The network side of actors: where a reflected call runs, and handing remote calls to the driver.
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Engine/World.h"
#include "Net/NetDriver.h"
#include "UObject/Class.h"

namespace
{
	// The player controller at the top of an actor's ownership, through pawns' controllers.
	const APlayerController* FindOwningPlayerController(const AActor* Actor)
	{
		const AActor* Current = Actor;
		for (int32 Guard = 0; Current && Guard < 32; ++Guard)
		{
			if (const APlayerController* PlayerController = Cast<APlayerController>(Current))
			{
				return PlayerController;
			}
			const APawn* Pawn = Cast<APawn>(Current);
			Current = Pawn && Pawn->Controller ? static_cast<const AActor*>(Pawn->Controller) : Current->GetOwner();
		}
		return nullptr;
	}
}

int32 AActor::GetFunctionCallspace(UFunction* Function, void* Parameters, FFrame* Stack)
{
	(void)Parameters;
	(void)Stack;
	if (!Function || Function->HasAnyFunctionFlags(FUNC_Static) || !GetWorld())
	{
		return FunctionCallspace::Local;
	}
	const ENetMode NetMode = GetNetMode();
	if (NetMode == NM_Standalone)
	{
		return FunctionCallspace::Local;
	}
	// Dedicated servers do not care about cosmetic functions.
	if (NetMode == NM_DedicatedServer && Function->HasAllFunctionFlags(FUNC_BlueprintCosmetic))
	{
		return FunctionCallspace::Absorbed;
	}
	if (!Function->HasAnyFunctionFlags(FUNC_Net))
	{
		if (Function->HasAnyFunctionFlags(FUNC_BlueprintAuthorityOnly) && Role < ROLE_Authority)
		{
			return FunctionCallspace::Absorbed;
		}
		return FunctionCallspace::Local;
	}
	const bool bIsServer = NetMode == NM_DedicatedServer || NetMode == NM_ListenServer;
	if (Function->HasAnyFunctionFlags(FUNC_NetMulticast))
	{
		// The authority runs it and sends it to every client; anyone else only runs it.
		return bIsServer && Role == ROLE_Authority ? (FunctionCallspace::Local | FunctionCallspace::Remote) : FunctionCallspace::Local;
	}
	UNetDriver* NetDriver = GetNetDriver();
	UNetConnection* Connection = NetDriver ? NetDriver->GetOwningConnection(this) : nullptr;
	if (Function->HasAnyFunctionFlags(FUNC_NetServer))
	{
		if (bIsServer)
		{
			return FunctionCallspace::Local;
		}
		// A client may only call the server on what its own connection owns.
		return Connection && !Connection->IsClosed() ? FunctionCallspace::Remote : FunctionCallspace::Absorbed;
	}
	if (Function->HasAnyFunctionFlags(FUNC_NetClient))
	{
		if (!bIsServer)
		{
			return FunctionCallspace::Local;
		}
		if (Connection)
		{
			return Connection->IsClosed() ? FunctionCallspace::Absorbed : FunctionCallspace::Remote;
		}
		// The listen server's own player runs it here; so does anything no player owns (AI). A
		// remote player whose connection went away gets nothing.
		const APlayerController* Owner = FindOwningPlayerController(this);
		return !Owner || Owner->IsLocalController() ? FunctionCallspace::Local : FunctionCallspace::Absorbed;
	}
	return FunctionCallspace::Local;
}

bool AActor::CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack)
{
	UNetDriver* NetDriver = GetNetDriver();
	if (!NetDriver)
	{
		return false;
	}
	NetDriver->ProcessRemoteFunction(this, Function, Parms, OutParms, Stack, nullptr);
	return true;
}

UNetDriver* AActor::GetNetDriver() const
{
	const UWorld* World = GetWorld();
	return World ? World->NetDriver : nullptr;
}
