// Iterating the actors of a world.
#pragma once

#include "CoreMinimal.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

// Visits the world's actors of a class in spawn order, skipping those pending kill. It walks a copy of
// the list taken when it was made, so destroying or spawning actors on the way is safe.
template<class T>
class TActorIterator
{
public:
	explicit TActorIterator(const UWorld* InWorld, TSubclassOf<T> InClass = T::StaticClass())
		: Class(*InClass)
	{
		if (InWorld)
		{
			Snapshot = InWorld->Actors;
		}
		Advance();
	}

	T* operator*() const { return static_cast<T*>(Snapshot[Index]); }
	T* operator->() const { return static_cast<T*>(Snapshot[Index]); }
	explicit operator bool() const { return Index < Snapshot.Num(); }
	TActorIterator& operator++()
	{
		++Index;
		Advance();
		return *this;
	}

private:
	void Advance()
	{
		while (Index < Snapshot.Num() && (Snapshot[Index]->IsPendingKill() || !Class || !Snapshot[Index]->IsA(Class)))
		{
			++Index;
		}
	}

	TArray<AActor*> Snapshot;
	UClass* Class;
	int32 Index = 0;
};

typedef TActorIterator<AActor> FActorIterator;
