// Annotations on geometry: on a wireframe entity they are written at once; on
// a face or an edge curve the part keeps its own copy until the shell builder
// carries it to the face or edge it builds and the body that takes them writes
// it after the face's or edge's access chain. Either way the annotation gets a
// geometric component, a user surface and a view ahead of its own feature.
#include <memory>
#include <type_traits>

#include "annotations/Annotations.h"
#include "catv5/K7RAnnotation.h"
#include "core/session/TraceLog.h"
#include "entities/brep/BRepEntity.h"
#include "part/CatV5Part.h"

using namespace catv5::annotations;

namespace {

// A kind whose writer on geometry does not exist yet, or an annotation on no
// face or edge curve: refused with nothing recorded.
constexpr int kNotWritten = -1;

// One row per annotation kind: its registry, its intake (with the label test
// unless carried), the writer on geometry (null while the kind has none), what
// runs before it is written or kept, its topology recorder and its journal.
template <typename T>
struct KindRow;

template <>
struct KindRow<K7RDrwDatumElement> {
  static constexpr int kKind = CCatV5Part::kAnnotationDatumElement;
  static int Intake(CCatV5Part& p, K7RDrwDatumElement*& s, K7RDrwDatumElement*& d, bool carried) {
    return p.CheckAndCopyDatumElement(s, d, carried ? 1 : 0);
  }
  static constexpr GeometryWriter<K7RDrwDatumElement> kWrite = &WriteDatumElementOnGeometry;
  static constexpr GeometryPrepare<K7RDrwDatumElement> kPrepare = &PrepareDatumElementOnGeometry;
  static void Record(CCatV5Part& p, int id, int number) { p.AddTopologyDatumElement(id, number); }
  static void Journal(CCatV5Part& p, const K7RDrwDatumElement* a, int id) { p.JournalDatumElement(a, id); }
};

template <>
struct KindRow<K7RDrwDatumTarget> {
  static constexpr int kKind = CCatV5Part::kAnnotationDatumTarget;
  static int Intake(CCatV5Part& p, K7RDrwDatumTarget*& s, K7RDrwDatumTarget*& d, bool) {
    return p.CheckAndCopyDatumTarget(s, d);
  }
  static constexpr GeometryWriter<K7RDrwDatumTarget> kWrite = &WriteDatumTargetOnGeometry;
  static constexpr GeometryPrepare<K7RDrwDatumTarget> kPrepare = nullptr;
  static void Record(CCatV5Part& p, int id, int number) { p.AddTopologyDatumTarget(id, number); }
  static void Journal(CCatV5Part& p, const K7RDrwDatumTarget* a, int id) { p.JournalDatumTarget(a, id); }
};

template <>
struct KindRow<K7RDrwFlagNote> {
  static constexpr int kKind = CCatV5Part::kAnnotationFlagNote;
  static int Intake(CCatV5Part& p, K7RDrwFlagNote*& s, K7RDrwFlagNote*& d, bool) {
    // A URL too long for its link template is refused like a bad flag note.
    const int code = p.CheckAndCopyFlagNote(s, d);
    return code != 0 || d == nullptr || FlagNoteUrlsFit(*d) ? code : kCodeFlagNote;
  }
  static constexpr GeometryWriter<K7RDrwFlagNote> kWrite = &WriteFlagNoteOnGeometry;
  static constexpr GeometryPrepare<K7RDrwFlagNote> kPrepare = nullptr;
  static void Record(CCatV5Part& p, int id, int number) { p.AddTopologyFlagNote(id, number); }
  static void Journal(CCatV5Part& p, const K7RDrwFlagNote* a, int id) { p.JournalFlagNote(a, id); }
};

template <>
struct KindRow<K7RDrwGeometricalTolerance> {
  static constexpr int kKind = CCatV5Part::kAnnotationGeometricalTolerance;
  static int Intake(CCatV5Part& p, K7RDrwGeometricalTolerance*& s, K7RDrwGeometricalTolerance*& d, bool) {
    return p.CheckAndCopyGeometricalTolerance(s, d);
  }
  static constexpr GeometryWriter<K7RDrwGeometricalTolerance> kWrite = &WriteToleranceOnGeometry;
  static constexpr GeometryPrepare<K7RDrwGeometricalTolerance> kPrepare = nullptr;
  static void Record(CCatV5Part& p, int id, int number) { p.AddTopologyGeometricalTolerance(id, number); }
  static void Journal(CCatV5Part& p, const K7RDrwGeometricalTolerance* a, int id) {
    p.JournalGeometricalTolerance(a, id);
  }
};

template <>
struct KindRow<K7RDrwRoughness> {
  static constexpr int kKind = CCatV5Part::kAnnotationRoughness;
  static int Intake(CCatV5Part& p, K7RDrwRoughness*& s, K7RDrwRoughness*& d, bool) {
    return p.CheckAndCopyRoughness(s, d);
  }
  static constexpr GeometryWriter<K7RDrwRoughness> kWrite = &WriteRoughnessOnGeometry;
  static constexpr GeometryPrepare<K7RDrwRoughness> kPrepare = nullptr;
  static void Record(CCatV5Part& p, int id, int number) { p.AddTopologyRoughness(id, number); }
  static void Journal(CCatV5Part& p, const K7RDrwRoughness* a, int id) { p.JournalRoughness(a, id); }
};

template <>
struct KindRow<K7RDrwText> {
  static constexpr int kKind = CCatV5Part::kAnnotationText;
  static int Intake(CCatV5Part& p, K7RDrwText*& s, K7RDrwText*& d, bool) { return p.CheckAndCopyText(s, d); }
  static constexpr GeometryWriter<K7RDrwText> kWrite = &WriteTextOnGeometry;
  static constexpr GeometryPrepare<K7RDrwText> kPrepare = nullptr;
  static void Record(CCatV5Part& p, int id, int number) { p.AddTopologyText(id, number); }
  static void Journal(CCatV5Part& p, const K7RDrwText* a, int id) { p.JournalText(a, id); }
};

// Calls f with a null pointer of the annotation class of the kind; -1 for no kind.
template <typename F>
int ForKind(int kind, F f) {
  switch (kind) {
    case CCatV5Part::kAnnotationDatumElement: return f(static_cast<K7RDrwDatumElement*>(nullptr));
    case CCatV5Part::kAnnotationDatumTarget: return f(static_cast<K7RDrwDatumTarget*>(nullptr));
    case CCatV5Part::kAnnotationFlagNote: return f(static_cast<K7RDrwFlagNote*>(nullptr));
    case CCatV5Part::kAnnotationGeometricalTolerance: return f(static_cast<K7RDrwGeometricalTolerance*>(nullptr));
    case CCatV5Part::kAnnotationRoughness: return f(static_cast<K7RDrwRoughness*>(nullptr));
    case CCatV5Part::kAnnotationText: return f(static_cast<K7RDrwText*>(nullptr));
    default: return kNotWritten;
  }
}

// The component, the user surface and the view of one annotation, each
// numbered after the one before; false (with a trace line) when something
// came in between, which would make the links wrong.
bool WriteLinks(CCatV5Part& part, const GeometryTarget& target, const double* viewPlane, int& component) {
  component = part.AddTPSGeometricComponent(target.componentType, target.reference, target.feature);
  const int surface = part.AddTPSUserSurface(target.representatives[0], target.representatives[1],
                                             target.representatives[2], target.surfaceType, viewPlane);
  const int view = part.AddTPSView(viewPlane, true);
  const int next = static_cast<int>(part.m_partSpecObjects.size()) + 1;
  if (surface == component + 1 && view == surface + 1 && next == view + 1) return true;
  TraceLine("annotation links of component %d do not name their objects\n", component);
  return false;
}

// The annotation's feature must be the object right after its view.
void CheckFeature(int component, int feature) {
  if (feature != component + 3) TraceLine("annotation feature %d does not follow its view\n", feature);
}

template <typename T>
int Annotate(CCatV5Part& part, const GeometryTarget& target, int geometryId, T* annotation) {
  using Row = KindRow<T>;
  T* source = annotation;
  T* copy = nullptr;
  const int code = Row::Intake(part, source, copy, false);
  std::unique_ptr<T> owned(copy);
  if (code != 0) return code;
  if (Row::kWrite == nullptr) return kNotWritten;
  if (Row::kPrepare != nullptr) Row::kPrepare(part, owned.get());
  part.RunAnnotationSetup();
  part.m_annotationContainerFlag = 1;
  int component = 0;
  WriteLinks(part, target, owned->viewSet.viewPlane, component);
  const int feature = Row::kWrite(part, owned.get(), target);
  CheckFeature(component, feature);
  // The running number is read after the writer counted the annotation.
  const int number = part.GetAnnotationCount();
  part.m_annotationObjectIds.emplace(number, feature);
  if (part.m_journalOn != 0) Row::Journal(part, annotation, geometryId);
  return number;
}

// The topology entity created last is a face or an edge curve of the kind asked.
bool LastTopologyIs(CCatV5Part& part, int topologyKind) {
  if (part.m_lastEdgeCurveId != part.m_lastEdgeCurveOrPointId) return false;
  const int id = part.m_lastEdgeCurveOrPointId;
  if (id < 1) return false;
  if (topologyKind == CCatV5Part::kTopologyFace) return part.GetFace(id) != nullptr;
  const CCatV5Entity* entity = part.FindEntity(id);
  return entity != nullptr && entity->m_typeCode == kTypeEdgeCurve;
}

template <typename T>
int AnnotateLastTopology(CCatV5Part& part, int topologyKind, T* annotation, int& traced) {
  using Row = KindRow<T>;
  traced = kNotWritten;
  if (part.m_oldTopologyMethod != 0 || annotation == nullptr) return kNotWritten;
  T* source = annotation;
  T* copy = nullptr;
  const int code = Row::Intake(part, source, copy, false);
  std::unique_ptr<T> owned(copy);
  if (code != 0) {
    traced = code;
    return code;
  }
  // Nothing is kept for an annotation no face or edge curve will carry.
  if (!LastTopologyIs(part, topologyKind) || Row::kWrite == nullptr) return kNotWritten;
  if (Row::kPrepare != nullptr) Row::kPrepare(part, owned.get());
  const int id = part.m_lastEdgeCurveOrPointId;
  part.AddFaceAttributeLinks();
  // The recorder counts the annotation; its running number is the count after it.
  Row::Record(part, id, part.GetAnnotationCount() + 1);
  const int number = part.GetAnnotationCount();
  part.m_topologyAnnotationCopies.emplace(
      std::make_pair(topologyKind, id),
      CCatV5Part::TopologyAnnotation{Row::kKind, number, std::make_shared<KeptAnnotation<T>>(std::move(owned))});
  if (part.m_journalOn != 0) Row::Journal(part, annotation, id);
  traced = 0;
  return number;
}

template <typename T>
int Drain(CCatV5Part& part, const GeometryTarget& target, AnnotationCopy& copy, int& component) {
  using Row = KindRow<T>;
  auto* kept = dynamic_cast<KeptAnnotation<T>*>(&copy);
  if (Row::kWrite == nullptr || kept == nullptr || kept->annotation == nullptr) return kNotWritten;
  T* annotation = kept->annotation.get();
  WriteLinks(part, target, annotation->viewSet.viewPlane, component);
  const int feature = Row::kWrite(part, annotation, target);
  CheckFeature(component, feature);
  return feature;
}

}  // namespace

namespace catv5::annotations {

int WriteTextOnGeometry(CCatV5Part& part, K7RDrwText* copy, const GeometryTarget&) {
  return part.AddTPSText(copy, false);
}

int WriteRoughnessOnGeometry(CCatV5Part& part, K7RDrwRoughness* copy, const GeometryTarget&) {
  return part.AddTPSRoughness(copy, false);
}

#define CATV5_GEOMETRY_ANNOTATION(Class)                                                                   \
  int AnnotateEntity(CCatV5Part& part, const GeometryTarget& target, int geometryId, Class* annotation) {  \
    return Annotate(part, target, geometryId, annotation);                                                 \
  }                                                                                                        \
  int AnnotateTopology(CCatV5Part& part, int topologyKind, Class* annotation, int& traced) {              \
    return AnnotateLastTopology(part, topologyKind, annotation, traced);                                   \
  }
CATV5_GEOMETRY_ANNOTATION(K7RDrwDatumElement)
CATV5_GEOMETRY_ANNOTATION(K7RDrwDatumTarget)
CATV5_GEOMETRY_ANNOTATION(K7RDrwFlagNote)
CATV5_GEOMETRY_ANNOTATION(K7RDrwGeometricalTolerance)
CATV5_GEOMETRY_ANNOTATION(K7RDrwRoughness)
CATV5_GEOMETRY_ANNOTATION(K7RDrwText)
#undef CATV5_GEOMETRY_ANNOTATION

std::shared_ptr<AnnotationCopy> CarryTopologyAnnotation(CCatV5Part& part, int annotationKind,
                                                        const AnnotationCopy& kept) {
  std::shared_ptr<AnnotationCopy> carried;
  ForKind(annotationKind, [&](auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    const auto* own = dynamic_cast<const KeptAnnotation<T>*>(&kept);
    if (own == nullptr || own->annotation == nullptr) return 0;
    T* source = own->annotation.get();
    T* copy = nullptr;
    const int code = KindRow<T>::Intake(part, source, copy, true);
    std::unique_ptr<T> owned(copy);
    if (code == 0 && owned != nullptr) carried = std::make_shared<KeptAnnotation<T>>(std::move(owned));
    return code;
  });
  return carried;
}

bool WrittenOnGeometry(int annotationKind, const AnnotationCopy& copy) {
  return ForKind(annotationKind, [&](auto* tag) {
           using T = std::remove_pointer_t<decltype(tag)>;
           const auto* own = dynamic_cast<const KeptAnnotation<T>*>(&copy);
           return KindRow<T>::kWrite != nullptr && own != nullptr && own->annotation != nullptr ? 1 : 0;
         }) == 1;
}

int WriteDrainedAnnotation(CCatV5Part& part, const GeometryTarget& target, int annotationKind, AnnotationCopy& copy,
                           int& component) {
  component = 0;
  return ForKind(annotationKind, [&](auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    return Drain<T>(part, target, copy, component);
  });
}

}  // namespace catv5::annotations
