// v5info --annotations FILE...: the 3D annotation set of a part or product:
// its name, drawing standard and flags, then per type code the count and per
// annotation its type and name; views and construction geometry also give
// their view and leader count, texts their plain text with its symbols,
// tolerances their kind, rows and boxes, upper and lower texts and datum
// reference frame, roughness symbols their type, lay and texts. Exit status 0,
// 1 when a file does not open.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5TPSGDTSemantic.h"
#include "reader/annotations/CC5TPSGeometricTolerance.h"
#include "reader/annotations/CC5TPSProjectedView.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/CC5TPSRoughness.h"
#include "reader/annotations/CC5TPSSet.h"
#include "reader/annotations/CC5TPSText.h"
#include "reader/annotations/CC5TPSTextStyle.h"
#include "reader/annotations/text/FormattedText.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"

namespace {

const char* const kTypeNames[kTPSTypeCount] = {
    "set",       "view",      "text",      "flag note",           "datum feature",         "datum target",
    "reference frame", "geometrical tolerance", "roughness", "dimension", "coordinate dimension", "leader",
    "weld",      "capture",   "construction cylinder", "construction plane"};

std::string Text(char* text) {
  std::string s = text != nullptr ? text : "(none)";
  std::free(text);
  return s;
}

std::string Raw(const char* text) { return text != nullptr ? text : "(none)"; }

// The plain UTF-8 text of a text annotation in quotes, then its symbols by name.
std::string PlainText(CC5TPSText* text) {
  CC5TPSTextInfo info;
  CC5TPSTextStyle* style = nullptr;
  const int status = text->GetText(&info, &style);
  delete style;
  if (status != 1) return "(status " + std::to_string(status) + ")";
  if (info.FormattedText == nullptr) return "(none)";
  char* plain = nullptr;
  info.FormattedText->GetPlainText(&plain);
  std::string out = "\"" + Text(plain) + "\"";
  int count = 0;
  CC5RtfSymbolRecord* symbols = nullptr;
  info.FormattedText->GetSymbols(&count, &symbols);
  out += ", symbols:";
  if (count == 0) out += " (none)";
  for (int k = 0; k < count; ++k) {
    out += " " + Raw(symbols[k].Name) + "@" + std::to_string(symbols[k].Start);
  }
  CC5FreeSymbolRecords(symbols, count);
  return out;
}

// Characters and symbol flags in quotes, a symbol as <code>.
std::string Flagged(char* characters, char* flags) {
  std::string out = "\"";
  for (std::size_t k = 0; characters != nullptr && characters[k] != 0; ++k) {
    if (flags != nullptr && flags[k] == '1') {
      out += "<" + std::to_string(static_cast<unsigned char>(characters[k])) + ">";
    } else {
      out += characters[k];
    }
  }
  std::free(characters);
  std::free(flags);
  return out + "\"";
}

// Kind, rows and boxes with their texts, upper and lower texts, reference frame.
std::string ToleranceLines(CC5TPSGeometricTolerance* t) {
  std::uint8_t semantic = 0;
  t->IsSemantic(&semantic);
  auto* inside = dynamic_cast<CC5TPSGeometricToleranceInside*>(t);
  std::int32_t rows = 0;
  t->GetRowCount(&rows);
  std::string out = "\n      tolerance: type " + std::to_string(inside != nullptr ? inside->GetToleranceType() : 0) +
                    ", semantic " + std::to_string(semantic) + ", rows " + std::to_string(rows);
  for (int r = 1; r <= rows && r <= 64; ++r) {
    std::int32_t boxes = 0, symbol = 0;
    t->GetBoxCount(r, &boxes);
    t->GetRowToleranceType(r, &symbol);
    out += "\n      row " + std::to_string(r) + ": symbol " + std::to_string(symbol) + ", boxes";
    for (int b = 0; b <= boxes && b < 64; ++b) {
      char* characters = nullptr;
      char* flags = nullptr;
      t->GetBoxString(r, b, &characters, &flags);
      out += " " + Flagged(characters, flags);
    }
  }
  char* characters = nullptr;
  char* flags = nullptr;
  t->GetUpperString(&characters, &flags);
  out += "\n      upper " + Flagged(characters, flags);
  t->GetLowerString(&characters, &flags);
  out += ", lower " + Flagged(characters, flags);
  CC5TPSGDTSemantic* gdt = nullptr;
  t->GetSemantic(&gdt);
  if (gdt != nullptr) {
    CC5TPSShape* frame = nullptr;
    const int status = gdt->GetReferenceFrame(&frame);
    char* name = nullptr;
    if (frame != nullptr) frame->GetName(&name);
    out += "\n      reference frame: " + (frame != nullptr ? Text(name) : "(none, status " + std::to_string(status) + ")");
    delete frame;
    delete gdt;
  }
  return out;
}

// Type and contact area, inverted flag, lay and the eight texts.
std::string RoughnessLines(CC5TPSRoughness* r) {
  std::int32_t type = 0, contact = 0, invert = 0, lay = 0;
  r->GetRoughType(&type, &contact);
  r->GetRoughInvert(&invert);
  r->GetRoughMode(&lay);
  std::string out = "\n      roughness: type " + std::to_string(type) + ", contact area " + std::to_string(contact) +
                    ", inverted " + std::to_string(invert) + ", lay " + std::to_string(lay) + "\n      texts:";
  for (int i = 1; i <= 8; ++i) {
    char* characters = nullptr;
    char* flags = nullptr;
    r->GetString(i, &characters, &flags);
    out += " " + Flagged(characters, flags);
  }
  return out;
}

void PrintSet(CC5TPSSetInside* set) {
  if (set == nullptr) {
    std::printf("  annotation set: (none)\n");
    for (int t = 0; t < kTPSTypeCount; ++t) std::printf("  type %d %s: 0\n", t, kTypeNames[t]);
    return;
  }
  char* name = nullptr;
  set->GetName(&name);
  std::printf("  annotation set: %s\n", Text(name).c_str());
  char* standard = nullptr;
  char* parent = nullptr;
  std::int32_t version = 0, shown = -1;
  std::uint8_t editor = 1;
  set->GetStandardName(&standard);
  set->GetParentStandardName(&parent);
  set->GetStandardVersion(&version);
  set->IsShown(&shown);
  set->GetEditorVisu(&editor);
  std::printf("  standard: %s, parent %s, version %d\n", Text(standard).c_str(), Text(parent).c_str(), version);
  std::printf("  shown: %d, editor: %d\n", shown, editor);
  // View names once per view.
  std::map<std::int32_t, std::string> views;
  auto viewName = [&](std::int32_t tag) -> std::string {
    if (tag < 0) return "(none)";
    const auto it = views.find(tag);
    if (it != views.end()) return it->second;
    CC5TPSShape* view = CC5TPSCreateAnnotation(CC5SpecBlock::GetDataObjectById(set->GetAnnotationContainer(), tag),
                                               set->GetContext());
    char* n = nullptr;
    if (view != nullptr) view->GetName(&n);
    delete view;
    return views[tag] = Text(n);
  };
  for (int t = 0; t < kTPSTypeCount; ++t) {
    std::int32_t count = 0;
    set->GetAnnotationCount(t, &count);
    std::printf("  type %d %s: %d\n", t, kTypeNames[t], count);
    for (int i = 0; i < count; ++i) {
      std::int32_t tag = 0;
      set->GetAnnotationTag(t, i, &tag);
      CC5TPSShape* shape = nullptr;
      set->GetAnnotation(t, i, &shape);
      if (shape == nullptr) {
        const CC5SpecObject* f = CC5SpecBlock::GetDataObjectById(set->GetAnnotationContainer(), tag);
        std::printf("    %d: type %d, name %s\n", i, t, Raw(CC5SpecObject::GetName(f)).c_str());
        continue;
      }
      char* shapeName = nullptr;
      shape->GetName(&shapeName);
      std::string line = "type " + std::to_string(t) + ", name " + Text(shapeName);
      if (auto* view = dynamic_cast<CC5TPSProjectedView*>(shape)) {
        std::int32_t members = 0;
        view->GetAnnotationCount(&members);
        line += ", members " + std::to_string(members);
      } else if (auto* text = dynamic_cast<CC5TPSText*>(shape)) {
        std::int32_t leaders = 0;
        text->GetLeaderCount(&leaders);
        line += ", view " + viewName(set->FindViewTagOf(tag)) + ", leaders " + std::to_string(leaders);
        line += "\n      text: " + PlainText(text);
      } else if (auto* tolerance = dynamic_cast<CC5TPSGeometricTolerance*>(shape)) {
        std::int32_t leaders = 0;
        tolerance->GetLeaderCount(&leaders);
        line += ", view " + viewName(set->FindViewTagOf(tag)) + ", leaders " + std::to_string(leaders);
        line += ToleranceLines(tolerance);
      } else if (auto* roughness = dynamic_cast<CC5TPSRoughness*>(shape)) {
        std::int32_t leaders = 0;
        roughness->GetLeaderCount(&leaders);
        line += ", view " + viewName(set->FindViewTagOf(tag)) + ", leaders " + std::to_string(leaders);
        line += RoughnessLines(roughness);
      } else {
        line += ", view " + viewName(set->FindViewTagOf(tag)) + ", leaders 0";
      }
      std::printf("    %d: %s\n", i, line.c_str());
      delete shape;
    }
  }
}

CC5ReadOptions AnnotationOptions() {
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  o.ReadGeometry = 1;
  o.ReadAnnotations = 1;
  return o;
}

int Annotations(const char* path) {
  int release = -1, servicePack = -1, extension = -1, platform = -1;
  V5FileContext probe;
  V5FileInitContext(&probe, 1);
  const int type = V5FileIdentify(path, &release, &servicePack, &extension, &platform, &probe);
  CC5SetLastError(0);
  const CC5ReadOptions options = AnnotationOptions();
  if (type == kV5TypePart || type == kV5TypeShape) {
    int kind = type;
    CC5PartInside part(path, nullptr, &kind, &options, 0);
    if (part.LoadFailed() || CC5GetLastError() == 2107) {
      std::cerr << path << ": the part does not open (last error " << CC5GetLastError() << ")\n";
      return 1;
    }
    part.CompleteLoad();
    std::printf("%s:\n", path);
    PrintSet(part.CreateAnnotationSet());
    return 0;
  }
  if (type == 1) {
    int kind = 1;
    CC5ProductInside product(path, &kind, &options, 0);
    if (product.GetNode() == nullptr || product.IsLoaded() == 0) {
      std::cerr << path << ": the product does not open (last error " << CC5GetLastError() << ")\n";
      return 1;
    }
    std::printf("%s:\n", path);
    PrintSet(product.CreateAnnotationSet());
    return 0;
  }
  std::cerr << path << ": neither a CATPart nor a CATProduct (type " << type << ")\n";
  return 1;
}

}  // namespace

int InfoAnnotationsMain(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: v5info --annotations FILE...\n";
    return 1;
  }
  int status = 0;
  for (int i = 2; i < argc; ++i) status |= Annotations(argv[i]);
  return status;
}
