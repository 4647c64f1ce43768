// The assembly constraints of a product (CC5Product::GetConstraintManager):
// sets (object type 1) and constraints (2) with their name, kind, states,
// values, lines and elements. Objects and texts handed out are new and the
// caller's.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CC5ConstraintElement;

// What sets (1) and constraints (2) share.
class CATV5_API CC5ConstraintObject : public CC5Object {
 public:
  ~CC5ConstraintObject() override = default;
  virtual int GetObjectType() const = 0;

 protected:
  CC5ConstraintObject() = default;
};

// Statuses: 1 done; 0 missing object, value or read failure, or not applicable
// value; 4 missing constraint object or connector; 5 missing attribute; 19 not
// applicable to the constraint's kind.
class CATV5_API CC5Constraint : public CC5ConstraintObject {
 public:
  ~CC5Constraint() override = default;
  virtual int GetName(char*& name) const = 0;
  // 0..10 recognised (10 "FixTogether"), 1001 otherwise.
  virtual int GetType() const = 0;
  virtual int IsShown(unsigned char& shown) const = 0;
  virtual int IsActive(int& active) const = 0;
  virtual int GetOrientation(int& orientation) const = 0;
  virtual int GetSide(int& side) const = 0;
  virtual int GetValues(int& count, double*& values) const = 0;
  virtual int GetLineAttributes(int rgb[3], int& lineType, int& thickness) const = 0;
  virtual int GetElementCount() const = 0;
  // ids: one component id per element (GetElementCount entries).
  virtual int GetFixedComponents(int*& ids) const = 0;
  // Element index: a new element read from that entry of the connector's
  // "_ToConnectorsFamily" list (the caller deletes it), null outside the list;
  // 4 without connector, 5 without the list, else 1.
  virtual int GetElement(int index, CC5ConstraintElement*& element) const = 0;

 protected:
  CC5Constraint() = default;
};

class CATV5_API CC5ConstraintSet : public CC5ConstraintObject {
 public:
  ~CC5ConstraintSet() override = default;
  virtual int GetCount(int& n) const = 0;
  virtual int GetEntry(int index, CC5ConstraintObject*& object) const = 0;
  virtual int GetName(char*& name) const = 0;

 protected:
  CC5ConstraintSet() = default;
};

class CATV5_API CC5ConstraintManager : public CC5Object {
 public:
  ~CC5ConstraintManager() override = default;
  virtual int GetConstraintCount(int& n) = 0;
  virtual int GetConstraint(int index, CC5ConstraintObject*& object) = 0;

 protected:
  CC5ConstraintManager() = default;
};
