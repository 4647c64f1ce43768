// What the general rep-tree parser keeps in the CGR document: the tables it
// fills (rep ids, face and element attributes) and the parser's operations,
// declared inside CC5Cgr through CATV5_CGR_REP_TREE_MEMBERS.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "reader/spec/C5GraphicAttributeSet.h"

class CC5Rep;
class CC5RepCollectionInside;
class CC5SurfacicRepInside;
class CC5FaceGPInside;
class CC5PointGPInside;
class CC5CgrMaterialInheritanceInside;
class CC5CgrBoundingSphereInside;
class CC53DCurvedPipeGeomPrimInside;
class CC5CgrBodyInside;
class CC5CgrFaceInside;

// Deepest nesting of bags and references the rep-tree parser (and the
// annotation graphs) follow before the record is a parse error.
inline constexpr int kCgrMaxRepDepth = 256;

inline constexpr char kCgrContainerError[] = "Error while parsing CGR Container";
inline constexpr char kCgrInvalidStart[] = "Invalid Start";
inline constexpr char kCgrInvalidFaceStart[] = "Invalid Start @ CGR Face";
inline constexpr char kCgrInvalidEdgeStart[] = "Invalid Start @ CGR Edge";
inline constexpr char kCgrNormalError[] = "Problem while processing CGR Normal";
inline constexpr char kCgrVertexContext[] = "In Vertices Data::-";
inline constexpr char kCgrNormalContext[] = "In Normals Data::-";
inline constexpr char kCgrPartBodyContext[] = "In Part Body Data::-";
inline constexpr char kCgrFaceDataContext[] = "In Face Data::-";

// A face, edge or element's attributes as a tag-103 or tag-116 record gives them.
struct FaceAttributeEntry {
  std::int32_t elementId = 0;
  CC5GraphicAttributeSet attributes;  // 0xFD040400 and 255 until read
};

struct CgrRepTables {
  // Rep id -> rep of the tree (not owned); an id keeps its first rep.
  std::unordered_map<std::int32_t, CC5Rep*> repIds;
  // The ids in the order entered, so that those of a discarded subtree go.
  std::vector<std::int32_t> repIdLog;
  std::multimap<std::int32_t, FaceAttributeEntry> faceAttributes;
  // Element id -> its first attribute set.
  std::map<std::int32_t, CC5GraphicAttributeSet> elementAttributes;
};

// clang-format off
#define CATV5_CGR_REP_TREE_MEMBERS                                                              \
 public:                                                                                         \
  /* Reads the first record of the main stream and what it holds; -1. Reader */                 \
  /* failures throw a CC5Exception (by pointer) that the caller catches. */                      \
  int ParseRepTree();                                                                            \
  int ReadRep(CC5Rep* parent, std::int32_t repId);                                               \
  int ReadBagRep(CC5RepCollectionInside* bag, CC5Rep* parent, int tag);                          \
  int ReadSurfacicRepHeader(CC5SurfacicRepInside* rep);                                          \
  CC5CgrMaterialInheritanceInside* ReadMaterialRef();                                            \
  void SkipMaterialRecord();                                                                     \
  int ReadSurfacicRep(CC5SurfacicRepInside* rep, CC5Rep* parent);                                \
  int ReadPartBodyData(CC5SurfacicRepInside* rep, std::uint32_t faceCount);                      \
  int ReadBodyFace(CC5FaceGPInside* face, int start, std::int32_t elementId);                    \
  int ReadBodyEdge(CC5SurfacicRepInside* rep, int kind);                                         \
  int ReadBodyPoint(CC5PointGPInside* point);                                                    \
  int ReadExtraFaceAttributes(int vertexCount, std::int32_t elementId);                          \
  int SkipPolylineBlock();                                                                       \
  float* ReadVertices(int mode, int count);                                                      \
  float* ReadNormals(int count);                                                                 \
  float* ReadPackedNormals(int count);                                                           \
  float* ReadSectionNormals(int count);                                                          \
  int ReadTextureCoordinates(CC5SurfacicRepInside* rep, int dimension);                          \
  void ReadBoundingSphere(CC5CgrBoundingSphereInside** sphere);                                  \
  void ReadBoundingGeomPrim(CC53DCurvedPipeGeomPrimInside** segment);                            \
  int ReadRelease7SurfacicRep(CC5CgrBodyInside* body);                                           \
  int ReadFaceData(CC5CgrFaceInside* face, std::uint8_t width);                                  \
  const CgrRepTables& GetRepTables() const { return m_repTables; }                               \
  /* Whether the walk met a record whose reader is not part of the reader. */                    \
  bool IsRepWalkStopped() const { return m_repWalkStopped; }                                     \
                                                                                                 \
 private:                                                                                        \
  void EnterRepId(std::int32_t id, CC5Rep* rep);                                                 \
  void ForgetRepIdsFrom(std::size_t logSize);                                                    \
  void AttachRep(CC5Rep* rep, CC5Rep* parent);                                                   \
  void ReadBagHeader(CC5RepCollectionInside* bag);                                               \
  void Read2DBag(CC5Rep* parent);                                                                \
  void ReadReference(CC5Rep* parent, std::int32_t repId);                                        \
  void ReadAttributeRecord();                                                                    \
  void ReadEdgeList(CC5SurfacicRepInside* rep, int kind, int count);                             \
  void ReadPointList(CC5SurfacicRepInside* rep, int count, int trailingSkip);                    \
  void FailRecord(const char* message);                                                          \
  CgrRepTables m_repTables;                                                                      \
  int m_repDepth = 0;                                                                            \
  bool m_repWalkStopped = false;                                                                 \
                                                                                                 \
 public:
// clang-format on
