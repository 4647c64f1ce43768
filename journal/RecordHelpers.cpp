// Helpers shared by the geometry, topology, cloud and tessellation records.
#include "journal/RecordHelpers.h"

#include "core/document/DocumentUtilities.h"
#include "core/platform/Platform.h"
#include "core/text/Utf.h"
#include "journal/JournalFormat.h"

namespace catv5::journal {

namespace {

// Wraps vectors and limits in tagged elements for the record writers, and names and opens the
// files that sit beside a journal. The two element functions share one template that takes the
// value formatter as an argument. An empty path from the naming function becomes a null stream in
// the opener.
template <typename T, typename Append>
void AppendElement(std::string& out, const char* tag, const T& value, Append append) {
  out += '<';
  out += tag;
  out += '>';
  append(out, value);
  out += "</";
  out += tag;
  out += '>';
}

}  // namespace

void AppendVectorElement(std::string& out, const char* tag, const K7RVector& vector) {
  AppendElement(out, tag, vector, AppendVector);
}

void AppendLimitElement(std::string& out, const char* tag, const K7RLimit& limit) {
  AppendElement(out, tag, limit, AppendLimit);
}

std::string SideFilePath(const std::string& journalPath, const std::string& suffix) {
  PathParts parts;
  if (journalPath.empty() || !SplitPath(journalPath, parts)) return {};
  // The journal path C:\out\part.log with the suffix _3.CATCGRMatl gives C:\out\part_3.CATCGRMatl.
  return parts.drive + parts.directory + parts.name + suffix;
}

std::FILE* OpenSideFile(const std::string& path) {
  if (path.empty()) return nullptr;
  std::FILE* stream = catv5::platform::OpenNarrow(path.c_str(), "wb+");
  if (stream == nullptr) stream = catv5::text::OpenFileUtf8(path.c_str(), "wb+");
  return stream;
}

}  // namespace catv5::journal
