// The tolerancing XML of a CGR document's annotations and view planes, by
// release index, and the framing of the stream that holds it.
#include <array>
#include <charconv>
#include <map>
#include <vector>

#include <zlib.h>

#include "catv5/K7RTessellation.h"
#include "cgr/CgrAnnotations.h"
#include "cgr/CgrContainers.h"
#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"

namespace catv5::cgr {

// Turns a document's annotations and view planes into tolerancing XML, then frames that text as a
// binary stream. BuildContent at the end drives both steps and registers the stream only once they
// have succeeded. The release index picks one of three XML dialects (4, 5 to 6, 7 and later) and,
// in the same split, a frame of hex text, plain text or compressed data. The dialect writers share
// one collected list, whose ordinals tie each view to its annotations. Compression goes through
// the pointer below, so another function of the same signature can take its place.
CompressFunction g_compress = compress2;

namespace {

constexpr const char* kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";

// Root start tag per release index, from 4 on (the last row for 9 and later).
constexpr std::array<const char*, 6> kRootTags = {
    "<TolerancingData Ver = \"51401\">",
    "<TolerancingData version=\"51500\">",
    "<TolerancingData version=\"51600\">",
    "<Functional_Tolerancing_Annotation version=\"51704\">",
    "<Functional_Tolerancing_Annotation version=\"51803\">",
    "<Functional_Tolerancing_Annotation version=\"51900\">",
};

// The text that the fixed lead of the compressed stream holds, compressed.
constexpr const char* kLeadText =
    "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Functional_Tolerancing_Annotation Version=\"52600\" "
    "StreamVersion=\"1\"><AnnotationSet Standard=\"ISO_3D\"><TPSId Name=\"Unsupported version of FTA data\" "
    "Uuid=\"1\"/><TPSLoc Type=\"0\" Id=\"\" Status=\"1\"/></AnnotationSet></Functional_Tolerancing_Annotation>";
// FrameTolerancingStream compares the compressed lead with this length. A change to the lead text
// or the level, or a compressor that packs differently, makes it return -1 instead of writing a
// different lead.
constexpr std::size_t kLeadCompressedLength = 186;
constexpr int kCompressionLevel = 8;

// The label ends in a dot because the number follows it directly, as in "Text.3".
struct TypeRow {
  const char* label;
  const char* code;
};
// Annotation types 1 to 6: text, flag note, geometrical tolerance, datum, datum target, roughness.
constexpr std::array<TypeRow, 6> kTypes = {{{"Text.", "1"},
                                            {"Flag Note.", "2"},
                                            {"Geometrical Tolerance.", "4"},
                                            {"Simple Datum.", "5"},
                                            {"Datum Target.", "35"},
                                            {"Roughness.", "29"}}};

// Null for a type outside 1 to 6; both callers then fall back to the first row, so an unknown type
// is named and coded as a text.
const TypeRow* TypeOf(int type) {
  return type >= 1 && type <= 6 ? &kTypes[static_cast<std::size_t>(type - 1)] : nullptr;
}

// "%0.8f" without the locale.
void AppendFixed(std::string& out, float value) {
  // The largest float has 39 digits before the point; with a sign, the point and 8 decimals that
  // makes 49 characters, so 64 are enough.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                    std::chars_format::fixed, 8);
  if (result.ec == std::errc()) out.append(buffer, result.ptr);
}

void AppendValues(std::string& out, const float* values, const char* separator, bool trailing) {
  for (int i = 0; i < 3; ++i) {
    if (i > 0) out += separator;
    AppendFixed(out, values[i]);
  }
  if (trailing) out += separator;
}

// Both pointers are borrowed from the document, so an entry is valid only while the document's
// annotations stay unchanged.
struct AnnotationEntry {
  // The key in the document's annotation map. The functional dialect needs it to build the
  // annotation's graphic block; it is not the ordinal that views refer to.
  int key;
  const K7RCGRAnnotation* annotation;
  int number;  // per type, from 1
  const char* text;
};

struct XmlInput {
  std::vector<AnnotationEntry> annotations;
  // Ordinals (from 1) of the annotations of each view-plane id, in map order.
  std::map<int, std::vector<int>> ordinalsByPlane;
};

XmlInput Collect(const CCatiaV5File& document) {
  XmlInput input;
  std::map<int, int> perType;
  int ordinal = 0;
  for (const auto& [key, annotation] : document.m_cgrAnnotations) {
    if (!annotation) continue;
    // Null annotations are skipped before counting, so an ordinal equals the position of the
    // annotation's TPS element in the XML. Two texts followed by a datum get the ordinals 1, 2, 3
    // but the per-type numbers 1, 2, 1.
    ++ordinal;
    const int number = ++perType[annotation->annotationType];
    input.annotations.push_back({key, annotation.get(), number, CgrAnnotationText(*annotation)});
    input.ordinalsByPlane[annotation->viewPlaneId].push_back(ordinal);
  }
  return input;
}

// Returns a reference in either case: a plane that no annotation names gets the shared empty list,
// and the input is not changed by the lookup.
const std::vector<int>& OrdinalsOf(const XmlInput& input, int plane) {
  static const std::vector<int> kNone;
  const auto it = input.ordinalsByPlane.find(plane);
  return it != input.ordinalsByPlane.end() ? it->second : kNone;
}

std::string Escaped(const char* text) { return text != nullptr ? XmlEscaped(text) : std::string(); }

// Normal and direction (rows 1 and 2) and origin (row 4) joined by ";".
std::string PlaneValues(const float* m, int first, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ';';
    // The values are counted three to a row while the matrix stores four, so the fourth of each
    // row is skipped. First 0 with count 6 reads m[0..2] and m[4..6]; first 9 with count 3 gives
    // row 3 and reads m[12..14].
    const int row = (first + i) / 3;
    AppendFixed(out, m[row * 4 + (first + i) % 3]);
  }
  return out;
}

void AttributeStyle(const CCatiaV5File& document, const XmlInput& input, std::string& xml) {
  // This dialect is written for release index 4 alone; the value matters here only for the form of
  // an empty text's preview.
  const int r = 4;
  xml += "<AnnotationSet><A T = \"S\" V = \"Annotation Set.1\"/><A T = \"S\" V = \"ISO\"/><A T = \"I\" V = \"0\"/>"
         "<A T = \"I\" V = \"1\"/><A T = \"S\" V = \" \"/></AnnotationSet><Annotation>";
  for (const AnnotationEntry& e : input.annotations) {
    const int type = e.annotation->annotationType;
    xml += "<TPS><A T = \"I\" V = \"";
    xml += CgrAnnotationTypeCode(type);
    xml += "\"/><A T = \"D\" V = \"1e-005\"/><A T = \"S\" V = \"";
    // Escaping comes after the preview has been cut, so the cut cannot split an entity such as
    // &amp;. The full text follows in an attribute of its own further down.
    xml += XmlEscaped(CgrAnnotationName(type, e.number, e.text, r));
    xml += "\"/><A T = \"I\" V = \"" + std::to_string(e.number);
    xml += "\"/><A T = \"I\" V = \"0\"/><A T = \"I\" V = \"0\"/><A T = \"I\" V = \"1\"/><A T = \"S\" V = \" \"/>"
           "<A T = \"S\" V = \"";
    xml += Escaped(e.text);
    xml += "\"/><TId><A T = \"I\" V = \"" + std::to_string(e.annotation->viewPlaneId) + "\"/></TId><Gr/></TPS>";
  }
  xml += "</Annotation><View>";
  for (const auto& [v, plane] : document.m_cgrViewPlanes) {
    if (!plane) continue;
    const std::string number = std::to_string(v);
    xml += "<TPSView><A T = \"I\" V = \"1\"/><A T = \"S\" V = \"Front View." + number + "\"/><A T = \"I\" V = \"" +
           number + "\"/><A T = \"S\" V = \" \"/><TPSId>";
    const std::vector<int>& ordinals = OrdinalsOf(input, v);
    // A view without annotations still gets one element, with an empty value, so its TPSId is not
    // left without a child.
    if (ordinals.empty()) xml += "<A T = \"I\" V = \"\"/>";
    for (int ordinal : ordinals) xml += "<A T = \"I\" V = \"" + std::to_string(ordinal) + "\"/>";
    xml += "</TPSId><Mt><A T = \"S\" V = \"" + PlaneValues(plane->firstTransformation, 0, 6) +
           "\"/><A T = \"S\" V = \"" + PlaneValues(plane->firstTransformation, 9, 3) + "\"/></Mt></TPSView>";
  }
  xml += "</View><TTRSRoot><TTRS><A T = \"S\" V = \"User Surface.1\"/><A T = \"I\" V = \"1\"/><GId>"
         "<A T = \"S\" V = \";2;15;16;148;135\"/></GId></TTRS></TTRSRoot><ReferenceFrame/><CaptureRoot/>"
         "</TolerancingData>";
}

void ElementStyle(const CCatiaV5File& document, const XmlInput& input, int r, std::string& xml) {
  xml += "<AnnotationSet><Na V=\"Annotation Set.1\"/><Sd V=\"ISO\"/><Ty V=\"0\"/><St V=\"1\"/><Ui V=\"22\"/>"
         "</AnnotationSet><Annotations>";
  for (const AnnotationEntry& e : input.annotations) {
    const int type = e.annotation->annotationType;
    xml += "<TPS><Ty V=\"";
    xml += CgrAnnotationTypeCode(type);
    xml += "\"/><Va V=\"0\"/><Na V=\"" + XmlEscaped(CgrAnnotationName(type, e.number, e.text, r)) + "\"/><In V=\"" +
           std::to_string(e.number) + "\"/><De V=\"0\"/><Re V=\"0\"/><St V=\"1\"/><Ui V=\"23\"/><At V=\"" +
           Escaped(e.text) + "\"/><Tr V=\" " + std::to_string(e.annotation->viewPlaneId) + ";\"/><Gr V=\" \"/></TPS>";
  }
  xml += "</Annotations><ViewRoot>";
  for (const auto& [v, plane] : document.m_cgrViewPlanes) {
    if (!plane) continue;
    const std::string number = std::to_string(v);
    xml += "<View><Ty V=\"1\"/><Na V=\"Front View." + number + "\"/><In V=\"" + number + "\"/><Ui V=\"24\"/><Id V=\" ";
    // The list opens with a blank and ends each ordinal with a semicolon: annotations 1 and 3 give
    // " 1;3;", and a view without annotations gives a single blank.
    for (int ordinal : OrdinalsOf(input, v)) xml += std::to_string(ordinal) + ";";
    xml += "\"/><Mt><Ma V=\"" + PlaneValues(plane->firstTransformation, 0, 6) + "\"/><Ma V=\"" +
           PlaneValues(plane->firstTransformation, 9, 3) + "\"/></Mt></View>";
  }
  xml += "</ViewRoot><TTRSRoot><TTRS><Na V=\"User Surface.1\"/><In V=\"1\"/><Ui V=\"21\"/><Gd>"
         "<Ge V=\";2;16;15;115;135\"/></Gd></TTRS></TTRSRoot><ReferenceFrame/><CaptureRoot/><CGRoot/>"
         "</TolerancingData>";
}

// Unlike the other two dialects this one can fail, because each annotation and view embeds a block
// built from the document. On -1 the XML is left half written, and BuildTolerancingXml clears it.
int FunctionalStyle(const CCatiaV5File& document, const XmlInput& input, int r, std::string& xml) {
  xml += "<AnnotationSet Standard=\"ISO\"><TPSId Name=\"Annotation Set.1\" Uuid=\"22\"/><TPSLoc Type=\"0\" Id=\"\" "
         "Status=\"1\"/></AnnotationSet><RootTPSs Size=\"" + std::to_string(input.annotations.size()) + "\">";
  for (const AnnotationEntry& e : input.annotations) {
    CCGRAnnotMainDataStream4Block block;
    if (block.BuildContent(document, e.key) != 0) return -1;
    const int type = e.annotation->annotationType;
    xml += "<TPS Val=\"0\" Def=\"0\" Ref=\"0\" Att=\"" + Escaped(e.text) + "\"><TPSId Name=\"" +
           XmlEscaped(CgrAnnotationName(type, e.number, e.text, r)) + "\" Uuid=\"23\"/><TPSLoc Type=\"" +
           CgrAnnotationTypeCode(type) + "\" Id=\"1\" Status=\"1\"/><TTRS>1 </TTRS><Grou/><Rep Type=\"3\"><Buf>" +
           block.m_content + "</Buf></Rep></TPS>";
  }
  // Null planes are left out of the count just as the loop below leaves them out, so that Size
  // agrees with the number of TPSView elements.
  std::size_t planes = 0;
  for (const auto& entry : document.m_cgrViewPlanes)
    if (entry.second) ++planes;
  xml += "</RootTPSs><RootViews Size=\"" + std::to_string(planes) + "\">";
  for (const auto& [v, plane] : document.m_cgrViewPlanes) {
    if (!plane) continue;
    CCGRAnnotMainDataStream5Block block;
    if (block.BuildContent(document, v) != 0) return -1;
    const float* m = plane->firstTransformation;
    xml += "<TPSView><TPSId Name=\"Front View." + std::to_string(v) +
           "\" Uuid=\"24\"/><TPSLoc Type=\"1\" Id=\"1\" Status=\"\"/><TPSs>";
    for (int ordinal : OrdinalsOf(input, v)) xml += std::to_string(ordinal) + " ";
    xml += "</TPSs><Math><Or>";
    // The same matrix rows as in PlaneValues, but here the origin comes first and is the only one
    // of the three with a blank after its last value.
    AppendValues(xml, m + 12, " ", true);
    xml += "</Or><No>";
    AppendValues(xml, m, " ", false);
    xml += "</No><Di>";
    AppendValues(xml, m + 4, " ", false);
    xml += "</Di></Math><Rep Type=\"3\"><Buf>" + block.m_content + "</Buf></Rep></TPSView>";
  }
  xml += "</RootViews><RootTTRSs Size=\"1\"><TTRS><TPSId Name=\"User Surface.1\" Uuid=\"21\"/><TPSLoc Type=\"\" "
         "Id=\"1\" Status=\"\"/><GeoP>0 2 15 16 148 10000 </GeoP></TTRS></RootTTRSs><RootRefs Size=\"0\"/>"
         "<RootCGs Size=\"0\"/><RootCaps Size=\"0\"/></Functional_Tolerancing_Annotation>";
  return 0;
}

// Lowest byte first whatever the byte order of the machine: 258 becomes 02 01 00 00.
void AppendLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Compresses at the stream's level into a buffer of the bound zlib gives, so
// that no input can overflow it; false on any zlib error.
bool Compress(const std::string& text, std::vector<std::uint8_t>& out) {
  uLongf length = compressBound(static_cast<uLong>(text.size()));
  out.resize(length);
  // The length goes in as the buffer's capacity and comes back as the number of bytes produced,
  // which the final resize cuts the buffer to.
  const int result = g_compress(out.data(), &length, reinterpret_cast<const Bytef*>(text.data()),
                                static_cast<uLong>(text.size()), kCompressionLevel);
  if (result != Z_OK) {
    out.clear();
    return false;
  }
  out.resize(length);
  return true;
}

}  // namespace

// The first geometric text with a non-null string wins, even when that string is empty. The
// pointer belongs to the annotation, so the caller must neither free it nor keep it longer than
// the annotation.
const char* CgrAnnotationText(const K7RCGRAnnotation& annotation) {
  if (annotation.primitives == nullptr) return nullptr;
  for (int i = 0; i < annotation.primitiveCount; ++i) {
    const K7RCGRGraphicPrimitive* p = annotation.primitives[i];
    if (p == nullptr || p->kind != 5) continue;
    // The kind is a plain data value and does not prove the class, so the cast is checked and a
    // mismatch is passed over.
    const auto* text = dynamic_cast<const K7RCGR2DGeometricText*>(p);
    if (text != nullptr && text->text != nullptr) return text->text;
  }
  return nullptr;
}

// The bracketed tail of an annotation's name: "Ra" gives " (Ra)" and "Surface" gives " (Surfac
// ...)". Null counts as empty.
std::string CgrAnnotationPreview(const char* text, int release) {
  const std::string_view t = text != nullptr ? std::string_view(text) : std::string_view();
  if (t.empty()) return release == 4 ? " ( )" : " ()";
  if (t.size() < 6) return " (" + std::string(t) + ")";
  // Six bytes, cut back to the start of a character split by the cut.
  std::size_t cut = 6;
  while (cut > 0 && cut < t.size() && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
  return " (" + std::string(t.substr(0, cut)) + " ...)";
}

// Type 4 with number 2 and the text "A" gives "Simple Datum.2 (A)". The result is not escaped; the
// dialect writers do that.
std::string CgrAnnotationName(int type, int number, const char* text, int release) {
  const TypeRow* row = TypeOf(type);
  return std::string(row != nullptr ? row->label : kTypes[0].label) + std::to_string(number) +
         CgrAnnotationPreview(text, release);
}

// The code written to the XML differs from the annotation's own type from 3 on: type 3 gives "4"
// and type 5 gives "35".
const char* CgrAnnotationTypeCode(int type) {
  const TypeRow* row = TypeOf(type);
  return row != nullptr ? row->code : kTypes[0].code;
}

// Works byte by byte, which leaves UTF-8 intact because the bytes of a multi-byte character never
// equal an ASCII one. The apostrophe stays as it is, so a value must stand between double quotes.
std::string XmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

int BuildTolerancingXml(const CCatiaV5File& document, std::string& xml) {
  xml.clear();
  const int r = CgrStoreRelease(document);
  // Release indices below 4 have no tolerancing XML. The test also keeps the index into the root
  // tags from going negative.
  if (r < 4) return -1;
  const XmlInput input = Collect(document);
  xml = kXmlDeclaration;
  // Index 4 takes row 0 and index 8 row 4; from 9 on the last row serves.
  xml += kRootTags[static_cast<std::size_t>(r < 9 ? r - 4 : 5)];
  if (r == 4) {
    AttributeStyle(document, input, xml);
  } else if (r <= 6) {
    ElementStyle(document, input, r, xml);
  } else if (FunctionalStyle(document, input, r, xml) != 0) {
    xml.clear();
    return -1;
  }
  return 0;
}

int FrameTolerancingStream(const std::string& xml, int release, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  // The size limit keeps the doubled length of the hex form within 32 bits: 2 * 0x7FFFFFF0 + 2 is
  // 0xFFFFFFE2.
  if (release < 4 || release > 18 || xml.size() > 0x7FFFFFF0u) return -1;
  const auto length = static_cast<std::uint32_t>(xml.size());
  if (release == 4) {
    // Hex text of the XML and a line feed, written through the hex-to-bytes write-out.
    std::string hex;
    hex.reserve(2 * xml.size() + 2);
    for (char c : xml) AppendHexByte(static_cast<std::uint8_t>(c), hex);
    hex += "0A";
    bytes.reserve(5 + hex.size());
    bytes.push_back(0xFF);
    // Counts hex digits, not XML bytes: an XML of 10 bytes gives 20 digits and two for the line
    // feed, so 22.
    AppendLe32(bytes, 2 * length + 2);
    bytes.insert(bytes.end(), hex.begin(), hex.end());
    return 0;
  }
  if (release <= 6) {
    // At release index 5 the length counts four bytes more than the text,
    // which a release-15 reader takes off: four blanks follow the XML.
    const std::uint32_t pad = release == 5 ? 4 : 0;
    bytes.reserve(5 + xml.size() + pad);
    bytes.push_back(0xFF);
    AppendLe32(bytes, length + pad);
    bytes.insert(bytes.end(), xml.begin(), xml.end());
    bytes.insert(bytes.end(), pad, static_cast<std::uint8_t>(' '));
    return 0;
  }
  std::vector<std::uint8_t> lead;
  std::vector<std::uint8_t> compressed;
  // The XML is compressed only when the lead has come out at its fixed length, and nothing has
  // been put into the output yet if either step fails.
  if (!Compress(kLeadText, lead) || lead.size() != kLeadCompressedLength || !Compress(xml, compressed)) return -1;
  const std::string_view leadText(kLeadText);
  // The lead part takes 193 bytes: marker, four length bytes, one size byte, 186 compressed bytes
  // and the 01. The XML part adds 10 before its data, two markers with four length bytes each.
  bytes.reserve(193 + 10 + compressed.size());
  bytes.push_back(0xFF);
  AppendLe32(bytes, static_cast<std::uint32_t>(leadText.size()));
  // One byte is enough for this size only because the lead was just checked to be 186 bytes long.
  bytes.push_back(static_cast<std::uint8_t>(lead.size()));
  bytes.insert(bytes.end(), lead.begin(), lead.end());
  bytes.push_back(0x01);
  bytes.push_back(0xFF);
  // The uncompressed length comes first and the compressed one after the next marker; swapping
  // them would misstate both sizes.
  AppendLe32(bytes, length);
  bytes.push_back(0xFF);
  AppendLe32(bytes, static_cast<std::uint32_t>(compressed.size()));
  bytes.insert(bytes.end(), compressed.begin(), compressed.end());
  return 0;
}

}  // namespace catv5::cgr

// Release indices 0 to 3 register an empty stream and return 0, while a negative index or a failed
// step returns -1 with nothing registered.
int CCGRAnnotMainDataStream3Block::BuildContent(CCatiaV5File& document) {
  m_content.clear();
  m_contentIsBytes = true;
  m_xmlLength = 0;
  const int r = CgrStoreRelease(document);
  if (r < 0) return -1;
  if (r >= 4) {
    std::string xml;
    std::vector<std::uint8_t> bytes;
    if (catv5::cgr::BuildTolerancingXml(document, xml) != 0) return -1;
    if (catv5::cgr::FrameTolerancingStream(xml, r, bytes) != 0) return -1;
    // The length of the XML before framing, which differs from the size of the content. It has to
    // be taken before the text is dropped.
    m_xmlLength = xml.size();
    xml.clear();
    // Clearing alone keeps the buffer, so this asks for its memory back before the framed bytes
    // are copied once more.
    xml.shrink_to_fit();
    m_content.assign(bytes.begin(), bytes.end());
  }
  document.RegisterCgrStream(kCgrAnnotXml, this);
  return 0;
}
