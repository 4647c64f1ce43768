/*
 * Answers queries about one geometrical tolerance from two objects: the feature, which carries the
 * name and data blocks, and the drawing object linked to it, which carries texts, frame, rows and
 * boxes. The feature's name holds a class id; translating it into a display name also sets the
 * semantic flag and tolerance type, so IsSemantic and GetSemantic trigger that translation first
 * when the flag is still -1. Row queries share a numbering that starts at 1 and is checked against
 * GetRowCount, while boxes start at 0 and lie row after row in one string list. Return codes
 * separate a missing object, an absent value and an index out of range from an answer, and an
 * answer may still be null. CC5TPSAuxFeatIndicatorInside continues from the object of one row to
 * its indicators and captions.
 */
#include "reader/annotations/CC5TPSGeometricToleranceInside.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSGDTSemanticInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/CC5TPSTextInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/TPSAttributes.h"
#include "reader/annotations/TPSFrameQueries.h"
#include "reader/annotations/text/FormattedTextInside.h"
#include "reader/annotations/text/RtfParser.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "catv5/reader/CC5Group.h"

namespace {

constexpr std::size_t kClassIdLength = 32;
// Differs from the linear id only in its eighth character, '0' here and '1' there, and that
// character is what later picks between the two names.
constexpr const char* kSurfacicProfileId = "10bdbb707a3611d3a93f006094b99c4b";
constexpr const char* kLinearProfileId = "10bdbb717a3611d3a93f006094b99c4b";
// Seven characters here, one kind character and the 24 of the tail make up the 32 of a class id.
// The comparisons repeat 7, 8 and 24 as literals, so a change of length has to be made there too.
constexpr const char* kToleranceIdHead = "75a60f8";
constexpr const char* kToleranceIdTail = "400611d3a92c006094b99c4b";
constexpr int kIndicatorFamily = 35;

struct ToleranceKind {
  const char* name;
  std::int32_t type;  // 0: the tolerance type stays as it is
  // Copied into the tolerance's semantic flag; with 0, GetSemantic hands out nothing.
  std::int32_t semantic;
};
// By the eighth character of the class id, "0".."9" then "a".."f".
constexpr ToleranceKind kKinds[16] = {
    {"Geometrical Tolerance", 0, 0},
    {"Straightness", 1, 1},
    {"Flatness", 3, 1},
    {"Circularity", 4, 1},
    {"Cylindricity", 5, 1},
    {"Profile tolerance of any line", 6, 1},
    {"Profile tolerance of any surface", 7, 1},
    {"Pattern location", 0, 0},
    {"Parallelism", 8, 1},
    {"Perpendicularity", 9, 1},
    {"Angularity", 10, 1},
    {"Position", 11, 1},
    {"Concentricity", 12, 1},
    {"Symmetry", 13, 1},
    {"Total runout", 16, 1},
    {"Circular runout", 17, 1},
};

// Returns a malloc block that the receiver ends with std::free, or null when memory runs out. The
// second copy takes s + 1 bytes to bring the terminator along: "Flatness" and ".3" need 8 + 2 + 1
// = 11 bytes.
char* Joined(const char* word, const char* suffix) {
  const std::size_t w = std::strlen(word);
  const std::size_t s = std::strlen(suffix);
  char* out = static_cast<char*>(std::malloc(w + s + 1));
  if (out == nullptr) return nullptr;
  std::memcpy(out, word, w);
  std::memcpy(out + w, suffix, s + 1);
  return out;
}

// Accepts lower-case digits only. 'b' gives 11, while 'B' gives -1 and so leaves the name
// untranslated.
int KindIndex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return 10 + (c - 'a');
  return -1;
}

// The row's value list of "BoxNumber", null unless it is a non-empty integer list.
const CC5SpecValInt* BoxNumbers(const CC5SpecObject* drawing) { return tps::Ints(drawing, "BoxNumber"); }

}  // namespace

// Turns a name that starts with a known class id into readable text and reports what the id
// implies. "75a60f8b400611d3a92c006094b99c4b.2" becomes "Position.2" with semantic 1 and type 11.
// For an unrecognized name neither output is written, so the caller's earlier values stand. The
// result is a new string to be freed, and null input gives null.
char* CC5TPSToleranceDisplayName(const char* name, std::int32_t* semantic, std::int32_t* type) {
  if (name == nullptr) return nullptr;
  const std::size_t n = std::strlen(name);
  // Searches from the end, so only the last part survives: a name ending in ".1.2" keeps ".2". The
  // dot belongs to the suffix, and a name without one gets an empty suffix.
  const char* dot = std::strrchr(name, '.');
  const char* suffix = dot != nullptr ? dot : "";
  // The comparisons below read a fixed 32 characters, which a shorter name does not have.
  if (n >= kClassIdLength) {
    if (std::memcmp(name, kSurfacicProfileId, kClassIdLength) == 0 ||
        std::memcmp(name, kLinearProfileId, kClassIdLength) == 0) {
      // Both ids share all other characters, so this one decides. Types 14 and 15 are the numbers
      // the kind table leaves out between 13 and 16.
      const bool surfacic = name[7] == '0';
      *semantic = 1;
      *type = surfacic ? 15 : 14;
      return Joined(surfacic ? "Position surfacic profile" : "Position linear profile", suffix);
    }
    // Compares around index 7, which varies with the kind and is looked up separately.
    if (std::memcmp(name, kToleranceIdHead, 7) == 0 && std::memcmp(name + 8, kToleranceIdTail, 24) == 0) {
      const int k = KindIndex(name[7]);
      // An unknown kind character hands out the name unchanged, as any other name.
      if (k >= 0) {
        *semantic = kKinds[k].semantic;
        // For the two rows with type 0 the semantic flag is still written, but the type keeps
        // whatever it held before.
        if (kKinds[k].type != 0) *type = kKinds[k].type;
        return Joined(kKinds[k].name, suffix);
      }
    }
  }
  return CC5TPSCopyText(name);
}

CC5TPSGeometricToleranceInside::CC5TPSGeometricToleranceInside(CC5SpecObject* feature,
                                                               CC5SpecBlock* annotationContainer,
                                                               CC5SpecBlock* drawingContainer, CC5DocProp* docProp,
                                                               CC5Object* document, CC5SpecBlock* productContainer,
                                                               CC5ProdAsm* productNode, CC5SpecObject* setFeature)
    : m_feature(feature),
      m_context{annotationContainer, drawingContainer, docProp, document, productContainer, productNode, setFeature} {
  // Without a feature there is nothing to build the helper or find a drawing from, so the getters
  // have to test their pointers before using them.
  if (m_feature == nullptr) return;
  // The argument order differs from that of m_context above: the document comes second here and
  // fourth there. The allocation does not throw, so m_app can be null even with a valid feature.
  m_app = new (std::nothrow) CC5TPSAppInside(feature, document, annotationContainer, drawingContainer, docProp,
                                             productContainer, productNode, setFeature);
  m_drawing = tps::SingleLinkDrawing(feature, drawingContainer);
}

// Only the helper is owned; the feature and drawing are left alone. Indicator objects from
// GetAuxiliaryFeatureIndicator were given this helper, so they should not be used after the
// tolerance is gone.
CC5TPSGeometricToleranceInside::~CC5TPSGeometricToleranceInside() {
  delete m_app;
  m_app = nullptr;
}

// m_type is separate from m_toleranceType, which GetName fills and GetSemantic passes on.
int CC5TPSGeometricToleranceInside::GetType(std::int32_t* out) {
  *out = m_type;
  return kTPSAnswered;
}

// More than a getter: it also updates m_semantic and m_toleranceType when the class id is
// recognized. The caller frees the returned text.
int CC5TPSGeometricToleranceInside::GetName(char** out) {
  *out = nullptr;
  const char* name = CC5SpecObject::GetName(m_feature);
  if (name == nullptr) return kTPSMissingObject;
  *out = CC5TPSToleranceDisplayName(name, &m_semantic, &m_toleranceType);
  return kTPSAnswered;
}

// Runs GetName for its effect on the two members and drops the text. The string stays null if the
// feature has no name, and free accepts that.
void CC5TPSGeometricToleranceInside::DeriveName() {
  char* name = nullptr;
  GetName(&name);
  std::free(name);
}

int CC5TPSGeometricToleranceInside::GetAssocPos(CC5TPSShape** out) { return CC5TPSAssociatedAnnotation(m_app, "AssocPos", out); }

int CC5TPSGeometricToleranceInside::GetAssocOri(CC5TPSShape** out) { return CC5TPSAssociatedAnnotation(m_app, "AssocOri", out); }

int CC5TPSGeometricToleranceInside::GetId(std::int32_t* out) { return CC5TPSFeatureId(m_feature, out); }

int CC5TPSGeometricToleranceInside::GetLeaderStd(std::uint8_t* out) {
  *out = 0;
  if (m_drawing == nullptr) return kTPSAbsent;
  std::int32_t v = 0;
  // Tests bit 10 of the parameter: 1025 gives 1 and 1023 gives 0. If no integer can be read, the
  // answer remains 0.
  if (tps::FirstInt(m_drawing, "TextGlobalParameter", &v)) *out = (v & 0x400) != 0 ? 1 : 0;
  return kTPSAnswered;
}

int CC5TPSGeometricToleranceInside::GetApplicationMode(CC5TPSAnnotApplicationMode** out) { return CC5TPSApplicationModeOf(m_app, out); }

int CC5TPSGeometricToleranceInside::IsShown(std::int32_t* out) {
  // This path leaves *out unwritten, so the status has to be looked at before the value.
  if (m_drawing == nullptr) return kTPSMissingObject;
  *out = CC5SpecObject::IsShown(m_drawing);
  return kTPSAnswered;
}

int CC5TPSGeometricToleranceInside::GetLayer(std::int32_t* out) { return CC5TPSDrawingLayer(m_drawing, out); }

// The slots are x, y, the first real of "AnnotBloc" and the angle. The third comes from the
// feature and the others from the drawing, so the call fails only when both are missing.
int CC5TPSGeometricToleranceInside::GetPositionAndAngle(double out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = 0.0;
  if (m_drawing == nullptr && m_feature == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* annot = CC5SpecObject::FindDataBlock(m_feature, "AnnotBloc");
  if (CC5SpecDataBlock::GetRealCount(annot) > 0) out[2] = CC5SpecDataBlock::GetReal(annot, 0);
  tps::FirstReal(m_drawing, "AnnPositionX", &out[0]);
  tps::FirstReal(m_drawing, "AnnPositionY", &out[1]);
  tps::FirstReal(m_drawing, "AnnAngle", &out[3]);
  return kTPSAnswered;
}

int CC5TPSGeometricToleranceInside::GetTextFrame(CC5TPSTextFrame* out) {
  *out = CC5TPSTextFrame{};
  if (m_drawing == nullptr) return kTPSMissingObject;
  // The anchor defaults go in before FrameAnchor receives the frame; set afterwards, they would
  // overwrite what it had filled in.
  out->AnchorUnits = 2;
  out->AnchorTens = 0;
  tps::FrameAnchor(m_drawing, out);
  // Colour from bytes 3..5; the line type from byte 5, as texts read it.
  tps::FrameLine(m_drawing, 3, 5, 6, out);
  out->FrameDescriptor = 81;
  out->AnchorLeaderDelta = 0;
  tps::FirstReal(m_drawing, "LineSpacing", &out->LineSpacing);
  tps::FirstInt(m_drawing, "OrientationReference", &out->OrientationReference);
  out->Justification = 1;
  out->FrameFlag = 1;
  out->DisplayMode = 0;
  // Stored values 3 and 4 become display modes 1 and 2, and any other value leaves 0. The start
  // value -1 matches neither case.
  std::int32_t box = -1;
  CC5SpecObject::GetAttributeInt(m_drawing, "DisplayModeTextBox", &box);
  if (box == 3) out->DisplayMode = 1;
  if (box == 4) out->DisplayMode = 2;
  return kTPSAnswered;
}

int CC5TPSGeometricToleranceInside::GetRowCount(std::int32_t* out) {
  *out = 0;
  if (m_drawing == nullptr) return kTPSMissingObject;
  *out = CC5SpecVal::GetCount(tps::Value(m_drawing, "BoxNumber"));
  return kTPSAnswered;
}

// Hands out the highest valid box index and not the number of boxes: a stored 3 gives 2, for boxes
// 0 to 2, and a stored 0 gives -1. A loop over the boxes therefore has to include the value
// returned.
int CC5TPSGeometricToleranceInside::GetBoxCount(int row, std::int32_t* out) {
  *out = 0;
  if (m_drawing == nullptr) return kTPSMissingObject;
  std::int32_t rows = 0;
  GetRowCount(&rows);
  if (row < 1 || row > rows) return kTPSOutOfRange;
  const CC5SpecValInt* boxes = BoxNumbers(m_drawing);
  if (boxes == nullptr) return kTPSAbsent;
  // The highest box index; the smallest stored value stays the smallest count.
  const std::int64_t last = static_cast<std::int64_t>(CC5SpecValInt::GetAt(boxes, row - 1)) - 1;
  *out = last < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(last);
  return kTPSAnswered;
}

// Keeps three gaps apart. No attribute gives 0 as a valid answer, an attribute without usable
// integers gives kTPSAbsent, and a list shorter than the rows gives -1, as for row 3 when two
// types are stored.
int CC5TPSGeometricToleranceInside::GetRowToleranceType(int row, std::int32_t* out) {
  *out = 0;
  if (m_drawing == nullptr) return kTPSMissingObject;
  std::int32_t rows = 0;
  GetRowCount(&rows);
  if (row < 1 || row > rows) return kTPSOutOfRange;
  CC5SpecAttribute* attribute = CC5SpecObject::FindAttribute(m_drawing, "ToleranceType");
  if (attribute == nullptr) return kTPSAnswered;
  const CC5SpecValInt* types = tps::Ints(m_drawing, "ToleranceType");
  if (types == nullptr) return kTPSAbsent;
  *out = row <= types->GetCount() ? CC5SpecValInt::GetAt(types, row - 1) : -1;
  return kTPSAnswered;
}

int CC5TPSGeometricToleranceInside::GetTextStyle(CC5TPSTextStyle** out) {
  *out = nullptr;
  if (m_drawing == nullptr) return kTPSMissingObject;
  const CC5SpecValString* upper = tps::Strings(m_drawing, "UpperText");
  if (upper == nullptr) return kTPSAbsent;
  const char* rtf = CC5SpecValString::GetAt(upper, 0);
  if (rtf == nullptr) return kTPSAnswered;
  CC5RtfParser* parser = new (std::nothrow) CC5RtfParser;
  if (parser == nullptr) return kTPSAnswered;
  // Only the style written through out is wanted. The text that the parser returns is freed at
  // once.
  std::free(parser->ParseWithStyle(rtf, out, 1));
  delete parser;
  return kTPSAnswered;
}

// Finds the first string of an attribute for the upper and lower text getters. The pointer refers
// to the stored value, so callers do not free it.
int CC5TPSGeometricToleranceInside::FrameString(const char* attribute, bool lower, const char** text) {
  *text = nullptr;
  // With a helper present, the missing drawing counts as absent text; without one, the tolerance
  // itself counts as missing.
  if (m_drawing == nullptr) return m_app == nullptr ? kTPSMissingObject : kTPSAbsent;
  if (CC5SpecObject::FindAttribute(m_drawing, attribute) == nullptr) return kTPSAbsent;
  const CC5SpecValString* strings = tps::Strings(m_drawing, attribute);
  // An attribute that holds no strings is an empty answer for the lower text but absent for the
  // upper one.
  if (strings == nullptr) return lower ? kTPSAnswered : kTPSAbsent;
  *text = CC5SpecValString::GetAt(strings, 0);
  return kTPSAnswered;
}

int CC5TPSGeometricToleranceInside::GetUpperText(CC5TPSFormattedText** out) {
  *out = nullptr;
  const char* text = nullptr;
  const int status = FrameString("UpperText", false, &text);
  // A null text returns here with the answered status, so callers have to test the object as well
  // as the status. The same holds after a failed allocation below.
  if (status != kTPSAnswered || text == nullptr) return status;
  *out = new (std::nothrow) CC5TPSFormattedTextInside(m_app, text, 0.0, 0, 0);
  return kTPSAnswered;
}

int CC5TPSGeometricToleranceInside::GetLowerText(CC5TPSFormattedText** out) {
  *out = nullptr;
  const char* text = nullptr;
  const int status = FrameString("LowerText", true, &text);
  if (status != kTPSAnswered || text == nullptr) return status;
  *out = new (std::nothrow) CC5TPSFormattedTextInside(m_app, text, 0.0, 0, 0);
  return kTPSAnswered;
}

int CC5TPSGeometricToleranceInside::GetUpperString(char** characters, char** flags) {
  *characters = nullptr;
  *flags = nullptr;
  const char* text = nullptr;
  const int status = FrameString("UpperText", false, &text);
  if (status != kTPSAnswered || text == nullptr) return status;
  tps::TextPair(text, characters, flags);
  return kTPSAnswered;
}

int CC5TPSGeometricToleranceInside::GetLowerString(char** characters, char** flags) {
  *characters = nullptr;
  *flags = nullptr;
  const char* text = nullptr;
  const int status = FrameString("LowerText", true, &text);
  if (status != kTPSAnswered || text == nullptr) return status;
  tps::TextPair(text, characters, flags);
  return kTPSAnswered;
}

// Maps a row and box to one position in "StringList", where the rows follow each other. With box
// numbers {3, 2}, row 2 and box 1 give 1 + 3 = 4, the fifth string. The text is borrowed from the
// stored list.
int CC5TPSGeometricToleranceInside::BoxString(int row, int box, const char** text) {
  *text = nullptr;
  if (m_drawing == nullptr) return kTPSMissingObject;
  std::int32_t rows = 0;
  GetRowCount(&rows);
  if (row < 1 || row > rows) return kTPSOutOfRange;
  const CC5SpecValInt* boxes = BoxNumbers(m_drawing);
  if (boxes == nullptr) return kTPSAbsent;
  // A row without boxes answers before its box range is looked at.
  if (CC5SpecValInt::GetAt(boxes, row - 1) == 0) return kTPSAnswered;
  // GetBoxCount gives the highest index, which is why box == last is still accepted.
  std::int32_t last = 0;
  GetBoxCount(row, &last);
  if (box < 0 || box > last) return kTPSOutOfRange;
  // Box plus the boxes of the earlier rows, summed without overflow.
  std::int64_t index = box;
  for (int r = 0; r < row - 1; ++r) index += CC5SpecValInt::GetAt(boxes, r);
  if (CC5SpecObject::FindAttribute(m_drawing, "StringList") == nullptr) return kTPSAbsent;
  const CC5SpecValString* strings = tps::Strings(m_drawing, "StringList");
  // A list too short for its box numbers yields an empty answer and no range error. The index can
  // also be negative, because stored box numbers are not checked for sign.
  if (strings == nullptr || index < 0 || index >= strings->GetCount()) return kTPSAnswered;
  *text = CC5SpecValString::GetAt(strings, static_cast<int>(index));
  return kTPSAnswered;
}

int CC5TPSGeometricToleranceInside::GetBoxText(int row, int box, CC5TPSFormattedText** out) {
  *out = nullptr;
  const char* text = nullptr;
  const int status = BoxString(row, box, &text);
  if (status != kTPSAnswered || text == nullptr) return status;
  *out = new (std::nothrow) CC5TPSFormattedTextInside(m_app, text, 0.0, 0, 0);
  return kTPSAnswered;
}

int CC5TPSGeometricToleranceInside::GetBoxString(int row, int box, char** characters, char** flags) {
  *characters = nullptr;
  *flags = nullptr;
  const char* text = nullptr;
  const int status = BoxString(row, box, &text);
  if (status != kTPSAnswered || text == nullptr) return status;
  tps::TextPair(text, characters, flags);
  return kTPSAnswered;
}

int CC5TPSGeometricToleranceInside::GetLeaderCount(std::int32_t* out) { return tps::LeaderCount(m_drawing, out); }

int CC5TPSGeometricToleranceInside::GetLeader(CC5TPSLeader** out, int index) {
  return tps::Leader(m_drawing, m_app, index, out);
}

int CC5TPSGeometricToleranceInside::GetView(CC5TPSShape** out) {
  return tps::View(m_feature, m_drawing, m_app, m_context, out);
}

int CC5TPSGeometricToleranceInside::GetViewAxis(double out[9]) { return tps::ViewAxis(m_drawing, out); }

int CC5TPSGeometricToleranceInside::GetSurfaceCount(std::int32_t* out, int components) {
  return tps::SurfaceCount(m_feature, m_app, out, components);
}

int CC5TPSGeometricToleranceInside::GetSurface(int index, CC5UserSurface** out) {
  return tps::Surface(m_app, index, out);
}

int CC5TPSGeometricToleranceInside::GetGeometry(int index, CC5Entity** out) {
  // The entity belongs to the document's feature-interpretation context.
  return tps::Geometry(m_feature, m_app, m_context.document, index, out);
}

// Follows the feature's single reference to a dimension in the annotation container and wraps it
// as a new annotation. No block, or a block without one usable reference, means there is no
// dimension, which is a valid answer with null.
int CC5TPSGeometricToleranceInside::GetDimension(CC5TPSShape** out) {
  *out = nullptr;
  if (m_context.annotationContainer == nullptr || m_feature == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* bloc = CC5SpecObject::FindDataBlock(m_feature, "DimsVisuBloc");
  // The second block name is tried only when the first block does not exist, not when it exists
  // but holds no usable reference.
  if (bloc == nullptr) bloc = CC5SpecObject::FindDataBlock(m_feature, "DimVisuBloc");
  if (bloc == nullptr) return kTPSAnswered;
  // Exactly one reference with a tag of at least 1 is accepted; with two, neither is chosen.
  if (CC5SpecDataBlock::GetReferenceCount(bloc) != 1 || CC5SpecDataBlock::GetReferenceTag(bloc, 0) < 1) {
    return kTPSAnswered;
  }
  CC5SpecObject* dimension =
      CC5SpecBlock::GetDataObjectById(m_context.annotationContainer, CC5SpecDataBlock::GetReferenceTag(bloc, 0));
  // From here on a reference does exist, so an unresolved target or an annotation that cannot be
  // made is reported as a failure.
  if (dimension == nullptr) return kTPSMissingObject;
  *out = CC5TPSCreateAnnotation(dimension, m_context);
  return *out != nullptr ? kTPSAnswered : kTPSNotMade;
}

int CC5TPSGeometricToleranceInside::GetAuxiliaryFeatureIndicator(int row, CC5TPSAuxiliaryFeatureIndicator** out) {
  *out = nullptr;
  if (m_drawing == nullptr) return kTPSMissingObject;
  std::int32_t rows = 0;
  const int status = GetRowCount(&rows);
  if (status != kTPSAnswered) return status;
  if (row < 1 || row > rows) return kTPSOutOfRange;
  CC5SpecAttribute* attribute = CC5SpecObject::FindAttribute(m_drawing, "IndicatorRows");
  if (attribute == nullptr) return kTPSAnswered;
  CC5SpecVal* value = CC5SpecAttribute::GetValue(attribute);
  if (value == nullptr) return kTPSAbsent;
  // The list needs one entry for each row, which also keeps row - 1 inside it. On a mismatch
  // nothing is handed out, since the entries could not be matched to rows.
  if (CC5SpecVal::GetKind(value) != kCC5SpecValSpecObject || value->GetCount() != rows) return kTPSAbsent;
  CC5SpecObject* rowObject = CC5SpecValSpecObject::GetAt(static_cast<const CC5SpecValSpecObject*>(value), row - 1);
  if (rowObject == nullptr) return kTPSAbsent;
  // A row object with neither list has nothing to show, so no indicator object is made for it.
  if (CC5SpecVal::GetKind(tps::Value(rowObject, "Indicators")) != kCC5SpecValSpecObject &&
      CC5SpecVal::GetKind(tps::Value(rowObject, "Indication")) != kCC5SpecValSpecObject) {
    return kTPSAnswered;
  }
  *out = new (std::nothrow) CC5TPSAuxFeatIndicatorInside(rowObject, m_app);
  return kTPSAnswered;
}

// A tolerance that is not semantic gives both 0 and kTPSAbsent. While the flag is -1, as after an
// unrecognized name, each call derives the name again.
int CC5TPSGeometricToleranceInside::IsSemantic(std::uint8_t* out) {
  if (m_semantic == -1) DeriveName();
  *out = m_semantic == 1 ? 1 : 0;
  return m_semantic == 1 ? kTPSAnswered : kTPSAbsent;
}

int CC5TPSGeometricToleranceInside::GetSemantic(CC5TPSGDTSemantic** out) {
  *out = nullptr;
  // Has to run before the object below is built, because it also fills the tolerance type passed
  // to the constructor.
  if (m_semantic == -1) DeriveName();
  if (m_semantic != 1) return kTPSAbsent;
  *out = new (std::nothrow) CC5TPSGDTSemanticInside(
      m_feature, m_context.docProp, m_toleranceType, m_context.annotationContainer, m_context.drawingContainer,
      m_context.document, m_context.productContainer, m_context.productNode, m_context.setFeature);
  return *out != nullptr ? kTPSAnswered : kTPSAbsent;
}

int CC5TPSAuxFeatIndicatorInside::GetIndicatorCount(std::int32_t* out) {
  *out = 0;
  if (m_row == nullptr) return kTPSMissingObject;
  CC5SpecVal* v = tps::Value(m_row, "Indicators");
  // A value of another kind counts as no indicators, not as an error.
  if (CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject) *out = v->GetCount();
  return kTPSAnswered;
}

int CC5TPSAuxFeatIndicatorInside::Indicator(int index, CC5SpecObject** out) {
  *out = nullptr;
  if (m_row == nullptr) return kTPSMissingObject;
  std::int32_t count = 0;
  const int status = GetIndicatorCount(&count);
  if (status != kTPSAnswered) return status;
  // Indexes start at 0. One at or past the count is out of range, while a negative one falls
  // through to null and is reported as a missing object.
  if (index >= count) return kTPSOutOfRange;
  *out = index >= 0 ? CC5SpecObject::GetAttributeObject(m_row, "Indicators", index) : nullptr;
  return *out != nullptr ? kTPSAnswered : kTPSMissingObject;
}

int CC5TPSAuxFeatIndicatorInside::GetIndicatorType(int index, std::int32_t* out) {
  *out = 0;
  CC5SpecObject* indicator = nullptr;
  const int status = Indicator(index, &indicator);
  if (status != kTPSAnswered) return status;
  if (CC5SpecObject::GetTypeFamily(indicator) != kIndicatorFamily) return kTPSAbsent;
  const int code = CC5SpecObject::GetTypeCode(indicator);
  // Codes 5 to 8 become types 1 to 4, so code 7 gives 3. Other codes of this family answer 0,
  // whereas another family is reported as absent above.
  if (code >= 5 && code <= 8) *out = code - 4;
  return kTPSAnswered;
}

int CC5TPSAuxFeatIndicatorInside::GetIndicatorSymbol(int index, std::int32_t* out) {
  *out = 0;
  CC5SpecObject* indicator = nullptr;
  const int status = Indicator(index, &indicator);
  if (status != kTPSAnswered) return status;
  if (CC5SpecObject::FindAttribute(indicator, "Symbol") == nullptr) return kTPSAnswered;
  std::int32_t symbol = 0;
  if (!tps::FirstInt(indicator, "Symbol", &symbol)) return kTPSAbsent;
  // The unsigned cast lets one comparison reject negative values too: -1 turns into 4294967295,
  // which is above 5.
  if (static_cast<std::uint32_t>(symbol) > 5) return kTPSAbsent;
  *out = symbol;
  return kTPSAnswered;
}

namespace {

// The formatted text of an object's "Caption" string 0: 5 without the
// attribute, 0 without strings.
int Caption(CC5SpecObject* object, CC5TPSAppInside* app, CC5TPSFormattedText** out) {
  if (CC5SpecObject::FindAttribute(object, "Caption") == nullptr) return kTPSMissingAttribute;
  const CC5SpecValString* caption = tps::Strings(object, "Caption");
  if (caption == nullptr) return kTPSAbsent;
  const char* text = CC5SpecValString::GetAt(caption, 0);
  if (text != nullptr) *out = new (std::nothrow) CC5TPSFormattedTextInside(app, text, 0.0, 0, 0);
  return kTPSAnswered;
}

}  // namespace

int CC5TPSAuxFeatIndicatorInside::GetIndicatorCaption(int index, CC5TPSFormattedText** out) {
  *out = nullptr;
  CC5SpecObject* indicator = nullptr;
  const int status = Indicator(index, &indicator);
  if (status != kTPSAnswered) return status;
  // The caption is read only when this flag exists and is not 0, so a stored caption with the flag
  // off is not handed out.
  if (CC5SpecObject::FindAttribute(indicator, "HasCaption") == nullptr) return kTPSAnswered;
  std::int32_t has = 0;
  if (!tps::FirstInt(indicator, "HasCaption", &has)) return kTPSAbsent;
  if (has == 0) return kTPSAnswered;
  return Caption(indicator, m_app, out);
}

int CC5TPSAuxFeatIndicatorInside::GetIndicationCaption(CC5TPSFormattedText** out) {
  *out = nullptr;
  if (m_row == nullptr) return kTPSMissingObject;
  CC5SpecObject* indication = CC5SpecObject::GetAttributeObject(m_row, "Indication", 0);
  // A row without an indication is normal and answers null, unlike a missing indicator, which is
  // an error.
  if (indication == nullptr) return kTPSAnswered;
  return Caption(indication, m_app, out);
}
