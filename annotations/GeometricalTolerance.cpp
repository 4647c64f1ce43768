// A geometrical tolerance of a part: the TPS feature "CATTPSNonSemanticGDT"
// in the part spec list and, in the first annotation list, its "DftGDT" body
// (rows, boxes and frame texts as rich text), its activity, its implicit
// leader, its annotation position and its leaders. The body cites its
// companions by number before they exist, so the order of the writes is part
// of the format; so is the order in which names enter the registries. The
// feature and body writers are shared with the product
// (ProductGeometricalTolerance.cpp).
#include <cstdlib>
#include <functional>
#include <cstring>
#include <new>
#include <string>

#include "annotations/AnnotationObjects.h"
#include "annotations/Annotations.h"
#include "annotations/DraftingSubObject.h"
#include "annotations/DraftingWriters.h"
#include "annotations/HexFields.h"
#include "catv5/K7RAnnotation.h"
#include "core/output/HexText.h"
#include "part/CatV5Part.h"

using namespace catv5::annotations;

namespace {

// The class byte of the "DftGDT" class block.
constexpr const char* kGdtClassByte = "AE";
// The release index that names the first tolerance "Geometrical Tolerance.1".
constexpr int kShortNameIndex = 2;
// Tolerance types 1 to 4 (form tolerances) take no datum references.
constexpr int kLastFormType = 4;

constexpr ByRelease<const char*> kTtrsBloc[] = {{6, "D5008282808A2C0000"}, {18, "81818181818100D5008282808A2C0000"}};
constexpr ByRelease<const char*> kGdtRelease[] = {{1, "82809CC70000D50081818281"},
                                                  {2, "828000C80000D50081818281"},
                                                  {3, "828064C80000D50081818281"},
                                                  {4, "8280C9C80000D50081818281"},
                                                  {5, "82802CC90000D50081818281"},
                                                  {6, "828090C90000D50081818281"},
                                                  {7, "8280F8C90000818181818102D50081818281"},
                                                  {8, "828059CA0000818181818102D50081818281"},
                                                  {18, "8280BCCA0000818181818102D50081818281"}};

using catv5::annotations::hex::U32;

// A reference to the function itself, so a call to Byte is a call to B8. It writes the id of
// "UpperText" and the colour channels below.
constexpr auto& Byte = catv5::annotations::hex::B8;

// An explicit leader overrides the flag: a flag of 1 with two leaders gives false. The answer
// decides which numbers WriteToleranceBody cites for its companions.
bool ImplicitLeader(const K7RDrwGeometricalTolerance& gdt) {
  return gdt.viewSet.leaderFlag == 1 && gdt.viewSet.leaders.leaderCount < 1;
}

// Looks only at the count and the pointer, so a line whose text is empty still counts as present.
bool HasLine(int count, const K7RText* lines) { return count >= 1 && lines != nullptr; }

}  // namespace

namespace catv5::annotations {

// WriteToleranceFeature asks for this value only from index 1 on, since index 0 has no
// "CATIARelease" block.
const char* NonSemanticReleaseValue(int releaseIndex) { return ForIndex(kGdtRelease, releaseIndex); }

// From index 7 a new text is registered first and then cited by id. Before that, its first use is
// written out in full and later uses cite the id, so two boxes with the same text give one literal
// and one id. Calls must therefore follow the order in which the values appear in the output.
std::string AnnotationStringValue(CCatiaV5File& document, const std::string& text) {
  if (document.m_releaseIndex >= 7 && document.FindAnnotationString(text.c_str()) < 1) {
    document.AddAnnotationString(text.c_str());
  }
  const int id = document.FindAnnotationString(text.c_str());
  if (id >= 1) return document.EncodeLengthHex(id);
  std::string literal = "00" + U32(static_cast<std::uint32_t>(text.size())) + document.EncodeTextHex(text.c_str()).value_or("");
  // Registered only after the literal is built, so that the next use of the same text finds an id.
  document.AddAnnotationString(text.c_str());
  return literal;
}

// Counts the value box plus the references up to the first empty one. A row of type 5 with two
// references gives 3; if the first reference is empty the result is 1, even when the second is
// filled. Without a value line the row has no boxes at all.
int ToleranceBoxCount(const K7RToleranceDetails& row) {
  if (!HasLine(row.valueLineCount, row.valueLines)) return 0;
  if (row.toleranceType >= 1 && row.toleranceType <= kLastFormType) return 1;
  if (!HasLine(row.referenceLineCounts[0], row.referenceLines[0])) return 1;
  if (!HasLine(row.referenceLineCounts[1], row.referenceLines[1])) return 2;
  return HasLine(row.referenceLineCounts[2], row.referenceLines[2]) ? 4 : 3;
}

// A null line array is treated as zero lines, whatever count says.
std::string ToleranceRichText(const CCatiaV5File& document, const K7RTextProperties& properties, int count,
                              const K7RText* lines) {
  const RichTextProperties rtf(properties, false);
  return document.BuildRtfTextLines(rtf.value, lines != nullptr ? count : 0, lines);
}

// The geometry target is not used here: the feature finds its geometry through its own number, as
// standalone is 0.
int WriteToleranceOnGeometry(CCatV5Part& part, K7RDrwGeometricalTolerance* copy, const GeometryTarget&) {
  return part.AddTPSGeometricalTolerance(copy, 0);
}

// The body is written through a callback while the feature is still open, because the feature must
// have its number before the body and needs the body's number to be finished.
std::uint32_t WriteToleranceFeature(CCatiaV5File& document, SpecObjectList& specs,
                                    const K7RDrwGeometricalTolerance& copy, int r, const std::string& typeName,
                                    bool standalone, int set, const char* draftingPrefix,
                                    const std::function<std::uint32_t()>& body) {
  NewObject object = BeginObject(specs);
  // Kept in a local because object is moved into FinishTpsFeature before the number is returned.
  const std::uint32_t t = object.number;
  SpecObjectRecord& h = object.H();
  h.Kind = 3;
  h.TypeName = typeName;
  h.EarlyType = "CATTPSNonSemanticGDT";
  h.ClassTag = "81";
  h.Stamp1 = "808C2C0000";

  const std::string shift = document.EncodeRealHex(copy.viewSet.shiftDistance);
  h.DataBlocks.push_back(Block("TTRSBloc", "CATTPSTTRSData", ForIndex(kTtrsBloc, r)));
  // Three layouts, for index 0, for 1 to 6 and for 7 onward, all built around the encoded shift
  // distance.
  const std::string annotBloc = r == 0   ? "82" + shift + "82FE8181"
                                : r <= 6 ? "82" + shift + "82FE81"
                                         : "8182" + shift + "81818182FE814481";
  h.DataBlocks.push_back(Block("AnnotBloc", "CATTPSAnnotData", annotBloc));
  if (r >= 1) h.DataBlocks.push_back(Block("CATIARelease", "CATTPSCATIAReleaseData", NonSemanticReleaseValue(r)));

  const std::uint32_t b = body();

  // A feature that is not standalone cites the object numbered two below its own, so feature 12
  // cites 10. The caller must have created that object at exactly this distance.
  const std::string geometry = standalone ? std::string("FE") : document.EncodeIntHex(static_cast<int>(t) - 2);
  FinishTpsFeature(specs, std::move(object), r, geometry, b, "FEFE", set, 1, copy.viewSet.parallelToScreen != 0,
                   draftingPrefix);
  return t;
}

}  // namespace catv5::annotations

// The order is fixed: feature with body, then activity, then the remaining companions, because the
// body has already cited them by number. copy is dereferenced unchecked and must not be null.
int CCatV5Part::AddTPSGeometricalTolerance(K7RDrwGeometricalTolerance* copy, std::uint8_t standalone) {
  const int r = m_releaseIndex;
  const int counter = ++m_annotationCounters[kGeometricalToleranceCounter];
  const std::string typeName = (r == kShortNameIndex ? std::string("Geometrical Tolerance.")
                                                     : std::string("75a60f80400611d3a92c006094b99c4b.")) +
                               std::to_string(counter);
  AddPartSpecName("AnnotationGeoTol");
  // Declared outside the callback so that the body's number is still at hand for the companions.
  std::uint32_t b = 0;
  const std::uint32_t t = WriteToleranceFeature(
      *this, m_partSpecObjects, *copy, r, typeName, standalone != 0, m_annotationReleaseObjectId, kDraftingLinkPrefix,
      [&] { return b = static_cast<std::uint32_t>(AddDrwGeometricalTolerance(copy)); });
  // Must come directly after the body, which cites b + 1 as its "InactivationFlag".
  AddActivity();
  // A tolerance has no frame object.
  WriteAnnotationCompanions(PartDraftingList(*this), copy->viewSet, 0, t, b);
  return static_cast<int>(t);
}

int CCatV5Part::AddDrwGeometricalTolerance(K7RDrwGeometricalTolerance* copy) {
  return static_cast<int>(WriteToleranceBody(PartDraftingList(*this), *copy));
}

namespace catv5::annotations {

std::uint32_t WriteToleranceBody(const DraftingList& target, const K7RDrwGeometricalTolerance& copy) {
  CCatiaV5File& doc = target.document;
  DraftingSubObject o(target, "DftGDT", kGdtClassByte, 21);
  const int r = o.R();
  const std::uint32_t b = o.Number();
  const K7RViewSet& v = copy.viewSet;
  const K7RTextProperties& p = copy.textProperties;
  const bool implicit = ImplicitLeader(copy);
  const auto rtf = [&doc, &p](int count, const K7RText* lines) { return ToleranceRichText(doc, p, count, lines); };
  // A null row array counts as no rows, which keeps the loops below from reading it.
  const int rows = copy.toleranceRows != nullptr ? copy.toleranceRowCount : 0;

  // Each attribute's name enters the registries before its value's texts.
  const auto attribute = [&o](const char* name, const char* typeCode) -> SpecAttributeRecord& {
    // The value starts empty and is filled through the returned reference. Each reference is used
    // up before the next attribute is added, so growth of the list cannot invalidate it.
    o.Attribute(name, typeCode, std::string());
    return o.Header().Attributes.back();
  };

  if (r >= 1) attribute("OrientationReference", "80D51E0000E8C01C").Value = "81FE";
  attribute("LeaderList", "80162B0000E8E41A").Value = "FEFE";
  attribute("InactivationFlag", "800E2B0000E8C41A").Value = "FEFE";
  // Both lists hold the row count, 81, one entry per row and a closing FE. Two rows with 1 and 2
  // boxes give box entries 1 and 2 and a total of 3, the length announced in "StringList".
  std::string types = o.E(rows) + "81";
  std::string boxes = o.E(rows) + "81";
  int totalBoxes = 0;
  for (int i = 0; i < rows; ++i) {
    const int count = ToleranceBoxCount(copy.toleranceRows[i]);
    types += o.E(copy.toleranceRows[i].toleranceType);
    boxes += o.E(count);
    totalBoxes += count;
  }
  attribute("ToleranceType", "80942B0000E8E01C").Value = types + "FE";
  attribute("BoxNumber", "809F2B0000E8E01C").Value = boxes + "FE";
  // Held by reference and filled in later statements, because in a single assignment C++17
  // evaluates the right side first and the texts would register before the attribute name.
  // "UpperText" and "LowerText" are split for the same reason.
  SpecAttributeRecord& stringList = attribute("StringList", "80A32B0000E8E012");
  if (totalBoxes == 0) {
    stringList.Value = "81";
  } else {
    std::string strings = o.E(totalBoxes) + "81";
    for (int i = 0; i < rows; ++i) {
      const K7RToleranceDetails& row = copy.toleranceRows[i];
      // Recomputed by the same function as above, so the strings written always match the
      // announced total.
      const int count = ToleranceBoxCount(row);
      if (count >= 1) strings += AnnotationStringValue(doc, rtf(row.valueLineCount, row.valueLines));
      // The value text takes one box, so a count of 3 writes references 0 and 1.
      for (int k = 0; k + 1 < count; ++k) {
        strings += AnnotationStringValue(doc, rtf(row.referenceLineCounts[k], row.referenceLines[k]));
      }
    }
    stringList.Value = strings + "FE";
  }
  SpecAttributeRecord& upper = attribute("UpperText", "807D2B0000E8C012");
  // Without a box the type code starts with the id byte of "UpperText", registered just above.
  if (totalBoxes == 0) upper.TypeCode = Byte(doc.FindAnnotationString("UpperText")) + upper.TypeCode;
  upper.Value = AnnotationStringValue(doc, rtf(copy.upperTextLineCount, copy.upperTextLines)) + "FE";
  SpecAttributeRecord& lower = attribute("LowerText", "80822B0000E8C012");
  lower.Value = AnnotationStringValue(doc, rtf(copy.lowerTextLineCount, copy.lowerTextLines)) + "FE";
  // The stored position is raised by one, so 0 is written as 1.
  attribute("AnchorPosition", "80B42B0000E8C01C").Value = o.E(v.anchorPosition + 1) + "FE";
  if (r >= 2) attribute("TextGlobalParameter", "8056460000E8C01C").Value = "81FE";
  attribute("AnnPositionY", "80381B0000E8C007").Value = doc.EncodeRealHex(v.annotationPosition[1]) + "FE";
  if (r >= 1) attribute("AnnAngle", "809B390000E8C007").Value = doc.EncodeRealHex(0.0) + "FE";
  attribute("AnnPositionX", "80371B0000E8C007").Value = doc.EncodeRealHex(v.annotationPosition[0]) + "FE";
  attribute("AssocPos", "80321B0000E8C41A").Value = "FEFEFE";

  // The object numbered just before the body stands where the other drafting writers put the
  // owner, so nothing may take a number between the feature and its body.
  if (r >= 8) o.Data(18, o.E(o.TypeId()) + o.E(b - 1));
  else o.Data(o.ClassSlot(10), o.E(b - 1) + "FE");
  if (implicit) o.Link("LeaderList", "8281" + o.E(b + 2) + (r >= 7 ? "81" : ""));
  o.Link("InactivationFlag", o.E(b + 1));
  // An implicit leader pushes the position back by two numbers. For body 20 the activity is 21;
  // the position is 22 without an implicit leader, and 24 with one, whose own link goes to 22.
  o.Link("AssocPos", o.E(implicit ? b + 4 : b + 2) + (v.leaders.leaderCount < 1 ? "FE" : ""));

  int red = p.frameRed, green = p.frameGreen, blue = p.frameBlue;
  // One negative channel discards the whole colour: -1, 0, 128 becomes 255, 255, 255.
  if (red < 0 || green < 0 || blue < 0) red = green = blue = 255;
  return o.Finish({{"VPGlobal", "8EEA84050101"}, {"VPLine", "8EEE8439" + Byte(red) + Byte(green) + Byte(blue) + "010100"}});
}

}  // namespace catv5::annotations
