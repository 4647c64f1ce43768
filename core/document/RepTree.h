// The representation tree a document holds. Its nodes are the CGR
// representations (cgr/Rep.h); the document base keeps them by pointer only.
#pragma once

#include <map>
#include <vector>

class CRep;

// The representation tree state of a document: the nodes it owns, by rep id,
// and the counters of the tree and of the scene writer.
struct CRepTree {
  CRepTree() = default;
  CRepTree(const CRepTree&) = delete;
  CRepTree& operator=(const CRepTree&) = delete;
  // Deletes every node once (defined with the nodes, in cgr/Rep.cpp).
  ~CRepTree();

  // The node registered under the id, or null.
  CRep* Find(int repId) const;

  // Registered nodes by rep id; owned.
  std::map<int, CRep*> reps;
  // Nodes made for a document without rep-collection mode: no id, owned.
  std::vector<CRep*> unregistered;
  // Ids run 1, 2, 3 ... in order of construction.
  int repIdCounter = 0;
  // The id given by SetAsRootRep; 0 names no node.
  int rootRepId = 0;
  // Shared indexes of nodes, materials and textures, handed out while the
  // scene graph is written.
  int sharedIndexCounter = 0;
};
