/*
 * Answers queries about a datum target: its name, style, upper and lower text, whether it can
 * move, and its semantics. The texts come from the drawing annotation's "SubtextList" or, without
 * a matching entry, from its "RTFString" rich text, which is parsed into character and flag pairs
 * and split at line feeds. GetSemantic builds a separate reader over the same feature and context,
 * which works mainly from the feature's data blocks. Status and output must be read together,
 * because kTPSAnswered can come with a null output when there is nothing to give. The methods
 * don't change their object's members, so they need no call order.
 */
#include "reader/annotations/CC5TPSDatumTargetInside.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/TPSAttributes.h"
#include "reader/annotations/text/FormattedTextInside.h"
#include "reader/annotations/text/RtfParser.h"

namespace {

// GetName compares exactly 32 bytes with this id and the next one, so both must keep that length.
constexpr const char* kTargetClassId = "a78a75cb3c8811d494b10004ac96129f";
constexpr const char* kOldTargetClassId = "75a60f96400611d3a92c006094b99c4b";
constexpr int kLiteralFamily = 5;
constexpr int kDrawingFamily = 15;
constexpr int kDrawingTargetCode = 191;
constexpr int kMovableRefusedCode = 65;

// Reads two bytes, so the caller must first make sure that a whole pair is left. A '\n' with
// another flag is an ordinary character here.
bool IsLineFeed(const char* p) { return p[0] == '\n' && p[1] == '0'; }

// The characters of the flagged bytes [from, to) as a new text; the flags go
// to a released buffer of half the whole form's length plus one bytes.
char* Characters(const char* flagged, std::size_t from, std::size_t to, std::size_t whole) {
  // The slice is copied so that it can end in a zero, since CC5SplitAlternateBytes is given no
  // length.
  char* part = static_cast<char*>(std::malloc(to - from + 1));
  if (part == nullptr) return nullptr;
  std::memcpy(part, flagged + from, to - from);
  part[to - from] = 0;
  // The slice lies within the whole form, so half the whole length plus one has room for its flags
  // and a terminator. If this allocation fails, the split is skipped and the result is null.
  char* flags = static_cast<char*>(std::malloc(whole / 2 + 1));
  char* text = flags != nullptr ? CC5SplitAlternateBytes(part, flags) : nullptr;
  std::free(flags);
  std::free(part);
  return text;
}

}  // namespace

// For the pairs D1 A0 10, a line feed with flag 0, then B0, n is 10. The D1 pair sets diameter to
// 1 and p to 2, the last line feed is 4 bytes further on, and bytes 2 to 5 give the text "A1".
// Without a mark, diameter is not written, so the caller must preset it.
int CC5SplitTargetUpperText(const char* flagged, char** text, std::int32_t* diameter) {
  *text = nullptr;
  if (flagged == nullptr) return kTPSMissingObject;
  const std::size_t n = std::strlen(flagged);
  std::size_t p = 0;
  if (n >= 2 && IsLineFeed(flagged)) return kTPSMissingObject;
  if (n >= 2 && flagged[0] == 'D' && flagged[1] == '1') {
    *diameter = 1;
    p = 2;
  }
  // Tested at the new p, so this mark counts both at the start and right after the D1 pair. With
  // both marks, diameter ends as 2 and p as 4.
  if (p + 1 < n && !IsLineFeed(flagged + p) && flagged[p] == 0x19 && flagged[p + 1] == '1') {
    *diameter = 2;
    p += 2;
  }
  // A mark followed directly by a line feed has no upper text. The diameter is already written at
  // this point, although the status is kTPSMissingObject.
  if (p + 1 < n && IsLineFeed(flagged + p)) return kTPSMissingObject;
  // The search starts at p, so the result is an offset from p and has to be added to it again for
  // the end of the slice.
  const int rest = CC5FindFlaggedLineFeed(flagged + p, static_cast<int>(n - p), true);
  if (rest < 0) return kTPSMissingObject;
  *text = Characters(flagged, p, p + static_cast<std::size_t>(rest), n);
  return kTPSAnswered;
}

// Starts at the first line feed, while the upper text ends at the last one. For A, line feed, B,
// line feed, C, the upper text is A, line feed, B and the lower text is B, line feed, C, so the
// middle line is in both.
int CC5SplitTargetLowerText(const char* flagged, char** text) {
  *text = nullptr;
  if (flagged == nullptr) return kTPSMissingObject;
  const std::size_t n = std::strlen(flagged);
  const int first = CC5FindFlaggedLineFeed(flagged, static_cast<int>(n), false);
  if (first < 0) return kTPSMissingObject;
  // Past the line feed and its flag byte.
  *text = Characters(flagged, static_cast<std::size_t>(first) + 2, n, n);
  return kTPSAnswered;
}

// The second argument is the status the base's GetLeader gives for a "LeaderList" without value.
// The braced context values are matched by position, so their order must follow CC5TPSContext.
CC5TPSDatumTargetInside::CC5TPSDatumTargetInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer,
                                                 CC5SpecBlock* drawingContainer, CC5DocProp* docProp,
                                                 CC5Object* document, CC5SpecBlock* productContainer,
                                                 CC5ProdAsm* productNode, CC5SpecObject* setFeature)
    : CC5TPSDatumBase(kTPSDatumTarget, kTPSMissingObject, feature,
                        {annotationContainer, drawingContainer, docProp, document, productContainer, productNode,
                         setFeature}) {}

int CC5TPSDatumTargetInside::GetType(std::int32_t* out) {
  *out = kTPSDatumTarget;
  return kTPSAnswered;
}

int CC5TPSDatumTargetInside::GetName(char** out) {
  *out = nullptr;
  const char* name = CC5SpecObject::GetName(m_feature);
  if (name == nullptr) return kTPSMissingObject;
  const std::size_t n = std::strlen(name);
  // The length test comes first so that memcmp can't read past the end of a shorter name. The id
  // followed by ".3" becomes "Datum Target.3", and a name with neither id is copied as it is.
  if (n >= 32 && std::memcmp(name, kTargetClassId, 32) == 0) {
    *out = CC5TPSClassIdName(name, kTargetClassId, "Datum Target");
  } else if (n >= 32 && std::memcmp(name, kOldTargetClassId, 32) == 0) {
    *out = CC5TPSClassIdName(name, kOldTargetClassId, "Datum Target");
  } else {
    *out = CC5TPSCopyText(name);
  }
  return kTPSAnswered;
}

int CC5TPSDatumTargetInside::GetAssocPos(CC5TPSShape** out) { return CC5TPSAssociatedAnnotation(m_app, "AssocPos", out); }

int CC5TPSDatumTargetInside::GetAssocOri(CC5TPSShape** out) { return CC5TPSAssociatedAnnotation(m_app, "AssocOri", out); }

int CC5TPSDatumTargetInside::GetId(std::int32_t* out) { return CC5TPSFeatureId(m_feature, out); }

// Leaves the output unwritten, as does GetApplicationMode, so a caller must check the status
// before reading it.
int CC5TPSDatumTargetInside::GetLeaderStd(std::uint8_t* /*out*/) { return kTPSNotApplicable; }

int CC5TPSDatumTargetInside::GetApplicationMode(CC5TPSAnnotApplicationMode** /*out*/) { return kTPSNotApplicable; }

// withoutValue lets the two callers report an "RTFString" without string value differently:
// GetUpperText passes kTPSMissingObject, GetLowerText kTPSAbsent. On success the caller owns the
// text and releases it with free.
int CC5TPSDatumTargetInside::FlaggedText(char** out, int withoutValue) {
  *out = nullptr;
  CC5SpecAttribute* a = CC5SpecObject::FindAttribute(m_drawing, "RTFString");
  if (a == nullptr) return kTPSMissingObject;
  if (tps::Strings(m_drawing, "RTFString") == nullptr) return withoutValue;
  char* rtf = CC5SpecValString::GetCopyAt(tps::Strings(m_drawing, "RTFString"), 0);
  if (rtf == nullptr) return kTPSMissingObject;
  CC5RtfParser* parser = new (std::nothrow) CC5RtfParser;
  char* flagged = parser != nullptr ? parser->ParseWithoutStyle(rtf) : nullptr;
  delete parser;
  std::free(rtf);
  if (flagged == nullptr) return kTPSMissingObject;
  *out = flagged;
  return kTPSAnswered;
}

// The old strings of out are freed first, so FontName and Color must be null or come from malloc
// on entry. An uninitialised style would break here.
int CC5TPSDatumTargetInside::GetTextStyle(CC5TPSTextStyle* out) {
  std::free(out->FontName);
  out->FontName = nullptr;
  std::free(out->Color);
  out->Color = nullptr;
  if (m_app == nullptr) return kTPSMissingObject;
  // The rich text is parsed only when m_app gives no style of its own.
  if (m_app->GetTextStyle(out, 1) == kTPSAnswered) return kTPSAnswered;
  if (m_drawing == nullptr) return kTPSMissingObject;
  const CC5SpecValString* strings = tps::Strings(m_drawing, "RTFString");
  char* rtf = strings != nullptr ? CC5SpecValString::GetCopyAt(strings, 0) : nullptr;
  if (rtf == nullptr) return kTPSMissingObject;
  CC5RtfParser* parser = new (std::nothrow) CC5RtfParser;
  CC5TPSTextStyle* style = nullptr;
  // Only the style is wanted, so the returned text is freed at once. Without a parser, style stays
  // null and the test below covers that case too.
  if (parser != nullptr) std::free(parser->ParseWithStyle(rtf, &style, 1));
  delete parser;
  std::free(rtf);
  if (style == nullptr) return kTPSMissingObject;
  // Every field of the first run's style; the font name and colour move over.
  std::free(out->FontName);
  std::free(out->Color);
  out->Bold = style->Bold;
  out->Underline = 1;
  out->Italic = style->Italic;
  out->FontName = style->FontName;
  // Cleared so that the string has one owner, out, when style is deleted at the end. The same goes
  // for Color.
  style->FontName = nullptr;
  out->CharHeight = style->CharHeight;
  out->Color = style->Color;
  style->Color = nullptr;
  out->WidthRatio = style->WidthRatio;
  out->Spacing = style->Spacing;
  out->Justification = style->Justification;
  out->Slant = style->Slant;
  out->ParameterFlag = style->ParameterFlag;
  out->Strikethrough = style->Strikethrough;
  out->Overline = style->Overline;
  out->Subscript = style->Subscript;
  out->Superscript = style->Superscript;
  delete style;
  return kTPSAnswered;
}

int CC5TPSDatumTargetInside::GetUpperText(char** text, std::int32_t* diameter) {
  *text = nullptr;
  *diameter = 0;
  if (m_drawing == nullptr) return kTPSMissingObject;
  // Entry 0 of "SubtextList" is the upper text and entry 1 the lower. An existing entry settles
  // the answer, and the rich text is then not tried even if the entry holds no string.
  if (CC5SpecObject* subtext = CC5SpecObject::GetAttributeObject(m_drawing, "SubtextList", 0)) {
    // Returns before "HasDiameter" is read, so a subtext without "TextString" object gives a null
    // text and diameter 0.
    if (CC5SpecObject::GetAttributeObject(subtext, "TextString", 0) == nullptr) return kTPSAnswered;
    // A value that is missing, not a string list or empty leaves the text null.
    CC5TPSSubtextString(subtext, text, kTPSAnswered);
    tps::FirstInt(m_drawing, "HasDiameter", diameter);
    return kTPSAnswered;
  }
  char* flagged = nullptr;
  const int status = FlaggedText(&flagged, kTPSMissingObject);
  if (status != kTPSAnswered) return status;
  const int split = CC5SplitTargetUpperText(flagged, text, diameter);
  std::free(flagged);
  if (split != kTPSAnswered) return split;
  // The rich text path also needs m_app. The text is freed and reset so that the failure status
  // does not come with a string the caller would have to release.
  if (m_app == nullptr) {
    std::free(*text);
    *text = nullptr;
    return kTPSMissingObject;
  }
  return kTPSAnswered;
}

int CC5TPSDatumTargetInside::GetLowerText(char** text) {
  *text = nullptr;
  if (m_drawing == nullptr) return kTPSMissingObject;
  if (CC5SpecObject* subtext = CC5SpecObject::GetAttributeObject(m_drawing, "SubtextList", 1)) {
    // The status is dropped on purpose of the fixed answer: an entry without usable string gives
    // kTPSAnswered and a null text.
    CC5TPSSubtextString(subtext, text, kTPSAnswered);
    return kTPSAnswered;
  }
  char* flagged = nullptr;
  const int status = FlaggedText(&flagged, kTPSAbsent);
  if (status != kTPSAnswered) return status;
  const int split = CC5SplitTargetLowerText(flagged, text);
  std::free(flagged);
  if (split != kTPSAnswered) return split;
  if (m_app == nullptr) {
    std::free(*text);
    *text = nullptr;
    return kTPSMissingObject;
  }
  return kTPSAnswered;
}

int CC5TPSDatumTargetInside::GetMovable(std::int32_t* out) {
  // On this return the output is not written, whereas the refusal below comes after it is set to
  // 0.
  if (m_drawing == nullptr) return kTPSAbsent;
  *out = 0;
  if (tps::IsOf(m_drawing, kDrawingFamily, kMovableRefusedCode)) return kTPSNotApplicable;
  tps::FirstInt(m_drawing, "Movable", out);
  return kTPSAnswered;
}

int CC5TPSDatumTargetInside::IsSemantic(std::int32_t* out) {
  if (m_feature == nullptr) return kTPSAbsent;
  *out = tps::SameText(CC5SpecObject::GetEarlyType(m_feature), "CATTPSTarget") ? 1 : 0;
  return kTPSAnswered;
}

int CC5TPSDatumTargetInside::GetSemantic(CC5TPSDatumTargetSemantic** out) {
  if (m_feature == nullptr) return kTPSAbsent;
  *out = nullptr;
  std::int32_t semantic = 0;
  IsSemantic(&semantic);
  // A target that is not semantic is a normal answer with a null output, not a failure.
  if (semantic == 0) return kTPSAnswered;
  const CC5TPSContext& c = m_context;
  *out = new (std::nothrow) CC5TPSDatumTargetSemanticInside(m_feature, c.annotationContainer, c.drawingContainer,
                                                            c.docProp, c.document, c.productContainer, c.productNode,
                                                            c.setFeature);
  return kTPSAnswered;
}

// ---- target semantics ----

CC5TPSDatumTargetSemanticInside::CC5TPSDatumTargetSemanticInside(CC5SpecObject* feature,
                                                                 CC5SpecBlock* annotationContainer,
                                                                 CC5SpecBlock* drawingContainer, CC5DocProp* docProp,
                                                                 CC5Object* document, CC5SpecBlock* productContainer,
                                                                 CC5ProdAsm* productNode, CC5SpecObject* setFeature)
    : m_feature(feature),
      m_context{annotationContainer, drawingContainer, docProp, document, productContainer, productNode, setFeature} {
  // With a null feature, m_app and m_drawing stay null, and each query returns kTPSAbsent from its
  // first test.
  if (feature == nullptr) return;
  m_app = new (std::nothrow) CC5TPSAppInside(feature, document, annotationContainer, drawingContainer, docProp,
                                             productContainer, productNode, setFeature);
  m_drawing = CC5TPSResolveDrawingAnnotation(feature, drawingContainer);
}

CC5TPSDatumTargetSemanticInside::~CC5TPSDatumTargetSemanticInside() {
  // Only m_app was created by this object. The feature, the drawing annotation and the context
  // pointers are borrowed and must outlive it.
  delete m_app;
  m_app = nullptr;
}

int CC5TPSDatumTargetSemanticInside::GetTargetLabel(std::uint8_t* flag, char** text) {
  *flag = 0;
  *text = nullptr;
  if (m_feature == nullptr) return kTPSAbsent;
  CC5SpecDataBlock* target = CC5SpecObject::FindDataBlock(m_feature, "TargetBloc");
  if (target == nullptr) return kTPSAnswered;
  const int n = CC5SpecDataBlock::GetIntCount(target);
  // The flag is the last integer and the form code in GetTargetForm the one before it, both
  // counted from the end. With integers 2 and 1, the form is 2 and the flag 1.
  if (n >= 2 && CC5SpecDataBlock::GetInt(target, n - 1) != 0) *flag = 1;
  CC5SpecDataBlock* label = CC5SpecObject::FindDataBlock(m_feature, "TargetLabelBloc");
  if (CC5SpecDataBlock::GetStringCount(label) < 1) return kTPSAnswered;
  const char* s = CC5SpecDataBlock::GetString(label, 0);
  // An empty label is treated like a missing one: the text stays null with kTPSAnswered. A failed
  // copy gives kTPSAbsent instead.
  if (s != nullptr && *s != 0) {
    *text = CC5TPSCopyText(s);
    if (*text == nullptr) return kTPSAbsent;
  }
  return kTPSAnswered;
}

int CC5TPSDatumTargetSemanticInside::GetLabelParameter(CC5Parameter** out) {
  *out = nullptr;
  if (m_feature == nullptr) return kTPSAbsent;
  CC5SpecDataBlock* target = CC5SpecObject::FindDataBlock(m_feature, "TargetBloc");
  const int m = CC5SpecDataBlock::GetReferenceCount(target);
  // The last three references are the label literal, the first size and the second size. With 5
  // references these are 2, 3 and 4; with fewer than 3, m - 3 would be negative.
  if (m < 3) return kTPSAbsent;
  CC5SpecObject* literal =
      CC5SpecBlock::GetObjectById(m_context.annotationContainer, CC5SpecDataBlock::GetReferenceTag(target, m - 3));
  if (literal == nullptr || CC5SpecObject::GetTypeFamily(literal) != kLiteralFamily) return kTPSAbsent;
  *out = CC5TPSMakeParameter(literal, m_context);
  return kTPSAnswered;
}

int CC5TPSDatumTargetSemanticInside::GetTargetForm(std::int32_t* form, CC5Parameter** first, CC5Parameter** second) {
  if (m_feature == nullptr) return kTPSAbsent;
  *form = 0;
  *first = nullptr;
  *second = nullptr;
  CC5SpecDataBlock* target = CC5SpecObject::FindDataBlock(m_feature, "TargetBloc");
  if (target == nullptr) return kTPSAnswered;
  const int n = CC5SpecDataBlock::GetIntCount(target);
  if (n >= 2) {
    const std::int32_t code = CC5SpecDataBlock::GetInt(target, n - 2);
    *form = code >= 1 && code <= 3 ? code : 0;
  }
  const int m = CC5SpecDataBlock::GetReferenceCount(target);
  // Form 1 has one size and form 2 has two; for forms 0 and 3 both stay null. With 5 references,
  // form 2 reads 3 and 4, while form 1 reads just 3.
  if (m < 4 || (*form != 1 && *form != 2)) return kTPSAnswered;
  auto size = [&](int reference) -> CC5Parameter* {
    CC5SpecObject* literal =
        CC5SpecBlock::GetLiteralById(m_context.annotationContainer, CC5SpecDataBlock::GetReferenceTag(target, reference));
    // A size that can't be resolved gives a null parameter, and the method still returns
    // kTPSAnswered, so callers must test each pointer.
    if (literal == nullptr || CC5SpecObject::GetTypeFamily(literal) != kLiteralFamily) return nullptr;
    return CC5TPSMakeParameter(literal, m_context);
  };
  *first = size(m - 2);
  if (*form == 2) *second = size(m - 1);
  return kTPSAnswered;
}

int CC5TPSDatumTargetSemanticInside::GetSizeDisplay(std::int32_t* out) {
  if (m_feature == nullptr) return kTPSAbsent;
  *out = 1;
  CC5SpecDataBlock* display = CC5SpecObject::FindDataBlock(m_feature, "TargetSizeDisplayBloc");
  if (CC5SpecDataBlock::GetIntCount(display) < 1) return kTPSAnswered;
  const std::int32_t v = CC5SpecDataBlock::GetInt(display, 0);
  // Values outside 1 to 3 keep the preset 1, so a stored 4 is reported as 1.
  if (v >= 1 && v <= 3) *out = v;
  return kTPSAnswered;
}

int CC5TPSDatumTargetSemanticInside::GetTextVisu(CC5TPSShape** out) {
  if (m_feature == nullptr) return kTPSAbsent;
  *out = nullptr;
  CC5SpecDataBlock* visu = CC5SpecObject::FindDataBlock(m_feature, "TextVisuBloc");
  if (CC5SpecDataBlock::GetReferenceCount(visu) < 1) return kTPSAnswered;
  CC5SpecObject* o =
      CC5SpecBlock::GetDataObjectById(m_context.annotationContainer, CC5SpecDataBlock::GetReferenceTag(visu, 0));
  // A reference that leads to no object is a failure, unlike a block without references, which is
  // answered with null.
  if (o == nullptr) return kTPSAbsent;
  *out = CC5TPSCreateAnnotation(o, m_context);
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}

int CC5TPSDatumTargetSemanticInside::GetMovableSurface(std::int32_t* movable, CC5UserSurface** out) {
  if (m_feature == nullptr || m_drawing == nullptr) return kTPSAbsent;
  *movable = 0;
  *out = nullptr;
  // Starting from 0 means that a missing m_app ends as kTPSNotApplicable, like any version below
  // 4.
  std::int32_t version = 0;
  if (m_app != nullptr) m_app->GetStandardVersion(&version);
  if (version < 4) return kTPSNotApplicable;
  // Read before the surface is looked up, so movable is also valid when no surface is found. For
  // other kinds of drawing annotation it stays 0.
  if (tps::IsOf(m_drawing, kDrawingFamily, kDrawingTargetCode)) tps::FirstInt(m_drawing, "Movable", movable);
  CC5SpecDataBlock* target = CC5SpecObject::FindDataBlock(m_feature, "TargetBloc");
  if (CC5SpecDataBlock::GetReferenceCount(target) < 2) return kTPSAnswered;
  CC5SpecObject* o =
      CC5SpecBlock::GetObjectById(m_context.annotationContainer, CC5SpecDataBlock::GetReferenceTag(target, 1));
  if (o == nullptr) return kTPSAbsent;
  // With 4 references, index 1 is also the one GetLabelParameter reads (4 - 3), so the type
  // decides whether it is a surface. Another type is answered with null.
  if (!tps::SameText(CC5SpecObject::GetEarlyType(o), "CATMmrTTRS")) return kTPSAnswered;
  *out = CC5TPSMakeUserSurface(o, m_context);
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}
