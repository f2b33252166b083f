// Native delegates: the types and the macros that declare delegate signatures.
#pragma once

#include "CoreTypes.h"
#include "Delegates/IDelegateInstance.h"
#include "Delegates/DelegateInstancesImpl.h"
#include "Delegates/DelegateSignatureImpl.h"

#define FUNC_DECLARE_DELEGATE(DelegateName, ...) typedef TBaseDelegate<__VA_ARGS__> DelegateName;
#define FUNC_DECLARE_MULTICAST_DELEGATE(MulticastDelegateName, ...) typedef TMulticastDelegate<__VA_ARGS__> MulticastDelegateName;
// An event is a multicast delegate that only its owning class may broadcast from, by convention.
#define FUNC_DECLARE_EVENT(OwningType, EventName, ...) \
	class EventName : public TBaseMulticastDelegate<__VA_ARGS__> \
	{ \
		friend class OwningType; \
	};

#include "Delegates/DelegateCombinations.h"
