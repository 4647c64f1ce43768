// Section planes of a product: the cleaned copy stored when the host creates a
// section, the component checks and their translation into object numbers, and
// the plane, group, result and interference objects written at close.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "product/CatV5Product.h"
#include "product/NameNumbering.h"
#include "part/ProductStructure.h"
#include "product/ProductScenes.h"
#include "product/ProductStructureContainer.h"

namespace {

using catv5::product::HexByte;
using catv5::product::HexChars;
using catv5::product::HexU32;
using catv5::product::ListObjectBuilder;

// Passed both to ContainerLink and to NextLinkNumber, so the written links and the link counter
// refer to the same container.
constexpr int kSectionContainer = 11;
constexpr std::uint32_t kSectionLinkCode = 0xE3040000u;
// These digits match the first two groups of the identifier that CProductSectionCont::BuildContent
// gives the section container, and must stay in step with them.
constexpr const char* kSectionContainerId = "225861540000093C";

// The four descriptors are the same text but for the byte after 07000000050009: 0D for the plane,
// 02 for the group, 0E for the result and 0A for an interference. An edit to the common part
// belongs in all four.
constexpr const char* kPlaneDescriptor =
    "2E00000011038094279300000CC5374EB4CB0007A06C070000000500090D000000000C000000000000000000000400000000";
constexpr const char* kGroupDescriptor =
    "2E00000011038094279300000CC5374EB4CB0007A06C0700000005000902000000000C000000000000000000000400000000";
constexpr const char* kResultDescriptor =
    "2E00000011038094279300000CC5374EB4CB0007A06C070000000500090E000000000C000000000000000000000400000000";
constexpr const char* kInterferenceDescriptor =
    "2E00000011038094279300000CC5374EB4CB0007A06C070000000500090A000000000C000000000000000000000400000000";
constexpr const char* kInterferenceLinkText = "2258615400000ACC472C64E000000C76";
constexpr const char* kInterferenceName = " SectionInterference ";
constexpr const char* kGroupName = "tmp_group";

constexpr const char* kDataTail = "07000000050009020000000543415449410C00000000000000000000040000000081";
// A reference to a product object is this head, the product identifier, 07000000050009, the object
// number from HexU32 and then the tail. WriteGroup and WriteInterference both build it that way.
constexpr const char* kReferenceHead = "81E5330000001103";
constexpr const char* kReferenceTail = "0543415449410C000000000000000000000400000000";
constexpr const char* kGroupDataText =
    "E52E00000011038094279300000CC5374EB4CB0007A06C0700000005000902000000000C000000000000000000000400000000";
// Written by WriteResult in place of the five encoded grid reals when the section has no grid of
// its own.
constexpr const char* kDefaultGridValues = "E8E8E8E60000000000005940E60000000000005940";

// Guards each use of HexByte on a colour. One component outside 0 to 255 rejects the whole colour,
// and the caller then writes a default or leaves the property out.
bool InByteRange(int r, int g, int b) { return r >= 0 && r <= 255 && g >= 0 && g <= 255 && b >= 0 && b <= 255; }

// Copies of host arrays, allocated the way the data classes release them.
template <typename T>
T* CopyPlain(const T* source, int count) {
  // An empty source gives null rather than a zero-length block, so callers copy the count only
  // when they know there is something to copy.
  if (source == nullptr || count <= 0) return nullptr;
  const std::size_t bytes = sizeof(T) * static_cast<std::size_t>(count);
  T* copy = static_cast<T*>(std::malloc(bytes));
  if (copy == nullptr) throw std::bad_alloc();
  // Bytes are copied without running constructors, so this suits only plain element types such as
  // the int and double arrays it is used for here.
  std::memcpy(copy, source, bytes);
  return copy;
}

// The extra byte takes the terminating zero, so even an empty text gets a valid block of one byte.
char* CopyText(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// The compact reals of the U, V and W directions and the origin.
std::string PlacementReals(const CCatiaV5File& doc, const K7RSectionPlane& s) {
  // Twelve reals in the fixed order U, V, W, origin, three to each. No end mark is added;
  // WritePlane and WriteResult append FE themselves.
  std::string out;
  for (const double* v : {s.uDirection, s.vDirection, s.wDirection, s.origin}) {
    for (int i = 0; i < 3; ++i) out += doc.EncodeRealHex(v[i]);
  }
  return out;
}

// The name a section is stored under: a name used before gets "_" and its use
// count, raised past names already entered.
std::string StoredSectionName(CCatV5Product& doc, const char* name) {
  // A negative number means the name is new: it is entered and stored unchanged, and only later
  // uses of it get a suffix.
  const int number = doc.FindSectionUserName(name);
  if (number < 0) {
    doc.AddSectionUserName(name);
    return name;
  }
  // Receives the count that SuffixedName arrived at. It is saved under the original name, so the
  // next section of that name goes on from there instead of from the old count.
  int next = 0;
  std::string stored = catv5::product::SuffixedName(
      name, doc.GetSectionNameUseCount(number),
      [&doc](const std::string& candidate) { return doc.FindSectionUserName(candidate.c_str()) >= 0; }, next);
  doc.SetSectionNameUseCount(number, next);
  return stored;
}

// A true result also proves that the results window is not null, which WriteResult relies on when
// it reads gridDetails straight after this test.
bool HasGrid(const K7RSectionPlane& s) {
  return s.resultsWindow != nullptr && s.resultsWindow->gridMode == 1;
}

}  // namespace

// Accepts component numbers from 0 to m_componentCount inclusive: with 3 components 0 and 3 pass,
// while -1 and 4 give -6212. A positive component count with a null array fails too, whereas
// interferences with a null array are passed over, as CreateSection also ignores them. A null
// section counts as valid.
int CCatV5Product::CheckSectionComponents(const K7RSectionPlane* section) const {
  if (section == nullptr) return 0;
  const auto inRange = [this](int index) { return index >= 0 && index <= m_componentCount; };
  if (section->componentCount > 0) {
    if (section->componentIds == nullptr) return -6212;
    for (int i = 0; i < section->componentCount; ++i) {
      if (!inRange(section->componentIds[i])) return -6212;
    }
  }
  if (section->interferenceCount > 0 && section->interferences != nullptr) {
    for (int i = 0; i < section->interferenceCount; ++i) {
      if (!inRange(section->interferences[i].componentId)) return -6212;
    }
  }
  return 0;
}

// Overwrites the component numbers in the stored planes with object numbers. It must run once per
// plane, because a second pass would take object numbers for component numbers and translate them
// again.
void CCatV5Product::ResolveSectionComponents() {
  const std::vector<int>* instances =
      m_productStructure != nullptr ? &m_productStructure->m_componentObjectIndexes : nullptr;
  const auto resolve = [instances](int& index) {
    // Zero is also what CreateSection stores when the host lists no components, so such a section
    // ends up referring to object 2.
    if (index == 0) {
      index = 2;
    } else if (index >= 1 && instances != nullptr && static_cast<std::size_t>(index) <= instances->size()) {
      // Component numbers count from 1 and the vector from 0, and the stored index is one below
      // the object number. If the vector holds 2 and 5, component 2 becomes 5 + 1 = 6. A number
      // past the end, or a missing product structure, leaves the value as it was.
      index = (*instances)[static_cast<std::size_t>(index) - 1] + 1;
    }
  };
  for (const auto& plane : m_sectionPlanes) {
    for (int i = 0; i < plane->componentCount; ++i) resolve(plane->componentIds[i]);
    for (int i = 0; i < plane->interferenceCount; ++i) resolve(plane->interferences[i].componentId);
  }
}

void CCatV5Product::WriteSections() {
  // Has to come before the writing, since WriteGroup and WriteInterference put the stored numbers
  // into their references as they are.
  ResolveSectionComponents();
  for (auto& plane : m_sectionPlanes) {
    // One writer per plane, because it carries the section number and the result number from one
    // Write call to the next.
    CProductSectionView writer(*this);
    writer.WriteSection(*plane);
    // The objects hold everything the close needs of the plane.
    plane.reset();
  }
  // The loop leaves null pointers behind, which ResolveSectionComponents would dereference if they
  // stayed in the list.
  m_sectionPlanes.clear();
}

CProductSectionView::CProductSectionView(CCatV5Product& product) : m_product(product) {}

CProductSectionView::~CProductSectionView() = default;

// Makes a deep copy, so the host may change or free its arrays after the call. Nothing is checked
// for range here except the layer; CreateCheckedSection does the checks first. No object is
// written until WriteSections runs.
int CProductSectionView::CreateSection(const K7RSectionPlane* section) {
  if (section == nullptr) return 0;
  const K7RSectionPlane& s = *section;
  auto copy = std::make_unique<K7RSectionPlane>();
  K7RSectionPlane& c = *copy;
  c.planeRed = s.planeRed;
  c.planeGreen = s.planeGreen;
  c.planeBlue = s.planeBlue;
  c.lineRed = s.lineRed;
  c.lineGreen = s.lineGreen;
  c.lineBlue = s.lineBlue;
  c.height = s.height;
  c.width = s.width;
  c.thickness = s.thickness;
  for (int i = 0; i < 3; ++i) {
    c.origin[i] = s.origin[i];
    c.uDirection[i] = s.uDirection[i];
    c.vDirection[i] = s.vDirection[i];
    c.wDirection[i] = s.wDirection[i];
  }
  c.visibility = s.visibility;
  c.firstModeValue = s.firstModeValue;
  c.secondModeValue = s.secondModeValue;
  c.resultsWindowFlag = s.resultsWindowFlag;
  c.cutMode = s.cutMode;
  // A layer outside 0 to 999 leaves the member at its default. The limit also keeps the layer byte
  // in WriteResult within range: 999 / 256 = 3, and 3 * 64 + 13 = 205.
  if (s.layer >= 0 && s.layer <= 999) c.layer = s.layer;

  // A null or empty name is not copied, and WriteResult then makes up a name from the section
  // number.
  if (s.name != nullptr && s.name[0] != '\0') c.name = CopyText(StoredSectionName(m_product, s.name));

  // Without a usable list the copy gets a single entry of 0, so WriteGroup always has at least one
  // member to write for a stored plane.
  if (s.componentCount > 0 && s.componentIds != nullptr) {
    c.componentIds = CopyPlain(s.componentIds, s.componentCount);
    c.componentCount = s.componentCount;
  } else {
    const int root = 0;
    c.componentIds = CopyPlain(&root, 1);
    c.componentCount = 1;
  }

  if (s.interferenceCount > 0 && s.interferences != nullptr) {
    // Allocated with new[], unlike the malloc blocks inside each element, because the elements are
    // objects whose constructors must run.
    c.interferences = new K7RInterference[static_cast<std::size_t>(s.interferenceCount)];
    c.interferenceCount = s.interferenceCount;
    for (int i = 0; i < s.interferenceCount; ++i) {
      const K7RInterference& from = s.interferences[i];
      K7RInterference& to = c.interferences[i];
      to.componentId = from.componentId;
      to.red = from.red;
      to.green = from.green;
      to.blue = from.blue;
      // Count and array are taken together or not at all, so the host's count is never kept beside
      // a missing array.
      if (from.segmentCount > 0 && from.pointsOnEachSegment != nullptr) {
        to.pointsOnEachSegment = CopyPlain(from.pointsOnEachSegment, from.segmentCount);
        to.segmentCount = from.segmentCount;
      }
      if (from.pointCount > 0 && from.points != nullptr) {
        // pointCount counts points, not reals, and each point has three coordinates: 4 points copy
        // 12 doubles.
        to.points = CopyPlain(from.points, 3 * from.pointCount);
        to.pointCount = from.pointCount;
      }
    }
  }

  if (s.resultsWindow != nullptr) {
    c.resultsWindow = new K7RResultsWindow;
    c.resultsWindow->visualisation = s.resultsWindow->visualisation;
    c.resultsWindow->gridMode = s.resultsWindow->gridMode;
    c.resultsWindow->clashDetection = s.resultsWindow->clashDetection;
    // Details are kept only for grid mode 1, and are created with their defaults if the host gave
    // none. A stored section for which HasGrid is true therefore has gridDetails set.
    if (s.resultsWindow->gridMode == 1) {
      c.resultsWindow->gridDetails = new K7RGridDetails;
      if (const K7RGridDetails* given = s.resultsWindow->gridDetails) *c.resultsWindow->gridDetails = *given;
    }
  }

  // The flag also moves the new-scene container's streams up by four in NewSceneStreamNumber.
  m_product.m_hasSections = 1;
  m_product.m_sectionPlanes.push_back(std::move(copy));
  return 0;
}

// The order fixes the object numbers that the links are computed from: plane m, group m + 1,
// result m + 2, then the interferences. A first section with two interferences takes 1, 2, 3 and
// 4, 5, and the next plane is 6. Adding or moving an object here means changing the link
// arithmetic in WritePlane and WriteResult.
int CProductSectionView::WriteSection(const K7RSectionPlane& section) {
  WritePlane(section);
  WriteGroup(section);
  WriteResult(section);
  for (int i = 0; i < section.interferenceCount; ++i) WriteInterference(section, i);
  return 0;
}

int CProductSectionView::WritePlane(const K7RSectionPlane& s) {
  CCatV5Product& doc = m_product;
  const ListObjectBuilder b(doc, catv5::product::kSectionTables);
  m_sectionNumber = ++doc.m_sectionCounter;
  // Object numbers count from 1, so the number is the list size before this entry is appended. The
  // other Write methods do the same.
  const int m = static_cast<int>(doc.m_sectionObjects.size()) + 1;
  const std::int64_t now = catv5::product::ObjectTime();

  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& h = *entry->Header;
  // The plane gets this numbered name even when the host named the section; the host's name goes
  // on the result object.
  const std::string name = "Section." + std::to_string(m_sectionNumber);
  b.Name(h, name);
  doc.AddFeatureName(name.c_str());
  if (b.Type(h, "CATIProdSection", kPlaneDescriptor)) {
    b.ContainerLink(h, kSectionContainer, kSectionLinkCode, kSectionContainerId, now);
  }
  // The object's kind goes in the option byte; the record kind stays 0 (a
  // feature), the only kinds a reader takes being those of the part streams.
  h.HeaderFlags = 4;
  h.ObjectId = static_cast<std::uint32_t>(m);

  // Only second mode 1 gives 82 here; the freeze mode, 2, gives 81 and shows up in WriteResult
  // instead. The first mode is raised by one in unsigned arithmetic, so the largest int wraps
  // instead of overflowing.
  const std::string modes = std::string("858182") + doc.EncodeIntHex(s.cutMode) + (s.secondModeValue == 1 ? "82" : "81") +
                            doc.EncodeIntHex(static_cast<int>(static_cast<unsigned>(s.firstModeValue) + 1u)) + "FE";
  h.Attributes.push_back(b.Attribute("SectionPlaneHeight", "8096170000E8C00701", doc.EncodeRealHex(s.height) + "FE"));
  h.Attributes.push_back(b.Attribute("SectionPlaneWidth", "8097170000E8C00701", doc.EncodeRealHex(s.width) + "FE"));
  h.Attributes.push_back(
      b.Attribute("SectionPlaneThickness", "8098170000E8C00701", doc.EncodeRealHex(s.thickness) + "FE"));
  h.Attributes.push_back(b.Attribute("SectionPlanePos", "80CB170000E8E007018D81", PlacementReals(doc, s) + "FE"));
  h.Attributes.push_back(b.Attribute("SectionPlaneModes", "80BE170000E8E01C01", modes));
  // This attribute and SectionResult hold no value in the header; their targets are the links
  // added to the data part below.
  h.Attributes.push_back(b.Attribute("SectionPlaneList", "8095170000E8C41701", "FEFE"));
  h.Attributes.push_back(b.Attribute("SectionResult", "80BA170000E8C01701", "FEFE"));
  h.Attributes.push_back(b.Attribute("PlaneModeVisu", "80CF170000E8C01C0181", "FEFE"));

  SpecObjectData& d = *entry->Data;
  // Only the very first object in the list gets 222, so the planes of later sections get 0.
  d.ClassSlot = m == 1 ? 222 : 0;
  d.Path = "10E5330000001103" + doc.m_productIdentifier + kDataTail;
  // Forward links to the group and the result, which do not exist yet; they hold only because
  // WriteSection appends those two directly after this plane.
  d.Attributes.push_back(b.Link("SectionPlaneList", doc.EncodeIntHex(m + 1), ""));
  d.Attributes.push_back(b.Link("SectionResult", doc.EncodeIntHex(m + 2) + "FE", ""));

  b.StandardProperties(*entry);
  entry->Properties.push_back(b.Property("VPGlobal", "8EE9842B00"));
  doc.m_sectionObjects.push_back(std::move(entry));
  return m;
}

int CProductSectionView::WriteGroup(const K7RSectionPlane& s) {
  CCatV5Product& doc = m_product;
  const ListObjectBuilder b(doc, catv5::product::kSectionTables);
  const int g = static_cast<int>(doc.m_sectionObjects.size()) + 1;
  // Group numbers of all sections are gathered in the product, in the order of writing.
  doc.m_sectionGroupNumbers.push_back(g);

  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& h = *entry->Header;
  // Every group bears the same fixed name, so groups are told apart by object number alone.
  b.Name(h, kGroupName);
  b.Type(h, kGroupName, kGroupDescriptor);
  h.HeaderFlags = 20;
  h.ObjectId = static_cast<std::uint32_t>(g);

  // The member count comes first, then one reference per component. The numbers are object numbers
  // by now, as ResolveSectionComponents has replaced them.
  std::string members = doc.EncodeIntHex(s.componentCount) + "81";
  for (int i = 0; i < s.componentCount; ++i) {
    members += kReferenceHead + doc.m_productIdentifier + "07000000050009" +
               HexU32(static_cast<std::uint32_t>(s.componentIds[i])) + kReferenceTail;
  }
  members += "FEFE";
  h.Attributes.push_back(b.Attribute("explicit_in", "8094170000E9E4180401", std::move(members)));

  SpecObjectData& d = *entry->Data;
  d.ClassSlot = 32;
  d.Path = kGroupDataText;
  b.StandardProperties(*entry);
  doc.m_sectionObjects.push_back(std::move(entry));
  return g;
}

int CProductSectionView::WriteResult(const K7RSectionPlane& s) {
  CCatV5Product& doc = m_product;
  const ListObjectBuilder b(doc, catv5::product::kSectionTables);
  const int r = static_cast<int>(doc.m_sectionObjects.size()) + 1;
  // Kept for the Father link of each interference, so this method must run before
  // WriteInterference on the same writer.
  m_resultNumber = r;
  const std::int64_t now = catv5::product::ObjectTime();

  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& h = *entry->Header;
  if (s.name != nullptr) {
    b.Name(h, s.name);
    doc.AddFeatureName(s.name);
  } else {
    // Uses the number taken by WritePlane, but with an underscore where the plane has a dot:
    // Section.3 goes with Section_3. The name is set and entered in the section names directly
    // rather than through the builder.
    const std::string name = "Section_" + std::to_string(m_sectionNumber);
    h.TypeName = name;
    doc.AddSectionName(name.c_str());
    doc.AddFeatureName(name.c_str());
  }
  b.Type(h, "Section_Result", kResultDescriptor);
  h.HeaderFlags = 20;
  b.Stamps(h, now);
  b.ContainerLink(h, kSectionContainer, kSectionLinkCode, kSectionContainerId, now);
  h.ObjectId = static_cast<std::uint32_t>(r);

  const K7RResultsWindow* window = s.resultsWindow;
  const bool grid = HasGrid(s);
  const int n = s.interferenceCount;
  h.Attributes.push_back(b.Attribute("SectionResultModes", "80BD170000E8E01C01848182",
                                     std::string(grid ? "82" : "81") + doc.EncodeIntHex(s.resultsWindowFlag) + "FE"));
  // Appears only with at least one interference, under the same condition as the SectionResultList
  // link in the data part; the two must change together.
  if (n >= 1) h.Attributes.push_back(b.Attribute("SectionResultList", "800B1D0000E8E41701", "FEFE"));
  h.Attributes.push_back(b.Attribute("Father", "80B6170000E8C41701", "FEFE"));
  h.Attributes.push_back(
      b.Attribute("SectionResultFatherPos", "80BB170000E8E407018D81", PlacementReals(doc, s) + "FE"));
  // Visualisation and clash detection share one code: neither gives 81, visualisation alone 82,
  // clash detection alone 8B and both 8C. Without a results window it stays 81.
  const char* visu = "81";
  if (window != nullptr) {
    const bool shown = window->visualisation == 1;
    const bool clash = window->clashDetection == 1;
    visu = shown && clash ? "8C" : shown ? "82" : clash ? "8B" : "81";
  }
  h.Attributes.push_back(b.Attribute("ResultVisuMode", std::string("80CD170000E8C01C01") + visu, "FE"));
  std::string gridValues = kDefaultGridValues;
  if (grid && window->gridDetails != nullptr) {
    const K7RGridDetails& g = *window->gridDetails;
    // The order is mode, style, automatic filtering, height, width, all written as reals.
    gridValues = doc.EncodeRealHex(g.mode) + doc.EncodeRealHex(g.style) + doc.EncodeRealHex(g.automaticFiltering) +
                 doc.EncodeRealHex(g.height) + doc.EncodeRealHex(g.width);
  }
  // When frozen, the grid values end in a single FE and a FreezeMode attribute follows; otherwise
  // they end in FEFE and nothing is added.
  const bool freeze = s.secondModeValue == 2;
  h.Attributes.push_back(b.Attribute("GridValues", "80F7DB0000E8E007018681", gridValues + (freeze ? "FE" : "FEFE")));
  if (freeze) h.Attributes.push_back(b.Attribute("FreezeMode", "804FC70000E8C01C0182", "FEFE"));

  SpecObjectData& d = *entry->Data;
  d.ClassSlot = 48;
  d.Path = "E5330000001103" + doc.m_productIdentifier + kDataTail;
  if (n >= 1) {
    std::string list;
    list.reserve(static_cast<std::size_t>(n) * 4);
    // The interferences do not exist yet, but WriteSection appends them right after this result:
    // with r = 3 and n = 2 the list is 4 and 5.
    for (int i = 1; i <= n; ++i) list += doc.EncodeIntHex(r + i);
    d.Attributes.push_back(b.Link("SectionResultList", doc.EncodeIntHex(n) + "81", std::move(list)));
  }
  // Two back is the plane, since only the group lies between them: result 3 points to plane 1.
  d.Attributes.push_back(b.Link("Father", doc.EncodeIntHex(r - 2) + "FE", ""));

  b.StandardProperties(*entry);
  // A plane colour out of range falls back to FFFF00, whereas a line colour out of range leaves
  // out the VPLine property altogether.
  entry->Properties.push_back(b.Property(
      "VPMesh", "8EEB8401" + (InByteRange(s.planeRed, s.planeGreen, s.planeBlue)
                                  ? HexByte(s.planeRed) + HexByte(s.planeGreen) + HexByte(s.planeBlue)
                                  : std::string("FFFF00"))));
  const bool visible = s.visibility != 0;
  std::string global;
  if (s.layer != -1) {
    // The layer is split over two bytes, with its part above 255 in the top two bits of the first
    // and the visibility code below. Visible layer 300 gives 1 * 64 + 4 = 68, hex 44, then 300 -
    // 256 = 44, hex 2C.
    global = "8EEA84" + HexByte((s.layer / 256) * 64 + (visible ? 4 : 13)) + HexByte(s.layer % 256) + "00";
  } else {
    global = visible ? "8EE9842200" : "8EE9842B00";
  }
  entry->Properties.push_back(b.Property("VPGlobal", std::move(global)));
  if (InByteRange(s.lineRed, s.lineGreen, s.lineBlue)) {
    entry->Properties.push_back(
        b.Property("VPLine", "8EEC8403" + HexByte(s.lineRed) + HexByte(s.lineGreen) + HexByte(s.lineBlue) + "14"));
  }
  doc.m_sectionObjects.push_back(std::move(entry));
  return r;
}

int CProductSectionView::WriteInterference(const K7RSectionPlane& s, int position) {
  CCatV5Product& doc = m_product;
  const ListObjectBuilder b(doc, catv5::product::kSectionTables);
  const int q = static_cast<int>(doc.m_sectionObjects.size()) + 1;
  // Object numbers start at 1, so 0 can mean that none is written yet. The number is kept across
  // all sections, not per section.
  if (doc.m_firstInterferenceObject == 0) doc.m_firstInterferenceObject = q;
  const K7RInterference& in = s.interferences[position];

  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& h = *entry->Header;
  const int nameId = doc.FindSectionName(kInterferenceName);
  const int typeId = doc.FindSectionTypeName(kInterferenceName);
  // The first interference writes its name, descriptor and link in full, takes a link number and
  // enters the name in both tables. Later ones find it there and write only the two table numbers,
  // so both tables must have it for the short form.
  if (nameId > 0 && typeId > 0) {
    h.NameId = static_cast<std::uint32_t>(nameId);
    h.DescriptorMode = 0xFD;
    h.TypeDescriptor = doc.EncodeIntHex(typeId);
  } else {
    h.TypeName = kInterferenceName;
    h.TypeDescriptor = kInterferenceDescriptor;
    h.LinkField = "FE";
    h.LinkByte = 0xF6;
    h.LinkText = kInterferenceLinkText;
    doc.NextLinkNumber(kSectionContainer);
    doc.AddSectionName(kInterferenceName);
    doc.AddSectionTypeName(kInterferenceName);
  }
  h.HeaderFlags = 4;
  h.ObjectId = static_cast<std::uint32_t>(q);

  h.Attributes.push_back(b.Attribute("Father", "8098150000E8C01701", "FEFE"));
  h.Attributes.push_back(b.Attribute("InterfPathElem2", "8093150000E9E0180401",
                                     std::string("8281") + kReferenceHead + doc.m_productIdentifier + "07000000050009" +
                                         HexU32(static_cast<std::uint32_t>(in.componentId)) + kReferenceTail + "FE"));
  h.Attributes.push_back(b.Attribute("InterfSizePath", "80051D0000E8E01C0183818182", "FE"));
  std::string infos = "8A81";
  infos += InByteRange(in.red, in.green, in.blue)
               ? "D1" + HexByte(in.red) + "D1" + HexByte(in.green) + "D1" + HexByte(in.blue)
               : std::string("D1D2D1D2D1FF");
  infos += "8282828281";
  infos += s.resultsWindow != nullptr && s.resultsWindow->visualisation == 1 ? "8E" : "8D";
  infos += "FE";
  h.Attributes.push_back(b.Attribute("InterfInfos", "800A1D0000E8E01C01", std::move(infos)));

  // A missing array counts as no points whatever pointCount says, which keeps the loop below from
  // reading through null.
  const int points = in.points != nullptr ? in.pointCount : 0;
  // The leading count covers every real that follows: two of -1, the number of coordinates, the
  // coordinates and two closing zeros. Two points give 2 + 1 + 6 + 2 = 11, which is 3 * 2 + 5.
  std::string coordinates = doc.EncodeIntHex(3 * points + 5) + "81" + doc.EncodeRealHex(-1.0) +
                            doc.EncodeRealHex(-1.0) + doc.EncodeRealHex(3.0 * points);
  coordinates.reserve(coordinates.size() + static_cast<std::size_t>(points) * 3 * 18 + 8);
  for (int i = 0; i < 3 * points; ++i) coordinates += doc.EncodeRealHex(in.points[i]);
  coordinates += doc.EncodeRealHex(0.0) + doc.EncodeRealHex(0.0) + "FE";
  h.Attributes.push_back(b.Attribute("InterfCoord", "800A1D0000E8E00701", std::move(coordinates)));

  const int segments = in.pointsOnEachSegment != nullptr ? in.segmentCount : 0;
  std::string counts = doc.EncodeIntHex(segments + 1) + "81";
  for (int i = 0; i < segments; ++i) {
    // Each count is written negated in 32 bits, so 5 becomes the value FFFFFFFB. The subtraction
    // is unsigned and so defined for every input. The closing 81 after the loop is the extra entry
    // in segments + 1.
    counts += "80" + HexU32(static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(in.pointsOnEachSegment[i])));
  }
  counts += "81FE";
  h.Attributes.push_back(b.Attribute("InterfNbPt", "800A1D0000E8E01C01", std::move(counts)));
  h.Attributes.push_back(b.Attribute("InterfVersion", "80021D0000E8C01C01D421", "FEFE"));

  SpecObjectData& d = *entry->Data;
  d.ClassSlot = 64;
  d.Path = "E5330000001103" + doc.m_productIdentifier + kDataTail;
  d.Attributes.push_back(b.Link("Father", doc.EncodeIntHex(m_resultNumber) + "FE", ""));
  b.StandardProperties(*entry);
  doc.m_sectionObjects.push_back(std::move(entry));
  return q;
}

// Both checks come before anything is stored, so a refused section leaves neither a plane nor a
// used name behind. The argument check runs first and its code wins when both would fail.
int catv5::product::CreateCheckedSection(CCatV5Product& product, K7RSectionPlane* section) {
  int code = CheckSectionArguments(section);
  if (code == 0) code = product.CheckSectionComponents(section);
  if (code != 0) return code;
  CProductSectionView writer(product);
  writer.CreateSection(section);
  return 0;
}
