#include "product/CatV5Product.h"

#include <cstring>

#include "catv5/CatiaV5Session.h"
#include "core/platform/Platform.h"
#include "core/session/SessionState.h"
#include "core/session/TraceLog.h"

CCatV5Product::CCatV5Product(const char* path, K7RV5Rx release, bool sceneSwitch, bool keepIdentifier,
                             const char* identifier, bool registerDocument)
    : m_productReleaseIndex(release), m_sceneSwitch(sceneSwitch), m_keepIdentifier(keepIdentifier) {
  if (identifier != nullptr) m_keptIdentifier = identifier;
  m_documentKind = kDocumentKindProduct;
  m_releaseIndex = release;
  m_output = catv5::platform::OpenNarrow(path, "wb");
  if (m_output == nullptr) {
    m_errorState = -1;
    return;
  }
  if (path != nullptr) {
    m_fileName = path;
    m_hasFileName = true;
  }
  if (registerDocument) {
    auto& session = SessionState();
    int id = ++session.m_documentIdCounter;
    session.m_documents[id] = this;
    session.m_currentDocumentId = id;
    CCatiaV5Session::SetWorkPart(id);
  }
}

// A product deleted without being saved still releases its output stream.
CCatV5Product::~CCatV5Product() {
  if (m_output != nullptr) {
    std::fclose(m_output);
    m_output = nullptr;
  }
}

void CCatV5Product::CopyInstanceAttribute(const MerolinExtension::SPECAttributeType& source,
                                          InstanceAttributeRecord& destination) {
  destination.name = source.name != nullptr ? source.name : "";
  destination.kind = source.kind;
  destination.level = source.level;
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
        for (int i = 0; i < list->count; ++i) destination.stringList.emplace_back(values[i] ? values[i] : "");
      }
      break;
    default:
      break;
  }
}

int CCatV5Product::AddInstanceSpecAttribute(int componentId,
                                            const MerolinExtension::SPECAttributeType* attribute) {
  TraceLine("namespace MerolinExtension::AddInstanceSpecAttribute\n");
  TraceLine("ComponentId: %d\n", componentId);
  if (attribute == nullptr || attribute->name == nullptr || std::strncmp(attribute->name, "_HWQ_PDM_", 9) != 0) {
    return -11001;
  }
  int objectNumber;
  if (componentId == 0) {
    if (attribute->level != 0) return -11000;
    objectNumber = 2;
  } else {
    // Component instances are numbered from the component records; a product
    // without components has no instance to carry the attribute.
    return -11000;
  }
  auto& records = m_instanceAttributes[objectNumber];
  for (const auto& record : records) {
    if (record->name == attribute->name) return -11001;
  }
  auto record = std::make_unique<InstanceAttributeRecord>();
  CopyInstanceAttribute(*attribute, *record);
  records.push_back(std::move(record));
  return 0;
}
