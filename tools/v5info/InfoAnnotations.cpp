// v5info --annotations FILE...: the 3D annotation set of a part or product:
// its name, drawing standard and flags, then per type code the count and per
// annotation its type and name; views and construction geometry also give
// their view and leader count, texts their plain text with its symbols,
// dimensions their kind, type, values, tolerances and value placement,
// tolerances their kind, rows and boxes, upper and lower texts and datum
// reference frame, roughness symbols their type, lay and texts, flag notes,
// datums, targets and frames their texts, labels and compartments, welds
// their symbols and captures their states and contents. Exit status 0, 1 when
// a file does not open.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "catv5/catv5.h"
#include "tools/v5info/InfoOptions.h"

namespace {

// Indexed by the type code t in PrintSet, so the order of the names is the order of the codes: t =
// 5 prints "datum target". A code added without a name here would leave a null pointer at the end
// of the table, which PrintSet would hand to %s.
const char* const kTypeNames[kTPSTypeCount] = {
    "set",       "view",      "text",      "flag note",           "datum feature",         "datum target",
    "reference frame", "geometrical tolerance", "roughness", "dimension", "coordinate dimension", "leader",
    "weld",      "capture",   "construction cylinder", "construction plane"};

// Takes ownership: the characters are copied and the buffer goes back through std::free, so the
// caller must not touch the pointer afterwards or pass it twice. Null is accepted and gives
// "(none)", since std::free ignores null. Use Raw for strings that somebody else still owns.
std::string Text(char* text) {
  std::string s = text != nullptr ? text : "(none)";
  std::free(text);
  return s;
}

// The borrowing counterpart of Text: same "(none)" for null, but the buffer is left alone.
// Swapping the two either leaks a string or frees memory that belongs to another object.
std::string Raw(const char* text) { return text != nullptr ? text : "(none)"; }

// The plain UTF-8 text of a text annotation in quotes, then its symbols by name.
template <class TextKind>
std::string PlainText(TextKind* text) {
  // A template because text annotations and flag notes both go through here; the argument type
  // only needs a matching GetText.
  CC5TPSTextInfo info;
  CC5TPSTextStyle* style = nullptr;
  const int status = text->GetText(&info, &style);
  // The style is fetched only because GetText has an output for it. It is deleted before the
  // status test so that the early returns below do not leak it.
  delete style;
  // Status 1 is success here and in the other getters whose status is tested. The number is put in
  // the output so that a failed read can be told from a text that is simply absent.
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
    out += ' ';
    // Each symbol becomes name@start: a record with Name "x" and Start 3 prints as " x@3". The
    // name is only borrowed from the record, hence Raw.
    out += Raw(symbols[k].Name) + "@" + std::to_string(symbols[k].Start);
  }
  // The records are released as one array together with their count, and only after the loop has
  // copied the names into out.
  CC5FreeSymbolRecords(symbols, count);
  return out;
}

std::string Number(double v) {
  char buffer[32];
  // %g keeps six significant digits and drops trailing zeros: 12.50 gives "12.5" and 1234567 gives
  // "1.23457e+06". Even a negative number with a three-digit exponent stays far below the 32 bytes
  // of the buffer.
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

// Kind, type, values, tolerances and the computed value placement of a
// linear dimension; the three texts, angle and leaders of a coordinate one.
std::string DimensionLines(CC5TPSShape* shape) {
  // Stays empty when the shape is neither of the two classes below, so the caller can append the
  // result without a check.
  std::string out;
  if (auto* dim = dynamic_cast<CC5TPSLinearDimension*>(shape)) {
    std::int32_t kind = 0, type = 0;
    dim->GetDimensionKind(&kind);
    dim->GetDimensionType(&type);
    out += "\n      dimension: kind " + std::to_string(kind) + ", type " + std::to_string(type);
    const char* names[2] = {"main", "dual"};
    for (int k = 0; k < 2; ++k) {
      DimensionValueInfo value;
      // The first pass reads the main value, the second the dual one. Both statuses are printed
      // next to the numbers, because a 0 alone would not show whether the value was read.
      const int vs = k == 0 ? dim->GetMainValue(&value) : dim->GetDualValue(&value);
      DimensionToleranceInfo tol;
      const int ts = k == 0 ? dim->GetMainTolerance(&tol) : dim->GetDualTolerance(&tol);
      // FirstText is borrowed from the value record, so it goes through Raw. The two tolerance
      // numbers are shown only when Present is 1; otherwise "(none)" takes their place.
      out += "\n      " + std::string(names[k]) + " value (status " + std::to_string(vs) + "): " +
             Raw(value.FirstText) + ", " + Number(value.Real0) + "; tolerance (status " + std::to_string(ts) +
             "): " + (tol.Present == 1 ? Number(tol.Values[0]) + " " + Number(tol.Values[1]) : "(none)");
    }
    DimensionLineInfo line;
    const int ls = dim->GetDimensionLine(&line);
    out += "\n      placement (status " + std::to_string(ls) + "): offset " + Number(line.ValueOffset[0]) + " " +
           Number(line.ValueOffset[1]) + ", value angle " + Number(line.ValueAngle) + ", text angle " +
           Number(line.TextAngle) + ", anchor " + std::to_string(line.Anchor);
  } else if (auto* coord = dynamic_cast<CC5TPSCoordDimension*>(shape)) {
    char *a = nullptr, *b = nullptr, *c = nullptr;
    coord->GetTexts(&a, &b, &c);
    double angle = 0.0;
    coord->GetAngle(&angle);
    std::int32_t leaders = 0;
    coord->GetLeaderCount(&leaders);
    // Each of the three texts is handed to Text exactly once, which also frees it; a second use of
    // a, b or c after this statement would read freed memory.
    out += "\n      coordinate dimension: texts " + Text(a) + ", " + Text(b) + ", " + Text(c) + "; angle " +
           Number(angle) + ", leaders " + std::to_string(leaders);
  }
  return out;
}

// A weld's layout, symbols with their modifiers, side modifiers, identification
// line, anchor-leader symbols, staggering and first encoded string.
std::string WeldLine(CC5TPSWeld* weld) {
  std::int32_t extended = 0, v = 0, a = 0, b = 0, c = 0;
  weld->IsExtendedLayout(&extended);
  std::string out = std::string("layout ") + (extended == 1 ? "extended" : "compact") + ", symbols";
  // An extended layout has four symbol slots, a compact one two. Each slot prints as
  // symbol/modifier, so symbol 3 with modifier 1 gives " 3/1".
  for (int i = 0; i < (extended == 1 ? 4 : 2); ++i) {
    weld->GetSymbol(&v, i);
    weld->GetSymbolModifier(&a, i);
    out += ' ';
    out += std::to_string(v) + "/" + std::to_string(a);
  }
  weld->GetSideModifier(&a, 0);
  weld->GetSideModifier(&b, 1);
  out += ", sides " + std::to_string(a) + " " + std::to_string(b);
  weld->GetIdentificationLineState1(&a);
  weld->GetIdentificationLineState2(&b);
  weld->GetIdentificationLineState3(&c);
  // The three states are joined without a separator: 1, 0 and 2 print as "102". The anchor symbols
  // further down are joined the same way.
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
  // These flags are bytes. std::to_string promotes them to int and prints digits; appending one
  // directly to a string would insert the character with that code instead.
  std::uint8_t threeD = 0, clipping = 0, active = 0, current = 0;
  capture->GetThreeDState(&threeD);
  capture->GetClippingPlaneState(&clipping);
  capture->GetActiveViewState(&active);
  capture->GetCurrentState(&current);
  std::int32_t kind = 0, views = 0, annotations = 0, partBodies = 0, productBodies = 0;
  CaptureCamera camera;
  CC5NamedView* named = nullptr;
  capture->GetCamera(&kind, &camera, &named);
  // Only the camera kind is reported, but the named view that comes with it is owned here and has
  // to be deleted.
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
    // A view that cannot be read leaves n null and prints "(none)", so the list always has as many
    // entries as the count before it.
    if (capture->GetView(k, &view) == 1 && view != nullptr) view->GetName(&n);
    // The name is a separate buffer, so it outlives the view object and can be passed to Text
    // after this delete.
    delete view;
    out += ' ';
    out += Text(n);
  }
  out += ", annotations " + std::to_string(annotations) + ":";
  for (int k = 0; k < annotations; ++k) {
    CC5TPSShape* shape = nullptr;
    char* n = nullptr;
    // Same scheme as for the views: a failed read keeps its place as "(none)", and the shape is
    // deleted before its name is used.
    if (capture->GetAnnotation(k, &shape) == 1 && shape != nullptr) shape->GetName(&n);
    delete shape;
    out += ' ';
    out += Text(n);
  }
  return out;
}

// A flag note's leader count, text, hyperlinks and "TextBloc" string.
std::string FlagNoteLines(CC5TPSFlagNote* note) {
  std::int32_t leaders = 0, links = 0;
  note->GetLeaderCount(&leaders);
  // The result starts with a comma because PrintSet appends it to the line that already holds the
  // type, name and view.
  std::string out = ", leaders " + std::to_string(leaders) + "\n      text: " + PlainText(note);
  note->GetHyperlinkCount(&links);
  out += "\n      links: " + std::to_string(links);
  for (int k = 0; k < links; ++k) {
    const char* link = nullptr;
    // The link is a const pointer that stays with the note, hence Raw. The "text bloc" string
    // below is handed over to the caller and goes through Text, which frees it.
    note->GetHyperlink(&link, k);
    out += " \"" + Raw(link) + "\"";
  }
  char* bloc = nullptr;
  note->GetTextBlocString(&bloc);
  out += "\n      text bloc: " + Text(bloc);
  return out;
}

// A datum target's leader count, upper text with its diameter code and lower text.
std::string TargetLines(CC5TPSDatumTarget* target) {
  std::int32_t leaders = 0, diameter = 0, movable = 0;
  target->GetLeaderCount(&leaders);
  char* upper = nullptr;
  char* lower = nullptr;
  const int u = target->GetUpperText(&upper, &diameter);
  const int l = target->GetLowerText(&lower);
  target->GetMovable(&movable);
  std::string out = ", leaders " + std::to_string(leaders);
  // Text runs only in the status 1 branch, so the buffer is freed here on success and by the
  // explicit std::free below on failure. The two conditions must stay complementary, or the buffer
  // leaks or is freed twice. The lower text follows the same pattern.
  out += "\n      target: upper " + (u == 1 ? "\"" + Text(upper) + "\"" : "(status " + std::to_string(u) + ")");
  out += ", diameter " + std::to_string(diameter);
  out += ", lower " + (l == 1 ? "\"" + Text(lower) + "\"" : "(status " + std::to_string(l) + ")");
  out += ", movable " + std::to_string(movable);
  if (u != 1) std::free(upper);
  if (l != 1) std::free(lower);
  CC5TPSDatumTargetSemantic* semantic = nullptr;
  target->GetSemantic(&semantic);
  // The semantic part is optional; without it the result ends with the movable flag.
  if (semantic != nullptr) {
    std::int32_t form = 0, display = 0;
    CC5Parameter *first = nullptr, *second = nullptr;
    semantic->GetTargetForm(&form, &first, &second);
    // The form call also hands out two parameter objects. Their values are not printed, but they
    // are owned here and must be deleted.
    delete first;
    delete second;
    semantic->GetSizeDisplay(&display);
    std::uint8_t flag = 0;
    char* label = nullptr;
    semantic->GetTargetLabel(&flag, &label);
    out += "\n      target semantics: label " + Text(label) + " (flag " + std::to_string(flag) + "), form " +
           std::to_string(form) + ", size display " + std::to_string(display);
    delete semantic;
  }
  return out;
}

// A datum feature's leader count, label and targets (their upper texts).
std::string DatumLines(CC5TPSSimpleDatum* datum) {
  std::int32_t leaders = 0, targets = 0, semantic = 0;
  datum->GetLeaderCount(&leaders);
  char* label = nullptr;
  datum->GetLabel(&label);
  datum->IsSemantic(&semantic);
  std::string out = ", leaders " + std::to_string(leaders) + "\n      datum: label " + Text(label) + ", semantic " +
                    std::to_string(semantic);
  datum->GetTargetCount(&targets);
  out += ", targets " + std::to_string(targets);
  for (int k = 0; k < targets; ++k) {
    CC5TPSShape* target = nullptr;
    datum->GetTarget(k, &target);
    char* name = nullptr;
    // A target that cannot be read keeps its place in the list as "(none)", so the entries still
    // match the count printed before them.
    if (target != nullptr) target->GetName(&name);
    out += ' ';
    out += Text(name);
    delete target;
  }
  return out;
}

// Characters and symbol flags in quotes, a symbol as <code>.
std::string Flagged(char* characters, char* flags) {
  // The two strings run in parallel: flags[k] describes characters[k], and the character '1', not
  // the value 1, marks a symbol. With characters "n5" and flags "10" the result is "<110>5" in
  // quotes, as 'n' has code 110. Null characters give empty quotes, and null flags mean that no
  // character is a symbol.
  std::string out = "\"";
  for (std::size_t k = 0; characters != nullptr && characters[k] != 0; ++k) {
    if (flags != nullptr && flags[k] == '1') {
      // The cast keeps codes above 127 positive; where char is signed, code 200 would otherwise
      // print as -56.
      out += "<" + std::to_string(static_cast<unsigned char>(characters[k])) + ">";
    } else {
      out += characters[k];
    }
  }
  // Both buffers are consumed, as in Text, so callers must not free them or use them again.
  std::free(characters);
  std::free(flags);
  return out + "\"";
}

// Kind, rows and boxes with their texts, upper and lower texts, reference frame.
std::string ToleranceLines(CC5TPSGeometricTolerance* t) {
  std::uint8_t semantic = 0;
  t->IsSemantic(&semantic);
  // The tolerance type comes with the semantic object; 0 without one.
  CC5TPSGDTSemantic* gdt = nullptr;
  // The object is kept until the end of the function, because the reference frame is also read
  // from it.
  t->GetSemantic(&gdt);
  std::int32_t toleranceType = 0;
  if (gdt != nullptr) gdt->GetToleranceType(&toleranceType);
  std::int32_t rows = 0;
  t->GetRowCount(&rows);
  std::string out = "\n      tolerance: type " + std::to_string(toleranceType) + ", semantic " +
                    std::to_string(semantic) + ", rows " + std::to_string(rows);
  // Rows are numbered from 1, boxes from 0. The limits of 64 bound the work and the output when a
  // file yields an absurd count; the row count printed above is the unlimited one.
  for (int r = 1; r <= rows && r <= 64; ++r) {
    std::int32_t boxes = 0, symbol = 0;
    t->GetBoxCount(r, &boxes);
    t->GetRowToleranceType(r, &symbol);
    out += "\n      row " + std::to_string(r) + ": symbol " + std::to_string(symbol) + ", boxes";
    for (int b = 0; b <= boxes && b < 64; ++b) {
      char* characters = nullptr;
      char* flags = nullptr;
      t->GetBoxString(r, b, &characters, &flags);
      out += ' ';
      out += Flagged(characters, flags);
    }
  }
  char* characters = nullptr;
  char* flags = nullptr;
  t->GetUpperString(&characters, &flags);
  out += "\n      upper " + Flagged(characters, flags);
  t->GetLowerString(&characters, &flags);
  out += ", lower " + Flagged(characters, flags);
  if (gdt != nullptr) {
    CC5TPSShape* frame = nullptr;
    const int status = gdt->GetReferenceFrame(&frame);
    char* name = nullptr;
    if (frame != nullptr) frame->GetName(&name);
    // "(none, status N)" means that there is no frame object, while a plain "(none)" means a frame
    // without a name.
    out += "\n      reference frame: " + (frame != nullptr ? Text(name) : "(none, status " + std::to_string(status) + ")");
    delete frame;
    delete gdt;
  }
  return out;
}

// The modifier codes of a frame datum, " [c1 c2]" or "".
std::string ModifierCodes(CC5TPSDRFDatum* datum) {
  CC5ObjectCollection* modifiers = nullptr;
  const int status = datum->GetModifiers(&modifiers);
  // Three outcomes stay distinct: a failed read prints its status in brackets, success without a
  // collection adds nothing, and a collection prints its codes, for example " [3 7]".
  if (status != 1) return " [status " + std::to_string(status) + "]";
  if (modifiers == nullptr) return "";
  int n = 0;
  modifiers->GetCount(n);
  std::string out = " [";
  for (int i = 0; i < n; ++i) {
    CC5Object* o = nullptr;
    modifiers->GetObject(i, o);
    std::int32_t code = 0;
    // An entry of another class is not skipped but prints as code 0, so the number of codes equals
    // the number of entries.
    if (auto* m = dynamic_cast<CC5TPSDatumModifier*>(o)) m->GetCode(&code);
    out += (i > 0 ? " " : "") + std::to_string(code);
  }
  delete modifiers;
  return out + "]";
}

// The datums of a compartment or group: labels of single datums, groups in parentheses.
std::string FrameDatums(CC5ObjectCollection* datums) {
  // Calls itself for groups, so a group of A and B followed by C gives "(A B) C". The collection
  // stays the property of the caller, which deletes it after the call; this holds for the
  // recursive call too.
  if (datums == nullptr) return "(none)";
  int n = 0;
  datums->GetCount(n);
  std::string out;
  for (int i = 0; i < n; ++i) {
    CC5Object* o = nullptr;
    datums->GetObject(i, o);
    if (i > 0) out += " ";
    if (auto* group = dynamic_cast<CC5TPSDRFDatumGroup*>(o)) {
      CC5ObjectCollection* members = nullptr;
      const int status = group->GetDatums(&members);
      out += status == 1 ? "(" + FrameDatums(members) + ")" : "(status " + std::to_string(status) + ")";
      // Modifiers follow what they apply to: after the closing parenthesis for a whole group,
      // after the label for a single datum, as in "(A B) [2] C".
      out += ModifierCodes(group);
      delete members;
    } else if (auto* single = dynamic_cast<CC5TPSDRFSingleDatum*>(o)) {
      CC5TPSShape* datum = nullptr;
      single->GetDatum(&datum);
      char* label = nullptr;
      // Only a simple datum has its label read. A missing datum or one of another class leaves
      // label null and prints "(none)".
      if (auto* d = dynamic_cast<CC5TPSSimpleDatum*>(datum)) d->GetLabel(&label);
      out += Text(label) + ModifierCodes(single);
      delete datum;
    }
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
  // The texts are numbered from 1. An absent one still prints as empty quotes, so the position in
  // the list tells which of the eight it is.
  for (int i = 1; i <= 8; ++i) {
    char* characters = nullptr;
    char* flags = nullptr;
    r->GetString(i, &characters, &flags);
    out += ' ';
    out += Flagged(characters, flags);
  }
  return out;
}

// A frame's box texts and compartments with their datums.
std::string FrameLines(CC5TPSReferenceFrame* frame) {
  char* texts[3] = {nullptr, nullptr, nullptr};
  frame->GetFrameBoxTexts(texts);
  std::string out = "\n      frame box: " + Text(texts[0]) + " | " + Text(texts[1]) + " | " + Text(texts[2]);
  CC5TPSDRFSemantic* semantic = nullptr;
  frame->GetSemantic(&semantic);
  // Without a semantic object there are no compartments to list, and the frame is described by its
  // box texts alone.
  if (semantic == nullptr) return out;
  const char* names[3] = {"primary", "secondary", "tertiary"};
  for (int k = 0; k < 3; ++k) {
    CC5TPSDRFElements* elements = nullptr;
    const int status = k == 0   ? semantic->GetPrimaryElements(&elements)
                       : k == 1 ? semantic->GetSecondaryElements(&elements)
                                : semantic->GetTertiaryElements(&elements);
    out += "\n      " + std::string(names[k]) + ": ";
    // Success without an elements object is an empty compartment; another status is a failed read.
    // There is nothing to delete on this path, so continue may skip the cleanup at the end of the
    // loop.
    if (elements == nullptr) {
      out += status == 1 ? "(empty)" : "(status " + std::to_string(status) + ")";
      continue;
    }
    CC5ObjectCollection* datums = nullptr;
    const int d = elements->GetDatums(&datums);
    out += d == 1 ? FrameDatums(datums) : "(status " + std::to_string(d) + ")";
    delete datums;
    std::uint8_t dof[6] = {0, 0, 0, 0, 0, 0};
    std::uint8_t flag = 0;
    // The six bytes are printed without separators, so 1, 1, 1, 0, 0, 0 reads "dof 111000". When
    // the call does not succeed the item is left out rather than shown as six zeros.
    if (elements->GetDegreesOfFreedom(dof) == 1) {
      out += ", dof ";
      for (std::uint8_t b : dof) out += std::to_string(b);
    }
    if (elements->GetCompartmentFlag(&flag) == 1) out += ", flag " + std::to_string(flag);
    delete elements;
  }
  delete semantic;
  return out;
}

void PrintSet(CC5TPSSet* set) {
  // A document without a set still prints a zero count for each type code, so the output keeps one
  // line per type. The set itself is only borrowed; Annotations owns it.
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
  // The view an annotation is placed in, by its name.
  auto viewName = [](CC5TPSShape* shape) -> std::string {
    // GetView is reached through the concrete class, so the shape is tried against one class after
    // another. A class not in this chain leaves view null and gives "(none)". The view returned is
    // owned here and is deleted once its name has been read.
    CC5TPSShape* view = nullptr;
    if (auto* text = dynamic_cast<CC5TPSText*>(shape)) text->GetView(&view);
    else if (auto* dimension = dynamic_cast<CC5TPSDimension*>(shape)) dimension->GetView(&view);
    else if (auto* datum = dynamic_cast<CC5TPSDatum*>(shape)) datum->GetView(&view);
    else if (auto* note = dynamic_cast<CC5TPSFlagNote*>(shape)) note->GetView(&view);
    else if (auto* tolerance = dynamic_cast<CC5TPSGeometricTolerance*>(shape)) tolerance->GetView(&view);
    else if (auto* roughness = dynamic_cast<CC5TPSRoughness*>(shape)) roughness->GetView(&view);
    else if (auto* weld = dynamic_cast<CC5TPSWeld*>(shape)) weld->GetView(&view);
    if (view == nullptr) return "(none)";
    char* n = nullptr;
    view->GetName(&n);
    delete view;
    return Text(n);
  };
  for (int t = 0; t < kTPSTypeCount; ++t) {
    std::int32_t count = 0;
    set->GetAnnotationCount(t, &count);
    std::printf("  type %d %s: %d\n", t, kTypeNames[t], count);
    for (int i = 0; i < count; ++i) {
      CC5TPSShape* shape = nullptr;
      const int status = set->GetAnnotation(t, i, &shape);
      // An unreadable annotation gets its own line with index and status, and the loop goes on, so
      // one bad entry does not hide the rest and the lines still add up to the count.
      if (shape == nullptr) {
        std::printf("    %d: type %d, not read (status %d)\n", i, t, status);
        continue;
      }
      char* shapeName = nullptr;
      shape->GetName(&shapeName);
      std::string line = "type " + std::to_string(t) + ", name " + Text(shapeName);
      // The class of the object, not the type code t, selects the details, and the first matching
      // cast wins. A new class derived from one tested here must be tested before its base, or its
      // own branch is never reached.
      if (auto* view = dynamic_cast<CC5TPSProjectedView*>(shape)) {
        std::int32_t members = 0;
        view->GetAnnotationCount(&members);
        line += ", members " + std::to_string(members);
      } else if (auto* text = dynamic_cast<CC5TPSText*>(shape)) {
        std::int32_t leaders = 0;
        text->GetLeaderCount(&leaders);
        line += ", view " + viewName(shape) + ", leaders " + std::to_string(leaders);
        line += "\n      text: " + PlainText(text);
      } else if (dynamic_cast<CC5TPSDimension*>(shape) != nullptr) {
        // Both linear and coordinate dimensions arrive here through their common base;
        // DimensionLines separates them again.
        line += ", view " + viewName(shape) + DimensionLines(shape);
      } else if (auto* datum = dynamic_cast<CC5TPSSimpleDatum*>(shape)) {
        line += ", view " + viewName(shape) + DatumLines(datum);
      } else if (auto* target = dynamic_cast<CC5TPSDatumTarget*>(shape)) {
        line += ", view " + viewName(shape) + TargetLines(target);
      } else if (auto* frame = dynamic_cast<CC5TPSReferenceFrame*>(shape)) {
        line += FrameLines(frame);
      } else if (auto* note = dynamic_cast<CC5TPSFlagNote*>(shape)) {
        line += ", view " + viewName(shape) + FlagNoteLines(note);
      } else if (auto* tolerance = dynamic_cast<CC5TPSGeometricTolerance*>(shape)) {
        std::int32_t leaders = 0;
        tolerance->GetLeaderCount(&leaders);
        line += ", view " + viewName(shape) + ", leaders " + std::to_string(leaders);
        line += ToleranceLines(tolerance);
      } else if (auto* roughness = dynamic_cast<CC5TPSRoughness*>(shape)) {
        std::int32_t leaders = 0;
        roughness->GetLeaderCount(&leaders);
        line += ", view " + viewName(shape) + ", leaders " + std::to_string(leaders);
        line += RoughnessLines(roughness);
      } else if (auto* weld = dynamic_cast<CC5TPSWeld*>(shape)) {
        std::int32_t leaders = 0;
        weld->GetLeaderCount(&leaders);
        line += ", view " + viewName(shape) + ", leaders " + std::to_string(leaders);
        line += "\n      weld: " + WeldLine(weld);
      } else if (auto* capture = dynamic_cast<CC5TPSCapture*>(shape)) {
        std::int32_t leaders = 0;
        capture->GetLeaderCount(&leaders);
        line += ", leaders " + std::to_string(leaders) + "\n      capture: " + CaptureLine(capture);
      } else {
        // Shapes without a branch above. The leader count is a fixed 0 here and is not read from
        // the shape.
        line += ", view " + viewName(shape) + ", leaders 0";
      }
      std::printf("    %d: %s\n", i, line.c_str());
      delete shape;
    }
  }
}

int Annotations(const char* path) {
  int release = -1, servicePack = -1, extension = -1;
  const int type = CC5IdentifyDocument(path, &release, &servicePack, &extension);
  // Clears what an earlier file may have left behind. Otherwise an old 2107 could make the test
  // below reject a part that opened correctly.
  CC5SetLastError(0);
  // These switches decide what the reader loads, so they are set before either of the open calls
  // below.
  CC5EnableReadSpecifications();
  CC5EnableReadGeometry();
  CC5SetReadAnnotations(1);
  if (type == 0 || type == 4) {
    CC5Object* opened = CC5OpenPartDocument(path, nullptr, type);
    auto* part = dynamic_cast<CC5Part*>(opened);
    // Error 2107 counts as a failure even when a part object was returned.
    if (part == nullptr || CC5GetLastError() == 2107) {
      std::cerr << path << ": the part does not open (last error " << CC5GetLastError() << ")\n";
      // Releases opened rather than part, because the cast may have failed on an object that still
      // has to be released.
      CC5ReleaseObject(&opened);
      return 1;
    }
    // The load is completed before the annotation set is asked for; the product branch has no such
    // step.
    part->CompleteLoad();
    std::printf("%s:\n", path);
    std::unique_ptr<CC5TPSSet> set(part->GetAnnotationSet());
    PrintSet(set.get());
    // The set must go before its document. Left to the unique_ptr, it would be destroyed at the
    // end of the scope, after the document has been released.
    set.reset();
    CC5ReleaseObject(&opened);
    return 0;
  }
  if (type == 1) {
    CC5Object* opened = CC5OpenProductDocument(path, 1);
    auto* product = dynamic_cast<CC5Product*>(opened);
    if (product == nullptr) {
      std::cerr << path << ": the product does not open (last error " << CC5GetLastError() << ")\n";
      CC5ReleaseObject(&opened);
      return 1;
    }
    std::printf("%s:\n", path);
    std::unique_ptr<CC5TPSSet> set(product->GetAnnotationSet());
    PrintSet(set.get());
    // Same order as for a part: first the set, then the document.
    set.reset();
    CC5ReleaseObject(&opened);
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
  // Declared outside the loop, so it lives until all files are done, while Annotations changes the
  // global read switches for each of them.
  const catv5::tools::InfoKeptReadOptions kept;
  int status = 0;
  // Files start at argv[2], after the program name and the option. The bitwise OR keeps going
  // after a failure, so later files are still printed: results 0, 1, 0 give exit status 1.
  for (int i = 2; i < argc; ++i) status |= Annotations(argv[i]);
  return status;
}
