/*
 * Answers the queries on a weld symbol annotation from the drawing annotation linked to its
 * feature. Text comes from the "EncodedStrings" list through one shared decoder, while symbols and
 * modifiers come from the integer list "WeldingSymbols". That list has two layouts, and
 * "GlobalParameter" tells which one applies, so the symbol queries ask Extended() before they pick
 * a position. Most queries write a default first and then return a status; an index out of range
 * is answered normally with the default left in place. The staggered display queries read the
 * part's standards instead and apply only to the extended layout.
 */
#include "reader/annotations/CC5TPSWeldInside.h"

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
#include "reader/product/CC5PartStandards.h"
#include "reader/spec/CC5SpecProperty.h"

namespace {

constexpr const char* kWeldClassId = "3dccd85dccb211d394740004ac96129f";
// Family and code pairs that GetViewAxis checks: it reads the axis only if the owner chain has
// exactly these types.
constexpr int kDrawingFamily = 15;
constexpr int kDressUpCode = 13;
constexpr int kDrawingViewCode = 16;
constexpr int kAxisFamily = 12;
constexpr int kAxisCode = 11;
// GetFormattedString accepts indexes 0 to 14, while GetString and GetStringAttributes accept only
// 0 to 4.
constexpr int kEncodedStrings = 15;
constexpr int kDecodedStrings = 5;

// The drawing annotation of the feature's "AnnotBloc": its single link tag,
// tag 0 for another number of links, null without the block.
CC5SpecObject* ResolveDrawing(const CC5SpecObject* feature, const CC5SpecBlock* drawing) {
  CC5SpecDataBlock* annot = CC5SpecObject::FindDataBlock(feature, "AnnotBloc");
  if (annot == nullptr) return nullptr;
  const std::int32_t tag =
      CC5SpecDataBlock::GetLinkTagCount(annot) == 1 ? CC5SpecDataBlock::GetLinkTag(annot, 0) : 0;
  return CC5SpecBlock::GetFeatureById(drawing, tag);
}

// Integer list of the layout at position i, or false when the list is too short.
bool IntAt(const CC5SpecValInt* list, int i, std::int32_t* v) {
  // On false the output keeps the caller's value, so callers either return their default or set a
  // value themselves. A null list counts as too short.
  if (list == nullptr || i < 0 || i >= list->GetCount()) return false;
  *v = CC5SpecValInt::GetAt(list, i);
  return true;
}

}  // namespace

CC5TPSWeldInside::CC5TPSWeldInside(CC5SpecObject* feature, const CC5TPSContext& context)
    : m_feature(feature), m_context(context) {
  // The set feature is passed on here. If the allocation fails m_app is null, and the standards
  // queries then answer kTPSAbsent.
  m_app = new (std::nothrow) CC5TPSAppInside(feature, context.document, context.annotationContainer,
                                             context.drawingContainer, context.docProp, context.productContainer,
                                             context.productNode, context.setFeature);
  m_drawing = ResolveDrawing(feature, context.drawingContainer);
}

// Only m_app is owned; the feature and the drawing annotation are merely forgotten.
CC5TPSWeldInside::~CC5TPSWeldInside() {
  delete m_app;
  m_app = nullptr;
  m_feature = nullptr;
  m_drawing = nullptr;
}

int CC5TPSWeldInside::GetType(std::int32_t* out) {
  *out = m_type;
  return kTPSAnswered;
}

int CC5TPSWeldInside::GetName(char** out) { return CC5TPSNameFromClassId(m_feature, kWeldClassId, "WeldSymbol", out); }

int CC5TPSWeldInside::GetAssocPos(CC5TPSShape** out) { return CC5TPSAssociatedAnnotation(m_app, "AssocPos", out); }

int CC5TPSWeldInside::GetAssocOri(CC5TPSShape** out) { return CC5TPSAssociatedAnnotation(m_app, "AssocOri", out); }

int CC5TPSWeldInside::GetId(std::int32_t* out) { return CC5TPSFeatureId(m_feature, out); }

// Not supported for welds: the output is never written, so the caller must go by the status. The
// same holds for GetApplicationMode.
int CC5TPSWeldInside::GetLeaderStd(std::uint8_t* /*out*/) { return kTPSNotApplicable; }

int CC5TPSWeldInside::GetApplicationMode(CC5TPSAnnotApplicationMode** /*out*/) { return kTPSNotApplicable; }

int CC5TPSWeldInside::IsShown(std::int32_t* out) {
  if (m_drawing == nullptr) return kTPSMissingObject;
  *out = CC5SpecObject::IsShown(m_drawing);
  return kTPSAnswered;
}

// Decodes one entry of "EncodedStrings" into text, flags and style, and optionally hands out the
// undecoded copy. Pass null for flags or raw when they are not wanted. The caller frees text,
// flags and raw with free and deletes the style. It returns 0 when there is no string to decode
// and 1 otherwise, even if parsing failed and text is null.
int CC5TPSWeldInside::DecodeString(int index, char** text, char** flags, CC5TPSTextStyle** style, char** raw) {
  *text = nullptr;
  if (flags != nullptr) *flags = nullptr;
  if (raw != nullptr) *raw = nullptr;
  const CC5SpecValString* strings = tps::Strings(m_drawing, "EncodedStrings");
  if (strings == nullptr) return 0;
  char* copy = CC5SpecValString::GetCopyAt(strings, index);
  if (copy == nullptr) return 0;
  CC5RtfParser* parser = new (std::nothrow) CC5RtfParser;
  if (parser != nullptr) {
    char* flagged = parser->ParseWithStyle(copy, style, 1);
    if (flagged != nullptr) {
      const std::size_t n = std::strlen(flagged);
      // The flags are half of the interleaved bytes plus a terminator: 8 bytes hold 4 characters
      // and 4 flags, so 5 bytes are reserved.
      char* second = static_cast<char*>(std::malloc(n / 2 + 1));
      if (second != nullptr) {
        *text = CC5SplitAlternateBytes(flagged, second);
        // Flags without text would have nothing to describe, so both outputs end up null together.
        if (*text == nullptr) {
          std::free(second);
          second = nullptr;
        }
      }
      if (flags != nullptr) {
        *flags = second;
      } else {
        // The split always needs the second buffer, so it is freed here when the caller did not
        // ask for the flags.
        std::free(second);
      }
      std::free(flagged);
    }
    delete parser;
  }
  // The copy either passes to the caller or is freed here, also when the parser could not be
  // created.
  if (raw != nullptr) {
    *raw = copy;
  } else {
    std::free(copy);
  }
  return 1;
}

// Uses entry 0 of the encoded strings as the annotation's text. An unreadable string is no error:
// the status stays kTPSAnswered with null text.
int CC5TPSWeldInside::GetText(CC5TPSTextInfo* info, CC5TPSTextStyle** style) {
  *style = nullptr;
  if (m_drawing == nullptr || m_feature == nullptr) return kTPSMissingObject;
  // Runs only once both objects are known to exist, so a kTPSMissingObject answer leaves the old
  // contents of info alone.
  info->Release();
  info->PositionX = 0.0;
  info->PositionY = 0.0;
  info->BlocReal = 0.0;
  info->Angle = 0.0;
  info->WrappingWidth = 0.0;
  CC5SpecProperty* parallel = CC5SpecObject::FindProperty(m_feature, "TPSDisplayParallelOnScreen");
  info->ParallelToScreen = parallel != nullptr ? parallel->GetIntValue() : 0;
  CC5SpecDataBlock* annot = CC5SpecObject::FindDataBlock(m_feature, "AnnotBloc");
  if (CC5SpecDataBlock::GetRealCount(annot) > 0) info->BlocReal = CC5SpecDataBlock::GetReal(annot, 0);
  tps::FirstReal(m_drawing, "AnnPositionX", &info->PositionX);
  tps::FirstReal(m_drawing, "AnnPositionY", &info->PositionY);
  if (CC5SpecAttribute* angle = CC5SpecObject::FindAttribute(m_drawing, "AnnAngle")) {
    // An angle attribute without a value ends the query before any text is decoded. A missing
    // attribute just leaves the angle at 0.
    if (CC5SpecAttribute::GetValue(angle) == nullptr) return kTPSNoValue;
    tps::FirstReal(m_drawing, "AnnAngle", &info->Angle);
  }
  char* raw = nullptr;
  // The raw copy is requested because the formatted text below is built from the undecoded string.
  // From here on it must be freed on each way out.
  DecodeString(0, &info->Text, &info->Attributes, style, &raw);
  tps::FirstReal(m_drawing, "WrappingWidth", &info->WrappingWidth);
  double slant = 0.0;
  tps::FirstReal(m_drawing, "CharSlant", &slant);
  std::int32_t parameterFlag = 0;
  std::int32_t global = 0;
  // Bits 16 to 23 must hold exactly 1, as in 0x00010000; the whole value 255 is excluded.
  if (tps::FirstInt(m_drawing, "TextGlobalParameter", &global) && global != 255 &&
      ((static_cast<std::uint32_t>(global) >> 16) & 0xFF) == 1) {
    parameterFlag = 1;
  }
  // The style is null if the parser made none. It does not get these two values from the string,
  // so they are added here.
  if (*style != nullptr) {
    (*style)->Slant = slant;
    (*style)->ParameterFlag = parameterFlag;
  }
  if (raw != nullptr) {
    info->FormattedText = new (std::nothrow) CC5TPSFormattedTextInside(m_app, raw, slant, parameterFlag, 0);
    std::free(raw);
  }
  return kTPSAnswered;
}

int CC5TPSWeldInside::GetTextFrame(CC5TPSTextFrame* out) {
  out->AnchorUnits = 1;
  out->AnchorTens = 0;
  if (m_drawing == nullptr) return kTPSMissingObject;
  if (CC5SpecObject* frame = CC5SpecObject::GetAttributeObject(m_drawing, "GlobalTextFrame", 0)) {
    // If the frame exists without this attribute, FrameDescriptor keeps the caller's value.
    if (CC5SpecObject::FindAttribute(frame, "DescriptNo") != nullptr) {
      std::int32_t d = 0;
      tps::FirstInt(frame, "DescriptNo", &d);
      out->FrameDescriptor = d;
    }
  } else {
    out->FrameDescriptor = 0;
  }
  if (CC5SpecObject::FindAttribute(m_drawing, "AnchorPos") != nullptr) {
    std::int32_t v = 0;
    tps::FirstInt(m_drawing, "AnchorPos", &v);
    // Tens and units of one number: 23 gives 2 and 3. For negative values both parts truncate
    // toward zero, so -13 gives -1 and -3.
    out->AnchorTens = v / 10;
    out->AnchorUnits = v % 10;
  }
  if (CC5SpecProperty* line = CC5SpecObject::FindProperty(m_drawing, "VPLine")) {
    const CUtByteArray* record = CC5SpecProperty::GetData(line);
    const unsigned char* b = record != nullptr ? record->data : nullptr;
    // No data counts as length 0 and takes all the defaults. Colour needs 5 bytes, the line type a
    // sixth and the thickness a seventh, so a 6-byte record has its own colour and type but
    // thickness 1.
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
  if (CC5SpecObject::FindAttribute(m_drawing, "LineSpacing") == nullptr) {
    out->LineSpacing = 0.0;
  } else {
    tps::FirstReal(m_drawing, "LineSpacing", &out->LineSpacing);
  }
  if (CC5SpecObject::FindAttribute(m_drawing, "OrientationReference") == nullptr) {
    out->OrientationReference = 0;
  } else {
    tps::FirstInt(m_drawing, "OrientationReference", &out->OrientationReference);
  }
  out->AnchorLeaderDelta = 0;
  if (const CC5SpecValDouble* delta = tps::Reals(m_drawing, "AnchorLeaderDelta")) {
    // Exactly two values are needed, the second strictly greater than the first; equal values
    // leave 0.
    if (delta->GetCount() == 2 && CC5SpecValDouble::GetAt(delta, 1) > CC5SpecValDouble::GetAt(delta, 0)) {
      out->AnchorLeaderDelta = 1;
    }
  }
  out->FrameFlag = 1;
  out->Justification = 1;
  std::int32_t v = 0;
  if (tps::FirstInt(m_drawing, "TextGlobalParameter", &v)) {
    // 255 is treated as 0, so Justification stays 1 and the test on the top byte clears FrameFlag.
    const std::uint32_t u = v != 255 ? static_cast<std::uint32_t>(v) : 0u;
    const unsigned b0 = u & 0xFF;
    const unsigned b3 = (u >> 24) & 0xFF;
    if (v != 255) {
      if (b0 == 1) out->Justification = 2;
      if (b0 == 3) out->Justification = 3;
    }
    // FrameFlag stays 1 only if bit 2 of the top byte is set and bit 0 is clear: a top byte of
    // 0x04 keeps it, 0x05 clears it.
    if ((b3 & 5) != 4) out->FrameFlag = 0;
  }
  // Fixed values: for a weld no attribute is read for the display mode or for the sub- and
  // superscript fields.
  out->DisplayMode = 0;
  out->SubscriptOffset = 0.0;
  out->SubscriptSize = 0.0;
  out->SuperscriptOffset = 0.0;
  out->SuperscriptSize = 0.0;
  return kTPSAnswered;
}

int CC5TPSWeldInside::GetLeaderCount(std::int32_t* out) { return CC5TPSDrawingLeaderCount(m_drawing, out); }

int CC5TPSWeldInside::GetLeader(CC5TPSLeader** out, int index) {
  return CC5TPSDrawingLeader(m_drawing, m_app, index, out);
}

int CC5TPSWeldInside::GetView(CC5TPSShape** out) {
  *out = nullptr;
  if (m_feature == nullptr || m_drawing == nullptr) return kTPSMissingObject;
  return CC5TPSDrawingView(m_drawing, m_app, m_context, out);
}

// Climbs two owners from the drawing annotation, through the dress-up to the view, and reads the
// view's axis. A missing owner is kTPSMissingObject, but an owner or axis of another type is
// answered normally with the output at its reset value.
int CC5TPSWeldInside::GetViewAxis(WeldViewAxis* out) {
  *out = WeldViewAxis{};
  if (m_drawing == nullptr) return kTPSMissingObject;
  CC5SpecObject* dressUp = CC5SpecObject::GetOwner(m_drawing);
  if (dressUp == nullptr) return kTPSMissingObject;
  CC5SpecObject* view = CC5SpecObject::GetOwner(dressUp);
  if (view == nullptr) return kTPSMissingObject;
  if (!tps::IsOf(dressUp, kDrawingFamily, kDressUpCode) || !tps::IsOf(view, kDrawingFamily, kDrawingViewCode)) {
    return kTPSAnswered;
  }
  CC5SpecObject* axis = CC5SpecObject::GetAttributeObject(view, "AbsoluteAxis", 0);
  if (!tps::IsOf(axis, kAxisFamily, kAxisCode)) return kTPSAnswered;
  const CC5SpecValDouble* data = tps::Reals(axis, "DataBloc");
  if (data == nullptr) return kTPSAnswered;
  // Never reads more than the 9 values the output is filled with; with fewer, the remaining ones
  // keep their reset value.
  const int n = data->GetCount() < 9 ? data->GetCount() : 9;
  for (int i = 0; i < n; ++i) out->Values[i] = CC5SpecValDouble::GetAt(data, i);
  return kTPSAnswered;
}

// Keeps three failures apart: no drawing annotation, no such attribute, and an attribute from
// which no integer could be read. The callers pass this status on unchanged.
int CC5TPSWeldInside::FirstIntOf(const char* attribute, std::int32_t* v) {
  if (m_drawing == nullptr) return kTPSMissingObject;
  if (CC5SpecObject::FindAttribute(m_drawing, attribute) == nullptr) return kTPSMissingAttribute;
  return tps::FirstInt(m_drawing, attribute, v) ? kTPSAnswered : kTPSAbsent;
}

int CC5TPSWeldInside::GetIdentificationLineState1(std::int32_t* out) {
  *out = 0;
  std::int32_t v = 0;
  const int status = FirstIntOf("IdentificationLine", &v);
  // Set for odd values: 257 gives 1 and 256 gives 0.
  if (status == kTPSAnswered) *out = v % 2 != 0 ? 1 : 0;
  return status;
}

// Starts from 1, unlike the other two states, so a failed read also leaves 1.
int CC5TPSWeldInside::GetIdentificationLineState2(std::int32_t* out) {
  *out = 1;
  std::int32_t v = 0;
  const int status = FirstIntOf("IdentificationLine", &v);
  // Cleared for quotients 0 and 256: 255 and 65537 give 0, while 257 (quotient 1) and 65792
  // (quotient 257) give 1.
  if (status == kTPSAnswered && (v / 256 == 0 || v / 256 == 256)) *out = 0;
  return status;
}

int CC5TPSWeldInside::GetIdentificationLineState3(std::int32_t* out) {
  *out = 0;
  std::int32_t v = 0;
  const int status = FirstIntOf("IdentificationLine", &v);
  // True from 65536 upward, since 65536 / 256 is 256; 65535 still gives 0.
  if (status == kTPSAnswered && v / 256 >= 256) *out = 1;
  return status;
}

int CC5TPSWeldInside::GetAnchorLeaderSymbol1(std::int32_t* out) {
  *out = 0;
  std::int32_t v = 0;
  const int status = FirstIntOf("AnchorLeaderSymbol", &v);
  // The value 4 sets both this state and the one in GetAnchorLeaderSymbol2; 2 sets only this one
  // and 3 only the other.
  if (status == kTPSAnswered && (v == 2 || v == 4)) *out = 1;
  return status;
}

int CC5TPSWeldInside::GetAnchorLeaderSymbol2(std::int32_t* out) {
  *out = 0;
  std::int32_t v = 0;
  const int status = FirstIntOf("AnchorLeaderSymbol", &v);
  if (status == kTPSAnswered && (v == 3 || v == 4)) *out = 1;
  return status;
}

// Builds the formatted text straight from the stored string, without DecodeString. An index out of
// range or an empty entry gives a null output with kTPSAnswered, so the caller has to test the
// pointer as well as the status.
int CC5TPSWeldInside::GetFormattedString(int index, CC5TPSFormattedText** out) {
  *out = nullptr;
  if (m_drawing == nullptr) return kTPSMissingObject;
  if (CC5SpecObject::FindAttribute(m_drawing, "EncodedStrings") == nullptr) return kTPSMissingAttribute;
  if (index < 0 || index >= kEncodedStrings) return kTPSAnswered;
  const CC5SpecValString* strings = tps::Strings(m_drawing, "EncodedStrings");
  const char* raw = CC5SpecValString::GetAt(strings, index);
  if (raw == nullptr || raw[0] == 0) return kTPSAnswered;
  *out = new (std::nothrow) CC5TPSFormattedTextInside(m_app, raw, 0.0, 0, 0);
  return kTPSAnswered;
}

// Besides the text, the status carries information: kTPSWeldSymbolText means that at least one
// character is flagged '1'. The text is valid in that case too and must be freed by the caller.
int CC5TPSWeldInside::GetString(int index, char** out) {
  *out = nullptr;
  if (m_drawing == nullptr) return kTPSMissingObject;
  if (CC5SpecObject::FindAttribute(m_drawing, "EncodedStrings") == nullptr) return kTPSMissingAttribute;
  if (index < 0 || index >= kDecodedStrings) return kTPSAnswered;
  char* flags = nullptr;
  CC5TPSTextStyle* none = nullptr;
  DecodeString(index, out, &flags, &none, nullptr);
  // The decoder hands over ownership of the style, which is not needed here.
  delete none;
  const bool symbol = flags != nullptr && std::strchr(flags, '1') != nullptr;
  std::free(flags);
  return symbol ? kTPSWeldSymbolText : kTPSAnswered;
}

// The counterpart of GetString: it keeps the flags and frees the text. Flags that contain '1' do
// not change the status here.
int CC5TPSWeldInside::GetStringAttributes(int index, char** out) {
  *out = nullptr;
  if (m_drawing == nullptr) return kTPSMissingObject;
  if (CC5SpecObject::FindAttribute(m_drawing, "EncodedStrings") == nullptr) return kTPSMissingAttribute;
  if (index < 0 || index >= kDecodedStrings) return kTPSAnswered;
  char* text = nullptr;
  CC5TPSTextStyle* none = nullptr;
  DecodeString(index, &text, out, &none, nullptr);
  delete none;
  std::free(text);
  return kTPSAnswered;
}

// Drops the status of IsExtendedLayout, so a missing "GlobalParameter" counts as the plain layout.
bool CC5TPSWeldInside::Extended() {
  std::int32_t extended = 0;
  IsExtendedLayout(&extended);
  return extended == 1;
}

// kTPSAnswered does not guarantee a list: the attribute may exist without integers, so callers
// also test the pointer for null.
int CC5TPSWeldInside::Symbols(const CC5SpecValInt** list) {
  *list = nullptr;
  if (m_drawing == nullptr) return kTPSMissingObject;
  if (CC5SpecObject::FindAttribute(m_drawing, "WeldingSymbols") == nullptr) return kTPSMissingAttribute;
  *list = tps::Ints(m_drawing, "WeldingSymbols");
  return kTPSAnswered;
}

// Returns the symbol code if it lies in 0 to 33 and -1 for any other stored value, so 34 reads as
// -1. The output stays 0 when nothing is looked up, for instance for a symbolIndex outside 0 to 3.
int CC5TPSWeldInside::GetSymbol(std::int32_t* out, int symbolIndex) {
  *out = 0;
  const CC5SpecValInt* list = nullptr;
  const int status = Symbols(&list);
  if (status != kTPSAnswered || list == nullptr || symbolIndex < 0 || symbolIndex > 3) return status;
  std::int32_t v = 0;
  if (Extended()) {
    // The extended list has two groups of seven entries, the second starting at 7. Even indexes
    // address the first group and odd ones the second: symbolIndex 3 reads position 8, which is
    // position 1 of the second group.
    static constexpr int kAt[4] = {0, 7, 1, 8};
    // An index beyond the list reads as -1.
    if (!IntAt(list, kAt[symbolIndex], &v)) v = -1;
  } else {
    // The plain layout holds only two symbols, at positions 0 and 1. Indexes 2 and 3 and short
    // lists leave the output at 0, not -1.
    if (symbolIndex > 1 || !IntAt(list, symbolIndex, &v)) return kTPSAnswered;
  }
  *out = v >= 0 && v <= 33 ? v : -1;
  return kTPSAnswered;
}

// Uses the same index order as GetSymbol, so one symbolIndex names a symbol and its modifier.
// Values outside 0 to 5 become 0.
int CC5TPSWeldInside::GetSymbolModifier(std::int32_t* out, int symbolIndex) {
  *out = 0;
  const CC5SpecValInt* list = nullptr;
  const int status = Symbols(&list);
  if (status != kTPSAnswered || list == nullptr || symbolIndex < 0 || symbolIndex > 3) return status;
  std::int32_t v = 0;
  if (Extended()) {
    // Three positions after the matching symbol in each group: the symbol at 7 has its modifier at
    // 10.
    static constexpr int kAt[4] = {3, 10, 4, 11};
    if (list->GetCount() <= 3 || !IntAt(list, kAt[symbolIndex], &v)) return kTPSAnswered;
  } else {
    if (symbolIndex > 1 || !IntAt(list, 2 + symbolIndex, &v)) return kTPSAnswered;
    // Plain entries pack two values. An entry of 515 is 2 * 256 + 3: the modifier here is 3, and
    // GetSideModifier reads the 2 from the same entry.
    v %= 256;
  }
  *out = v >= 0 && v <= 5 ? v : 0;
  return kTPSAnswered;
}

int CC5TPSWeldInside::GetSideModifier(std::int32_t* out, int side) {
  *out = 0;
  const CC5SpecValInt* list = nullptr;
  const int status = Symbols(&list);
  if (status != kTPSAnswered || list == nullptr || side < 0 || side > 1) return status;
  std::int32_t v = 0;
  if (Extended()) {
    // The last entry of each group of seven, 6 for side 0 and 13 for side 1.
    if (!IntAt(list, side == 0 ? 6 : 13, &v)) return kTPSAnswered;
  } else {
    if (!IntAt(list, 2 + side, &v)) return kTPSAnswered;
    // The upper part of the entry whose lower part GetSymbolModifier reads. Results outside 0 to 7
    // become 0 below.
    v /= 256;
  }
  *out = v >= 0 && v <= 7 ? v : 0;
  return kTPSAnswered;
}

int CC5TPSWeldInside::GetStaggered(std::int32_t* out) {
  *out = 0;
  if (m_drawing == nullptr) return kTPSMissingObject;
  if (CC5SpecObject::FindAttribute(m_drawing, "IsStaggered") == nullptr) return kTPSMissingAttribute;
  const CC5SpecValInt* v = tps::Ints(m_drawing, "IsStaggered");
  // Only a list of exactly one integer is used; otherwise the output stays 0 although the status
  // is kTPSAnswered.
  if (v != nullptr && v->GetCount() == 1) *out = CC5SpecValInt::GetAt(v, 0);
  return kTPSAnswered;
}

// Looks a key up in the standards reached through m_app. Null covers each missing link: no helper,
// no standards, no block, or no value for the key. The list is not freed by the callers.
const StdValueList* CC5TPSWeldInside::StandardValue(const char* key) {
  CC5PartStandards* standards = m_app != nullptr ? m_app->GetStandardsBlock() : nullptr;
  CC5StdBlock* block = standards != nullptr ? standards->GetBlock() : nullptr;
  if (block == nullptr) return nullptr;
  // Starts as null because the result of the lookup is judged by this pointer alone.
  CC5StdVAL* value = nullptr;
  block->FindStandardValue(key, value);
  return value != nullptr ? value->GetValueList() : nullptr;
}

// Answers 1 for "Usual" and 2 for "Alternative". An entry of another type, count or text leaves -1
// with kTPSAnswered, so -1 has to be handled even on success.
int CC5TPSWeldInside::GetStaggeredDisplay(std::int32_t* out) {
  *out = -1;
  if (m_app == nullptr) return kTPSAbsent;
  // Tested before the standards are searched, so a plain weld gets kTPSNotApplicable whether or
  // not the standards hold the key.
  if (!Extended()) return kTPSNotApplicable;
  const StdValueList* list = StandardValue("Annotation.Welding.WeldingStaggeredDisplay");
  if (list == nullptr) return kTPSAbsent;
  if (list->type == 17 && list->GetCount() == 1) {
    const char* text = StdTextRecord::GetText(list->items[0].text);
    if (tps::SameText(text, "Usual")) *out = 1;
    if (tps::SameText(text, "Alternative")) *out = 2;
  }
  return kTPSAnswered;
}

int CC5TPSWeldInside::GetStaggeredDisplayOffset(double* out) {
  if (m_app == nullptr) return kTPSAbsent;
  if (!Extended()) return kTPSNotApplicable;
  const StdValueList* list = StandardValue("Annotation.Welding.WeldingStaggeredDisplayOffset");
  if (list == nullptr) return kTPSAbsent;
  // The only write to the output: in all other cases the caller's value stays, even with
  // kTPSAnswered.
  if (list->type == 7 && list->GetCount() == 1) *out = list->items[0].d;
  return kTPSAnswered;
}

int CC5TPSWeldInside::IsExtendedLayout(std::int32_t* out) {
  *out = 0;
  if (m_drawing == nullptr) return kTPSMissingObject;
  if (CC5SpecObject::FindAttribute(m_drawing, "GlobalParameter") == nullptr) return kTPSMissingAttribute;
  const CC5SpecValInt* v = tps::Ints(m_drawing, "GlobalParameter");
  if (v != nullptr && v->GetCount() == 1) {
    // Compares bits 2 to 9 of the value with 21 and 22. 84 to 87 give 21 and 88 to 91 give 22;
    // bits above these are ignored, so 1024 + 84 also counts as extended.
    const auto bits = static_cast<std::int8_t>((static_cast<std::uint32_t>(CC5SpecValInt::GetAt(v, 0)) >> 2) & 0xFF);
    if (bits == 21 || bits == 22) *out = 1;
  }
  return kTPSAnswered;
}

// The caller owns the new object; null means there was no memory for it.
CC5TPSShape* CC5TPSMakeWeld(CC5SpecObject* feature, const CC5TPSContext& context) {
  return new (std::nothrow) CC5TPSWeldInside(feature, context);
}
