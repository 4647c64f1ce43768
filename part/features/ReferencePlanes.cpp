// The three default reference planes (objects 3, 5, 7), each followed by its
// algorithm configuration.
#include "part/CatV5Part.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::features;

namespace {

// Everything that differs between the planes. The codes are fixed texts tied to each plane's
// position, so moving a plane means replacing its codes along with objectId.
struct PlaneRow {
  const char* name;
  std::size_t objectId;  // the root's lists and the data "TypeObject" code rely on it
  const char* classTag;
  const char* typeCode;
  const char* typeObjectCode;
  const char* positionCode[2];  // compact, sectioned
  // Used only in the compact form; sectioned releases get no "VisuGraph" attribute.
  const char* visuGraphCode;
  const char* newActivityCode[2];
  const char* noModifyCode;
  const char* dataTypeObjectCode;  // the configuration's object id (plane + 1) and "FE"
  const char* configurationIdA;
  // Handed to AddAlgorithmConfiguration twice, as its third and fourth argument.
  const char* configurationIdBC;
  const char* configurationIdD;
  const char* componentCode;
  const char* configurationCode;
};

constexpr PlaneRow kXYPlane = {"xy-plane",   3,          "80312A0000", "E0A8E8D41C", "80302A0000E8D41A",
                               {"81E9F40704", "81E9F40704"},           "E0ABE8C01C",
                               {"D76DE9D40804", "D76DE9D40804"},       "E0ADE8C01C", "85FE",
                               "80302A0000", "8015234749", "801A67598F", "E0A5",       "E0A7"};
constexpr PlaneRow kYZPlane = {"yz-plane",   5,          "80332A0000", "E0B3E8D41C", "80322A0000E8D41A",
                               {"81E9F40704", "81E9F40704"},           "E0B6E8C01C",
                               {"D76DE9D40804", "D76DE9D40804"},       "E0B8E8C01C", "87FE",
                               "80322A0000", "8015234749", "801C67598F", "E0B0",       "E0B2"};
// The only row whose position and activity codes differ between compact and sectioned; the other
// two repeat one text in both places.
constexpr PlaneRow kZXPlane = {"zx-plane",   7,          "80352A0000", "E0BEE8D41C", "80342A0000E8D41A",
                               {"81E9F40704", "81E9D41704"},           "E0C1E8C01C",
                               {"D76DE9D40804", "D76DE9F40704"},       "E0C3E8C01C", "89FE",
                               "80342A0000", "8015234749", "801E67598F", "E0BB",       "E0BD"};

constexpr DataForms kPlaneData = {{36, false, "8383"}, {36, false, "8383"}, {18, false, "8383"}};

// Adds two objects per call, the plane and then its configuration, so the planes fall on 3, 5 and
// 7 with configurations on 4, 6 and 8. Returns -1 without touching the part if the next position
// is not the plane's.
int AddReferencePlane(CCatV5Part& part, const PlaneRow& plane, bool first) {
  const ReleaseTraits* traits = FindReleaseTraits(part.m_releaseIndex);
  const std::size_t n = part.m_partSpecObjects.size() + 1;
  if (traits == nullptr || n != plane.objectId) return -1;
  // The yz and zx planes refer back to the descriptor of the xy plane.
  if (!first && part.FindPartSpecObjectName(kPlaneType.typeName) < 0) return -1;

  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& header = *entry->Header;
  header.ClassTag = plane.classTag;
  StampHeader(part, header, CurrentTime());
  if (traits->typeFields) header.SecondTypeName = "GSMPlane";
  header.TypeName = plane.name;
  header.HeaderFlags = 16;
  header.ObjectId = static_cast<std::uint32_t>(n);
  // The type name is entered once, by the xy plane, while each plane enters its own name further
  // down. SetLateType gets the same flag, so the name table and the descriptor agree on which
  // plane came first.
  if (first) part.AddPartSpecObjectName(kPlaneType.typeName);
  SetLateType(part, header, kPlaneType, *traits, first);
  part.AddPartSpecName(plane.name);

  const int form = traits->sectioned ? 1 : 0;
  header.Attributes.push_back(MakeAttribute("Type", plane.typeCode, "9FFE"));
  header.Attributes.push_back(MakeAttribute("TypeObject", plane.typeObjectCode, "FEFE"));
  header.Attributes.push_back(MakeAttribute("Position", plane.positionCode[form], "FEFE"));
  // Makes eight header attributes in the compact form and seven in the sectioned one. From the
  // fourth on, the index of an attribute depends on the release, so find them by name.
  if (!traits->sectioned) header.Attributes.push_back(MakeAttribute("VisuGraph", plane.visuGraphCode, "8001000010FE"));
  header.Attributes.push_back(MakeAttribute("Activity", "D76BE9D41704", "FEFE"));
  header.Attributes.push_back(MakeAttribute("NewActivity", plane.newActivityCode[form], "FEFE"));
  header.Attributes.push_back(MakeAttribute("NO_MODIFY", plane.noModifyCode, "FEFE"));
  // Has the longer end text of a last header attribute; keep it last.
  header.Attributes.push_back(MakeAttribute("FromExternalSpecification", "D4CAE9D41A04", "FEFEFE"));

  FillDataPart(part, *entry->Data, kPlaneData, *traits, nullptr);
  entry->Data->Attributes.push_back(MakeAttribute("TypeObject", plane.dataTypeObjectCode, ""));

  // Set before the dated properties are appended, and only for releases that have them. The two
  // properties below are added in either case.
  if (traits->datedProperties) entry->PropertyCount = 0x86;
  AppendDatedProperties(*entry, *traits);
  // The show byte (01) becomes 09 at save when the default planes are switched off.
  entry->Properties.push_back(MakeProperty("FromArtToShape", "8382"));
  entry->Properties.push_back(MakeProperty("VPGlobal", "8EE9840100"));
  part.m_partSpecObjects.push_back(std::move(entry));

  // The plane is already pushed, so the object count is its own id, 3 for xy, and the
  // configuration becomes object 4, which the "TypeObject" data code above already names. If this
  // step fails, its result is returned but the plane stays in the part.
  return part.AddAlgorithmConfiguration(static_cast<std::uint32_t>(part.m_partSpecObjects.size()),
                                        plane.configurationIdA, plane.configurationIdBC, plane.configurationIdBC,
                                        plane.configurationIdD, plane.componentCode, plane.configurationCode);
}

}  // namespace

// Must run first of the three, directly after the part root: it enters the plane type that the
// other two look up.
int CCatV5Part::AddReferencePlaneXY() { return AddReferencePlane(*this, kXYPlane, true); }
// Expects four objects, so it fails if the xy plane's configuration was not added; the zx plane
// likewise expects six.
int CCatV5Part::AddReferencePlaneYZ() { return AddReferencePlane(*this, kYZPlane, false); }
int CCatV5Part::AddReferencePlaneZX() { return AddReferencePlane(*this, kZXPlane, false); }
