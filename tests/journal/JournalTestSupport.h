// A document with an open journal, the expected text of a framed record, and
// materials whose every value is told apart.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "catv5/K7RMaterial.h"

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

  // The records written so far, read before the close (which removes a journal
  // that lost bytes).
  std::string RecordsSoFar() {
    std::fflush(doc_.m_journalStream);
    const std::string text = test::ReadText(path_);
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<" + name_ + "><MerolinVersion>29.0.0 20180702"
        "</MerolinVersion>";
    if (text.compare(0, head.size(), head) != 0) {
      ADD_FAILURE() << "unexpected journal: " << text;
      return text;
    }
    return text.substr(head.size());
  }
  const std::string& path() const { return path_; }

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

// Whole numbers written "%0.16f" and joined by ",".
inline std::string Vals(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) {
    if (!out.empty()) out += ',';
    out += std::to_string(v) + ".0000000000000000";
  }
  return out;
}

// Rendering values chosen so that every field is told apart.
inline void SetRendering(K7RRendering& r) {
  r.ambient = 0.5;
  r.ambientRed = 1;
  r.ambientGreen = 2;
  r.ambientBlue = 3;
  r.diffuse = 0.25;
  r.diffuseRed = 4;
  r.diffuseGreen = 5;
  r.diffuseBlue = 6;
  r.specular = 0.125;
  r.specularRed = 7;
  r.specularGreen = 8;
  r.specularBlue = 9;
  r.roughness = 1.5;
  r.transparency = 0.75;
  r.transparencyRed = 10;
  r.transparencyGreen = 11;
  r.transparencyBlue = 12;
  r.refraction = 2.0;
  r.reflectivity = -1.0;
}

inline const std::string kRendering =
    "<Rendering><Ambient>0.5000000000000000,1,2,3</Ambient>\n"
    "<Diffuse>0.2500000000000000,4,5,6</Diffuse>\n"
    "<Specular>0.1250000000000000,7,8,9</Specular>\n"
    "<Roughness>1.5000000000000000</Roughness>\n"
    "<Transparency>0.7500000000000000,10,11,12</Transparency>\n"
    "<Refraction>2.0000000000000000</Refraction>\n"
    "<Reflectivity>-1.0000000000000000</Reflectivity>\n"
    "</Rendering>\n";

// Each analysis kind with its property values set to 1, 2, 3 ... in record order.
inline K7RAnalysis* MakeAnalysis(int kind) {
  switch (kind) {
    case 0: {
      auto* a = new K7RIsotropicMaterial;
      a->youngModulus = 1; a->poissonRatio = 2; a->density = 3; a->shearModulus = 4; a->thermalExpansion = 5;
      return a;
    }
    case 1: {
      auto* a = new K7ROrthotropicMaterial2D;
      a->youngModulus11 = 1; a->youngModulus22 = 2; a->poissonRatio12 = 3; a->shearModulus12 = 4;
      a->shearModulus1Z = 5; a->shearModulus2Z = 6; a->density = 7; a->tensileStressLimitX = 8;
      a->compressiveStressLimitX = 9; a->tensileStressLimitY = 10; a->compressiveStressLimitY = 11;
      a->thermalExpansionX = 12; a->thermalExpansionY = 13; a->tensileStrainLimitX = 14;
      a->compressiveStrainLimitX = 15; a->tensileStrainLimitY = 16; a->compressiveStrainLimitY = 17;
      a->yieldStrength = 18; a->shearStressLimit12 = 19;
      return a;
    }
    case 2: {
      auto* a = new K7RFiberMaterial;
      a->youngModulus11 = 1; a->youngModulus22 = 2; a->poissonRatio12 = 3; a->shearModulus12 = 4;
      a->shearModulus2Z = 5; a->density = 6; a->thermalExpansionX = 7; a->thermalExpansionY = 8;
      a->tensileStressLimitX = 9; a->compressiveStressLimitX = 10; a->tensileStressLimitY = 11;
      a->compressiveStressLimitY = 12; a->shearStressLimit12 = 13; a->shearStressLimit23 = 14;
      return a;
    }
    case 3: {
      auto* a = new K7RHoneyCombMaterial;
      a->youngModulus33 = 1; a->shearModulus1Z = 2; a->shearModulus2Z = 3; a->density = 4;
      a->shearStressLimit13 = 5; a->shearStressLimit23 = 6; a->thermalExpansion33 = 7;
      return a;
    }
    case 4: {
      auto* a = new K7ROrthotropicMaterial3D;
      a->youngModulus11 = 1; a->youngModulus22 = 2; a->youngModulus33 = 3; a->poissonRatio12 = 4;
      a->poissonRatio13 = 5; a->poissonRatio23 = 6; a->shearModulus12 = 7; a->shearModulus13 = 8;
      a->shearModulus23 = 9; a->density = 10; a->thermalExpansionX = 11; a->thermalExpansionY = 12;
      a->thermalExpansionZ = 13; a->tensileStressLimitX = 14; a->compressiveStressLimitX = 15;
      a->tensileStressLimitY = 16; a->compressiveStressLimitY = 17; a->shearStressLimit12 = 18;
      a->shearStressLimit13 = 19; a->shearStressLimit23 = 20;
      return a;
    }
    case 5: {
      auto* a = new K7RAnIsotropicMaterial;
      a->shearModulus11 = 1; a->shearModulus12 = 2; a->shearModulus1Z = 3; a->shearModulus22 = 4;
      a->shearModulus2Z = 5; a->shearModulus33 = 6; a->density = 7; a->thermalExpansionX = 8;
      a->thermalExpansionY = 9; a->thermalExpansionZ = 10; a->tensileStressLimit = 11;
      a->compressiveStressLimit = 12; a->shearStressLimit = 13;
      return a;
    }
    default: {
      auto* a = new K7RAnalysis;
      a->kind = kind;
      return a;
    }
  }
}

}  // namespace test
