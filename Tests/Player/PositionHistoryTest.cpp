// The character's position history: recording with its pruning rule, and the rewind used by
// lag-compensated shots, on the worked cases of the history's rules.
#include <gtest/gtest.h>
#include "CoreMinimal.h"
#include "CoreUObject.h"
#include "Engine/World.h"
#include "MyCharacter.h"

namespace
{
	// A character in a world whose clock the test sets by hand.
	struct FHistoryFixture
	{
		FHistoryFixture()
		{
			World = NewObject<UWorld>();
			// The world is the character's outer, which is how the character comes to read the
			// clock that RecordAt sets.
			Character = NewObject<AMyCharacter>(World);
		}
		~FHistoryFixture()
		{
			// The character goes before the world it was created in.
			DestroyObjectImmediately(Character);
			DestroyObjectImmediately(World);
		}
		void RecordAt(float Time, const FVector& Location = FVector::ZeroVector)
		{
			// Time and location are set before the record is made, because the new entry takes
			// both from the current state.
			World->TimeSeconds = Time;
			Character->SetActorLocation(Location);
			Character->RecordSavedPosition();
		}
		TArray<float> Times() const
		{
			TArray<float> Result;
			for (const FSavedPosition& Entry : Character->SavedPositions)
			{
				Result.Add(Entry.Time);
			}
			return Result;
		}
		UWorld* World;
		AMyCharacter* Character;
	};

	const FVector A(100.f, 0.f, 0.f);
	const FVector B(200.f, 40.f, 0.f);
	const FVector C(300.f, 80.f, 20.f);
	const FVector D(900.f, -50.f, 0.f);
	// Differs from every history point, so a result that falls back to the current location can't
	// pass for a rewound one.
	const FVector Current(1234.f, 5.f, 6.f);
}

struct FRewindCase
{
	const char* Name;
	// Pairs of time and location, oldest first, the order in which recording appends them.
	std::vector<std::pair<float, FVector>> Entries;
	float WorldTime;
	float PredictionTime;
	FVector Expected;
};

// gtest finds this overload by argument type and prints the case name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const FRewindCase& Case, std::ostream* Out)
{
	*Out << Case.Name;
}

class PositionRewind : public testing::TestWithParam<FRewindCase>
{
};

TEST_P(PositionRewind, FindsWhereTheCharacterStood)
{
	const FRewindCase& Case = GetParam();
	FHistoryFixture Fixture;
	for (const auto& Entry : Case.Entries)
	{
		// Entries are added directly and not through RecordSavedPosition, so pruning can't alter
		// the history a case describes.
		Fixture.Character->SavedPositions.Add(FSavedPosition(Entry.second, FRotator::ZeroRotator, Entry.first));
	}
	Fixture.Character->SetActorLocation(Current);
	Fixture.World->TimeSeconds = Case.WorldTime;
	// The target time is WorldTime minus PredictionTime. For 2.5 and 1 it is 1.5, halfway between
	// A at 1 and B at 2, which gives (150, 20, 0).
	const FVector Result = Fixture.Character->GetLagCompensatedLocation(Case.PredictionTime);
	EXPECT_FLOAT_EQ(Result.X, Case.Expected.X);
	EXPECT_FLOAT_EQ(Result.Y, Case.Expected.Y);
	EXPECT_FLOAT_EQ(Result.Z, Case.Expected.Z);
}

// Targets outside the history clamp to its ends: 2.5 - 10 = -7.5 gives the oldest, 5 - 1 = 4 gives
// the newest. With B and D both at time 2, a target of 1.5 blends from A toward B, the earlier of
// the two.
INSTANTIATE_TEST_SUITE_P(Cases, PositionRewind, testing::Values(
	FRewindCase{"EmptyHistoryGivesTheCurrentLocation", {}, 2.5f, 1.f, Current},
	FRewindCase{"ZeroPredictionTimeGivesTheCurrentLocation", {{1.f, A}, {2.f, B}}, 2.5f, 0.f, Current},
	FRewindCase{"NegativePredictionTimeGivesTheCurrentLocation", {{1.f, A}, {2.f, B}}, 2.5f, -1.f, Current},
	FRewindCase{"InterpolatesBetweenTheEnclosingEntries", {{1.f, A}, {2.f, B}}, 2.5f, 1.f, A + (B - A) * 0.5f},
	FRewindCase{"TargetOnAnEntryGivesThatEntry", {{1.f, A}, {2.f, B}, {3.f, C}}, 3.5f, 1.5f, B},
	FRewindCase{"TargetOnTheOldestEntryGivesTheOldest", {{1.f, A}, {2.f, B}}, 2.5f, 1.5f, A},
	FRewindCase{"TargetBeforeTheHistoryGivesTheOldest", {{1.f, A}, {2.f, B}}, 2.5f, 10.f, A},
	FRewindCase{"TargetAfterTheNewestGivesTheNewestNotTheCurrent", {{1.f, A}, {2.f, B}}, 5.f, 1.f, B},
	FRewindCase{"SharedTimesInterpolateTowardTheOlderOfTheGroup", {{1.f, A}, {2.f, B}, {2.f, D}}, 2.5f, 1.f, A + (B - A) * 0.5f}
), [](const testing::TestParamInfo<FRewindCase>& Info) { return std::string(Info.param.Name); });

TEST(PositionHistory, PrunesAtMostOneStaleEntryPerRecord)
{
	FHistoryFixture Fixture;
	Fixture.Character->MaxSavedPositionAge = 0.5f;
	Fixture.RecordAt(0.0f);
	Fixture.RecordAt(0.1f);
	Fixture.RecordAt(0.2f);
	// The oldest entry goes only when the one after it is stale too. The limit here is 0.65 - 0.5
	// = 0.15, and 0.1 lies before it, so 0.0 is dropped; 0.1 then stays, as 0.2 is still inside
	// the window.
	Fixture.RecordAt(0.65f);
	EXPECT_EQ(Fixture.Times(), TArray<float>({0.1f, 0.2f, 0.65f}));
	Fixture.RecordAt(0.8f);
	EXPECT_EQ(Fixture.Times(), TArray<float>({0.2f, 0.65f, 0.8f}));
	// The limit is now 0.4. The entry 0.2 is stale but the next one, 0.65, is not, so 0.2 stays as
	// the older end for interpolation.
	Fixture.RecordAt(0.9f);
	EXPECT_EQ(Fixture.Times(), TArray<float>({0.2f, 0.65f, 0.8f, 0.9f}));
}

TEST(PositionHistory, AnEntryExactlyAtTheAgeLimitStays)
{
	FHistoryFixture Fixture;
	Fixture.Character->MaxSavedPositionAge = 0.5f;
	Fixture.RecordAt(0.f);
	Fixture.RecordAt(0.5f);
	// The limit is 1 - 0.5 = 0.5, and the entry at 0.5 is not older than that, so it doesn't count
	// as stale and 0.0 before it stays too.
	Fixture.RecordAt(1.f);
	EXPECT_EQ(Fixture.Times(), TArray<float>({0.f, 0.5f, 1.f}));
}

TEST(PositionHistory, ZeroAgeKeepsTheLastTwoAndEveryMoveOfTheCurrentFrame)
{
	FHistoryFixture Fixture;
	// MaxSavedPositionAge is left at its default, which this test relies on being zero.
	Fixture.RecordAt(1.f);
	Fixture.RecordAt(2.f);
	Fixture.RecordAt(3.f);
	EXPECT_EQ(Fixture.Times(), TArray<float>({2.f, 3.f}));
	Fixture.RecordAt(4.f);
	Fixture.RecordAt(4.f);
	// With no age allowed the limit is 4 itself. The entry after 3 is at 4, which is not older, so
	// nothing is dropped however many moves share the frame.
	Fixture.RecordAt(4.f);
	EXPECT_EQ(Fixture.Times(), TArray<float>({3.f, 4.f, 4.f, 4.f}));
}

TEST(PositionHistory, NegativeAgeKeepsOnlyTheNewest)
{
	FHistoryFixture Fixture;
	Fixture.Character->MaxSavedPositionAge = -1.f;
	for (float Time : {1.f, 2.f, 2.f, 3.f})
	{
		Fixture.RecordAt(Time);
		// The limit lies one second ahead of the clock, so even the entry just added is stale and
		// pushes out the one before it. The last entry survives because none follows it.
		EXPECT_EQ(Fixture.Times(), TArray<float>({Time}));
	}
}

TEST(PositionHistory, StaleEntriesLeaveOnePerMoveAfterAPause)
{
	FHistoryFixture Fixture;
	Fixture.Character->MaxSavedPositionAge = 0.5f;
	for (int32 Index = 0; Index < 10; ++Index)
	{
		Fixture.RecordAt(0.1f * float(Index));
	}
	// Read from the history and not written as a number, because multiples of 0.1 land right on
	// the 0.5 limit, where rounding decides.
	const int32 Length = Fixture.Character->SavedPositions.Num();
	ASSERT_GT(Length, 2);
	// After a pause every move appends one entry and sheds one stale one, so the length holds...
	int32 Move = 0;
	// All Length old entries are stale at 10 s and each move sheds one, so Length - 1 moves leave
	// only the entry at 0.9.
	for (; Move < Length - 1; ++Move)
	{
		Fixture.RecordAt(10.f + 0.01f * float(Move));
		EXPECT_EQ(Fixture.Character->SavedPositions.Num(), Length);
	}
	// ...until one stale entry is left: it stays until the entry after it has left the age window.
	Fixture.RecordAt(10.f + 0.01f * float(Move));
	EXPECT_EQ(Fixture.Character->SavedPositions.Num(), Length + 1);
	EXPECT_FLOAT_EQ(Fixture.Times()[0], 0.9f);
	// The limit is 10.1, so the entry at 10.0 is stale at last; 0.9 before it is dropped and 10.0
	// becomes the oldest.
	Fixture.RecordAt(10.6f);
	EXPECT_EQ(Fixture.Times()[0], 10.f);
}

TEST(PositionHistory, RecordsLocationControlRotationAndTime)
{
	FHistoryFixture Fixture;
	Fixture.RecordAt(1.5f, A);
	ASSERT_EQ(Fixture.Character->SavedPositions.Num(), 1);
	const FSavedPosition& Entry = Fixture.Character->SavedPositions[0];
	EXPECT_EQ(Entry.Position, A);
	// No controller possesses this character, so its control rotation is zero.
	EXPECT_EQ(Entry.Rotation, FRotator::ZeroRotator);
	EXPECT_EQ(Entry.Time, 1.5f);
}

TEST(PositionHistory, WithoutMovementComponentNothingIsAppendedButPruningRuns)
{
	FHistoryFixture Fixture;
	Fixture.Character->MaxSavedPositionAge = 0.5f;
	Fixture.RecordAt(0.f);
	Fixture.RecordAt(0.1f);
	Fixture.RecordAt(0.2f);
	Fixture.Character->CharacterMovement = nullptr;
	// Pruning still follows the clock: the limit is 4.5 and all three entries are stale, but one
	// call drops only the oldest.
	Fixture.RecordAt(5.f);
	EXPECT_EQ(Fixture.Times(), TArray<float>({0.1f, 0.2f}));
}

TEST(PositionHistory, ReflectionShowsPositionAndRotationOnly)
{
	UScriptStruct* Struct = FSavedPosition::StaticStruct();
	EXPECT_NE(Struct->FindPropertyByName(FName(TEXT("Position"))), nullptr);
	EXPECT_NE(Struct->FindPropertyByName(FName(TEXT("Rotation"))), nullptr);
	// Time is a plain C++ member outside reflection, so a lookup by name must not find it.
	EXPECT_EQ(Struct->FindPropertyByName(FName(TEXT("Time"))), nullptr);
	UProperty* History = AMyCharacter::StaticClass()->FindPropertyByName(FName(TEXT("SavedPositions")));
	ASSERT_NE(History, nullptr);
	// Blueprints may read the history but not write it. The next check keeps it out of property
	// replication and doesn't let it be marked transient.
	EXPECT_TRUE(History->HasAllPropertyFlags(CPF_BlueprintVisible | CPF_BlueprintReadOnly));
	EXPECT_FALSE(History->HasAnyPropertyFlags(CPF_Net | CPF_Transient));
}
