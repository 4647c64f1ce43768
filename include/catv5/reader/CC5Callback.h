// The progress object of the reader's traversals: it forwards to the trace
// and progress levels of a CUtCallback it owns.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CUtCallback.h"

class CATV5_API CC5Callback {
public:
  // mode 1 traces to standard output, 2 through printf, other values not at all.
  explicit CC5Callback(int mode);
  virtual ~CC5Callback();
  CC5Callback(const CC5Callback&) = delete;
  CC5Callback& operator=(const CC5Callback&) = delete;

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
  // Depth, levels and stop flag back to 0.
  virtual void Reset();

  void RequestStop();
  int IsStopRequested() const;
  void PushLevel(int itemCount);
  void PopLevel();
  void Advance();
  int GetLevelProgress(int level) const;
  int GetLevelCount(int level) const;
  int GetProgress() const;
  int GetCount() const;

private:
  CUtCallback* m_trace;
};
