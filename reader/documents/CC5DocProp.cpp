#include "reader/documents/CC5DocProp.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

#include "catv5/reader/CC5Buffer.h"
#include "reader/file/PathHelpers.h"
#include "catv5/reader/CC5Exception.h"
#include "reader/file/C5DocPropStruct.h"
#include "reader/file/V5FileContext.h"

namespace {

CC5DocPropTextDecoder g_decoder = &CC5DecodeLinkPath;

char* CopyText(const char* text, std::size_t n) {
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy == nullptr) return nullptr;
  if (n > 0) std::memcpy(copy, text, n);
  copy[n] = 0;
  return copy;
}

// Sets the record's text to a copy of n bytes: in the reader's blocks when
// there are some, else on its own.
void SetText(DocumPropStruct* e, const char* text, std::size_t n, CC5DocPropTexts* texts) {
  if (e->textKept == 0) std::free(e->text);
  char* kept = texts != nullptr ? texts->Keep(text, n) : nullptr;
  e->text = kept != nullptr ? kept : CopyText(text, n);
  e->textKept = kept != nullptr ? 1 : 0;
}

// The reads of CC5Buffer on a plain cursor, inline: the same values past the
// end (0, and 0x80000001 for a 32-bit integer), the same saturating advance,
// the same clamped skips and seeks and the same status. A property stream
// holds thousands of small fields.
struct Cursor {
  const unsigned char* data = nullptr;
  unsigned int length = 0;
  unsigned int offset = 0;
  int status = 0;
  int swapBytes = 0;

  Cursor() = default;
  explicit Cursor(const CC5Buffer& b)
      : data(b.data), length(b.length), offset(b.offset), status(b.status), swapBytes(b.swapBytes) {}
  // Whether width bytes lie at the offset, overflow-safe.
  bool Has(unsigned int width) const { return offset <= length && width <= length - offset; }
  void Advance(unsigned int width) {
    offset = width > std::numeric_limits<unsigned int>::max() - offset ? std::numeric_limits<unsigned int>::max()
                                                                      : offset + width;
  }
  bool AtEnd() const { return offset >= length; }
};

unsigned char Byte(Cursor& b) {
  const unsigned char c = b.Has(1) ? b.data[b.offset] : 0;
  b.Advance(1);
  return c;
}

unsigned char PeekByte(const Cursor& b) { return b.Has(1) ? b.data[b.offset] : 0; }

std::int32_t Int(Cursor& b) {
  std::uint32_t v = 0x80000001u;
  if (b.Has(4)) {
    const unsigned char* p = b.data + b.offset;
    unsigned char bytes[4] = {p[0], p[1], p[2], p[3]};
    if (b.swapBytes == 1) bytes[0] = p[3], bytes[1] = p[2], bytes[2] = p[1], bytes[3] = p[0];
    std::memcpy(&v, bytes, 4);
  }
  b.Advance(4);
  return static_cast<std::int32_t>(v);
}

// Stored in the host's order whatever the stream says, as CC5Buffer reads it.
unsigned short Short(Cursor& b) {
  unsigned short v = 0;
  if (b.Has(2)) std::memcpy(&v, b.data + b.offset, 2);
  b.Advance(2);
  return v;
}

void Skip(Cursor& b, int n) {
  if (n < 0) {
    b.status = -3;
    return;
  }
  const auto width = static_cast<unsigned int>(n);
  if (b.offset > b.length || width > b.length - b.offset) {
    b.offset = b.length;
    b.status = -3;
  } else {
    b.offset += width;
  }
}

void Seek(Cursor& b, unsigned int position) {
  if (position > b.length) {
    b.offset = b.length;
    b.status = -3;
  } else {
    b.offset = position;
  }
}

void Back(Cursor& b, unsigned int n) { Seek(b, b.offset >= n ? b.offset - n : 0); }

bool Fits(const Cursor& b, std::int64_t n) {
  return n >= 0 && b.offset <= b.length && n <= static_cast<std::int64_t>(b.length - b.offset);
}

unsigned char Byte(CC5Buffer& b) {
  unsigned char c = 0;
  b.ReadUChar(c);
  return c;
}

unsigned char PeekByte(CC5Buffer& b) {
  char c = 0;
  b.PeekChar(c);
  return static_cast<unsigned char>(c);
}

std::int32_t Int(CC5Buffer& b) {
  int v = 0;
  b.ReadInt(v);
  return v;
}

// n bytes at the offset as far as they lie in the buffer, then skipped.
std::string Take(CC5Buffer& b, int n) {
  std::string bytes;
  if (n > 0 && b.offset < b.length) {
    const unsigned int have = std::min(static_cast<unsigned int>(n), b.length - b.offset);
    bytes.assign(reinterpret_cast<const char*>(b.data + b.offset), have);
  }
  b.Skip(n);
  return bytes;
}

void Back(CC5Buffer& b, unsigned int n) { b.Seek(b.offset >= n ? b.offset - n : 0); }

bool Fits(const CC5Buffer& b, std::int64_t n) {
  return n >= 0 && b.offset <= b.length && n <= static_cast<std::int64_t>(b.length - b.offset);
}

// Whether the owner name is "TEAMPDM" in any case.
bool IsTeamPdm(const unsigned char* owner, std::size_t n) {
  static constexpr char kTeamPdm[] = "TEAMPDM";
  if (n != sizeof kTeamPdm - 1) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::toupper(owner[i]) != kTeamPdm[i]) return false;
  return true;
}

// The body of a property record, N bytes: lead data, value, names, then the
// value text in its short or long form.
void ParseBody(Cursor& b, DocumPropStruct* e, std::int64_t N, CC5DocPropTexts* texts) {
  std::int64_t used = 0;
  const unsigned char b0 = Byte(b);
  if (b0 == 17) {
    if (Fits(b, 17)) {
      std::memcpy(e->identifier, b.data + b.offset, 17);
      e->hasIdentifier = 1;
    }
    Skip(b, 17);
    used = 18;
  } else if (b0 == 'o') {
    used = 1;
  } else {
    Skip(b, b0);
    used = 1 + b0;
  }
  e->firstWord = Int(b);
  const unsigned char c1 = Byte(b);
  Skip(b, c1);
  used += 5 + c1;
  if (!(used < N)) return;
  const std::int32_t L = Int(b);
  used += 4;
  if (!(used + L <= N)) return;
  const unsigned char c2 = Byte(b);
  Skip(b, c2);
  used += c2;
  const unsigned short s = Short(b);
  if (!(used + s + 3 <= N)) return;
  const unsigned char f = Byte(b);
  // The owner and the texts are read where they lie in the body; only the
  // text kept is copied.
  const unsigned char* owner = nullptr;
  std::size_t ownerLength = 0;
  if (f == 1) {
    const unsigned char c3 = Byte(b);
    if (Fits(b, c3)) {
      owner = b.data + b.offset;
      ownerLength = c3;
    }
    Skip(b, c3);
    used += 5 + c3;
    if (!(used < N)) return;
    const unsigned char c4 = Byte(b);
    const bool present = c4 != 0 && Fits(b, c4);
    const unsigned char* value = present ? b.data + b.offset : nullptr;
    Skip(b, c4);
    used += 1 + c4;
    if (used >= N && c4 != 0) {
      SetText(e, reinterpret_cast<const char*>(value), present ? c4 : 0, texts);
      e->decoded = 1;
      return;
    }
  } else {
    Back(b, 3);
    used += 1;
  }
  if (!(used < N)) return;
  const unsigned short t = Short(b);
  const unsigned char* text = nullptr;
  std::size_t textLength = 0;
  if (used + 2 + t <= N && Fits(b, t)) {
    text = b.data + b.offset;
    textLength = t;
  }
  Skip(b, t);
  if (IsTeamPdm(owner, ownerLength)) {
    // The text up to its last '%'.
    for (std::size_t i = textLength; i > 0; --i) {
      if (text[i - 1] == '%') {
        textLength = i - 1;
        break;
      }
    }
  }
  if (t != 0) {
    SetText(e, reinterpret_cast<const char*>(text), textLength, texts);
  }
}

void SkipTaggedValue(Cursor& b) {
  const unsigned char tag = Byte(b);
  if (tag == '!') Skip(b, 2);
  else if (tag == '"' || tag == '#') Skip(b, 4);
}

void SkipTrailer(Cursor& b) {
  if (Byte(b) != 0x9F) return;
  int k = 0;
  for (; k < 5 && b.AtEnd() == 0; ++k) {
    if (PeekByte(b) == 0x9F) {
      Skip(b, 1);
      break;
    }
    SkipTaggedValue(b);
  }
  if (k == 5) Skip(b, 1);
  if (b.AtEnd() == 0 && PeekByte(b) == 0xE0) {
    Skip(b, 1);
    if (Byte(b) == 2) {
      Skip(b, 4);
      Skip(b, 1);
      Skip(b, 4);
    }
  }
}

std::string Directory(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string Normalised(std::string s) {
  for (char& c : s) c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

CC5DocPropTexts::~CC5DocPropTexts() {
  for (char* block : m_blocks) std::free(block);
}

char* CC5DocPropTexts::Keep(const char* text, std::size_t n) {
  // Blocks double from 1 KiB up to 64 KiB; a text of more than a quarter of
  // the next block's size gets a block of its own.
  constexpr std::size_t kFirstBlock = 1024;
  constexpr std::size_t kLargestBlock = 64 * 1024;
  const std::size_t size = n + 1;
  char* place = nullptr;
  if (size <= m_left) {
    place = m_next;
    m_next += size;
    m_left -= size;
  } else {
    const std::size_t next = m_blockSize == 0 ? kFirstBlock : std::min(2 * m_blockSize, kLargestBlock);
    const bool own = size > next / 4;
    // Room for the block's entry first, so that a full list cannot lose the
    // block; the list grows by doubling, as a stream may hold many long texts.
    if (m_blocks.size() == m_blocks.capacity()) m_blocks.reserve(std::max<std::size_t>(8, 2 * m_blocks.size()));
    place = static_cast<char*>(std::malloc(own ? size : next));
    if (place == nullptr) return nullptr;
    m_blocks.push_back(place);
    if (!own) {
      m_blockSize = next;
      m_next = place + size;
      m_left = next - size;
    }
  }
  if (n > 0) std::memcpy(place, text, n);
  place[n] = 0;
  return place;
}

DocumPropStruct::~DocumPropStruct() {
  if (textKept == 0) std::free(text);
  std::free(decodedText);
}

CC5DocPropTextDecoder CC5SetDocPropTextDecoder(CC5DocPropTextDecoder decoder) {
  const CC5DocPropTextDecoder before = g_decoder;
  g_decoder = decoder != nullptr ? decoder : &CC5DecodeLinkPath;
  return before;
}

void CC5DecodeLinkPath(const char* title, const DocumPropStruct* record, const char* documentPath, char** out,
                       unsigned char* found, unsigned char* valid) {
  *out = nullptr;
  *found = 0;
  *valid = 0;
  if (record == nullptr || record->text == nullptr) return;
  const std::string link = record->text;
  const std::string here = documentPath != nullptr ? Directory(documentPath) : "";
  // Only paths the reader's path policy allows for this document are
  // probed; a refused one is reported as not found.
  const std::string referrer = documentPath != nullptr ? documentPath : "";
  const auto allowed = [&referrer](const std::string& p) { return CC5PathPolicy::AllowsForDocument(p, referrer); };
  std::string chosen;
  bool storedFound = false;
  if (allowed(link) && Exists(link)) {
    chosen = link;
    storedFound = true;
  } else {
    // The link relative to the directory the document was saved in, applied
    // to the directory it lies in now; else the file name beside it.
    const std::string savedDir = title != nullptr ? Normalised(Directory(title)) : "";
    const std::string normal = Normalised(link);
    std::string relative;
    if (!savedDir.empty() && normal.size() > savedDir.size() + 1 && normal.compare(0, savedDir.size(), savedDir) == 0 &&
        normal[savedDir.size()] == '/') {
      relative = link.substr(savedDir.size() + 1);
      std::replace(relative.begin(), relative.end(), '\\', '/');
    } else {
      const std::size_t cut = link.find_last_of("\\/");
      relative = cut == std::string::npos ? link : link.substr(cut + 1);
    }
    // Not found: the last place looked at is reported.
    chosen = here.empty() ? relative : here + "/" + relative;
  }
  // The stored path, once found, is not probed again.
  *found = storedFound || (allowed(chosen) && Exists(chosen)) ? 1 : 0;
  *valid = *found;
  *out = CopyText(chosen.data(), chosen.size());
}

namespace {

void ReadRecord(Cursor& b, DocumPropStruct* e, CC5DocPropTexts* texts) {
  if (Byte(b) != 3) return;
  Int(b);   // record id
  Byte(b);  // flag
  std::int64_t length = 0;
  bool empty = false;
  const unsigned short w = Short(b);
  bool longForm = false;
  if (b.swapBytes == 0 && w == 0) {
    const unsigned short w2 = Short(b);
    if (w2 == 0) {
      empty = true;
    } else {
      Back(b, 2);
      longForm = true;
    }
  } else {
    Back(b, 2);
    length = Int(b);
  }
  if (longForm) {
    const unsigned int start = b.offset;
    if (Byte(b) == 17) {
      Skip(b, 17);
      Int(b);
      Skip(b, Byte(b));
      const std::int32_t L = Int(b);
      Back(b, 32);
      length = static_cast<std::int64_t>(L) + 32;
    } else {
      Seek(b, start);
      length = 0;
    }
  }
  if (!empty && length > 0) {
    if (!Fits(b, length)) {
      // A body cut short: the rest of the stream cannot be records.
      Seek(b, b.length);
      return;
    }
    // The body is read where it lies, through a cursor of its own.
    Cursor body;
    body.data = b.data + b.offset;
    body.length = static_cast<unsigned int>(length);
    body.swapBytes = b.swapBytes;
    Skip(b, static_cast<int>(length));
    ParseBody(body, e, length, texts);
  }
  SkipTrailer(b);
}

}  // namespace

void CC5ReadDocPropRecord(CC5Buffer& buffer, DocumPropStruct* e) {
  Cursor b(buffer);
  ReadRecord(b, e, nullptr);
  buffer.offset = b.offset;
  buffer.status = b.status;
}

CC5DocProp::CC5DocProp(int mode) : m_mode(static_cast<unsigned char>(mode == 1 ? 1 : 0)) {
  m_title = CopyText("", 0);
}

CC5DocProp::CC5DocProp(CC5Buffer* buffer, int mode) : CC5DocProp(mode) {
  if (buffer == nullptr) return;
  try {
    if (m_mode == 1) {
      m_literals = std::make_unique<CC5LiteralFile>();
      ReadHeader(*buffer, &m_literals->header);
      if (ReadLiteralBody(*buffer) == -1) m_status = -1;
    } else {
      ReadHeader(*buffer, nullptr);
      if (ReadBody(*buffer) == -1) m_status = -1;
    }
  } catch (...) {
    m_entries.clear();
    std::free(m_title);
    m_title = nullptr;
    throw;
  }
}

CC5DocProp::~CC5DocProp() {
  std::free(m_title);
}

void CC5DocProp::ReadHeader(CC5Buffer& b, CC5LiteralHeader* keep) {
  unsigned char kind = Byte(b);
  if (kind == 'T') kind = 'U';
  if (kind == 'U') b.swapBytes = 1;
  auto lengthOrThrow = [&](std::int64_t n) {
    if (n < 0 || !Fits(b, n)) throw new CC5Exception("Error while reading Document Property");
    return static_cast<int>(n);
  };
  const int following[3] = {16 + 2, 11 + 2, 0};
  if (keep == nullptr) {
    // Nothing kept: the fields are only read past.
    for (int k = 0; k < 4; ++k) b.Skip(lengthOrThrow(Int(b)));
    b.Skip(2);
    for (int k = 0; k < 3; ++k) {
      b.Skip(Byte(b));
      b.Skip(following[k]);
    }
  } else {
    CC5LiteralHeader& h = *keep;
    h.kind = kind;
    for (std::string& text : h.texts) text = Take(b, lengthOrThrow(Int(b)));
    h.raw = Take(b, lengthOrThrow(Int(b)));
    h.rawPair = Take(b, 2);
    for (int k = 0; k < 3; ++k) {
      h.groupTexts[k] = Take(b, Byte(b));
      h.groupRaw[k] = Take(b, following[k]);
    }
  }
  if (b.AtEnd() == 0) b.Compact();
}

DocumPropStruct& CC5DocProp::NextRecord(DocumPropStruct& title) {
  return m_recordCount == 0 ? title : m_entries.emplace_back();
}

void CC5DocProp::AddRecord(DocumPropStruct& e) {
  if (m_recordCount == 0) {
    std::free(m_title);
    m_title = CopyText(e.text != nullptr ? e.text : "", e.text != nullptr ? std::strlen(e.text) : 0);
  }
  ++m_recordCount;
}

int CC5DocProp::ReadBody(CC5Buffer& buffer) {
  // Read through a cursor whose place and status go back to the buffer
  // however the reading ends.
  struct Synced {
    CC5Buffer& buffer;
    Cursor cursor;
    ~Synced() {
      buffer.offset = cursor.offset;
      buffer.status = cursor.status;
    }
  } synced{buffer, Cursor(buffer)};
  Cursor& b = synced.cursor;
  for (;;) {
    if (b.AtEnd() != 0) return -1;
    const unsigned char lead = Byte(b);
    if (lead == 34 || lead == 36) {
      Back(b, 1);
      break;
    }
    DocumPropStruct title;
    DocumPropStruct& e = NextRecord(title);
    ReadRecord(b, &e, &m_texts);
    AddRecord(e);
  }
  std::vector<std::int32_t> ids;
  unsigned int previous = b.offset;
  bool first = true;
  for (;;) {
    if (b.AtEnd() != 0) return -1;
    const unsigned char lead = Byte(b);
    if (lead == 159) break;
    const std::int32_t id = Int(b);
    const unsigned char next = PeekByte(b);
    if (next != lead && next != 159) Back(b, 2);
    ids.push_back(id);
    if (!first && b.offset == previous) throw new CC5Exception("Problem While Reading DocProp");
    first = false;
    previous = b.offset;
  }
  if (ids.size() != m_entries.size() || ids.empty())
    throw new CC5Exception("Error while reading Document Property");
  m_ids.reserve(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) m_ids.emplace_back(ids[i], &m_entries[i]);
  std::stable_sort(m_ids.begin(), m_ids.end(), [](const auto& a, const auto& c) { return a.first < c.first; });
  return 1;
}

int CC5DocProp::ReadLiteralBody(CC5Buffer& b) {
  std::vector<CC5LiteralEntry>& literals = m_literals->entries;
  CC5DocPropStruct reader(0);
  for (;;) {
    if (b.AtEnd() != 0) return -1;
    const unsigned char lead = Byte(b);
    if (lead == 34 || lead == 36) {
      Back(b, 1);
      break;
    }
    CC5LiteralRecord record;
    auto* raw = static_cast<CC5DocPropEntry*>(std::calloc(1, sizeof(CC5DocPropEntry)));
    if (raw == nullptr) throw new CC5Exception("Error while reading Document Property");
    reader.ReadLiteralRecord(&b, &raw, &record);
    DocumPropStruct title;
    DocumPropStruct* e = &NextRecord(title);
    e->firstWord = record.Value;
    e->text = raw->Text;
    raw->Text = nullptr;
    e->decoded = raw->Resolved;
    if (record.LeadByte == 17 && record.LeadData.size() == 17) {
      std::memcpy(e->identifier, record.LeadData.data(), 17);
      e->hasIdentifier = 1;
    }
    CC5FreeDocPropEntry(raw);
    CC5LiteralEntry literal;
    literal.leadByte = lead;
    literal.name = record.Name.GetText() != nullptr ? record.Name.GetText() : "";
    literal.fileName = record.Text.GetText() != nullptr ? record.Text.GetText() : "";
    literals.push_back(std::move(literal));
    AddRecord(*e);
  }
  if (b.offset < b.length)
    m_literals->idSection.assign(reinterpret_cast<const char*>(b.data + b.offset), b.length - b.offset);
  // The k-th id (k from 1) belongs to literal entry k; ids beyond the list
  // keep nothing there.
  std::vector<std::int32_t> ids;
  unsigned int previous = b.offset;
  for (;;) {
    if (b.AtEnd() != 0) return -1;
    const unsigned int start = b.offset;
    const unsigned char lead = Byte(b);
    if (lead == 159) break;
    const std::int32_t id = Int(b);
    const unsigned char next = PeekByte(b);
    if (next != lead && next != 159) Back(b, 2);
    // A section that makes no progress cannot end at 159.
    if (b.offset <= previous) return -1;
    previous = b.offset;
    ids.push_back(id);
    if (ids.size() < literals.size()) {
      literals[ids.size()].idLead = lead;
      literals[ids.size()].idFormat = static_cast<int>(b.offset - start) - 1;
    }
  }
  const std::size_t mapped = std::min(ids.size(), m_entries.size());
  m_ids.reserve(mapped);
  for (std::size_t i = 0; i < mapped; ++i) m_ids.emplace_back(ids[i], &m_entries[i]);
  std::stable_sort(m_ids.begin(), m_ids.end(), [](const auto& a, const auto& c) { return a.first < c.first; });
  for (const CC5LiteralEntry& literal : literals) {
    if (literal.name == "CATIA" && literal.fileName == "Literals.feat") m_literalDictionary = 1;
  }
  return 1;
}

void CC5DocProp::SetDocumentPath(const char* path) { m_documentPath = path != nullptr ? path : ""; }

const DocumPropStruct* CC5DocProp::FindEntry(std::int32_t id) const {
  const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), id,
                                   [](const auto& p, std::int32_t v) { return p.first < v; });
  return it != m_ids.end() && it->first == id ? it->second : nullptr;
}

const char* CC5DocProp::GetEntryText(std::int32_t id) const {
  if (id == 0) return m_title;
  if (id < 0) return nullptr;
  const DocumPropStruct* e = FindEntry(id);
  return e != nullptr ? e->text : nullptr;
}

std::int32_t CC5DocProp::GetEntryValue(std::int32_t id) const {
  const DocumPropStruct* e = FindEntry(id);
  return e != nullptr ? e->firstWord : 0;
}

const char* CC5DocProp::GetLiteral(std::int32_t id, unsigned char* flag1, unsigned char* flag2) {
  if (flag1 != nullptr) *flag1 = 0;
  if (flag2 != nullptr) *flag2 = 0;
  auto* e = const_cast<DocumPropStruct*>(FindEntry(id));
  if (e == nullptr) return nullptr;
  if (e->decodedText == nullptr) {
    char* text = nullptr;
    unsigned char found = 0, valid = 0;
    g_decoder(m_title, e, m_documentPath.c_str(), &text, &found, &valid);
    // Any status but 1 (a part's reader) hands a link it does not find back
    // as stored; a product's reports the last place it looked at.
    if (m_status != 1 && found == 0 && e->text != nullptr) {
      std::free(text);
      text = CopyText(e->text, std::strlen(e->text));
    }
    e->decodedText = text;
    e->flag1 = found;
    e->flag2 = valid;
  }
  if (flag1 != nullptr) *flag1 = e->flag1;
  if (flag2 != nullptr) *flag2 = e->flag2;
  return e->decodedText;
}
