#include "reader/file/PathHelpers.h"

#include <strings.h>
#include <unistd.h>

#include <cctype>
#include <string>
#include <string_view>

CC5PathPolicy& CC5PathPolicy::Current() {
  static CC5PathPolicy policy;
  return policy;
}

namespace {

// The folder part of a document's path the way std::filesystem's parent_path
// gives it ("/" for a name at the root), "." when that is empty.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return std::string(".");
  std::size_t end = slash;
  while (end > 0 && path[end - 1] == '/') --end;
  return end == 0 ? path.substr(0, slash + 1) : path.substr(0, end);
}

// The path made absolute the way std::filesystem::absolute does it: an
// absolute path as it is, a relative one behind the current folder; "" for "".
std::string AbsoluteOf(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char buffer[4096];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return path;
  std::string out(buffer);
  if (out.empty() || out.back() != '/') out += '/';
  out += path;
  return out;
}

}  // namespace

bool CC5PathPolicy::AllowsForDocument(const std::string& path, const std::string& referringDocument) {
  // Plain string work: the policy normalises both paths itself.
  return Current().Allows(AbsoluteOf(path), AbsoluteOf(FolderOf(referringDocument)));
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
  const std::size_t cut = path.find_last_of("\\/:");
  std::string last = cut == std::string::npos ? path : path.substr(cut + 1);
  const std::size_t dot = last.find('.');
  if (dot != std::string::npos) last = last.substr(0, dot);
  for (const char* name : {"CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"})
    if (strcasecmp(last.c_str(), name) == 0) return true;
  return false;
}

std::string CC5PathPolicy::Normalise(const std::string& path) {
  // Built in one buffer: a ".." cuts the output back to its last separator,
  // so no part is copied out on its own.
  const auto separator = [&path](std::size_t k) { return path[k] == '/' || path[k] == '\\'; };
  std::string out;
  out.reserve(path.size() + 1);
  std::size_t i = 0;
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    out.append(path, 0, 2);
    i = 2;
  }
  const bool absolute = i < path.size() && separator(i);
  if (absolute) out += '/';
  const std::size_t root = out.size();
  std::size_t parts = 0;
  while (i < path.size()) {
    std::size_t next = i;
    while (next < path.size() && !separator(next)) ++next;
    const std::string_view part(path.data() + i, next - i);
    i = next < path.size() ? next + 1 : path.size();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts == 0) {
        if (!absolute) return std::string();
        continue;
      }
      out.resize(--parts == 0 ? root : out.rfind('/'));
      continue;
    }
    if (parts++ != 0) out += '/';
    out.append(part);
  }
  return out.empty() ? std::string(".") : out;
}

bool CC5PathPolicy::LiesBelow(const std::string& path, const std::string& directory) {
  const std::string p = Normalise(path);
  std::string d = Normalise(directory);
  if (p.empty() || d.empty()) return false;
  if (d == ".") return p.front() != '/' && p.find(':') == std::string::npos;
  if (d.back() != '/') d += '/';
  return p.size() > d.size() && p.compare(0, d.size(), d) == 0;
}

bool CC5PathPolicy::Allows(const std::string& path, const std::string& referringDirectory) const {
  const std::lock_guard<std::mutex> lock(m_mutex);
  if (m_refuseAll || path.empty()) return false;
  if (IsUncPath(path) && !m_allowUnc && !(IsDevicePath(path) && m_allowDevices)) return false;
  if (IsDevicePath(path) && !m_allowDevices) return false;
  if (m_allowOutside) return true;
  if (LiesBelow(path, referringDirectory)) return true;
  for (const std::string& d : m_allowed)
    if (LiesBelow(path, d)) return true;
  return false;
}

void CC5PathPolicy::AddAllowedDirectory(const std::string& directory) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_allowed.push_back(directory);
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
