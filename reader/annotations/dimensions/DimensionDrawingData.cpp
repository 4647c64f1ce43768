// The drawing data of a linear dimension: the named data blocks of its
// dimension, lines and value objects, read index by index into the records,
// each read only when its block holds enough values.
#include <cstdlib>
#include <cstring>

#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSProjectedViewInside.h"
#include "reader/annotations/TPSAttributes.h"
#include "reader/annotations/dimensions/CC5TPSDimensionInside.h"
#include "reader/file/CC5DataBlock.h"

namespace {

using B = CC5SpecDataBlock;

CC5SpecDataBlock* Find(const CC5SpecObject* o, const char* name) { return CC5SpecObject::FindDataBlock(o, name); }

// Colour of integer i: code 255 is no colour (zeros); otherwise bytes 3, 2, 1
// of raw tag i, and -1 where the block keeps no raw tag for it.
void ReadColor(const CC5SpecDataBlock* b, int i, std::int32_t out[3]) {
  if (B::GetInt(b, i) == 255) {
    out[0] = out[1] = out[2] = 0;
    return;
  }
  const unsigned char* tag = B::GetRawTag(b, i);
  if (tag == nullptr) {
    out[0] = out[1] = out[2] = -1;
    return;
  }
  // The order is reversed and byte 0 is skipped: a tag of 9, 10, 20, 30 gives 30, 20, 10.
  out[0] = tag[3];
  out[1] = tag[2];
  out[2] = tag[1];
}

// A new array of n entries with copies of the block's first strings (null
// for empty or missing ones); null without memory.
char** CopyStrings(const CC5SpecDataBlock* b, int n) {
  // The zeroed memory makes every entry without a string null: with n = 2 and a single string "A"
  // the result is a copy of "A" and then null.
  auto** texts = static_cast<char**>(std::calloc(static_cast<std::size_t>(n), sizeof(char*)));
  if (texts == nullptr) return nullptr;
  const int count = B::GetStringCount(b);
  for (int i = 0; i < n && i < count; ++i) {
    const char* s = B::GetString(b, i);
    if (s != nullptr && s[0] != '\0') texts[i] = CC5TPSCopyText(s);
  }
  return texts;
}

// The value position code of "DimStyle" integers 6 and 7.
int PositionCode(std::int32_t a, std::int32_t b) {
  // The codes do not follow the order of the inputs: 1, 1 gives 1 while 1, 2 gives 0. A pair
  // outside the four known ones gives -1.
  if (a == 1 && b == 1) return 1;
  if (a == 1 && b == 2) return 0;
  if (a == 2 && b == 1) return 2;
  if (a == 2 && b == 2) return 3;
  return -1;
}

// The caller must first check that the block holds at least eight integers, as index 7 is read
// here. The old style flag needs position 2, so integers 6 and 7 must be 2 and 1, and an integer 0
// below 51401: 51400 sets it, 51401 does not.
void ReadPositionAndStyle(const CC5SpecDataBlock* style, std::int32_t* position, std::int32_t* oldStyle) {
  *position = PositionCode(B::GetInt(style, 6), B::GetInt(style, 7));
  *oldStyle = *position == 2 && B::GetInt(style, 0) < 51401 ? 1 : 0;
}

// Integer 4 of a value block remapped by its integer 3.
std::int32_t RemapCode4(std::int32_t code3, std::int32_t v) {
  // The first group folds every value into 1 or 2, so both 2 and 3 become 1. The second group
  // swaps 1 and 3 and keeps the rest. With code3 = 6 a 3 turns into 1, with code3 = 4 a 1 turns
  // into 2.
  switch (code3) {
    case 4:
    case 14:
    case 21:
      return v == 1 ? 2 : 1;
    case 6:
    case 7:
    case 8:
    case 13:
      return v == 1 ? 3 : v == 3 ? 1 : v;
    default:
      return v;
  }
}

}  // namespace

// Shared by the main and dual queries, which differ in the block name. Defaults are written first
// and replaced when a block is long enough, so an answered status does not mean that every field
// was read. Texts is assigned without a look at its old value, which is why the callers release
// the record beforehand.
int CC5TPSLinearDimensionInside::ReadValueBlock(DimensionValueInfo* out, const char* name) {
  out->LastRealScaled = 100.0;
  out->Real2Scaled = 20.0;
  out->Color[0] = out->Color[1] = out->Color[2] = 0;
  out->ScoringMode1 = 0;
  out->ScoringMode2 = 0;
  out->ScoringMode3 = 0;
  std::free(out->FirstText);
  out->FirstText = nullptr;
  tps::FirstReal(m_common.drawing, "AnnPositionX", &out->PositionX);
  tps::FirstReal(m_common.drawing, "AnnPositionY", &out->PositionY);
  // The defaults and the annotation position are already in the record here, even though the
  // answer is kTPSAbsent.
  if (m_value == nullptr || m_lines == nullptr) return kTPSAbsent;
  CC5SpecDataBlock* b = Find(m_value, name);
  if (B::GetIntCount(b) >= 5) {
    out->Code2 = B::GetInt(b, 2);
    out->Code3 = B::GetInt(b, 3);
    // Code3 has to be stored before this line, because it selects the remapping of integer 4.
    out->Code4 = RemapCode4(out->Code3, B::GetInt(b, 4));
    ReadColor(b, 0, out->Color);
  }
  const int reals = B::GetRealCount(b);
  if (reals >= 4) {
    out->Real0 = B::GetReal(b, 0);
    out->Real1 = B::GetReal(b, 1);
    const double r2 = B::GetReal(b, 2);
    // Zero stands for no value and keeps the default of 20; a stored 0.8 becomes 80.
    if (r2 != 0.0) out->Real2Scaled = 100.0 * r2;
    // The position of this real depends on the block length: index 3 with four reals, index 5 with
    // six. A zero keeps the default of 100.
    const double last = B::GetReal(b, reals - 1);
    if (last != 0.0) out->LastRealScaled = 100.0 * last;
  }
  if (B::GetStringCount(b) >= 1) {
    out->Texts = CopyStrings(b, DimensionValueInfo::kTextCount);
    const char* first = B::GetString(b, 0);
    // FirstText gets a copy of its own instead of sharing the first entry of Texts, so each can be
    // freed separately.
    if (first != nullptr && first[0] != '\0') out->FirstText = CC5TPSCopyText(first);
  }
  CC5SpecDataBlock* style = Find(m_value, "DimValStyle");
  if (B::GetIntCount(style) >= 12) {
    // At most one of the three flags is set; any other code leaves all of them at 0.
    const std::int32_t scoring = B::GetInt(style, 1);
    if (scoring == 1) out->ScoringMode1 = 1;
    if (scoring == 2) out->ScoringMode2 = 1;
    if (scoring == 3) out->ScoringMode3 = 1;
    out->StyleCode10 = B::GetInt(style, 10);
    out->StyleCode11 = B::GetInt(style, 11);
    out->StyleCode6 = B::GetInt(style, 6);
    out->StyleCode7 = B::GetInt(style, 7);
    out->StyleCode8 = B::GetInt(style, 8);
  }
  CC5SpecDataBlock* math = Find(m_lines, "DimMath");
  // This real comes from the lines object and not from the value object, which is why both must be
  // present for this method.
  if (B::GetRealCount(math) >= 13) out->LineReal12 = B::GetReal(math, 12);
  return kTPSAnswered;
}

int CC5TPSLinearDimensionInside::GetMainValue(DimensionValueInfo* out) {
  out->Release();
  // Real0 stays at -1 when the block holds fewer than four reals.
  out->Real0 = -1.0;
  return ReadValueBlock(out, "DimValCompMain");
}

int CC5TPSLinearDimensionInside::GetDualValue(DimensionValueInfo* out) {
  out->Release();
  out->Real0 = -1.0;
  return ReadValueBlock(out, "DimValCompDual");
}

// Collects what the placement needs from two objects: position and style code from the dimension,
// offsets from the value. Each part keeps its default when its block is too short, and no status
// tells the caller.
void CC5TPSLinearDimensionInside::ReadValuePosition(std::int32_t* position, std::int32_t* oldStyle,
                                                    double offsets[2], std::int32_t* styleCode) const {
  *position = -1;
  *oldStyle = 0;
  *styleCode = 0;
  // Marks the offsets as unset, since 0 would be a legitimate stored offset.
  offsets[0] = offsets[1] = kDimUnset;
  CC5SpecDataBlock* style = Find(m_dimension, "DimStyle");
  if (B::GetIntCount(style) >= 8) {
    *styleCode = B::GetInt(style, 1);
    ReadPositionAndStyle(style, position, oldStyle);
  }
  CC5SpecDataBlock* inst = Find(m_value, "DimValInst");
  if (B::GetIntCount(inst) >= 3 && B::GetRealCount(inst) >= 3) {
    offsets[0] = B::GetReal(inst, 1);
    offsets[1] = B::GetReal(inst, 2);
  }
}

// Layout is not among the fields given a starting value here, so the callers in this code set it
// to 0 before the call and then ignore the status. The annotation angle is required: without it
// nothing of the value object is read.
int CC5TPSLinearDimensionInside::GetValueLayout(DimensionValueLayout* out) {
  out->Release();
  out->Position = -1;
  out->TextCount = -1;
  out->Angle = 0.0;
  out->OldStyle = 0;
  CC5SpecObject* drawing = m_common.drawing;
  if (drawing == nullptr || CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(drawing, "AnnAngle")) == nullptr) {
    return kTPSMissingObject;
  }
  tps::FirstReal(drawing, "AnnAngle", &out->Angle);
  if (m_value == nullptr) return kTPSAbsent;
  CC5SpecDataBlock* valueStyle = Find(m_value, "DimValStyle");
  if (B::GetIntCount(valueStyle) >= 12) {
    out->Code4 = B::GetInt(valueStyle, 4);
    out->Layout = B::GetInt(valueStyle, 5);
    // A "DimCumul" block overrides integer 5, whatever it holds. Layout 3 is the value the
    // extension line rules test for.
    if (Find(m_dimension, "DimCumul") != nullptr) out->Layout = 3;
  }
  CC5SpecDataBlock* style = Find(m_dimension, "DimStyle");
  if (B::GetIntCount(style) >= 8) ReadPositionAndStyle(style, &out->Position, &out->OldStyle);
  CC5SpecDataBlock* inst = Find(m_value, "DimValInst");
  // TextCount stays -1 here, which keeps an unreadable count apart from the 0 of a value without
  // text.
  if (B::GetIntCount(inst) < 3) return kTPSAnswered;
  if (B::GetRealCount(inst) >= 3) {
    out->OffsetA = B::GetReal(inst, 1);
    out->OffsetB = B::GetReal(inst, 2);
  }
  const std::int32_t code = B::GetInt(inst, 2);
  if (code == 0) out->TextCount = 0;
  // Codes 1 and 2 both report one text, yet the array has two entries, and either may be null. Any
  // other code except 0 leaves TextCount at -1.
  if (code == 1 || code == 2) {
    out->TextCount = 1;
    out->Texts = CopyStrings(inst, 2);
  }
  return kTPSAnswered;
}

int CC5TPSLinearDimensionInside::GetValueMode(std::int32_t* out) {
  *out = -1;
  if (m_value == nullptr) return kTPSAbsent;
  CC5SpecDataBlock* style = Find(m_value, "DimValStyle");
  // A short block and a mode outside 0 to 3 are both answered with -1, so the status alone does
  // not show that a mode was found.
  if (B::GetIntCount(style) < 12) return kTPSAnswered;
  const std::int32_t mode = B::GetInt(style, 9);
  *out = mode >= 0 && mode <= 3 ? mode : -1;
  return kTPSAnswered;
}

int CC5TPSLinearDimensionInside::ReadToleranceBlock(DimensionToleranceInfo* out, const char* name) {
  if (m_value == nullptr) return kTPSAbsent;
  CC5SpecDataBlock* b = Find(m_value, name);
  // A format below 1 means that there is no tolerance. That is a valid answer, with Present left
  // at the 0 set by the callers.
  if (B::GetIntCount(b) < 4 || B::GetInt(b, 3) < 1) return kTPSAnswered;
  out->Format = B::GetInt(b, 3);
  out->Present = 1;
  // Formats count from 1 and the index from 0: format 4 gives index 3.
  out->FormatIndex = out->Format - 1;
  const int reals = B::GetRealCount(b);
  // With a single real the second value keeps the 0 set by the callers.
  for (int i = 0; i < 2 && i < reals; ++i) out->Values[i] = B::GetReal(b, i);
  out->Texts = CopyStrings(b, 2);
  return kTPSAnswered;
}

int CC5TPSLinearDimensionInside::GetMainTolerance(DimensionToleranceInfo* out) {
  // The record is reset to "no tolerance" before reading, because ReadToleranceBlock writes
  // nothing when the block is missing or has no format.
  out->Release();
  out->Present = 0;
  out->Values[0] = out->Values[1] = 0.0;
  out->Format = 0;
  out->FormatIndex = -1;
  return ReadToleranceBlock(out, "DimTolMain");
}

int CC5TPSLinearDimensionInside::GetDualTolerance(DimensionToleranceInfo* out) {
  out->Release();
  out->Present = 0;
  out->Values[0] = out->Values[1] = 0.0;
  out->Format = 0;
  return ReadToleranceBlock(out, "DimTolDual");
}

int CC5TPSLinearDimensionInside::IsOneSided(std::int32_t* out) {
  // Out is left untouched on this path, so callers that ignore the status must initialise their
  // variable, as GetExtensionLines and GatherPlacementContext do.
  if (m_dimension == nullptr) return kTPSMissingObject;
  *out = 0;
  CC5SpecDataBlock* style = Find(m_dimension, "DimStyle");
  if (B::GetIntCount(style) >= 8 && B::GetInt(style, 5) == 1) *out = 1;
  return kTPSAnswered;
}

int CC5TPSLinearDimensionInside::GetDimensionStyleCode(std::int32_t* out) {
  if (m_dimension == nullptr) return kTPSMissingObject;
  *out = 0;
  CC5SpecDataBlock* style = Find(m_dimension, "DimStyle");
  if (B::GetIntCount(style) < 2) return kTPSAbsent;
  const std::int32_t code = B::GetInt(style, 1);
  // Codes outside 0 to 7 leave out at 0, which is also a valid code; the status tells the two
  // apart.
  if (code < 0 || code > 7) return kTPSAbsent;
  *out = code;
  return kTPSAnswered;
}

int CC5TPSLinearDimensionInside::GetDimensionLineMode(std::int32_t* out) {
  *out = 0;
  if (m_lines == nullptr) return kTPSMissingObject;
  CC5SpecDataBlock* line = Find(m_lines, "DimLine");
  if (line == nullptr) return kTPSMissingAttribute;
  if (B::GetIntCount(line) < 16) return kTPSAbsent;
  *out = B::GetInt(line, 15);
  return kTPSAnswered;
}

int CC5TPSLinearDimensionInside::GetShortLine(std::uint8_t* flag, DimensionShortLineInfo* out) {
  *flag = 0;
  *out = DimensionShortLineInfo{};
  CC5SpecDataBlock* line = Find(m_lines, "DimLine");
  if (line == nullptr) return kTPSMissingAttribute;
  // Integer 14 switches the short line on. When it is 0 the answer is complete, with flag 0 and a
  // default record.
  if (B::GetIntCount(line) < 15 || B::GetInt(line, 14) == 0) return kTPSAnswered;
  CC5SpecDataBlock* s = Find(m_lines, "FShortLine");
  if (s == nullptr) return kTPSMissingAttribute;
  *flag = 1;
  // From here on the flag is already 1, so kTPSAbsent can come with a partly filled record: with
  // enough integers but fewer than five reals, the codes are set and the reals keep their
  // defaults.
  if (B::GetIntCount(s) < 3) return kTPSAbsent;
  out->Code0 = B::GetInt(s, 0);
  out->Code1 = B::GetInt(s, 1);
  out->Code2 = B::GetInt(s, 2);
  if (B::GetRealCount(s) < 5) return kTPSAbsent;
  out->Real0 = B::GetReal(s, 0);
  out->Real2 = B::GetReal(s, 2);
  out->Real1 = B::GetReal(s, 1);
  out->Real3 = B::GetReal(s, 3);
  out->Real4 = B::GetReal(s, 4);
  return kTPSAnswered;
}

// Works in two stages: it copies the stored colours, codes, funnel and points, then derives from
// the dimension type, layout, sidedness and drawing standard which of the two lines is shown.
// FirstPresent and SecondPresent are stored data, FirstShown and SecondShown the derived result.
int CC5TPSLinearDimensionInside::GetExtensionLines(ExtensionLineInfo* out) {
  out->Color[0] = out->Color[1] = out->Color[2] = -1;
  out->HasFunnel = 0;
  out->FunnelInside = 0;
  out->FirstShown = 1;
  out->SecondShown = 1;
  out->FirstPresent = 1;
  out->SecondPresent = 1;
  if (m_common.drawing == nullptr) return kTPSMissingObject;
  if (m_lines == nullptr) return kTPSAbsent;
  CC5SpecDataBlock* ext = Find(m_lines, "ExtensionLine");
  if (B::GetIntCount(ext) >= 8) {
    ReadColor(ext, 0, out->Color);
    out->FirstCode = B::GetInt(ext, 6);
    out->SecondCode = B::GetInt(ext, 7);
    if (B::GetInt(ext, 5) == 1) {
      // Set from "ExtensionLine" alone; if the "Funnel" block is missing or short, the flag
      // remains and the funnel values keep what they held.
      out->HasFunnel = 1;
      CC5SpecDataBlock* funnel = Find(m_lines, "Funnel");
      if (B::GetRealCount(funnel) >= 3) {
        out->FunnelReal1 = B::GetReal(funnel, 1);
        out->FunnelReal0 = B::GetReal(funnel, 0);
        out->FunnelLength = B::GetReal(funnel, 2);
      }
      if (B::GetIntCount(funnel) >= 2) {
        out->FunnelInside = B::GetInt(funnel, 0) == 1 ? 1 : 0;
        out->FunnelMode = B::GetInt(funnel, 1);
      }
    }
  }
  if (B::GetRealCount(ext) >= 7) {
    out->Real0 = B::GetReal(ext, 0);
    // The stored order is interleaved: reals 5 and 3 belong to the first line, 6 and 4 to the
    // second.
    out->FirstReals[0] = B::GetReal(ext, 5);
    out->FirstReals[1] = B::GetReal(ext, 3);
    out->SecondReals[0] = B::GetReal(ext, 6);
    out->SecondReals[1] = B::GetReal(ext, 4);
    // The eighth real is optional, and a block of exactly seven gives 0.
    out->Real7 = B::GetRealCount(ext) >= 8 ? B::GetReal(ext, 7) : 0.0;
  }
  CC5SpecDataBlock* math = Find(m_lines, "DimMath");
  if (B::GetRealCount(math) >= 13) {
    out->FirstMathPoint[0] = B::GetReal(math, 0);
    out->FirstMathPoint[1] = B::GetReal(math, 1);
    out->SecondMathPoint[0] = B::GetReal(math, 2);
    out->SecondMathPoint[1] = B::GetReal(math, 3);
  }
  if (B::GetIntCount(math) >= 2) {
    out->FirstPresent = B::GetInt(math, 0);
    out->SecondPresent = B::GetInt(math, 1);
  }
  // Which extension lines the dimension type shows.
  const int t = DimensionTypeOrDefault();
  DimensionValueLayout layout;
  // Needed because GetValueLayout can return before it writes Layout, and its status is not
  // checked here.
  layout.Layout = 0;
  GetValueLayout(&layout);
  const int L = layout.Layout;
  std::int32_t S = 0;
  IsOneSided(&S);
  const int K = GetStandardIndex();
  std::int32_t C = -1;
  GetDimInstSubtype(&C);
  const int A = m_angleSector;
  // Indexes 0 to 2 share one rule; the fallback index 4 of an unknown standard is not among them.
  const bool ansi = K == 0 || K == 1 || K == 2;
  out->FirstShown = 1;
  out->SecondShown = 1;
  // At most one line is hidden by these rules, and types not listed show both.
  switch (t) {
    // The angle sector picks the line to hide: sectors 1, 3, 4 and 6 hide the second, any other
    // hides the first. With S = 1, L = 0 and A = 3 the second line goes; with A = 2 the first.
    // With S = 0 and L = 3 under standard 4 neither branch applies and both stay. One-sided with
    // layout 3 hides the first whatever the sector.
    case 4:
      if (S == 1 && L == 3) {
        out->FirstShown = 0;
      } else if ((S == 1 && L != 3) || (S == 0 && L == 3 && ansi)) {
        if (A != 1 && A != 3 && A != 4 && A != 6) {
          out->FirstShown = 0;
        } else {
          out->SecondShown = 0;
        }
      }
      break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 23:
      out->FirstShown = 0;
      break;
    case 9:
      // C is -1 when the block has no subtype, so the first line then stays visible, as it does
      // for subtype 0.
      if (C > 0) out->FirstShown = 0;
      break;
    case 0:
      // The same conditions as for type 4, but the sector plays no part and it is the first line
      // that goes.
      if ((L == 3 && ansi) || S == 1) out->FirstShown = 0;
      break;
    case 10:
    case 11:
    case 12:
      if (S == 1) out->FirstShown = 0;
      break;
    default:
      break;
  }
  return kTPSAnswered;
}

// Fills the record from the lines object and, in parallel, the input for the placement, which it
// runs last. The early returns leave a record with defaults and whatever was read until then.
int CC5TPSLinearDimensionInside::GetDimensionLine(DimensionLineInfo* out) {
  out->FirstEndCode = -1;
  out->SecondEndCode = -1;
  for (int i = 0; i < 3; ++i) out->LineColor[i] = out->FirstEndColor[i] = out->SecondEndColor[i] = -1;
  out->PlacementMode = 0;
  out->AngleSector = m_angleSector;
  out->FixedTextAngle = 0.0;
  out->SubCode = -1;
  if (m_common.drawing == nullptr) return kTPSMissingObject;
  // Read before the lines object is checked, so SubCode is available even when the answer is
  // kTPSAbsent.
  GetDimInstSubtype(&out->SubCode);
  if (m_lines == nullptr) return kTPSAbsent;
  DimensionPlacementInput in;
  CC5SpecDataBlock* math = Find(m_lines, "DimMath");
  // The points go both to the record and to the placement input, so that the two always work on
  // the same coordinates.
  if (B::GetRealCount(math) >= 13) {
    out->FirstPoint[0] = in.P1.x = B::GetReal(math, 6);
    out->FirstPoint[1] = in.P1.y = B::GetReal(math, 7);
    out->SecondPoint[0] = in.P2.x = B::GetReal(math, 8);
    out->SecondPoint[1] = in.P2.y = B::GetReal(math, 9);
    out->Centre[0] = in.C.x = B::GetReal(math, 10);
    out->Centre[1] = in.C.y = B::GetReal(math, 11);
    in.M = B::GetReal(math, 12);
  }
  CC5SpecDataBlock* line = Find(m_lines, "DimLine");
  // The answer counts as given, but the record has just the points, the sector and the subtype:
  // the placement does not run, and its result fields are not written.
  if (B::GetIntCount(line) < 17) return kTPSAnswered;
  out->FirstEndKind = B::GetInt(line, 0);
  ReadColor(line, 1, out->FirstEndColor);
  out->SecondEndKind = B::GetInt(line, 2);
  ReadColor(line, 3, out->SecondEndColor);
  ReadColor(line, 4, out->LineColor);
  // One code describes both ends: 0 to 2 give them the same code, 3 gives 1 and 2, and 4 the
  // reverse. Any other value keeps -1 for both.
  switch (B::GetInt(line, 13)) {
    case 0:
      out->FirstEndCode = 0, out->SecondEndCode = 0;
      break;
    case 1:
      out->FirstEndCode = 1, out->SecondEndCode = 1;
      break;
    case 2:
      out->FirstEndCode = 2, out->SecondEndCode = 2;
      break;
    case 3:
      out->FirstEndCode = 1, out->SecondEndCode = 2;
      break;
    case 4:
      out->FirstEndCode = 2, out->SecondEndCode = 1;
      break;
    default:
      break;
  }
  out->PlacementMode = B::GetInt(line, 10);
  out->OrientationMode = B::GetInt(line, 11);
  out->OrientationReference = B::GetInt(line, 12);
  out->LineCode9 = B::GetInt(line, 9);
  const int reals = B::GetRealCount(line);
  if (reals >= 6) {
    out->FirstEndReal = B::GetReal(line, 0);
    out->SecondEndReal = B::GetReal(line, 1);
    out->LineReal2 = B::GetReal(line, 2);
    out->FixedTextAngle = B::GetReal(line, 3);
    // Six reals are enough for the block to be read; the base angle is the seventh and counts as 0
    // without it.
    out->BaseAngle = reals >= 7 ? B::GetReal(line, 6) : 0.0;
    in.R5 = B::GetReal(line, 5);
    if (reals > 7) in.R7 = B::GetReal(line, 7);
  }
  in.side = B::GetInt(line, 8);
  // These inputs are taken from the record, so they must follow the reads above; with fewer than
  // six reals FixedTextAngle is still the 0 set at the start.
  in.mode = out->PlacementMode;
  in.Ref = out->OrientationReference;
  in.Ori = out->OrientationMode;
  in.Sub = out->SubCode;
  in.B0 = out->BaseAngle;
  in.F = out->FixedTextAngle;
  in.t = DimensionTypeOrDefault();
  DimensionPlacementContext ctx;
  GatherPlacementContext(&ctx);
  ComputeValuePlacement(in, ctx, out);
  return kTPSAnswered;
}

// Gathers values from the other queries and ignores most statuses, relying on defaults set before
// each call. GetExtensionLines asks for layout, sidedness and standard again on its own; the
// standard index is cached, so its container is searched just once.
void CC5TPSLinearDimensionInside::GatherPlacementContext(DimensionPlacementContext* ctx) {
  ctx->K = GetStandardIndex();
  {
    DimensionValueLayout layout;
    layout.Layout = 0;
    GetValueLayout(&layout);
    ctx->L = layout.Layout;
    ctx->layoutPosition = layout.Position;
  }
  GetExtensionLines(&ctx->EL);
  std::int32_t s = 0;
  IsOneSided(&s);
  ctx->S = s;
  CC5TPSShape* view = nullptr;
  if (GetView(&view) == kTPSAnswered && view != nullptr) {
    std::int32_t type = -1;
    view->GetType(&type);
    // The ratio is taken only from a projected view whose type is kTPSView; otherwise the scale
    // keeps its initial value.
    if (auto* projected = dynamic_cast<CC5TPSProjectedView*>(view); projected != nullptr && type == kTPSView) {
      projected->GetDisplayRatio(&ctx->scale);
    }
  }
  // The view was handed over to this method. It is deleted outside the condition so that it is
  // released whatever its type, and deleting null has no effect.
  delete view;
  std::int32_t pos = -1, old = 0, st = 0;
  double offsets[2];
  ReadValuePosition(&pos, &old, offsets, &st);
  ctx->pos = pos;
  ctx->st = st;
  ctx->O = offsets[0];
  CC5DataBlock* data = m_common.app != nullptr ? m_common.app->GetDataBlock() : nullptr;
  ctx->float18 = CC5DataBlock::GetValue18(data);
  ctx->float19 = CC5DataBlock::GetValue19(data);
  ctx->float20 = CC5DataBlock::GetValue20(data);
  GetShortLine(&ctx->shortLineFlag, &ctx->shortLine);
  // A missing or short "DimStyle" block gives 0 here, the same as a stored 0.
  ctx->dimStyle0 = GetDimStyleInt(0);
}
