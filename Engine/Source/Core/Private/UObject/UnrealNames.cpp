// The global name table: one entry per case-insensitive name, holding the casing it was first given.
#include "UObject/NameTypes.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace
{
	// Interns text, so that a name is held as an index into one table shared by the whole program.
	// Init lower-cases the text and looks it up: a hit gives the existing index, a miss appends a
	// new entry unless the caller only wants to find. Going back to text reads the entry at that
	// index. The index map and the entries must change together, so each access after construction
	// holds Mutex.
	struct FNameTable
	{
		std::mutex Mutex;
		// A deque so entries never move while other threads read them.
		std::deque<std::u16string> Entries;
		// Maps the lower-cased text to a position in Entries; the entry itself keeps its original
		// casing.
		std::unordered_map<std::u16string, int32> IndexByLowerCase;

		FNameTable()
		{
#define UE4_REGISTER_HARDCODED_NAME(Name) Add(TEXT(#Name));
			// Hardcoded names go in first and in list order, so their indices start at 0 and
			// follow that list.
			UE4_FOR_EACH_HARDCODED_NAME(UE4_REGISTER_HARDCODED_NAME)
#undef UE4_REGISTER_HARDCODED_NAME
		}

		static std::u16string LowerCase(const std::u16string& Text)
		{
			std::u16string Result(Text);
			for (char16_t& Ch : Result)
			{
				Ch = FChar::ToLower(Ch);
			}
			return Result;
		}

		// Takes no lock itself: Init calls it with Mutex held, and the constructor runs before the
		// table is published.
		int32 Add(const std::u16string& Text)
		{
			const int32 Index = int32(Entries.size());
			Entries.push_back(Text);
			IndexByLowerCase.emplace(LowerCase(Text), Index);
			return Index;
		}
	};

	// Function-local so names made by static constructors of any file find the table ready; never
	// destroyed so names stay usable in static destructors.
	FNameTable& GetNameTable()
	{
		static FNameTable* Table = new FNameTable();
		return *Table;
	}
}

FName::FName(const TCHAR* Name, EFindName FindType)
{
	Init(Name, FCString::Strlen(Name), FindType);
}

FName::FName(const ANSICHAR* Name, EFindName FindType)
{
	const FString Wide(Name);
	// Init copies the characters it needs, so the widened temporary may die when this constructor
	// returns.
	Init(*Wide, Wide.Len(), FindType);
}

FName::FName(const FString& Name, EFindName FindType)
{
	Init(*Name, Name.Len(), FindType);
}

// Text is stored whole, with no numeric suffix split off: "Door_3" becomes one entry and Number
// keeps its default. Empty text, or a failed FNAME_Find, leaves NAME_None.
void FName::Init(const TCHAR* Name, int32 Length, EFindName FindType)
{
	ComparisonIndex = NAME_None;
	Number = NAME_NO_NUMBER_INTERNAL;
	if (Length <= 0)
	{
		return;
	}
	const std::u16string Text(Name, size_t(Length));
	FNameTable& Table = GetNameTable();
	// Search and insertion share one lock; otherwise two threads could both miss the same text and
	// add it twice.
	std::lock_guard<std::mutex> Lock(Table.Mutex);
	const auto Found = Table.IndexByLowerCase.find(FNameTable::LowerCase(Text));
	if (Found != Table.IndexByLowerCase.end())
	{
		ComparisonIndex = Found->second;
		if (FindType == FNAME_Replace_Not_Safe_For_Threading)
		{
			// Only the casing can differ here, so the lower-case key in the map still matches.
			Table.Entries[size_t(ComparisonIndex)] = Text;
		}
		return;
	}
	if (FindType != FNAME_Find)
	{
		ComparisonIndex = Table.Add(Text);
	}
}

bool FName::IsValid() const
{
	FNameTable& Table = GetNameTable();
	std::lock_guard<std::mutex> Lock(Table.Mutex);
	return ComparisonIndex >= 0 && size_t(ComparisonIndex) < Table.Entries.size();
}

FString FName::ToString() const
{
	FString Out;
	ToString(Out);
	return Out;
}

void FName::ToString(FString& Out) const
{
	Out.Empty();
	AppendString(Out);
}

void FName::AppendString(FString& Out) const
{
	FNameTable& Table = GetNameTable();
	std::lock_guard<std::mutex> Lock(Table.Mutex);
	if (ComparisonIndex < 0 || size_t(ComparisonIndex) >= Table.Entries.size())
	{
		Out += TEXT("*INVALID*");
		return;
	}
	const std::u16string& Text = Table.Entries[size_t(ComparisonIndex)];
	Out.AppendChars(Text.data(), int32(Text.size()));
}

bool FName::operator==(const TCHAR* Other) const
{
	// ToString releases the table lock before the comparison starts. A null Other compares as
	// empty text.
	return FCString::Stricmp(*ToString(), Other ? Other : TEXT("")) == 0;
}

int32 FName::Compare(const FName& Other) const
{
	if (ComparisonIndex == Other.ComparisonIndex)
	{
		return Number - Other.Number;
	}
	// Different entries order alphabetically without regard to case, not by index. The two
	// ToString calls take the non-recursive mutex one after the other, never nested.
	return FCString::Stricmp(*ToString(), *Other.ToString());
}

int32 FName::GetNameTableNum()
{
	FNameTable& Table = GetNameTable();
	std::lock_guard<std::mutex> Lock(Table.Mutex);
	return int32(Table.Entries.size());
}
