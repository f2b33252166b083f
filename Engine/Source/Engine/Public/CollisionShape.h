// The shape a sweep or overlap query uses: a line, an oriented box, a sphere or an upright capsule.
#pragma once

#include "CoreMinimal.h"

namespace ECollisionShape
{
	enum Type
	{
		Line,
		Box,
		Sphere,
		Capsule,
	};
}

struct ENGINE_API FCollisionShape
{
	// Extents below this count as zero: such a shape is traced as a line.
	static constexpr float MinBoxExtent() { return KINDA_SMALL_NUMBER; }
	static constexpr float MinSphereRadius() { return KINDA_SMALL_NUMBER; }
	static constexpr float MinCapsuleRadius() { return KINDA_SMALL_NUMBER; }
	static constexpr float MinCapsuleAxisHalfHeight() { return KINDA_SMALL_NUMBER; }

	ECollisionShape::Type ShapeType;

	union
	{
		struct
		{
			float HalfExtentX;
			float HalfExtentY;
			float HalfExtentZ;
		} Box;
		struct
		{
			float Radius;
		} Sphere;
		struct
		{
			float Radius;
			// Half the total height, caps included.
			float HalfHeight;
		} Capsule;
	};

	FCollisionShape() : ShapeType(ECollisionShape::Line)
	{
		Box.HalfExtentX = 0.f;
		Box.HalfExtentY = 0.f;
		Box.HalfExtentZ = 0.f;
	}

	bool IsLine() const { return ShapeType == ECollisionShape::Line; }
	bool IsBox() const { return ShapeType == ECollisionShape::Box; }
	bool IsSphere() const { return ShapeType == ECollisionShape::Sphere; }
	bool IsCapsule() const { return ShapeType == ECollisionShape::Capsule; }

	bool IsNearlyZero() const
	{
		switch (ShapeType)
		{
		case ECollisionShape::Box:
			return Box.HalfExtentX <= MinBoxExtent() && Box.HalfExtentY <= MinBoxExtent() && Box.HalfExtentZ <= MinBoxExtent();
		case ECollisionShape::Sphere:
			return Sphere.Radius <= MinSphereRadius();
		case ECollisionShape::Capsule:
			// A capsule with no radius has no volume, whatever its height.
			return Capsule.Radius <= MinCapsuleRadius();
		default:
			return true;
		}
	}

	FVector GetExtent() const
	{
		switch (ShapeType)
		{
		case ECollisionShape::Box:
			return FVector(Box.HalfExtentX, Box.HalfExtentY, Box.HalfExtentZ);
		case ECollisionShape::Sphere:
			return FVector(Sphere.Radius, Sphere.Radius, Sphere.Radius);
		case ECollisionShape::Capsule:
			return FVector(Capsule.Radius, Capsule.Radius, Capsule.HalfHeight);
		default:
			return FVector::ZeroVector;
		}
	}

	FVector GetBox() const { return FVector(Box.HalfExtentX, Box.HalfExtentY, Box.HalfExtentZ); }
	float GetSphereRadius() const { return Sphere.Radius; }
	float GetCapsuleRadius() const { return Capsule.Radius; }
	float GetCapsuleHalfHeight() const { return Capsule.HalfHeight; }
	// Half the length of the capsule's inner segment.
	float GetCapsuleAxisHalfLength() const { return FMath::Max(Capsule.HalfHeight - Capsule.Radius, 1.e-4f); }

	void SetBox(const FVector& HalfExtent)
	{
		ShapeType = ECollisionShape::Box;
		Box.HalfExtentX = HalfExtent.X;
		Box.HalfExtentY = HalfExtent.Y;
		Box.HalfExtentZ = HalfExtent.Z;
	}
	void SetSphere(float Radius)
	{
		ShapeType = ECollisionShape::Sphere;
		Sphere.Radius = Radius;
	}
	// The half height never goes below the radius: a shorter capsule is a sphere.
	void SetCapsule(float Radius, float HalfHeight)
	{
		ShapeType = ECollisionShape::Capsule;
		Capsule.Radius = Radius;
		Capsule.HalfHeight = FMath::Max(HalfHeight, Radius);
	}

	static FCollisionShape MakeBox(const FVector& BoxHalfExtent)
	{
		FCollisionShape Shape;
		Shape.SetBox(BoxHalfExtent);
		return Shape;
	}
	static FCollisionShape MakeSphere(float SphereRadius)
	{
		FCollisionShape Shape;
		Shape.SetSphere(SphereRadius);
		return Shape;
	}
	static FCollisionShape MakeCapsule(float CapsuleRadius, float CapsuleHalfHeight)
	{
		FCollisionShape Shape;
		Shape.SetCapsule(CapsuleRadius, CapsuleHalfHeight);
		return Shape;
	}
	// X is the radius, Z the half height.
	static FCollisionShape MakeCapsule(const FVector& Extent)
	{
		return MakeCapsule(Extent.X, Extent.Z);
	}

	static FCollisionShape LineShape;
};
