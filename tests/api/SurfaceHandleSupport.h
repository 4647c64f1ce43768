#pragma once
// Helpers of the surface handle tests: the trace log captured into a file, and
// the journal text a document adds.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/document/CatiaV5File.h"
#include "core/session/SessionState.h"
#include "tests/TestSupport.h"

namespace test {

// Opens the session's trace log on a file of its own for the test's lifetime.
class TraceCapture {
public:
  explicit TraceCapture(std::string path) : path_(std::move(path)) {
    file_ = std::fopen(path_.c_str(), "w+");
    EXPECT_NE(file_, nullptr);
    SessionState().m_traceLog = file_;
  }
  ~TraceCapture() {
    SessionState().m_traceLog = nullptr;
    if (file_ != nullptr) std::fclose(file_);
  }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  // The lines written since the last call.
  std::string Take() {
    std::fflush(file_);
    const std::string all = ReadText(path_);
    std::string added = all.substr(taken_);
    taken_ = all.size();
    return added;
  }

private:
  std::string path_;
  std::FILE* file_ = nullptr;
  std::size_t taken_ = 0;
};

// The journal text a document writes after construction of the mark.
class JournalMark {
public:
  explicit JournalMark(CCatiaV5File* document)
      : document_(document),
        before_(StreamBytes(document->m_journalStream).size()),
        counter_(document->m_journalRecordCounter) {}
  std::string Added() const {
    const Bytes all = StreamBytes(document_->m_journalStream);
    return std::string(all.begin() + static_cast<std::ptrdiff_t>(before_), all.end());
  }
  // The number the next record gets.
  int Next() const { return counter_ + 1; }

private:
  CCatiaV5File* document_;
  std::size_t before_;
  int counter_;
};

}  // namespace test
