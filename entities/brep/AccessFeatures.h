// Spec objects that reference one face or edge of a body: the access features
// ("FeatureRSUR", "FeatureREDGE", "FeatureBORDERREDGE"), the B-rep reference
// objects ("BrpRsur", "BrpIRedge", "BrpBRedge"), the location object that names
// the face or edge by its label, and the face colour feature. Each builder
// appends one object to the part's spec object list under the id list length + 1.
// The body classes and the annotation writer share these builders.
#pragma once

#include <cstdint>
#include <string>

class CCatV5Part;
struct K7RColor;

namespace catv5::brep {

// What tells the two body classes apart.
inline constexpr std::uint8_t kSolidFaceFeatureFlags = 1;
inline constexpr std::uint8_t kSheetFaceFeatureFlags = 17;
// Owner of an edge access feature, counted from its own id: the geometric
// component that follows the chain (seven objects on a solid, four on a sheet).
inline constexpr int kSolidEdgeOwnerOffset = 6;
inline constexpr int kSheetEdgeOwnerOffset = 3;

// Labels that a location object can hold.
inline constexpr int kMinLocationLabel = 1;
inline constexpr int kMaxLocationLabel = 99999;

// Every builder returns -1, appending nothing, when the part's release index is
// outside 0..18.

// Access features; the support is the body result object. The new id.
int AddFeatureRSUR(CCatV5Part& part, int support, std::uint8_t objectFlags);
int AddFeatureREDGE(CCatV5Part& part, int support, int ownerOffset);
int AddFeatureBORDERREDGE(CCatV5Part& part, int support);

// Reference objects. AddBrpRsur returns 0; the form without owner is owned by the
// object just before it. The other two are owned by the object before them and
// return the new id.
int AddBrpRsur(CCatV5Part& part, int owner);
int AddBrpRsur(CCatV5Part& part);
int AddBrpIRedge(CCatV5Part& part);
int AddBrpBRedge(CCatV5Part& part);

// The location data of a label at a release index; empty for a label outside
// 1..99999.
std::string BrpLocationData(int label, int releaseIndex);
// The location object, owned by the object just before it: 0, or -1 with nothing
// built for a label outside 1..99999.
int AddBrpLocation(CCatV5Part& part, int label, int support);

// "VPMesh" of a face colour feature: the colour (null or all components -1: no
// colour) and the transparency (-1: none); components are written as low bytes.
std::string FaceMeshValue(const K7RColor* colour, int transparency);
// The face colour feature, owned by the body result object; the new id.
int AddFeatureForColor(CCatV5Part& part, const K7RColor* colour, int owner, int transparency);

// The chains, in their fixed order; each returns the id of its first object, or
// -1 with nothing built when a label is refused or the release is unknown, or -1
// (with a trace line) when the objects did not get the ids the links count on.
// S is the body result object.
//
// Face: M FeatureRSUR (owner M + 3), M + 1 BrpRsur, M + 2 location.
int BuildFaceChain(CCatV5Part& part, int support, int label, std::uint8_t objectFlags);
// Solid edge: N FeatureREDGE (owner N + 6), N + 1 BrpIRedge, N + 2 and N + 4
// BrpRsur (owned by N + 1), N + 3 and N + 5 the locations of the two faces.
int BuildSolidEdgeChain(CCatV5Part& part, int support, int firstFaceLabel, int secondFaceLabel);
// Sheet edge: N FeatureBORDERREDGE (border) or FeatureREDGE (owner N + 3),
// N + 1 BrpBRedge, N + 2 location.
int BuildSheetEdgeChain(CCatV5Part& part, int support, int label, bool border);
// Face colour: F colour feature, F + 1 BrpRsur, F + 2 location of the face.
int BuildColourChain(CCatV5Part& part, const K7RColor* colour, int support, int transparency, int faceLabel);

}  // namespace catv5::brep
