// The hooked, fire and grapple requests riding the client's predicted moves, through the real session
// and links: raised once on the server, never merged, restored on the server and on replays.
#include <gtest/gtest.h>
#include "NetworkedGameFixture.h"

// The second client is there to show that the request stays between the owner and the server: the
// same character seen from another machine raises nothing.
TEST(RequestRoad, FireRequestIsRaisedOnceOnTheServerAndNotOnTheOwningClient)
{
	FNetworkedGame Game(2);
	Game.Session.RunFor(1.0);
	FEventCounter OnServer;
	FEventCounter OnClient;
	FEventCounter OnOtherClient;
	OnServer.Listen(FNetworkedGame::MovementOf(Game.ServerCharacter(0))->ReceivedFire);
	OnClient.Listen(FNetworkedGame::MovementOf(Game.ClientCharacter(0))->ReceivedFire);
	// Each machine has its own object for the character. The net id that client 0's driver gives
	// its copy is looked up in client 1's driver to find the matching one.
	AMyCharacter* SeenByOther = Cast<AMyCharacter>(FNetworkedGame::DriverOf(*Game.Clients[1])->GetActorForNetId(
		FNetworkedGame::DriverOf(*Game.Clients[0])->GetNetIdForActor(Game.ClientCharacter(0))));
	ASSERT_NE(SeenByOther, nullptr);
	OnOtherClient.Listen(FNetworkedGame::MovementOf(SeenByOther)->ReceivedFire);

	UMyCharacterMovement* Movement = FNetworkedGame::MovementOf(Game.ClientCharacter(0));
	// Twice before the next move: one request, a flag and not a counter.
	Movement->SetReplicatedFire();
	Movement->SetReplicatedFire();
	Game.Session.RunFor(1.0);
	EXPECT_EQ(OnServer.Count(), 1);
	EXPECT_EQ(OnClient.Count(), 0);
	EXPECT_EQ(OnOtherClient.Count(), 0);
	// Carrying a request must not disturb the predicted movement, so the server has nothing to
	// correct.
	EXPECT_EQ(FNetworkedGame::CorrectionsSentFor(Game.ServerCharacter(0)), 0);
}

// Checks both ways delivery can fail: a lost move must not lose its request, and a move that is
// sent again must not raise the event twice. Either fault would shift the total away from 20.
TEST(RequestRoad, EveryFireRequestReachesTheServerOnceUnderLoss)
{
	FNetworkedGame Game(1, HalfRoundTrip(20.f, 5.f), 31);
	Game.Session.RunFor(1.0);
	FEventCounter OnServer;
	OnServer.Listen(FNetworkedGame::MovementOf(Game.ServerCharacter(0))->ReceivedFire);
	constexpr int32 NumRequests = 20;
	for (int32 Request = 0; Request < NumRequests; ++Request)
	{
		FNetworkedGame::MovementOf(Game.ClientCharacter(0))->SetReplicatedFire();
		// The gap lets each request leave in a move of its own. The request is a flag, so two
		// raised before the same move would count as one.
		Game.Session.RunFor(0.25);
	}
	// Leaves time for the last requests to get through if their first sending was lost.
	Game.Session.RunFor(3.0);
	EXPECT_EQ(OnServer.Count(), NumRequests);
}

TEST(RequestRoad, ServerRequestIsClearedByTheNextMoveWithoutIt)
{
	FNetworkedGame Game(1);
	Game.Session.RunFor(1.0);
	FEventCounter OnServer;
	UMyCharacterMovement* ServerMovement = FNetworkedGame::MovementOf(Game.ServerCharacter(0));
	OnServer.Listen(ServerMovement->ReceivedFire);
	// Both flags are set directly on the server, with no client move behind them. The client's
	// next move carries neither, and its flags replace these before the fire event can be raised.
	ServerMovement->bPendingFire = true;
	ServerMovement->bIsHooked = true;
	Game.Session.RunFor(0.5);
	EXPECT_EQ(OnServer.Count(), 0);
	EXPECT_FALSE(ServerMovement->bPendingFire);
	EXPECT_FALSE(ServerMovement->bIsHooked);
}

TEST(RequestRoad, ReplayAfterACorrectionRaisesTheGrappleOnceMoreOnTheOwningClient)
{
	FNetworkedGame Game(1);
	Game.Session.RunFor(1.0);
	FEventCounter OnServer;
	FEventCounter OnClient;
	AMyCharacter* ServerCharacter = Game.ServerCharacter(0);
	OnServer.Listen(FNetworkedGame::MovementOf(ServerCharacter)->ReceivedGrapple);
	OnClient.Listen(FNetworkedGame::MovementOf(Game.ClientCharacter(0))->ReceivedGrapple);
	// The server's character is moved where the client does not predict: the correction for a move
	// sent before the grapple request arrives while the request's move is still unacknowledged.
	ServerCharacter->SetActorLocation(ServerCharacter->GetActorLocation() + FVector(60.f, 0.f, 0.f));
	// A short step, so that a move from before the request is on its way when the grapple is
	// raised. A long one would let the correction finish first and leave no request to replay.
	Game.Session.RunFor(0.02);
	FNetworkedGame::MovementOf(Game.ClientCharacter(0))->SetReplicatedGrapple();
	Game.Session.RunFor(1.5);
	EXPECT_EQ(FNetworkedGame::CorrectionsSentFor(ServerCharacter), 1);
	EXPECT_EQ(OnServer.Count(), 1);
	// The owner does not raise a request when it first predicts the move, as the fire test shows
	// with a count of 0. This single event comes from the replay, which restores the request from
	// the saved move.
	EXPECT_EQ(OnClient.Count(), 1);
	// The client must end up at the server's displaced position, not merely receive the
	// correction.
	EXPECT_LT(FVector::Dist(Game.ClientCharacter(0)->GetActorLocation(), ServerCharacter->GetActorLocation()), 1.f);
}

// Follows the hook in both directions. The client only starts and stops it locally; bIsHooked
// reaches the server with the moves, and the server's own movement update then brings bWasHooked
// and the movement mode into line.
TEST(RequestRoad, TheServersHookFollowsTheClientsHookedFlag)
{
	FNetworkedGame Game(1);
	Game.Session.RunFor(1.0);
	UMyCharacterMovement* Client = FNetworkedGame::MovementOf(Game.ClientCharacter(0));
	UMyCharacterMovement* Server = FNetworkedGame::MovementOf(Game.ServerCharacter(0));
	// Both sides get the same hook point and settings by hand, because the hooked flag does not
	// bring the point with it. With different values the two simulations would pull the character
	// apart.
	for (UMyCharacterMovement* Movement : {Client, Server})
	{
		Movement->hookedPoint = FVector(0.f, 0.f, 1500.f);
		Movement->grappleStretch = 100.f;
		Movement->grappleMaxAngle = 720.f;
		Movement->grappleMinDistance = 10.f;
		Movement->grapplingMaxSpeed = FVector2D(2000.f, 2000.f);
	}
	Client->StartHookMovement();
	Game.Session.RunFor(0.5);
	EXPECT_TRUE(Server->bIsHooked);
	EXPECT_TRUE(Server->bWasHooked);
	EXPECT_EQ(Server->MovementMode, MOVE_Flying);
	Client->StopHookMovement();
	Game.Session.RunFor(0.5);
	EXPECT_FALSE(Server->bIsHooked);
	EXPECT_FALSE(Server->bWasHooked);
}

// Each side gets values the other does not have, so replication in either direction would
// overwrite one of them. Code that needs the hook point on both machines has to set it on both.
TEST(RequestRoad, HookPointAndWallJumpTimerAreNotReplicated)
{
	FNetworkedGame Game(1);
	Game.Session.RunFor(1.0);
	UMyCharacterMovement* Client = FNetworkedGame::MovementOf(Game.ClientCharacter(0));
	UMyCharacterMovement* Server = FNetworkedGame::MovementOf(Game.ServerCharacter(0));
	Server->hookedPoint = FVector(1.f, 2.f, 3.f);
	Server->wallJumpTimer = 99.f;
	Client->hookedPoint = FVector(7.f, 8.f, 9.f);
	Game.Session.RunFor(1.0);
	EXPECT_EQ(Client->hookedPoint, FVector(7.f, 8.f, 9.f));
	// The client's timer was never written here, so anything but 0 would have come from the
	// server's 99.
	EXPECT_EQ(Client->wallJumpTimer, 0.f);
	EXPECT_EQ(Server->hookedPoint, FVector(1.f, 2.f, 3.f));
	EXPECT_EQ(Server->wallJumpTimer, 99.f);
}

TEST(RequestRoad, TheServerDispatchesItsControllersBufferWithTheClientsMovesAndSendsNoPing)
{
	FNetworkedGame Game(1);
	Game.Session.RunFor(1.0);
	AMyPlayerController* Server = Game.ServerController(0);
	ASSERT_NE(Server, nullptr);
	// A default entry is enough, since only its removal from the buffer is checked.
	Server->BufferedInputs.Add(FBufferedInput());
	Game.Session.RunFor(1.0);
	EXPECT_EQ(Server->BufferedInputs.Num(), 0);
	EXPECT_EQ(Server->LastPingCalcTime, 0.f);
}

namespace
{
	// Saved moves made the way the owning client makes them, from its own prediction data.
	struct FSavedMoves
	{
		// Holds raw pointers into the game, which must outlive this object. Data also becomes
		// invalid once the movement's prediction data is reset.
		explicit FSavedMoves(FNetworkedGame& Game)
			: Character(Game.ClientCharacter(0))
			, Movement(FNetworkedGame::MovementOf(Character))
			, Data(static_cast<FNetworkPredictionData_Client_Character*>(Movement->GetPredictionData_Client()))
		{
		}
		// Records the present state of character and movement as a move of one 60 Hz frame without
		// acceleration. The call changes the movement as well: SetMoveFor takes a pending request
		// with it, so a request shows up in one capture and is gone from the next.
		FSavedMovePtr Capture()
		{
			FSavedMovePtr Move = Data->AllocateNewMove();
			Move->SetMoveFor(Character, 1.f / 60.f, FVector::ZeroVector, *Data);
			Move->PostUpdate(Character, FSavedMove_Character::PostUpdate_Record);
			return Move;
		}
		// Members are initialised in this order, and Movement is found through Character and Data
		// through Movement. Reordering them would read pointers that are not set yet.
		AMyCharacter* Character;
		UMyCharacterMovement* Movement;
		FNetworkPredictionData_Client_Character* Data;
	};
}

TEST(RequestRoad, MovesThatDifferInARequestOrTheRopeAreNeverCombined)
{
	FNetworkedGame Game(1);
	Game.Session.RunFor(1.0);
	FSavedMoves Moves(Game);
	const FSavedMovePtr Plain = Moves.Capture();
	const FSavedMovePtr AlsoPlain = Moves.Capture();
	// The baseline: two equal moves do combine, and the limit of 1 s is far above their joint 2/60
	// s. The refusals below therefore come from the one thing that differs.
	EXPECT_TRUE(Plain->CanCombineWith(AlsoPlain, Moves.Character, 1.f));

	Moves.Movement->SetReplicatedFire();
	const FSavedMovePtr WithFire = Moves.Capture();
	EXPECT_FALSE(Moves.Movement->bPendingFire) << "the move takes the request";
	// Checked both ways round, because the older and the newer move may each be the one with the
	// request. Merging them would lose it or move it to another time.
	EXPECT_FALSE(WithFire->CanCombineWith(Plain, Moves.Character, 1.f));
	EXPECT_FALSE(Plain->CanCombineWith(WithFire, Moves.Character, 1.f));

	Moves.Movement->SetReplicatedGrapple();
	// The fire request was taken by the previous capture, so this move differs from the plain one
	// in the grapple alone.
	EXPECT_FALSE(Moves.Capture()->CanCombineWith(Plain, Moves.Character, 1.f));

	Moves.Movement->CurrentRopeLength = 100.f;
	const FSavedMovePtr Rope = Moves.Capture();
	// Differs by only 0.0001, which a float can still tell apart at 100. The rope length is
	// compared exactly, without a tolerance.
	Moves.Movement->CurrentRopeLength = 100.0001f;
	EXPECT_FALSE(Rope->CanCombineWith(Moves.Capture(), Moves.Character, 1.f));
}

TEST(RequestRoad, CompressedFlagsCarryHookFireAndGrapple)
{
	FNetworkedGame Game(1);
	Game.Session.RunFor(1.0);
	FSavedMoves Moves(Game);
	Moves.Movement->StartHookMovement();
	Moves.Movement->SetReplicatedFire();
	Moves.Character->bPressedJump = true;
	// Jump 0x01, hook 0x10 and fire 0x20 add up to 0x31.
	EXPECT_EQ(Moves.Capture()->GetCompressedFlags(), 0x31);
	Moves.Character->bPressedJump = false;
	Moves.Movement->SetReplicatedGrapple();
	// Hook 0x10 plus grapple 0x40. The hook is a lasting state and stays set from one move to the
	// next, while fire went with the previous capture.
	EXPECT_EQ(Moves.Capture()->GetCompressedFlags(), 0x50);
	Moves.Movement->StopHookMovement();
	const FSavedMovePtr Cleared = Moves.Capture();
	EXPECT_EQ(Cleared->GetCompressedFlags(), 0x00);
	// Reset returns every added field to its start.
	Moves.Movement->SetReplicatedFire();
	const FSavedMovePtr Reused = Moves.Capture();
	// The engine keeps finished moves and hands them out again, so a request left behind by Clear
	// would be sent a second time with an unrelated move.
	Reused->Clear();
	EXPECT_EQ(Reused->GetCompressedFlags(), 0x00);
}

TEST(RequestRoad, PredictionDataIsMadeOnceWithTheGamesSmoothingDistances)
{
	FNetworkedGame Game(1);
	Game.Session.RunFor(0.5);
	UMyCharacterMovement* Movement = FNetworkedGame::MovementOf(Game.ClientCharacter(0));
	FNetworkPredictionData_Client_Character* First = static_cast<FNetworkPredictionData_Client_Character*>(Movement->GetPredictionData_Client());
	ASSERT_NE(dynamic_cast<FMyCharacterClientPredictionData*>(First), nullptr);
	EXPECT_EQ(First->MaxSmoothNetUpdateDist, 92.f);
	EXPECT_EQ(First->NoSmoothNetUpdateDist, 140.f);
	// A marker value: if the next call built new data, the distance would be back at 92.
	First->MaxSmoothNetUpdateDist = 10.f;
	EXPECT_EQ(Movement->GetPredictionData_Client(), First);
	EXPECT_EQ(First->MaxSmoothNetUpdateDist, 10.f);
	// The allocation must yield the game's own move type, because a plain engine move has no place
	// for the requests and the rope.
	EXPECT_NE(dynamic_cast<FMyCharacterSavedMove*>(First->AllocateNewMove().Get()), nullptr);
	// Discards the data, so First must not be used from here on. The next request builds a new
	// object, and the 92 shows that the marker went with the old one.
	Movement->ResetPredictionData_Client();
	FNetworkPredictionData_Client_Character* Second = static_cast<FNetworkPredictionData_Client_Character*>(Movement->GetPredictionData_Client());
	EXPECT_EQ(Second->MaxSmoothNetUpdateDist, 92.f);
}
