/*
 * Opens a product document's output, gives the document its identifier and session entry, and
 * collects named-view names and instance attributes in its members. The constructor does the
 * set-up in a fixed order and stops with an error state if the output cannot be opened. The output
 * stream also serves as the completion mark: while it is still open at destruction, the file is
 * discarded. Instance attributes are checked first, then copied into records grouped by the object
 * they belong to.
 */
#include "product/CatV5Product.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "catv5/CatiaV5Session.h"
#include "core/containers/DocumentProperty.h"
#include "core/platform/Clock.h"
#include "core/platform/Platform.h"
#include "core/session/SessionState.h"
#include "core/session/TraceLog.h"
#include "product/ProductStructureContainer.h"

namespace {

// Millisecond reads while waiting for the millisecond to change.
constexpr int kMaxMillisecondReads = 1000000;

// Every table of the writers has a row per release index 0..18: another index writes V5R10.
K7RV5Rx KnownRelease(K7RV5Rx release) {
  return static_cast<int>(release) < 0 || static_cast<int>(release) > 18 ? K7R_V5R10 : release;
}

}  // namespace

CCatV5Product::CCatV5Product(const char* path, K7RV5Rx release, bool sceneSwitch, bool keepIdentifier,
                             const char* identifier, bool registerDocument)
    : m_productReleaseIndex(KnownRelease(release)), m_sceneSwitch(sceneSwitch), m_keepIdentifier(keepIdentifier) {
  m_documentKind = kDocumentKindProduct;
  m_releaseIndex = KnownRelease(release);
  m_output = path != nullptr ? catv5::platform::OpenNarrow(path, "wb") : nullptr;
  // Nothing after this runs without an output: the document gets no containers, no session entry
  // and no identifier.
  if (m_output == nullptr) {
    m_errorState = -1;
    return;
  }
  m_fileName = path;
  m_hasFileName = true;
  m_documentName = path;
  m_productStructure = std::make_unique<CProductSPEC>(path);
  m_productStructure->m_document = this;
  m_productStructure->m_document2 = this;
  m_documentProperty = std::make_unique<CCatDocProperty>(path);
  if (registerDocument) {
    auto& session = SessionState();
    // The id is raised before use and made current here, because the SetWorkPart call below reads
    // the current id.
    int id = ++session.m_documentIdCounter;
    session.m_documents[id] = this;
    session.m_currentDocumentId = id;
  }
  // Must be set before GenerateDocumentId, which takes it over. It is cut to 32 characters, the
  // most a generated identifier can have.
  if (keepIdentifier && identifier != nullptr) m_keptIdentifier = std::string(identifier).substr(0, 32);
  if (registerDocument) CCatiaV5Session::SetWorkPart(SessionState().m_currentDocumentId);
  GenerateDocumentId();
  if (m_sceneSwitch) m_sceneComponents.push_back(MakeRootSceneComponent(m_documentName));
}

// A product deleted without being saved still releases its output stream.
CCatV5Product::~CCatV5Product() {
  if (m_output != nullptr) {
    // An output that was never closed was never completed (a refused create,
    // say): no half-written file stays.
    std::fclose(m_output);
    // The stream is closed before the file is removed, since Windows normally refuses to delete a
    // file that is still open.
    m_output = nullptr;
    if (m_hasFileName) catv5::platform::RemoveNarrow(m_fileName.c_str());
  }
  // The scene names, the scene object lists and the scene component records
  // (each with its description, lists, sub-component copies and material).
  m_sceneUserNames.clear();
  m_sceneNameUseCounts.clear();
  m_sceneObjects.clear();
  m_workSceneObjects.clear();
  m_newSceneObjects.clear();
  m_sceneComponents.clear();
}

// Builds 16 random hex digits, the time in hex and 8 more random digits. A present-day time has
// eight hex digits, so this makes 32 characters and just fits the buffer with its terminator. The
// text is generated even when a kept identifier replaces it.
void CCatV5Product::GenerateDocumentId() {
  auto& clock = catv5::platform::GetClock();
  const std::time_t now = clock.Now();
  const std::uint32_t first = clock.Milliseconds() % 1000;
  // A bounded wait for the next non-zero millisecond: a clock that stands
  // still gives the first reading (or 1).
  std::uint32_t m = 0;
  for (int reads = 0; reads < kMaxMillisecondReads && m == 0; ++reads) {
    const std::uint32_t ms = clock.Milliseconds() % 1000;
    if (ms != first && ms != 0) m = ms;
  }
  // The value divides the random numbers below, so it must not be 0.
  if (m == 0) m = first != 0 ? first : 1;
  auto& random = catv5::platform::GetSeededRandom();
  char text[33] = {};
  std::size_t length = 0;
  auto append = [&text, &length](const char* format, unsigned value) {
    const int n = std::snprintf(text + length, sizeof text - length, format, value);
    // snprintf returns the length it wanted to write, even if it had to cut the text. The cap
    // keeps the length within the buffer, so the remaining size never falls below 1.
    if (n > 0) length = std::min(sizeof text - 1, length + static_cast<std::size_t>(n));
  };
  for (int i = 0; i < 24; ++i) {
    // Example: a random 5000 with m = 7 gives 714, and 714 % 16 = 10 is written as "a".
    append("%x", static_cast<unsigned>((random.Next() / static_cast<int>(m)) % 16));
    if (i == 15) append("%x", static_cast<unsigned>(static_cast<std::uint64_t>(now) & 0xFFFFFFFFu));
  }
  if (!m_keptIdentifier.empty()) {
    m_productIdentifier = m_keptIdentifier;
    // Used once: a further call generates a new identifier.
    m_keptIdentifier.clear();
  } else {
    m_productIdentifier.assign(text, length);
  }
}

bool CCatV5Product::AddNamedViewUserName(const char* name) {
  if (name != nullptr) m_namedViewUserNames.emplace(name, m_namedViewUserNameCounter);
  // The counter also advances for a null name, so numbers follow the calls: with the counter at 1,
  // a null and then "Top" give "Top" the number 2.
  ++m_namedViewUserNameCounter;
  return true;
}

void CCatV5Product::SetNamedViewNameUseCount(int nameId, int count) { m_namedViewNameUseCounts[nameId] = count; }

void CCatV5Product::CopyInstanceAttribute(const MerolinExtension::SPECAttributeType& source,
                                          InstanceAttributeRecord& destination) {
  destination.name = source.name != nullptr ? source.name : "";
  destination.kind = source.kind;
  destination.level = source.level;
  // Followed only by the list kinds 10 to 12, each of which checks it first. A null or empty list
  // adds no values, and the attribute keeps its name, kind and level.
  const MerolinExtension::SPECAttributeList* list = source.value.list;
  switch (source.kind) {
    case 0:
      destination.intValue = source.value.intValue;
      break;
    case 1:
      destination.realValue = source.value.realValue;
      break;
    case 2:
      if (source.value.stringValue != nullptr) destination.stringValue = source.value.stringValue;
      break;
    case 10:
      if (list != nullptr && list->values != nullptr && list->count > 0) {
        const auto* values = static_cast<const int*>(list->values);
        destination.intList.assign(values, values + list->count);
      }
      break;
    case 11:
      if (list != nullptr && list->values != nullptr && list->count > 0) {
        const auto* values = static_cast<const double*>(list->values);
        destination.realList.assign(values, values + list->count);
      }
      break;
    case 12:
      if (list != nullptr && list->values != nullptr && list->count > 0) {
        const auto* values = static_cast<char* const*>(list->values);
        // A null entry becomes an empty string, so the later strings keep their positions.
        for (int i = 0; i < list->count; ++i) destination.stringList.emplace_back(values[i] ? values[i] : "");
      }
      break;
    default:
      break;
  }
}

// Returns 0 when the attribute is stored. A missing attribute or name, a name without the prefix,
// an unsupported kind or a repeated name gives -11001. A negative result of the target lookup is
// passed on unchanged.
int CCatV5Product::AddInstanceSpecAttribute(int componentId,
                                            const MerolinExtension::SPECAttributeType* attribute) {
  TraceLine("namespace MerolinExtension::AddInstanceSpecAttribute\n");
  TraceLine("ComponentId: %d\n", componentId);
  if (attribute == nullptr || attribute->name == nullptr || std::strncmp(attribute->name, "_HWQ_PDM_", 9) != 0) {
    return -11001;
  }
  // A kind without a type code would give an unreadable attribute.
  if (!IsInstanceAttributeKind(attribute->kind)) return -11001;
  const int objectNumber = InstanceAttributeTarget(componentId, attribute->level);
  if (objectNumber < 0) return objectNumber;
  auto& records = m_instanceAttributes[objectNumber];
  // Names need to be unique per target object only; the same name may be stored again for another
  // object.
  for (const auto& record : records) {
    if (record->name == attribute->name) return -11001;
  }
  auto record = std::make_unique<InstanceAttributeRecord>();
  CopyInstanceAttribute(*attribute, *record);
  records.push_back(std::move(record));
  return 0;
}
