// v5info --annotations FILE...: the 3D annotation set of a part or product:
// its name, drawing standard and flags, then per type code the count and per
// annotation its type and name; views and construction geometry also give
// their view and leader count, texts their plain text with its symbols. Exit status 0, 1 when a file does not open.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5TPSProjectedView.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/CC5TPSSet.h"
#include "reader/annotations/CC5TPSText.h"
#include "reader/annotations/CC5TPSTextStyle.h"
#include "reader/annotations/CC5TPSWeld.h"
#include "reader/annotations/CC5TPSCapture.h"
#include "reader/features/CC5NamedView.h"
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

// A weld's layout, symbols with their modifiers, side modifiers, identification
// line, anchor-leader symbols, staggering and first encoded string.
std::string WeldLine(CC5TPSWeld* weld) {
  std::int32_t extended = 0, v = 0, a = 0, b = 0, c = 0;
  weld->IsExtendedLayout(&extended);
  std::string out = std::string("layout ") + (extended == 1 ? "extended" : "compact") + ", symbols";
  for (int i = 0; i < (extended == 1 ? 4 : 2); ++i) {
    weld->GetSymbol(&v, i);
    weld->GetSymbolModifier(&a, i);
    out += " " + std::to_string(v) + "/" + std::to_string(a);
  }
  weld->GetSideModifier(&a, 0);
  weld->GetSideModifier(&b, 1);
  out += ", sides " + std::to_string(a) + " " + std::to_string(b);
  weld->GetIdentificationLineState1(&a);
  weld->GetIdentificationLineState2(&b);
  weld->GetIdentificationLineState3(&c);
  out += ", identification line " + std::to_string(a) + std::to_string(b) + std::to_string(c);
  weld->GetAnchorLeaderSymbol1(&a);
  weld->GetAnchorLeaderSymbol2(&b);
  weld->GetStaggered(&v);
  out += ", anchor symbols " + std::to_string(a) + std::to_string(b) + ", staggered " + std::to_string(v);
  char* first = nullptr;
  weld->GetString(0, &first);
  out += ", string 0 \"" + Text(first) + "\"";
  return out;
}

// A capture's state flags, camera kind, bodies and listed views and annotations.
std::string CaptureLine(CC5TPSCapture* capture) {
  std::uint8_t threeD = 0, clipping = 0, active = 0, current = 0;
  capture->GetThreeDState(&threeD);
  capture->GetClippingPlaneState(&clipping);
  capture->GetActiveViewState(&active);
  capture->GetCurrentState(&current);
  std::int32_t kind = 0, views = 0, annotations = 0, partBodies = 0, productBodies = 0;
  CaptureCamera camera;
  CC5NamedView* named = nullptr;
  capture->GetCamera(&kind, &camera, &named);
  delete named;
  capture->GetViewCount(&views);
  capture->GetAnnotationCount(&annotations);
  capture->GetPartBodyCount(&partBodies);
  capture->GetProductBodyCount(&productBodies);
  std::string out = "3D " + std::to_string(threeD) + ", clipping " + std::to_string(clipping) + ", active view " +
                    std::to_string(active) + ", current " + std::to_string(current) + ", camera kind " +
                    std::to_string(kind) + ", bodies " + std::to_string(partBodies) + "/" +
                    std::to_string(productBodies) + ", views " + std::to_string(views) + ":";
  for (int k = 0; k < views; ++k) {
    CC5TPSShape* view = nullptr;
    char* n = nullptr;
    if (capture->GetView(k, &view) == 1 && view != nullptr) view->GetName(&n);
    delete view;
    out += " " + Text(n);
  }
  out += ", annotations " + std::to_string(annotations) + ":";
  for (int k = 0; k < annotations; ++k) {
    CC5TPSShape* shape = nullptr;
    char* n = nullptr;
    if (capture->GetAnnotation(k, &shape) == 1 && shape != nullptr) shape->GetName(&n);
    delete shape;
    out += " " + Text(n);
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
      } else if (auto* weld = dynamic_cast<CC5TPSWeld*>(shape)) {
        std::int32_t leaders = 0;
        weld->GetLeaderCount(&leaders);
        line += ", view " + viewName(set->FindViewTagOf(tag)) + ", leaders " + std::to_string(leaders);
        line += "\n      weld: " + WeldLine(weld);
      } else if (auto* capture = dynamic_cast<CC5TPSCapture*>(shape)) {
        std::int32_t leaders = 0;
        capture->GetLeaderCount(&leaders);
        line += ", leaders " + std::to_string(leaders) + "\n      capture: " + CaptureLine(capture);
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
