// Networked machines of a headless session: a server listening from the start, and clients joined
// to it over simulated links whose clock is the session's.
#include "Headless/HeadlessSession.h"
#include "Net/InProcessTransport.h"
#include "Net/NetDriver.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"

// Builds the server and client machines of a session and keeps the links between them. AddServer
// gives a new machine's world a listening net driver. AddClient adds a client machine, builds a
// link pair seeded from the session, and hands one transport to the new client's driver and the
// other to the server's. Both leave behind a network hook that is given the session time: the
// server's refreshes the player start, the client's moves the link's clock on and picks up the
// local player. A server has to be added before its clients.
struct FSessionNetwork
{
	struct FClientLink
	{
		FMachine* Client = nullptr;
		FMachine* Server = nullptr;
		TUniquePtr<FInProcessLinkPair> Pair;
	};
	TArray<TUniquePtr<FClientLink>> Links;
};

namespace
{
	UNetDriver* GetDriver(FMachine& Machine)
	{
		UWorld* World = Machine.GetWorld();
		return World ? World->NetDriver : nullptr;
	}
}

// Made on first use. FindLink tests Network itself instead of calling this, so a lookup creates
// nothing.
FSessionNetwork& FHeadlessSession::GetNetwork()
{
	if (!Network.IsValid())
	{
		Network = MakeShared<FSessionNetwork>();
	}
	return *Network;
}

FMachine& FHeadlessSession::AddServer(ENetMode NetMode, float FrameRateHz)
{
	checkf(NetMode == NM_DedicatedServer || NetMode == NM_ListenServer, TEXT("A server is a dedicated or a listen server"));
	FMachine& Server = AddMachine(NetMode, FrameRateHz);
	UWorld* World = Server.GetWorld();
	UNetDriver* Driver = NewObject<UNetDriver>(World);
	Driver->InitListen(World);
	// Content may be given after the server is added; remote players start where the local one would.
	FMachine* ServerPtr = &Server;
	// Held weakly because the hook can outlive the driver; once the driver is gone the hook does
	// nothing.
	TWeakObjectPtr<UNetDriver> WeakDriver(Driver);
	AddNetworkHook([ServerPtr, WeakDriver](double)
	{
		if (UNetDriver* ServerDriver = WeakDriver.Get())
		{
			ServerDriver->PlayerStartLocation = ServerPtr->GetContent().PlayerStartLocation;
			ServerDriver->PlayerStartRotation = ServerPtr->GetContent().PlayerStartRotation;
		}
	});
	return Server;
}

FMachine& FHeadlessSession::AddClient(FMachine& Server, const FLinkSettings& Link, float FrameRateHz)
{
	return AddClient(Server, Link, Link, FrameRateHz);
}

FMachine& FHeadlessSession::AddClient(FMachine& Server, const FLinkSettings& ClientToServer, const FLinkSettings& ServerToClient, float FrameRateHz)
{
	UNetDriver* ServerDriver = GetDriver(Server);
	checkf(ServerDriver && ServerDriver->IsServer(), TEXT("AddClient needs a machine made by AddServer"));
	FSessionNetwork& Net = GetNetwork();
	FMachine& Client = AddMachine(NM_Client, FrameRateHz);

	TUniquePtr<FSessionNetwork::FClientLink> Link(new FSessionNetwork::FClientLink());
	Link->Client = &Client;
	Link->Server = &Server;
	// Each link draws from its own streams of the session's seed, so runs repeat exactly.
	const uint64 LinkSeed = (uint64(Seed) << 32) | uint64(Net.Links.Num() + 1);
	Link->Pair.Reset(new FInProcessLinkPair(LinkSeed, ClientToServer, ServerToClient));
	// Taken before Link is moved into the array. The pair lives on the heap, so this pointer and
	// the transports handed out below stay valid when the array grows.
	FInProcessLinkPair* Pair = Link->Pair.Get();
	// A new pair's clock reads 0, so for a client added mid-session it has to be brought up to now
	// before either end uses the link.
	Pair->SetNowSeconds(Now);

	UWorld* ClientWorld = Client.GetWorld();
	UNetDriver* ClientDriver = NewObject<UNetDriver>(ClientWorld);
	ClientDriver->InitConnect(ClientWorld, Pair->GetTransportA());
	ServerDriver->AcceptConnection(Pair->GetTransportB());
	Net.Links.Add(MoveTemp(Link));

	FMachine* ClientPtr = &Client;
	TWeakObjectPtr<UNetDriver> WeakClientDriver(ClientDriver);
	AddNetworkHook([Pair, ClientPtr, WeakClientDriver](double SessionTime)
	{
		Pair->SetNowSeconds(SessionTime);
		// A client's local player is the controller its server gave it.
		UNetDriver* Driver = WeakClientDriver.Get();
		UNetConnection* Connection = Driver ? Driver->ServerConnection : nullptr;
		APlayerController* PlayerController = Connection ? Connection->PlayerController : nullptr;
		// Until the server's controller has arrived this is null and the local player is left as
		// it is.
		if (PlayerController && ClientPtr->LocalPlayerController.Get() != PlayerController)
		{
			ClientPtr->LocalPlayerController = PlayerController;
		}
	});
	return Client;
}

FInProcessLinkPair* FHeadlessSession::FindLink(const FMachine& Client)
{
	if (!Network.IsValid())
	{
		return nullptr;
	}
	for (const TUniquePtr<FSessionNetwork::FClientLink>& Link : Network->Links)
	{
		if (Link->Client == &Client)
		{
			return Link->Pair.Get();
		}
	}
	return nullptr;
}
