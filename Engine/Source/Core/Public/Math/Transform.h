// FTransform: rotation, translation and non-uniform scale, composed as the engine composes them.
#pragma once

#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

// A point P is transformed as Rotation.RotateVector(Scale3D * P) + Translation. A * B applies A first,
// then B, so a child's world transform is ChildRelative * ParentWorld.
class FTransform
{
public:
	// The identity rotation is spelled out because a default FQuat is all zero, and multiplying by
	// that in operator* would wipe out the other rotation.
	FTransform() : Rotation(0.f, 0.f, 0.f, 1.f), Translation(0.f, 0.f, 0.f), Scale3D(1.f, 1.f, 1.f) {}
	explicit FTransform(const FVector& InTranslation) : Rotation(0.f, 0.f, 0.f, 1.f), Translation(InTranslation), Scale3D(1.f, 1.f, 1.f) {}
	explicit FTransform(const FQuat& InRotation) : Rotation(InRotation), Translation(0.f, 0.f, 0.f), Scale3D(1.f, 1.f, 1.f) {}
	explicit FTransform(const FRotator& InRotation) : Rotation(InRotation.Quaternion()), Translation(0.f, 0.f, 0.f), Scale3D(1.f, 1.f, 1.f) {}
	FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector(1.f, 1.f, 1.f))
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}
	FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector(1.f, 1.f, 1.f))
		: Rotation(InRotation.Quaternion()), Translation(InTranslation), Scale3D(InScale3D)
	{
	}

	FQuat GetRotation() const { return Rotation; }
	// Recomputed from the quaternion, so the angles can differ from those of the FRotator passed
	// in.
	FRotator Rotator() const { return Rotation.Rotator(); }
	FVector GetTranslation() const { return Translation; }
	FVector GetLocation() const { return Translation; }
	FVector GetScale3D() const { return Scale3D; }
	void SetRotation(const FQuat& InRotation) { Rotation = InRotation; }
	void SetTranslation(const FVector& InTranslation) { Translation = InTranslation; }
	void SetLocation(const FVector& InLocation) { Translation = InLocation; }
	void SetScale3D(const FVector& InScale3D) { Scale3D = InScale3D; }

	// With scale 2, yaw 90 and translation (10, 0, 0), the point (1, 0, 0) scales to (2, 0, 0),
	// turns to (0, 2, 0) and ends at (10, 2, 0).
	FVector TransformPosition(const FVector& V) const { return Rotation.RotateVector(Scale3D * V) + Translation; }
	// Leaves out the translation, as suits offsets and directions, which have no position.
	FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(Scale3D * V); }
	FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }

	// This transform followed by Other.
	FTransform operator*(const FTransform& Other) const
	{
		// FQuat's product applies its right operand first, hence Other.Rotation on the left.
		// Scales multiply per axis, with no regard to rotation; a uniform Other.Scale3D gives the
		// same result as transforming by each in turn.
		return FTransform(Other.Rotation * Rotation, Other.TransformPosition(Translation), Scale3D * Other.Scale3D);
	}

	bool Equals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		// Tolerance bounds quaternion components here, not degrees, and Q matches -Q.
		return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance) &&
			Scale3D.Equals(Other.Scale3D, Tolerance);
	}

	static CORE_API const FTransform Identity;

private:
	// Must be unit length for RotateVector; constructors and setters store it without normalizing.
	FQuat Rotation;
	FVector Translation;
	// Factors along the local axes, applied before Rotation.
	FVector Scale3D;
};
