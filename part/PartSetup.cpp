// Set-up of a new part: release, default body properties, the journal of the
// session, the document identifiers and the part's initial spec objects.
#include <array>
#include <cstdlib>
#include <cstring>

#include "core/data/MaterialCopy.h"
#include "core/session/SessionState.h"
#include "part/CatV5Part.h"

namespace {

char* BlankedCopy(const char* text) {
  if (text == nullptr) return nullptr;
  std::string blanked = CopyNameBlankControls(text);
  auto* copy = static_cast<char*>(std::malloc(blanked.size() + 1));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, blanked.c_str(), blanked.size() + 1);
  return copy;
}

bool IsColourComponent(int value) { return value >= 0 && value <= 255; }

// The first B-rep map id of the part's own scopes, by release index: the next
// after the ids the B-rep blocks of CATIA-saved parts use, the default planes'
// scopes and nodes (2 to 19, from V5-6R2016 5 to 22) and the fixed closing
// records (1; 1 and 20 in the V5-6R2015 records, also written at 14; 1 to 4
// from V5-6R2016).
constexpr std::array<int, 19> kFirstBRepMapId = {20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
                                                 20, 20, 20, 20, 21, 21, 23, 23, 23};

}  // namespace

int CCatV5Part::InitializePartDocument(const K7RPartOpt* options, bool moduleApi) {
  const K7RBodyProp* properties = options != nullptr ? options->defaultBodyProp : nullptr;
  int release = options != nullptr ? static_cast<int>(options->release) : 0;
  // Every table of the writers has a row per release index 0..18.
  if (release < 0 || release > 18) release = 0;

  m_documentKind = kDocumentKindPart;
  m_releaseIndex = release;
  m_defaultBodyType = properties != nullptr ? properties->bodyType : 0;
  m_partInitialised = moduleApi && SessionState().m_partInitialised ? 1 : 0;
  // The 99 default-plane records of the model template end at tag 114 up to
  // V5R20 (their V5R20 tags) and at 99 from V5R21 (tags 1 to 99, after which
  // tags are written as differences): the part's own records, from 115, are
  // written as differences from there.
  m_geometryTag = release >= 11 ? 99 : 114;
  m_geometryNumbers[kNextTag] = 115;
  m_geometryNumbers[kBRepMapId] = kFirstBRepMapId[static_cast<std::size_t>(release)];
  m_geometryNumbers[kObjectCount] = 99;
  m_geometryNumbers[kNodeTotal] = 15;
  m_geometryNumbers[kScopeTotal] = 0;
  m_highestScopeId = 0;
  std::fill(std::begin(m_bodyCounters), std::end(m_bodyCounters), 0);
  m_currentBodyId = 0;
  m_currentBodyObjectId = 0;
  m_rootBodyObjectId = 0;
  m_firstBodyIsHybrid = 0;
  m_annotationCount = 0;
  std::fill(std::begin(m_annotationCounters), std::end(m_annotationCounters), 0);
  m_streamSizes.clear();
  m_linkIndexByKind.fill(-1);

  if (properties != nullptr) {
    if (IsColourComponent(properties->red) && IsColourComponent(properties->green) &&
        IsColourComponent(properties->blue)) {
      m_defaultBodyProps.red = properties->red;
      m_defaultBodyProps.green = properties->green;
      m_defaultBodyProps.blue = properties->blue;
    }
    m_defaultBodyProps.visibility = properties->visibility;
    m_defaultBodyProps.curveLineType = properties->curveLineType;
    m_defaultBodyProps.curveLineThickness = properties->curveLineThickness;
    m_defaultBodyProps.edgeLineType = properties->edgeLineType;
    m_defaultBodyProps.edgeLineThickness = properties->edgeLineThickness;
    m_defaultBodyProps.bodyType = properties->bodyType;
    m_defaultBodyProps.layer = properties->layer;
    m_defaultBodyProps.furtherText = BlankedCopy(properties->furtherText);
    m_defaultBodyProps.entityName = BlankedCopy(properties->entityName);
    if (properties->material != nullptr) {
      m_defaultBodyProps.material = CopyMaterial(*properties->material, true).release();
    }
  }

  if (moduleApi) {
    // The session document's journal continues in the part; the part owns the
    // stream from here on, so it is closed once.
    CCatiaV5File* session = FindDocument(0);
    if (session != nullptr && session != this) {
      m_journalOn = session->m_journalOn;
      if (session->m_journalOn) {
        m_journalStream = session->m_journalStream;
        m_journalRootName = session->m_journalRootName;
        if (session->m_journalRecordCounter != 0) m_journalRecordCounter = session->m_journalRecordCounter;
        if (!session->m_journalPath.empty()) m_journalPath = session->m_journalPath;
        if (session->m_journalWriteFailed) m_journalWriteFailed = true;
        m_journalSidePaths.swap(session->m_journalSidePaths);
        session->m_journalStream = nullptr;
        session->m_journalOn = 0;
      }
    }
  }

  GenerateDocumentIds();
  PrepareDocument();
  MarkBodyStart();
  return 0;
}

int CCatV5Part::PrepareDocument() { return BuildDocument(); }

int CCatV5Part::BuildDocument() {
  BuildPartSpec();
  return BuildLayersAndFilters();
}
