// 3D annotations on wireframe entities: the entity names what the annotation's
// geometric component and user surface refer to (its type, its feature and
// its reference geometry); the part's annotation writer does the rest.
#include "annotations/Annotations.h"
#include "catv5/K7RAnnotation.h"
#include "entities/wire/WireEntity.h"

namespace {

constexpr int kNoEntity = -1;

template <typename Annotation>
int Annotate(CWireEntity& entity, Annotation* annotation) {
  CCatV5Part* part = entity.Part();
  // An entity not created has no feature to tie the annotation to.
  if (part == nullptr || entity.m_createdFlag == 0) return kNoEntity;
  catv5::annotations::GeometryTarget target;
  target.componentType = entity.m_typeCode;
  target.surfaceType = entity.m_typeCode;
  target.feature = static_cast<std::uint32_t>(entity.m_specObjectId);
  for (int i = 0; i < 3; ++i) {
    const std::array<double, 6>* block = entity.ReferenceGeometry(i);
    target.representatives[i] = block != nullptr ? block->data() : nullptr;
  }
  target.labelNamesPrevious = entity.m_typeCode != kTypePoint;
  return catv5::annotations::AnnotateEntity(*part, target, entity.m_geometryId, annotation);
}

}  // namespace

int CWireEntity::SetAnnotation(K7RDrwDatumElement* annotation) { return Annotate(*this, annotation); }
int CWireEntity::SetAnnotation(K7RDrwDatumTarget* annotation) { return Annotate(*this, annotation); }
int CWireEntity::SetAnnotation(K7RDrwFlagNote* annotation) { return Annotate(*this, annotation); }
int CWireEntity::SetAnnotation(K7RDrwGeometricalTolerance* annotation) { return Annotate(*this, annotation); }
int CWireEntity::SetAnnotation(K7RDrwRoughness* annotation) { return Annotate(*this, annotation); }
int CWireEntity::SetAnnotation(K7RDrwText* annotation) { return Annotate(*this, annotation); }
