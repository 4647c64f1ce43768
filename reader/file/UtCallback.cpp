/*
 * Prints a nested trace of processing steps and keeps a separate stack of progress counters. Start
 * calls print first and then deepen the indent, while End calls undo it before printing, so a
 * matched pair lines up. Mode 1 writes through std::cout, mode 2 through printf, and other modes
 * print nothing, though depth and counters still change.
 */
#include "catv5/reader/CUtCallback.h"

#include <cstdio>
#include <iostream>

CUtCallback::CUtCallback(int mode) : m_mode(mode) {}

// A null name leaves out the angle brackets; an empty one still prints "<>".
void CUtCallback::Write(bool prefixed, const char* text, const char* name) {
  if (m_mode != 1 && m_mode != 2) return;
  const std::string prefix = prefixed ? Indent() : std::string();
  if (m_mode == 1) {
    std::cout << prefix << text;
    if (name != nullptr) std::cout << '<' << name << '>';
    std::cout << std::endl;
  } else if (name != nullptr) {
    std::printf("%s%s<%s>\n", prefix.c_str(), text, name);
  } else {
    std::printf("%s%s\n", prefix.c_str(), text);
  }
}

// A null name is written as an empty one.
static const char* Named(const char* name) { return name != nullptr ? name : ""; }

void CUtCallback::Start(const char* name) { Write(false, "Start", Named(name)); }
void CUtCallback::End(const char* name) { Write(false, "End", Named(name)); }

void CUtCallback::StartPreprocess() {
  Write(false, "+-Start Preprocess", nullptr);
  ++m_depth;
}
void CUtCallback::EndPreprocess() {
  --m_depth;
  Write(false, "+-End Preprocess", nullptr);
}
void CUtCallback::StartProcess() {
  Write(false, "+-Start Process", nullptr);
  ++m_depth;
}
void CUtCallback::EndProcess() {
  --m_depth;
  Write(false, "+-End Process", nullptr);
}
// After StartProcess the depth is 1, so part A prints "| +-Start Part<A>" and an entity B inside
// it "| | |-Entity<B>".
void CUtCallback::StartPart(const char* name) {
  Write(true, "+-Start Part", Named(name));
  ++m_depth;
}
void CUtCallback::EndPart(const char* name) {
  --m_depth;
  Write(true, "+-End Part", Named(name));
}
void CUtCallback::Entity(const char* name) { Write(true, "|-Entity", Named(name)); }
void CUtCallback::StartEntity(const char* name) {
  Write(true, "+-Start Entity", Named(name));
  ++m_depth;
}
void CUtCallback::EndEntity(const char* name) {
  --m_depth;
  Write(true, "+-End Entity", Named(name));
}

// The mode is kept, and old level entries stay in place, hidden by the zero count until PushLevel
// overwrites them.
void CUtCallback::Reset() {
  m_depth = 0;
  m_levelCount = 0;
  m_stopRequested = 0;
}

void CUtCallback::PushLevel(int itemCount) {
  if (m_levelCount >= kMaxLevels) return;
  m_levels[m_levelCount] = Level{itemCount, 0};
  ++m_levelCount;
}

void CUtCallback::PopLevel() {
  if (m_levelCount <= 0) return;
  --m_levelCount;
  m_levels[m_levelCount] = Level{};
}

void CUtCallback::Advance() {
  // Only the innermost level moves; finishing it does not advance its parent.
  if (m_levelCount > 0) ++m_levels[m_levelCount - 1].progress;
}

// Levels are numbered from 1, the outermost; an i outside the stack gives 0.
int CUtCallback::GetLevelCount(int i) const {
  return i >= 1 && i <= m_levelCount ? m_levels[i - 1].count : 0;
}

int CUtCallback::GetLevelProgress(int i) const {
  return i >= 1 && i <= m_levelCount ? m_levels[i - 1].progress : 0;
}

std::string CUtCallback::Indent() const {
  std::string prefix;
  for (int i = 0; i < m_depth; ++i) prefix += "| ";
  return prefix;
}
