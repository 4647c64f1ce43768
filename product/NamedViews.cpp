// Named views of products and parts: the writers, the product handle's
// operation, and the named-view group the product writes at close.
#include "product/NamedViews.h"

#include <cmath>
#include <string>

#include "core/containers/ConstantBlocks.h"
#include "core/containers/DocumentProperty.h"
#include "journal/LogFile.h"
#include "part/CatV5Part.h"
#include "product/CatV5Product.h"
#include "product/ListStream.h"
#include "product/NameNumbering.h"
#include "product/ViewStorage.h"

using catv5::product::CameraList;

namespace {

constexpr int kFocusNegative = -6201;
constexpr int kNotPerpendicular = -6202;
constexpr int kException = -5603;
constexpr double kPerpendicularTolerance = 1e-5;

constexpr ConstantBlockId kCameraLinkRecords[2] = {ConstantBlockId::CameraLinkFirst,
                                                   ConstantBlockId::CameraLinkSecond};

// "Camera   " (three blanks) and the counter.
std::string DefaultCameraName(int n) { return "Camera   " + std::to_string(n); }

// A named view's name: the given name, suffixed when the pool holds it already
// (id is then its pool id and nextUseCount the pool's new use count for it), or
// the default name for view n when none is given.
template <class Given, class Find, class UseCount>
std::string ChosenCameraName(const Given& given, int n, Find find, UseCount useCount, int& id, int& nextUseCount) {
  // id and nextUseCount are left alone here and for a free name, so the caller's initial -1 tells
  // it that no use count has to be stored.
  if (!given) return DefaultCameraName(n);
  id = find(given->c_str());
  if (id < 0) return *given;
  // If the pool holds "Top" with no use count, a second "Top" becomes "Top_2" and nextUseCount 3.
  // The numbered name is tested against the same pool.
  return catv5::product::SuffixedName(
      *given, useCount(id), [&find](const std::string& candidate) { return find(candidate.c_str()) >= 0; },
      nextUseCount);
}

bool InByteRange(int value) { return value >= 0 && value <= 255; }

}  // namespace

// --- product named views ---

CProductNamedView::CProductNamedView(CCatV5Product& product) : m_product(product) {}

CProductNamedView::~CProductNamedView() = default;

int CProductNamedView::CreateNamedView(const K7RProductNamedView* view) {
  if (view == nullptr) return -1;
  m_record = std::make_unique<Record>();
  Record& r = *m_record;
  // A layer outside 0 to 999 is replaced by -1 instead of refusing the view.
  r.display.layer = view->layer >= 0 && view->layer <= 999 ? view->layer : -1;
  // The colour is taken as a whole: one component out of range leaves all three at the record's
  // defaults.
  if (InByteRange(view->red) && InByteRange(view->green) && InByteRange(view->blue)) {
    r.display.red = view->red;
    r.display.green = view->green;
    r.display.blue = view->blue;
  }
  r.display.visibility = view->visibility;
  r.name = catv5::product::CleanHostName(view->name);
  r.camera = catv5::product::MakeCameraValues(view->focus, view->param, view->type, view->origin, view->sight,
                                              view->zenith);
  if (!m_product.m_hasNamedViews) {
    // The first view brings the camera container and its list's catalog.
    m_product.m_hasNamedViews = 1;
    m_product.m_hasCameras = 1;
    // The catalog has to be appended before any camera, because FixNamedViewLinks takes object 0
    // as the catalog and object 1 as the first camera.
    WriteCatalog();
  }
  const int camera = WriteCamera();
  // The host gets only 0 or -1; the camera's object number is not passed on.
  const int result = camera < 0 ? -1 : 0;
  if (m_product.m_journalOn) {
    CLogFile::ProductNamedViews(const_cast<K7RProductNamedView*>(view), result, &m_product);
  }
  m_record.reset();
  return result;
}

int CProductNamedView::WriteCatalog() {
  return catv5::product::AppendCatalogObject(m_product, m_product.m_namedViewObjects, CameraList::ProductNamedViews);
}

int CProductNamedView::WriteCamera() {
  if (m_record == nullptr) return -1;
  // Raised before the name is chosen because the default name contains it: view 3 without a name
  // becomes "Camera   3". A failed append takes it back, so the next view gets the same number.
  const int n = ++m_product.m_namedViewCounter;
  int featureId = -1;
  int nextUseCount = 0;
  const std::string name = ChosenCameraName(
      m_record->name, n, [this](const char* text) { return m_product.FindFeatureName(text); },
      [this](int id) { return m_product.GetNamedViewNameUseCount(id); }, featureId, nextUseCount);
  catv5::product::CameraObjectInput input;
  input.list = CameraList::ProductNamedViews;
  input.name = name;
  input.display = m_record->display;
  const int number =
      catv5::product::AppendCameraObject(m_product, m_product.m_namedViewObjects, input, m_record->camera);
  if (number < 0) {
    --m_product.m_namedViewCounter;
    return number;
  }
  // Stored only after the camera is in the list, so a failure uses up neither a number nor a name.
  // The count belongs to the name as given, while the name added below is the one actually
  // written, with any suffix.
  if (featureId >= 0) m_product.SetNamedViewNameUseCount(featureId, nextUseCount);
  m_product.AddFeatureName(name.c_str());
  return number;
}

// Checks run in order and the first failure decides the code: null, negative focus, then sight not
// perpendicular to zenith. Null and a caught exception share -5603.
int CCatV5Product::CreateProductNamedView(K7RProductNamedView* view) {
  int result = 0;
  try {
    if (view == nullptr) {
      result = kException;
    } else if (view->focus < 0.0) {
      // The dot product is taken on the vectors as given, without normalising, so their lengths
      // affect the test. Sight (0,0,1) with zenith (0,1,0.001) gives 0.001, above 1e-5, and is
      // refused.
      result = kFocusNegative;
    } else if (std::fabs(view->sight[0] * view->zenith[0] + view->sight[1] * view->zenith[1] +
                         view->sight[2] * view->zenith[2]) > kPerpendicularTolerance) {
      result = kNotPerpendicular;
    } else {
      // The writer journals the view it wrote.
      CProductNamedView writer(*this);
      // Returns directly, past the journal call at the end, which would otherwise enter the same
      // view a second time.
      return writer.CreateNamedView(view);
    }
  } catch (...) {
    result = kException;
  }
  if (m_journalOn) CLogFile::ProductNamedViews(view, result, this);
  return result;
}

// Appends to texts already in the headers, so it must run once, and before the stream is built.
// With base 2, n is 8: the catalog's first attribute gets 8 and the first camera's descriptor 9.
// Later cameras are not touched.
void CCatV5Product::FixNamedViewLinks(int base) {
  if (m_namedViewObjects.size() < 2) return;
  const int n = base + 6;
  SpecObjectRecord& catalog = *m_namedViewObjects[0]->Header;
  if (!catalog.Attributes.empty()) catalog.Attributes[0].Value += EncodeIntHex(n) + "E8016FFE";
  m_namedViewObjects[1]->Header->TypeDescriptor += EncodeIntHex(n + 1);
}

int CCatV5Product::WriteNamedViewStream() {
  const int n = catv5::product::WriteListStream(*this, m_namedViewObjects, catv5::product::ListStreamKind::NamedViews);
  if (n < 0) return -1;
  // Kept for WriteCameraContainerBlock, which needs the length of the stream just written.
  m_namedViewContainerSize = static_cast<std::uint32_t>(n);
  return n;
}

// The order is fixed: links are completed while the headers still exist, writing the stream
// consumes them and yields the size, and the container block then takes that size. A failed stream
// ends the group before the block.
int CCatV5Product::WriteNamedViewGroup() {
  // The links count the documents the product links to.
  const int base = m_documentProperty != nullptr ? static_cast<int>(m_documentProperty->Components().size()) : 0;
  FixNamedViewLinks(base);
  if (WriteNamedViewStream() < 0) return -1;
  return catv5::product::WriteCameraContainerBlock(*this, m_namedViewContainerSize) < 0 ? -1 : 0;
}

// --- part named views ---

CNamedView::CNamedView(CCatV5Part& part) : m_part(part) {}

CNamedView::~CNamedView() = default;

// Returns the camera's object number, or a negative value on failure, where the product's
// counterpart gives only 0 or -1.
int CNamedView::CreateNamedView(const K7RPartNamedView* view) {
  if (view == nullptr) return -1;
  m_record = std::make_unique<Record>();
  m_record->name = catv5::product::CleanHostName(view->name);
  m_record->camera = catv5::product::MakeCameraValues(view->focus, view->param, view->type, view->origin,
                                                      view->sight, view->zenith);
  if (!m_part.m_cameraContainerFlag) {
    m_part.m_cameraContainerFlag = 1;
    m_part.m_linkKinds.push_back(kCameraLinkKind);
    for (ConstantBlockId record : kCameraLinkRecords) {
      m_part.m_linkEntries.push_back(ConstantBlockHex(record, m_part.m_releaseIndex));
    }
    // Counted after both link records are in: with 4 entries before, there are 6 now and the
    // number is 16. It must be set before WriteCatalog, which passes it on, and each later camera
    // refers to the same number.
    m_part.m_cameraCatalogNumber = static_cast<int>(m_part.m_linkEntries.size()) + 10;
    m_part.m_linkIndexByKind[kCameraLinkKind] = m_part.m_cameraCatalogNumber;
    WriteCatalog();
  }
  // Journalled before the camera is written, so the -1 passed here does not reflect the outcome.
  if (m_part.m_journalOn) m_part.JournalNamedView(view, -1);
  const int number = WriteCamera();
  // Frames are kept only for cameras that were written and for a release index of 6 or more, as
  // nine values: origin, axis, zenith. They are read through a reference into m_record, so the
  // reset has to come after.
  if (number >= 0 && m_part.m_releaseIndex > 5) {
    const catv5::product::CameraValues& c = m_record->camera;
    m_part.m_cameraFrames.push_back({c.origin[0], c.origin[1], c.origin[2], c.axis[0], c.axis[1], c.axis[2],
                                     c.zenith[0], c.zenith[1], c.zenith[2]});
  }
  m_record.reset();
  return number;
}

int CNamedView::WriteCatalog() {
  return catv5::product::AppendCatalogObject(m_part, m_part.m_cameraSpecObjects, CameraList::PartNamedViews,
                                             m_part.m_cameraCatalogNumber);
}

int CNamedView::WriteCamera() {
  if (m_record == nullptr) return -1;
  const int n = ++m_part.m_namedViewCounter;
  // This is the id of the given name in the part's camera name pool, used for its use count; the
  // object number returned to the host is the separate value below.
  int number = -1;
  int nextUseCount = 0;
  const std::string name = ChosenCameraName(
      m_record->name, n, [this](const char* text) { return m_part.FindCameraName(text); },
      [this](int id) { return m_part.GetCameraNameUseCount(id); }, number, nextUseCount);
  catv5::product::CameraObjectInput input;
  input.list = CameraList::PartNamedViews;
  input.name = name;
  input.partCatalogNumber = m_part.m_cameraCatalogNumber;
  const int object =
      catv5::product::AppendCameraObject(m_part, m_part.m_cameraSpecObjects, input, m_record->camera);
  if (object < 0) {
    // As for products, a failure gives the view number back and leaves the name pool and use
    // counts unchanged.
    --m_part.m_namedViewCounter;
    return object;
  }
  if (number >= 0) m_part.SetCameraNameUseCount(number, nextUseCount);
  m_part.AddCameraName(name.c_str());
  return object;
}
