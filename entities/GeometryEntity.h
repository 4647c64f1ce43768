// The geometry-object frame shared by the B-rep and the wireframe entities: how
// an entity lays out its geometry objects in "cgm" (header, links, body length)
// when it is built, and how it writes them once.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/entity/CatV5Entity.h"
#include "part/GeometryRun.h"

class CCatiaV5File;
class CCatV5Part;

// Writes records to the geometry stream, or only counts their bytes (no
// document). The encoded pieces that Build prepared are taken in order. The
// bytes gather in one buffer that goes to the stream in one write when it is
// full, on Flush and when the sink ends; a sink on a shared buffer leaves the
// bytes it gathered there at its end, for the next sink or the buffer's owner.
class RecordSink {
public:
  RecordSink(CCatiaV5File* document, EntityRecordList<EntityEncodedValue> pieces, std::size_t firstPiece,
             GeometryRecordBytes* shared = nullptr);
  ~RecordSink();
  RecordSink(const RecordSink&) = delete;
  RecordSink& operator=(const RecordSink&) = delete;

  void U8(std::uint8_t value) { Put(&value, 1); }
  void U16(std::uint16_t value) { PutNumber(value); }
  void U32(std::uint32_t value) { PutNumber(value); }
  void F64(double value) { PutNumber(std::bit_cast<std::uint64_t>(value)); }
  // A float as its four bytes.
  void F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }
  // A number after the byte 0x10 when `prefix` is set: both in one step.
  void PrefixedU32(bool prefix, std::uint32_t value) {
    std::uint8_t b[5] = {0x10, 0, 0, 0, 0};
    StoreNumber(value, b + 1);
    if (prefix) {
      Put(b, 5);
    } else {
      Put(b + 1, 4);
    }
  }
  // The next piece of the entity, whole.
  void Piece() {
    if (next_ >= pieces_.size()) return;
    Encoded(pieces_[next_++]);
  }
  // A reference or a count encoded as PushRefAt and PushCount push it, for the
  // classes that lay their bodies out from their data at the write.
  void Ref(int r, int ownTag, int referencedId) { Encoded(EncodeRef(r, ownTag, referencedId)); }
  void Count(int n) { Encoded(EncodeCount(n)); }
  // A reference from the object of tag `ownTag` to `referencedId` at release
  // index r: the compact id up to index 10, from 11 the fixed difference of the tag and the id.
  static EntityEncodedValue EncodeRef(int r, int ownTag, int referencedId) {
    EntityEncodedValue piece;
    piece.count = static_cast<std::uint8_t>(r < 11 ? EncodeCompactIntTo(referencedId, piece.buffer)
                                                   : EncodeFixedIntTo(ownTag - referencedId, piece.buffer));
    return piece;
  }
  static EntityEncodedValue EncodeCount(int n) {
    EntityEncodedValue piece;
    piece.count = static_cast<std::uint8_t>(EncodeCompactIntTo(n, piece.buffer));
    return piece;
  }
  // An encoded number, whole.
  void Encoded(const EntityEncodedValue& piece) {
    const std::size_t count = piece.count;
    bytes_ += static_cast<std::uint32_t>(count);
    if (document_ == nullptr) return;
    if (out_->used + sizeof piece.buffer > kBufferSize) Flush();
    // The whole room of a piece is copied in one fixed-size step; only its count stays.
    std::memcpy(out_->data + out_->used, piece.buffer, sizeof piece.buffer);
    out_->used += count;
  }
  // Passes over the next piece: it was prepared but this release leaves it out.
  void SkipPiece();
  // The first byte of the compact form of a value (bodies use it for values below 128).
  void CompactFirstByte(int value);
  // Writes the gathered bytes to the geometry stream.
  void Flush();
  // Room in the buffer for the next `count` bytes (at most kBufferSize), which
  // the caller fills; null while only counting (the bytes count all the same).
  std::uint8_t* Reserve(std::size_t count) {
    bytes_ += static_cast<std::uint32_t>(count);
    if (document_ == nullptr) return nullptr;
    if (out_->used + count > kBufferSize) Flush();
    std::uint8_t* at = out_->data + out_->used;
    out_->used += count;
    return at;
  }
  // A number's four bytes as U32 writes them, at out.
  void StoreU32(std::uint32_t value, std::uint8_t* out) const { StoreNumber(value, out); }
  void StoreU16(std::uint16_t value, std::uint8_t* out) const { StoreNumber(value, out); }

  static constexpr std::size_t kBufferSize = GeometryRecordBytes::kSize;

  std::uint32_t Bytes() const { return bytes_; }
  std::size_t NextPiece() const { return next_; }

private:
  void Put(const std::uint8_t* data, std::size_t count) {
    bytes_ += static_cast<std::uint32_t>(count);
    if (document_ == nullptr) return;
    if (out_->used + count > kBufferSize) Flush();
    std::memcpy(out_->data + out_->used, data, count);
    out_->used += count;
  }
  // A number's bytes, least significant first, reversed while the document
  // writes its geometry swapped.
  template <typename T>
  void PutNumber(T value) {
    std::uint8_t b[sizeof(T)];
    StoreNumber(value, b);
    Put(b, sizeof(T));
  }
  template <typename T>
  void StoreNumber(T value, std::uint8_t* out) const {
    if constexpr (std::endian::native == std::endian::little) {
      // The bytes as they stand in memory, or reversed in one step.
      if (swapped_) {
        if constexpr (sizeof(T) == 2) value = __builtin_bswap16(value);
        if constexpr (sizeof(T) == 4) value = __builtin_bswap32(value);
        if constexpr (sizeof(T) == 8) value = __builtin_bswap64(value);
      }
      std::memcpy(out, &value, sizeof(T));
      return;
    }
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      out[swapped_ ? sizeof(T) - 1 - i : i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
  }

  CCatiaV5File* document_;
  EntityRecordList<EntityEncodedValue> pieces_;
  std::size_t next_;
  std::uint32_t bytes_ = 0;
  bool swapped_ = false;
  bool shared_ = false;
  GeometryRecordBytes* out_;
  GeometryRecordBytes own_;
};

// Tag byte and header size of a geometry object, by release index range.
struct GeometryHeaderForm {
  int lastRelease;
  std::uint8_t tag;
  int size;
};
inline constexpr GeometryHeaderForm kGeometryHeaderForms[] = {{9, 0xE5, 13}, {10, 0xA8, 11}, {18, 0xA9, 12}};

inline const GeometryHeaderForm& GeometryHeaderFormAt(int releaseIndex) {
  for (const GeometryHeaderForm& form : kGeometryHeaderForms) {
    if (releaseIndex <= form.lastRelease) return form;
  }
  return kGeometryHeaderForms[std::size(kGeometryHeaderForms) - 1];
}

// Header size of one geometry object at a release index.
inline int GeometryHeaderSize(int releaseIndex) { return GeometryHeaderFormAt(releaseIndex).size; }

// A new text (freed with free) of a value's four bytes as 8 hex digits, low byte first.
char* NewHexIdText(int value);

class CGeometryEntity : public CCatV5Entity {
public:
  // Takes the session's current document as its document and, when it is one,
  // as its part.
  explicit CGeometryEntity(int typeCode);
  ~CGeometryEntity() override;

  // Binds the entity to another document (the builders that work on a document
  // other than the current one).
  void BindDocument(CCatiaV5File* document);
  CCatiaV5File* Document() const { return m_document; }
  CCatiaV5File* BoundDocument() const override { return m_document; }
  // The document as a part, null when it is none (the cast is checked where
  // the part's class is known).
  template <typename P = CCatV5Part>
  P* Part() const {
    return m_documentIsPart != 0 ? static_cast<P*>(m_document) : nullptr;
  }

  // Writes every laid-out object to "cgm", then frees the pieces and the data block.
  int WriteGeometryRecord() override;

protected:
  // Writes (or counts) the body of object `object` of the entity.
  virtual void EmitBody(std::size_t object, RecordSink& sink) const = 0;
  // Frees the data block after the record was written.
  virtual void ReleaseData() = 0;
  // ReleaseData unless the class keeps its block while the keep-data flag is set.
  void ReleaseDataAfterWrite();
  // P-curves and surfaces keep their data block while the keep-data flag is set.
  virtual bool KeepsDataOnRequest() const { return false; }
  // Objects of the class count in the shell builder's roll-back counters.
  virtual bool CountsForRollback() const { return false; }
  // Writes the header of object `object` in a form of the class's own (true),
  // or leaves it to the common header (false).
  virtual bool WriteOwnHeader(std::size_t /*object*/, const EntityRecordHeader& /*header*/, RecordSink& /*sink*/) {
    return false;
  }

  int Release() const;
  // The common header of an object at out (GeometryHeaderSize(r) bytes, numbers
  // in the sink's byte order); past it. From index 11 the tag is a step from
  // the document's last one, which it becomes.
  std::uint8_t* PutHeader(const EntityRecordHeader& header, int r, const RecordSink& sink, std::uint8_t* out);
  // After the records are written: frees the pieces, the headers and the data block.
  void EndWrite();
  // The buffer of the part's geometry run, null outside a run.
  GeometryRecordBytes* RunBytes() const;
  // The part's next tag, which then advances by one.
  int TakeTag();
  // Advances the next tag without using it.
  void SkipTag();
  // Pushes a reference from the object of tag `ownTag` to `referencedId`.
  void PushRef(int ownTag, int referencedId);
  // The same at release index r, known to the caller.
  void PushRefAt(int r, int ownTag, int referencedId) {
    PushEncodedValue(RecordSink::EncodeRef(r, ownTag, referencedId));
  }
  // Pushes the compact form of a count.
  void PushCount(int n);
  // Lays out one object whose pieces were pushed from `firstPiece` on: header,
  // object count, body length by counting the body, record size.
  // The pair is 0x0D and `pairByte`; only `pairByte` is written from index 10.
  void LayOutObject(std::size_t firstPiece, std::uint16_t typeWordUpToR9, std::uint16_t typeWordFromR10, int tag,
                    std::uint8_t pairByte = 0x03);
  // The same for a class that knows its body length without counting it.
  void LayOutObjectOfLength(std::uint16_t typeWordUpToR9, std::uint16_t typeWordFromR10, int tag,
                            std::uint8_t pairByte, std::uint32_t bodyLength);

  // The type words of an object laid out from the entity's data.
  struct TypeWords {
    std::uint16_t upToR9;
    std::uint16_t fromR10;
  };
  virtual TypeWords DataObjectTypeWords() const { return {0, 0}; }
  // Lays out an entity of one object whose header and body come from its fields
  // and data at the write: takes its tag (the entity id, set before the body is
  // counted, so that EmitBody(0) can encode references from it), counts the body
  // into the record length and keeps neither a header nor pieces. The tag.
  int LayOutDataObject();

private:
  // Writes the object laid out by LayOutDataObject: its header from the tag, the
  // record length and the type words (pair 0x0D 0x03), then its body.
  void WriteDataObject();
  // Both forms: the body is counted from firstPiece unless its length is given.
  void LayOut(std::size_t firstPiece, std::uint16_t typeWordUpToR9, std::uint16_t typeWordFromR10, int tag,
              std::uint8_t pairByte, const std::uint32_t* bodyLength);

protected:

  // Lays out an entity of one object: takes its tag, lets `pushPieces(tag)` push
  // the object's pieces, lays the object out; the tag is the entity id.
  template <typename PushPieces>
  int LayOutOneObject(std::uint16_t typeWordUpToR9, std::uint16_t typeWordFromR10, PushPieces pushPieces,
                      std::uint8_t pairByte = 0x03) {
    const int tag = TakeTag();
    const std::size_t firstPiece = EncodedValues().size();
    pushPieces(tag);
    LayOutObject(firstPiece, typeWordUpToR9, typeWordFromR10, tag, pairByte);
    m_geometryId = tag;
    return tag;
  }

  // The same for an object whose body is the pieces `pushPieces` pushes and
  // then `tailBytes` bytes: its length follows without a counting pass.
  template <typename PushPieces>
  int LayOutOneObjectWithTail(std::uint16_t typeWordUpToR9, std::uint16_t typeWordFromR10, PushPieces pushPieces,
                              std::uint32_t tailBytes) {
    const int tag = TakeTag();
    const std::size_t firstPiece = EncodedValues().size();
    pushPieces(tag);
    std::uint32_t length = tailBytes;
    const auto pieces = EncodedValues();
    for (std::size_t i = firstPiece; i < pieces.size(); ++i) length += pieces[i].count;
    LayOutObjectOfLength(typeWordUpToR9, typeWordFromR10, tag, 0x03, length);
    m_geometryId = tag;
    return tag;
  }

  // Enters the layer in the part under the name given when it is kept
  // (catv5::attributes::IsKeptName; control characters blanked), else under its
  // default name.
  void AddPartLayer(int layer, const char* name) const;

  CCatiaV5File* m_document = nullptr;
};
