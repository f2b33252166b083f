// Checks that halt the program on a broken invariant and ensures that report once and carry on.
#pragma once

#include "HAL/Platform.h"
#include <string>
#include <vector>

struct FDebug
{
	// Prints "Assertion failed: <expr> [File:<file>] [Line: <line>]" and the formatted message to stderr,
	// then aborts. Format follows FString::Printf.
	[[noreturn]] CORE_API static void AssertFailed(const ANSICHAR* Expr, const ANSICHAR* File, int32 Line, const TCHAR* Format = TEXT(""), ...);

	// Prints "Ensure condition failed: <expr> [File:<file>] [Line: <line>]" and the formatted message to
	// stderr and records them. Returns false so the ensure macros can use it as their value.
	CORE_API static bool EnsureFailed(const ANSICHAR* Expr, const ANSICHAR* File, int32 Line, const TCHAR* Format = TEXT(""), ...);

	// Stand-in only: every ensure report of this run, in UTF-8, oldest first. Each entry is the header
	// line, a newline, and the formatted message.
	CORE_API static const std::vector<std::string>& GetEnsureMessages();
	CORE_API static void ClearEnsureMessages();
};

// Checks are on in every build of the stand-in, as in the engine's development builds.
#define check(expr) do { if (UNLIKELY(!(expr))) { FDebug::AssertFailed(#expr, __FILE__, __LINE__); } } while (0)
#define checkf(expr, ...) do { if (UNLIKELY(!(expr))) { FDebug::AssertFailed(#expr, __FILE__, __LINE__, __VA_ARGS__); } } while (0)
#define verify(expr) check(expr)
#define verifyf(expr, ...) checkf(expr, __VA_ARGS__)
#define checkNoEntry() check(!"Enclosing block should never be called")
#define unimplemented() check(!"Unimplemented function called")
#define checkSlow(expr) check(expr)
#define checkfSlow(expr, ...) checkf(expr, __VA_ARGS__)
#define verifySlow(expr) check(expr)

// The static flag lives in the lambda, so "first failure" is per call site (per instantiation inside
// templates), exactly as the engine's ensures behave.
#define UE_ENSURE_IMPL(bAlways, InExpression, ...) \
	(LIKELY(!!(InExpression)) || ([&]() -> bool { \
		static bool bExecuted = false; \
		if ((bAlways) || !bExecuted) \
		{ \
			bExecuted = true; \
			return FDebug::EnsureFailed(#InExpression, __FILE__, __LINE__, __VA_ARGS__); \
		} \
		return false; \
	}()))

#define ensure(InExpression) UE_ENSURE_IMPL(false, InExpression, TEXT(""))
#define ensureMsgf(InExpression, ...) UE_ENSURE_IMPL(false, InExpression, __VA_ARGS__)
#define ensureAlways(InExpression) UE_ENSURE_IMPL(true, InExpression, TEXT(""))
#define ensureAlwaysMsgf(InExpression, ...) UE_ENSURE_IMPL(true, InExpression, __VA_ARGS__)
