/*
 * Runs a server and one client with the game's own pawn and controller classes for six seconds,
 * then prints what each machine holds. The first part walks the player states, controllers and
 * characters of both machines; the second prints the message counters from the two ends of their
 * connection. Nothing is asserted, so the output has to be read by a person.
 */
#include <gtest/gtest.h>
#include "NetTestSession.h"
#include "MyCharacter.h"
#include "MyPlayerController.h"
#include "MyPlayerState.h"
#include "MyCharacterMovement.h"
#include <cstdio>
TEST(ZzDebug, Module)
{
	FNetTestSession Net(5);
	Net.PawnClass = AMyCharacter::StaticClass();
	Net.PlayerControllerClass = AMyPlayerController::StaticClass();
	FMachine& Client = Net.AddClient();
	// player state class via content? set on server game mode after begin play
	Net.BeginPlay();
	Net.Session.RunFor(6.0);
	// The same prints run for both machines, and the leading machine index lets their lines be
	// compared.
	for (FMachine* M : {Net.Server, &Client})
	{
		for (APlayerState* P : FNetTestSession::GetActors<APlayerState>(*M)) printf("m%d ps %s ping %d exact %f\n", M->GetIndex(), TCHAR_TO_UTF8(*P->GetClass()->GetName()), P->Ping, P->ExactPing);
		for (AMyPlayerController* P : FNetTestSession::GetActors<AMyPlayerController>(*M)) printf("m%d pc last %f\n", M->GetIndex(), P->LastPingCalcTime);
		for (ACharacter* C : FNetTestSession::GetActors<ACharacter>(*M)) printf("m%d char %s role %d movement %s pred %p\n", M->GetIndex(), TCHAR_TO_UTF8(*C->GetClass()->GetName()), (int)C->Role.GetValue(), TCHAR_TO_UTF8(*C->GetCharacterMovement()->GetClass()->GetName()), (void*)C->GetCharacterMovement()->GetPredictionData_Client_Character());
	}
	UNetConnection* C = FNetTestSession::GetDriver(Client)->ServerConnection;
	printf("client refused %llu calls recv %llu sent %llu\n", (unsigned long long)C->GetNetStats().GetNumRefused(), (unsigned long long)C->GetNetStats().RemoteCallsReceived, (unsigned long long)C->GetNetStats().RemoteCallsSent);
	// Index 0 is the only client added, and it must have connected during the run above.
	UNetConnection* S = FNetTestSession::GetDriver(*Net.Server)->ClientConnections[0];
	printf("server refused %llu last %s calls recv %llu\n", (unsigned long long)S->GetNetStats().GetNumRefused(), GetNetMessageErrorName(S->GetNetStats().LastRefusal), (unsigned long long)S->GetNetStats().RemoteCallsReceived);
}
