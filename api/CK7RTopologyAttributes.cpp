// Colour, transparency, publication and selection-set operations of the face
// and edge-curve handles. A face or an edge curve is not in a body yet when the
// host sets them, so they are recorded in the part under the id of the topology
// entity created last (when that is a face or an edge curve), for the shell
// builder and the bodies to write.
#include <string>

#include "annotations/Annotations.h"
#include "api/CK7REntityFrame.h"
#include "catv5/CK7RTopology.h"
#include "entities/AttributeCodes.h"
#include "entities/brep/EdgeCurve.h"
#include "entities/brep/Topology.h"
#include "journal/JournalFormat.h"
#include "part/CatV5Part.h"

using namespace catv5::handles;

namespace {

namespace codes = catv5::attributes;

constexpr int kErrFaceNotLast = -5081;
constexpr int kErrEdgeCurveNotLast = -5082;
// Work-part flags of the internal face and edge curve (cleared by a binding constructor).
constexpr int kFaceWorkPart = 1;
constexpr int kEdgeCurveWorkPart = 0;

// What an attribute call works on: the part of the handle's entity and whether
// it traces. Null part: the handle has no entity, its document is gone, or the
// document is no CATPart.
struct Target {
  CCatiaV5File* document = nullptr;
  CCatV5Part* part = nullptr;
  bool traces = false;
};

template <typename Internal>
Target TargetOf(const std::shared_ptr<CK7RInternalSlot>& slot, int workPartFlag) {
  Target target;
  Internal* entity = LiveEntity<Internal>(slot);
  if (entity == nullptr) return target;
  target.document = entity->Document();
  target.part = dynamic_cast<CCatV5Part*>(target.document);
  target.traces = GetTraceLog() != nullptr && entity->m_handleFlags[workPartFlag] == 1;
  return target;
}

// The last topology entity is the face or edge curve created last.
bool CurrentEntityHolds(const CCatV5Part& part) { return part.m_lastEdgeCurveId == part.m_lastEdgeCurveOrPointId; }
int LastTopologyId(const CCatV5Part& part) { return part.m_lastEdgeCurveOrPointId; }

void Journal(const Target& target, const char* type, const std::string& body) {
  if (!JournalsHostCall(target.document)) return;
  target.document->WriteJournalRecord(type, LastTopologyId(*target.part), "", body.c_str());
}

// What tells a face's calls from an edge curve's.
struct KindTexts {
  CCatV5Part::TopologyKind kind;
  int notLast;
  const char* className;
  const char* selectionType;
  const char* publicationType;
};

constexpr KindTexts kFaceTexts = {CCatV5Part::kTopologyFace, kErrFaceNotLast, "CK7RFace", "CK7RFaceSelectionSet",
                                  "CK7RFacePublication"};
constexpr KindTexts kEdgeCurveTexts = {CCatV5Part::kTopologyEdgeCurve, kErrEdgeCurveNotLast, "CK7REdgeCurve",
                                       "CK7REdgeCurveSelectionSet", "CK7REdgeCurvePublication"};

int AddToSelectionSet(const Target& target, const KindTexts& texts, int setId) {
  if (target.part == nullptr) return kErrNoEntity;
  CCatV5Part& part = *target.part;
  int result = 0;
  if (part.m_oldTopologyMethod != 0) {
    result = kErrNoEntity;
  } else if (setId < 1 || setId > part.m_selectionSetCount) {
    result = codes::kErrSelectionSet;
  } else if (!CurrentEntityHolds(part)) {
    result = texts.notLast;
  } else if (!part.AddTopologySelectionSet(texts.kind, LastTopologyId(part), setId)) {
    result = codes::kErrSelectionSet;
  }
  if (target.traces) {
    TraceLine("%s::AddToSelectionSet\n", texts.className);
    TraceReturn(result);
  }
  std::string body;
  catv5::journal::AppendIntElement(body, "SSID", setId);
  Journal(target, texts.selectionType, body);
  return result;
}

int SetPublication(const Target& target, const KindTexts& texts, const char* name) {
  if (target.part == nullptr) return kErrNoEntity;
  CCatV5Part& part = *target.part;
  const bool isFace = texts.kind == CCatV5Part::kTopologyFace;
  auto trace = [&](int result) {
    if (!target.traces) return;
    TraceLine("%s::SetPublication - Pub Name : %s \n", texts.className, name != nullptr ? name : "(null)");
    TraceReturn(result);
  };
  // An absent name has no text to copy: refused here, traced, not journalled.
  if (name == nullptr) {
    trace(kErrPublicationName);
    return kErrPublicationName;
  }
  const bool flagged = PublicationNameRefused(name);
  const std::string copy = CopyNameBlankControls(name);
  if (part.HasPublicationName(copy)) return kErrPublicationName;

  int result = 0;
  bool settled = false;
  if (part.m_oldTopologyMethod != 0) {
    result = flagged ? kErrPublicationName : kErrNoEntity;
    settled = true;
  } else if (!isFace && flagged) {
    result = kErrPublicationName;
    settled = true;
  } else if (!CurrentEntityHolds(part)) {
    result = texts.notLast;
    settled = true;
  }
  if (!settled) {
    if (part.HasTopologyPublicationName(copy)) return kErrPublicationName;
    if (part.GetTopologyPublication(texts.kind, LastTopologyId(part))) return codes::kErrPublished;
    if (flagged) {
      result = kErrPublicationName;
    } else {
      part.AddTopologyPublication(texts.kind, LastTopologyId(part), copy);
    }
  }
  trace(result);
  std::string body;
  catv5::journal::AppendTextElement(body, "PubName", copy.c_str());
  Journal(target, texts.publicationType, body);
  return result;
}

// An annotation on the face or edge curve created last: kept by the part for
// the body that takes it. The trace shows 0 for a kept annotation.
template <typename Annotation>
int SetAnnotation(const Target& target, const KindTexts& texts, const char* title, Annotation* annotation) {
  if (target.part == nullptr) return kErrNoEntity;
  int traced = kErrNoEntity;
  const int result = catv5::annotations::AnnotateTopology(*target.part, texts.kind, annotation, traced);
  if (target.traces) {
    TraceLine("%s::SetAnnotation - %s\n", texts.className, title);
    TraceReturn(traced);
  }
  return result;
}

bool ColourInRange(const K7RColor& c) {
  auto in = [](int v) { return v >= 0 && v <= 255; };
  return in(c.red) && in(c.green) && in(c.blue);
}

}  // namespace

// ---- face ----

int CK7RFace::AddToSelectionSet(const int& setId) {
  return ::AddToSelectionSet(TargetOf<CFace>(m_slot, kFaceWorkPart), kFaceTexts, setId);
}

int CK7RFace::SetPublication(const char* publicationName) {
  return ::SetPublication(TargetOf<CFace>(m_slot, kFaceWorkPart), kFaceTexts, publicationName);
}

int CK7RFace::SetColor(const K7RColor& color) {
  const Target target = TargetOf<CFace>(m_slot, kFaceWorkPart);
  if (target.part == nullptr) return kErrNoEntity;
  CCatV5Part& part = *target.part;
  if (target.traces) {
    TraceLine("CK7RFace::SetColor\n");
    TraceLine("Color: %d %d %d\n", color.red, color.green, color.blue);
  }
  int result = 0;
  if (part.m_oldTopologyMethod != 0) {
    // The old method colours the face it is building, without a journal record.
    part.AddFaceAttributeLinks();
    result = LiveEntity<CFace>(m_slot)->SetColor(color);
  } else if (!ColourInRange(color)) {
    result = codes::kErrColourRange;
  } else if (!CurrentEntityHolds(part)) {
    result = kErrFaceNotLast;
  } else {
    part.AddFaceAttributeLinks();
    std::string body;
    catv5::journal::AppendRgbElement(body, "COLOR", color.red, color.green, color.blue);
    Journal(target, "CK7RFaceCOLOR", body);
    part.AddFaceColor(LastTopologyId(part), &color);
  }
  if (target.traces) TraceReturn(result);
  return result;
}

int CK7RFace::SetTransparency(const int& transparency) {
  const Target target = TargetOf<CFace>(m_slot, kFaceWorkPart);
  if (target.part == nullptr) return kErrNoEntity;
  CCatV5Part& part = *target.part;
  int result = 0;
  if (part.m_oldTopologyMethod != 0) {
    result = kErrNoEntity;
  } else if (transparency < 0 || transparency > 255) {
    result = codes::kErrTransparencyRange;
  } else if (!CurrentEntityHolds(part)) {
    result = kErrFaceNotLast;
  } else {
    part.AddFaceAttributeLinks();
    std::string body;
    catv5::journal::AppendIntElement(body, "Transparency", transparency);
    Journal(target, "CK7RFaceTransparency", body);
    part.AddFaceTransparency(LastTopologyId(part), &transparency);
  }
  if (target.traces) {
    TraceLine("CK7RFace::SetTransparency\n");
    TraceReturn(result);
  }
  return result;
}

// ---- edge curve ----

int CK7REdgeCurve::AddToSelectionSet(const int& setId) {
  return ::AddToSelectionSet(TargetOf<CEdgeCurve>(m_slot, kEdgeCurveWorkPart), kEdgeCurveTexts, setId);
}

int CK7REdgeCurve::SetPublication(const char* publicationName) {
  return ::SetPublication(TargetOf<CEdgeCurve>(m_slot, kEdgeCurveWorkPart), kEdgeCurveTexts, publicationName);
}

// ---- 3D annotations of both ----

#define CATV5_TOPOLOGY_ANNOTATIONS(Class, Internal, workPartFlag, texts)                                     \
  int Class::SetAnnotation(K7RDrwDatumElement* a) {                                                          \
    return ::SetAnnotation(TargetOf<Internal>(m_slot, workPartFlag), texts, "DatumElement", a);              \
  }                                                                                                          \
  int Class::SetAnnotation(K7RDrwDatumTarget* a) {                                                           \
    return ::SetAnnotation(TargetOf<Internal>(m_slot, workPartFlag), texts, "DatumTarget", a);               \
  }                                                                                                          \
  int Class::SetAnnotation(K7RDrwFlagNote* a) {                                                              \
    return ::SetAnnotation(TargetOf<Internal>(m_slot, workPartFlag), texts, "FlagNote", a);                  \
  }                                                                                                          \
  int Class::SetAnnotation(K7RDrwGeometricalTolerance* a) {                                                  \
    return ::SetAnnotation(TargetOf<Internal>(m_slot, workPartFlag), texts, "GeometricalTolerance", a);      \
  }                                                                                                          \
  int Class::SetAnnotation(K7RDrwRoughness* a) {                                                             \
    return ::SetAnnotation(TargetOf<Internal>(m_slot, workPartFlag), texts, "Roughness", a);                 \
  }                                                                                                          \
  int Class::SetAnnotation(K7RDrwText* a) {                                                                  \
    return ::SetAnnotation(TargetOf<Internal>(m_slot, workPartFlag), texts, "Text", a);                      \
  }
CATV5_TOPOLOGY_ANNOTATIONS(CK7RFace, CFace, kFaceWorkPart, kFaceTexts)
CATV5_TOPOLOGY_ANNOTATIONS(CK7REdgeCurve, CEdgeCurve, kEdgeCurveWorkPart, kEdgeCurveTexts)
#undef CATV5_TOPOLOGY_ANNOTATIONS
