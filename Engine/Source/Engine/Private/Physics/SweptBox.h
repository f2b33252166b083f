// The shape a box presents to a swept upright capsule's centre: the box plus the capsule's inner
// segment, a zonotope, with exact separation and ray tests against it rounded by the capsule's radius.
#pragma once

#include "Physics/ShapeQueryMath.h"

namespace ShapeQueryMath
{
// The set of capsule centres (box frame) at which the capsule's inner segment touches the box: the
// zonotope { sum of Lambda_k * G_k, |Lambda_k| <= 1 }.
class FSweptBox
{
public:
	// HalfExtent of the box, unit CapsuleAxis and the segment's half length, all in the box's frame.
	FSweptBox(const FDVector& HalfExtent, const FDVector& CapsuleAxis, double SegHalf);

	// Half size of the zonotope's axis-aligned bounds.
	FDVector GetBounds() const { return Bounds; }

	FSeparation Separation(const FDVector& P, double Radius) const;
	// First entry of the ray into the zonotope rounded by Radius, for an origin outside it.
	bool Raycast(const FDVector& Origin, const FDVector& Dir, double Radius, double& OutTime, FDVector& OutNormal, FDVector& OutContact) const;

private:
	static constexpr int32 MaxFaces = 48;
	static constexpr int32 MaxEdges = 32;
	static constexpr int32 MaxVertices = 16;

	// A parallelogram Center + Li * GI + Lj * GJ (|Li|, |Lj| <= 1) with outward unit Normal; WI and WJ
	// read Li and Lj off a point of its plane.
	struct FFace
	{
		FDVector Normal, Center, WI, WJ;
		int32 I, J;
		// Coefficient of the capsule segment generator, when it is not one of I and J.
		double SegmentCoef;
	};
	struct FEdge
	{
		FDVector Start, Axis;
		double Length;
		int32 I;
		double SegmentCoef;
	};
	struct FVertex
	{
		FDVector Point;
		double SegmentCoef;
	};

	FDVector BoxHalfExtent;
	FDVector Generators[4];
	int32 NumGenerators = 0;
	int32 SegmentIndex = -1;
	FDVector Bounds;
	FFace Faces[MaxFaces];
	int32 NumFaces = 0;
	FEdge Edges[MaxEdges];
	int32 NumEdges = 0;
	FVertex Vertices[MaxVertices];
	int32 NumVertices = 0;

	void BuildFaces();
	void BuildEdges();
	void BuildVertices();
	// The box point of a zonotope point, given its coefficient along the capsule segment.
	FDVector ContactOnBox(const FDVector& PointOnZonotope, double SegmentCoef) const;
	FDVector FaceContact(const FFace& Face, const FDVector& PointOnPlane) const;
	FDVector EdgeContact(const FEdge& Edge, double Along) const;
};
} // namespace ShapeQueryMath
