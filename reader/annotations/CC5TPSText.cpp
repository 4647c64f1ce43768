/*
 * Answers the queries on a text annotation by reading the drawing annotation that its feature
 * links to, and supplies text and frame readers whose flagNote switch selects the flag note's
 * rules. The constructor looks up the drawing annotation and creates the common attribute object
 * once, and the queries then work from these and the feature. Results go out through pointers
 * while the return value is a status, so callers check the status before using an output. For the
 * text itself, one copy of the RTF string is parsed into characters interleaved with flags, split
 * into two buffers, and used again to build the formatted text.
 */
#include "reader/annotations/CC5TPSTextInside.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "catv5/reader/CUtByteArray.h"
#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/TPSAttributes.h"
#include "reader/annotations/text/FormattedTextInside.h"
#include "reader/annotations/text/RtfParser.h"
#include "reader/documents/C5PartInside.h"
#include "reader/spec/CC5SpecProperty.h"

namespace {

constexpr const char* kTextClassId = "f4a2d3943ddc11d3a929006094b99c4b";

// The drawing annotation of the feature's "AnnotBloc": its single link tag,
// tag 0 for another number of links, null without the block.
CC5SpecObject* ResolveDrawing(const CC5SpecObject* feature, const CC5SpecBlock* drawing) {
  CC5SpecDataBlock* annot = CC5SpecObject::FindDataBlock(feature, "AnnotBloc");
  if (annot == nullptr) return nullptr;
  const std::int32_t tag =
      CC5SpecDataBlock::GetLinkTagCount(annot) == 1 ? CC5SpecDataBlock::GetLinkTag(annot, 0) : 0;
  return CC5SpecBlock::GetFeatureById(drawing, tag);
}

}  // namespace

CC5TPSTextInfo::~CC5TPSTextInfo() { Release(); }

// Text and Attributes are released with free and FormattedText with delete, matching how
// CC5TPSReadText fills them. Clearing each pointer lets the same info be refilled, and later
// destroyed, without a double free.
void CC5TPSTextInfo::Release() {
  std::free(Text);
  Text = nullptr;
  std::free(Attributes);
  Attributes = nullptr;
  delete FormattedText;
  FormattedText = nullptr;
}

CC5TPSTextInside::CC5TPSTextInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer,
                                   CC5SpecBlock* drawingContainer, CC5DocProp* docProp, CC5Object* document,
                                   CC5SpecBlock* productContainer, CC5ProdAsm* productNode,
                                   CC5SpecObject* setFeature)
    : m_feature(feature),
      m_context{annotationContainer, drawingContainer, docProp, document, productContainer, productNode, setFeature} {
  // With a null feature m_app and m_drawing stay null, and queries such as IsShown and GetText
  // then answer kTPSMissingObject.
  if (m_feature == nullptr) return;
  // The common attributes are read without the set feature.
  m_app = new (std::nothrow) CC5TPSAppInside(feature, document, annotationContainer, drawingContainer, docProp,
                                             productContainer, productNode, nullptr);
  // Resolved once here; a null result is kept, and the queries that need the drawing test for it.
  m_drawing = ResolveDrawing(feature, drawingContainer);
}

// Only m_app is owned. The feature and the drawing annotation are not deleted here, just
// forgotten.
CC5TPSTextInside::~CC5TPSTextInside() {
  delete m_app;
  m_app = nullptr;
  m_feature = nullptr;
  m_drawing = nullptr;
}

int CC5TPSTextInside::GetType(std::int32_t* out) {
  *out = m_type;
  return kTPSAnswered;
}

int CC5TPSTextInside::GetName(char** out) { return CC5TPSNameFromClassId(m_feature, kTextClassId, "Text", out); }

int CC5TPSTextInside::GetAssocPos(CC5TPSShape** out) { return CC5TPSAssociatedAnnotation(m_app, "AssocPos", out); }

int CC5TPSTextInside::GetAssocOri(CC5TPSShape** out) { return CC5TPSAssociatedAnnotation(m_app, "AssocOri", out); }

int CC5TPSTextInside::GetId(std::int32_t* out) { return CC5TPSFeatureId(m_feature, out); }

int CC5TPSTextInside::GetLeaderStd(std::uint8_t* out) { return CC5TPSDrawingLeaderStd(m_drawing, out); }

int CC5TPSTextInside::GetApplicationMode(CC5TPSAnnotApplicationMode** out) { return CC5TPSApplicationModeOf(m_app, out); }

// Visibility is that of the drawing annotation, not of the feature. Without a drawing annotation
// the output is not written.
int CC5TPSTextInside::IsShown(std::int32_t* out) {
  if (m_drawing == nullptr) return kTPSMissingObject;
  *out = CC5SpecObject::IsShown(m_drawing);
  return kTPSAnswered;
}

int CC5TPSTextInside::GetLayer(std::int32_t* out) { return CC5TPSDrawingLayer(m_drawing, out); }

int CC5TPSTextInside::GetText(CC5TPSTextInfo* info, CC5TPSTextStyle** style) {
  return CC5TPSReadText(m_feature, m_drawing, m_app, info, style, false);
}

int CC5TPSTextInside::GetTextFrame(CC5TPSTextFrame* out) { return CC5TPSReadTextFrame(m_drawing, out, false); }

namespace {

// Present without value: the flag note's 13.
bool NoValue(const CC5SpecObject* o, const char* name) {
  CC5SpecAttribute* a = CC5SpecObject::FindAttribute(o, name);
  // An absent attribute gives false, so the caller goes on with its default; only an attribute
  // that exists but holds nothing counts.
  return a != nullptr && CC5SpecAttribute::GetValue(a) == nullptr;
}

}  // namespace

// Fills info in stages and may stop early with a status, leaving the later fields at their reset
// values. A failed parse or allocation is not an error: the status is still kTPSAnswered and the
// text pointers stay null. A style handed out through the style pointer belongs to the caller.
int CC5TPSReadText(CC5SpecObject* feature, CC5SpecObject* drawing, CC5TPSAppInside* app, CC5TPSTextInfo* info,
                   CC5TPSTextStyle** style, bool flagNote) {
  *style = nullptr;
  // Done before the null test, so a flag note gets this field reset even when the answer is
  // kTPSMissingObject.
  if (flagNote) info->ParallelToScreen = 0;
  if (drawing == nullptr || feature == nullptr) return kTPSMissingObject;
  // Comes after the null test, so a call that ends in kTPSMissingObject leaves the earlier text
  // buffers of info in place.
  info->Release();
  info->PositionX = 0.0;
  info->PositionY = 0.0;
  info->BlocReal = 0.0;
  info->WrappingWidth = 0.0;
  CC5SpecProperty* parallel = CC5SpecObject::FindProperty(feature, "TPSDisplayParallelOnScreen");
  info->ParallelToScreen = parallel != nullptr ? parallel->GetIntValue() : 0;
  CC5SpecDataBlock* annot = CC5SpecObject::FindDataBlock(feature, "AnnotBloc");
  if (CC5SpecDataBlock::GetRealCount(annot) > 0) info->BlocReal = CC5SpecDataBlock::GetReal(annot, 0);
  if (flagNote && (NoValue(drawing, "AnnPositionX") || NoValue(drawing, "AnnPositionY"))) return kTPSNoValue;
  tps::FirstReal(drawing, "AnnPositionX", &info->PositionX);
  tps::FirstReal(drawing, "AnnPositionY", &info->PositionY);
  info->Angle = 0.0;
  if (CC5SpecAttribute* angle = CC5SpecObject::FindAttribute(drawing, "AnnAngle")) {
    // Applies to plain texts too, unlike the other tests for missing values. The return comes
    // before the RTF string is read, so Text stays null.
    if (CC5SpecAttribute::GetValue(angle) == nullptr) return kTPSNoValue;
    tps::FirstReal(drawing, "AnnAngle", &info->Angle);
  }
  char* rtf = nullptr;
  if (flagNote) {
    if (NoValue(drawing, "RTFString")) return kTPSNoValue;
    CC5SpecVal* v = tps::Value(drawing, "RTFString");
    if (CC5SpecVal::GetKind(v) == kCC5SpecValString && v->GetCount() == 0) return kTPSNotStringList;
  }
  if (const CC5SpecValString* strings = tps::Strings(drawing, "RTFString")) {
    // This copy is owned here until the free near the end. There is no return in between; a new
    // early exit would have to free it.
    rtf = CC5SpecValString::GetCopyAt(strings, 0);
  }
  if (rtf != nullptr) {
    CC5RtfParser* parser = new (std::nothrow) CC5RtfParser;
    if (parser != nullptr) {
      // The result interleaves text bytes with flag bytes, and is a separate buffer that is freed
      // below.
      char* flagged = parser->ParseWithStyle(rtf, style, 1);
      if (flagged != nullptr) {
        const std::size_t n = std::strlen(flagged);
        // Half of the interleaved bytes are flags, plus one for the terminator: 10 bytes hold 5
        // characters and 5 flags, so 6 bytes are reserved.
        char* flags = static_cast<char*>(std::malloc(n / 2 + 1));
        if (flags != nullptr) {
          info->Text = CC5SplitAlternateBytes(flagged, flags);
          info->Attributes = flags;
        }
        std::free(flagged);
      }
      delete parser;
    }
  }
  tps::FirstReal(drawing, "WrappingWidth", &info->WrappingWidth);
  double slant = 0.0;
  tps::FirstReal(drawing, "CharSlant", &slant);
  std::int32_t parameterFlag = 0;
  std::int32_t global = 0;
  // The flag is set when bits 16 to 23 hold exactly 1: 65536 (0x00010000) sets it, 131072
  // (0x00020000) does not. The value 255 is excluded as a whole.
  if (tps::FirstInt(drawing, "TextGlobalParameter", &global) && global != 255 &&
      ((static_cast<std::uint32_t>(global) >> 16) & 0xFF) == 1) {
    parameterFlag = 1;
  }
  // The slant and the flag come from drawing attributes, not from the RTF, so they are written
  // into the style after the parse. The parser may have produced no style.
  if (*style != nullptr) {
    (*style)->Slant = slant;
    (*style)->ParameterFlag = parameterFlag;
  }
  if (rtf != nullptr) {
    // Built from the raw RTF, so it is attempted even when the split text above could not be made.
    // The copy can be freed only after this.
    info->FormattedText = new (std::nothrow) CC5TPSFormattedTextInside(app, rtf, slant, parameterFlag, 0);
    std::free(rtf);
  }
  return kTPSAnswered;
}

// Writes the frame fields one group at a time, so an early kTPSNoValue leaves the groups before it
// filled and the later ones untouched.
int CC5TPSReadTextFrame(CC5SpecObject* drawing, CC5TPSTextFrame* out, bool flagNote) {
  if (flagNote && drawing == nullptr) return kTPSMissingObject;
  out->AnchorUnits = 1;
  out->AnchorTens = 0;
  if (drawing == nullptr) return kTPSMissingObject;
  if (CC5SpecObject* frame = CC5SpecObject::GetAttributeObject(drawing, "GlobalTextFrame", 0)) {
    if (flagNote && NoValue(frame, "DescriptNo")) return kTPSNoValue;
    // A frame without this attribute leaves FrameDescriptor as the caller passed it; only a
    // missing frame sets it to 0.
    if (CC5SpecObject::FindAttribute(frame, "DescriptNo") != nullptr) {
      std::int32_t d = 0;
      tps::FirstInt(frame, "DescriptNo", &d);
      out->FrameDescriptor = d;
    }
  } else {
    out->FrameDescriptor = 0;
  }
  if (CC5SpecObject::FindAttribute(drawing, "AnchorPos") != nullptr) {
    if (flagNote && NoValue(drawing, "AnchorPos")) return kTPSNoValue;
    std::int32_t v = 0;
    tps::FirstInt(drawing, "AnchorPos", &v);
    if (flagNote) {
      // Tens rounded down, units the remainder of the division: -13 gives -2 and -3.
      out->AnchorTens = static_cast<std::int32_t>(std::floor(v / 10.0));
      out->AnchorUnits = v % 10;
    } else {
      // Division truncates toward zero here: 23 gives tens 2 and units 3, and -13 gives -1 and -3.
      out->AnchorTens = v / 10;
      out->AnchorUnits = v - 10 * out->AnchorTens;
    }
  }
  if (CC5SpecProperty* line = CC5SpecObject::FindProperty(drawing, "VPLine")) {
    const CUtByteArray* record = CC5SpecProperty::GetData(line);
    const unsigned char* b = record != nullptr ? record->data : nullptr;
    // A property without a record or data counts as length 0, which gives the defaults below:
    // colour 255, 255, 255 and type and thickness 1. A 6-byte record supplies colour and type but
    // still gets thickness 1.
    const int n = b != nullptr ? record->length : 0;
    if (n < 5) {
      out->Color[0] = out->Color[1] = out->Color[2] = 255;
    } else {
      out->Color[0] = b[2];
      out->Color[1] = b[3];
      out->Color[2] = b[4];
    }
    out->LineType = n > 5 ? b[5] : 1;
    out->LineThickness = n > 6 ? b[6] : 1;
  }
  if (flagNote && (NoValue(drawing, "LineSpacing") || NoValue(drawing, "OrientationReference") ||
                   NoValue(drawing, "AnchorLeaderDelta") || NoValue(drawing, "TextGlobalParameter"))) {
    return kTPSNoValue;
  }
  if (CC5SpecObject::FindAttribute(drawing, "LineSpacing") == nullptr) {
    out->LineSpacing = 0.0;
  } else {
    tps::FirstReal(drawing, "LineSpacing", &out->LineSpacing);
  }
  if (CC5SpecObject::FindAttribute(drawing, "OrientationReference") == nullptr) {
    out->OrientationReference = 0;
  } else {
    tps::FirstInt(drawing, "OrientationReference", &out->OrientationReference);
  }
  out->AnchorLeaderDelta = 0;
  if (const CC5SpecValDouble* delta = tps::Reals(drawing, "AnchorLeaderDelta")) {
    // Set only for exactly two values with the second strictly greater: (1.0, 2.5) gives 1, (2.0,
    // 2.0) gives 0.
    if (delta->GetCount() == 2 && CC5SpecValDouble::GetAt(delta, 1) > CC5SpecValDouble::GetAt(delta, 0)) {
      out->AnchorLeaderDelta = 1;
    }
  }
  out->FrameFlag = 1;
  out->DisplayMode = 0;
  std::int32_t box = 0;
  // Presence alone decides: once this attribute exists, the top byte of "TextGlobalParameter" no
  // longer sets DisplayMode, even if the value here is none of 1, 3 and 4.
  const bool hasBox = CC5SpecObject::FindAttribute(drawing, "DisplayModeTextBox") != nullptr;
  if (tps::FirstInt(drawing, "DisplayModeTextBox", &box)) {
    if (box == 1) out->DisplayMode = 0;
    if (box == 3) out->DisplayMode = 1;
    if (box == 4) out->DisplayMode = 2;
  }
  out->Justification = 1;
  std::int32_t v = 0;
  if (tps::FirstInt(drawing, "TextGlobalParameter", &v)) {
    // 255 is read as 0, which leaves Justification at 1 and clears FrameFlag.
    const std::uint32_t u = v != 255 ? static_cast<std::uint32_t>(v) : 0u;
    const unsigned b0 = u & 0xFF;
    const unsigned b3 = (u >> 24) & 0xFF;
    if (b0 == 1) out->Justification = 2;
    if (b0 == 3) out->Justification = 3;
    // FrameFlag survives only with bit 2 of the top byte set and bit 0 clear. For 0x44000003 the
    // top byte is 0x44, so FrameFlag stays 1, Justification becomes 3 and, without a text box
    // attribute, DisplayMode becomes 1.
    if ((b3 & 5) != 4) out->FrameFlag = 0;
    if (!hasBox) {
      const unsigned mode = b3 & 0x64;
      if (mode == 0x04) out->DisplayMode = 0;
      if (mode == 0x44) out->DisplayMode = 1;
      if (mode == 0x64) out->DisplayMode = 2;
    }
  }
  // Starting values, set before the four reads that can replace them.
  out->SubscriptOffset = 0.2772;
  out->SubscriptSize = 0.604;
  out->SuperscriptOffset = 0.725;
  out->SuperscriptSize = 0.604;
  tps::FirstReal(drawing, "SubOffset", &out->SubscriptOffset);
  tps::FirstReal(drawing, "SubSize", &out->SubscriptSize);
  tps::FirstReal(drawing, "SupOffset", &out->SuperscriptOffset);
  tps::FirstReal(drawing, "SupSize", &out->SuperscriptSize);
  return kTPSAnswered;
}

int CC5TPSTextInside::GetLeaderCount(std::int32_t* out) { return CC5TPSDrawingLeaderCount(m_drawing, out); }

int CC5TPSTextInside::GetLeader(CC5TPSLeader** out, int index) {
  return CC5TPSDrawingLeader(m_drawing, m_app, index, out);
}

int CC5TPSTextInside::GetView(CC5TPSShape** out) {
  *out = nullptr;
  // Both are tested first, after the output is cleared, so a failed call never leaves an old view
  // pointer with the caller.
  if (m_feature == nullptr || m_drawing == nullptr) return kTPSMissingObject;
  return CC5TPSDrawingView(m_drawing, m_app, m_context, out);
}

int CC5TPSTextInside::GetViewAxis(double out[9]) { return CC5TPSDrawingViewAxis(m_drawing, out); }

int CC5TPSTextInside::GetSurfaceCount(std::int32_t* out, int components) {
  *out = 0;
  if (m_feature == nullptr || m_app == nullptr) return kTPSMissingObject;
  // Only the value 1 selects components; any other value counts user surfaces.
  const int n = components == 1 ? m_app->CollectComponents() : m_app->CollectUserSurfaces(0);
  *out = n;
  // On kTPSAbsent the output holds -1, not 0, so it must not be used as a count.
  return n == -1 ? kTPSAbsent : kTPSAnswered;
}

int CC5TPSTextInside::GetSurface(int index, CC5UserSurface** out) {
  if (m_app == nullptr) {
    *out = nullptr;
    return kTPSAbsent;
  }
  return m_app->GetUserSurface(index, out, 0);
}

int CC5TPSTextInside::GetGeometry(int index, CC5Entity** out) {
  *out = nullptr;
  if (m_feature == nullptr) return kTPSMissingObject;
  return CC5TPSComponentGeometry(m_app, m_context.document, index, out);
}
