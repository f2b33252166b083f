// Joining, roles, replicated properties and leaving, through a dedicated server and two clients on
// simulated links.
#include <gtest/gtest.h>
#include "NetTestSession.h"
#include "GameFramework/WorldSettings.h"

namespace
{
	// Counts the characters whose Role on this machine equals Role; an empty array gives 0.
	int32 CountRole(const TArray<ACharacter*>& Characters, ENetRole Role)
	{
		int32 Count = 0;
		for (const ACharacter* Character : Characters)
		{
			Count += Character->Role == Role ? 1 : 0;
		}
		return Count;
	}
}

// Checks the state after joining from each client's side: which actors exist there, which role
// each has, and whether the references between controller, pawn and player state lead to that
// machine's own objects.
TEST(NetSession, ClientGetsItsPawnAsAutonomousProxyAndSeesTheOtherAsSimulated)
{
	FNetTestSession Net(11);
	FMachine& ClientA = Net.AddClient();
	FMachine& ClientB = Net.AddClient();
	Net.BeginPlay();
	// Time for both joins and for the spawned actors to cross the 50 ms links.
	Net.Session.RunFor(1.5);

	ASSERT_EQ(FNetTestSession::GetActors<ACharacter>(*Net.Server).Num(), 2);
	ASSERT_EQ(FNetTestSession::GetActors<APlayerController>(*Net.Server).Num(), 2);
	for (FMachine* Client : {&ClientA, &ClientB})
	{
		SCOPED_TRACE(Client == &ClientA ? "client A" : "client B");
		APlayerController* Controller = Client->GetLocalPlayerController();
		ASSERT_NE(Controller, nullptr);
		EXPECT_EQ(Controller->Role, ROLE_AutonomousProxy);
		// The pair is seen from the client: its own copy is the autonomous proxy, and the remote
		// end, the server, holds the authority.
		EXPECT_EQ(Controller->RemoteRole, ROLE_Authority);
		// The other player's controller is only relevant to its owner.
		EXPECT_EQ(FNetTestSession::GetActors<APlayerController>(*Client).Num(), 1);

		ACharacter* Mine = Cast<ACharacter>(Controller->GetPawn());
		ASSERT_NE(Mine, nullptr);
		EXPECT_EQ(Mine->Role, ROLE_AutonomousProxy);
		// Compares pointers, so the replicated reference must have been resolved to the controller
		// object on this client.
		EXPECT_EQ(Mine->Controller, Controller);
		ASSERT_NE(Mine->PlayerState, nullptr);
		EXPECT_EQ(Mine->PlayerState, Controller->PlayerState);

		const TArray<ACharacter*> Characters = FNetTestSession::GetActors<ACharacter>(*Client);
		ASSERT_EQ(Characters.Num(), 2);
		EXPECT_EQ(CountRole(Characters, ROLE_AutonomousProxy), 1);
		EXPECT_EQ(CountRole(Characters, ROLE_SimulatedProxy), 1);
		for (ACharacter* Character : Characters)
		{
			if (Character != Mine)
			{
				// Another player's pawn: no controller here, but its player state.
				EXPECT_EQ(Character->Controller, nullptr);
				// The player state is replicated to everyone while the controller is not, so a
				// foreign pawn has the one and lacks the other.
				EXPECT_NE(Character->PlayerState, nullptr);
				EXPECT_NE(Character->PlayerState, Mine->PlayerState);
			}
		}
		EXPECT_EQ(FNetTestSession::GetActors<APlayerState>(*Client).Num(), 2);
		// The level's world settings are the client's own, not a second copy.
		const TArray<AWorldSettings*> Settings = FNetTestSession::GetActors<AWorldSettings>(*Client);
		ASSERT_EQ(Settings.Num(), 1);
		// An id other than 0 means that the client's own level actor has been tied to the
		// server's. Together with the count of one, this rules out both an unlinked actor and a
		// spawned duplicate.
		EXPECT_NE(FNetTestSession::GetDriver(*Client)->GetNetIdForActor(Settings[0]), 0u);
		// Ordinary joining and replication must not produce a single message that the client
		// refuses.
		EXPECT_EQ(FNetTestSession::GetDriver(*Client)->ServerConnection->GetNetStats().GetNumRefused(), 0u);
	}
	EXPECT_EQ(FNetTestSession::GetDriver(*Net.Server)->ClientConnections.Num(), 2);
}

// Compares each player state on the server with its copy on both clients. The owner's copy is held
// to the same range as the server's value, and every other copy to the server's value itself.
TEST(NetSession, PingOfEachPlayerReachesEveryClient)
{
	FNetTestSession Net(12);
	FMachine& ClientA = Net.AddClient(MakeLink(0.f, 5.f));
	FMachine& ClientB = Net.AddClient(MakeLink(0.f, 5.f));
	Net.BeginPlay();
	Net.Session.RunFor(6.0);

	const TArray<APlayerState*> ServerStates = FNetTestSession::GetActors<APlayerState>(*Net.Server);
	ASSERT_EQ(ServerStates.Num(), 2);
	for (APlayerState* ServerState : ServerStates)
	{
		// 100 ms of links plus up to a frame on each end: Ping is milliseconds / 4.
		EXPECT_GE(ServerState->Ping, 24);
		EXPECT_LE(ServerState->Ping, 36);
		for (FMachine* Client : {&ClientA, &ClientB})
		{
			APlayerState* Copy = Cast<APlayerState>(Net.GetCopyOn(*Client, ServerState));
			ASSERT_NE(Copy, nullptr);
			// True when the copy belongs to the player on this client, found by comparing it with
			// the local controller's player state.
			const bool bOwnState = Client->GetLocalPlayerController()->PlayerState == Copy;
			// Everyone else hears the server's value; the owner keeps its own measurement.
			if (bOwnState)
			{
				EXPECT_GE(Copy->Ping, 24);
				EXPECT_LE(Copy->Ping, 36);
			}
			else
			{
				// One unit of tolerance, because the server's value may have changed while the
				// last update was still under way.
				EXPECT_NEAR(Copy->Ping, ServerState->Ping, 1);
			}
		}
	}
}

namespace
{
	enum class EGoneBy
	{
		Leaving,
		Silence,
	};
}

// Runs the same expectations for two ways of going: an explicit close, which the server learns of
// at once, and silence, which it can only notice by its timeout. Each pass builds its own session,
// so nothing carries over.
TEST(NetSession, ClientThatLeavesOrFallsSilentIsRemovedFromTheServer)
{
	for (EGoneBy GoneBy : {EGoneBy::Leaving, EGoneBy::Silence})
	{
		SCOPED_TRACE(GoneBy == EGoneBy::Leaving ? "leaving" : "silence");
		FNetTestSession Net(13);
		FMachine& Leaver = Net.AddClient();
		FMachine& Stayer = Net.AddClient();
		Net.BeginPlay();
		Net.Session.RunFor(1.5);
		// The stayer must have seen both characters first; otherwise finding one at the end would
		// prove nothing.
		ASSERT_EQ(FNetTestSession::GetActors<ACharacter>(Stayer).Num(), 2);

		UNetDriver* ServerDriver = FNetTestSession::GetDriver(*Net.Server);
		if (GoneBy == EGoneBy::Leaving)
		{
			FNetTestSession::GetDriver(Leaver)->ServerConnection->Close();
			Net.Session.RunFor(0.5);
		}
		else
		{
			// Nothing gets through from the client any more; the server waits out its timeout.
			FInProcessLinkPair* Link = Net.Session.FindLink(Leaver);
			ASSERT_NE(Link, nullptr);
			// Blocks only the direction from client to server, from now until long after the test
			// ends. The server therefore hears nothing more, although its own packets still go
			// out.
			Link->GetLinkAToB().SetBlackout(Net.Session.GetTime(), 1000.0);
			// Stops one second before the timeout and then runs two more, so the removal is pinned
			// between one second before and one second after it. With a timeout of 10 s the client
			// must still be there at 9 s and be gone by 11 s.
			Net.Session.RunFor(ServerDriver->ConnectionTimeout - 1.0);
			EXPECT_EQ(ServerDriver->ClientConnections.Num(), 2);
			Net.Session.RunFor(2.0);
		}
		EXPECT_EQ(ServerDriver->ClientConnections.Num(), 1);
		// The connection moves from the active list to the closed one, and the pawn, controller
		// and player state go with it, as the next checks show.
		EXPECT_EQ(ServerDriver->ClosedConnections.Num(), 1);
		EXPECT_EQ(FNetTestSession::GetActors<ACharacter>(*Net.Server).Num(), 1);
		EXPECT_EQ(FNetTestSession::GetActors<APlayerController>(*Net.Server).Num(), 1);
		EXPECT_EQ(FNetTestSession::GetActors<APlayerState>(*Net.Server).Num(), 1);
		// The other client sees the player go.
		EXPECT_EQ(FNetTestSession::GetActors<ACharacter>(Stayer).Num(), 1);
		EXPECT_EQ(FNetTestSession::GetActors<APlayerState>(Stayer).Num(), 1);
	}
}

// Runs the same moving client twice with one seed and once with another. Any use of real time or
// unseeded randomness in the simulation could make the first two differ.
TEST(NetSession, SameSeedGivesTheSameRunBitForBit)
{
	struct FRun
	{
		FVector Location;
		uint64 BytesSent;
		uint64 BytesReceived;
	};
	auto Run = [](uint32 Seed)
	{
		FNetTestSession Net(Seed);
		// Loss of 10 percent and jitter of 8 ms give the seed something to decide. On a perfect
		// link, different seeds could give equal byte counts.
		FMachine& Client = Net.AddClient(MakeLink(10.f, 8.f));
		Client.SetInputCallback([](FMachine& Machine, float)
		{
			// There is no local pawn until the join has completed, and the callback already runs
			// before that.
			if (APawn* Pawn = Machine.GetLocalPawn())
			{
				Pawn->AddMovementInput(FVector(1.f, 0.5f, 0.f));
			}
		});
		Net.BeginPlay();
		Net.Session.RunFor(3.0);
		// A reference into a session that ends with this lambda, so the values are copied into
		// FRun before returning.
		const FPacketConnectionStats& Stats = FNetTestSession::GetDriver(Client)->ServerConnection->GetPacketConnection().GetStats();
		return FRun{Client.GetLocalPawn()->GetActorLocation(), Stats.BytesSent, Stats.BytesReceived};
	};
	const FRun First = Run(21);
	const FRun Second = Run(21);
	const FRun Other = Run(22);
	// Exact comparison without tolerance, since the two runs must agree to the last bit.
	EXPECT_EQ(First.Location, Second.Location);
	EXPECT_EQ(First.BytesSent, Second.BytesSent);
	EXPECT_EQ(First.BytesReceived, Second.BytesReceived);
	// Another seed loses other packets.
	EXPECT_NE(First.BytesReceived, Other.BytesReceived);
}

// Lets the host walk for a while and then stand still, and compares its pawn on the host with the
// copy on the client.
TEST(NetSession, ListenServerHasItsOwnPlayerWhomClientsSeeAsSimulatedProxy)
{
	FNetTestSession Net(14, NM_ListenServer);
	FMachine& Client = Net.AddClient();
	Net.Server->SetInputCallback([&Net](FMachine& Machine, float)
	{
		APawn* Pawn = Machine.GetLocalPawn();
		// Input lasts from 1.0 to 2.5 seconds. The remaining 1.5 seconds let the pawn stop and the
		// last update arrive before positions are compared.
		if (Pawn && Net.Session.GetTime() >= 1.0 && Net.Session.GetTime() < 2.5)
		{
			Pawn->AddMovementInput(FVector(0.f, -1.f, 0.f));
		}
	});
	Net.BeginPlay();
	Net.Session.RunFor(4.0);

	APlayerController* HostController = Net.Server->GetLocalPlayerController();
	ASSERT_NE(HostController, nullptr);
	EXPECT_TRUE(HostController->IsLocalController());
	APawn* HostPawn = HostController->GetPawn();
	ASSERT_NE(HostPawn, nullptr);
	EXPECT_TRUE(HostPawn->IsLocallyControlled());
	// The pawn starts at Y = 0 and is pushed towards negative Y, so this shows that the host's
	// input really moved it.
	EXPECT_LT(HostPawn->GetActorLocation().Y, -500.f);

	ASSERT_EQ(FNetTestSession::GetActors<ACharacter>(Client).Num(), 2);
	ACharacter* HostOnClient = Cast<ACharacter>(Net.GetCopyOn(Client, HostPawn));
	ASSERT_NE(HostOnClient, nullptr);
	EXPECT_EQ(HostOnClient->Role, ROLE_SimulatedProxy);
	// Such a small tolerance works only because the pawn is at rest. In motion the copy trails by
	// the link delay: at 600 units per second, 50 ms already make 30 units.
	EXPECT_LT(FVector::Dist(HostOnClient->GetActorLocation(), HostPawn->GetActorLocation()), 0.05f);
	EXPECT_EQ(Client.GetLocalPawn()->Role, ROLE_AutonomousProxy);
	EXPECT_EQ(FNetTestSession::GetActors<APlayerState>(Client).Num(), 2);
	// The host's controller stays on the host.
	EXPECT_EQ(FNetTestSession::GetActors<APlayerController>(Client).Num(), 1);
}

// Asks the same pawns on different machines where a function would run. The answer depends on the
// kind of function, on the net mode and on who controls the pawn.
TEST(NetSession, FunctionCallspaceFollowsNetModeAndOwnership)
{
	FNetTestSession Net(15, NM_ListenServer);
	FMachine& Client = Net.AddClient();
	Net.BeginPlay();
	Net.Session.RunFor(1.5);
	// A separate session without any network, for the rows in which there is nobody to send a call
	// to.
	FHeadlessSession Alone(15);
	FMachine& Standalone = Alone.AddStandalone();
	FMachineContent Content;
	Content.DefaultPawnClass = ACharacter::StaticClass();
	Standalone.SetContent(Content);
	Standalone.BeginPlay();

	APawn* HostPawn = Net.Server->GetLocalPawn();
	APawn* ClientPawn = Client.GetLocalPawn();
	ASSERT_NE(HostPawn, nullptr);
	ASSERT_NE(ClientPawn, nullptr);
	APawn* ClientPawnOnHost = Cast<APawn>(Net.GetServerCopy(Client, ClientPawn));
	APawn* HostPawnOnClient = Cast<APawn>(Net.GetCopyOn(Client, HostPawn));
	ASSERT_NE(Standalone.GetLocalPawn(), nullptr);

	struct FCase
	{
		const char* Name;
		APawn* Pawn;
		const TCHAR* Function;
		int32 Expected;
	};
	// One function of each sort: run on the server, run on the owning client, and not replicated
	// at all.
	const TCHAR* ServerFunction = TEXT("ServerMoveOld");
	const TCHAR* ClientFunction = TEXT("RootMotionDebugClientPrintOnScreen");
	const TCHAR* LocalFunction = TEXT("Jump");
	// Local means run here, Remote means send it, and Absorbed means do neither. The host is the
	// server and also the owner of its own pawn, so both sorts are local there. A client may send
	// server functions only through a pawn it owns, so for another player's pawn the call is
	// absorbed, while a plain function still runs locally.
	const FCase Cases[] = {
		{"standalone, server function", Standalone.GetLocalPawn(), ServerFunction, FunctionCallspace::Local},
		{"standalone, client function", Standalone.GetLocalPawn(), ClientFunction, FunctionCallspace::Local},
		{"host's own pawn, server function", HostPawn, ServerFunction, FunctionCallspace::Local},
		{"host's own pawn, client function", HostPawn, ClientFunction, FunctionCallspace::Local},
		{"remote player's pawn on the host, server function", ClientPawnOnHost, ServerFunction, FunctionCallspace::Local},
		{"remote player's pawn on the host, client function", ClientPawnOnHost, ClientFunction, FunctionCallspace::Remote},
		{"client's own pawn, server function", ClientPawn, ServerFunction, FunctionCallspace::Remote},
		{"client's own pawn, client function", ClientPawn, ClientFunction, FunctionCallspace::Local},
		{"another's pawn on a client, server function", HostPawnOnClient, ServerFunction, FunctionCallspace::Absorbed},
		{"another's pawn on a client, plain function", HostPawnOnClient, LocalFunction, FunctionCallspace::Local},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Checked for each row, because the two copies come from lookups that give null when an
		// actor has not been replicated.
		ASSERT_NE(Case.Pawn, nullptr);
		UFunction* Function = Case.Pawn->FindFunction(FName(Case.Function));
		ASSERT_NE(Function, nullptr);
		EXPECT_EQ(Case.Pawn->GetFunctionCallspace(Function, nullptr, nullptr), Case.Expected);
	}
}
