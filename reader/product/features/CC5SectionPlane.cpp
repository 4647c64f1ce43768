// Section planes: the factory over the "SECTIONPLANE" features of the
// section block and the queries of one plane, read again from its feature
// and its cut result ("SectionResult", type 13/14) at every call.
#include "reader/product/features/CC5SectionPlane.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "catv5/reader/CUtByteArray.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

// Section planes are found by type once, when the factory is built, and then handed out as light
// objects that hold only a feature tag and borrowed blocks. A plane query turns its tag back into
// a feature and a cut result through Find, sets its outputs to defaults first, and then overwrites
// what the attributes hold. The grid queries are chained: GetGrid asks GetGridMode, which asks
// GetResultMode. Queries on one cut result go through ResultObject, which takes its range check
// from GetResultCount. Since outputs may already be partly filled when a status other than 1 comes
// back, the order of the steps in a query is part of its behaviour.
bool IsSection(const CC5SpecObject* o) { return CC5SpecObject::IsOfType(o, 13, 13); }

// The value comes back untyped. Callers test its kind before they cast it, because the cast itself
// checks nothing.
const CC5SpecVal* Value(const CC5SpecObject* o, const char* name) {
  return CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
}

// Integer i of the attribute when it holds integers; false otherwise.
bool IntAt(const CC5SpecObject* o, const char* name, int i, int& out) {
  const CC5SpecVal* v = Value(o, name);
  // out is written only after the kind test passes, so a caller that ignores the result keeps the
  // default it set beforehand.
  if (CC5SpecVal::GetKind(v) != kCC5SpecValInt) return false;
  out = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), i);
  return true;
}

// A value of another kind leaves out alone. The size queries rely on this to answer 0.0 with
// status 1 when the attribute is absent.
bool DoubleAt(const CC5SpecObject* o, const char* name, int i, double& out) {
  const CC5SpecVal* v = Value(o, name);
  if (CC5SpecVal::GetKind(v) != kCC5SpecValDouble) return false;
  out = CC5SpecValDouble::GetAt(static_cast<const CC5SpecValDouble*>(v), i);
  return true;
}

const CC5SpecValSpecObject* ObjectList(const CC5SpecObject* o, const char* name) {
  const CC5SpecVal* v = Value(o, name);
  return CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject ? static_cast<const CC5SpecValSpecObject*>(v) : nullptr;
}

// The block comes from malloc and includes the closing zero byte. Null means the allocation
// failed, and callers must then give up any tag array they already hold.
char* NewText(const std::string& s) {
  auto* text = static_cast<char*>(std::malloc(s.size() + 1));
  if (text != nullptr) std::memcpy(text, s.c_str(), s.size() + 1);
  return text;
}

// Null stands both for a count below 1 and for a failed allocation. Callers therefore call it only
// with a positive count, where null can mean nothing but failure.
int* NewTags(int count) {
  if (count < 1) return nullptr;
  return static_cast<int*>(std::malloc(sizeof(int) * static_cast<std::size_t>(count)));
}

// The display values every result object carries (the plane's result and
// each entry of its result list).
void ResultDisplay(const CC5SpecObject* r, int& shown, int& layer, int fill[3], int line[3], int& type,
                   int& thickness) {
  // The references and arrays arrive holding the caller's defaults, and the same six reads serve a
  // plane's result and an entry of its result list.
  shown = CC5SpecObject::IsShown(r);
  CC5SpecObject::GetLayerIfFlagged(r, &layer);
  CC5SpecObject::GetMeshColor(r, fill, false);
  CC5SpecObject::GetLineColor(r, line);
  CC5SpecObject::GetLineType(r, &type);
  CC5SpecObject::GetLineThickness(r, &thickness);
}

// Counts the "explicit_in" links of a selection list and, depth first, of
// every list of its "links_list"; appends their tags when tags is given.
// The walk keeps its own stack and visits each list once.
int CollectSelection(const CC5SpecObject* list, int* tags) {
  std::vector<const CC5SpecObject*> pending = {list};
  std::vector<const CC5SpecObject*> seen;
  int count = 0;
  while (!pending.empty()) {
    const CC5SpecObject* o = pending.back();
    pending.pop_back();
    // A list is marked as seen when it is popped, not when it is pushed, so it may wait on the
    // stack twice but is counted once. If A nests B and B nests A, the walk visits A, then B, and
    // stops.
    if (o == nullptr || std::find(seen.begin(), seen.end(), o) != seen.end()) continue;
    seen.push_back(o);
    const CC5SpecAttribute* in = CC5SpecObject::FindAttribute(o, "explicit_in");
    for (int k = 0; k < CC5SpecAttribute::GetLinkCount(in); ++k) {
      // The running count is also the write position. The buffer must have been sized by an
      // earlier call with null tags on the same list, as GetSelection does.
      if (tags != nullptr) tags[count] = CUtByteBlock::GetLinkTag(CC5SpecAttribute::GetLink(in, k));
      ++count;
    }
    const CC5SpecValSpecObject* nested = ObjectList(o, "links_list");
    // Nested lists are pushed last to first so that the first one is popped first. For a nested
    // list B, C the stack receives C and then B, and the tags of B come out ahead of those of C.
    for (int k = nested != nullptr ? nested->GetCount() - 1 : -1; k >= 0; --k)
      pending.push_back(CC5SpecValSpecObject::GetAt(nested, k));
  }
  return count;
}

}  // namespace

// ---- factory ----

int CC5CreateSectionPlaneFactory(const CC5ProdApp* reader, CC5SectionPlaneFactory*& factory) {
  factory = nullptr;
  if (reader == nullptr) return 0;
  CC5SpecBlock* sections = reader->GetBlock(kCC5ProdSection);
  CC5SpecBlock* simList = reader->GetBlock(kCC5ProdSimList);
  if (sections == nullptr || simList == nullptr) return 0;
  CC5SimListId id;
  // The call supplies the byte pointer and returns the size. Copies of the identifier made for the
  // factory and its planes share that pointer, so the reader must outlive them.
  id.size = reader->GetSimulationListId(id.bytes);
  factory = new (std::nothrow) CC5SectionPlaneFactoryInside(sections, id, simList);
  return 1;
}

// Tags are stored rather than feature pointers, and a plane's index is its position among section
// features only. With the features section, other, section, index 1 names the third feature of the
// block.
CC5SectionPlaneFactoryInside::CC5SectionPlaneFactoryInside(CC5SpecBlock* sections, CC5SimListId simListId,
                                                           CC5SpecBlock* simList)
    : m_sections(sections), m_simListId(simListId), m_simList(simList) {
  for (int i = 0; i < CC5SpecBlock::GetFeatureCount(sections); ++i) {
    const CC5SpecObject* f = CC5SpecBlock::GetFeature(sections, i);
    if (IsSection(f)) m_tags.push_back(CC5SpecObject::GetTag(f));
  }
}

int CC5SectionPlaneFactoryInside::GetSectionPlaneCount(int& count) const {
  count = 0;
  // Only a default-constructed factory has no section block, since the create function refuses a
  // null one. This tells that state apart from a block with no planes, which answers 1 and a count
  // of 0.
  if (m_sections == nullptr) return 4;
  count = static_cast<int>(m_tags.size());
  return 1;
}

int CC5SectionPlaneFactoryInside::GetSectionPlane(int index, CC5SectionPlane*& plane) const {
  plane = nullptr;
  if (m_sections == nullptr) return 4;
  if (index < 0 || index >= static_cast<int>(m_tags.size())) return 0;
  // A failed allocation still answers 1, with a null plane, so the pointer has to be tested as
  // well as the status.
  plane = new (std::nothrow)
      CC5SectionPlaneInside(m_sections, m_tags[static_cast<std::size_t>(index)], m_simListId, m_simList);
  return 1;
}

// ---- plane ----

namespace {

// The two lookups that most queries start from. result can be null while feature is set, and it is
// always null when feature is.
struct Found {
  const CC5SpecObject* feature;
  const CC5SpecObject* result;
};

Found Find(CC5SpecBlock* sections, std::int32_t tag) {
  const CC5SpecObject* f = CC5SpecBlock::GetFeatureById(sections, tag);
  return {f, f != nullptr ? CC5SpecObject::GetAttributeObject(f, "SectionResult", 0) : nullptr};
}

}  // namespace

// The feature's own name is set before the result is looked at, so a plane without a cut result
// answers 4 but still hands out that name. A result of type 13/14 replaces it, unless the result
// is merely called SECTION_RESULT.
int CC5SectionPlaneInside::GetName(const char*& name) const {
  name = nullptr;
  const Found x = Find(m_sections, m_tag);
  if (x.feature == nullptr) return 4;
  name = CC5SpecObject::GetName(x.feature);
  if (x.result == nullptr) return 4;
  const char* own = CC5SpecObject::GetName(x.result);
  if (CC5SpecObject::IsOfType(x.result, 13, 14) && (own == nullptr || std::strcmp(own, "SECTION_RESULT") != 0))
    name = own;
  return 1;
}

// The plane half is filled before the result is tested, so status 4 can come with valid plane
// values and default result values.
int CC5SectionPlaneInside::GetDisplayProperties(CC5SectionPlaneDisplay& d) const {
  d = CC5SectionPlaneDisplay();
  const Found x = Find(m_sections, m_tag);
  if (x.feature == nullptr) return 4;
  d.planeName = CC5SpecObject::GetName(x.feature);
  d.planeShown = CC5SpecObject::IsShown(x.feature);
  CC5SpecObject::GetLayerIfFlagged(x.feature, &d.planeLayer);
  if (x.result == nullptr) return 4;
  // The getters want arrays while the structure has separate fields. Seeding the arrays from the
  // defaults means that a component a getter leaves alone is copied back unchanged.
  int fill[3] = {d.resultFillRed, d.resultFillGreen, d.resultFillBlue};
  int line[3] = {d.resultLineRed, d.resultLineGreen, d.resultLineBlue};
  ResultDisplay(x.result, d.resultShown, d.resultLayer, fill, line, d.resultLineType, d.resultLineThickness);
  d.resultFillRed = fill[0];
  d.resultFillGreen = fill[1];
  d.resultFillBlue = fill[2];
  d.resultLineRed = line[0];
  d.resultLineGreen = line[1];
  d.resultLineBlue = line[2];
  // Unlike GetName, this gives the result's name as it is stored, SECTION_RESULT included.
  d.resultName = CC5SpecObject::GetName(x.result);
  return 1;
}

// The selection is either a list object held by the feature itself or a link to a selection in the
// simulation list. In both cases the array and the text are built in locals and the three outputs
// are set together at the end, so a failure leaves them empty.
int CC5SectionPlaneInside::GetSelection(char*& text, int& count, int*& tags) const {
  text = nullptr;
  count = 0;
  tags = nullptr;
  const Found x = Find(m_sections, m_tag);
  if (x.feature == nullptr) return 4;
  const CC5SpecAttribute* list = CC5SpecObject::FindAttribute(x.feature, "SectionPlaneList");
  if (list == nullptr) return 4;
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(list);
  if (v == nullptr) return 4;
  if (CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject && CC5SpecVal::GetCount(v) >= 1) {
    const CC5SpecObject* first = CC5SpecValSpecObject::GetAt(static_cast<const CC5SpecValSpecObject*>(v), 0);
    if (first == nullptr) return 4;
    const CC5SpecAttribute* in = CC5SpecObject::FindAttribute(first, "explicit_in");
    if (in == nullptr) return 4;
    const int n = CC5SpecAttribute::GetLinkCount(in);
    int* out = nullptr;
    if (n > 0) {
      // Only a positive count is allocated. With no links the tags stay null, the text reads "No
      // selection" and the status is still 1.
      out = NewTags(n);
      if (out == nullptr) return 4;
      for (int k = 0; k < n; ++k) out[k] = CUtByteBlock::GetLinkTag(CC5SpecAttribute::GetLink(in, k));
    }
    // One link gives "1 product" and three give "3 products".
    char* t = NewText(n > 0 ? std::to_string(n) + (n == 1 ? " product" : " products") : std::string("No selection"));
    if (t == nullptr) {
      // The tag array has not been handed out yet, so it must be freed here or it would be lost.
      std::free(out);
      return 4;
    }
    count = n;
    tags = out;
    text = t;
    return 1;
  }
  // A link into the simulation list: its bytes 2..17 name the container.
  const CUtByteArray* link = CUtByteBlock::GetArray(CC5SpecAttribute::GetLink(list, 0));
  if (link == nullptr || link->data == nullptr) return 1;
  // 18 is the two leading bytes plus the 16 of the identifier, so the comparison below stays
  // inside the link data.
  if (link->length < 18 || m_simListId.size != 16 || m_simListId.bytes == nullptr) return 1;
  // A link into another container is not an error: the query is done, with empty outputs. Its tag
  // must not be looked up in m_simList, where the same number could belong to an unrelated object.
  if (std::memcmp(link->data + 2, m_simListId.bytes, 16) != 0) return 1;
  const CC5SpecObject* selection =
      CC5SpecBlock::GetFeatureById(m_simList, CUtByteBlock::GetLinkTag(CC5SpecAttribute::GetLink(list, 0)));
  if (selection == nullptr) return 4;
  // The first pass only counts. The second one walks the same list again and fills an array of
  // exactly that size.
  const int n = CollectSelection(selection, nullptr);
  int* out = nullptr;
  if (n > 0) {
    out = NewTags(n);
    if (out == nullptr) return 4;
    CollectSelection(selection, out);
  }
  std::string name = CC5SpecObject::GetName(selection) != nullptr ? CC5SpecObject::GetName(selection) : "";
  // A selection named Sel with instance number 2 gives "Sel.2", and instance number 0 adds no
  // suffix.
  if (selection->GetInstanceNumber() != 0) {
    name += '.';
    name += std::to_string(selection->GetInstanceNumber());
  }
  char* t = NewText(name);
  if (t == nullptr) {
    std::free(out);
    return 4;
  }
  count = n;
  tags = out;
  text = t;
  return 1;
}

int CC5SectionPlaneInside::GetHeight(double& h) const {
  h = 0.0;
  const Found x = Find(m_sections, m_tag);
  if (x.feature == nullptr) return 4;
  DoubleAt(x.feature, "SectionPlaneHeight", 0, h);
  return 1;
}

int CC5SectionPlaneInside::GetWidth(double& w) const {
  w = 0.0;
  const Found x = Find(m_sections, m_tag);
  if (x.feature == nullptr) return 4;
  DoubleAt(x.feature, "SectionPlaneWidth", 0, w);
  return 1;
}

int CC5SectionPlaneInside::GetThickness(double& t) const {
  t = 0.0;
  const Found x = Find(m_sections, m_tag);
  if (x.feature == nullptr) return 4;
  DoubleAt(x.feature, "SectionPlaneThickness", 0, t);
  return 1;
}

// The twelve stored values are nine axis components followed by the origin, so elements 0 to 8 go
// to axes and 9 to 11 to origin. Any other count or kind leaves everything at zero with status 1,
// which a caller can recognise by the zero axes.
int CC5SectionPlaneInside::GetPosition(double origin[3], double axes[9]) const {
  for (int i = 0; i < 3; ++i) origin[i] = 0.0;
  for (int i = 0; i < 9; ++i) axes[i] = 0.0;
  const Found x = Find(m_sections, m_tag);
  if (x.feature == nullptr) return 4;
  const CC5SpecVal* v = Value(x.feature, "SectionPlanePos");
  if (CC5SpecVal::GetKind(v) != kCC5SpecValDouble || CC5SpecVal::GetCount(v) != 12) return 1;
  const auto* d = static_cast<const CC5SpecValDouble*>(v);
  for (int i = 0; i < 9; ++i) axes[i] = CC5SpecValDouble::GetAt(d, i);
  for (int i = 0; i < 3; ++i) origin[i] = CC5SpecValDouble::GetAt(d, 9 + i);
  return 1;
}

int CC5SectionPlaneInside::GetPlaneMode1(int& m) const {
  m = -1;
  const Found x = Find(m_sections, m_tag);
  if (x.feature == nullptr) return 4;
  // The number in the method name is the index into SectionPlaneModes. Element 0 is not read by
  // the three mode queries.
  IntAt(x.feature, "SectionPlaneModes", 1, m);
  return 1;
}

// The stored mode is only the first answer: a FreezeMode of 1 on the result replaces it with 3.
// When the result or its FreezeMode is missing the status is 4, but m already holds the stored
// mode.
int CC5SectionPlaneInside::GetPlaneMode2(int& m) const {
  m = -1;
  const Found x = Find(m_sections, m_tag);
  if (x.feature == nullptr) return 4;
  IntAt(x.feature, "SectionPlaneModes", 2, m);
  if (x.result == nullptr) return 4;
  const CC5SpecAttribute* freeze = CC5SpecObject::FindAttribute(x.result, "FreezeMode");
  if (freeze == nullptr || CC5SpecAttribute::GetValue(freeze) == nullptr) return 4;
  int frozen = 0;
  if (IntAt(x.result, "FreezeMode", 0, frozen) && frozen == 1) m = 3;
  return 1;
}

int CC5SectionPlaneInside::GetPlaneMode3(int& m) const {
  m = -1;
  const Found x = Find(m_sections, m_tag);
  if (x.feature == nullptr) return 4;
  IntAt(x.feature, "SectionPlaneModes", 3, m);
  return 1;
}

int CC5SectionPlaneInside::GetResultMode(int& m) const {
  m = -1;
  const Found x = Find(m_sections, m_tag);
  if (x.feature == nullptr || x.result == nullptr) return 4;
  IntAt(x.result, "SectionResultModes", 2, m);
  return 1;
}

int CC5SectionPlaneInside::GetGridMode(int& m) const {
  m = -1;
  int resultMode = -1;
  const int status = GetResultMode(resultMode);
  if (status != 1) return status;
  // With result mode 0 no grid mode is read, and m stays -1 with status 1.
  if (resultMode == 0) return 1;
  // No null test is needed on this second lookup, because status 1 from GetResultMode means that
  // feature and result were both found.
  const Found x = Find(m_sections, m_tag);
  IntAt(x.result, "SectionResultModes", 1, m);
  return 1;
}

int CC5SectionPlaneInside::GetResultWindow(int& on) const {
  on = -1;
  const Found x = Find(m_sections, m_tag);
  if (x.feature == nullptr || x.result == nullptr) return 4;
  int mode = 0;
  // ResultVisuMode packs two switches that this method and GetClashDetection take apart. Mode 1
  // sets the window only, 10 the clash detection only, and 11 both. Without an integer value the
  // answer stays -1.
  if (IntAt(x.result, "ResultVisuMode", 0, mode)) on = mode == 1 || mode == 11 ? 1 : 0;
  return 1;
}

int CC5SectionPlaneInside::GetClashDetection(int& on) const {
  on = -1;
  const Found x = Find(m_sections, m_tag);
  if (x.feature == nullptr || x.result == nullptr) return 4;
  int mode = 0;
  if (IntAt(x.result, "ResultVisuMode", 0, mode)) on = mode == 10 || mode == 11 ? 1 : 0;
  return 1;
}

int CC5SectionPlaneInside::GetGrid(int& mode, int& style, int& autoFilter, double& height, double& width) const {
  mode = 0;
  style = 0;
  autoFilter = 0;
  height = 100.0;
  width = 100.0;
  int gridMode = -1;
  const int status = GetGridMode(gridMode);
  if (status != 1) return status;
  // Only grid mode 1 reads the stored values. For other modes the defaults set above stand, with a
  // height and width of 100.
  if (gridMode != 1) return 1;
  const Found x = Find(m_sections, m_tag);
  const CC5SpecVal* v = Value(x.result, "GridValues");
  // The five values are read by position, so a list of another length is ignored as a whole rather
  // than read in part.
  if (CC5SpecVal::GetKind(v) != kCC5SpecValDouble || CC5SpecVal::GetCount(v) != 5) return 1;
  const auto* d = static_cast<const CC5SpecValDouble*>(v);
  mode = static_cast<int>(CC5SpecValDouble::GetAt(d, 0));
  style = static_cast<int>(CC5SpecValDouble::GetAt(d, 1));
  autoFilter = CC5SpecValDouble::GetAt(d, 2) == 1.0 ? 1 : 0;
  height = CC5SpecValDouble::GetAt(d, 3);
  width = CC5SpecValDouble::GetAt(d, 4);
  return 1;
}

// An empty list and one that holds no objects both leave n at -1 with status 1, so this query
// never answers 0.
int CC5SectionPlaneInside::GetResultCount(int& n) const {
  n = -1;
  const Found x = Find(m_sections, m_tag);
  if (x.feature == nullptr || x.result == nullptr) return 4;
  const CC5SpecAttribute* list = CC5SpecObject::FindAttribute(x.result, "SectionResultList");
  if (list == nullptr) return 4;
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(list);
  if (CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject && CC5SpecVal::GetCount(v) > 0) n = CC5SpecVal::GetCount(v);
  return 1;
}

namespace {

// The i-th result object of the plane's result list: 1 with the object, 1
// with null for an index out of range (the caller's defaults stay), 4 when
// something on the way is missing.
int ResultObject(const CC5SectionPlaneInside& plane, CC5SpecBlock* sections, std::int32_t tag, int i,
                 const CC5SpecObject*& out) {
  out = nullptr;
  int n = -1;
  const int status = plane.GetResultCount(n);
  if (status != 1) return status;
  // A count of -1 makes every index out of range, so a plane without results ends here with status
  // 1 and a null object.
  if (i < 0 || i >= n) return 1;
  const Found x = Find(sections, tag);
  const CC5SpecValSpecObject* list = ObjectList(x.result, "SectionResultList");
  if (list == nullptr || list->GetCount() < 1) return 4;
  out = CC5SpecValSpecObject::GetAt(list, i);
  return out != nullptr ? 1 : 4;
}

}  // namespace

int CC5SectionPlaneInside::GetResultProductTag(int i, int& tag) const {
  tag = -1;
  const CC5SpecObject* r = nullptr;
  const int status = ResultObject(*this, m_sections, m_tag, i, r);
  // Status 1 with a null object is an index out of range. It is passed on as 1, and the tag of -1
  // tells the caller that nothing was read.
  if (status != 1 || r == nullptr) return status;
  const CC5SpecAttribute* path = CC5SpecObject::FindAttribute(r, "InterfPathElem2");
  if (CC5SpecAttribute::GetLinkCount(path) < 1) return 4;
  tag = CUtByteBlock::GetLinkTag(CC5SpecAttribute::GetLink(path, 0));
  return 1;
}

int CC5SectionPlaneInside::GetResultCoordinates(int i, int& n, double*& values) const {
  n = -1;
  values = nullptr;
  const CC5SpecObject* r = nullptr;
  const int status = ResultObject(*this, m_sections, m_tag, i, r);
  if (status != 1 || r == nullptr) return status;
  const CC5SpecAttribute* coords = CC5SpecObject::FindAttribute(r, "InterfCoord");
  if (coords == nullptr) return 4;
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(coords);
  if (CC5SpecVal::GetKind(v) != kCC5SpecValDouble || CC5SpecVal::GetCount(v) < 2) return 1;
  const auto* d = static_cast<const CC5SpecValDouble*>(v);
  const double stated = CC5SpecValDouble::GetAt(d, 2);
  // The count is checked against the values there before anything is allocated.
  if (!(stated >= 0.0) || stated > static_cast<double>(CC5SpecVal::GetCount(v))) return 4;
  const int count = static_cast<int>(stated);
  // The first three elements are not coordinates. With 12 values and a stated count of 10 the
  // check above passes, but only 9 values follow the header, so this one answers 4.
  if (count > CC5SpecVal::GetCount(v) - 3) return 4;
  // Room for at least one value is requested, so that a count of 0 still yields a block and null
  // can only mean a failed allocation.
  auto* out = static_cast<double*>(std::malloc(sizeof(double) * static_cast<std::size_t>(count > 0 ? count : 1)));
  if (out == nullptr) return 4;
  for (int k = 0; k < count; ++k) out[k] = CC5SpecValDouble::GetAt(d, 3 + k);
  n = count;
  values = out;
  return 1;
}

int CC5SectionPlaneInside::GetResultDisplayProperties(int i, CC5SectionResultDisplay& d) const {
  d = CC5SectionResultDisplay();
  const CC5SpecObject* r = nullptr;
  const int status = ResultObject(*this, m_sections, m_tag, i, r);
  if (status != 1 || r == nullptr) return status;
  // The arrays are seeded from the defaults for the same reason as in the plane's display query.
  int fill[3] = {d.fillRed, d.fillGreen, d.fillBlue};
  int line[3] = {d.lineRed, d.lineGreen, d.lineBlue};
  ResultDisplay(r, d.shown, d.layer, fill, line, d.lineType, d.lineThickness);
  d.fillRed = fill[0];
  d.fillGreen = fill[1];
  d.fillBlue = fill[2];
  d.lineRed = line[0];
  d.lineGreen = line[1];
  d.lineBlue = line[2];
  return 1;
}
