#include "cgr/SceneBody.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "cgr/BodyCGR.h"
#include "cgr/CatV5CGR.h"
#include "cgr/SceneMaterial.h"
#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"

namespace {

// From this release index bodies take the 0x95 record and the surfacic block.
constexpr int kSurfacicRelease = 4;
// From this release index the normals' dropped signs go in pair bytes.
constexpr int kPairSignRelease = 2;
// From this release index a tree node's strip and fan lengths are "FF" + u32.
constexpr int kLongRunLengthRelease = 9;
// A face sphere of this radius or less is no sphere.
constexpr double kNoSphereRadius = -1e-13;
// Staged hex text goes to the staging stream in pieces of about this size.
constexpr std::size_t kFlushHex = 1 << 20;

void F32(float value, std::string& text) { AppendHexU32(std::bit_cast<std::uint32_t>(value), text); }

void F32s(const float* values, std::size_t count, std::string& text) {
  for (std::size_t i = 0; i < count; ++i) F32(values[i], text);
}

void Long(std::uint32_t value, std::string& text) {
  text += "FF";
  AppendHexU32(value, text);
}

// One byte below 255, else "FF" + u32.
void Compact(std::int64_t n, std::string& text) {
  if (n >= 0 && n < 255) {
    AppendHexByte(static_cast<std::uint8_t>(n), text);
  } else {
    Long(static_cast<std::uint32_t>(n), text);
  }
}

// Big-endian in the body's index width.
void Index(std::int64_t value, int width, std::string& text) {
  const auto v = static_cast<std::uint32_t>(value);
  if (width >= 3) AppendHexByte(static_cast<std::uint8_t>(v >> 16), text);
  if (width >= 2) AppendHexByte(static_cast<std::uint8_t>(v >> 8), text);
  AppendHexByte(static_cast<std::uint8_t>(v), text);
}

void Indices(const std::vector<std::int32_t>& values, int width, std::string& text) {
  for (std::int32_t v : values) Index(v, width, text);
}

// The quantised component as the quotient by the step 1/32767 gives it.
std::uint16_t QuantiseByQuotient(float component) {
  const double step = 1.0 / 32767.0;
  const double q = static_cast<double>(component) / step;
  // A unit normal stays within 16 bits; anything else keeps its low bits where it can.
  // From 2^52 on every double is whole, so the bound holds for q as for its
  // truncation, and the conversion truncates towards zero.
  if (!std::isfinite(q) || std::fabs(q) > 9.0e15) return 0;
  return static_cast<std::uint16_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(q)));
}

// The same without a division, inlined into the loops over a body's normals.
// A float times 32767 is exact in a double and lies within |q| * 2^-51 of the
// quotient q, far closer than its distance to a whole number when it is not
// whole (a float's last bit times an odd number): the two truncate alike.
// Whole products other than 0, and those from 2^31 on, take the quotient.
inline std::uint16_t Quantise(float component) {
  const double product = static_cast<double>(component) * 32767.0;
  if (std::fabs(product) < 2147483648.0) {
    const auto whole = static_cast<std::int32_t>(product);
    if (whole == 0 || static_cast<double>(whole) != product) return static_cast<std::uint16_t>(whole);
  }
  return QuantiseByQuotient(component);
}

void StoreU16(std::uint16_t value, std::uint8_t* to) {
  to[0] = static_cast<std::uint8_t>(value);
  to[1] = static_cast<std::uint8_t>(value >> 8);
}

bool SphereAbsent(const K7RBoundingSphere& sphere) {
  const double radius = sphere.radius;
  return std::isnan(radius) || radius <= kNoSphereRadius;
}

// The record body on its way to the output: hex text flushed in pieces, raw
// bytes as they are; every write is checked. Without a document the bytes are
// only counted.
class Staging {
public:
  explicit Staging(CCatiaV5File* document) : m_document(document) {}
  std::string text;
  void Flush() {
    if (text.empty()) return;
    if (m_document == nullptr) {
      m_length += static_cast<std::int64_t>(text.size() / 2);
      text.clear();
      return;
    }
    m_bytes.resize(text.size() / 2);
    const std::size_t n = HexToBytes(text, m_bytes.data(), m_bytes.size());
    text.clear();
    Put(m_bytes.data(), n);
  }
  void MaybeFlush() {
    if (text.size() >= kFlushHex) Flush();
  }
  int Hex(std::string_view hex) {
    text += hex;
    MaybeFlush();
    return static_cast<int>(hex.size() / 2);
  }
  int Raw(const void* data, std::size_t count) {
    Flush();
    Put(data, count);
    return static_cast<int>(count);
  }
  // Bytes that a counting pass passes over without laying them out.
  void Count(std::size_t count) { m_length += static_cast<std::int64_t>(count); }
  bool Counting() const { return m_document == nullptr; }
  std::int64_t Length() const { return m_length; }
  bool Failed() const { return m_failed; }

private:
  void Put(const void* data, std::size_t count) {
    if (count == 0) return;
    m_length += static_cast<std::int64_t>(count);
    if (m_document == nullptr) return;
    // In pieces the document's int count can report.
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t done = 0; done < count;) {
      const std::size_t n = std::min(kPiece, count - done);
      if (static_cast<std::size_t>(m_document->WriteBlock(bytes + done, n)) != n) {
        m_failed = true;
        return;
      }
      done += n;
    }
  }

  CCatiaV5File* m_document;
  std::vector<std::uint8_t> m_bytes;
  std::int64_t m_length = 0;
  bool m_failed = false;
};

// Bytes gathered in a fixed block and handed to the staging stream whole, for
// the long arrays of a body (vertices, normals, indices) that need no hex text.
class RawBlock {
public:
  explicit RawBlock(Staging& out) : m_out(out) {}
  ~RawBlock() { Flush(); }
  RawBlock(const RawBlock&) = delete;
  RawBlock& operator=(const RawBlock&) = delete;
  // The low `width` bytes of value, least significant first.
  void LittleEndian(std::uint32_t value, int width) {
    if (m_used + 4 > sizeof m_block) Flush();
    for (int i = 0; i < width; ++i) m_block[m_used++] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  // The low `width` bytes of value, most significant first (the index form).
  void BigEndian(std::uint32_t value, int width) {
    if (m_used + 4 > sizeof m_block) Flush();
    for (int i = width - 1; i >= 0; --i) m_block[m_used++] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  // Each value's low `width` bytes (1 to 3), most significant first: the
  // index form, for a whole array.
  void BigEndianArray(const std::int32_t* values, std::size_t count, int width) {
    const auto w = static_cast<std::size_t>(width);
    if (m_out.Counting()) {
      Flush();
      m_out.Count(count * w);
      return;
    }
    while (count > 0) {
      if (m_used + w > sizeof m_block) Flush();
      const std::size_t n = std::min(count, (sizeof m_block - m_used) / w);
      std::uint8_t* to = m_block + m_used;
      if (w == 1) {
        for (std::size_t i = 0; i < n; ++i) to[i] = static_cast<std::uint8_t>(values[i]);
      } else if (w == 2) {
        for (std::size_t i = 0; i < n; ++i) {
          const auto v = static_cast<std::uint32_t>(values[i]);
          to[2 * i] = static_cast<std::uint8_t>(v >> 8);
          to[2 * i + 1] = static_cast<std::uint8_t>(v);
        }
      } else {
        for (std::size_t i = 0; i < n; ++i) {
          const auto v = static_cast<std::uint32_t>(values[i]);
          to[3 * i] = static_cast<std::uint8_t>(v >> 16);
          to[3 * i + 1] = static_cast<std::uint8_t>(v >> 8);
          to[3 * i + 2] = static_cast<std::uint8_t>(v);
        }
      }
      m_used += n * w;
      values += n;
      count -= n;
    }
  }
  // Room for the next `count` bytes (at most the block), which the caller fills.
  std::uint8_t* Reserve(std::size_t count) {
    if (m_used + count > sizeof m_block) Flush();
    std::uint8_t* at = m_block + m_used;
    m_used += count;
    return at;
  }
  static constexpr std::size_t kBlockSize = 64 * 1024;
  // Floats as their four bytes, least significant first.
  void Floats(const float* values, std::size_t count) {
    if (std::endian::native != std::endian::little) {
      for (std::size_t i = 0; i < count; ++i) LittleEndian(std::bit_cast<std::uint32_t>(values[i]), 4);
      return;
    }
    Flush();
    m_out.Raw(values, count * sizeof(float));
  }
  void Flush() {
    m_out.Raw(m_block, m_used);
    m_used = 0;
  }

private:
  Staging& m_out;
  std::size_t m_used = 0;
  std::uint8_t m_block[kBlockSize];
};

struct BodyWriter {
  CCatiaV5File& document;
  CBodyCGR& body;
  CgrBodyForm form;
  Staging& out;
  int release = 0;
  int width = 1;
  int& counter;

  bool Modern() const { return release >= kSurfacicRelease; }
  bool FirstIsSurface() const { return !body.faces.empty() && body.faces[0]->kind == 1; }
  bool SingleHolder() const { return body.faces.size() == 1 && body.faces[0]->kind == 0; }
  std::size_t NormalCount() const { return static_cast<std::size_t>(body.normalCount / 3); }

  void SphereSection() {
    std::string& t = out.text;
    t += Modern() ? "00200404FDFF0000000100" : "00000000200404FDFF0000000100";
    F32(body.boundingSphere.radius, t);
    t += "00000000";
    F32(body.boundingSphere.centerX, t);
    F32(body.boundingSphere.centerY, t);
    F32(body.boundingSphere.centerZ, t);
    AppendHexU32(Modern() ? 148u : 142u, t);
    t += "FFFF02";
  }

  void MaterialSection() {
    if (body.materialFlag != 1) {
      out.text += "00";
      return;
    }
    CgrRecordSink sink{[this](std::string_view hex) { return out.Hex(hex); },
                       [this](const void* data, std::size_t count) { return out.Raw(data, count); }};
    WriteCgrMaterial(body.material, release, counter, CgrTextureIndexForm::Long, sink);
  }

  // u16 q of two components per normal, then the sign bytes of the third (or
  // first): one byte per two normals, or one bit per normal. All raw, in blocks.
  void Normals(int first, int second, bool pairSigns) {
    const std::size_t n = NormalCount();
    const std::size_t signBytes = pairSigns ? (n + 1) / 2 : (n + 7) / 8;
    if (out.Counting()) {
      out.Count(4 * n + signBytes);
      return;
    }
    const float* v = body.normals.data();
    RawBlock raw(out);
    constexpr std::size_t kPerBlock = RawBlock::kBlockSize / 4;
    for (std::size_t i = 0; i < n; i += kPerBlock) {
      const std::size_t count = std::min(kPerBlock, n - i);
      std::uint8_t* to = raw.Reserve(4 * count);
      const float* normal = v + 3 * i;
      for (std::size_t k = 0; k < count; ++k) {
        StoreU16(Quantise(normal[3 * k + first]), to + 4 * k);
        StoreU16(Quantise(normal[3 * k + second]), to + 4 * k + 2);
      }
    }
    if (pairSigns) {
      for (std::size_t k = 0; k < n; k += 2) {
        std::uint8_t b = v[3 * k] < 0.0f ? 0x01 : 0x00;
        if (k + 1 < n && v[3 * (k + 1)] < 0.0f) b |= 0x10;
        *raw.Reserve(1) = b;
      }
    } else {
      for (std::size_t k = 0; k < n; k += 8) {
        std::uint8_t b = 0;
        for (std::size_t i = 0; i < 8 && k + i < n; ++i) {
          if (v[3 * (k + i) + 2] < 0.0f) b |= static_cast<std::uint8_t>(1u << i);
        }
        *raw.Reserve(1) = b;
      }
    }
  }

  void Vertices() {
    const std::size_t n = static_cast<std::size_t>(body.vertexCount);
    RawBlock raw(out);
    raw.Floats(body.vertices.data(), std::min(n, body.vertices.size()));
  }

  bool HasTexture() const { return body.textureDimension >= 1 && body.textureDimension <= 3; }

  void TextureCoordinates() {
    AppendHexByte(static_cast<std::uint8_t>(body.textureDimension), out.text);
    F32s(body.textureCoordinates.data(), body.textureCoordinates.size(), out.text);
  }

  void FaceCountEntry() {
    if (SingleHolder()) {
      out.text += "00";
    } else {
      Compact(static_cast<std::int64_t>(body.faces.size()), out.text);
    }
  }

  void VertexSection() {
    std::string& t = out.text;
    if (!Modern()) {
      Compact(body.vertexCount, t);
      FaceCountEntry();
      t += "00";
      t += "CDCC4C3EDB0F493FA5D46853";
      if (body.vertexCount > 0) {
        t += "01";
        Vertices();
        if (HasTexture()) {
          TextureCoordinates();
        } else {
          t += "00";
        }
      }
      if (body.normalCount < 1) {
        t += "00";
      } else {
        Long(static_cast<std::uint32_t>(body.normalCount), t);
        if (release < kPairSignRelease) {
          Normals(0, 1, false);
        } else {
          Long(static_cast<std::uint32_t>(2 * NormalCount()), t);
          Normals(1, 2, true);
        }
      }
      return;
    }
    t += "01";
    Compact(body.vertexCount / 3, t);
    if (body.normalCount < 1) {
      t += "00";
    } else {
      Compact(static_cast<std::int64_t>(NormalCount()), t);
    }
    t += HasTexture() ? "01" : "00";
    t += "0000";
    if (HasTexture()) TextureCoordinates();
    t += "01";
    if (body.vertexCount > 0) {
      Vertices();
      if (body.normalCount > 0) {
        Long(static_cast<std::uint32_t>(2 * NormalCount()), t);
        Normals(1, 2, true);
      }
    }
    t += body.edges.empty() ? "CDCC4C3E0001020A" : "CDCC4C3E0002020A";
    FaceCountEntry();
  }

  // Indices of `width` bytes, as Index writes them, straight to the staging stream.
  void RawIndices(const std::vector<std::int32_t>& values) {
    if (values.empty()) return;
    RawBlock raw(out);
    raw.BigEndianArray(values.data(), values.size(), width);
  }

  static std::int64_t Sum(const std::vector<std::int32_t>& lengths) {
    std::int64_t total = 0;
    for (std::int32_t l : lengths) total += l;
    return total;
  }

  void RunLengths(const std::vector<std::int32_t>& lengths) {
    const bool longForm = form == CgrBodyForm::TreeNode && release >= kLongRunLengthRelease;
    for (std::int32_t l : lengths) {
      if (longForm) {
        Long(static_cast<std::uint32_t>(l), out.text);
      } else {
        Index(l, width, out.text);
      }
    }
  }

  void Box(const FaceTessRecord& face, std::string& t) {
    F32s(face.boxCentre, 3, t);
    F32s(face.boxDimension, 3, t);
    F32(face.boundingSphere.centerX, t);
    F32(face.boundingSphere.centerY, t);
    F32(face.boundingSphere.centerZ, t);
    F32(face.boundingSphere.radius, t);
  }

  void FaceSection(const FaceTessRecord& face) {
    std::string& t = out.text;
    const int nT = face.triangleCount, nS = face.stripCount, nF = face.fanCount;
    if (!Modern()) {
      t += face.planar == 0 ? "50" : "51";
      AppendHexU32(static_cast<std::uint32_t>(face.faceId), t);
      // The long face property is valid for every face.
      t += "1A003334" + std::string(48, '0');
      if (SphereAbsent(face.boundingSphere)) {
        t += std::string(80, '0');
      } else {
        Box(face, t);
      }
      t += face.planar == 0 ? "0000" : "0003";
      Compact(nT, t);
      Compact(nS, t);
      Compact(nF, t);
      if (face.planar == 0) {
        t += "FF00";
      } else {
        t += "FF04";
        for (float c : face.normal) AppendHexU16(CgrQuantise(c), t);
      }
      RawIndices(face.triangles);
      for (std::int32_t l : face.stripLengths) Index(l, width, t);
      RawIndices(face.stripIndices);
      for (std::int32_t l : face.fanLengths) Index(l, width, t);
      RawIndices(face.fanIndices);
      t += "00";
      t += face.colour[0] == 0xFF ? "200404FF" : "A00404FF";
      for (std::uint8_t c : face.colour) AppendHexByte(c, t);
      out.MaybeFlush();
      return;
    }
    const bool none = nT <= 0 && nS <= 0 && nF <= 0;
    std::uint8_t flags = 0x40;
    if (nT > 0 || none) flags |= 0x01;
    if (nS > 0) flags |= 0x02;
    if (nF > 0) flags |= 0x04;
    if (face.planar != 0) flags |= 0x08;
    t += "01";
    AppendHexByte(flags, t);
    if (none) t += "00FF00000000";
    if (nT > 0) Compact(nT, t);
    if (nS > 0) Compact(nS, t);
    if (nF > 0) Compact(nF, t);
    const std::int64_t total = 3 * static_cast<std::int64_t>(std::max(nT, 0)) + Sum(face.stripLengths) +
                               Sum(face.fanLengths);
    if (total > 0) Long(static_cast<std::uint32_t>(total), t);
    if (face.planar != 0) F32s(face.normal, 3, t);
    RunLengths(face.stripLengths);
    RunLengths(face.fanLengths);
    RawIndices(face.triangles);
    RawIndices(face.stripIndices);
    RawIndices(face.fanIndices);
    out.MaybeFlush();
  }

  void Coordinates(const EdgeTessRecord& edge) {
    const std::size_t values = 3 * static_cast<std::size_t>(std::max(edge.pointCount, 0));
    if (edge.indexed == 0) {
      for (std::size_t i = 0; i < values; ++i) F32(i < edge.coordinates.size() ? edge.coordinates[i] : 0.0f, out.text);
      return;
    }
    // An edge given by indices takes its points from the body's vertices.
    for (std::int32_t index : edge.pointIndices) {
      for (std::size_t c = 0; c < 3; ++c) {
        const std::size_t at = 3 * static_cast<std::size_t>(index) + c;
        F32(index >= 0 && at < body.vertices.size() ? body.vertices[at] : 0.0f, out.text);
      }
    }
  }

  void PolylineSections() {
    std::string& t = out.text;
    for (const auto& face : body.faces) {
      if (face->kind != 0) continue;
      Compact(static_cast<std::int64_t>(face->polylines.size()), t);
      for (const auto& line : face->polylines) {
        t += "52";
        AppendHexU32(0, t);
        t += "02003336";
        Compact(line->pointCount, t);
        t += "01";
        Coordinates(*line);
        t += "001404FF";
        for (std::uint8_t c : line->colour) AppendHexByte(c, t);
        out.MaybeFlush();
      }
    }
  }

  // Below release index 4, after the last edge list's count: the counts a
  // part's CGR data is read with (an edge list of kind 0, the point lists and
  // the words between them, all empty): seven bytes at V5R10 and V5R11, six
  // from V5R12. A reader skipping the detail passes over them to the next
  // record.
  void EmptyDetailCounts(std::string& t) const { t += release < kPairSignRelease ? "00000000000000" : "000000000000"; }

  void EdgeSection(std::uint32_t offset) {
    std::string& t = out.text;
    const bool edges = !body.edges.empty() && !body.faces.empty();
    constexpr const char* kOldTrailer = "43102404FFFF000000102404FFFF000000102404FFFF000000";
    if (!Modern()) {
      t += "000404FDFF0000000000000100";
      if (!edges) {
        t += "0000";
        EmptyDetailCounts(t);
        t += kOldTrailer;
        return;
      }
      Long(static_cast<std::uint32_t>(body.edges.size()), t);
      for (const auto& edge : body.edges) {
        t += "52";
        AppendHexU32(0, t);
        t += "02003336";
        Long(static_cast<std::uint32_t>(std::max(edge->pointCount, 0)), t);
        t += "01";
        Coordinates(*edge);
        out.MaybeFlush();
      }
      t += "00";
      EmptyDetailCounts(t);
      t += release < kPairSignRelease ? kOldTrailer : "02102404FFFF000000";
      return;
    }
    if (edges) {
      t += "0101";
      Long(static_cast<std::uint32_t>(body.edges.size()), t);
      for (const auto& edge : body.edges) {
        if (edge->indexed == 0) {
          t += "03";
          Long(static_cast<std::uint32_t>(std::max(edge->pointCount, 0)), t);
          t += "01";
          Coordinates(*edge);
        } else {
          t += "02";
          Long(static_cast<std::uint32_t>(std::max(edge->pointCount, 0)), t);
          Indices(edge->pointIndices, width, t);
        }
        out.MaybeFlush();
      }
      t += "102404FFFF000000";
    }
    Long(offset, t);
  }

  // The body's detail block of the surfacic buffer; its byte count.
  std::uint32_t DetailBlock() {
    std::string block;
    const auto size = static_cast<std::uint32_t>(14 + 73 * body.faces.size() + 9 * body.edges.size());
    block += "FF";
    AppendHexU32(size, block);
    block += "DB0F493FA5D4685300";
    for (const auto& face : body.faces) {
      AppendHexU32(0, block);
      block += "1A003334" + std::string(48, '0');
      if (SphereAbsent(face->boundingSphere)) {
        // Box centre 0, dimensions 500000.0, sphere centre 0, radius 500000.0.
        block += std::string(24, '0');
        for (int i = 0; i < 3; ++i) F32(500000.0f, block);
        block += std::string(24, '0');
        F32(500000.0f, block);
      } else {
        Box(*face, block);
      }
      block += "FF";
    }
    for (std::size_t i = 0; i < body.edges.size(); ++i) block += "520000000002003336";
    document.m_hexText += block;
    return size;
  }

  void Write() {
    SphereSection();
    MaterialSection();
    VertexSection();
    if (FirstIsSurface()) {
      for (const auto& face : body.faces) FaceSection(*face);
    }
    if (SingleHolder()) out.text += "200404FDFF000000000002";
    if (Modern() && FirstIsSurface()) {
      for (const auto& face : body.faces) {
        out.text += face->transparencySet == 1 ? "A00404FF" : "200404FF";
        for (std::uint8_t c : face->colour) AppendHexByte(c, out.text);
      }
    }
    if (!Modern()) PolylineSections();
    const std::uint32_t offset = document.m_surfacicOffset;
    std::uint32_t blockSize = 0;
    if (Modern()) blockSize = DetailBlock();
    EdgeSection(offset);
    document.m_surfacicOffset = offset + blockSize;
    if (form == CgrBodyForm::VisualList) out.text += "00";
    out.Flush();
  }
};

}  // namespace

int CgrIndexWidth(std::int64_t vertexFloats) {
  if (vertexFloats < 768) return 1;
  if (vertexFloats < 196608) return 2;
  return 3;
}

std::uint16_t CgrQuantise(float component) { return Quantise(component); }

int CCatiaV5File::WriteBodyNode(CBodyCGR* body) {
  auto* cgr = dynamic_cast<CCatV5CGR*>(this);
  if (body == nullptr || cgr == nullptr) return -1;
  const std::int64_t written = WriteCgrBodyRecord(*this, *body, CgrBodyForm::TreeNode, cgr->m_tempStream);
  return written < 0 || written > INT32_MAX ? -1 : static_cast<int>(written);
}

int CCatiaV5File::WriteVisualBody(int index) {
  auto* cgr = dynamic_cast<CCatV5CGR*>(this);
  if (cgr == nullptr || index < 0 || static_cast<std::size_t>(index) >= m_visualRecords.size()) return -1;
  const std::int64_t written =
      WriteCgrBodyRecord(*this, m_visualRecords[static_cast<std::size_t>(index)]->body, CgrBodyForm::VisualList,
                         cgr->m_tempStream);
  return written < 0 || written > INT32_MAX ? -1 : static_cast<int>(written);
}

std::int64_t WriteCgrBodyRecord(CCatiaV5File& document, CBodyCGR& body, CgrBodyForm form, std::FILE* staging) {
  if (staging == nullptr) return -1;
  const int release = document.m_releaseIndex;
  const bool modern = release >= kSurfacicRelease;
  std::string lead;
  int& counter = form == CgrBodyForm::TreeNode ? document.m_repTree.sharedIndexCounter
                                               : document.m_visualMaterialCounter;
  if (form == CgrBodyForm::TreeNode) {
    if (body.IsInstanced() == 1) {
      if (body.SharedIndex() == -1) body.SetSharedIndex(document.m_repTree.sharedIndexCounter++);
      lead = "01FF";
      AppendHexU32(static_cast<std::uint32_t>(body.SharedIndex()), lead);
    } else {
      lead = "00";
    }
  } else if (modern) {
    lead = "6200200404FDFF0000000100";
    F32(body.boundingSphere.radius, lead);
    AppendHexU32(0, lead);
    F32(body.boundingSphere.centerX, lead);
    F32(body.boundingSphere.centerY, lead);
    F32(body.boundingSphere.centerZ, lead);
    lead += "10000000FF03010000FF01000000";
    lead += "00";
  }

  // The first pass counts the record's bytes and leaves the document as it was.
  const int width = CgrIndexWidth(body.vertexCount);
  std::int64_t length = 0;
  {
    const int counterBefore = counter;
    const std::uint32_t offsetBefore = document.m_surfacicOffset;
    const std::size_t hexBefore = document.m_hexText.size();
    Staging counted(nullptr);
    BodyWriter{document, body, form, counted, release, width, counter}.Write();
    length = counted.Length();
    counter = counterBefore;
    document.m_surfacicOffset = offsetBefore;
    document.m_hexText.resize(hexBefore);
  }
  if (length > 0xFFFFFFF0LL) return -1;

  std::string head = lead;
  head += modern ? "95" : "67";
  const auto l = static_cast<std::uint32_t>(length);
  Long(modern ? l + 4u : static_cast<std::uint32_t>(-static_cast<std::int64_t>(l) - 6), head);
  std::int64_t written = document.WriteHexAsBytes(head);
  if (written != static_cast<std::int64_t>(head.size() / 2)) return -1;
  Staging out(&document);
  BodyWriter{document, body, form, out, release, width, counter}.Write();
  if (out.Failed() || out.Length() != length) return -1;
  return written + length;
}
