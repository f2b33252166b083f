// Remote procedure calls between machines: reliable calls once and in order under loss, unreliable
// calls at most once under duplication, and a refused validation closing the caller's connection.
#include <gtest/gtest.h>
#include "NetTestSession.h"
#include "UObject/ContentClass.h"
#include "UObject/UnrealType.h"
#include "UObject/Stack.h"

#include <map>
#include <vector>

namespace
{
	// What the content class's bodies saw, per actor.
	std::map<const UObject*, std::vector<FString>>& PrintLog()
	{
		static std::map<const UObject*, std::vector<FString>> Log;
		return Log;
	}

	std::map<const UObject*, std::vector<float>>& OldMoveLog()
	{
		static std::map<const UObject*, std::vector<float>> Log;
		return Log;
	}

	template<class T>
	T& ParmOf(UObject* Self, void* Parms, const TCHAR* FunctionName, const TCHAR* ParmName)
	{
		UFunction* Function = Self->FindFunction(FName(FunctionName));
		UProperty* Property = Function->FindPropertyByName(FName(ParmName));
		return *Property->ContainerPtrToValuePtr<T>(Parms);
	}

	// The stamps at or above this are the test's own calls, not the movement code's.
	constexpr float TestStampBase = 10000.f;

	// A character as a Blueprint subclass would make it: the client-print logs its text, an old
	// move with a test stamp is logged, and (for the second class) refused as a validation would.
	UClass* GetLoggingCharacterClass()
	{
		static UClass* Class = FContentClassBuilder(ACharacter::StaticClass(), TEXT("NetTestLoggingCharacter"))
			.Body(TEXT("RootMotionDebugClientPrintOnScreen"), [](UObject* Self, void* Parms)
			{
				PrintLog()[Self].push_back(ParmOf<FString>(Self, Parms, TEXT("RootMotionDebugClientPrintOnScreen"), TEXT("InString")));
			})
			.Body(TEXT("ServerMoveOld"), [](UObject* Self, void* Parms)
			{
				const float Stamp = ParmOf<float>(Self, Parms, TEXT("ServerMoveOld"), TEXT("OldTimeStamp"));
				if (Stamp >= TestStampBase)
				{
					OldMoveLog()[Self].push_back(Stamp);
				}
			})
			.Build();
		return Class;
	}

	UClass* GetRefusingCharacterClass()
	{
		static UClass* Class = FContentClassBuilder(ACharacter::StaticClass(), TEXT("NetTestRefusingCharacter"))
			.Body(TEXT("ServerMoveOld"), [](UObject* Self, void* Parms)
			{
				// What a generated thunk does when the function's _Validate returns false.
				if (ParmOf<float>(Self, Parms, TEXT("ServerMoveOld"), TEXT("OldTimeStamp")) >= TestStampBase)
				{
					RPC_ValidateFailed(TEXT("ServerMoveOld_Validate"));
				}
			})
			.Build();
		return Class;
	}
}

TEST(RemoteCall, ReliableCallsArriveExactlyOnceAndInOrderUnderLoss)
{
	FNetTestSession Net(31);
	Net.PawnClass = GetLoggingCharacterClass();
	FMachine& Client = Net.AddClient(MakeLink(20.f, 10.f), MakeLink(20.f, 10.f));
	Net.BeginPlay();
	Net.Session.RunFor(2.0);
	ACharacter* ClientCharacter = Cast<ACharacter>(Client.GetLocalPawn());
	ASSERT_NE(ClientCharacter, nullptr);
	ACharacter* ServerCharacter = Cast<ACharacter>(Net.GetServerCopy(Client, ClientCharacter));
	ASSERT_NE(ServerCharacter, nullptr);

	// Two calls per server frame, so that several share a packet and a lost packet takes several.
	constexpr int32 NumCalls = 120;
	int32 NextCall = 0;
	Net.Server->SetInputCallback([&](FMachine&, float)
	{
		for (int32 Index = 0; Index < 2 && NextCall < NumCalls; ++Index)
		{
			ServerCharacter->RootMotionDebugClientPrintOnScreen(FString::Printf(TEXT("%d"), NextCall++));
		}
	});
	Net.Session.RunFor(4.0);

	ASSERT_EQ(NextCall, NumCalls);
	const std::vector<FString>& Received = PrintLog()[ClientCharacter];
	ASSERT_EQ(Received.size(), size_t(NumCalls));
	for (int32 Index = 0; Index < NumCalls; ++Index)
	{
		EXPECT_EQ(Received[Index], FString::Printf(TEXT("%d"), Index));
	}
	// The server runs none of them itself: its character has a remote owner.
	EXPECT_TRUE(PrintLog()[ServerCharacter].empty());
	const FPacketConnectionStats& Stats = FNetTestSession::GetDriver(*Net.Server)->ClientConnections[0]->GetPacketConnection().GetStats();
	EXPECT_GT(Stats.ReliableResends, 0u);
}

TEST(RemoteCall, UnreliableCallRunsAtMostOnceUnderDuplicationAndReordering)
{
	FNetTestSession Net(32);
	Net.PawnClass = GetLoggingCharacterClass();
	FLinkSettings Up = MakeLink(10.f, 20.f);
	Up.DuplicatePercent = 40.f;
	Up.ReorderPercent = 20.f;
	FMachine& Client = Net.AddClient(Up, MakeLink());
	Net.BeginPlay();
	Net.Session.RunFor(2.0);
	ACharacter* ClientCharacter = Cast<ACharacter>(Client.GetLocalPawn());
	ASSERT_NE(ClientCharacter, nullptr);
	ACharacter* ServerCharacter = Cast<ACharacter>(Net.GetServerCopy(Client, ClientCharacter));

	constexpr int32 NumCalls = 200;
	int32 NextCall = 0;
	Client.SetInputCallback([&](FMachine&, float)
	{
		if (NextCall < NumCalls)
		{
			ClientCharacter->ServerMoveOld(TestStampBase + float(NextCall++), FVector_NetQuantize10(), 0);
		}
	});
	Net.Session.RunFor(5.0);

	const std::vector<float>& Received = OldMoveLog()[ServerCharacter];
	std::vector<float> Sorted = Received;
	std::sort(Sorted.begin(), Sorted.end());
	EXPECT_EQ(std::adjacent_find(Sorted.begin(), Sorted.end()), Sorted.end()) << "a call ran twice";
	// Loss takes some; most arrive.
	EXPECT_LT(Received.size(), size_t(NumCalls));
	EXPECT_GT(Received.size(), size_t(NumCalls) * 7 / 10);
	// Duplicated packets did reach the server and were refused there.
	const FPacketConnectionStats& Stats = FNetTestSession::GetDriver(*Net.Server)->ClientConnections[0]->GetPacketConnection().GetStats();
	EXPECT_GT(Stats.GetNumDropped(EPacketError::Duplicate), 0u);
}

TEST(RemoteCall, RefusedValidationClosesTheCallersConnectionAndReportsIt)
{
	FNetTestSession Net(33);
	Net.PawnClass = GetRefusingCharacterClass();
	FMachine& Caller = Net.AddClient();
	FMachine& Bystander = Net.AddClient();
	Net.BeginPlay();
	Net.Session.RunFor(2.0);
	UNetDriver* ServerDriver = FNetTestSession::GetDriver(*Net.Server);
	UNetConnection* CallerConnection = Net.GetServerConnectionOf(Caller);
	ASSERT_NE(CallerConnection, nullptr);
	ASSERT_EQ(FNetTestSession::GetActors<ACharacter>(*Net.Server).Num(), 2);

	Cast<ACharacter>(Caller.GetLocalPawn())->ServerMoveOld(TestStampBase, FVector_NetQuantize10(), 0);
	Net.Session.RunFor(1.0);

	EXPECT_TRUE(CallerConnection->IsClosed());
	EXPECT_EQ(CallerConnection->GetValidationFailure(), FString(TEXT("ServerMoveOld_Validate")));
	EXPECT_EQ(ServerDriver->GetLastValidationFailure(), FString(TEXT("ServerMoveOld_Validate")));
	EXPECT_EQ(CallerConnection->GetNetStats().GetNumRefused(ENetMessageError::ValidationFailed), 1u);
	EXPECT_TRUE(ServerDriver->ClosedConnections.Contains(CallerConnection));
	// The caller's player is gone from the server and from the other client; the other stays.
	EXPECT_EQ(FNetTestSession::GetActors<ACharacter>(*Net.Server).Num(), 1);
	EXPECT_EQ(FNetTestSession::GetActors<ACharacter>(Bystander).Num(), 1);
	EXPECT_FALSE(FNetTestSession::GetDriver(Bystander)->ServerConnection->IsClosed());
	// The caller hears the server leave.
	EXPECT_TRUE(FNetTestSession::GetDriver(Caller)->ServerConnection->IsClosed());
}
