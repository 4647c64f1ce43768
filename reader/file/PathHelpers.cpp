#include "reader/file/PathHelpers.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/platform/Platform.h"

CC5PathPolicy& CC5PathPolicy::Current() {
  static CC5PathPolicy policy;
  return policy;
}

namespace {

// The path made absolute as std::filesystem::absolute makes it: a path
// beginning with '/' as it is, any other one under the current folder.
std::string AbsoluteOf(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  if (!path.empty()) {
    std::optional<std::string> folder = catv5::platform::CurrentDirectoryNative();
    if (folder && !folder->empty() && folder->front() == '/') {
      // Joined as a path's "/=" joins: a separator unless the folder ends in one.
      std::string joined = std::move(*folder);
      if (joined.back() != '/') joined += '/';
      joined += path;
      return joined;
    }
  }
  std::error_code error;
  return std::filesystem::absolute(std::filesystem::path(path), error).string();
}

// The absolute folder of a referring document, prepared for LiesBelow. The
// product reader asks with the same document for every link it follows, so
// the last answer for an absolute document is kept (a relative document
// depends on the current folder: never kept).
const std::string& AbsoluteFolderOf(const std::string& referringDocument,
                                    std::string (*prepare)(const std::string&)) {
  thread_local std::string lastDocument;
  thread_local std::string lastPrepared;
  thread_local std::string unkept;
  const bool keep = !referringDocument.empty() && referringDocument[0] == '/';
  if (keep && referringDocument == lastDocument) return lastPrepared;
  std::filesystem::path folder = std::filesystem::path(referringDocument).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code error;
  const std::string absolute = std::filesystem::absolute(folder, error).string();
  // A folder that could not be made absolute is asked again next time.
  if (keep && !absolute.empty()) {
    lastDocument = referringDocument;
    lastPrepared = prepare(absolute);
    return lastPrepared;
  }
  if (keep) lastDocument.clear();
  unkept = prepare(absolute);
  return unkept;
}

}  // namespace

bool CC5PathPolicy::AllowsForDocument(const std::string& path, const std::string& referringDocument) {
  return Current().AllowsPrepared(AbsoluteOf(path), AbsoluteFolderOf(referringDocument, &PreparedFolder));
}

bool CC5PathPolicy::IsUncPath(const std::string& path) {
  return path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
}

bool CC5PathPolicy::IsDevicePath(const std::string& path) {
  if (path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0 || path.rfind("/sys/", 0) == 0) return true;
  // "\\.\x" and "\\?\x" device namespaces.
  if (path.size() >= 4 && IsUncPath(path) && (path[2] == '.' || path[2] == '?') && (path[3] == '\\' || path[3] == '/'))
    return true;
  // Reserved device names as the last component, with or without an extension.
  // The last component starts after the last '\\', '/' or ':'.
  std::size_t start = path.size();
  while (start > 0 && path[start - 1] != '\\' && path[start - 1] != '/' && path[start - 1] != ':') --start;
  const std::size_t dot = path.find('.', start);
  const std::size_t length = (dot == std::string::npos ? path.size() : dot) - start;
  if (length < 3 || length > 4) return false;  // no reserved name is shorter or longer
  for (const char* name : {"CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"})
    if (std::strlen(name) == length && strncasecmp(path.c_str() + start, name, length) == 0) return true;
  return false;
}

std::string CC5PathPolicy::Normalise(const std::string& path) {
  // One pass into one string: the parts kept are joined as they come and a
  // ".." cuts the last one off again.
  const std::size_t n = path.size();
  std::string out;
  out.reserve(n + 1);
  std::size_t i = 0;
  if (n >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    out.append(path, 0, 2);
    i = 2;
  }
  const bool absolute = i < n && (path[i] == '/' || path[i] == '\\');
  if (absolute) out += '/';
  const std::size_t base = out.size();
  while (i < n) {
    std::size_t next = i;
    while (next < n && path[next] != '/' && path[next] != '\\') ++next;
    const std::size_t length = next - i;
    const char* part = path.data() + i;
    i = next < n ? next + 1 : n;
    if (length == 0 || (length == 1 && part[0] == '.')) continue;
    if (length == 2 && part[0] == '.' && part[1] == '.') {
      if (out.size() == base) {
        if (!absolute) return std::string();
        continue;
      }
      const std::size_t cut = out.rfind('/');
      out.resize(cut == std::string::npos || cut < base ? base : cut);
      continue;
    }
    if (out.size() > base) out += '/';
    out.append(part, length);
  }
  if (out.empty()) out.push_back('.');
  return out;
}

std::string CC5PathPolicy::PreparedFolder(const std::string& directory) {
  std::string d = Normalise(directory);
  if (!d.empty() && d != "." && d.back() != '/') d += '/';
  return d;
}

bool CC5PathPolicy::BelowPrepared(const std::string& p, const std::string& d) {
  if (p.empty() || d.empty()) return false;
  if (d == ".") return p.front() != '/' && p.find(':') == std::string::npos;
  return p.size() > d.size() && p.compare(0, d.size(), d) == 0;
}

bool CC5PathPolicy::LiesBelow(const std::string& path, const std::string& directory) {
  return BelowPrepared(Normalise(path), PreparedFolder(directory));
}

bool CC5PathPolicy::Allows(const std::string& path, const std::string& referringDirectory) const {
  return AllowsPrepared(path, PreparedFolder(referringDirectory));
}

bool CC5PathPolicy::AllowsPrepared(const std::string& path, const std::string& preparedReferringFolder) const {
  const std::lock_guard<std::mutex> lock(m_mutex);
  if (m_refuseAll || path.empty()) return false;
  if (IsUncPath(path) && !m_allowUnc && !(IsDevicePath(path) && m_allowDevices)) return false;
  if (IsDevicePath(path) && !m_allowDevices) return false;
  if (m_allowOutside) return true;
  // The path is normalised once for all the folders it is tested against.
  const std::string p = Normalise(path);
  if (BelowPrepared(p, preparedReferringFolder)) return true;
  for (const std::string& d : m_allowed)
    if (BelowPrepared(p, d)) return true;
  return false;
}

void CC5PathPolicy::AddAllowedDirectory(const std::string& directory) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_allowed.push_back(PreparedFolder(directory));
}

void CC5PathPolicy::ClearAllowedDirectories() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_allowed.clear();
}

void CC5PathPolicy::SetAllowUnc(bool allow) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_allowUnc = allow;
}

void CC5PathPolicy::SetAllowDevices(bool allow) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_allowDevices = allow;
}

void CC5PathPolicy::SetAllowOutside(bool allow) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_allowOutside = allow;
}

void CC5PathPolicy::SetRefuseAll(bool refuse) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_refuseAll = refuse;
}

void CC5PathPolicy::Reset() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_allowed.clear();
  m_allowUnc = m_allowDevices = m_allowOutside = m_refuseAll = false;
}
