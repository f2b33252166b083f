// The controller's input buffer: one Blueprint event per entry, in order, then an empty buffer.
#include <gtest/gtest.h>
#include "CoreMinimal.h"
#include "CoreUObject.h"
#include "UObject/ContentClass.h"
#include "MyPlayerController.h"
#include <string>

namespace
{
	// One event as a handler saw it: which handler ran and the pressed state it received. Tests
	// compare whole lists of these, so order, number and arguments are checked together.
	struct FRaised
	{
		std::string Event;
		bool bPressed;
		bool operator==(const FRaised& Other) const { return Event == Other.Event && bPressed == Other.bPressed; }
	};

	// The handlers below capture nothing, so they record into this one list, which lasts for the
	// whole process. Each test has to clear it before dispatching, or it would see events from an
	// earlier test.
	std::vector<FRaised>& Raised()
	{
		static std::vector<FRaised> Events;
		return Events;
	}

	// A content controller that records the buffer events; its fire handler can add to the buffer.
	UClass* RecordingControllerClass()
	{
		// Built on the first call and reused afterwards, so all fixtures share one class.
		static UClass* Class = FContentClassBuilder(AMyPlayerController::StaticClass(), TEXT("BP_RecordingController_C"))
			.Body(TEXT("OnFireBuffer"), [](UObject* Self, void* Parms) {
				// Parms points at the event's parameters, and the pressed flag is the first of
				// them.
				const bool bPressed = *static_cast<bool*>(Parms);
				Raised().push_back({"Fire", bPressed});
				AMyPlayerController* Controller = static_cast<AMyPlayerController*>(Self);
				// Only a controller carrying this tag grows its buffer, so the other tests can use
				// the same class undisturbed.
				if (Controller->Tags.Contains(FName(TEXT("AddsDuringDispatch"))))
				{
					// The grapple type makes the added entry recognisable: if the running dispatch
					// did raise it, a "Grapple" record would appear in the list.
					FBufferedInput Added;
					Added.Type = EBufferEnum::BE_Grapple;
					Controller->BufferedInputs.Add(Added);
				}
			})
			.Body(TEXT("OnGrappleBuffer"), [](UObject*, void* Parms) { Raised().push_back({"Grapple", *static_cast<bool*>(Parms)}); })
			.Body(TEXT("OnDebugBuffer"), [](UObject*, void* Parms) { Raised().push_back({"Debug", *static_cast<bool*>(Parms)}); })
			.Build();
		return Class;
	}

	FBufferedInput Input(bool bPressed, EBufferEnum Type)
	{
		FBufferedInput Result;
		Result.Pressed = bPressed;
		Result.Type = Type;
		return Result;
	}

	struct FBufferFixture
	{
		FBufferFixture()
		{
			// Clearing here rather than in the destructor also covers records left by a test that
			// did not use this fixture.
			Raised().clear();
			Controller = NewObject<AMyPlayerController>(GetTransientPackage(), RecordingControllerClass());
		}
		~FBufferFixture() { DestroyObjectImmediately(Controller); }
		AMyPlayerController* Controller;
	};
}

TEST(BufferedInputs, EntriesRaiseTheirEventsInOrderThenTheBufferIsEmptied)
{
	FBufferFixture Fixture;
	Fixture.Controller->BufferedInputs.Add(Input(true, EBufferEnum::BE_Fire));
	Fixture.Controller->BufferedInputs.Add(Input(true, EBufferEnum::BE_Grapple));
	// A second fire entry with the other state shows that entries of one type are neither merged
	// nor grouped.
	Fixture.Controller->BufferedInputs.Add(Input(false, EBufferEnum::BE_Fire));
	Fixture.Controller->DispatchBufferedInputs();
	const std::vector<FRaised> Expected = {{"Fire", true}, {"Grapple", true}, {"Fire", false}};
	EXPECT_EQ(Raised(), Expected);
	EXPECT_EQ(Fixture.Controller->BufferedInputs.Num(), 0);
	// Emptying releases the storage.
	EXPECT_EQ(Fixture.Controller->BufferedInputs.Max(), 0);
}

TEST(BufferedInputs, EmptyBufferRaisesNothing)
{
	FBufferFixture Fixture;
	Fixture.Controller->DispatchBufferedInputs();
	EXPECT_TRUE(Raised().empty());
	EXPECT_EQ(Fixture.Controller->BufferedInputs.Num(), 0);
}

TEST(BufferedInputs, DefaultEntryIsAReleasedDebugInput)
{
	FBufferFixture Fixture;
	Fixture.Controller->BufferedInputs.Add(FBufferedInput());
	Fixture.Controller->DispatchBufferedInputs();
	const std::vector<FRaised> Expected = {{"Debug", false}};
	EXPECT_EQ(Raised(), Expected);
}

TEST(BufferedInputs, UnknownTypeIsSkippedAndRemoved)
{
	FBufferFixture Fixture;
	Fixture.Controller->BufferedInputs.Add(Input(true, EBufferEnum::BE_Fire));
	// A value beyond the enum's three entries. It stands between two valid ones, so the test also
	// shows that the walk continues after skipping it.
	Fixture.Controller->BufferedInputs.Add(Input(true, static_cast<EBufferEnum>(3)));
	Fixture.Controller->BufferedInputs.Add(Input(false, EBufferEnum::BE_Debug));
	Fixture.Controller->DispatchBufferedInputs();
	const std::vector<FRaised> Expected = {{"Fire", true}, {"Debug", false}};
	EXPECT_EQ(Raised(), Expected);
	EXPECT_EQ(Fixture.Controller->BufferedInputs.Num(), 0);
}

TEST(BufferedInputs, WithoutContentBodiesNothingRuns)
{
	// The native class has no content bodies for the events, so raising one does nothing, yet the
	// buffer must still be emptied. Without the fixture, the record is cleared and the controller
	// destroyed by hand.
	AMyPlayerController* Controller = NewObject<AMyPlayerController>();
	Raised().clear();
	Controller->BufferedInputs.Add(Input(true, EBufferEnum::BE_Fire));
	Controller->DispatchBufferedInputs();
	EXPECT_TRUE(Raised().empty());
	EXPECT_EQ(Controller->BufferedInputs.Num(), 0);
	DestroyObjectImmediately(Controller);
}

TEST(BufferedInputs, AnEntryAddedDuringTheDispatchIsReportedAndRemovedUnraised)
{
	// Counts over all recorded ensure messages, not just new ones, so the expected value of 1
	// relies on no earlier test having left the same message.
	const auto CountReports = []() {
		int32 Count = 0;
		for (const std::string& Message : FDebug::GetEnsureMessages())
		{
			Count += Message.find("Array has changed during ranged-for iteration!") != std::string::npos ? 1 : 0;
		}
		return Count;
	};
	FBufferFixture Fixture;
	Fixture.Controller->Tags.Add(FName(TEXT("AddsDuringDispatch")));
	// In each round the buffer starts with two entries and the fire handler adds a third. The walk
	// raises the first two and emptying then removes all three. A surviving grapple entry would be
	// raised in the second round, and a repeated report would bring the count to 2.
	for (int32 Round = 0; Round < 2; ++Round)
	{
		Raised().clear();
		Fixture.Controller->BufferedInputs.Add(Input(true, EBufferEnum::BE_Fire));
		// Something has to follow the fire entry, to show that the walk goes on after the array
		// has changed under it.
		Fixture.Controller->BufferedInputs.Add(Input(false, EBufferEnum::BE_Debug));
		Fixture.Controller->DispatchBufferedInputs();
		// Reported the first time only; the walk covers the entries it began with.
		EXPECT_EQ(CountReports(), 1);
		const std::vector<FRaised> Expected = {{"Fire", true}, {"Debug", false}};
		EXPECT_EQ(Raised(), Expected);
		EXPECT_EQ(Fixture.Controller->BufferedInputs.Num(), 0);
	}
}

TEST(BufferedInputs, ReflectedEnumAndStruct)
{
	UEnum* Enum = StaticEnum<EBufferEnum>();
	ASSERT_NE(Enum, nullptr);
	ASSERT_EQ(Enum->NumEnums(), 3);
	EXPECT_EQ(Enum->GetNameByIndex(0), FName(TEXT("EBufferEnum::BE_Fire")));
	EXPECT_EQ(Enum->GetNameByIndex(2), FName(TEXT("EBufferEnum::BE_Debug")));
	EXPECT_EQ(Enum->GetValueByIndex(1), 1);
	UScriptStruct* Struct = FBufferedInput::StaticStruct();
	UProperty* Pressed = Struct->FindPropertyByName(FName(TEXT("Pressed")));
	ASSERT_NE(Pressed, nullptr);
	// A native bool occupies a whole bool of its own rather than one bit of a bitfield.
	EXPECT_TRUE(Cast<UBoolProperty>(Pressed)->IsNativeBool());
	UEnumProperty* Type = Cast<UEnumProperty>(Struct->FindPropertyByName(FName(TEXT("Type"))));
	ASSERT_NE(Type, nullptr);
	EXPECT_EQ(Type->GetEnum(), Enum);
	// The default value is not all zero.
	TArray<uint8> Block;
	// The block is zeroed first, so the debug type read back at the end can only come from
	// InitializeStruct applying the struct's defaults.
	Block.SetNumZeroed(Struct->GetPropertiesSize());
	Struct->InitializeStruct(Block.GetData());
	EXPECT_EQ(*Type->ContainerPtrToValuePtr<EBufferEnum>(Block.GetData()), EBufferEnum::BE_Debug);
}
