// A text annotation of a part: the TPS feature "CATTPSText" in the part spec
// list and, in the first annotation list, its "DrwText" body (the lines as
// rich text), its activity, its implicit leader, its annotation position,
// its frame and its leaders. The body cites its companions by number before
// they exist, so the order of the writes is part of the format.
#include <cstdlib>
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

// Both suffixes close the link from the feature to its body, right after the body's number. The
// early one serves indexes 0 to 6, where AddTPSText appends its own tail; the late one is the same
// string with "8102" already added.
constexpr const char* kDraftingLinkSuffixEarly = "0543415449410C0000000000000000000004ADE9354481";
constexpr const char* kDraftingLinkSuffixLate = "0543415449410C0000000000000000000004ADE93544818102";

// In these tables the number is the last release index an entry serves, so entries must stay in
// ascending order. Index 7, for example, takes the second TTRS entry here but still the first
// annotation type below.
constexpr ByRelease<const char*> kTtrsBloc[] = {{6, "D5008282808A2C0000"}, {18, "81818181818100D5008282808A2C0000"}};
constexpr ByRelease<const char*> kAnnotBlocType[] = {{7, "CATTPSAnnotData"}, {18, "CATTPSAnnotDataUpgrade01"}};
constexpr ByRelease<const char*> kTextBloc[] = {{0, "82018181"}, {6, "820181"}, {18, "818182368181810881"}};
constexpr ByRelease<const char*> kDimsVisuBloc[] = {{6, "D500818181"}, {18, "81818181818100D500818181"}};
constexpr ByRelease<const char*> kTextRelease[] = {{1, "82809CC70000D50081818281"},
                                                   {2, "828000C80000D50081818281"},
                                                   {3, "828064C80000D50081818281"},
                                                   {4, "8280C9C80000D50081818281"},
                                                   {5, "82802CC90000D50081818281"},
                                                   {6, "828090C90000D50081818281"},
                                                   {7, "8280F8C90000818181818102D50081818281"},
                                                   {8, "82805BCA0000818181818102D50081818281"},
                                                   {18, "8280BCCA0000818181818102D50081818281"}};
// The release index that names the first text "Text.1".
constexpr int kShortNameIndex = 2;

using catv5::annotations::hex::U32;

// True when the text asks for a leader but brings none of its own. The body uses this test to
// number its companions and WriteAnnotationCompanions uses it to write them, so both must get the
// same answer.
bool ImplicitLeader(const K7RViewSet& viewSet) {
  return viewSet.leaderFlag == 1 && viewSet.leaders.leaderCount < 1;
}

// One frame colour channel as two hex digits: only its low byte.
constexpr auto& Channel = catv5::annotations::hex::B8;

// The feature's data blocks: the TTRS, annotation, text, visualisation and release blocks.
void TextFeatureBlocks(SpecObjectRecord& h, const std::string& shift, int r) {
  h.DataBlocks.push_back(Block("TTRSBloc", "CATTPSTTRSData", ForIndex(kTtrsBloc, r)));
  // The value changes after index 6 but the type name only after index 7, so index 7 pairs the
  // longer value with the old "CATTPSAnnotData".
  h.DataBlocks.push_back(Block("AnnotBloc", ForIndex(kAnnotBlocType, r),
                               r <= 6 ? "82" + shift + "82FE81" : "8182" + shift + "81818182FE814481"));
  h.DataBlocks.push_back(Block("TextBloc", "CATTPSTextData", ForIndex(kTextBloc, r)));
  // Index 0 has three blocks, every later index five. The release table starts at 1, which fits
  // this guard.
  if (r >= 1) {
    h.DataBlocks.push_back(Block("DimsVisuBloc", "CATTPSDimVisuData", ForIndex(kDimsVisuBloc, r)));
    h.DataBlocks.push_back(Block("CATIARelease", "CATTPSCATIAReleaseData", ForIndex(kTextRelease, r)));
  }
}

// The two display properties of a text parallel to the screen (the zoomable one from index 4).
void AddDisplayProperties(SpecObjectEntry& entry, const K7RViewSet& v, int r) {
  if (v.parallelToScreen == 0) return;
  for (const char* name : {"TPSDisplayParallelOnScreen", "TPSZoomableOnScreen"}) {
    // Below index 4 just the parallel property is added, so a text gets none, one or two
    // properties here. The early feature derives its property count from that number.
    if (r < 4 && std::strcmp(name, "TPSZoomableOnScreen") == 0) continue;
    SpecPropertyRecord property;
    property.Name = name;
    property.Value = "8382";
    entry.Properties.push_back(std::move(property));
  }
}

}  // namespace

namespace catv5::annotations {

// Writes the feature for index 7 and up. The feature's number is taken first, the body is written
// through the callback, and the feature is appended last, once the body's number can go into its
// link.
std::uint32_t WriteLateTextFeature(CCatiaV5File& document, SpecObjectList& specs, const K7RDrwText& copy, int r,
                                   const std::string& typeName, bool standalone, int set,
                                   const std::string& draftingPrefix, const std::function<std::uint32_t()>& body) {
  NewObject object = BeginObject(specs);
  const std::uint32_t f = object.number;
  SpecObjectRecord& h = object.H();
  h.Kind = 3;
  h.TypeName = typeName;
  h.EarlyType = "CATTPSText";
  h.ClassTag = "81";
  h.Stamp1 = "808C2C0000";
  TextFeatureBlocks(h, document.EncodeRealHex(copy.viewSet.shiftDistance), r);
  // Has to run before the block values are built, because the second of them contains b.
  const std::uint32_t b = body();
  SpecObjectData& d = object.D();
  // A text on geometry cites the object two numbers before the feature, so the caller must have
  // written that object there. A standalone text has "FE" in its place.
  const std::string geometry = standalone ? std::string("FE") : document.EncodeIntHex(static_cast<int>(f) - 2);
  d.ClassSlot = r == 7 ? 0 : 16;
  const std::string setHex = document.EncodeIntHex(set);
  // Up to index 10 the set number follows an "FE"; from 11 it stands alone.
  d.Path = r <= 10 ? "FE" + setHex : setHex;
  // Five values, as many as the data blocks TextFeatureBlocks writes at these indexes; the empty
  // ones hold a place and must not be dropped. The loop variable is a copy, so moving from it is
  // allowed although the list's elements are const.
  for (std::string value : {"82" + geometry + "8102", "82" + draftingPrefix + U32(b) + kDraftingLinkSuffixLate,
                            std::string(), std::string("818102"), std::string()}) {
    SpecLinkRecord block;
    block.ValueHex = std::move(value);
    d.BlockValues.push_back(std::move(block));
  }
  AddDisplayProperties(*object.entry, copy.viewSet, r);
  return Append(specs, std::move(object));
}

// After the feature and its activity: the implicit leader and its position,
// the text position, the frame and the leader list, in that order.
void WriteTextCompanions(const DraftingList& t, const K7RDrwText& copy, std::uint32_t f, std::uint32_t b) {
  WriteAnnotationCompanions(t, copy.viewSet, copy.textProperties.frameType, f, b);
}

// Writes the companions the body has already cited by number. Their order, and the conditions that
// leave one out, must match the arithmetic of the links at the end of WriteTextBody; a new object
// in between would shift every later reference.
void WriteAnnotationCompanions(const DraftingList& t, const K7RViewSet& v, int frameType, std::uint32_t f,
                               std::uint32_t b) {
  const std::uint32_t reference = f - 2;
  if (ImplicitLeader(v)) {
    // The implicit leader has a single point, so the addresses of the x and y coordinates serve as
    // arrays of length one. Its number k is then what the leader's own position is attached to.
    const std::uint32_t k = WriteLeader(t, 1, &v.leaderPosition[0], &v.leaderPosition[1], static_cast<int>(b), b, 0,
                                        0, nullptr, 0, 1, 0);
    WriteAssociativePosition(t, false, reference, v.leaderPosition[0], v.leaderPosition[1], k);
  }
  WriteAssociativePosition(t, true, reference, v.annotationPosition[0], v.annotationPosition[1], b);
  if (frameType != 0) WriteAnnFrame(t, frameType, b);
  // Never follows an implicit leader, which requires a count below 1. The list comes last, so it
  // does not move the numbers of the position and the frame.
  if (v.leaders.leaderCount >= 1) WriteLeaderList(t, v.leaders.leaderCount, v.leaders.leaderArray, f, b, b, true, 1);
}

}  // namespace catv5::annotations

int CCatV5Part::AddTPSText(K7RDrwText* copy, bool standalone) {
  const int r = m_releaseIndex;
  // Incremented before use, so the first text is number 1.
  const int counter = ++m_annotationCounters[kTextCounter];
  const std::string typeName =
      (r == kShortNameIndex ? std::string("Text.") : std::string("f4a2d3943ddc11d3a929006094b99c4b.")) +
      std::to_string(counter);
  std::uint32_t f = 0;
  std::uint32_t b = 0;
  if (r >= 7) {
    // The spec name precedes the body's registrations, as in the early form.
    AddPartSpecName("AnnotationText");
    // The callback also stores b in the local variable, since the writer returns the feature's
    // number alone and the companions below need both.
    f = WriteLateTextFeature(*this, m_partSpecObjects, *copy, r, typeName, standalone, m_annotationReleaseObjectId,
                             kDraftingLinkPrefix, [&] { return b = static_cast<std::uint32_t>(AddDrwText(copy)); });
  } else {
    // Up to index 6 the header and blocks are built as in the later form, but the two links are
    // stored as attributes instead of block values and the path is fixed.
    NewObject object = BeginObject(m_partSpecObjects);
    f = object.number;
    SpecObjectRecord& h = object.H();
    h.Kind = 3;
    h.TypeName = typeName;
    h.EarlyType = "CATTPSText";
    h.ClassTag = "81";
    h.Stamp1 = "808C2C0000";
    AddPartSpecName("AnnotationText");
    TextFeatureBlocks(h, EncodeRealHex(copy->viewSet.shiftDistance), r);
    b = static_cast<std::uint32_t>(AddDrwText(copy));
    SpecObjectData& d = object.D();
    const std::string geometry = standalone ? std::string("FE") : EncodeIntHex(static_cast<int>(f) - 2);
    d.Path = "FEFE";
    // Each block's references end with the count of the second list (none),
    // as in the later form.
    SpecAttributeRecord geometryLink;
    geometryLink.TypeCode = "8282";
    geometryLink.Value = geometry + "81";
    d.Attributes.push_back(std::move(geometryLink));
    SpecAttributeRecord draftingLink;
    draftingLink.TypeCode = "8382";
    // The extra "858181" starts at index 1, the same index at which the feature gains its
    // visualisation and release blocks.
    draftingLink.Value = std::string(kDraftingLinkPrefix) + U32(b) + kDraftingLinkSuffixEarly + "81" + (r >= 1 ? "858181" : "");
    d.Attributes.push_back(std::move(draftingLink));
    AddDisplayProperties(*object.entry, copy->viewSet, r);
    // The count is stored with an offset of 129: no property gives 129, one gives 130, two give
    // 131. It must be set after AddDisplayProperties and before the object is moved away.
    object.entry->PropertyCount = static_cast<std::uint8_t>(129 + object.entry->Properties.size());
    Append(m_partSpecObjects, std::move(object));
  }

  // The activity has to be the first object after the body, which cites it as b + 1.
  AddActivity();
  WriteTextCompanions(PartDraftingList(*this), *copy, f, b);
  return static_cast<int>(f);
}

// The text properties are passed on by reference, and the body writer may change the frame colour
// in the caller's copy.
int CCatV5Part::AddDrwText(K7RDrwText* copy) {
  return AddDrwTextBody(copy->textProperties, copy->viewSet, copy->lineCount, copy->lines, true);
}

int CCatV5Part::AddDrwTextBody(K7RTextProperties& p, const K7RViewSet& v, int lineCount, const K7RText* lines,
                               bool assocOri) {
  return static_cast<int>(WriteTextBody(PartDraftingList(*this), p, v, lineCount, lines, assocOri));
}

namespace catv5::annotations {

// Writes the attributes, then the links, then the display values. Links to companions are computed
// from b, as those objects do not exist yet.
std::uint32_t WriteTextBody(const DraftingList& t, K7RTextProperties& p, const K7RViewSet& v, int lineCount,
                            const K7RText* lines, bool assocOri) {
  CCatiaV5File& doc = t.document;
  DraftingSubObject o(t, "DrwText", "72", 21);
  const int r = o.R();
  const std::uint32_t b = o.Number();
  const bool framed = p.frameType != 0;
  const bool implicit = ImplicitLeader(v);

  // The rich text, with the default font for a text without one.
  const RichTextProperties rtfProperties(p, true);
  const std::string rtf = doc.BuildRtfTextLines(rtfProperties.value, lineCount, lines);
  std::string rtfValue;
  // Below index 7 a first text is written in place and takes the next string
  // number where it stands, after the names of the attributes before it.
  const bool rtfInPlace = r < 7 && doc.FindAnnotationString(rtf.c_str()) < 1;
  // A text already in the string table is cited by its number at any index. From index 7 a new one
  // is registered here, ahead of the attribute names below, and cited the same way.
  if (!rtfInPlace) {
    if (doc.FindAnnotationString(rtf.c_str()) < 1) doc.AddAnnotationString(rtf.c_str());
    rtfValue = doc.EncodeLengthHex(doc.FindAnnotationString(rtf.c_str())) + "FE";
  } else {
    rtfValue = "00" + U32(static_cast<std::uint32_t>(rtf.size())) + TextHex(rtf) + "FE";
  }

  o.Attribute("AnnPositionY", "80381B0000E8C007", doc.EncodeRealHex(v.annotationPosition[1]) + "FE");
  if (r >= 1) o.Attribute("AnnAngle", "809B390000E8C007", "E8FE");
  o.Attribute("AnnPositionX", "80371B0000E8C007", doc.EncodeRealHex(v.annotationPosition[0]) + "FE");
  o.Attribute("AssocPos", "80321B0000E8C41A", "FEFE");
  if (assocOri) o.Attribute("AssocOri", "D9A0E9D41A04", "FEFE");
  if (r >= 1) {
    o.Attribute("OrientationReference", "809A390000E8C01C", "81FE");
    o.Attribute("LeaderStd", "809C390000E8C01C", "82FE");
  }
  o.Attribute("AnchorLeaderDelta", "80FD1A0000E8E007", "8381E60000000000000840E60000000000000840FE");
  o.Attribute("LeaderList", "800A1B0000E8E41A", "FEFE");
  if (r >= 1) o.Attribute("LineSpacing", "808D390000E8C007", "E8FE");
  if (framed) o.Attribute("GlobalTextFrame", "8094160000E8C01A", "FEFE");
  o.Attribute("InactivationFlag", "808A2F0000E8D41A", "FEFE");
  o.Attribute("RTFString", "80271B0000E8C012", rtfValue);
  // Registered only now, so that the name "RTFString" is numbered before the text itself. Moving
  // this up would shift the string numbers that follow.
  if (rtfInPlace) doc.AddAnnotationString(rtf.c_str());
  o.Attribute("AnchorPos", "80FB1A0000E8C01C", o.E(v.anchorPosition + 1) + "FE");
  if (r >= 1) {
    o.Attribute("AutoFlip", "8091390000E8C01C", "82FE");
    o.Attribute("CharSlant", "8088390000E8C007", "E8FE");
  }
  o.Attribute("TextGlobalParameter", "80FB1A0000E8C01C", "800000000CFE");
  o.Attribute("VariableList", "D750E9F40B04", "FEFE");
  o.Attribute("DefinitionList", "80F51A0000E9E01204", "FEFE");
  // The last attribute carries one more "FE". Up to index 1 that is this one; from index 2 it is
  // "SubSize" below, so an attribute added at the end must take the extra "FE" over.
  o.Attribute("ObjectList", "80F71A0000E8F417", r <= 1 ? "FEFEFE" : "FEFE");
  if (r >= 2) {
    o.Attribute("ENOVIATimeStamp", "8074390000E8E01C", "FEFE");
    o.Attribute("SupOffset", "8093390000E8C007", doc.EncodeRealHex(0.725) + "FE");
    o.Attribute("SupSize", "8094390000E8C007", doc.EncodeRealHex(0.604) + "FE");
    o.Attribute("SubOffset", "8095390000E8C007", doc.EncodeRealHex(0.2772) + "FE");
    o.Attribute("SubSize", "8096390000E8C007", doc.EncodeRealHex(0.604) + "FEFE");
  }

  if (r >= 8) o.Data(18, o.E(o.TypeId()) + o.E(b - 1));
  else o.Data(o.ClassSlot(8), o.E(b - 1) + "FE");
  // With b = 10 the activity is 11. An implicit leader takes 12 and its position 13, which puts
  // the text position at 14 and the frame at 15; without one they are 12 and 13.
  o.Link("AssocPos", o.E(implicit ? b + 4 : b + 2));
  if (implicit) o.Link("LeaderList", "8281" + o.E(b + 2) + (r >= 7 ? "81" : ""));
  if (framed) o.Link("GlobalTextFrame", o.E(implicit ? b + 5 : b + 3));
  // The closing "FE" is left off when the text has leaders of its own, the same condition under
  // which WriteAnnotationCompanions writes a leader list.
  o.Link("InactivationFlag", o.E(b + 1) + (v.leaders.leaderCount < 1 ? "FE" : ""));

  // One negative channel turns the whole colour white: (-1, 0, 0) becomes (255, 255, 255). The
  // change stays in the caller's properties. Values above 255 are not caught here and keep their
  // low byte, so 256 is written as 00.
  if (p.frameRed < 0 || p.frameGreen < 0 || p.frameBlue < 0) p.frameRed = p.frameGreen = p.frameBlue = 255;
  return o.Finish({{"VPGlobal", "8EEA84C4FF00"},
                   {"VPLine", "8EEB8401" + Channel(p.frameRed) + Channel(p.frameGreen) + Channel(p.frameBlue)}});
}

}  // namespace catv5::annotations
