/*
 * Answers queries about one roughness annotation by reading the attributes of its feature and of
 * the drawing object linked to that feature. The constructor resolves both, and the query methods
 * keep no state between calls, so they can run in any order. Results travel through out parameters
 * while the return value is a status, and kTPSAnswered can come with a null pointer when the
 * stored value is empty. Several values have two storage forms: named attributes or "SubtextList"
 * are tried first, then the packed "GlobalParameter" bits or the "Texts" strings. Extension line
 * and leader anchor settings come from the standards block reached through m_app.
 */
#include "reader/annotations/CC5TPSRoughnessInside.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSTextInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/TPSAttributes.h"
#include "reader/annotations/TPSFrameQueries.h"
#include "reader/annotations/text/FormattedTextInside.h"
#include "reader/annotations/text/RtfParser.h"
#include "reader/file/CC5DataBlock.h"
#include "reader/product/CC5PartStandards.h"
#include "reader/product/CC5StdBlock.h"

namespace {

constexpr const char* kRoughnessClassId = "75a60f9a400611d3a92c006094b99c4b";
constexpr std::size_t kClassIdLength = 32;
constexpr int kTextCount = 9;

// "Texts" string 0 (the lay symbol text): 1 with *text (null for a null
// string), 0 when the attribute gives no strings.
const CC5SpecValString* TextList(const CC5SpecObject* drawing) { return tps::Strings(drawing, "Texts"); }

// Gives null when a step of the chain is missing and also when the block exists but is not loaded,
// so callers need a single null test before they look up keys.
CC5StdBlock* StandardsOf(CC5TPSAppInside* app) {
  CC5PartStandards* standards = app != nullptr ? app->GetStandardsBlock() : nullptr;
  CC5StdBlock* block = standards != nullptr ? standards->GetBlock() : nullptr;
  return block != nullptr && block->IsLoaded() != 0 ? block : nullptr;
}

// The value list of a standard parameter when it holds exactly one element of the type.
const StdValueList* Counting(CC5StdBlock* block, const char* key, std::uint32_t type) {
  // Starts null so that a lookup that sets nothing ends as "no list" below.
  CC5StdVAL* value = nullptr;
  block->FindStandardValue(key, value);
  StdValueList* list = value != nullptr ? value->GetValueList() : nullptr;
  return list != nullptr && list->type == type && list->GetCount() == 1 ? list : nullptr;
}

// A missing key, another list type or more than one element all count as not "Yes". Type 17 lists
// are read here through the text member of the item, while the callers that ask for type 7 read
// its double.
bool CountsAsYes(CC5StdBlock* block, const char* key) {
  const StdValueList* list = Counting(block, key, 17);
  return list != nullptr && tps::SameText(StdTextRecord::GetText(list->items[0].text), "Yes");
}

// Leaves *out untouched on failure. GetPositionAndAngle relies on this: it ignores the result and
// keeps the zeros it stored beforehand.
bool ExactlyOneReal(const CC5SpecObject* drawing, const char* name, double* out) {
  const CC5SpecValDouble* v = tps::Reals(drawing, name);
  if (v == nullptr || v->GetCount() != 1) return false;
  *out = CC5SpecValDouble::GetAt(v, 0);
  return true;
}

}  // namespace

// Maps the public text number to its slot in "Texts": text 1 is string 7, text 2 is string 8, text
// 3 is string 5. Slot 0 is never returned, because GetRoughMode reads the lay symbol from it.
int CC5TPSRoughnessTextPosition(int index) {
  static constexpr int kPositions[8] = {7, 8, 5, 4, 1, 2, 6, 3};
  return index >= 1 && index <= 8 ? kPositions[index - 1] : -1;
}

// The code is the place in the table counted from 1, so 'n' gives 1, 'X' gives 6 and 'Q' gives 8.
// The order of the table is therefore part of the result, and the match is case sensitive.
int CC5TPSRoughnessLayCode(char c) {
  static constexpr char kLay[8] = {'n', 'M', 'C', 'R', 'P', 'X', '=', 'Q'};
  for (int i = 0; i < 8; ++i) {
    if (kLay[i] == c) return i + 1;
  }
  // 0 is free to mean "no lay symbol" because table codes start at 1. The terminator of an empty
  // string also ends up here.
  return 0;
}

// The arguments are kept as plain pointers in m_context and handed on to the tps helpers, so the
// objects behind them have to outlive this one.
CC5TPSRoughnessInside::CC5TPSRoughnessInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer,
                                             CC5SpecBlock* drawingContainer, CC5DocProp* docProp,
                                             CC5Object* document, CC5SpecBlock* productContainer,
                                             CC5ProdAsm* productNode, CC5SpecObject* setFeature)
    : m_feature(feature),
      m_context{annotationContainer, drawingContainer, docProp, document, productContainer, productNode, setFeature} {
  // Without a feature, m_app and m_drawing keep their null defaults, and the methods report that
  // through their status.
  if (m_feature == nullptr) return;
  // The nothrow form means a failed allocation leaves m_app null instead of throwing, so methods
  // that dereference it test it first.
  m_app = new (std::nothrow) CC5TPSAppInside(feature, document, annotationContainer, drawingContainer, docProp,
                                             productContainer, productNode, setFeature);
  m_drawing = tps::SingleLinkDrawing(feature, drawingContainer);
}

// m_app is the one object created here and so the one released here; the feature, drawing and
// containers are borrowed.
CC5TPSRoughnessInside::~CC5TPSRoughnessInside() {
  delete m_app;
  m_app = nullptr;
}

int CC5TPSRoughnessInside::GetType(std::int32_t* out) {
  *out = m_type;
  return kTPSAnswered;
}

int CC5TPSRoughnessInside::GetName(char** out) {
  return CC5TPSNameFromClassId(m_feature, kRoughnessClassId, "Roughness", out);
}

int CC5TPSRoughnessInside::GetAssocPos(CC5TPSShape** out) { return CC5TPSAssociatedAnnotation(m_app, "AssocPos", out); }

int CC5TPSRoughnessInside::GetAssocOri(CC5TPSShape** out) { return CC5TPSAssociatedAnnotation(m_app, "AssocOri", out); }

int CC5TPSRoughnessInside::GetId(std::int32_t* out) { return CC5TPSFeatureId(m_feature, out); }

int CC5TPSRoughnessInside::GetLeaderStd(std::uint8_t* /*out*/) { return kTPSNotApplicable; }

int CC5TPSRoughnessInside::GetApplicationMode(CC5TPSAnnotApplicationMode** out) { return CC5TPSApplicationModeOf(m_app, out); }

// Without a drawing object the caller's value is not written, so the status has to be checked
// before *out is used.
int CC5TPSRoughnessInside::IsShown(std::int32_t* out) {
  if (m_drawing == nullptr) return kTPSMissingObject;
  *out = CC5SpecObject::IsShown(m_drawing);
  return kTPSAnswered;
}

int CC5TPSRoughnessInside::GetLayer(std::int32_t* out) { return CC5TPSDrawingLayer(m_drawing, out); }

// Fills x, y, a real from the feature's "AnnotBloc", and the angle, in that order. The third value
// comes from the feature and the other three from the drawing object, so the call is refused only
// when both are null. A value that cannot be read stays 0.0 and the status is still kTPSAnswered.
int CC5TPSRoughnessInside::GetPositionAndAngle(double out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = 0.0;
  if (m_drawing == nullptr && m_feature == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* annot = CC5SpecObject::FindDataBlock(m_feature, "AnnotBloc");
  if (CC5SpecDataBlock::GetRealCount(annot) > 0) out[2] = CC5SpecDataBlock::GetReal(annot, 0);
  ExactlyOneReal(m_drawing, "AnnPositionX", &out[0]);
  ExactlyOneReal(m_drawing, "AnnPositionY", &out[1]);
  ExactlyOneReal(m_drawing, "AnnAngle", &out[3]);
  return kTPSAnswered;
}

int CC5TPSRoughnessInside::GetTextFrame(CC5TPSTextFrame* out) {
  if (m_drawing == nullptr) return kTPSAnswered;
  *out = CC5TPSTextFrame{};
  // These two are set before tps::FrameAnchor, so whatever that call writes to them wins.
  out->AnchorUnits = 6;
  out->AnchorTens = 3;
  tps::FrameAnchor(m_drawing, out);
  // Assigned after tps::FrameAnchor, so these two constants replace whatever that call may have
  // stored in the same fields.
  out->FrameDescriptor = 81;
  out->AnchorLeaderDelta = 0;
  // Colour from bytes 3..5; byte 5 is also the line type.
  tps::FrameLine(m_drawing, 3, 5, 6, out);
  tps::FirstReal(m_drawing, "LineSpacing", &out->LineSpacing);
  tps::FirstInt(m_drawing, "OrientationReference", &out->OrientationReference);
  out->Justification = 1;
  out->FrameFlag = 1;
  // -1 is neither 3 nor 4, so a missing attribute falls through to display mode 0. A stored 3
  // gives mode 1 and a stored 4 gives mode 2.
  std::int32_t box = -1;
  CC5SpecObject::GetAttributeInt(m_drawing, "DisplayModeTextBox", &box);
  out->DisplayMode = box == 3 ? 1 : box == 4 ? 2 : 0;
  return kTPSAnswered;
}

// Takes the style from the "TextStyle" object when there is one, and otherwise from parsing string
// 0 of "Texts". A failed allocation or a null string still reports kTPSAnswered with *out null, so
// callers must test the pointer as well as the status.
int CC5TPSRoughnessInside::GetTextStyle(CC5TPSTextStyle** out) {
  *out = nullptr;
  if (m_drawing == nullptr) return kTPSMissingObject;
  if (CC5SpecObject* s = CC5SpecObject::GetAttributeObject(m_drawing, "TextStyle", 0)) {
    auto* style = new (std::nothrow) CC5TPSTextStyle;
    if (style == nullptr) return kTPSAnswered;
    // -1 marks a value the style object does not give, which keeps it apart from a stored 0.
    style->Bold = -1;
    style->Italic = -1;
    style->CharHeight = -1.0;
    CC5SpecObject::GetAttributeInt(s, "Bold", &style->Bold);
    CC5SpecObject::GetAttributeInt(s, "Italic", &style->Italic);
    CC5SpecObject::GetAttributeReal(s, "CharHeight", &style->CharHeight);
    if (const CC5SpecValString* font = tps::Strings(s, "PoliceName")) style->FontName = CC5SpecValString::GetCopyAt(font, 0);
    std::int32_t colour = 0;
    if (tps::FirstInt(s, "Color", &colour)) {
      // Comes from malloc, so it has to be released with free even though the style itself was
      // made with new.
      style->Color = static_cast<std::int32_t*>(std::malloc(3 * sizeof(std::int32_t)));
      if (style->Color != nullptr) {
        // The top three bytes are the three components and the lowest byte is dropped: 0xFF800040
        // gives 255, 128, 0. The unsigned copy keeps the shifts well defined when the top bit is
        // set, as it is in this example.
        const auto c = static_cast<std::uint32_t>(colour);
        const bool none = colour == 255;
        style->Color[0] = none ? 0 : static_cast<std::int32_t>((c >> 24) & 0xFF);
        style->Color[1] = none ? 0 : static_cast<std::int32_t>((c >> 16) & 0xFF);
        style->Color[2] = none ? 0 : static_cast<std::int32_t>((c >> 8) & 0xFF);
      }
    }
    // A constant in this branch; the ratio is not read from the style object.
    style->WidthRatio = 100.0;
    *out = style;
    return kTPSAnswered;
  }
  const CC5SpecValString* texts = TextList(m_drawing);
  if (texts == nullptr) return kTPSAbsent;
  const char* rtf = CC5SpecValString::GetAt(texts, 0);
  if (rtf == nullptr) return kTPSAnswered;
  CC5RtfParser* parser = new (std::nothrow) CC5RtfParser;
  if (parser == nullptr) return kTPSAnswered;
  // The returned text is not needed and is freed at once; what is kept is the style delivered
  // through out.
  std::free(parser->ParseWithStyle(rtf, out, 1));
  delete parser;
  return kTPSAnswered;
}

// Both results start at 1, which is also what remains when the matching bits of "GlobalParameter"
// are clear.
int CC5TPSRoughnessInside::GetRoughType(std::int32_t* type, std::int32_t* contactArea) {
  *type = 1;
  *contactArea = 1;
  if (m_drawing == nullptr) return kTPSMissingObject;
  // Both attributes must be present for this form. With just one of them, neither is used and the
  // packed bits decide both results.
  if (CC5SpecObject::FindAttribute(m_drawing, "RoughType") != nullptr &&
      CC5SpecObject::FindAttribute(m_drawing, "RoughContactArea") != nullptr) {
    tps::FirstInt(m_drawing, "RoughType", type);
    tps::FirstInt(m_drawing, "RoughContactArea", contactArea);
    return kTPSAnswered;
  }
  if (CC5SpecObject::FindAttribute(m_drawing, "GlobalParameter") == nullptr) return kTPSAbsent;
  std::int32_t b = 0;
  if (!tps::FirstInt(m_drawing, "GlobalParameter", &b)) return kTPSAnswered;
  // Bits 0 and 1 give the type and bits 2 and 3 the contact area. The test for both bits comes
  // first because the single-bit tests would match that case too. For example, 6 (binary 0110) has
  // bit 1 set and gives type 3, and has bit 2 set and gives contact area 2.
  if ((b & 3) == 3) {
    *type = 4;
  } else if ((b & 1) != 0) {
    *type = 2;
  } else if ((b & 2) != 0) {
    *type = 3;
  }
  if ((b & 0xC) == 0xC) {
    *contactArea = 4;
  } else if ((b & 4) != 0) {
    *contactArea = 2;
  } else if ((b & 8) != 0) {
    *contactArea = 3;
  }
  return kTPSAnswered;
}

int CC5TPSRoughnessInside::GetRoughInvert(std::int32_t* out) {
  *out = 0;
  if (m_drawing == nullptr) return kTPSMissingObject;
  if (CC5SpecObject::FindAttribute(m_drawing, "RoughInvert") != nullptr) {
    tps::FirstInt(m_drawing, "RoughInvert", out);
    return kTPSAnswered;
  }
  if (CC5SpecObject::FindAttribute(m_drawing, "GlobalParameter") == nullptr) return kTPSAbsent;
  std::int32_t b = 0;
  // Bit 4 sits above the four bits GetRoughType reads from the same integer, so 0x16 means type 3,
  // contact area 2 and inverted.
  if (tps::FirstInt(m_drawing, "GlobalParameter", &b) && (b & 0x10) != 0) *out = 1;
  return kTPSAnswered;
}

// Uses "RoughMode" when present; otherwise derives the mode from the first character of string 0
// of "Texts", so a text starting with 'X' gives 6. A character outside the lay table leaves the
// default of 1.
int CC5TPSRoughnessInside::GetRoughMode(std::int32_t* out) {
  *out = 1;
  if (m_drawing == nullptr) return kTPSMissingObject;
  if (CC5SpecObject::FindAttribute(m_drawing, "RoughMode") != nullptr) {
    tps::FirstInt(m_drawing, "RoughMode", out);
    return kTPSAnswered;
  }
  const CC5SpecValString* texts = TextList(m_drawing);
  // Only string 0 is needed, so a list shorter than kTextCount is accepted here, unlike in GetText
  // and GetString.
  const char* rtf = texts != nullptr ? CC5SpecValString::GetAt(texts, 0) : nullptr;
  if (rtf == nullptr) return kTPSAbsent;
  char* characters = nullptr;
  char* flags = nullptr;
  tps::TextPair(rtf, &characters, &flags);
  const int lay = characters != nullptr ? CC5TPSRoughnessLayCode(characters[0]) : 0;
  if (lay != 0) *out = lay;
  // tps::TextPair hands over both buffers, and both must be freed although just the first
  // character was looked at.
  std::free(characters);
  std::free(flags);
  return kTPSAnswered;
}

// Text numbers run from 1 to 8. Text 3, for example, is entry 2 of "SubtextList" or, when that
// entry does not exist, string 5 of "Texts". The last constructor argument tells the two sources
// apart: 1 for a subtext literal, 0 for a "Texts" string.
int CC5TPSRoughnessInside::GetText(int index, CC5TPSFormattedText** out) {
  *out = nullptr;
  if (m_drawing == nullptr) return kTPSMissingObject;
  if (index < 1 || index > 8) return kTPSOutOfRange;
  if (CC5SpecObject* sub = CC5SpecObject::GetAttributeObject(m_drawing, "SubtextList", index - 1)) {
    CC5SpecObject* literal = CC5SpecObject::GetAttributeObject(sub, "TextString", 0);
    // Once a subtext entry exists the "Texts" form is no longer considered, so an entry without
    // its literal is an error and not a reason to fall back.
    if (literal == nullptr) return kTPSMissingObject;
    CC5SpecVal* v = CC5SpecObject::GetLiteralValue(literal);
    // The kind must be checked before the cast, since a literal can hold a value that is not a
    // string.
    const char* text = CC5SpecVal::GetKind(v) == kCC5SpecValString
                           ? CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(v), 0)
                           : nullptr;
    if (text != nullptr) *out = new (std::nothrow) CC5TPSFormattedTextInside(m_app, text, 0.0, 0, 1);
    return kTPSAnswered;
  }
  const CC5SpecValString* texts = TextList(m_drawing);
  // The highest position in the table is 8, so nine strings are needed before any mapped position
  // may be read.
  if (texts == nullptr || texts->GetCount() < kTextCount) return kTPSAbsent;
  const char* text = CC5SpecValString::GetAt(texts, CC5TPSRoughnessTextPosition(index));
  if (text == nullptr) return kTPSAbsent;
  *out = new (std::nothrow) CC5TPSFormattedTextInside(m_app, text, 0.0, 0, 0);
  return kTPSAnswered;
}

// Chooses its source just as GetText does, but returns raw character and flag buffers. Both are
// heap copies that the caller must release, and both are null unless the text was found.
int CC5TPSRoughnessInside::GetString(int index, char** characters, char** flags) {
  *characters = nullptr;
  *flags = nullptr;
  if (m_drawing == nullptr) return kTPSMissingObject;
  if (index < 1 || index > 8) return kTPSOutOfRange;
  if (CC5SpecObject* sub = CC5SpecObject::GetAttributeObject(m_drawing, "SubtextList", index - 1)) {
    CC5SpecObject* literal = CC5SpecObject::GetAttributeObject(sub, "TextString", 0);
    if (literal == nullptr) return kTPSMissingObject;
    CC5SpecVal* v = CC5SpecObject::GetLiteralValue(literal);
    const char* text = CC5SpecVal::GetKind(v) == kCC5SpecValString
                           ? CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(v), 0)
                           : nullptr;
    if (text == nullptr) return kTPSAnswered;
    const std::size_t n = std::strlen(text);
    char* copy = CC5TPSCopyText(text);
    char* zeros = static_cast<char*>(std::malloc(n + 1));
    // The caller gets both buffers or neither. Freeing the null one is harmless, so a single
    // branch covers either failure.
    if (copy == nullptr || zeros == nullptr) {
      std::free(copy);
      std::free(zeros);
      return kTPSAnswered;
    }
    // A subtext literal carries no flags of its own, so it gets one '0' per character: "3.2" is
    // paired with "000".
    std::memset(zeros, '0', n);
    zeros[n] = 0;
    *characters = copy;
    *flags = zeros;
    return kTPSAnswered;
  }
  const CC5SpecValString* texts = TextList(m_drawing);
  if (texts == nullptr || texts->GetCount() < kTextCount) return kTPSAbsent;
  const char* text = CC5SpecValString::GetAt(texts, CC5TPSRoughnessTextPosition(index));
  if (text == nullptr) return kTPSAbsent;
  tps::TextPair(text, characters, flags);
  return kTPSAnswered;
}

int CC5TPSRoughnessInside::GetView(CC5TPSShape** out) {
  return tps::View(m_feature, m_drawing, m_app, m_context, out);
}

int CC5TPSRoughnessInside::GetViewAxis(double out[9]) { return tps::ViewAxis(m_drawing, out); }

int CC5TPSRoughnessInside::GetSurfaceCount(std::int32_t* out, int components) {
  return tps::SurfaceCount(m_feature, m_app, out, components);
}

int CC5TPSRoughnessInside::GetSurface(int index, CC5UserSurface** out) { return tps::Surface(m_app, index, out); }

int CC5TPSRoughnessInside::GetGeometry(int index, CC5Entity** out) {
  return tps::Geometry(m_feature, m_app, m_context.document, index, out);
}

int CC5TPSRoughnessInside::GetLeaderCount(std::int32_t* out) { return tps::LeaderCount(m_drawing, out); }

int CC5TPSRoughnessInside::GetLeader(CC5TPSLeader** out, int index) {
  return tps::Leader(m_drawing, m_app, index, out);
}

// The status describes the associated annotation alone. The four values are read separately from
// the drawing's "AssocOri" object, so they can be filled even when the status is kTPSAbsent.
int CC5TPSRoughnessInside::GetOrientation(CC5TPSShape** out, double values[4]) {
  *out = nullptr;
  for (int i = 0; i < 4; ++i) values[i] = 0.0;
  const int result = m_app != nullptr ? m_app->GetAssociatedAnnotation("AssocOri", out, nullptr) : kTPSAbsent;
  CC5SpecObject* ori = CC5SpecObject::GetAttributeObject(m_drawing, "AssocOri", 0);
  const CC5SpecValDouble* point = tps::Reals(ori, "Point");
  // The point is used only in its eight-value form: values 4 to 6 go to the first three places and
  // value 7 to the last. With any other count the zeros stay.
  if (point != nullptr && point->GetCount() == 8) {
    for (int i = 0; i < 3; ++i) values[i] = CC5SpecValDouble::GetAt(point, 4 + i);
    values[3] = CC5SpecValDouble::GetAt(point, 7);
  }
  return result;
}

// Each setting has its own fallback: a key that is missing or of another type leaves 1.0 for a
// distance or 0 for the symbol and does not affect the others. Without a loaded standards block
// the defaults are the answer.
int CC5TPSRoughnessInside::GetExtensionLine(double* overrun, double* gap, std::uint8_t* lengthSymbol) {
  *lengthSymbol = 0;
  *overrun = 1.0;
  *gap = 1.0;
  if (m_context.annotationContainer == nullptr) return kTPSAbsent;
  CC5StdBlock* block = StandardsOf(m_app);
  if (block == nullptr) return kTPSAnswered;
  if (const StdValueList* v = Counting(block, "Annotation.Roughness.ExtensionLine.Overrun", 7)) *overrun = v->items[0].d;
  if (const StdValueList* v = Counting(block, "Annotation.Roughness.ExtensionLine.GapToSurf", 7)) *gap = v->items[0].d;
  if (CountsAsYes(block, "Annotation.Roughness.ExtensionLine.LengthSymbol")) *lengthSymbol = 1;
  return kTPSAnswered;
}

int CC5TPSRoughnessInside::GetLeaderAnchor(std::uint8_t* out, double* gap) {
  *out = 0;
  *gap = 0.0;
  if (m_context.annotationContainer == nullptr || m_app == nullptr) return kTPSAbsent;
  char* parent = nullptr;
  m_app->GetDrwStandardParentName(&parent);
  if (parent == nullptr) return kTPSAbsent;
  // Decided before the name is freed on the next line. The comparison is exact and case sensitive.
  const bool american = std::strcmp(parent, "ANSI") == 0 || std::strcmp(parent, "ASME") == 0;
  std::free(parent);
  if (!american) return kTPSNotApplicable;
  CC5StdBlock* block = StandardsOf(m_app);
  if (block == nullptr) return kTPSAbsent;
  // A "Yes" ends the call with *out at 0 and the gap at 0.0; otherwise *out becomes 1 and a gap is
  // looked for.
  if (CountsAsYes(block, "Annotation.Roughness.LeaderAnchorAccordingToStandard")) return kTPSAnswered;
  *out = 1;
  CC5StdVAL* leaderGap = nullptr;
  // Looked up directly so that a missing key can be told from an unusable value. The data block is
  // consulted only when the key is missing; a key with the wrong type or count leaves the gap at
  // 0.0.
  block->FindStandardValue("Annotation.Roughness.LeaderGap", leaderGap);
  if (leaderGap != nullptr) {
    if (const StdValueList* v = Counting(block, "Annotation.Roughness.LeaderGap", 7)) *gap = v->items[0].d;
  } else if (CC5DataBlock* data = m_app->GetDataBlock()) {
    *gap = CC5DataBlock::GetRoughnessValue(data);
  }
  return kTPSAnswered;
}
