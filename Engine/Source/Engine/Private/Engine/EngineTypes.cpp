// Collision response containers and the attachment rules every caller shares.
#include "Engine/EngineTypes.h"

// Defines the shared attach and detach presets and the operations on a container holding one
// response byte per collision channel. ChannelMembers maps a channel number to its member, so
// GetResponse and SetResponse index it and the whole-container operations loop over it. The
// methods that change responses return whether a stored value really changed, which lets a caller
// skip work after a call with no effect.
FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(
	EAttachmentRule::SnapToTarget, EAttachmentRule::SnapToTarget, EAttachmentRule::KeepWorld, false);
FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget, false);

FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);

// The position is the channel's number, so the order must match ECollisionChannel: entry 0 is
// WorldStatic, 8 is EngineTraceChannel1 and 14 is GameTraceChannel1. A swapped pair would still
// compile and quietly exchange two channels' responses.
const FCollisionResponseContainer::FChannelMember FCollisionResponseContainer::ChannelMembers[32] = {
	&FCollisionResponseContainer::WorldStatic,
	&FCollisionResponseContainer::WorldDynamic,
	&FCollisionResponseContainer::Pawn,
	&FCollisionResponseContainer::Visibility,
	&FCollisionResponseContainer::Camera,
	&FCollisionResponseContainer::PhysicsBody,
	&FCollisionResponseContainer::Vehicle,
	&FCollisionResponseContainer::Destructible,
	&FCollisionResponseContainer::EngineTraceChannel1,
	&FCollisionResponseContainer::EngineTraceChannel2,
	&FCollisionResponseContainer::EngineTraceChannel3,
	&FCollisionResponseContainer::EngineTraceChannel4,
	&FCollisionResponseContainer::EngineTraceChannel5,
	&FCollisionResponseContainer::EngineTraceChannel6,
	&FCollisionResponseContainer::GameTraceChannel1,
	&FCollisionResponseContainer::GameTraceChannel2,
	&FCollisionResponseContainer::GameTraceChannel3,
	&FCollisionResponseContainer::GameTraceChannel4,
	&FCollisionResponseContainer::GameTraceChannel5,
	&FCollisionResponseContainer::GameTraceChannel6,
	&FCollisionResponseContainer::GameTraceChannel7,
	&FCollisionResponseContainer::GameTraceChannel8,
	&FCollisionResponseContainer::GameTraceChannel9,
	&FCollisionResponseContainer::GameTraceChannel10,
	&FCollisionResponseContainer::GameTraceChannel11,
	&FCollisionResponseContainer::GameTraceChannel12,
	&FCollisionResponseContainer::GameTraceChannel13,
	&FCollisionResponseContainer::GameTraceChannel14,
	&FCollisionResponseContainer::GameTraceChannel15,
	&FCollisionResponseContainer::GameTraceChannel16,
	&FCollisionResponseContainer::GameTraceChannel17,
	&FCollisionResponseContainer::GameTraceChannel18,
};

ECollisionResponse FCollisionResponseContainer::GetResponse(ECollisionChannel Channel) const
{
	// A channel outside 0 to 31 is answered with ECR_Ignore rather than read past the table.
	return (Channel >= 0 && Channel < 32) ? ECollisionResponse(this->*ChannelMembers[Channel]) : ECR_Ignore;
}

bool FCollisionResponseContainer::SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	// The range test comes first, because GetResponse would report ECR_Ignore for a bad channel
	// and the write below would index past the table.
	if (Channel < 0 || Channel >= 32 || GetResponse(Channel) == NewResponse)
	{
		return false;
	}
	this->*ChannelMembers[Channel] = uint8(NewResponse);
	return true;
}

bool FCollisionResponseContainer::SetAllChannels(ECollisionResponse NewResponse)
{
	bool bChanged = false;
	for (FChannelMember Member : ChannelMembers)
	{
		// Compared before the write, as afterwards the member would equal the new value.
		bChanged |= this->*Member != uint8(NewResponse);
		this->*Member = uint8(NewResponse);
	}
	return bChanged;
}

bool FCollisionResponseContainer::ReplaceChannels(ECollisionResponse OldResponse, ECollisionResponse NewResponse)
{
	bool bChanged = false;
	for (FChannelMember Member : ChannelMembers)
	{
		// Equal old and new responses count as no change.
		if (this->*Member == uint8(OldResponse) && OldResponse != NewResponse)
		{
			this->*Member = uint8(NewResponse);
			bChanged = true;
		}
	}
	return bChanged;
}

FCollisionResponseContainer FCollisionResponseContainer::CreateMinContainer(const FCollisionResponseContainer& A, const FCollisionResponseContainer& B)
{
	FCollisionResponseContainer Result;
	for (FChannelMember Member : ChannelMembers)
	{
		// The lower response wins per channel: ignore is below overlap and overlap below block, so
		// block with overlap gives overlap.
		Result.*Member = FMath::Min(A.*Member, B.*Member);
	}
	return Result;
}

const FCollisionResponseContainer& FCollisionResponseContainer::GetDefaultResponseContainer()
{
	// Built on the first call and then shared, so the returned reference stays valid between
	// calls.
	static const FCollisionResponseContainer Default(ECR_Block);
	return Default;
}

bool FCollisionResponseContainer::operator==(const FCollisionResponseContainer& Other) const
{
	for (FChannelMember Member : ChannelMembers)
	{
		if (this->*Member != Other.*Member)
		{
			return false;
		}
	}
	return true;
}
