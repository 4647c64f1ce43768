// The spec objects a component contributes to the product structure: its
// reference and instance objects (one nested-level object per ancestor), the
// representation bag after each of them, and the shape representation "Shape 1".
// Each writer builds one object from the container's current component fields
// (m_currentComponentPath, m_currentComponentBaseName, m_nonV5 as the foreign
// flag, m_nonV5WriteCount as the call counter, m_instanceOnly as the nested-level
// flag, m_currentIsProduct, m_currentComponentPartNumber) and appends it to the
// container's object list with a copy of m_componentList; nothing is written to
// the file here.
#pragma once

#include <string>

#include "product/ComponentRecords.h"
#include "product/ProductStructureContainer.h"

class K7RFileProperties;

namespace catv5::product {

// The shape representation "Shape 1" that follows a component's bag (object
// number = object count + 1; the bag is the object just before it). Reference
// call of a foreign component: "_Version", "_Name", "_Shapes" attributes; an
// instance call points at the component's file (CATPart) or at the reference
// call's shape representation (foreign kinds). 0, or -5604 without a document or,
// below index 7, when a standard property name is not registered (nothing appended).
int AddShapeRep(CProductSPEC& spec);

// The representation bag "3DIC" of the component object objectNumber (1-based),
// appended right after it; placement (4 x 4, or null) is the host's placement of
// the component. The root-product variant for sub-component placements is not
// built here. 0, or -5604 without a document or, below index 7, when a standard
// property name is not registered (nothing appended).
int AddRepresentationBag(CProductSPEC& spec, int objectNumber, const double* placement, bool subPlacementsSet);

// The component's own object: the reference object of a foreign component
// (m_nonV5 1, m_nonV5WriteCount 0), else its instance object, or with
// m_instanceOnly set one nested-level object; then, outside nested calls, its
// bag and shape representation. Returns the 0-based index of the appended
// object, or -5604 (nothing appended) without a document, for a CATProduct
// component (whose objects need the structure read from its file), for a call
// that names an owner while the serial chain is empty, or when the product
// document keeps instance attributes under the object's number (not written yet).
// Registers m_openLinkObjects (serials of foreign nested objects), the chain,
// the used instance bases and the root's component list as it goes.
int WriteComponentObject(CProductSPEC& spec, const double* placement, int depth,
                         const K7RFileProperties* fileProperties, const char* instanceName, bool subPlacementsSet);

// The sub-product objects of the CATProduct component just appended: one per
// record 1 .. K-1 of m_linkedStructure (read once for the component), in
// record order; the nested passes refer to the objects of the pass before.
// With sub-component placements each object gets its entry in
// m_linkedProducts (and m_representedObjects when represented). 0, or -5604
// for a structure that does not match the passes (nothing appended then).
int AddSubProducts(CProductSPEC& spec, bool subPlacementsSet);

// The representation bag of one sub-component placement, after all
// components, hooked first into the sub-product's data links; a shape
// representation follows it when the sub-product is not of kind 1 and not
// represented. Entries without a sub-product are skipped. 0, or -5604.
int AddSubComponentRepresentationBag(CProductSPEC& spec, const SubComponentPlacement& placement, bool listed);
// The shape representation of a sub-component: the object tagged tag in the
// document documentId with link number linkNumber. 0, or -5604.
int AddSubComponentShapeRep(CProductSPEC& spec, int tag, int linkNumber, const std::string& documentId);
// The "<name>_geom" object of listed object p (recorded in m_representationMap;
// an earlier entry for p stays). 0, or -5604 for p outside the object list.
int AddAssemblyGeometry(CProductSPEC& spec, int p);

}  // namespace catv5::product
