// Exact ray, sweep and overlap queries between the collision shapes of the world: oriented boxes
// (level geometry) and upright capsules (characters; a sphere is a capsule with HalfHeight == Radius).
#pragma once

#include "Math/Quat.h"
#include "Math/Vector.h"

// Distance (cm) that movement code should keep between a swept shape and the surface it stopped
// against: after a blocking sweep, back the shape off by this much along the move before the next one.
// The queries never apply it themselves; they report exact contact.
constexpr float ShapeSkinDistance = 0.1f;

// Numerical contact band (cm) used inside the sweeps. A sweep that starts overlapping by no more than
// this counts as touching, not penetrating: it is blocked at Time 0 when it moves into the surface and
// passes freely when it moves along or away from it. Deeper overlaps report bStartPenetrating. Far
// smaller than ShapeSkinDistance, so movement that keeps the skin never comes near it.
constexpr float ShapeContactTolerance = 0.01f;

// Smallest half extent (cm) a box is given by the queries.
constexpr float ShapeMinBoxHalfExtent = 1.e-3f;

struct FShapeBox
{
	FVector Center;
	// Any rotation; normalised by the queries (an all-zero quaternion counts as the identity).
	FQuat Rotation = FQuat(0.f, 0.f, 0.f, 1.f);
	// World-space half size along the box's own axes, scale already applied. Queries treat each
	// component as at least ShapeMinBoxHalfExtent, so a flat box still has an inside.
	FVector HalfExtent;
};

// Upright: the axis is world Z whatever the owner's rotation.
struct FShapeCapsule
{
	FVector Center;
	float Radius = 0.f;
	// Half of the total height, caps included; the inner segment is max(0, HalfHeight - Radius) either
	// side of the centre.
	float HalfHeight = 0.f;
};

struct FShapeHit
{
	// A blocking hit or a start in penetration.
	bool bHit = false;
	bool bStartPenetrating = false;
	// Fraction of the move, 0..1; 1 when nothing was hit.
	float Time = 1.f;
	// Sweeps: the centre of the moving shape at Time. Rays: the impact point. End when nothing was hit.
	FVector Location;
	// The contact point on the surface of the shape that was hit.
	FVector ImpactPoint;
	// Unit surface normal of the shape that was hit at the contact, pointing towards the query; for a
	// start in penetration of a sweep, the direction that pushes the moving shape out by
	// PenetrationDepth.
	FVector Normal;
	// Sweeps that start in penetration: how far to move along Normal to separate. 0 otherwise.
	float PenetrationDepth = 0.f;
};

struct FShapeOverlap
{
	bool bOverlapping = false;
	// Moving the first shape by Normal * PenetrationDepth leaves it touching the second one.
	float PenetrationDepth = 0.f;
	FVector Normal;
};

// Line segment Start-End against a shape: the first point where it enters. A segment that starts
// inside reports bStartPenetrating, Time 0, Location = ImpactPoint = Start and Normal = the reverse of
// its direction (+Z when it has no length). A segment starting exactly on the surface hits at Time 0
// if it points inwards. A zero-length segment outside hits nothing.
FShapeHit RaycastBox(const FVector& Start, const FVector& End, const FShapeBox& Box);
FShapeHit RaycastCapsule(const FVector& Start, const FVector& End, const FShapeCapsule& Capsule);

// An upright capsule of the given size whose centre moves from Start to End, against a box of any
// rotation. On a hit, Normal points from the box towards the capsule and ImpactPoint is on the box.
// A box whose local axes are not aligned with world Z (pitched or rolled) is exact too but costs
// about three times as much as one rotated only about Z.
FShapeHit SweepCapsuleBox(const FVector& Start, const FVector& End, float CapsuleRadius, float CapsuleHalfHeight, const FShapeBox& Box);

// The same against another upright capsule; ImpactPoint is on Other.
FShapeHit SweepCapsuleCapsule(const FVector& Start, const FVector& End, float CapsuleRadius, float CapsuleHalfHeight,
	const FShapeCapsule& Other);

// Minimum translation that separates Capsule from the other shape; touching is not overlapping.
FShapeOverlap OverlapCapsuleBox(const FShapeCapsule& Capsule, const FShapeBox& Box);
FShapeOverlap OverlapCapsuleCapsule(const FShapeCapsule& Capsule, const FShapeCapsule& Other);

// A box of any rotation whose centre moves from Start to End (its rotation fixed) against another box,
// by the separating axes of the two boxes. On a hit, Normal points from Box towards the moving box and
// ImpactPoint is the point of Box nearest to the moving box's centre at the hit.
FShapeHit SweepBoxBox(const FVector& Start, const FVector& End, const FShapeBox& MovingBox, const FShapeBox& Box);

// Minimum translation that separates Moving from Box; touching is not overlapping.
FShapeOverlap OverlapBoxBox(const FShapeBox& Moving, const FShapeBox& Box);

// The face normal of Box (world space) that a point on its surface lies on, choosing among the faces
// the point touches the one most opposed to Direction. Fallback when the point is on no face.
FVector BoxFaceNormalAt(const FShapeBox& Box, const FVector& SurfacePoint, const FVector& Direction, const FVector& Fallback);
