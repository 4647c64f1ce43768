/*
 * Builds the host's data records and releases what they own. Blocks from malloc go through
 * FreeOwned and objects made with new through DeleteOwned, so an owned field must be null or come
 * from the matching allocator. Both helpers null the field they release. Where an array holds
 * further pointers, these are released before the array that leads to them.
 */
#include "catv5/K7RDataClasses.h"

#include "catv5/K7RMaterial.h"
#include "core/data/OwnedFields.h"

namespace {

using catv5::data::DeleteOwned;
using catv5::data::FreeOwned;

}  // namespace

K7RBodyProp::K7RBodyProp() = default;

K7RBodyProp::~K7RBodyProp() {
  FreeOwned(entityName);
  DeleteOwned(material);
  FreeOwned(furtherText);
}

K7RPartOpt::K7RPartOpt() = default;

// The output path stays the host's.
K7RPartOpt::~K7RPartOpt() {
  DeleteOwned(defaultBodyProp);
  FreeOwned(journalPath);
}

K7RProdOpt::K7RProdOpt() = default;

K7RProdOpt::~K7RProdOpt() { FreeOwned(journalPath); }

K7RCgrOpt::K7RCgrOpt() = default;

// Unlike K7RPartOpt, this record frees its output path too, so the path must be a malloc'ed copy
// or null.
K7RCgrOpt::~K7RCgrOpt() {
  FreeOwned(outputPath);
  FreeOwned(journalPath);
}

K7RAPVal::K7RAPVal() = default;

K7RFileProperties::K7RFileProperties() = default;

K7RFileProperties::~K7RFileProperties() {
  FreeOwned(partNumber);
  FreeOwned(revision);
  FreeOwned(definition);
  FreeOwned(nomenclature);
  FreeOwned(description);
  // Without this test a positive count beside a null array would make the loop read through null.
  // The count must cover just entries whose text pointers are null or owned, which is why
  // CopyFilePropertiesRecord raises it entry by entry.
  if (addedProperties != nullptr) {
    for (int i = 0; i < addedPropertyCount; ++i) {
      FreeOwned(addedProperties[i].name);
      FreeOwned(addedProperties[i].value.textValue);
    }
    FreeOwned(addedProperties);
  }
  addedPropertyCount = 0;
  // The material is reached through the holder, so it has to go first.
  if (materialHolder != nullptr) DeleteOwned(materialHolder->material);
  DeleteOwned(materialHolder);
}

K7RParameterSet::K7RParameterSet() = default;

K7RParameterSet::~K7RParameterSet() = default;

K7RParameter::K7RParameter() = default;

// The value releases its own arrays and strings.
K7RParameter::~K7RParameter() { FreeOwned(name); }

K7RBoundingBox::K7RBoundingBox() = default;

K7RAxisLine::K7RAxisLine() = default;

K7RAxisLine::~K7RAxisLine() {
  FreeOwned(name);
  FreeOwned(secondText);
}

K7RCloudPoints::K7RCloudPoints() = default;

K7RCloudPoints::~K7RCloudPoints() {
  FreeOwned(coordinates);
  pointCount = 0;
}

K7RCloudBody::K7RCloudBody() = default;

K7RCloudBody::~K7RCloudBody() {
  // The points are an object with a destructor, the flags a plain malloc'ed block, hence the two
  // different helpers.
  DeleteOwned(points);
  FreeOwned(activationFlags);
}

K7RCloudPolygon::K7RCloudPolygon() = default;

K7RCloudPolygon::~K7RCloudPolygon() {
  DeleteOwned(points);
  FreeOwned(triangles);
  triangleCount = 0;
}
