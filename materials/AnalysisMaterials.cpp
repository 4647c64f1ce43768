// The analysis object of a material, one of six types of the analysis-material
// dictionary: the parent of the material's property parameters, which it lists
// as its sons, and a reference back to the material feature (its own number - 3).
#include <array>
#include <cstdint>
#include <string>

#include "materials/MaterialSkeleton.h"
#include "materials/MaterialWriter.h"
#include "materials/ReleaseRows.h"
#include "part/CatV5Part.h"
#include "product/CatV5Product.h"

namespace catv5::materials {
namespace {

using Codes = ReleaseRows<const char*>;

constexpr int kKindCount = 6;
constexpr int kIsotropic = 0;

// One kind: its type name (also the type key and the object-name key), its type
// in the analysis-material dictionary and its class key.
struct AnalysisKind {
  const char* typeName;
  std::uint32_t typeNumber;
  const char* trailer;
  int classKey;
};

constexpr AnalysisKind kKinds[kKindCount] = {
    {"SAMIsotropicMaterial", 0x07, "00000000", 3},
    {"SAMOrthotropicMaterial", 0x08, "23CF5E40", 4},
    {"SAMFiberMaterial", 0x1E, "23CF5E40", 8},
    {"SAMHoneyCombMaterial", 0x2D, "85786D40", 7},
    {"SAMOrthotropic3DMaterial", 0x43, "4D7E7240", 6},
    {"SAMAnisotropicMaterial", 0x34, "23CF5E40", 5},
};

constexpr MaterialIdentifiers kIdentifiers = {"8031CCE739", "8008734749", "8008734749", "80603DD14B"};

// Header values: the isotropic object, and the other five.
constexpr ReleaseRow<std::uint8_t> kIsotropicLevels[] = {{0, 21}, {18, 17}};
constexpr ReleaseRow<std::uint8_t> kOtherLevels[] = {{18, 1}};
constexpr MaterialHeaderValues kIsotropicValues = {0, 0, nullptr, 1};
constexpr MaterialHeaderValues kOtherValues = {0, 0, "80FFFFFFFF", 0};
// The data text ends in "FE" up to release index 7.
constexpr ReleaseRow<const char*> kDataEnds[] = {{7, "FE"}, {18, ""}};

// What differs between the sides: the late kind of each kind (R >= 9) and the
// type codes of the header attributes.
struct AnalysisSide {
  std::array<std::uint8_t, kKindCount> lateKinds;
  Codes isotropicComment;
  Codes isotropicSons;
  Codes isotropicSupport;
  Codes otherSons;
};

constexpr ReleaseRow<const char*> kPartIsotropicComment[] = {{6, "E260E8C01201"}, {18, "E24AE8C01236"}};
constexpr ReleaseRow<const char*> kPartIsotropicSons[] = {{6, "8030CCE739E8E41A"}, {18, "81E8E41A"}};
constexpr ReleaseRow<const char*> kPartIsotropicSupport[] = {{18, "81E8F417"}};
constexpr ReleaseRow<const char*> kPartOtherSons[] = {{6, "8030CCE739E8F41A"}, {18, "8044807C3DE8F41A"}};

constexpr AnalysisSide kPartSide = {{8, 8, 12, 8, 12, 8},
                                    Codes(kPartIsotropicComment),
                                    Codes(kPartIsotropicSons),
                                    Codes(kPartIsotropicSupport),
                                    Codes(kPartOtherSons)};

constexpr ReleaseRow<const char*> kProductIsotropicComment[] = {
    {6, "E24AE8C01201"}, {8, "E24AE8C01236"}, {18, "E24AE8C01237"}};
constexpr ReleaseRow<const char*> kProductIsotropicSons[] = {{6, "81E8E41A"}, {18, "81E8F417"}};
constexpr ReleaseRow<const char*> kProductIsotropicSupport[] = {{6, "81E8F417"}, {18, "81E8E41A"}};
constexpr ReleaseRow<const char*> kProductOtherSons[] = {{18, "8044807C3DE8F41A"}};

// On the product only the orthotropic 2D object has a late kind.
constexpr AnalysisSide kProductSide = {{0, 8, 0, 0, 0, 0},
                                       Codes(kProductIsotropicComment),
                                       Codes(kProductIsotropicSons),
                                       Codes(kProductIsotropicSupport),
                                       Codes(kProductOtherSons)};

// The analysis object of the kind (0..5): its number a; 0 (nothing written) for
// another kind or a release index outside 0..18.
int WriteAnalysisMaterial(MaterialTarget& target, const AnalysisSide& side, int kind) {
  const ReleaseTraits* traits = target.Traits();
  if (traits == nullptr || kind < 0 || kind >= kKindCount) return 0;
  const AnalysisKind& k = kKinds[kind];
  const int r = target.ReleaseIndex();
  const bool isotropic = kind == kIsotropic;
  CCatiaV5File& document = target.Document();
  MaterialObject object = BeginMaterialObject(target);
  const int a = object.number;
  SpecObjectRecord& header = object.Header();

  SetIdentifierFields(target, header, kIdentifiers);
  SetObjectName(target, header, k.typeName);
  SetObjectType(target, header, k.typeName, {MaterialDictionary::AnalysisMaterial, k.typeNumber, k.trailer});
  SetOwnLateTypeName(target, header, 0, side.lateKinds[static_cast<std::size_t>(kind)], k.typeName);

  MaterialHeaderValues values = isotropic ? kIsotropicValues : kOtherValues;
  const ReleaseRows<std::uint8_t> levels = isotropic ? ReleaseRows<std::uint8_t>(kIsotropicLevels)
                                                     : ReleaseRows<std::uint8_t>(kOtherLevels);
  values.levelByte = ForRelease(levels, r);
  SetHeaderValues(header, values);
  if (isotropic) {
    AddHeaderAttribute(target, header, "Comment", ForRelease(side.isotropicComment, r), "FE");
    AddHeaderAttribute(target, header, "SonsList", ForRelease(side.isotropicSons, r), "FEFE");
    AddHeaderAttribute(target, header, "SupportList", ForRelease(side.isotropicSupport, r), "FEFEFE");
  } else {
    AddHeaderAttribute(target, header, "SonsList", ForRelease(side.otherSons, r), "FEFEFE");
  }

  SpecObjectData& data = object.Data();
  // a - 3 is the material feature of the group.
  SetClassSlot(target, data, k.classKey, kFeatureSlotBase, kFeatureSlot);
  SetDataHex(data, TypeIdPrefix(target, k.typeName) + document.EncodeIntHex(a - 3) + ForRelease(Codes(kDataEnds), r));

  // The sons are the parameters written after the drafting pattern (a + 1). A
  // kind that has none at this release (the orthotropic 2D kind at release
  // index 0) lists a + 2 alone, under an empty type code.
  const int sons = static_cast<int>(MaterialParameterRows(kind, r).size());
  const std::string code = sons > 0 ? document.EncodeIntHex(sons) + "81" : std::string();
  data.Attributes.push_back(
      IdAttribute(target, "SonsList", code, ObjectNumberList(target, a + 2, sons > 0 ? sons : 1)));

  AppendCatalogProperties(target, *object.entry);
  return FinishMaterialObject(target, std::move(object));
}

}  // namespace
}  // namespace catv5::materials

namespace {

int WritePartAnalysisMaterial(CCatV5Part& part, int kind) {
  catv5::materials::PartMaterialTarget target(part);
  return catv5::materials::WriteAnalysisMaterial(target, catv5::materials::kPartSide, kind);
}

}  // namespace

int CCatV5Part::AddIsotropicMaterial() { return WritePartAnalysisMaterial(*this, 0); }
int CCatV5Part::AddOrthotropicMaterial() { return WritePartAnalysisMaterial(*this, 1); }
int CCatV5Part::AddFiberMaterial() { return WritePartAnalysisMaterial(*this, 2); }
int CCatV5Part::AddHoneyCombMaterial() { return WritePartAnalysisMaterial(*this, 3); }
int CCatV5Part::AddOrthotropic3DMaterial() { return WritePartAnalysisMaterial(*this, 4); }
int CCatV5Part::AddAnisotropicMaterial() { return WritePartAnalysisMaterial(*this, 5); }

namespace {

int WriteProductAnalysisMaterial(CCatV5Product& product, int kind) {
  catv5::materials::ProductMaterialTarget target(product);
  return catv5::materials::WriteAnalysisMaterial(target, catv5::materials::kProductSide, kind);
}

}  // namespace

int CCatV5Product::AddIsotropicMaterial() { return WriteProductAnalysisMaterial(*this, 0); }
int CCatV5Product::AddOrthotropicMaterial() { return WriteProductAnalysisMaterial(*this, 1); }
int CCatV5Product::AddFiberMaterial() { return WriteProductAnalysisMaterial(*this, 2); }
int CCatV5Product::AddHoneyCombMaterial() { return WriteProductAnalysisMaterial(*this, 3); }
int CCatV5Product::AddOrthotropic3DMaterial() { return WriteProductAnalysisMaterial(*this, 4); }
int CCatV5Product::AddAnisotropicMaterial() { return WriteProductAnalysisMaterial(*this, 5); }
