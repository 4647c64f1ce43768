// The tolerancing XML documents of a CGR: their extraction from the container
// blocks, their parsing (pugixml, from memory, no DTD) and how their values
// name and type the annotations and fill the views.
#include "reader/cgr/C5CgrAnnotXml.h"
#include "core/text/TextCopy.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include <pugixml.hpp>
#include <zlib.h>

#include "catv5/reader/CC5Exception.h"
#include "core/text/Base64.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrAnnot.h"
#include "reader/cgr/annotations/C5CgrAnnotSet.h"

namespace {

// Twelve characters, the count that SceneGraphStream reads and compares; the terminating zero
// takes no part in the test.
constexpr char kSceneGraphMagic[] = "V5SceneGraph";

// Lower-case digits give -1 as any other character does, and the release 14 extraction takes that
// as the end of its text.
int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The buffers held this way come from malloc or calloc, so they must go back through free, not
// delete.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using Text = std::unique_ptr<char, FreeDeleter>;

// Parses the text with the root element; false for a document with a
// DOCTYPE, one that does not parse (a cut end tag aside: what came before it
// is kept) and one without that root.
bool ParseDocument(const char* text, std::size_t length, const char* rootName, pugi::xml_document& doc,
                   pugi::xml_node& root) {
  if (text == nullptr || length > kCgrAnnotMaxXml) return false;
  const std::string_view view(text, length);
  // The search covers the whole text and runs before the parser sees it, so either word refuses
  // the document even inside a comment or a CDATA section.
  if (view.find("<!DOCTYPE") != std::string_view::npos || view.find("<!ENTITY") != std::string_view::npos)
    return false;
  // load_buffer parses a copy of its own, so the caller may release the text while the document is
  // still in use.
  const pugi::xml_parse_result result = doc.load_buffer(text, length, pugi::parse_default, pugi::encoding_utf8);
  if (result.status != pugi::status_ok && result.status != pugi::status_end_element_mismatch &&
      result.status != pugi::status_bad_end_element)
    return false;
  // The root is a handle into doc and is valid just as long as doc lives and is not loaded again.
  root = doc.child(rootName);
  return static_cast<bool>(root);
}

// The index-th child element of the name (null node when absent).
pugi::xml_node NthChild(const pugi::xml_node& parent, const char* name, int index) {
  // Counts from 0 and passes over siblings of other names: index 2 of "A" is the third "A"
  // element, whatever stands between them.
  int i = 0;
  for (pugi::xml_node n = parent.child(name); n; n = n.next_sibling(name))
    if (i++ == index) return n;
  return {};
}

int CountChildren(const pugi::xml_node& parent, const char* name) {
  int count = 0;
  for (pugi::xml_node n = parent.child(name); n && count < INT_MAX; n = n.next_sibling(name)) ++count;
  return count;
}

// The attribute's value, null when there is none.
const char* AttributeOf(const pugi::xml_node& node, const char* name) {
  // An attribute that is present but empty gives an empty string, not null. The pointer belongs to
  // the document, so a name that must outlive it has to be copied.
  const pugi::xml_attribute a = node.attribute(name);
  return a ? a.value() : nullptr;
}

// On false the value is left as the caller set it. Text after the digits is ignored, so "12x"
// reads as 12.
bool ScanAttribute(const pugi::xml_node& node, const char* name, int* value) {
  const char* v = AttributeOf(node, name);
  return v != nullptr && CC5CgrScanInt(v, value, nullptr);
}

// A list of at most `slots` numbers minus 1: slots start at -1 and the list is
// cut to the numbers parsed. Numbers are taken from `text` with `next`
// moving past each one's separator.
template <class Next>
void SetViewList(CC5CGRViewPlaneInside* view, std::int64_t slots, const char* text, Next next) {
  // The slot count comes from separators in the file, so it is bounded before it sizes an
  // allocation. With no slots the view's list is not touched.
  if (slots <= 0 || slots > INT_MAX) return;
  auto* list = static_cast<std::int32_t*>(std::malloc(static_cast<std::size_t>(slots) * sizeof(std::int32_t)));
  if (list == nullptr) return;
  for (std::int64_t i = 0; i < slots; ++i) list[i] = -1;
  int parsed = 0;
  const char* at = text;
  while (parsed < slots && at != nullptr) {
    int value = 0;
    const char* end = nullptr;
    if (!CC5CgrScanInt(at, &value, &end)) break;
    // Numbers in the document count from 1 and the stored ones from 0: "3" becomes 2. INT_MIN is
    // kept as it is because subtracting 1 would overflow.
    list[parsed++] = value == INT_MIN ? INT_MIN : value - 1;
    at = next(end);
  }
  // Without one parsed number the view gets no list at all, rather than an empty one.
  if (parsed == 0) {
    std::free(list);
    return;
  }
  // The view is given the number of parsed values, not of slots; the block may be longer than that
  // count. It is not freed here after the call.
  view->SetAnnotationList(parsed, list);
}

// Decodes a "Buf" text into a stream over the scene graph that follows the
// "V5SceneGraph" head; null when the text or the head does not fit.
std::unique_ptr<CC5CgrStream> SceneGraphStream(const char* text, int byteOrder, int release, const char* context) {
  int length = 0;
  unsigned char* bytes = nullptr;
  if (text == nullptr || CC5Cgr::DecodeBase64(text, &length, &bytes) != 1) return nullptr;
  // DecodeBase64 counts the zero byte it appends, so a length of 1 means that nothing was decoded.
  if (length <= 1) {
    std::free(bytes);
    return nullptr;
  }
  auto stream = std::make_unique<CC5CgrStream>(bytes, static_cast<std::uint32_t>(length), byteOrder, release, false,
                                               true, nullptr);
  stream->SetContext(context);
  char* head = stream->ReadFixedString(12);
  const bool magic = head != nullptr && std::memcmp(head, kSceneGraphMagic, 12) == 0;
  std::free(head);
  if (!magic) return nullptr;
  // The byte after the head gives the byte order of this graph and replaces the one passed in. It
  // must be set before the version and the records are read.
  stream->SetByteOrder(stream->ReadUChar());
  // A graph written for another release than the CGR's is refused, as the stream was set up to
  // read records of that release.
  if (stream->ReadVersion(true) != release) return nullptr;
  return stream;
}

// Holds objects under construction, so that a return or an exception halfway releases those
// already made. It has no copy protection: a copy would delete the same objects twice.
template <class T>
struct OwnedArray {
  T** items = nullptr;
  int count = 0;
  ~OwnedArray() {
    if (items == nullptr) return;
    for (int i = 0; i < count; ++i) delete items[i];
    delete[] items;
  }
  bool Make(int n) {
    // The slots start as null, so the destructor can run over a partly filled array. For n = 0 one
    // slot is still allocated, which keeps an empty result distinct from a failed allocation.
    items = new (std::nothrow) T*[static_cast<std::size_t>(n > 0 ? n : 1)]();
    count = items != nullptr ? n : 0;
    return items != nullptr;
  }
  // Clears the count as well, so callers must take the count before they call this.
  T** Release() {
    T** out = items;
    items = nullptr;
    count = 0;
    return out;
  }
};

}  // namespace

// Reads a decimal integer as strtol does, but clamps to the int range and reports whether a digit
// was found. On false neither value nor end is written, and callers rely on their preset values.
bool CC5CgrScanInt(const char* text, int* value, const char** end) {
  if (text == nullptr) return false;
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  std::int64_t v = 0;
  // Once v is above 2147483648 further digits are passed over but not added, so v cannot overflow
  // 64 bits while end still lands behind the whole number. "99999999999" stops growing at
  // 9999999999 and is clamped to 2147483647.
  for (; *p >= '0' && *p <= '9'; ++p)
    if (v <= std::int64_t{INT_MAX} + 1) v = v * 10 + (*p - '0');
  if (negative) v = -v;
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  if (value != nullptr) *value = static_cast<int>(v);
  if (end != nullptr) *end = p;
  return true;
}

// Several codes share a result, so the mapping cannot be reversed: 10 and 26 both give 8, 6 and 35
// both give 24. A code without a row, such as 3, gives 0, the same type the caller sets when the
// attribute is missing.
int CC5CgrMapTpsLocType(int code) {
  static const int kMap[][2] = {{1, 1},   {2, 2},   {4, 3},   {5, 4},   {6, 24},  {7, 5},   {8, 6},
                                {9, 7},   {10, 8},  {11, 9},  {12, 10}, {16, 11}, {17, 12}, {18, 13},
                                {19, 14}, {20, 15}, {21, 16}, {22, 17}, {23, 18}, {24, 19}, {25, 20},
                                {26, 8},  {27, 9},  {29, 21}, {31, 22}, {34, 23}, {35, 24}, {36, 25}};
  for (const auto& row : kMap)
    if (row[0] == code) return row[1];
  return 0;
}

// Returns 1 with a text the caller must free, 0 when the block holds no usable text, and -1 when a
// limit or an allocation fails. The caller goes on without a document on 0 but fails on -1.
int CC5CgrExtractTolerancingText(const unsigned char* block, std::int64_t n, int release, int byteOrder, char** text,
                                 std::size_t* length) {
  *text = nullptr;
  *length = 0;
  if (block == nullptr || n < 1) return 0;
  // The length is one byte, or the marker 0xFF followed by four bytes in the file's byte order.
  // With order 0 the bytes 00 00 01 2C give 300.
  std::uint32_t L = block[0];
  std::int64_t prefix = 1;
  if (block[0] == 0xFF) {
    if (n < 5) return 0;
    const unsigned char* p = block + 1;
    L = byteOrder == 0 ? (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3]
                       : (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
    prefix = 5;
  }
  if (release == 14) {
    // The text's offset follows the length, not the marker; a byte that is
    // no upper-case hex digit ends the text.
    const std::int64_t at = L > 255 ? 5 : 1;
    // Two digits make one character, and the count is cut to the whole pairs present in the block.
    // L = 300 in a block of 205 bytes starts at 5 and gives min(150, 100) = 100 pairs.
    const std::int64_t pairs = std::min<std::int64_t>(L / 2, n > at ? (n - at) / 2 : 0);
    if (static_cast<std::uint64_t>(pairs) > kCgrAnnotMaxXml) return -1;
    Text out(static_cast<char*>(std::malloc(static_cast<std::size_t>(pairs) + 1)));
    if (!out) return -1;
    std::int64_t k = 0;
    for (; k < pairs; ++k) {
      const int hi = HexValue(block[at + 2 * k]);
      const int lo = HexValue(block[at + 2 * k + 1]);
      if (hi < 0 || lo < 0) break;
      // "4A" gives 4 * 16 + 10 = 74, the letter J.
      out.get()[k] = static_cast<char>(hi * 16 + lo);
    }
    out.get()[k] = '\0';
    *length = static_cast<std::size_t>(k);
    *text = out.release();
    return 1;
  }
  // In release 15 the stored length is 4 more than the text taken: 300 gives 296 bytes, while
  // other releases take all 300. A length up to 255 yields an empty text with result 1. The
  // subtraction cannot go below zero, since it applies above 255 alone.
  const std::int64_t size = L > 255 ? (release == 15 ? std::int64_t{L} - 4 : std::int64_t{L}) : 0;
  if (size > n - prefix) return 0;
  if (static_cast<std::uint64_t>(size) > kCgrAnnotMaxXml) return -1;
  Text out(static_cast<char*>(std::malloc(static_cast<std::size_t>(size) + 1)));
  if (!out) return -1;
  if (size > 0) std::memcpy(out.get(), block + prefix, static_cast<std::size_t>(size));
  out.get()[size] = '\0';
  *length = static_cast<std::size_t>(size);
  *text = out.release();
  return 1;
}

// Reads the unpacked size, then the packed size, and inflates the zlib data behind them. The
// stream is left at the start of that data, so a caller that wants what follows must skip the
// packed size itself.
bool CC5CgrInflateDocument(CC5CgrStream* stream, char** text, std::size_t* length, std::int64_t* compressed) {
  *text = nullptr;
  *length = 0;
  const std::int64_t u = stream->ReadCompactInt();
  const std::int64_t c = stream->ReadCompactInt();
  if (compressed != nullptr) *compressed = c;
  const std::int64_t left = std::int64_t{stream->GetLength()} - stream->GetOffset();
  // Sizes are checked before anything is allocated: c must lie in the data,
  // u within the limit and within zlib's largest ratio to c.
  if (c < 0 || c > left || u < 0 || static_cast<std::uint64_t>(u) > kCgrAnnotMaxXml ||
      static_cast<std::uint64_t>(u) > kCgrAnnotMaxRatio * static_cast<std::uint64_t>(c))
    return false;
  Text out(static_cast<char*>(std::calloc(static_cast<std::size_t>(u) + 1, 1)));
  if (!out) return false;
  // Goes in as the room available and comes back as the bytes written. Data that unpacks to more
  // than u makes uncompress fail; less than u is accepted, and the reported length is the real
  // one.
  uLongf destLen = static_cast<uLongf>(u);
  // Input reaching past the bytes the stream holds: those bytes read as 0.
  const unsigned char* input = stream->GetBuffer() + stream->GetOffset();
  std::vector<unsigned char> padded;
  if (std::int64_t{stream->GetHeldLength()} - stream->GetOffset() < c) {
    padded.assign(static_cast<std::size_t>(c), 0);
    const std::int64_t held = std::max<std::int64_t>(std::int64_t{stream->GetHeldLength()} - stream->GetOffset(), 0);
    if (held != 0) std::memcpy(padded.data(), input, static_cast<std::size_t>(held));
    input = padded.data();
  }
  const int r = uncompress(reinterpret_cast<Bytef*>(out.get()), &destLen, input, static_cast<uLong>(c));
  if (r != Z_OK || destLen > static_cast<uLongf>(u)) return false;
  out.get()[destLen] = '\0';
  *length = static_cast<std::size_t>(destLen);
  *text = out.release();
  return true;
}

int CC5Cgr::Base64CharValue(char c) { return catv5::text::Base64VariantValue(c); }

// Returns 1 or -1. On success the caller owns a malloc block with a zero byte appended, and the
// length includes that byte: three decoded bytes report 4.
int CC5Cgr::DecodeBase64(const char* text, int* length, unsigned char** bytes) {
  if (length != nullptr) *length = 0;
  if (bytes != nullptr) *bytes = nullptr;
  if (text == nullptr || bytes == nullptr) return -1;
  const std::size_t n = std::strlen(text);
  if (n > kCgrAnnotMaxXml) return -1;
  std::vector<std::uint8_t> decoded;
  if (!catv5::text::Base64DecodeVariant(text, n, decoded)) return -1;
  auto* out = static_cast<unsigned char*>(std::malloc(decoded.size() + 1));
  if (out == nullptr) return -1;
  if (!decoded.empty()) std::memcpy(out, decoded.data(), decoded.size());
  out[decoded.size()] = 0;
  *bytes = out;
  if (length != nullptr) *length = static_cast<int>(decoded.size() + 1);
  return 1;
}

// Completes objects already read from the record containers, matching them by position: the first
// "TPS" element describes annotations[0], and so on. Elements beyond the given counts are ignored.
// A block without text is no failure; the objects then keep what they have.
bool CC5Cgr::ReadTolerancingData(CC5CGRAnnotationInside** annotations, int annotationCount,
                                 CC5CGRViewPlaneInside** views, int viewCount) {
  unsigned char* data = nullptr;
  int size = 0;
  if (ReadContainerStream("CATTPSModelCont", "MainDataStream", &data, &size) != 0) return false;
  Text block(reinterpret_cast<char*>(data));
  if (data == nullptr || size <= 1) return false;
  char* raw = nullptr;
  std::size_t length = 0;
  const int extracted = CC5CgrExtractTolerancingText(data, size, m_release, m_byteOrder, &raw, &length);
  // The extracted text is a separate buffer, so the container data can go before the document is
  // parsed.
  block.reset();
  if (extracted == 0) return true;
  if (extracted < 0) return false;
  Text text(raw);
  if (length == 0) return true;
  pugi::xml_document doc;
  pugi::xml_node root;
  if (!ParseDocument(text.get(), length, "TolerancingData", doc, root)) return false;
  CC5CgrAnnotState* state = GetAnnotationState();
  if (const char* name = AttributeOf(root.child("AnnotationSet").child("Na"), "V"); name != nullptr && state->set)
    state->set->SetName(name);
  // Release 14 uses other element names and keeps the values in "A" children known by their
  // position; releases 15 and 16 use named children.
  const bool r14 = m_release == 14;
  int i = 0;
  const pugi::xml_node tpsRoot = root.child(r14 ? "Annotation" : "Annotations");
  // The index advances in the loop header, so an empty slot still uses up its element and later
  // pairs stay aligned.
  for (pugi::xml_node tps = tpsRoot.child("TPS"); tps && i < annotationCount; tps = tps.next_sibling("TPS"), ++i) {
    CC5CGRAnnotationInside* a = annotations != nullptr ? annotations[i] : nullptr;
    if (a == nullptr) continue;
    const pugi::xml_node typeNode = r14 ? NthChild(tps, "A", 0) : tps.child("Ty");
    const pugi::xml_node nameNode = r14 ? NthChild(tps, "A", 2) : tps.child("Na");
    int type = 0;
    // Without a readable number the annotation keeps the type it had.
    if (ScanAttribute(typeNode, "V", &type)) a->SetType(type);
    if (const char* name = AttributeOf(nameNode, "V")) a->SetName(catv5::text::MallocTextCopy(name));
  }
  int j = 0;
  const pugi::xml_node viewRoot = root.child(r14 ? "View" : "ViewRoot");
  const char* viewName = r14 ? "TPSView" : "View";
  for (pugi::xml_node v = viewRoot.child(viewName); v && j < viewCount; v = v.next_sibling(viewName), ++j) {
    CC5CGRViewPlaneInside* view = views != nullptr ? views[j] : nullptr;
    if (view == nullptr) continue;
    if (const char* name = AttributeOf(r14 ? NthChild(v, "A", 1) : v.child("Na"), "V")) view->SetName(catv5::text::MallocTextCopy(name));
    if (r14) {
      // One number per "A" child of "TPSId"; entries that hold none are left out.
      const pugi::xml_node ids = v.child("TPSId");
      const int slots = CountChildren(ids, "A");
      if (slots <= 0) continue;
      // Unlike the semicolon form, an unreadable entry does not end the list: the values 4, none,
      // 7 give 3 and 6.
      std::vector<std::int32_t> list;
      list.reserve(static_cast<std::size_t>(slots));
      for (pugi::xml_node a = ids.child("A"); a; a = a.next_sibling("A")) {
        int value = 0;
        if (ScanAttribute(a, "V", &value)) list.push_back(value == INT_MIN ? INT_MIN : value - 1);
      }
      if (list.empty()) continue;
      auto* out = static_cast<std::int32_t*>(std::malloc(list.size() * sizeof(std::int32_t)));
      if (out == nullptr) continue;
      std::memcpy(out, list.data(), list.size() * sizeof(std::int32_t));
      view->SetAnnotationList(static_cast<int>(list.size()), out);
    } else if (const char* ids = AttributeOf(v.child("Id"), "V")) {
      // Each semicolon closes one number, so "3;5;" has two slots and gives 2 and 4.
      std::int64_t semicolons = 0;
      for (const char* p = ids; *p != 0; ++p) semicolons += *p == ';';
      SetViewList(view, semicolons, ids, [](const char* end) {
        const char* s = std::strchr(end, ';');
        return s != nullptr ? s + 1 : nullptr;
      });
    }
  }
  return true;
}

// Builds annotations and views from the compressed document itself, graphs included, where
// ReadTolerancingData just completes existing ones. The results are handed over at the very end,
// so on failure the outputs stay null and zero.
bool CC5Cgr::ReadFunctionalToleranceData(CC5CGRAnnotationInside*** annotations, int* count,
                                         CC5CGRViewPlaneInside*** views, int* viewCount) {
  *annotations = nullptr;
  *views = nullptr;
  *count = *viewCount = 0;
  unsigned char* data = nullptr;
  int size = 0;
  if (ReadContainerStream("V4V5_FDT", "MainDataStream", &data, &size) != 0) return false;
  CC5CgrStream stream(data, data != nullptr && size > 0 ? static_cast<std::uint32_t>(size) : 0, m_byteOrder,
                      m_release, false, true, nullptr);
  char* raw = nullptr;
  std::size_t length = 0;
  std::int64_t c = 0;
  if (!CC5CgrInflateDocument(&stream, &raw, &length, &c)) return false;
  Text text(raw);
  CC5CgrAnnotState* state = GetAnnotationState();
  // The graphs are embedded in the inflated text, which can be far larger than the file size the
  // budget was first based on, so the budget grows by 4 per character.
  state->nodeBudget += 4 * static_cast<std::int64_t>(length);
  auto doc = std::make_unique<pugi::xml_document>();
  pugi::xml_node root;
  if (!ParseDocument(text.get(), length, "Functional_Tolerancing_Annotation", *doc, root)) return false;
  int level = 0;
  if (!ScanAttribute(root, "Version", &level)) level = 0;
  const std::int64_t left = std::int64_t{stream.GetLength()} - stream.GetOffset();
  // The hundreds and thousands digits of the version decide: 12312 gives 123 % 100 = 23 and
  // passes, 12200 gives 22 and does not. The second test asks for at least two bytes behind the
  // first document's data.
  if ((level / 100) % 100 > 22 && c < left - 1) {
    // The document of this level follows: one byte, then u2, c2 and its data.
    stream.Skip(static_cast<int>(c));
    stream.Skip(1);
    if (!CC5CgrInflateDocument(&stream, &raw, &length, nullptr)) return false;
    text.reset(raw);
    state->nodeBudget += 4 * static_cast<std::int64_t>(length);
    // A new document replaces the first, which ends the old root handle; ParseDocument sets root
    // again before it is used.
    doc = std::make_unique<pugi::xml_document>();
    if (!ParseDocument(text.get(), length, "Functional_Tolerancing_Annotation", *doc, root)) return false;
  }
  if (state->set != nullptr)
    if (const char* name = AttributeOf(root.child("AnnotationSet").child("TPSId"), "Name")) state->set->SetName(name);

  // Both arrays own their objects until the end, so a bad graph or an exception from the record
  // reader, caught in ReadAnnotationSet, leaks none of them.
  OwnedArray<CC5CGRAnnotationInside> made;
  const pugi::xml_node tpsRoot = root.child("RootTPSs");
  if (!made.Make(CountChildren(tpsRoot, "TPS"))) return false;
  int i = 0;
  for (pugi::xml_node tps = tpsRoot.child("TPS"); tps && i < made.count; tps = tps.next_sibling("TPS"), ++i) {
    auto* a = new CC5CGRAnnotationInside;
    // Stored before anything else is read, so that the array already owns the object if a later
    // step fails.
    made.items[i] = a;
    if (const char* name = AttributeOf(tps.child("TPSId"), "Name")) a->SetName(catv5::text::MallocTextCopy(name));
    int code = 0;
    a->SetType(ScanAttribute(tps.child("TPSLoc"), "Type", &code) ? CC5CgrMapTpsLocType(code) : 0);
    std::unique_ptr<CC5CgrStream> graph =
        SceneGraphStream(tps.child("Rep").child("Buf").child_value(), m_byteOrder, m_release, "ProcessTPSCont");
    // One annotation without a readable graph fails the whole document, not just that annotation.
    if (!graph) return false;
    CC5CGRReps* rep = nullptr;
    // The flag is set before each graph so that its first record is read as a first one, and again
    // afterwards so that no state carries over to the next.
    SetFirstAnnotationRecord(true);
    ReadAnnotationRep(graph.get(), &rep, nullptr);
    SetFirstAnnotationRecord(true);
    a->SetRep(rep);
  }

  OwnedArray<CC5CGRViewPlaneInside> planes;
  const pugi::xml_node viewRoot = root.child("RootViews");
  if (!planes.Make(CountChildren(viewRoot, "TPSView"))) return false;
  int j = 0;
  for (pugi::xml_node v = viewRoot.child("TPSView"); v && j < planes.count; v = v.next_sibling("TPSView"), ++j) {
    auto* view = new CC5CGRViewPlaneInside;
    planes.items[j] = view;
    if (const char* name = AttributeOf(v.child("TPSId"), "Name")) view->SetName(catv5::text::MallocTextCopy(name));
    const char* list = v.child("TPSs").child_value();
    if (list != nullptr && *list != 0) {
      // Blanks separate the numbers here, so there is one slot more than blanks: "3 5 8" has three
      // and gives 2, 4 and 7. Doubled blanks merely add slots that stay unused.
      std::int64_t blanks = 0;
      for (const char* p = list; *p != 0; ++p) blanks += *p == ' ';
      // The end of a number can serve as the next start, because CC5CgrScanInt skips leading white
      // space itself.
      SetViewList(view, blanks + 1, list, [](const char* end) { return end; });
    }
    std::unique_ptr<CC5CgrStream> graph =
        SceneGraphStream(v.child("Rep").child("Buf").child_value(), m_byteOrder, m_release, "ProcessViewCont");
    if (!graph) return false;
    CC5CGRReps* rep = nullptr;
    SetFirstAnnotationRecord(true);
    ReadAnnotationRep(graph.get(), &rep, nullptr);
    SetFirstAnnotationRecord(true);
    view->SetRep(rep);
  }
  *count = made.count;
  *annotations = made.Release();
  *viewCount = planes.count;
  *views = planes.Release();
  return true;
}
