// What the CGR document adds on top of the rep-tree parser: the parse by
// release, the sectioned-body, custom, wire and curved-pipe records, the
// release-7 parser and the document's body and pipe queries, declared inside
// CC5Cgr through CATV5_CGR_PARSE_MEMBERS.
#pragma once

#include <cstdint>
#include <vector>

class CC5Rep;
class CC5BodyTess;
class CC5BoundingSphere;
class CC5SurfacicRepInside;
class CC5CustomRepInside;
class CC5WireRepInside;
class CC5FaceGPInside;
class CC5EdgeGPWASInside;
class CC53DCurvedPipeRep;
class CC53DCurvedPipeRepInside;
class CC5CgrBodyInside;
class CC5CgrRepInside;
class CC5CgrStream;
class CC5MaterialInheritance;

inline constexpr char kCgrInvalidEdgeFlag[] = "Invalid Edge Attribute Flag";
inline constexpr char kCgrInvalidPointFlag[] = "Invalid Point Attribute Flag";
inline constexpr char kCgrEdgeDataContext[] = "In Edge Data::-";
inline constexpr char kCgrPointDataContext[] = "In Point Data:-";
inline constexpr char kCgrNormalDataContext[] = "In Normal Data::-";
inline constexpr char kCgrOpenEdgeContext[] = "In Open Body Edge Data:-";
inline constexpr char kCgrOpenPointContext[] = "In Open Body Point Data:-";
inline constexpr char kCgrWireRepError[] = "Error while processing wire rep";
inline constexpr char kCgrSurfacicRepsBlock[] = "SurfacicReps";
inline constexpr char kCgrNoError[] = "NO ERROR";

// clang-format off
#define CATV5_CGR_PARSE_MEMBERS                                                                   \
 public:                                                                                           \
  /* Parses the main stream by release: the parse's result, -1 (last error */                     \
  /* 2009) when a reader failed; 1 without parsing for releases it skips. */                      \
  int ParseStream(int flag);                                                                       \
  int ParseByRelease();                                                                            \
  /* The "SurfacicReps" pass over the rep tree; false without that block. */                      \
  bool ReadSurfacicReps();                                                                         \
  /* Body tessellations: built on the first body or pipe query, once. */                          \
  int GetBodyCount() override;                                                                     \
  CC5BodyTess* GetBody(int i) override;                                                            \
  CC5BoundingSphere* GetBoundingSphere() const override;                                           \
  int GetCurvedPipeCount() override;                                                               \
  bool GetCurvedPipe(CC53DCurvedPipeRep** out, int index) const override;                          \
  void DeleteBody(int i) override;                                                                 \
  void CollectBodyTessellations(CC5Rep* rep, const float placement[16], const std::uint8_t color[4], \
                                CC5MaterialInheritance* material, int kind, bool transparencySet,  \
                                int transparency);                                                 \
  /* The rep a tag 99, 100, 120 or 149 record makes, and its reader. */                        \
  CC5Rep* NewRecordRep(int tag);                                                                   \
  int ReadRecordRep(CC5Rep* rep, CC5Rep* parent, int tag);                                         \
  /* Tag 149 and its detail pass. */                                                               \
  int ReadSectionedSurfacicRep(CC5SurfacicRepInside* rep, CC5Rep* parent, int tag);                \
  int ReadSectionFace(CC5FaceGPInside* face, int width);                                           \
  int ReadSectionEdge(CC5SurfacicRepInside* rep, int edgeType, int mode);                          \
  int ReadSectionPoint(CC5SurfacicRepInside* rep, int mode);                                       \
  void SkipCompactFaceList(CC5SurfacicRepInside* rep);                                             \
  int ReadSurfacicRepDetail(CC5Rep* rep, CC5CgrStream* stream);                                    \
  /* Tags 100, 120 and 99. */                                                                      \
  int ReadCustomRep(CC5CustomRepInside* rep, CC5Rep* parent, int tag);                             \
  int ReadCustomRepFaceR13(CC5FaceGPInside* face, int start, std::int32_t elementId);              \
  int ReadCustomRepFace(CC5FaceGPInside* face, std::int32_t elementId);                            \
  int ReadOpenBodyEdge(CC5EdgeGPWASInside* edge, std::int32_t elementId, CC5Rep* rep);            \
  int ReadOpenBodyPointSet(CC5CustomRepInside* rep);                                               \
  int ReadWireRep(CC5WireRepInside* rep, CC5Rep* parent);                                          \
  int ReadCurvedPipeRep(CC53DCurvedPipeRepInside* pipe, CC5Rep* parent);                           \
  /* Release 7. */                                                                                 \
  int ParseRelease7Stream();                                                                       \
  int ReadRelease7BagHeaders();                                                                    \
  int ReadRelease7Bodies(int count);                                                               \
  int ReadRelease7Body(CC5CgrBodyInside* body);                                                    \
  int ReadRelease7FaceList(CC5CgrBodyInside* body);                                                \
  int ReadRelease7Vertices(CC5CgrBodyInside* body);                                                \
  int ReadRelease7Normals(CC5CgrBodyInside* body);                                                 \
  int GetRelease7RepCount() const { return static_cast<int>(m_release7Reps.size()); }              \
  CC5CgrRepInside* GetRelease7Rep(int i) const {                                                   \
    return i >= 0 && i < GetRelease7RepCount() ? m_release7Reps[static_cast<std::size_t>(i)] : nullptr; \
  }                                                                                                \
  /* The part's face-colour query over the CGR data: kind 0 solid face */                         \
  /* (then surface face), 1 the tagged id record, 2 the id record. */                              \
  bool GetFaceColor(int tag, int rgb[3], int kind, int rootId);                                    \
  /* Kinds 0 and 1: the transparency the scan found (255 - alpha). */                             \
  bool GetFaceTransparency(int tag, int* value, int kind, int rootId);                             \
  /* The face attribute table's record of the object: the only one, or the */                     \
  /* first whose element id is rootId; its two words go into the set. */                           \
  bool FindObjectAttribute(CC5GraphicAttributeSet* set, int objectId, int rootId) const;           \
  /* The element attribute table's set of the feature index: its two words */                     \
  /* go into the set; false when the table has none. */                                            \
  bool FindFeatureAttribute(CC5GraphicAttributeSet* set, int featureIndex) const;                  \
                                                                                                   \
 private:                                                                                          \
  void ReleaseParseResults();                                                                      \
  void ReadSectionedGeometry(CC5SurfacicRepInside* rep);                                           \
  void ReadFaceSection(CC5SurfacicRepInside* rep);                                                 \
  void ReadEdgeSection(CC5SurfacicRepInside* rep, int edgeType, int mode);                         \
  void ReadPointSection(CC5SurfacicRepInside* rep, int type, int mode);                            \
  void ReadDetailRecord(CC5SurfacicRepInside* rep, CC5CgrStream* stream);                          \
  void CollectBodies();                                                                            \
  std::vector<CC5BodyTess*> m_bodyTessellations;                                                   \
  std::vector<CC5CgrBodyInside*> m_release7Bodies;                                                 \
  std::vector<CC5CgrRepInside*> m_release7Reps;                                                    \
  std::vector<CC53DCurvedPipeRep*> m_curvedPipes;                                                  \
  std::uint64_t m_collectBudget = 0;                                                               \
  int m_collectDepth = 0;                                                                          \
  bool m_bodiesCollected = false;                                                                  \
  bool m_treeParsed = false;                                                                       \
                                                                                                   \
 public:
// clang-format on
