// Which paths read from a document the reader may open: a stored path is
// opened only when it lies below the referring document's folder or below a
// folder the host added; UNC, device and ".."-escaping paths are refused
// unless the host allows them. A refused path is an unretrieved document.
#pragma once

#include <mutex>
#include <string>
#include <vector>

class CC5PathPolicy {
 public:
  // The process-wide policy the reader consults.
  static CC5PathPolicy& Current();

  // Whether the reader may open path, found through a document in the folder
  // referringDirectory.
  bool Allows(const std::string& path, const std::string& referringDirectory) const;

  void AddAllowedDirectory(const std::string& directory);
  void ClearAllowedDirectories();
  void SetAllowUnc(bool allow);
  void SetAllowDevices(bool allow);
  // Paths outside the referring folder and the added folders.
  void SetAllowOutside(bool allow);
  // Refuses every path (a document read on its own, nothing it refers to).
  void SetRefuseAll(bool refuse);
  // Back to the defaults: nothing added, nothing extra allowed.
  void Reset();

  // Whether the reader of the document at referringDocument may open path:
  // both made absolute first (a relative document path means the current
  // folder), then the current policy decides with the document's folder.
  static bool AllowsForDocument(const std::string& path, const std::string& referringDocument);

  // Pure path helpers.
  static bool IsUncPath(const std::string& path);
  static bool IsDevicePath(const std::string& path);
  // The path with '\' read as '/', "." dropped and ".." folded; "" when a
  // ".." climbs above the start of a relative path.
  static std::string Normalise(const std::string& path);
  // Whether path lies inside directory (both normalised).
  static bool LiesBelow(const std::string& path, const std::string& directory);

 private:
  // A folder normalised once for many LiesBelow tests: "" (nothing lies
  // below), "." or the normalised folder ending in '/'.
  static std::string PreparedFolder(const std::string& directory);
  // LiesBelow for an already normalised path and a prepared folder.
  static bool BelowPrepared(const std::string& normalisedPath, const std::string& preparedFolder);
  // Allows with the referring folder already prepared.
  bool AllowsPrepared(const std::string& path, const std::string& preparedReferringFolder) const;

  mutable std::mutex m_mutex;
  // The added folders, prepared.
  std::vector<std::string> m_allowed;
  bool m_allowUnc = false;
  bool m_allowDevices = false;
  bool m_allowOutside = false;
  bool m_refuseAll = false;
};
