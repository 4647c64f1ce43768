// Common frame of the B-rep entities (topology, p-curves, edge curves, points on
// edge curves, surfaces and bodies): their type codes, how they lay out their
// geometry objects when created, and how the records are written to "cgm".
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/entity/CatV5Entity.h"

class CCatiaV5File;
class CCatV5Part;

// Type codes that every CreateEntity checks on the ids it receives.
enum BRepTypeCode : int {
  kTypeSolidBody = 5,
  kTypeSheetBody = 6,
  kTypeLump = 7,
  kTypeVolume = 8,
  kTypeShell = 9,
  kTypeFace = 10,
  kTypeLoop = 11,
  kTypeEdge = 12,
  kTypeVertex = 13,
  kTypePlanarSurface = 14,
  kTypeCylindricalSurface = 15,
  kTypeConicalSurface = 16,
  kTypeSphericalSurface = 17,
  kTypeToroidalSurface = 18,
  kTypeBSplineSurface = 19,
  kTypeNamedPlane = 20,
  kTypeEdgeLine = 21,
  kTypeEdgeArc = 22,
  kTypeEdgeSpline = 23,
  kTypeEdgeNURBS = 24,
  kTypeEdgeCurve = 25,
  kTypePOEC = 26,
};

// Creation errors of the B-rep entity classes.
enum BRepCreationError : int {
  kErrDegree = -5012,
  kErrKnotCount = -5013,
  kErrControlCount = -5014,
  kErrBSplineSurfaceData = -5021,
  kErrDegenerateArc = -5022,
  kErrSplineData = -5023,
  kErrNurbsData = -5028,
  kErrNotShell = -5040,
  kErrNotLump = -5041,
  kErrNotEdgeCurve = -5042,
  kErrNotVertex = -5043,
  kErrNotPCurve = -5044,
  kErrNotSurface = -5045,
  kErrNotLoop = -5046,
  kErrNotEdge = -5047,
  kErrNotVolume = -5048,
  kErrNotFace = -5049,
  kErrNotPOEC = -5050,
  kErrPCurveCount = -5070,
  kErrLoopCount = -5071,
  kErrLoopEdgeCount = -5072,
  kErrPOECValueCount = -5073,
  kErrFaceCount = -5074,
  kErrVertexPointCount = -5075,
  kErrShellCount = -5076,
  kErrLumpCount = -5077,
  kErrFaceEdgeLimit = -11000,
  // The current document is not a part (or there is none).
  kErrNoPart = -1,
};

// Writes a record body, or only counts its bytes (no document). The encoded
// pieces that Build prepared are taken in order.
class RecordSink {
public:
  RecordSink(CCatiaV5File* document, const std::vector<EntityEncodedValue>& pieces, std::size_t firstPiece);

  void U8(std::uint8_t value);
  void U16(std::uint16_t value);
  void U32(std::uint32_t value);
  void F64(double value);
  // A float as its four bytes.
  void F32(float value);
  // The next piece of the entity, whole.
  void Piece();
  // Passes over the next piece: it was prepared but this release leaves it out.
  void SkipPiece();
  // The first byte of the compact form of a value (bodies use it for values below 128).
  void CompactFirstByte(int value);

  std::uint32_t Bytes() const { return bytes_; }
  std::size_t NextPiece() const { return next_; }

private:
  CCatiaV5File* document_;
  const std::vector<EntityEncodedValue>& pieces_;
  std::size_t next_;
  std::uint32_t bytes_ = 0;
};

class CBRepEntity : public CCatV5Entity {
public:
  // Takes the session's current document as its document and, when it is one,
  // as its part.
  explicit CBRepEntity(int typeCode);
  ~CBRepEntity() override;

  // Binds the entity to another document (the builders that work on a document
  // other than the current one).
  void BindDocument(CCatiaV5File* document);
  CCatiaV5File* Document() const { return m_document; }
  CCatV5Part* Part() const { return m_part; }

  // Writes every laid-out object to "cgm", then frees the pieces and the data block.
  int WriteGeometryRecord() override;

  // The class's data block is held (not yet written, or kept after writing).
  virtual bool HasData() const = 0;

protected:
  // Writes (or counts) the body of object `object` of the entity.
  virtual void EmitBody(std::size_t object, RecordSink& sink) const = 0;
  // Frees the data block after the record was written.
  virtual void ReleaseData() = 0;
  // P-curves and surfaces keep their data block while the keep-data flag is set.
  virtual bool KeepsDataOnRequest() const { return false; }
  // Objects of the class count in the shell builder's roll-back counters.
  virtual bool CountsForRollback() const { return false; }

  int Release() const;
  // The part's next tag, which then advances by one.
  int TakeTag();
  // Advances the next tag without using it.
  void SkipTag();
  // Pushes a reference from the object of tag `ownTag` to `referencedId`.
  void PushRef(int ownTag, int referencedId);
  // Pushes the compact form of a count.
  void PushCount(int n);
  // Lays out one object whose pieces were pushed from `firstPiece` on: header,
  // object count, body length by counting the body, record size.
  // The pair is 0x0D and `pairByte`; only `pairByte` is written from index 10.
  void LayOutObject(std::size_t firstPiece, std::uint16_t typeWordUpToR9, std::uint16_t typeWordFromR10, int tag,
                    std::uint8_t pairByte = 0x03);

  // Lays out an entity of one object: takes its tag, lets `pushPieces(tag)` push
  // the object's pieces, lays the object out; the tag is the entity id.
  template <typename PushPieces>
  int LayOutOneObject(std::uint16_t typeWordUpToR9, std::uint16_t typeWordFromR10, PushPieces pushPieces,
                      std::uint8_t pairByte = 0x03) {
    const int tag = TakeTag();
    const std::size_t firstPiece = m_encodedValues.size();
    pushPieces(tag);
    LayOutObject(firstPiece, typeWordUpToR9, typeWordFromR10, tag, pairByte);
    m_geometryId = tag;
    return tag;
  }

  // Registration checks on ids received.
  bool IsRegisteredAs(int id, int typeCode) const;
  bool IsSurface(int id) const;
  bool IsPCurve(int id) const;
  int TypeOf(int id) const;

  // The common tail of every CreateEntity: created-entity list and registry.
  void Enter(int id);

  void FreePieces();

  CCatiaV5File* m_document = nullptr;
  CCatV5Part* m_part = nullptr;
};

// Header size of one geometry object at a release index.
int GeometryHeaderSize(int releaseIndex);
