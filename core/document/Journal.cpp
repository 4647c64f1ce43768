// The document's XML journal: opening, record frame, text arrays and closing.
#include <cstring>

#include "catv5/CatiaV5Session.h"
#include "core/document/CatiaV5File.h"
#include "core/document/DocumentUtilities.h"
#include "core/document/JournalText.h"
#include "core/platform/Platform.h"
#include "core/session/SessionState.h"
#include "core/text/Utf.h"
#include "core/platform/PathHelpers.h"

namespace {

// Compared with the path's length in bytes, so 259 is accepted and 260 gives -5405.
constexpr std::size_t kMaxJournalPath = 259;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsNameCharacter(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

}  // namespace

// An apostrophe passes unchanged, so attribute values built with this must stand in double quotes.
void AppendXmlEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
}

// Works byte by byte, so a character of two bytes outside ASCII gives two underscores. The name "7
// gear" with extension ".CATPart" becomes "_7_gear.CATPart", and an empty name becomes "_" before
// the extension.
std::string JournalRootName(const PathParts& parts) {
  std::string name;
  for (char c : parts.name) name += IsNameCharacter(c) ? c : '_';
  if (name.empty() || !IsAsciiLetter(name[0])) name.insert(name.begin(), '_');
  for (char c : parts.extension) name += IsNameCharacter(c) ? c : '_';
  return name;
}

int CCatiaV5File::CreateV5LogFile(char* journalPath) {
  try {
    CCatiaV5File* document = WorkPartDocument();
    if (document == nullptr) return -1;
    if (document->m_journalOn) return -5404;
    // The journal has to be started before the document holds its first entity.
    if (!document->m_entities.empty()) return -5403;
    // The session document (id 0) keeps its journal for the part that takes it over.
    const int kind = document->m_documentKind;
    const bool knownKind = kind == kDocumentKindPart || kind == kDocumentKindProduct || kind == kDocumentKindCgr;
    if (!knownKind && document != FindDocument(0)) return -1;
    return OpenJournal(document, journalPath, nullptr);
  } catch (...) {
    return -5603;
  }
}

// The fallback file name comes from this object, while the stream, path and root name are set on
// `document`, which may be another object. A null journalPath asks for a derived path; an empty
// one derives none.
int CCatiaV5File::OpenJournal(CCatiaV5File* document, const char* journalPath, const char* fileName) {
  if (document == nullptr) return -5002;
  const bool given = journalPath != nullptr;
  const bool givenEmpty = given && journalPath[0] == '\0';
  std::string path;
  PathParts parts;
  auto derived = [&parts] { return parts.drive + parts.directory + parts.name + ".xml"; };
  if (given && !givenEmpty) {
    path = journalPath;
    // The split is needed even for a given path, because the root element is named from its parts.
    if (!SplitPath(path, parts)) return -5405;
  } else if (m_hasFileName) {
    if (!SplitPath(m_fileName, parts)) return -5002;
    // With an empty journalPath the path stays empty and no file is opened. The call then gets
    // through only if a stream is already open under an empty m_journalPath.
    if (!givenEmpty) path = derived();
  } else {
    if (givenEmpty) return -5406;
    if (fileName == nullptr) return -5002;
    if (!SplitPath(fileName, parts)) return -5002;
    path = derived();
  }
  if (path.size() > kMaxJournalPath) return -5405;

  // An existing journal file must be writable.
  if (!path.empty() && catv5::reader::V5FileAccess(path.c_str(), 0) == 0 && catv5::reader::V5FileAccess(path.c_str(), 2) != 0) return -5405;

  // Opening with "wb+" empties the file, so a journal already open on the same path keeps its
  // stream and its header.
  const bool keepOpen = document->m_journalStream != nullptr && document->m_journalPath == path;
  if (!keepOpen) {
    std::FILE* stream = path.empty() ? nullptr : catv5::platform::OpenNarrow(path.c_str(), "wb+");
    if (stream == nullptr && !path.empty()) stream = catv5::text::OpenFileUtf8(path.c_str(), "wb+");
    if (stream == nullptr) return -5405;
    // The former stream is closed only once the new one is open, so a failed open leaves the
    // document's journal as it was.
    document->CloseJournalFile(document->m_journalStream);
    document->m_journalStream = stream;
  }
  document->m_journalOn = 1;
  document->m_journalPath = path;
  document->m_journalRootName = JournalRootName(parts);
  if (keepOpen) return 0;

  // The root element is left open here; CloseJournal writes its end tag from m_journalRootName.
  std::string header = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<";
  header += document->m_journalRootName;
  header += "><MerolinVersion>";
  header += CC5GetMerolinVersion();
  header += "</MerolinVersion>";
  document->WriteJournalFile(document->m_journalStream, header);
  return 0;
}

// Returns 0 even when no journal is open or the write fails; a failure shows only in
// m_journalWriteFailed. The counter moves only while a stream is open, so record numbers have no
// gaps: the third record is element Entity3 whatever its id.
int CCatiaV5File::WriteJournalRecord(const char* type, int id, const char* extra, const char* body) {
  if (m_journalStream == nullptr) return 0;
  const std::string number = std::to_string(++m_journalRecordCounter);
  std::string record = "<Entity" + number + " Type = \"";
  AppendXmlEscaped(record, type != nullptr ? type : "");
  record += "\">\n<EID>" + std::to_string(id) + "</EID>\n";
  if (extra != nullptr && extra[0] != '\0') {
    // `extra` and `body` go in as they are, so the caller must have escaped any text in them. Only
    // `type` is escaped here.
    record += extra;
    record += "\n";
  }
  if (body != nullptr) record += body;
  record += " \n</Entity" + number + ">";
  WriteJournalFile(m_journalStream, record);
  return 0;
}

void CCatiaV5File::WriteJournalFile(std::FILE* stream, std::string_view bytes) {
  if (stream == nullptr) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() || std::ferror(stream) != 0) {
    // The flag is only ever set here, so one failed write still counts at the close, however many
    // later ones succeed.
    m_journalWriteFailed = true;
  }
}

// The buffered rest of a stream is written at the close, so a full disk may
// show only there.
void CCatiaV5File::CloseJournalFile(std::FILE*& stream) {
  if (stream == nullptr) return;
  // The error state has to be read before fclose, after which the stream may not be used.
  if (std::ferror(stream) != 0) m_journalWriteFailed = true;
  if (std::fclose(stream) != 0) m_journalWriteFailed = true;
  // The parameter is a reference, so the caller's own pointer becomes null and a repeated close
  // does nothing.
  stream = nullptr;
}

std::string CCatiaV5File::BuildJournalTextRecord(int count, const JournalText* items) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Begins in the middle of a tag: the count ends an attribute value that the surrounding text
  // must have opened.
  std::string out = std::to_string(count) + "\">\n";
  if (items == nullptr) return out;
  for (int i = 1; i <= count; ++i) {
    const JournalText& item = items[i - 1];
    const std::string index = std::to_string(i);
    std::string_view text = item.text != nullptr ? item.text : "";
    out += "<Text" + index + " Symbol = \"";
    if (item.symbol == 1) {
      out += "YES\">";
      for (char c : text) {
        // Plain char may be signed; without the cast a byte above 127 could be negative, miss the
        // test and give a bad digit index. Byte 233 is written as \xE9 (233 >> 4 is 14, 233 & 15
        // is 9).
        auto byte = static_cast<unsigned char>(c);
        if (byte > 127) {
          out += "\\x";
          out += kDigits[byte >> 4];
          out += kDigits[byte & 0x0F];
        } else {
          AppendXmlEscaped(out, std::string_view(&c, 1));
        }
      }
    } else {
      out += "NO\">";
      // Bytes above 127 stay as they are in this case.
      AppendXmlEscaped(out, text);
    }
    out += "</Text" + index + ">\n";
  }
  return out;
}

int CCatiaV5File::CloseJournal() {
  // Only the close of an open journal removes files: a second close touches nothing.
  const bool wasOn = m_journalOn != 0;
  if (m_journalStream != nullptr) {
    // The end tags go through WriteJournalFile too, so the failure flag is judged only after both
    // streams are closed.
    WriteJournalFile(m_journalStream, "</" + m_journalRootName + ">");
    CloseJournalFile(m_journalStream);
  }
  if (m_cloudSideOpen) {
    if (m_cloudSideStream != nullptr) {
      WriteJournalFile(m_cloudSideStream, "</cloudFile>");
      CloseJournalFile(m_cloudSideStream);
    }
    m_cloudSideOpen = 0;
  }
  m_journalOn = 0;
  // 1 only when the journal and its side files were written whole; an
  // incomplete journal is not left behind to pass for a whole one.
  if (!m_journalWriteFailed) return 1;
  // m_journalPath keeps its value after the close, so wasOn is what stops a later call from
  // removing the file at that path.
  if (wasOn && !m_journalPath.empty()) catv5::platform::RemoveNarrow(m_journalPath.c_str());
  for (const std::string& side : m_journalSidePaths) catv5::platform::RemoveNarrow(side.c_str());
  m_journalSidePaths.clear();
  return -1;
}
