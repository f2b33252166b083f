// TUniquePtr: sole ownership of a heap object, and MakeUnique.
#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"
#include <type_traits>

// Gives a heap object or array a single owner that destroys it through a deleter type. MakeUnique
// allocates and wraps the pointer, moves hand it on and leave the source null, and Reset or the
// destructor passes what is still held to the deleter. The array specialization follows the same
// path with indexing in place of dereferencing. Both inherit privately from the deleter, so an
// empty one normally adds no size.
template<typename T>
struct TDefaultDelete
{
	TDefaultDelete() = default;
	template<typename U, typename = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
	TDefaultDelete(const TDefaultDelete<U>&) {}

	void operator()(T* Ptr) const { delete Ptr; }
};

template<typename T>
struct TDefaultDelete<T[]>
{
	// Memory from new[] must go back through delete[], which also runs the destructor of each
	// element.
	void operator()(T* Ptr) const { delete[] Ptr; }
};

template<typename T, typename Deleter = TDefaultDelete<T>>
class TUniquePtr : private Deleter
{
	// Each instantiation is a separate class, so the converting move needs this to reach the other
	// one's Ptr.
	template<typename, typename> friend class TUniquePtr;

public:
	TUniquePtr() : Ptr(nullptr) {}
	TUniquePtr(std::nullptr_t) : Ptr(nullptr) {}
	explicit TUniquePtr(T* InPtr) : Ptr(InPtr) {}
	// Clearing Other.Ptr stops both destructors from deleting the same object.
	TUniquePtr(TUniquePtr&& Other) : Deleter(MoveTemp(Other.GetDeleter())), Ptr(Other.Ptr) { Other.Ptr = nullptr; }

	// Accepts a derived pointer for a base one. With the default deleter the object is then
	// deleted as a T, so T needs a virtual destructor when U is a different class.
	template<typename U, typename OtherDeleter, typename = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
	TUniquePtr(TUniquePtr<U, OtherDeleter>&& Other) : Deleter(MoveTemp(Other.GetDeleter())), Ptr(Other.Ptr)
	{
		Other.Ptr = nullptr;
	}

	TUniquePtr(const TUniquePtr&) = delete;
	TUniquePtr& operator=(const TUniquePtr&) = delete;

	TUniquePtr& operator=(TUniquePtr&& Other)
	{
		if (this != &Other)
		{
			// The old object is destroyed here, while its own deleter is still in place; only then
			// may the next line replace that deleter.
			Reset(Other.Release());
			GetDeleter() = MoveTemp(Other.GetDeleter());
		}
		return *this;
	}

	template<typename U, typename OtherDeleter, typename = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
	TUniquePtr& operator=(TUniquePtr<U, OtherDeleter>&& Other)
	{
		Reset(Other.Release());
		return *this;
	}

	TUniquePtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}

	~TUniquePtr() { Reset(); }

	bool IsValid() const { return Ptr != nullptr; }
	explicit operator bool() const { return Ptr != nullptr; }
	T* Get() const { return Ptr; }
	T* operator->() const { return Ptr; }
	T& operator*() const { return *Ptr; }

	// Gives up ownership without deleting, so the caller must destroy the returned object.
	T* Release()
	{
		T* Result = Ptr;
		Ptr = nullptr;
		return Result;
	}

	void Reset(T* InPtr = nullptr)
	{
		T* Old = Ptr;
		// The new pointer is stored before the old object dies, so a destructor that reaches back
		// to this owner sees the new value. InPtr must not be the pointer already held.
		Ptr = InPtr;
		if (Old)
		{
			GetDeleter()(Old);
		}
	}

	Deleter& GetDeleter() { return static_cast<Deleter&>(*this); }
	const Deleter& GetDeleter() const { return static_cast<const Deleter&>(*this); }

private:
	T* Ptr;
};

template<typename T, typename Deleter>
class TUniquePtr<T[], Deleter> : private Deleter
{
public:
	TUniquePtr() : Ptr(nullptr) {}
	explicit TUniquePtr(T* InPtr) : Ptr(InPtr) {}
	TUniquePtr(TUniquePtr&& Other) : Ptr(Other.Ptr) { Other.Ptr = nullptr; }
	TUniquePtr(const TUniquePtr&) = delete;
	TUniquePtr& operator=(const TUniquePtr&) = delete;
	TUniquePtr& operator=(TUniquePtr&& Other)
	{
		if (this != &Other)
		{
			Reset(Other.Ptr);
			Other.Ptr = nullptr;
		}
		return *this;
	}
	~TUniquePtr() { Reset(); }

	bool IsValid() const { return Ptr != nullptr; }
	explicit operator bool() const { return Ptr != nullptr; }
	T* Get() const { return Ptr; }
	// The element count is not stored, so nothing checks Index; the caller must keep it below the
	// allocated size.
	T& operator[](SIZE_T Index) const { return Ptr[Index]; }
	void Reset(T* InPtr = nullptr)
	{
		T* Old = Ptr;
		Ptr = InPtr;
		if (Old)
		{
			static_cast<Deleter&>(*this)(Old);
		}
	}

private:
	T* Ptr;
};

template<typename T, typename D, typename U, typename E>
bool operator==(const TUniquePtr<T, D>& A, const TUniquePtr<U, E>& B) { return A.Get() == B.Get(); }
template<typename T, typename D, typename U, typename E>
bool operator!=(const TUniquePtr<T, D>& A, const TUniquePtr<U, E>& B) { return A.Get() != B.Get(); }
template<typename T, typename D>
bool operator==(const TUniquePtr<T, D>& A, std::nullptr_t) { return !A.IsValid(); }
template<typename T, typename D>
bool operator!=(const TUniquePtr<T, D>& A, std::nullptr_t) { return A.IsValid(); }

template<typename T, typename... ArgTypes>
FORCEINLINE typename std::enable_if<!std::is_array<T>::value, TUniquePtr<T>>::type MakeUnique(ArgTypes&&... Args)
{
	return TUniquePtr<T>(new T(Forward<ArgTypes>(Args)...));
}

template<typename T>
FORCEINLINE typename std::enable_if<std::is_array<T>::value, TUniquePtr<T>>::type MakeUnique(SIZE_T Size)
{
	typedef typename std::remove_extent<T>::type ElementType;
	// The trailing parentheses value-initialize the elements: MakeUnique<int[]>(4) yields four
	// zeros.
	return TUniquePtr<T>(new ElementType[Size]());
}
