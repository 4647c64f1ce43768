#include "reader/file/PathHelpers.h"

#include <strings.h>

#include <cctype>
#include <filesystem>

CC5PathPolicy& CC5PathPolicy::Current() {
  static CC5PathPolicy policy;
  return policy;
}

bool CC5PathPolicy::AllowsForDocument(const std::string& path, const std::string& referringDocument) {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::path(referringDocument).parent_path();
  if (folder.empty()) folder = ".";
  const std::filesystem::path absoluteFolder = std::filesystem::absolute(folder, error);
  const std::filesystem::path absolutePath = std::filesystem::absolute(std::filesystem::path(path), error);
  return Current().Allows(absolutePath.string(), absoluteFolder.string());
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
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  std::string prefix;
  std::size_t i = 0;
  if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
    prefix = p.substr(0, 2);
    i = 2;
  }
  const bool absolute = i < p.size() && p[i] == '/';
  std::vector<std::string> parts;
  while (i < p.size()) {
    const std::size_t next = p.find('/', i);
    const std::string part = p.substr(i, next == std::string::npos ? std::string::npos : next - i);
    i = next == std::string::npos ? p.size() : next + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) {
        if (!absolute) return std::string();
        continue;
      }
      parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out = prefix + (absolute ? "/" : "");
  for (std::size_t k = 0; k < parts.size(); ++k) out += (k == 0 ? "" : "/") + parts[k];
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
