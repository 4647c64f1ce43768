// A document with an open journal, and the expected text of a framed record.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/document/CatiaV5File.h"
#include "tests/TestSupport.h"

namespace test {

// A document whose journal is open on a fresh file; Records() closes it and
// gives the records between the header and the root end tag.
class JournalFile {
 public:
  explicit JournalFile(const char* name = "doc.xml") : name_(name), path_(dir_.File(name)) {
    EXPECT_EQ(doc_.OpenJournal(&doc_, path_.c_str(), nullptr), 0);
  }
  ~JournalFile() { doc_.CloseJournal(); }
  JournalFile(const JournalFile&) = delete;
  JournalFile& operator=(const JournalFile&) = delete;

  CCatiaV5File* doc() { return &doc_; }

  std::string Records() {
    doc_.CloseJournal();
    const std::string text = test::ReadText(path_);
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<" + name_ + "><MerolinVersion>29.0.0 20180702"
        "</MerolinVersion>";
    const std::string tail = "</" + name_ + ">";
    if (text.size() < head.size() + tail.size() || text.compare(0, head.size(), head) != 0 ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0) {
      ADD_FAILURE() << "unexpected journal: " << text;
      return text;
    }
    return text.substr(head.size(), text.size() - head.size() - tail.size());
  }

 private:
  std::string name_;
  TempDir dir_;
  std::string path_;
  CCatiaV5File doc_;
};

// One record as the journal frames it.
// The framed record of the journal: start tag, EID line, the extra text when
// given, the body, a blank and the end tag.
inline std::string Record(int n, const std::string& type, int eid, const std::string& extra, const std::string& body) {
  const std::string number = std::to_string(n);
  std::string out = "<Entity" + number + " Type = \"" + type + "\">\n<EID>" + std::to_string(eid) + "</EID>\n";
  if (!extra.empty()) out += extra + "\n";
  return out + body + " \n</Entity" + number + ">";
}

inline std::string Record(int n, const std::string& type, int eid, const std::string& body) {
  return Record(n, type, eid, std::string(), body);
}

}  // namespace test
