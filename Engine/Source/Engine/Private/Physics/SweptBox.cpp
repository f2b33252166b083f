// The zonotope of a box swept by a capsule segment: its faces, edges and vertices, and the separation
// and ray tests over them.
//
// The rounded zonotope is the union of its faces thickened by the radius, capsules around its edges and
// spheres at its vertices, so the first entry of a ray is the earliest entry into any of those pieces.
// Pieces that lie inside the zonotope are harmless, which lets every edge and face be enumerated
// blindly instead of working out which ones are on the outside.
#include "Physics/SweptBox.h"

#include <initializer_list>

namespace ShapeQueryMath
{
FSweptBox::FSweptBox(const FDVector& HalfExtent, const FDVector& CapsuleAxis, double SegHalf)
	: BoxHalfExtent(HalfExtent)
{
	// A segment along a box axis (any box turned only about Z) just lengthens that axis: three generators
	// instead of four, and a plain rounded box.
	double Half[3] = {HalfExtent.X, HalfExtent.Y, HalfExtent.Z};
	int32 AlignedAxis = -1;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		if (std::fabs(CapsuleAxis[Axis]) >= 1.0 - 1e-12)
		{
			AlignedAxis = Axis;
		}
	}
	if (SegHalf > 0.0 && AlignedAxis >= 0)
	{
		Half[AlignedAxis] += SegHalf;
	}
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		Generators[NumGenerators++] = AxisVector(Axis, Half[Axis]);
	}
	if (SegHalf > 0.0 && AlignedAxis < 0)
	{
		SegmentIndex = NumGenerators;
		Generators[NumGenerators++] = CapsuleAxis * SegHalf;
	}
	for (int32 G = 0; G < NumGenerators; ++G)
	{
		Bounds = Bounds + FDVector(std::fabs(Generators[G].X), std::fabs(Generators[G].Y), std::fabs(Generators[G].Z));
	}
	BuildFaces();
	BuildEdges();
	BuildVertices();
}

void FSweptBox::BuildFaces()
{
	for (int32 I = 0; I < NumGenerators; ++I)
	{
		for (int32 J = I + 1; J < NumGenerators; ++J)
		{
			const FDVector GI = Generators[I];
			const FDVector GJ = Generators[J];
			const FDVector Perp = Cross(GI, GJ);
			const double PerpLength = Length(Perp);
			if (!(PerpLength > 1e-9 * Length(GI) * Length(GJ)))
			{
				continue;
			}
			for (double Side : {1.0, -1.0})
			{
				const FDVector Normal = Perp * (Side / PerpLength);
				// The face is the part of the zonotope furthest along Normal: every other generator at the
				// end that points that way. A generator lying in the face's plane spans it too; both of its
				// ends are taken, which covers the wider face with two parallelograms.
				int32 Others[2];
				int32 NumOthers = 0;
				for (int32 K = 0; K < NumGenerators; ++K)
				{
					if (K != I && K != J)
					{
						Others[NumOthers++] = K;
					}
				}
				double Choices[2][2];
				int32 NumChoices[2] = {1, 1};
				for (int32 O = 0; O < NumOthers; ++O)
				{
					const FDVector& G = Generators[Others[O]];
					const double Along = Dot(G, Normal);
					if (std::fabs(Along) <= 1e-9 * Length(G))
					{
						Choices[O][0] = 1.0;
						Choices[O][1] = -1.0;
						NumChoices[O] = 2;
					}
					else
					{
						Choices[O][0] = Along > 0.0 ? 1.0 : -1.0;
					}
				}
				const FDVector CrossJ = Cross(GJ, Normal);
				const FDVector CrossI = Cross(GI, Normal);
				const FDVector WI = CrossJ * (1.0 / Dot(GI, CrossJ));
				const FDVector WJ = CrossI * (1.0 / Dot(GJ, CrossI));
				for (int32 C0 = 0; C0 < (NumOthers > 0 ? NumChoices[0] : 1); ++C0)
				{
					for (int32 C1 = 0; C1 < (NumOthers > 1 ? NumChoices[1] : 1); ++C1)
					{
						FFace& Face = Faces[NumFaces++];
						Face.Normal = Normal;
						Face.Center = FDVector();
						Face.SegmentCoef = 0.0;
						for (int32 O = 0; O < NumOthers; ++O)
						{
							const double Coef = Choices[O][O == 0 ? C0 : C1];
							Face.Center = Face.Center + Generators[Others[O]] * Coef;
							if (Others[O] == SegmentIndex)
							{
								Face.SegmentCoef = Coef;
							}
						}
						Face.WI = WI;
						Face.WJ = WJ;
						Face.I = I;
						Face.J = J;
					}
				}
			}
		}
	}
}

void FSweptBox::BuildEdges()
{
	const int32 NumCombos = 1 << (NumGenerators - 1);
	for (int32 I = 0; I < NumGenerators; ++I)
	{
		const double GeneratorLength = Length(Generators[I]);
		for (int32 Combo = 0; Combo < NumCombos; ++Combo)
		{
			FEdge& Edge = Edges[NumEdges++];
			FDVector Center;
			Edge.SegmentCoef = 0.0;
			int32 Bit = 0;
			for (int32 K = 0; K < NumGenerators; ++K)
			{
				if (K == I)
				{
					continue;
				}
				const double Coef = (Combo & (1 << Bit++)) ? 1.0 : -1.0;
				Center = Center + Generators[K] * Coef;
				if (K == SegmentIndex)
				{
					Edge.SegmentCoef = Coef;
				}
			}
			Edge.Start = Center - Generators[I];
			Edge.Axis = Generators[I] * (1.0 / GeneratorLength);
			Edge.Length = 2.0 * GeneratorLength;
			Edge.I = I;
		}
	}
}

void FSweptBox::BuildVertices()
{
	for (int32 Combo = 0; Combo < (1 << NumGenerators); ++Combo)
	{
		FVertex& Vertex = Vertices[NumVertices++];
		Vertex.Point = FDVector();
		Vertex.SegmentCoef = 0.0;
		for (int32 K = 0; K < NumGenerators; ++K)
		{
			const double Coef = (Combo & (1 << K)) ? 1.0 : -1.0;
			Vertex.Point = Vertex.Point + Generators[K] * Coef;
			if (K == SegmentIndex)
			{
				Vertex.SegmentCoef = Coef;
			}
		}
	}
}

FDVector FSweptBox::ContactOnBox(const FDVector& PointOnZonotope, double SegmentCoef) const
{
	FDVector P = PointOnZonotope;
	if (SegmentIndex >= 0)
	{
		P = P - Generators[SegmentIndex] * SegmentCoef;
	}
	// When the segment merged into a box axis, the clamp is what takes it off again.
	return FDVector(ClampD(P.X, -BoxHalfExtent.X, BoxHalfExtent.X), ClampD(P.Y, -BoxHalfExtent.Y, BoxHalfExtent.Y),
		ClampD(P.Z, -BoxHalfExtent.Z, BoxHalfExtent.Z));
}

FDVector FSweptBox::FaceContact(const FFace& Face, const FDVector& PointOnPlane) const
{
	const FDVector Rel = PointOnPlane - Face.Center;
	const double LI = ClampD(Dot(Face.WI, Rel), -1.0, 1.0);
	const double LJ = ClampD(Dot(Face.WJ, Rel), -1.0, 1.0);
	const FDVector OnFace = Face.Center + Generators[Face.I] * LI + Generators[Face.J] * LJ;
	const double SegmentCoef = Face.I == SegmentIndex ? LI : (Face.J == SegmentIndex ? LJ : Face.SegmentCoef);
	return ContactOnBox(OnFace, SegmentCoef);
}

FDVector FSweptBox::EdgeContact(const FEdge& Edge, double Along) const
{
	const FDVector OnEdge = Edge.Start + Edge.Axis * Along;
	const double SegmentCoef = Edge.I == SegmentIndex ? (2.0 * Along / Edge.Length - 1.0) : Edge.SegmentCoef;
	return ContactOnBox(OnEdge, SegmentCoef);
}

FSeparation FSweptBox::Separation(const FDVector& P, double Radius) const
{
	FSeparation Result;

	// Every face plane supports the zonotope, so the point is inside when it is behind all of them, and
	// then the nearest plane gives the shortest way out.
	int32 NearestFace = 0;
	double MinGap = 1e300;
	for (int32 F = 0; F < NumFaces; ++F)
	{
		const double Gap = Dot(Faces[F].Normal, Faces[F].Center - P);
		if (Gap < MinGap)
		{
			MinGap = Gap;
			NearestFace = F;
		}
	}
	if (MinGap >= 0.0)
	{
		const FFace& Face = Faces[NearestFace];
		Result.Signed = -(MinGap + Radius);
		Result.Normal = Face.Normal;
		Result.Contact = FaceContact(Face, P + Face.Normal * MinGap);
		return Result;
	}

	// Outside: the nearest point of the zonotope is inside one of its faces or on one of its edges.
	double BestDist = 1e300;
	FDVector BestPoint;
	FDVector BestContact;
	for (int32 F = 0; F < NumFaces; ++F)
	{
		const FFace& Face = Faces[F];
		const double Height = Dot(Face.Normal, P - Face.Center);
		if (Height <= 0.0 || Height >= BestDist)
		{
			continue;
		}
		const FDVector Rel = P - Face.Center;
		if (std::fabs(Dot(Face.WI, Rel)) <= 1.0 && std::fabs(Dot(Face.WJ, Rel)) <= 1.0)
		{
			BestDist = Height;
			BestPoint = P - Face.Normal * Height;
			BestContact = FaceContact(Face, BestPoint);
		}
	}
	for (int32 E = 0; E < NumEdges; ++E)
	{
		const FEdge& Edge = Edges[E];
		const double Along = ClampD(Dot(P - Edge.Start, Edge.Axis), 0.0, Edge.Length);
		const FDVector OnEdge = Edge.Start + Edge.Axis * Along;
		const double Dist = Length(P - OnEdge);
		if (Dist < BestDist)
		{
			BestDist = Dist;
			BestPoint = OnEdge;
			BestContact = EdgeContact(Edge, Along);
		}
	}
	Result.Signed = BestDist - Radius;
	Result.Normal = SafeNormal(P - BestPoint, Faces[NearestFace].Normal);
	Result.Contact = BestContact;
	return Result;
}

bool FSweptBox::Raycast(const FDVector& Origin, const FDVector& Dir, double Radius, double& OutTime, FDVector& OutNormal,
	FDVector& OutContact) const
{
	double Best = 2.0;
	int32 BestKind = -1; // 0 face, 1 edge, 2 vertex
	int32 BestIndex = 0;

	// Faces thickened by Radius: only their outer plane can be the first thing entered.
	for (int32 F = 0; F < NumFaces; ++F)
	{
		const FFace& Face = Faces[F];
		const double Height = Dot(Face.Normal, Origin - Face.Center);
		const double Closing = Dot(Face.Normal, Dir);
		if (Closing >= 0.0 || Height < 0.0)
		{
			continue;
		}
		const double Time = FMath::Max((Height - Radius) / -Closing, 0.0);
		if (Time > 1.0 || Time >= Best)
		{
			continue;
		}
		const FDVector Rel = Origin + Dir * Time - Face.Center;
		if (std::fabs(Dot(Face.WI, Rel)) <= 1.0 && std::fabs(Dot(Face.WJ, Rel)) <= 1.0)
		{
			Best = Time;
			BestKind = 0;
			BestIndex = F;
		}
	}
	double Time = 0.0;
	for (int32 E = 0; E < NumEdges; ++E)
	{
		const FEdge& Edge = Edges[E];
		if (RayCylinderSide(Origin, Dir, Edge.Start, Edge.Axis, Edge.Length, Radius, Time) && Time < Best)
		{
			Best = Time;
			BestKind = 1;
			BestIndex = E;
		}
	}
	for (int32 V = 0; V < NumVertices; ++V)
	{
		if (RaySphere(Origin, Dir, Vertices[V].Point, Radius, Time) && Time < Best)
		{
			Best = Time;
			BestKind = 2;
			BestIndex = V;
		}
	}
	if (BestKind < 0)
	{
		return false;
	}

	const FDVector P = Origin + Dir * Best;
	OutTime = Best;
	if (BestKind == 0)
	{
		const FFace& Face = Faces[BestIndex];
		OutNormal = Face.Normal;
		OutContact = FaceContact(Face, P - Face.Normal * Radius);
	}
	else if (BestKind == 1)
	{
		const FEdge& Edge = Edges[BestIndex];
		const double Along = ClampD(Dot(P - Edge.Start, Edge.Axis), 0.0, Edge.Length);
		OutNormal = SafeNormal(P - (Edge.Start + Edge.Axis * Along), SafeNormal(-Dir, FDVector(0.0, 0.0, 1.0)));
		OutContact = EdgeContact(Edge, Along);
	}
	else
	{
		const FVertex& Vertex = Vertices[BestIndex];
		OutNormal = SafeNormal(P - Vertex.Point, SafeNormal(-Dir, FDVector(0.0, 0.0, 1.0)));
		OutContact = ContactOnBox(Vertex.Point, Vertex.SegmentCoef);
	}
	return true;
}
} // namespace ShapeQueryMath
