// The objects that tie an annotation to the geometry it is on: the geometric
// component that names the annotated feature (or the reference feature of a
// face or edge), the user surface that cites the component and carries the
// view plane, and the label of a datum. All three go to the part spec list
// ahead of the annotation's view and feature, which count on their numbers.
#include <string>

#include "annotations/AnnotationObjects.h"
#include "annotations/Annotations.h"
#include "part/CatV5Part.h"

using namespace catv5::annotations;

namespace {

// The three classes of a geometry type: component, user surface, canonical surface.
struct GeometryClasses {
  // The key that ClassesOf compares with. No row of the table uses 0, which belongs to the
  // fallback row kept outside it.
  int type;
  // These strings are not complete values. The component string gets its ending from
  // kComponentClassTail at each release index, while the surface and canonical strings get one
  // only in the sectioned form.
  const char* component;
  const char* surface;
  const char* canonical;
};
// Types 2 and 12 share one set of strings, and so do 10 and 20. Each type stands in one row, so
// the order of the rows does not affect the search.
constexpr GeometryClasses kGeometryClasses[] = {
    {1, "838181", "83818181", "83828181"},  {2, "838281", "83828181", "83828181"},
    {12, "838281", "83828181", "83828181"}, {3, "838581", "83858181", "83848181"},
    {4, "838681", "83868181", "83828181"},  {10, "838381", "83838181", "83888181"},
    {20, "838381", "83838181", "83888181"},
};
constexpr GeometryClasses kOtherGeometry = {0, "838781", "83878181", "83828181"};

// A linear search that has an answer for any type: 12 gives the surface string 83828181, while a
// type without a row, say 7, gives kOtherGeometry. The result refers to a static constant, so a
// caller may hold on to it.
const GeometryClasses& ClassesOf(int geometryType) {
  for (const GeometryClasses& row : kGeometryClasses) {
    if (row.type == geometryType) return row;
  }
  return kOtherGeometry;
}

// "CATIARelease" of the component and of the user surface (from release index 1).
constexpr ByRelease<const char*> kComponentRelease[] = {{1, "82809CC70000D50081818281"},
                                                        {2, "828000C80000D50081818281"},
                                                        {3, "828064C80000D500818182"},
                                                        {4, "8280C9C80000D500818182"},
                                                        {5, "82802CC90000D500818182"},
                                                        {6, "828090C90000D500818182"},
                                                        {7, "8280C9C80000818181818102D500818182"},
                                                        {8, "82805BCA0000818181818102D500818182"},
                                                        {18, "8280BCCA0000818181818102D500818182"}};
// Differs from kComponentRelease only in the row for index 3, whose ending is longer here, so the
// two tables cannot be merged. A row's number is the last index it serves: the 18 row covers 9 to
// 18.
constexpr ByRelease<const char*> kSurfaceRelease[] = {{1, "82809CC70000D50081818281"},
                                                      {2, "828000C80000D50081818281"},
                                                      {3, "828064C80000D50081818281"},
                                                      {4, "8280C9C80000D500818182"},
                                                      {5, "82802CC90000D500818182"},
                                                      {6, "828090C90000D500818182"},
                                                      {7, "8280C9C80000818181818102D500818182"},
                                                      {8, "82805BCA0000818181818102D500818182"},
                                                      {18, "8280BCCA0000818181818102D500818182"}};

// Component blocks: the form up to release index 6, then the sectioned form.
constexpr ByRelease<const char*> kReferencedGeom[] = {{6, "D5008282808B2A0000"},
                                                      {18, "81818181818100D5008282808B2A0000"}};
constexpr ByRelease<const char*> kAgregatedGeom[] = {{6, "D500828281"}, {18, "81818181818100D500828281"}};
constexpr ByRelease<const char*> kTypeTail[] = {{6, "81D500818182"}, {18, "81818181818102D500818182"}};
// Three forms instead of two: index 0 has an ending of its own, 1 to 6 share the next and 7 to 18
// the last. kValidity is split at the same places.
constexpr ByRelease<const char*> kComponentClassTail[] = {
    {0, "D50081818281"}, {6, "D500818182"}, {18, "818181818102D500818182"}};
// The first row is used at indexes 3 to 6 only, because neither identifier block is written below
// kFirstCgmIdIndex.
constexpr ByRelease<const char*> kCgmId[] = {{6, "81D500818181"}, {18, "81818181818102D500818181"}};
constexpr ByRelease<const char*> kCgmIdPart[] = {{6, "81D50081818181"}, {18, "81818181818102D50081818181"}};
// "TTRSCGMId" and "TTRSCGMIdPart" are written from this index on.
constexpr int kFirstCgmIdIndex = 3;

// User surface blocks.
constexpr ByRelease<const char*> kComponents[] = {{6, "D500828280892C0000"},
                                                  {18, "81818181818100D500828280892C0000"}};
constexpr ByRelease<const char*> kConstructed[] = {{6, "D500818181"}, {18, "81818181818100D500818181"}};
// Shared by the blocks Nature, AssocCase and PMP of the user surface, so a change here alters all
// three.
constexpr ByRelease<const char*> kOneInteger[] = {{6, "83818181"}, {18, "83818181818181810281"}};
constexpr ByRelease<const char*> kAdmisType[] = {{6, "8380004000008181"}, {18, "8380004000008181818181810281"}};
constexpr ByRelease<const char*> kFoS[] = {{6, "83838181"}, {18, "83838181818181810281"}};
constexpr ByRelease<const char*> kValidity[] = {
    {0, "8381818181"}, {6, "83818181"}, {18, "83818181818181810281"}};
constexpr ByRelease<const char*> kLocalAxisTail[] = {{6, "D50081818381"}, {18, "8181818106D50081818381"}};
// "LocalAxis" is written from this index on.
constexpr int kFirstLocalAxisIndex = 4;
// Takes the place of the whole value when a representative is null. It already has the closing 81
// that the filled form adds after its reals; only the sectioned tail is still to come.
constexpr const char* kNoRepresentative = "828187E8E8E8E8E8E881";

// The label's class, written by the first label of a document.
constexpr ByRelease<const char*> kLabelClassBlock[] = {
    {12, "2E00000011038086F01C00006EF135DAEBC0000B71B70700000005000905000000000C000000000000000000000400000000"},
    {18, "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6F700000037000C00000000"
         "0000000000000400000000"}};
// Needed below release index 8 only; from there on a label writes slot 18 directly.
constexpr int kLabelClassSlotKey = 42;
constexpr int kLabelClassIntroduction = 9;

// The first release index of the sectioned (block-value) data part.
constexpr int kSectionedIndex = 7;

// A data attribute without a name: its type code field and its value.
SpecAttributeRecord Coded(std::string typeCode, std::string value) {
  // The name id is left as the record's default. Only the forms below kSectionedIndex use these
  // attributes; the later ones use block values.
  SpecAttributeRecord attribute;
  attribute.TypeCode = std::move(typeCode);
  attribute.Value = std::move(value);
  return attribute;
}

// Reaches into the entry, so it has to run before the object is moved into the list.
void NoProperties(NewObject& object) { object.entry->PropertyCount = 129; }

// Block values belong to the header's data blocks by position, so their number has to match. A
// component from index 7 has seven blocks and gets 2 values plus 5 empty ones; a user surface has
// fifteen and gets 4 plus 11. Adding a block to either header means changing the count passed here
// as well.
void AppendBlockValues(SpecObjectData& d, std::initializer_list<std::string> values, int emptyAfter) {
  for (const std::string& value : values) {
    SpecLinkRecord block;
    block.ValueHex = value;
    d.BlockValues.push_back(std::move(block));
  }
  for (int i = 0; i < emptyAfter; ++i) d.BlockValues.emplace_back();
}

}  // namespace

// A reference of 0 means that the component names the feature itself; otherwise it names the
// reference feature, and the feature appears in the path only. The returned number is the one the
// next user surface expects directly before its own.
int CCatV5Part::AddTPSGeometricComponent(int geometryType, std::uint32_t reference, std::uint32_t feature) {
  const int r = m_releaseIndex;
  const int counter = ++m_geometricComponentCounter;
  NewObject object = BeginObject(m_partSpecObjects);
  SpecObjectRecord& h = object.H();
  h.Kind = 3;
  // The counter is raised before use, so the first component of a part ends in ".1". The name
  // registered below is the fixed ".1" text, whatever the counter says.
  h.TypeName = "Geometric Component." + std::to_string(counter);
  h.EarlyType = "CATMmrRGE";
  h.ClassTag = "81";
  h.Stamp1 = "80892C0000";
  AddPartSpecName("Geometric Component.1");

  const bool referenced = reference != 0;
  // The order of these blocks is part of the result, since the values appended further down are
  // matched to them by position. Index 0 writes four blocks, 1 and 2 write five, and 3 onwards
  // seven.
  h.DataBlocks.push_back(Block("ReferencedGeom", "RGESpecObject", ForIndex(kReferencedGeom, r)));
  h.DataBlocks.push_back(Block("AgregatedGeom", "RGEComponent", ForIndex(kAgregatedGeom, r)));
  h.DataBlocks.push_back(
      Block("Type", "RGEInteger", std::string(referenced ? "8381" : "8382") + ForIndex(kTypeTail, r)));
  h.DataBlocks.push_back(Block("TTRSClass", "RGEInteger",
                               std::string(ClassesOf(geometryType).component) + ForIndex(kComponentClassTail, r)));
  if (r >= 1) h.DataBlocks.push_back(Block("CATIARelease", "CATIAReleaseBloc", ForIndex(kComponentRelease, r)));
  if (r >= kFirstCgmIdIndex) {
    h.DataBlocks.push_back(Block("TTRSCGMId", "TTRSGeomCGMId", ForIndex(kCgmId, r)));
    h.DataBlocks.push_back(Block("TTRSCGMIdPart", "TTRSGeomCGMIdPart", ForIndex(kCgmIdPart, r)));
  }

  SpecObjectData& d = object.D();
  const std::string featureHex = EncodeIntHex(static_cast<int>(feature));
  const std::string referenceHex = EncodeIntHex(static_cast<int>(reference));
  // Up to index 10 the path starts with FE; from 11 it is the feature number alone.
  d.Path = (r >= 11 ? std::string() : std::string("FE")) + featureHex;
  if (r < kSectionedIndex) {
    // Each block's reference list is followed by the count of its second list (none).
    d.Attributes.push_back(Coded("8282", (referenced ? std::string("FE") : featureHex) + "81"));
    // Only one of the two lists is filled. With a reference the first attribute holds just FE and
    // this one the reference number; without one the feature number is in the first and this one
    // is FE, under another type code.
    d.Attributes.push_back(referenced ? Coded("8382", referenceHex + "FE")
                                      : Coded("8381", "FE"));
    NoProperties(object);
  } else {
    d.ClassSlot = r == kSectionedIndex ? 0 : 16;
    // The same choice in sectioned form: the first value goes with ReferencedGeom and the second
    // with AgregatedGeom. The five empty ones keep the place of the remaining blocks.
    if (referenced) AppendBlockValues(d, {"82FE8102", "8182" + referenceHex + "04"}, 5);
    else AppendBlockValues(d, {"82" + featureHex + "8102", "818104"}, 5);
  }
  return static_cast<int>(Append(m_partSpecObjects, std::move(object)));
}

// Must follow directly on AddTPSGeometricComponent, because the component is not passed in but
// taken as the object before this one. The point, line and plane are each null or six reals, and
// the view plane is null or nine.
int CCatV5Part::AddTPSUserSurface(const double* point, const double* line, const double* plane, int geometryType,
                                  const double* viewPlane) {
  static constexpr double kXYPlane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  if (viewPlane == nullptr) viewPlane = kXYPlane;
  const int r = m_releaseIndex;
  const bool sectioned = r >= kSectionedIndex;
  const int counter = ++m_userSurfaceCounter;
  NewObject object = BeginObject(m_partSpecObjects);
  const std::uint32_t u = object.number;
  SpecObjectRecord& h = object.H();
  h.Kind = 3;
  h.TypeName = "User Surface." + std::to_string(counter);
  h.EarlyType = "CATMmrTTRS";
  h.ClassTag = "81";
  h.Stamp1 = "808A2C0000";
  AddPartSpecName("User Surface.1");

  const GeometryClasses& classes = ClassesOf(geometryType);
  // Brings the two class strings, which have no table by release, to the sectioned form. For type
  // 1, 83818181 becomes 83818181818181810281, the same text as the later row of kOneInteger.
  const std::string integerTail = sectioned ? "818181810281" : "";
  // Reads exactly six reals from a pointer that is not null. Both the filled and the empty form
  // get the sectioned tail, so the three representative blocks keep the same layout.
  auto representative = [&](const double* values) {
    std::string hex = kNoRepresentative;
    if (values != nullptr) {
      hex = "828287";
      for (int i = 0; i < 6; ++i) hex += EncodeRealHex(values[i]);
      hex += "81";
    }
    return sectioned ? hex + "8181810681" : hex;
  };
  h.DataBlocks.push_back(Block("TTRSClass", "RGEInteger", classes.surface + integerTail));
  h.DataBlocks.push_back(Block("Components", "RGESpecObject", ForIndex(kComponents, r)));
  h.DataBlocks.push_back(Block("Nature", "RGEInteger", ForIndex(kOneInteger, r)));
  h.DataBlocks.push_back(Block("ConstructedRGE", "RGESpecObject", ForIndex(kConstructed, r)));
  h.DataBlocks.push_back(Block("MRGEPoint", "RGEBlocMath", representative(point)));
  h.DataBlocks.push_back(Block("MRGELine", "RGEBlocMath", representative(line)));
  h.DataBlocks.push_back(Block("MRGEPlane", "RGEBlocMath", representative(plane)));
  h.DataBlocks.push_back(Block("AssocCase", "RGEInteger", ForIndex(kOneInteger, r)));
  h.DataBlocks.push_back(Block("PMP", "RGEInteger", ForIndex(kOneInteger, r)));
  h.DataBlocks.push_back(Block("SurfCan", "RGEInteger", classes.canonical + integerTail));
  h.DataBlocks.push_back(Block("AdmisType", "RGEInteger", ForIndex(kAdmisType, r)));
  h.DataBlocks.push_back(Block("FoS", "RGEInteger", ForIndex(kFoS, r)));
  h.DataBlocks.push_back(Block("Validity", "RGEInteger", ForIndex(kValidity, r)));
  // Thirteen blocks come before this one. Index 0 stops there, 1 to 3 have fourteen, and 4 onwards
  // fifteen with LocalAxis.
  if (r >= 1) h.DataBlocks.push_back(Block("CATIARelease", "CATIAReleaseBloc", ForIndex(kSurfaceRelease, r)));
  if (r >= kFirstLocalAxisIndex) {
    std::string axis = "82828A";
    for (int i = 0; i < 9; ++i) axis += EncodeRealHex(viewPlane[i]);
    h.DataBlocks.push_back(Block("LocalAxis", "TTRSLocalAxis", axis + ForIndex(kLocalAxisTail, r)));
  }

  SpecObjectData& d = object.D();
  // The component is cited by position: surface 12 cites object 11. Anything appended between the
  // two would make the surface cite the wrong object.
  const std::string component = EncodeIntHex(static_cast<int>(u) - 1);
  if (r >= 11) d.Path.clear();
  // Up to index 7 the reader takes a number after the path's end byte.
  else d.Path = r <= kSectionedIndex ? "FEFE" : "FE";
  if (!sectioned) {
    // Each block's reference list is followed by the count of its second list (none).
    d.Attributes.push_back(Coded("8382", component + "81"));
    d.Attributes.push_back(Coded("8582", "FE81"));
    NoProperties(object);
  } else {
    d.ClassSlot = 0;
    // The empty first and third values hold the places of TTRSClass and Nature, so that the
    // component number lands on Components and the empty list on ConstructedRGE.
    AppendBlockValues(d, {std::string(), "82" + component + "8102", std::string(), "82FE8102"}, 11);
  }
  return static_cast<int>(Append(m_partSpecObjects, std::move(object)));
}

// The owner is found by distance in the spec list, so the label has to be appended at a fixed
// place after it. A null label gives an object with the short literal and no text.
int CCatV5Part::AddTPSLabel(const char* label, bool previous) {
  const int r = m_releaseIndex;
  NewObject object = BeginObject(m_partSpecObjects);
  const std::uint32_t l = object.number;
  SpecObjectRecord& h = object.H();
  h.Kind = 2;
  h.ClassTag = "80882C0000";
  if (r >= 9) h.SecondTypeName = "String";
  h.TypeName = "Label";
  h.HeaderFlags = 0;

  int labelId = FindPartSpecObjectName("Label");
  if (labelId >= 0) {
    // The class is already in the document, so its id is cited instead of the block being written
    // again.
    h.DescriptorMode = 253;
    h.TypeDescriptor = EncodeIntHex(labelId) + (r < kSectionedIndex ? "FE" : "");
  } else {
    // The endings add up by release index: 5 gets "8AFE" after the class block, 9 gets "8A", and
    // 11 or later nothing.
    h.TypeDescriptor = std::string(ForIndex(kLabelClassBlock, r)) + (r < 11 ? "8A" : "") +
                       (r < kSectionedIndex ? "FE" : "");
    h.TypeCatalogue = kLabelClassIntroduction;
    // Registered only once the class block is written; this is what sends later labels to the
    // branch above. The id is then looked up again, as this label needs it too.
    AddPartSpecObjectName("Label");
    labelId = FindPartSpecObjectName("Label");
  }
  h.TypeNameId = labelId < 0 ? 0u : static_cast<std::uint32_t>(labelId);
  if (label != nullptr) {
    h.LiteralHex = "849382FE";
    h.LiteralText = label;
  } else {
    h.LiteralHex = "849381FE01";
  }
  h.HasLiteralReal = 0;

  // Label 20 belongs to object 19 when previous is set, and to object 17 otherwise.
  const int owner = static_cast<int>(l) - (previous ? 1 : 3);
  SpecObjectData& d = object.D();
  if (r >= 8) {
    d.ClassSlot = 18;
    d.Path = EncodeIntHex(labelId) + EncodeIntHex(owner);
  } else {
    // The slot has to be registered before its number can be read back on the next line.
    AddClassSlot(kLabelClassSlotKey);
    d.ClassSlot = static_cast<std::uint32_t>(GetClassSlot(kLabelClassSlotKey));
    d.Path = EncodeIntHex(owner) + (r < kSectionedIndex ? "FEFE" : "FE");
  }
  if (r < kSectionedIndex) AppendStandardProperties(*this, *object.entry, true, "81");
  return static_cast<int>(Append(m_partSpecObjects, std::move(object)));
}
