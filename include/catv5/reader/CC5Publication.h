// The publications of a part or of a product node: the manager lists them,
// each publication tells its name, its kind and the entities it publishes.
// The manager and the publications it hands out are new and the caller's
// (delete the publications before their manager); the entities a
// publication gives stay the publication's.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CC5Entity;
class CC5Publication;

class CATV5_API CC5PublicationManager : public CC5Object {
 public:
  ~CC5PublicationManager() override;
  // 1 with the count when there is a publication, else 0.
  virtual int GetPublicationCount(int* count) const = 0;
  // A new publication for entry i: 1 (null for an entry that is missing);
  // 0 without publications or for i above the count.
  virtual int GetPublication(int index, CC5Publication** out) = 0;

 protected:
  CC5PublicationManager() = default;
};

class CATV5_API CC5Publication : public CC5Object {
 public:
  ~CC5Publication() override;
  // A new copy (malloc) of the published name, null without connector.
  virtual int GetName(char** name) const = 0;
  virtual int Resolve(int* status) = 0;
  virtual int GetEntityCount(int* count) = 0;
  // 1 with the entity (kept by the publication) when one was found, else 0.
  virtual int GetEntity(int index, CC5Entity** entity) = 0;
  virtual int GetDocumentHandle(int* handle) const = 0;
  virtual int GetPublishedTag(std::int32_t* tag) const = 0;
  virtual int GetType(int* code) = 0;
  virtual int GetEntityIds(int index, int* recordIndex, std::int32_t* bodyId, std::int32_t* solidId) = 0;

 protected:
  CC5Publication() = default;
};
