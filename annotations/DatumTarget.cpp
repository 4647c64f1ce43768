// A datum target of a part: the TPS feature ("CATTPSNonSemanticTarget", or
// "CATTPSTarget" bound to a datum element) in the part spec list, its two
// length parameters, and in the first annotation list its drafting object
// ("DrwDatumTarget", "DftDatumTarget" from release index 16) with the objects
// that object names by number, and its V4 element.
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>

#include "annotations/AnnotationObjects.h"
#include "annotations/Annotations.h"
#include "annotations/HexFields.h"
#include "annotations/DraftingSubObject.h"
#include "annotations/DatumTargetWriters.h"
#include "catv5/K7RAnnotation.h"
#include "core/containers/ConstantBlocks.h"
#include "core/output/HexText.h"
#include "part/CatV5Part.h"

using namespace catv5::annotations;
using namespace catv5::annotations::hex;

namespace {

// These two are values of targetType. Several tests compare with just one of them, so a third
// value would be treated as non-semantic in one place and not in another.
constexpr int kSemantic = 1;
constexpr int kNonSemantic = 2;
// Values of semantic.targetForm. Form 2 shows one dimension as the first text and form 3 shows
// two; other forms have no first text.
constexpr int kDiameterForm = 2;
constexpr int kTwoDimensionForm = 3;

// The early suffix serves release indexes up to 6, where the caller adds a closing "81"; the late
// one serves index 7 onward and already contains its closing. Both follow the drafting object's
// number.
constexpr const char* kDraftingLinkSuffixEarly = "0543415449410C0000000000000000000004ADE9354481";
constexpr const char* kDraftingLinkSuffixLate = "0543415449410C0000000000000000000004ADE93544818102";
constexpr const char* kNonSemanticPrefix = "a78a75cb3c8811d494b10004ac96129f.";
constexpr const char* kSemanticPrefix = "75a60f96400611d3a92c006094b99c4b.";

// The number in each entry is the last release index it covers, so this table has one form for 0
// to 6 and another for 7 to 18. Entries must stay in rising order.
constexpr ByRelease<const char*> kTtrsBloc[] = {{6, "D5008282808A2C0000"}, {18, "81818181818100D5008282808A2C0000"}};
constexpr ByRelease<const char*> kStatusBloc[] = {{6, "8282D500838183"}, {18, "8282818181818102D500838183"}};
constexpr ByRelease<const char*> kTargetBlocTail[] = {{6, "8282D500828280882F0000"},
                                                      {18, "81818282818112D500828280886A0000"}};
constexpr ByRelease<const char*> kTargetLabelTail[] = {{0, "D50083818281"}, {6, "D500838182"}, {18, "81818108D500838183"}};
// The release number behind "8280" (51100 ... 51900), then the block's closing.
constexpr ByRelease<const char*> kTargetRelease[] = {{1, "82809CC70000D50081818281"},
                                                     {2, "828000C80000D50081818281"},
                                                     {3, "828064C80000D50081818281"},
                                                     {4, "8280C9C80000D50081818281"},
                                                     {5, "82802CC90000D50081818281"},
                                                     {6, "828090C90000D50081818281"},
                                                     {7, "8280F8C90000818181818102D50081818281"},
                                                     {8, "82805BCA0000818181818102D50081818281"},
                                                     {18, "8280BCCA0000818181818102D50081818281"}};

// The class block of the length parameters (0-12, 13 and later).
constexpr ByRelease<const char*> kDimensionClassBlock[] = {
    {12, "2E00000011038086F01C00006EF135DAEBC0000B71B70700000005000938000000000C000000000000000000000400000000"},
    {18, "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6F700000037000C000000000"
         "000000000000400000000"}};
// Both length parameters register their class under this one name, which is how the second
// parameter finds the class that the first has written.
constexpr const char* kDimensionClassName = "FirstDim";
constexpr int kDimensionClassSlot = 43;
constexpr int kDimensionEarlyLink = 9;
// Limits applied by ClampDimension to the stored parameter values and to the text made from them,
// so that both show the same number.
constexpr double kSmallestDimension = 1e-6;
constexpr double kLargestDimension = 1e12;


SpecLinkRecord BlockValue(std::string value) {
  SpecLinkRecord block;
  block.ValueHex = std::move(value);
  return block;
}

// Up to release index 6 the feature's links are attributes told apart by type code and position,
// with no name, so the order in which they are added matters.
SpecAttributeRecord Unnamed(std::string typeCode, std::string value) {
  SpecAttributeRecord attribute;
  attribute.TypeCode = std::move(typeCode);
  attribute.Value = std::move(value);
  return attribute;
}

// "%0.7g" of the value, independent of the process locale; the text grows as needed.
std::string General7(double value) {
  char text[64];
  // Seven significant digits with trailing zeros dropped: 25.0 gives "25", 12.5 gives "12.5" and
  // 12345678 gives "1.234568e+07". The result has no terminating zero, so the string is built from
  // the pointer range.
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7);
  return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0");
}

bool DiameterShown(const K7RDrwDatumTarget& target) {
  // The target type decides which of the two descriptions is read: the form for a semantic target,
  // the flag for the others.
  return target.targetType == kSemantic ? target.semantic.targetForm == kDiameterForm
                                        : target.nonSemantic.hasDiameter == 1;
}

// One text entry of the V4 element's text section.
std::string V4TextEntry(const CCatiaV5File& document, const std::string* text, int fontReference) {
  // A missing text still needs an entry, so it becomes one space padded to four bytes. An empty
  // string differs: it has length 0 and adds no text bytes at all.
  if (text == nullptr) {
    return W16(1) + W16(static_cast<std::size_t>(fontReference)) + "0907050100000000000000000000" + W16(1) + "20000000";
  }
  const std::size_t n = text->size();
  // Text is padded to a multiple of four bytes, but the two length fields keep the unpadded n.
  // Five characters get three zero bytes.
  return W16(n) + W16(static_cast<std::size_t>(fontReference)) + "0907050100000000000000000000" + W16(n) +
         document.EncodeTextHex(text->c_str()).value_or("") + Zeros((4 - n % 4) % 4);
}

// Must give the same byte count that V4TextEntry writes for the text: 4 for null, 0 for an empty
// string, 8 for five characters. The section length is computed from it before the entries are
// written.
std::size_t Padded(const std::string* text) { return text == nullptr ? 4 : (text->size() + 3) / 4 * 4; }

}  // namespace

namespace catv5::annotations {

double ClampDimension(double value) {
  // The negated comparison is what catches NaN, since a plain value < limit would be false for it.
  // Negative values and those below 1e-6 become 0 as well, and infinity ends at the upper limit.
  if (!(value >= kSmallestDimension)) return 0.0;  // NaN too
  return value > kLargestDimension ? kLargestDimension : value;
}

bool DatumTargetFirstText(const K7RDrwDatumTarget& target, std::string& text) {
  // A non-semantic target supplies its own upper text. When the function returns false, text is
  // left as it was, so callers have to look at the result and not at the string.
  if (target.targetType != kSemantic) {
    if (target.nonSemantic.upperText == nullptr) return false;
    text = target.nonSemantic.upperText;
    return true;
  }
  const K7RDrwSemanticDatumTarget& s = target.semantic;
  if (s.targetForm == kDiameterForm) {
    text = General7(ClampDimension(s.firstDimension));
    return true;
  }
  if (s.targetForm == kTwoDimensionForm) {
    // Dimensions 10 and 20 give "10x20". Each side is clamped first, so a NaN or negative
    // dimension shows as 0.
    text = General7(ClampDimension(s.firstDimension)) + "x" + General7(ClampDimension(s.secondDimension));
    return true;
  }
  return false;
}

std::string DatumTargetV4(const CCatiaV5File& document, const K7RDrwDatumTarget& target, std::uint32_t element,
                          int fontReference) {
  const K7RViewSet& view = target.viewSet;
  std::string first;
  const bool hasFirst = DatumTargetFirstText(target, first);
  const std::string label = target.datumLabel != nullptr ? std::string(target.datumLabel) : std::string();
  // Pointers keep a missing text apart from an empty one, which are written differently. They
  // point to the locals above, which live until the entries are written.
  const std::string* texts[2] = {hasFirst ? &first : nullptr, target.datumLabel != nullptr ? &label : nullptr};
  const std::size_t padded = Padded(texts[0]) + Padded(texts[1]);
  // Both padded texts share one rounding to units of eight bytes. A missing first text (4) and a
  // label of five characters (8) make 12 bytes, so t = 2.
  const std::uint32_t t = static_cast<std::uint32_t>((padded + 7) / 8);

  const K7RLeaderMultiple& leaders = view.leaders;
  const bool withLeaders = leaders.leaderCount >= 1 && leaders.leaderArray != nullptr;
  std::uint32_t q = 0;
  if (withLeaders) {
    // Each leader takes three units of its own and three per point, the same sizes the leader
    // section below writes. Two leaders with two points each give q = 18.
    for (int i = 0; i < leaders.leaderCount; ++i) q += 3 * static_cast<std::uint32_t>(leaders.leaderArray[i].pointCount) + 3;
  }
  const bool implicitLeader = !withLeaders && view.leaderFlag == 1;
  // Without leaders the element has 75 units plus the texts. The implicit leader adds six, three
  // for itself and three for its single point. A change in the size of a section must be carried
  // into these constants.
  const std::uint32_t w = withLeaders ? t + q + 75 : (implicitLeader ? t + 81 : t + 75);

  std::string hex = U32(w) + "01000700" + U32(element);
  hex += "0100A00007000000" "0100010C0C010101" "1802020101010101" "0101010100020101" "0000000000000000" +
         D64(view.annotationPosition[0]) + D64(view.annotationPosition[1]);
  hex += ConstantBlockHex(ConstantBlockId::DatumTargetV4Section2, document.m_releaseIndex);
  hex += "0300A200020000000300000020202020";
  const std::string head = "0202010001010102" + Zeros(40);
  if (withLeaders) {
    // The nine fixed units are the header, the 48-byte head, the leader count and the closing
    // count; q covers the leaders.
    hex += "0400A300" + U32(q + 9) + head + U32(static_cast<std::uint32_t>(leaders.leaderCount)) + "00000000";
    for (int i = 0; i < leaders.leaderCount; ++i) {
      const K7RLeader& leader = leaders.leaderArray[i];
      // The point count is a single byte here, whereas the leader's own number, counted from 1,
      // takes two bytes.
      hex += "0000C8410000A040" + B8(leader.pointCount) + "01020801" + B8(leader.fourthValue) +
             W16(static_cast<std::size_t>(i + 1));
      if (leader.firstCoordinates == nullptr || leader.secondCoordinates == nullptr) continue;
      for (int p = 0; p < leader.pointCount; ++p) {
        hex += "0101012020202020" + D64(leader.firstCoordinates[p]) + D64(leader.secondCoordinates[p]);
      }
    }
    hex += W16(static_cast<std::size_t>(leaders.leaderCount)) + "010000000000";
    for (int i = 0; i < leaders.leaderCount; ++i) hex += "0A01000000000000";
  } else if (implicitLeader) {
    hex += "0400A3000F000000" + head + "01000000" "00000000" "0000C8410000A040" "01" "01020801" "09" "0100"
           "0101012020202020" + D64(view.leaderPosition[0]) + D64(view.leaderPosition[1]) +
           "0100" "010000000000" "0A01000000000000";
  } else {
    // No leader at all still gives a section, nine units long, which is why the base of 75 holds
    // without any leader.
    hex += "0400A30009000000" "0202010001010102" + Zeros(16) + "0000000000004940" "0000000000004940" + Zeros(16) +
           "0000010000000000";
  }
  hex += "0500A40002000000" "0201000000002020";

  const std::string scale = F32(target.textProperties.characterHeight / 3.5);
  // The 14 fixed units hold the section head and three text entries without the padded bytes of
  // the first two. Those bytes are the t units added here.
  hex += "0600A500" + U32(t + 14) + "02010300000001000000604067660640" + scale + "0000803F";
  hex += V4TextEntry(document, texts[0], fontReference);
  hex += scale + "0000803F";
  hex += V4TextEntry(document, texts[1], fontReference);
  // The third entry has the same 32 bytes in both forms, so showing the diameter or not leaves the
  // section length unchanged.
  hex += DiameterShown(target) ? scale + "0000803F0100090009070501000000000000000000000100F5000000"
                               : std::string("0000803F0000803F010009000907050100000000000000000000010020000000");
  // The texts come in steps of four bytes, so an odd number of steps needs four more to reach the
  // eight-byte unit that t has counted. With 12 bytes, 12 / 4 = 3 is odd and the total becomes 16.
  if ((padded / 4) % 2 == 1) hex += Zeros(4);

  // This section has a fixed length of 15 units. Its one variable value follows the character
  // height: 3.5 * -1.6 gives -5.6.
  hex += "0700A6000F000000" "0201060001010000" "000027801B020200" "0500000009000000" "01001208C7020600"
         "0300000000000000" "3433B3C0" "060005004F000100" "3333333F00000000" "050005004F000200" + Zeros(8) +
         "0200120047010400" + Zeros(4) + F32(target.textProperties.characterHeight * -1.6) + "020005004F000300" +
         Zeros(12);
  return hex;
}

int WriteDatumTargetOnGeometry(CCatV5Part& part, K7RDrwDatumTarget* copy, const GeometryTarget& target) {
  std::uint8_t datumFound = 0;
  // Passing false for standalone makes the feature link to object N - 2, so the geometry must
  // already have been written two numbers before it.
  const int n = part.AddTPSDatumTarget(copy, datumFound, false);
  // A semantic target bound to its datum: the datum's referring list, the two
  // length parameters (N + 1, N + 2) and the label (N + 3).
  if (copy->targetType == kSemantic && datumFound == 1) {
    part.m_datumReferences.emplace(copy->semantic.datumId, n);
    // The feature has already stored N + 1, N + 2 and N + 3 as links, so these three objects must
    // follow it directly and in this order. Without a found datum no such links were stored and
    // nothing is added.
    part.AddTPSDimensionParameter(copy->semantic.firstDimension, true);
    part.AddTPSDimensionParameter(copy->semantic.secondDimension, false);
    part.AddTPSLabel(copy->datumLabel, target.labelNamesPrevious);
  }
  return n;
}

std::uint32_t WriteDatumTargetFeature(const DatumTargetFeatureList& list, const K7RDrwDatumTarget& target,
                                      std::uint8_t& datumFound, bool standalone,
                                      const std::function<std::uint32_t()>& body) {
  CCatiaV5File& doc = list.document;
  const int r = list.releaseIndex;
  // Only a part writes the semantic form; a product counts every target once.
  const bool semantic = list.semanticCounter != nullptr && target.targetType == kSemantic;
  int& nonSemanticCounter = list.targetCounter;
  // Counters are raised before use because the type name contains the new value. A semantic target
  // whose datum is missing gives its count back further down.
  ++(semantic ? *list.semanticCounter : nonSemanticCounter);

  // The number N is fixed here, but the object joins the list at the final Append. Until then h
  // refers to the local object, which lets rename still change the header after body() has run.
  NewObject object = BeginObject(list.specs);
  const std::uint32_t n = object.number;
  SpecObjectRecord& h = object.H();
  h.Kind = 3;
  h.TypeName = semantic ? kSemanticPrefix + std::to_string(*list.semanticCounter)
                        : kNonSemanticPrefix + std::to_string(nonSemanticCounter);
  h.EarlyType = target.targetType == kSemantic ? "CATTPSTarget" : "CATTPSNonSemanticTarget";
  h.ClassTag = "81";
  h.Stamp1 = "808C2C0000";

  const std::string shift = doc.EncodeRealHex(target.viewSet.shiftDistance);
  const bool nonSemanticType = target.targetType == kNonSemantic;
  // The tail depends on the release index, and at index 0 on the target type too: a non-semantic
  // target has its own form there.
  const char* annotTail = r >= 7 ? "81818182FE814481" : (nonSemanticType && r == 0 ? "82FE8181" : "82FE81");
  h.DataBlocks.push_back(Block("TTRSBloc", "CATTPSTTRSData", ForIndex(kTtrsBloc, r)));
  h.DataBlocks.push_back(Block("AnnotBloc", "CATTPSAnnotData", (r <= 6 ? "82" : "8182") + shift + annotTail));
  // These three blocks belong to a semantic target in a part; a product leaves them out even when
  // the target type is semantic.
  if (!list.product && !nonSemanticType) {
    h.DataBlocks.push_back(Block("StatusBloc", "CATTPSStatusData", ForIndex(kStatusBloc, r)));
    const int form = target.semantic.targetForm;
    // Form 1 is coded "84", form 2 "82", and any other value falls to "83", the code of the
    // two-dimension form.
    const char* formCode = form == 1 ? "84" : (form == 2 ? "82" : "83");
    h.DataBlocks.push_back(
        Block("TargetBloc", "CATTPSTargetData", "8382" + std::string(formCode) + ForIndex(kTargetBlocTail, r)));
    const char* present = target.datumLabel != nullptr ? "82" : "81";
    SpecLinkRecord label = Block("TargetLabelBloc", "CATTPSTargetLabelData", (r >= 7 ? "8181" : "") + std::string(present));
    // The label text is set only when there is a label; the "82" or "81" before it states whether
    // one follows, so the two must agree.
    if (target.datumLabel != nullptr) label.Text = std::string(target.datumLabel);
    label.TailHex = ForIndex(kTargetLabelTail, r);
    h.DataBlocks.push_back(std::move(label));
  }
  if (r >= 1) h.DataBlocks.push_back(Block("CATIARelease", "CATTPSCATIAReleaseData", ForIndex(kTargetRelease, r)));

  // The drafting object's number D is needed for the link below, so the body is written now, once,
  // while the feature is still open.
  const std::uint32_t d = body();

  // The datum element's feature M, looked up by the datum id (M - 2 its user
  // surface, M + 1 its label); a target whose datum is missing takes the
  // non-semantic name and counter.
  int m = static_cast<int>(n);
  bool found = false;
  if (semantic && list.datumObjects != nullptr) {
    const auto datum = list.datumObjects->find(target.semantic.datumId);
    if (datum != list.datumObjects->end()) {
      // If the datum is not found, m keeps the value N. The surface reference M - 2 then repeats
      // the geometry reference N - 2, and the links to the datum's label are replaced by empty
      // ones.
      m = datum->second;
      found = true;
    }
  }
  const auto rename = [&]() {
    // Moves the target from one count to the other. With 3 semantic and 2 non-semantic targets
    // before this one, the semantic counter went to 4, returns to 3, and the target takes
    // non-semantic number 3.
    --*list.semanticCounter;
    ++nonSemanticCounter;
    h.TypeName = kNonSemanticPrefix + std::to_string(nonSemanticCounter);
    h.EarlyType = "CATTPSNonSemanticTarget";
  };
  const int ni = static_cast<int>(n);
  // Refers forward to the label (N + 3) and the two parameters (N + 1, N + 2), which do not exist
  // yet. The caller writes them when datumFound is 1.
  const std::string datumLinks = doc.EncodeIntHex(m + 1) + "84" + doc.EncodeIntHex(ni + 3) +
                                 doc.EncodeIntHex(ni + 1) + doc.EncodeIntHex(ni + 2);

  SpecObjectData& data = object.D();
  if (r <= 6) {
    data.Path = "FEFE";
    std::string geometry = standalone ? std::string("FE") : doc.EncodeIntHex(ni - 2);
    if (!standalone && semantic) geometry += doc.EncodeIntHex(m - 2);
    // Each reference list ends with the count of its second list (none), as from index 7.
    data.Attributes.push_back(Unnamed(target.targetType == kSemantic ? "8283" : "8282", geometry + "81"));
    data.Attributes.push_back(
        Unnamed("8382", std::string(list.draftingLinkPrefix) + U32(d) + kDraftingLinkSuffixEarly + "81"));
    if (semantic) {
      if (found) {
        // The flag is set here but not cleared when the lookup fails, so the caller has to start
        // it at 0.
        datumFound = 1;
        data.Attributes.push_back(Unnamed("8582" + doc.EncodeIntHex(m + 1) + "81",
                                          "8584" + doc.EncodeIntHex(ni + 3) + doc.EncodeIntHex(ni + 1) +
                                              doc.EncodeIntHex(ni + 2) + "81"));
      } else {
        rename();
        data.Attributes.push_back(Unnamed("8582FE81", "8584FEFEFE81"));
      }
    }
  } else {
    // A product writes data code 16 also at index 7.
    data.ClassSlot = r == 7 && !list.product ? 0 : 16;
    const std::string set = doc.EncodeIntHex(list.annotationSet);
    data.Path = r <= 10 ? "FE" + set : set;
    // The leading code follows the number of references: "82" for the geometry alone, "83" when
    // the datum's surface is added. A standalone target has an empty reference in place of the
    // geometry.
    std::string geometry = standalone ? std::string("82FE8102")
                                      : (semantic ? "83" : "82") + doc.EncodeIntHex(ni - 2) +
                                            (semantic ? doc.EncodeIntHex(m - 2) : std::string()) + "8102";
    data.BlockValues.push_back(BlockValue(std::move(geometry)));
    data.BlockValues.push_back(
        BlockValue("82" + std::string(list.draftingLinkPrefix) + U32(d) + kDraftingLinkSuffixLate));
    if (semantic) {
      // Empty values hold a position, since block values are matched by order. A semantic target
      // ends up with six values and a non-semantic one with three.
      data.BlockValues.push_back(BlockValue({}));
      if (found) {
        datumFound = 1;
        data.BlockValues.push_back(BlockValue("82" + datumLinks + "06"));
      } else {
        rename();
        data.BlockValues.push_back(BlockValue("8106"));
      }
      data.BlockValues.push_back(BlockValue({}));
    }
    data.BlockValues.push_back(BlockValue({}));
  }

  // A product's feature has no properties at any index.
  if (r <= 6 && !list.product) {
    if (target.viewSet.parallelToScreen != 0) {
      SpecPropertyRecord display;
      display.Name = "TPSDisplayParallelOnScreen";
      display.Value = "8382";
      object.entry->Properties.push_back(std::move(display));
      if (r >= 4) {
        SpecPropertyRecord zoomable;
        zoomable.Name = "TPSZoomableOnScreen";
        zoomable.Value = "8382";
        object.entry->Properties.push_back(std::move(zoomable));
      }
    }
    // The count is stored with an offset of 129: no property gives 129, the first alone 130, and
    // both 131. It must be computed after the properties are added.
    object.entry->PropertyCount = static_cast<std::uint8_t>(129 + object.entry->Properties.size());
  }
  return Append(list.specs, std::move(object));
}

std::uint32_t WriteDimensionParameter(CCatiaV5File& document, SpecObjectList& specs, int r, double value, bool first,
                                      CCatV5Part* part) {
  const double clamped = ClampDimension(value);
  NewObject object = BeginObject(specs);
  const std::uint32_t p = object.number;
  SpecObjectRecord& h = object.H();
  h.Kind = 2;
  h.HeaderFlags = 16;
  const char* name = first ? "FirstDim" : "SecondDim";
  h.TypeName = name;
  if (r >= 9) h.SecondTypeName = "LENGHT";
  // The class of both parameters: a part spec object name of the part, an
  // annotation extension name of the product.
  const auto findClass = [&]() {
    return part != nullptr ? document.FindPartSpecObjectName(kDimensionClassName)
                           : document.FindAnnotationExtensionName(kDimensionClassName);
  };
  // The class block is written once per document; later parameters refer to it by id. Normally the
  // first dimension writes the block and the second takes this branch.
  if (const int id = findClass(); id > 0) {
    h.DescriptorMode = 253;
    h.TypeDescriptor = document.EncodeIntHex(id);
  } else {
    h.DescriptorMode = 229;
    h.TypeDescriptor = std::string(ForIndex(kDimensionClassBlock, r)) + (r < 11 ? "8A" : "");
    h.TypeCatalogue = kDimensionEarlyLink;
    if (part != nullptr) document.AddPartSpecObjectName(kDimensionClassName);
    else document.AddAnnotationExtensionName(kDimensionClassName);
  }
  // Looked up again because the branch above may just have registered the name. Before that, the
  // id was not positive and could not be used in the path.
  const int classId = findClass();
  h.TypeNameId = classId > 0 ? static_cast<std::uint32_t>(classId) : 0;
  h.LiteralHex = "849682";
  h.LiteralText = "LENGHT";
  h.LiteralReal = clamped;
  h.HasLiteralReal = 1;
  if (part != nullptr) document.AddPartSpecName(name);
  h.Attributes.push_back(Attribute("Range", "806E230000E8E007", "85E5B63AAC33D925EF024970A3CC52FA"));

  // The owner is the datum target feature written just before its parameters.
  const int owner = static_cast<int>(p) - (first ? 1 : 2);
  SpecObjectData& data = object.D();
  if (r >= 8 || part == nullptr) {
    data.ClassSlot = 18;
    data.Path = document.EncodeIntHex(classId) + document.EncodeIntHex(owner);
  } else {
    // A part up to index 7 names the class through its slot table, so the slot has to be added
    // before its number can be read. The other cases put the class id straight into the path.
    part->AddClassSlot(kDimensionClassSlot);
    data.ClassSlot = static_cast<std::uint32_t>(part->GetClassSlot(kDimensionClassSlot));
    data.Path = document.EncodeIntHex(owner) + (r <= 6 ? "FEFE" : "FE");
  }
  if (r <= 6 && part != nullptr) AppendStandardProperties(*part, *object.entry, true, "81");
  return Append(specs, std::move(object));
}

std::uint32_t WriteDatumTargetBody(const DraftingList& list, const K7RDrwDatumTarget& target,
                                   const DatumTargetV4List& v4,
                                   const std::function<int(const K7RTextProperties&)>& registerFont) {
  CCatiaV5File& doc = list.document;
  const int r = list.releaseIndex;
  const bool framed = r >= kDatumTargetFramedIndex;
  const char* type = framed ? "DftDatumTarget" : "DrwDatumTarget";
  DraftingSubObject o(list, type, type, DraftingSubObject::ClassBlock(framed ? "BF" : "41"), 0x35);
  const long long d = o.Number();
  const K7RViewSet& view = target.viewSet;
  const int p = view.anchorPosition >= 0 && view.anchorPosition <= 8 ? view.anchorPosition : kDefaultAnchorPosition;
  // Decides whether a leader and its position are among the objects after the body, and so shifts
  // the link numbers below. The code that writes those objects has to reach the same decision.
  const bool implicitLeader = view.leaderFlag == 1 && view.leaders.leaderCount < 1;
  if (!framed) {
    const bool diameter = (target.targetType == kNonSemantic && target.nonSemantic.hasDiameter == 1) ||
                          (target.targetType == kSemantic && target.semantic.targetForm == kDiameterForm);
    o.Attribute("TextStyle", "80D51A0000E8C41A", "FEFE");
    // The link uses the counter's present value; the V4 element made at the end of this function
    // takes the same value before it is raised.
    o.Attribute("JeleV4Elt", "80AA1B0000E8C018", v4.linkHead + U32(v4.counter) + "054341544941FE");
    o.Attribute("LeaderList", "8000460000E8E41A", "FEFE");
    // Position 7 gives 2 for the horizontal anchor and 1 for the vertical one. The framed form
    // stores the position undivided, as p + 21, which runs from 21 to 29.
    o.Attribute("HorzAnchor", "80071B0000E8C41C", o.E(p / 3) + "FE");
    o.Attribute("VertAnchor", "80081B0000E8C41C", o.E(2 - p % 3) + "FE");
    o.Attribute("InactivationFlag", "80CC1A0000E8C41A", "FEFE");
    o.Attribute("TextLeaderList", "80C91A0000E8E41A", "FEFE");
    o.Attribute("SubtextList", "80E71A0000E8E41A", "FEFE");
    o.Attribute("HasDiameter", "804F230000E8C41C", diameter ? "82FE" : "81FE");
    o.Attribute("AnnPositionY", "80A01B0000E8C407", doc.EncodeRealHex(view.annotationPosition[1]) + "FE");
    o.Attribute("AnnAngle", "809A1B0000E8C407", doc.EncodeRealHex(0.0) + "FE");
    o.Attribute("AnnPositionX", "809F1B0000E8C407", doc.EncodeRealHex(view.annotationPosition[0]) + "FE");
    o.Attribute("AssocPos", "80401B0000E8C41A", "FEFEFE");
  } else {
    // The rich text of the upper text and the label, in the target's style.
    const RichTextProperties style(target.textProperties, true);
    K7RText lines[2];
    lines[0].text = target.nonSemantic.upperText;
    lines[1].text = target.datumLabel;
    const std::string rtf = doc.BuildRtfText(style.value, lines, static_cast<int>(target.nonSemantic.symbolType));
    // An equal text already in the table is reused. The second lookup is needed because a newly
    // added string gets its number only on being added.
    if (doc.FindAnnotationString(rtf.c_str()) < 1) doc.AddAnnotationString(rtf.c_str());
    const std::string rtfValue = doc.EncodeLengthHex(doc.FindAnnotationString(rtf.c_str())) + "FE";
    o.Attribute("LeaderList", "8000460000E8E41A", "FEFE");
    o.Attribute("InactivationFlag", "80CC1A0000E8C41A", "FEFE");
    o.Attribute("RTFString", "80271B0000E8C012", rtfValue);
    o.Attribute("AnnPositionY", "80A01B0000E8C007", doc.EncodeRealHex(view.annotationPosition[1]) + "FE");
    o.Attribute("AnnPositionX", "809F1B0000E8C007", doc.EncodeRealHex(view.annotationPosition[0]) + "FE");
    o.Attribute("GlobalTextFrame", "8094160000E8C01A", "FEFE");
    o.Attribute("Movable", "81E8C01C", "FEFE");
    o.Attribute("ObjectList", "82E8E417", "FEFE");
    o.Attribute("AnchorLeaderDelta", "D973E8E007", "8381" + doc.EncodeRealHex(3.0) + doc.EncodeRealHex(3.0) + "FE");
    o.Attribute("AnchorPos", "D701E8C01C", o.E(p + 21) + "FE");
    o.Attribute("AssocPos", "80401B0000E8C41A", "FEFEFE");
  }
  // A product's data part is the latest form at every index.
  if (r <= 7 && list.part != nullptr) o.Data(o.ClassSlot(19), o.E(d - 1) + "FE");
  else o.Data(18, o.E(o.TypeId()) + o.E(d - 1));

  const std::string k7 = r >= 7 ? "81" : "";
  if (!framed) o.Link("TextStyle", o.E(d + 2));
  // Unframed, the style, two sub-texts and their literals take D + 2 to D + 6, so the leader is D
  // + 7. Framed, a single text frame at D + 2 replaces them and the leader is D + 3.
  if (implicitLeader) o.Link("LeaderList", "8281" + o.E(framed ? d + 3 : d + 7) + k7);
  o.Link("InactivationFlag", o.E(d + 1));
  if (!framed) o.Link("SubtextList", "8381", o.E(d + 3) + k7 + o.E(d + 5) + k7);
  else o.Link("GlobalTextFrame", std::string(), o.E(d + 2));
  // The label position follows the leader and the leader's own position, hence two numbers later
  // when an implicit leader exists: 9 instead of 7 unframed, 5 instead of 3 framed.
  const long long a = implicitLeader ? (framed ? d + 5 : d + 9) : (framed ? d + 3 : d + 7);
  o.Link("AssocPos", o.E(a) + (view.leaders.leaderCount < 1 ? "FE" : ""));

  const K7RTextProperties& t = target.textProperties;
  const std::uint32_t number =
      framed ? o.Finish({{"VPGlobal", "8EEA84C4FF00"}, {"VPLine", "8EEB8401" + B8(t.textRed) + B8(t.textGreen) + B8(t.textBlue)}})
             : o.Finish({{"VPGlobal", "8EEA84C4FF00"}});

  const int fontReference = registerFont(target.textProperties);
  // A V4 element is added for the framed form as well, although that form has no link to it, so
  // the counter advances alike at every release index.
  v4.elements.push_back(DatumTargetV4(doc, target, v4.counter, fontReference));
  ++v4.counter;
  return number;
}

}  // namespace catv5::annotations

int CCatV5Part::AddTPSDatumTarget(const K7RDrwDatumTarget* target, std::uint8_t& datumFound, bool standalone) {
  AddPartSpecName("AnnotationDatumTarget");
  // The list holds references to the part's counters, so raising or returning a count in the
  // feature writer changes the part itself.
  const DatumTargetFeatureList list{*this,
                                    m_partSpecObjects,
                                    m_releaseIndex,
                                    m_annotationReleaseObjectId,
                                    kDraftingLinkPrefix,
                                    m_annotationCounters[kNonSemanticDatumTargetCounter],
                                    &m_annotationCounters[kSemanticDatumTargetCounter],
                                    &m_datumObjectIds,
                                    false};
  std::uint32_t d = 0;
  const std::uint32_t n = WriteDatumTargetFeature(list, *target, datumFound, standalone, [&] {
    // The assignment keeps D for the companion objects while also handing it to the feature
    // writer.
    return d = static_cast<std::uint32_t>(AddDrwDatumTarget(target));
  });
  std::string first;
  const bool hasFirst = DatumTargetFirstText(*target, first);
  // The companions need both numbers, so they come after the feature is complete. The pointer into
  // first is valid for this call, and null stands for no first text.
  WriteDatumTargetCompanions(*this, *target, hasFirst ? first.c_str() : nullptr, n, d);
  return static_cast<int>(n);
}

int CCatV5Part::AddTPSDimensionParameter(double value, bool first) {
  // The part is passed both as the document and as the part; the second pointer is what selects
  // the part's name tables and early forms.
  return static_cast<int>(WriteDimensionParameter(*this, m_partSpecObjects, m_releaseIndex, value, first, this));
}

int CCatV5Part::AddDrwDatumTarget(const K7RDrwDatumTarget* target) {
  // The element list and counter are bound to the part's members, so what the body writer appends
  // and counts stays in the part after this local is gone.
  const DatumTargetV4List v4{kPartV4LinkHead, m_v4AnnotationElements, m_v4ElementCounter};
  return static_cast<int>(WriteDatumTargetBody(PartDraftingList(*this), *target, v4,
                                               [this](const K7RTextProperties& p) { return RegisterAnnotationFont(p); }));
}
