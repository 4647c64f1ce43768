// Small helpers the benchmarks share: scratch paths, a work part to write
// into, the heap in use, and host annotations to hand over.
#pragma once

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/ScratchFiles.h"
#include "catv5/K7RAnnotation.h"
#include "catv5/catv5.h"
#include "part/CatV5Part.h"

namespace bench {

inline std::string BenchPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

// A new CATPart at V5R22 as the session's work part.
inline CCatV5Part* OpenPart(const std::string& path) {
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  module->InitializeCATPart(&body, K7R_V5R22);
  std::string file = path;
  module->CreateV5File(file.data(), false);
  return dynamic_cast<CCatV5Part*>(CCatiaV5Session::GetSessionObject());
}

inline std::size_t HeapInUse() { return mallinfo2().uordblks; }

// A host-allocated copy of a text, as the annotation classes own them.
inline char* HostText(const std::string& text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

inline K7RText* OneLine(const std::string& text) {
  auto* lines = new K7RText[1];
  lines[0].text = HostText(text);
  return lines;
}

// Hands the i-th text and, with `tolerance`, the i-th one-row geometrical
// tolerance to a document or module; the number taken (result 0).
template <typename Target>
int SetTextAndTolerance(Target& target, int i, bool tolerance) {
  int taken = 0;
  K7RDrwText text;
  text.lineCount = 1;
  text.lines = OneLine("Text " + std::to_string(i));
  text.viewSet.annotationPosition[0] = i;
  if (target.SetAnnotation(&text) == 0) ++taken;
  if (!tolerance) return taken;
  K7RDrwGeometricalTolerance gdt;
  gdt.toleranceRowCount = 1;
  gdt.toleranceRows = new K7RToleranceDetails[1];
  gdt.toleranceRows[0].toleranceType = 5;
  gdt.toleranceRows[0].valueLineCount = 1;
  gdt.toleranceRows[0].valueLines = OneLine("0." + std::to_string(i));
  gdt.toleranceRows[0].referenceLineCounts[0] = 1;
  gdt.toleranceRows[0].referenceLines[0] = OneLine("A");
  if (target.SetAnnotation(&gdt) == 0) ++taken;
  return taken;
}

}  // namespace bench
