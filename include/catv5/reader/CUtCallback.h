// The trace and progress object behind the reader's progress callback: an indented
// trace of a part traversal on standard output, nested progress levels and a stop flag.
#pragma once

#include <string>

#include "catv5/Export.h"

class CATV5_API CUtCallback {
public:
  static constexpr int kMaxLevels = 50;

  // mode 1 writes through std::cout, mode 2 through printf, any other value writes nothing.
  explicit CUtCallback(int mode);
  virtual ~CUtCallback() = default;

  virtual void Start(const char* name);
  virtual void End(const char* name);
  virtual void StartPreprocess();
  virtual void EndPreprocess();
  virtual void StartProcess();
  virtual void EndProcess();
  virtual void StartPart(const char* name);
  virtual void EndPart(const char* name);
  virtual void Entity(const char* name);
  virtual void StartEntity(const char* name);
  virtual void EndEntity(const char* name);
  virtual void Reset();

  void RequestStop() { m_stopRequested = 1; }
  int IsStopRequested() const { return m_stopRequested; }
  void PushLevel(int itemCount);
  void PopLevel();
  void Advance();
  // Level i counts from 1 (the outermost); 0 outside 1..open levels.
  int GetLevelCount(int i) const;
  int GetLevelProgress(int i) const;
  int GetCount() const { return GetLevelCount(m_levelCount); }
  int GetProgress() const { return GetLevelProgress(m_levelCount); }
  // "| " once per depth unit; empty at depth 0 or below.
  std::string Indent() const;

  int Depth() const { return m_depth; }
  int OpenLevels() const { return m_levelCount; }

private:
  // Writes the fixed text, and for the named lines '<' name '>', with the prefix when asked.
  void Write(bool prefixed, const char* text, const char* name);

  struct Level {
    int count = 0;
    int progress = 0;
  };
  int m_depth = 0;
  int m_mode = 0;
  int m_stopRequested = 0;
  int m_levelCount = 0;
  Level m_levels[kMaxLevels];
};
