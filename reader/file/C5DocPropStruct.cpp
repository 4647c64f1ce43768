#include "reader/file/C5DocPropStruct.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catv5/reader/CC5Buffer.h"
#include "catv5/reader/CC5Reader.h"
#include "core/platform/PathHelpers.h"
#include "reader/file/C5Registry.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"

namespace {

constexpr unsigned char kRecordKind = 3;
constexpr unsigned char kIdentifierLead = 17;
constexpr int kIdentifierBytes = 17;
constexpr unsigned char kTrailerMark = 0x9F;
constexpr int kMaxTaggedValues = 5;
constexpr int kMinimumFileSize = 100;
constexpr std::size_t kWalkLimit = 256;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

// Separators as this platform's file functions take them.
std::string PlatformSeparators(std::string s) {
  for (char& c : s)
    if (IsSeparator(c)) c = kCC5PathSeparator;
  return s;
}

std::string Backslashed(std::string s) {
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

char* CopyBytes(const unsigned char* bytes, std::size_t n) {
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy == nullptr) return nullptr;
  if (n > 0) std::memcpy(copy, bytes, n);
  copy[n] = '\0';
  return copy;
}

void SetText(char*& field, const char* text, std::size_t n) {
  char* copy = CopyBytes(reinterpret_cast<const unsigned char*>(text), n);
  if (copy == nullptr) return;
  std::free(field);
  field = copy;
}

unsigned char U8(CC5Buffer* b) {
  unsigned char v = 0;
  b->ReadUChar(v);
  return v;
}

std::uint16_t U16(CC5Buffer* b) {
  unsigned short v = 0;
  b->ReadUShort(v);
  return v;
}

std::int32_t I32(CC5Buffer* b) {
  int v = 0;
  b->ReadInt(v);
  return v;
}

// n bytes at the offset (fewer at the end), the offset moved by n.
std::string Bytes(CC5Buffer* b, unsigned int n) {
  const unsigned int at = b->offset <= b->length ? b->offset : b->length;
  const unsigned int available = b->length - at;
  const unsigned int take = n < available ? n : available;
  std::string s(reinterpret_cast<const char*>(b->data) + at, take);
  b->Skip(static_cast<int>(n));
  return s;
}

void Back(CC5Buffer* b, unsigned int n) { b->Seek(b->offset >= n ? b->offset - n : 0); }

// A path read from a document is never probed when it names another host or a
// device: opening it could hand the user's credentials to that host.
bool IsRemoteOrDevice(const std::string& p) { return p.size() >= 2 && IsSeparator(p[0]) && IsSeparator(p[1]); }

bool Present(const std::string& p) { return !p.empty() && catv5::reader::V5FileAccess(p.c_str(), 0) == 0; }

std::string ExtensionOf(const std::string& p) {
  const std::size_t dot = p.rfind('.');
  return dot == std::string::npos ? std::string() : p.substr(dot);
}

bool IsLinkedDocumentExtension(const std::string& e) {
  return EqualNoCase(e, ".CATPart") || EqualNoCase(e, ".CATProduct");
}

bool IsKnownLinkExtension(const std::string& e) {
  return IsLinkedDocumentExtension(e) || EqualNoCase(e, ".model") || EqualNoCase(e, ".cgr") || EqualNoCase(e, ".igs");
}

// The position after the later of the last '\' and '/', 0 without one.
std::size_t FileNameCut(const std::string& p) {
  const std::size_t at = p.find_last_of("\\/");
  return at == std::string::npos ? 0 : at + 1;
}

}  // namespace

void CC5FreeDocPropEntry(CC5DocPropEntry* entry) {
  if (entry == nullptr) return;
  std::free(entry->Identifier);
  std::free(entry->Text);
  std::free(entry->ResolvedText);
  std::free(entry);
}

CC5DocPropStruct::CC5DocPropStruct() : CC5DocPropStruct(1) {}

CC5DocPropStruct::CC5DocPropStruct(unsigned char mode) : Mode(mode), RecordedPathLookup(CC5GetLinkPathLookup()) {}

CC5DocPropStruct::~CC5DocPropStruct() { Mode = 1; }

// A record always moves the offset forward, so a caller that reads records
// until the end cannot loop over one place, whatever the lengths say.
void CC5DocPropStruct::ReadPropertyRecord(CC5Buffer* buffer, CC5DocPropEntry** entry) {
  if (buffer == nullptr) return;
  const unsigned int start = buffer->offset;
  ReadRecord(buffer, entry, nullptr);
  if (buffer->offset <= start && start < buffer->length) buffer->Seek(start + 1);
}

void CC5DocPropStruct::ReadLiteralRecord(CC5Buffer* buffer, CC5DocPropEntry** entry, CC5LiteralRecord* literal) {
  if (buffer == nullptr) return;
  const unsigned int start = buffer->offset;
  ReadRecord(buffer, entry, literal);
  if (buffer->offset <= start && start < buffer->length) buffer->Seek(start + 1);
}

void CC5DocPropStruct::ParsePropertyBody(CC5Buffer* body, CC5DocPropEntry** entry, int n) {
  ParseBody(body, entry, n, nullptr);
}

void CC5DocPropStruct::ParseLiteralBody(CC5Buffer* body, CC5DocPropEntry** entry, int n, CC5LiteralRecord* literal) {
  ParseBody(body, entry, n, literal);
}

void CC5DocPropStruct::ReadRecord(CC5Buffer* buffer, CC5DocPropEntry** entry, CC5LiteralRecord* literal) {
  if (buffer == nullptr) return;
  const unsigned char kind = U8(buffer);
  if (literal != nullptr) literal->Kind = kind;
  if (kind != kRecordKind) return;
  const std::int32_t id = I32(buffer);
  const unsigned char flag = U8(buffer);
  if (literal != nullptr) {
    literal->RecordId = id;
    literal->Flag = flag;
  }
  std::int64_t bodyLength = 0;
  bool longForm = false;
  const std::uint16_t w = U16(buffer);
  if (literal != nullptr) literal->Word1 = w;
  if (buffer->swapBytes == 0 && w == 0) {
    const std::uint16_t w2 = U16(buffer);
    if (literal != nullptr) literal->Word2 = w2;
    if (w2 == 0) {
      if (literal != nullptr) literal->EmptyBody = 1;
    } else {
      Back(buffer, 2);
      longForm = true;
    }
  } else {
    Back(buffer, 2);
    bodyLength = I32(buffer);
  }
  if (longForm) {
    const unsigned char b = U8(buffer);
    if (b == kIdentifierLead) {
      buffer->Skip(kIdentifierBytes);
      I32(buffer);
      const unsigned char c = U8(buffer);
      buffer->Skip(c);
      const std::int32_t l = I32(buffer);
      Back(buffer, 32);
      bodyLength = static_cast<std::int64_t>(l) + 32;
      if (literal != nullptr) literal->LongFormLength = static_cast<std::int32_t>(bodyLength);
    }
    if (literal != nullptr) bodyLength = 0;  // the dictionary keeps the length only
  }
  if (literal != nullptr && !longForm) literal->BodyLength = static_cast<std::int32_t>(bodyLength);
  if (bodyLength != 0) {
    // A length that does not fit leaves the entry as it is.
    if (bodyLength < 0 || buffer->offset > buffer->length || bodyLength > buffer->length - buffer->offset) return;
    const int n = static_cast<int>(bodyLength);
    auto* bytes = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(n)));
    if (bytes == nullptr) return;
    std::memcpy(bytes, buffer->data + buffer->offset, static_cast<std::size_t>(n));
    buffer->Skip(n);
    CC5Buffer body(bytes, n);
    body.swapBytes = buffer->swapBytes;
    ParseBody(&body, entry, n, literal);
  }
  if (literal != nullptr)
    ReadRecordTrailer(this, buffer, literal);
  else
    SkipRecordTrailer(this, buffer);
}

void CC5DocPropStruct::ParseBody(CC5Buffer* body, CC5DocPropEntry** entryAddress, int n, CC5LiteralRecord* literal) {
  if (body == nullptr) return;
  CC5DocPropEntry* entry = entryAddress != nullptr ? *entryAddress : nullptr;
  const std::int64_t size = n;
  std::int64_t used = 1;
  const unsigned char lead = U8(body);
  if (literal != nullptr) literal->LeadByte = lead;
  if (lead == kIdentifierLead) {
    const std::string id = Bytes(body, kIdentifierBytes);
    if (entry != nullptr) SetText(entry->Identifier, id.data(), id.size());
    if (literal != nullptr) literal->LeadData = id;
    used += kIdentifierBytes;
  } else if (lead != 'o') {
    const std::string skipped = Bytes(body, lead);
    if (literal != nullptr) literal->LeadData = skipped;
    used += lead;
  }
  const std::int32_t value = I32(body);
  const unsigned char c1 = U8(body);
  const std::string name = Bytes(body, c1);
  if (literal != nullptr) {
    literal->Value = value;
    literal->NameLength = c1;
    literal->Name = name.c_str();
  }
  used += 5 + c1;
  if (!(used < size)) return;
  const std::int32_t l = I32(body);
  if (literal != nullptr) literal->Length = l;
  used += 4;
  if (!(used + l <= size)) return;
  const unsigned char c2 = U8(body);
  const std::string second = Bytes(body, c2);
  if (literal != nullptr) {
    literal->SecondNameLength = c2;
    literal->SecondName = second.c_str();
  }
  used += c2;
  const std::uint16_t s = U16(body);
  if (literal != nullptr) literal->S = s;
  if (!(used + s + 3 <= size)) return;
  const unsigned char f = U8(body);
  if (literal != nullptr) literal->F = f;
  std::string owner;
  if (f == 1) {
    const unsigned char c3 = U8(body);
    owner = Bytes(body, c3);
    if (literal != nullptr) {
      literal->OwnerLength = c3;
      literal->Owner = owner.c_str();
    }
    used += 5 + c3;
    if (!(used < size)) return;
    const unsigned char c4 = U8(body);
    const std::string valueText = Bytes(body, c4);
    if (literal != nullptr) {
      literal->ValueLength = c4;
      literal->ValueText = valueText.c_str();
    }
    used += 1 + c4;
    if (used >= size && c4 != 0) {
      if (entry != nullptr) {
        SetText(entry->Text, valueText.data(), valueText.size());
        entry->Resolved = 1;
      }
      return;
    }
  } else {
    // f was the first byte of the text: s is read again as its length.
    Back(body, 3);
    used += 1;
  }
  if (!(used < size)) return;
  const std::uint16_t t = U16(body);
  if (literal != nullptr) literal->TextLength = t;
  std::string text;
  if (used + 2 + t <= size) text = Bytes(body, t);
  for (char& c : owner) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  if (owner == "TEAMPDM") {
    const std::size_t percent = text.rfind('%');
    if (percent != std::string::npos) text.erase(percent);
  }
  if (literal != nullptr) literal->Text = text.c_str();
  if (t != 0 && entry != nullptr) SetText(entry->Text, text.data(), text.size());
}

int CC5DocPropStruct::SkipTaggedValue(CC5Buffer* buffer) {
  const unsigned char tag = U8(buffer);
  if (tag == '!') buffer->Skip(2);
  if (tag == '"' || tag == '#') buffer->Skip(4);
  return tag;
}

int CC5DocPropStruct::SkipRecordTrailer(CC5DocPropStruct* self, CC5Buffer* buffer) {
  if (self == nullptr || buffer == nullptr) return -1;
  if (U8(buffer) != kTrailerMark) return -1;
  int values = 0;
  bool closed = false;
  while (values < kMaxTaggedValues) {
    char next = 0;
    buffer->PeekChar(next);
    if (static_cast<unsigned char>(next) == kTrailerMark) {
      buffer->Skip(1);
      closed = true;
      break;
    }
    if (buffer->AtEnd()) break;
    SkipTaggedValue(buffer);
    ++values;
  }
  if (!closed && values == kMaxTaggedValues) buffer->Skip(1);
  char next = 0;
  buffer->PeekChar(next);
  if (static_cast<unsigned char>(next) == 0xE0 && !buffer->AtEnd()) {
    buffer->Skip(1);
    if (U8(buffer) == 2) {
      I32(buffer);
      U8(buffer);
      I32(buffer);
    }
  }
  return 1;
}

int CC5DocPropStruct::ReadRecordTrailer(CC5DocPropStruct* self, CC5Buffer* buffer, CC5LiteralRecord* literal) {
  if (self == nullptr || buffer == nullptr) return -1;
  const unsigned int start = buffer->offset;
  if (SkipRecordTrailer(self, buffer) != 1) return -1;
  const unsigned int end = buffer->offset < buffer->length ? buffer->offset : buffer->length;
  if (literal != nullptr && start < end) {
    buffer->Seek(start);
    literal->Trailer = Bytes(buffer, end - start);
    literal->TrailerLength = static_cast<int>(end - start);
  }
  return 1;
}

int CC5DocPropStruct::CheckLinkedDocument(const char* path, const char* identifier) {
  if (path == nullptr || identifier == nullptr) return 0;
  std::FILE* file = catv5::reader::Utf8OpenShared(path, "rb", catv5::reader::kShareDenyNone);
  if (file == nullptr) return 0;
  char head[11] = {};
  const std::size_t got = std::fread(head, 1, sizeof head, file);
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fclose(file);
  if (size < kMinimumFileSize || got < sizeof head) return 0;
  if (std::memcmp(head, "V5_CFV1", 7) == 0) return 0;
  if (std::memcmp(head, "V5_CFV2", 7) != 0 && std::memcmp(head + 4, "V5_CFV2", 7) != 0) return 0;
  // The candidate is read on a context of its own: the document's byte order stays as it is.
  V5FileContext candidate;
  V5FileInitContext(&candidate, 0);
  int match = 0;
  if (V5FileOpen(path, &candidate, 1) == 0 && candidate.IndexData != nullptr && candidate.DataData != nullptr) {
    for (int k = 0; k < candidate.PropertyEntryCount && match == 0; ++k) {
      if (candidate.IndexData[k].Words[2] != kV5ContainerRecordKind) continue;
      const V5FileDataEntry& e = candidate.DataData[k];
      for (int i = 0; e.Items != nullptr && i < e.Shorts[1]; ++i) {
        const V5FileDataItem& item = e.Items[i];
        if (item.Tag == kV5ItemIdentifier && item.Length == 16 && item.Data != nullptr &&
            std::memcmp(item.Data, identifier + 1, 16) == 0) {
          match = 1;
          break;
        }
      }
    }
  }
  V5FileClose(&candidate);
  return match;
}

int CC5DocPropStruct::ResolveLinkPath(const char* recordedDocumentPath, CUtString& path, const CC5DocPropEntry* entry,
                                      int* valid) {
  int isValid = 0;
  const char* identifier = entry != nullptr ? entry->Identifier : nullptr;
  std::string ownExtension;
  auto check = [&](const std::string& p) {
    isValid = IsLinkedDocumentExtension(ownExtension) ? CheckLinkedDocument(p.c_str(), identifier) : 1;
  };
  // 1. The base folder.
  std::string d;
  int cut = 0;
  const bool productMode = Mode == 1;
  if (productMode) {
    if (LookupState != nullptr) {
      d = LookupState->Directory.GetText();
      cut = LookupState->Cut;
    }
  } else if (Context != nullptr) {
    char* own = V5FileCopyPath(Context);
    if (own != nullptr) {
      const std::string o = own;
      const std::size_t at = o.find_last_of("\\/");
      if (at != std::string::npos) d = o.substr(0, at);
      std::free(own);
    }
  }
  // 2.
  std::string p = path.GetText();
  const std::string original = p;
  ownExtension = ExtensionOf(original);
  int found = 0;
  auto finish = [&]() {
    if (valid != nullptr) *valid = isValid;
    return found;
  };
  // 3. As recorded.
  if (RecordedPathLookup != 0 && !IsRemoteOrDevice(p) && Present(PlatformSeparators(p))) {
    found = 1;
    check(PlatformSeparators(p));
    if (isValid != 0) {
      path = PlatformSeparators(p).c_str();
      if (productMode && LookupState != nullptr) {
        LookupState->Directory = d.c_str();
        LookupState->Cut = cut;
      }
      return finish();
    }
  }
  // 4. Its file name.
  std::size_t nameCut = FileNameCut(p);
  p.erase(0, nameCut);
  cut = static_cast<int>(nameCut);
  if (p.empty()) p = d;
  // 5. A bare name of another kind is left as it is.
  if (nameCut == 0 && !IsKnownLinkExtension(ownExtension)) {
    path = original.c_str();
    return finish();
  }
  // 6. Beside the document.
  if (d.find_first_of("\\/:") != std::string::npos) p = d + kCC5PathSeparator + p;
  if (Present(p)) {
    found = 1;
    check(p);
  }
  // 7. Moved along with the document.
  if (found == 0 && RecordedPathLookup != 0 && !IsRemoteOrDevice(original)) {
    int linkCut = 0, directoryCut = 0;
    if (RebaseLinkPath(recordedDocumentPath, original.c_str(), &linkCut, d.c_str(), &directoryCut) == 1) {
      std::string folder = d.substr(0, static_cast<std::size_t>(directoryCut) < d.size() ? directoryCut : d.size());
      const std::string rest =
          static_cast<std::size_t>(linkCut) < original.size() ? original.substr(static_cast<std::size_t>(linkCut)) : "";
      if (folder.find_first_of("\\/:") == std::string::npos) folder.assign(1, '.');
      const std::string moved = PlatformSeparators(folder + kCC5PathSeparator + rest);
      cut = linkCut;
      if (Present(moved)) {
        p = moved;
        found = 1;
        check(p);
      }
    }
  }
  // 8. In the known folders.
  if (found == 0) {
    const int count = CC5GetKnownPathCount();
    for (int k = 0; k < count; ++k) {
      const char* folder = CC5GetKnownPath(k);
      if (folder == nullptr) continue;
      nameCut = FileNameCut(p);
      p.erase(0, nameCut);
      cut = static_cast<int>(nameCut);
      if (p.empty()) p = folder;
      if (nameCut == 0 && !IsKnownLinkExtension(ownExtension)) {
        path = original.c_str();
        return finish();
      }
      p = std::string(folder) + kCC5PathSeparator + p;
      if (Present(p)) {
        found = 1;
        check(p);
        break;
      }
    }
  }
  // 9.
  if (!productMode && !Present(p)) p = original;
  // 10.
  if (productMode && LookupState != nullptr) {
    LookupState->Directory = d.c_str();
    LookupState->Cut = cut;
  }
  path = p.c_str();
  return finish();
}

int RebaseLinkPath(const char* recordedDocumentPath, const char* linkPath, int* linkCut, const char* currentDirectory,
                   int* directoryCut) {
  if (recordedDocumentPath == nullptr || linkPath == nullptr || currentDirectory == nullptr) return 0;
  const std::string a = recordedDocumentPath;
  const std::string b = linkPath;
  if (a.find_first_of("\\/") == std::string::npos || b.find_first_of("\\/") == std::string::npos) return 0;
  // 1. The two folders, and the document's folder now, all with '\'.
  const std::size_t aEnd = a.find('/') != std::string::npos ? a.rfind('/') : a.rfind('\\');
  const std::string aDir = Backslashed(a.substr(0, aEnd));
  const std::string bDir = Backslashed(b.substr(0, b.find_last_of("\\/")));
  const std::string c = Backslashed(currentDirectory);
  // 2. Beside the document, or the document has not moved.
  if (EqualNoCase(bDir, aDir) || EqualNoCase(c, aDir)) return 0;
  // 3. How much of the link's folder the two share, to its last common separator.
  const std::size_t shorter = bDir.size() < aDir.size() ? bDir.size() : aDir.size();
  std::size_t lc = 0;
  bool differed = false;
  for (std::size_t i = 1; i <= shorter; ++i) {
    if (bDir[i - 1] == '\\') lc = i;
    if (Fold(bDir[i - 1]) != Fold(aDir[i - 1])) {
      differed = true;
      break;
    }
  }
  if (!differed || lc == 0) lc = shorter + 1;
  // 4. How much of the folders' ends the old and the new place share.
  const std::size_t shorterEnd = aDir.size() < c.size() ? aDir.size() : c.size();
  std::size_t e = 0;
  for (std::size_t i = 1; i <= shorterEnd; ++i) {
    if (aDir[aDir.size() - i] == '\\') e = i;
    if (Fold(aDir[aDir.size() - i]) != Fold(c[c.size() - i])) break;
  }
  const std::size_t cut = c.size() - e;
  if (linkCut != nullptr) *linkCut = static_cast<int>(lc);
  if (directoryCut != nullptr) *directoryCut = static_cast<int>(cut);
  if (e == 0) return 1;
  // 5. Walk the new place forward until its components meet the link's folder.
  std::string walked;
  std::size_t at = cut;
  while (at < c.size()) {
    std::size_t from = at + 1;
    if (at == cut && c[at] != '\\') from = at;
    std::size_t to = c.find('\\', from);
    if (to == std::string::npos) to = c.size();
    if (!walked.empty()) walked += '\\';
    walked += c.substr(from, to - from);
    if (walked.size() >= kWalkLimit) return 0;
    const std::size_t n = walked.size();
    // The n characters of the link's folder that end just before its character at the link cut.
    if (lc >= n + 2 && lc - 1 <= bDir.size()) {
      const std::size_t begin = lc - 1 - n;
      if (bDir[begin - 1] == '\\' && EqualNoCase(bDir.substr(begin, n), walked)) {
        if (directoryCut != nullptr) *directoryCut = static_cast<int>(cut + 1 + n);
        return 1;
      }
    }
    at = to;
  }
  return 1;
}

void ToBackslashes(CUtString& text) {
  std::string s = text.GetText();
  text = Backslashed(s).c_str();
}
