// The nodes of a CGR document's representation tree besides the body
// (CBodyCGR): collections, wires and instances, and the operations behind the
// exported K7RRepCollection handle.
//
// Every node is made with new for its document, which owns it (CRep). In a
// rep-collection document the nodes take rep ids 1, 2, 3 ... and the document's
// m_repTree holds them by id, with the root id and the shared index counter.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "catv5/CK7REntities.h"
#include "catv5/K7RTessellation.h"
#include "cgr/BodyCGR.h"
#include "cgr/Rep.h"

struct K7RTransform;

// A representation collection: children in the order added (not owned: the
// document owns every node), and its optional sphere, transform and material.
class CRepCollectionInside : public CRep, public CK7REntity {
public:
  explicit CRepCollectionInside(CCatiaV5File* document);
  ~CRepCollectionInside() override;

  // The child's rep id; -1 for a null child, the collection itself, a child
  // from which this collection can be reached (a cycle) or a child of another
  // document.
  int AddRep(CRepCollectionInside* child);
  // The new body's rep id; -5006 for bad tessellation data, -7001 without faces.
  int AddRep(const K7RBodyTess* body);
  // The new wire's rep id; -5006 for a null wire or an edge without points or
  // coordinates (the node then keeps its id, outside the tree).
  int AddRep(const K7RWireTess* wire);
  // The referenced id; -1 for an id that names no node or names an instance.
  int AddRepInstance(int repId);
  // Makes this collection the document's root; its rep id.
  int SetAsRootRep();
  // 0, or -5006 for a null argument.
  int SetBoundingSphere(const K7RBoundingSphere* sphere);
  int SetTransformationMatrix(const K7RTransform* transform);
  // 0, or -1 for a component outside 0..255.
  int SetColor(int red, int green, int blue);
  // 0, or -1 for a null material or a texture with a negative pixel length;
  // -5006 for a texture without the pixels its length announces.
  int SetMaterial(const K7RCGRMaterial* material);
  // 0, or -1 for a value outside 0..255; stores the opacity 255 - t.
  int SetTransparency(int transparency);

  std::vector<CRep*> m_children;
  std::unique_ptr<K7RBoundingSphere> m_sphere;
  // Row by row.
  std::unique_ptr<std::array<float, 16>> m_transform;
  std::unique_ptr<K7RCGRMaterial> m_material;
  int m_red = 235;
  int m_green = 210;
  int m_blue = 210;
  int m_opacity = 10;
  std::uint8_t m_materialSet = 0;
  std::uint8_t m_transformSet = 0;
  std::uint8_t m_sphereSet = 0;
  std::uint8_t m_colourSet = 0;
  std::uint8_t m_transparencySet = 0;
};

// Polylines and loose points with one colour.
class K7RWireTessInside : public CRep {
public:
  explicit K7RWireTessInside(CCatiaV5File* document);
  ~K7RWireTessInside() override;

  // Each edge's colour bytes are FF, blue, green, red.
  std::vector<std::unique_ptr<EdgeTessRecord>> m_edges;
  // Radius -1: the host gave no sphere.
  K7RBoundingSphere m_sphere;
  int m_edgeCount = 0;
  int m_pointCount = 0;
  // x, y, z per loose point.
  std::vector<double> m_points;
  // Blue, green, red, transparency of the host's wire.
  std::uint8_t m_colour[4] = {0, 0, 0, 0};
  std::uint8_t m_pointsPresent = 0;
};

// A reference to another node of the tree by rep id.
class K7RRepInstanceInside : public CRep {
public:
  explicit K7RRepInstanceInside(CCatiaV5File* document);
  ~K7RRepInstanceInside() override;

  int m_referencedId = -1;
};

// The collection behind a handle's entity pointer, or null.
CRepCollectionInside* CollectionOf(CK7REntity* entity);
