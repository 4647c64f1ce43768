// The measure features of a part's "contmeasure" container: a mass property
// names the measure kind (inertia 990, volume 991), its display name and
// whether it is up to date with the object it measures, and makes the typed
// measure that reads the values of the feature's "Components" parameters.
// All are light views into the part's feature blocks; the part outlives them.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CC5SpecBlock;
class CC5SpecObject;

inline constexpr int kCC5MeasureInertia = 990;
inline constexpr int kCC5MeasureVolume = 991;
inline constexpr int kCC5MeasureOther = 2;
// A vector element that was not read.
inline constexpr double kCC5MeasureUnread = 1.7e-308;

class CATV5_API CC5Measure : public CC5Object {
public:
  ~CC5Measure() override = default;
  virtual int GetType(int* kind) const = 0;
  // The value of "Components" object 0..: 1; 0 not a double, 4 no object,
  // 13 no value; -1.0 when not read.
  virtual int GetComponent0(double* value) const;
  virtual int GetComponent1(double* value) const;
  // A new array (malloc) of three doubles from the "Components" objects of
  // the kind's table, 1.7e-308 where not read.
  virtual int GetComponentVector(double** values) const = 0;
  virtual int IsShown(int* shown) const;
  virtual int GetLayer(int* layer) const;

protected:
  explicit CC5Measure(CC5SpecObject* feature) : m_feature(feature) {}
  int Component(int k, double* value) const;
  int Vector(int first, double** values) const;
  CC5SpecObject* m_feature;
};

class CATV5_API CC5MeasureInertia : public CC5Measure {
public:
  explicit CC5MeasureInertia(CC5SpecObject* feature) : CC5Measure(feature) {}
  int GetType(int* kind) const override;
  int GetComponent2(double* value) const;
  int GetComponent3(double* value) const;
  // Objects 4, 5 and 6.
  int GetComponentVector(double** values) const override;
};

class CATV5_API CC5MeasureVolume : public CC5Measure {
public:
  CC5MeasureVolume(CC5SpecObject* feature, CC5SpecBlock* const* blockTable)
      : CC5Measure(feature), m_blocks(blockTable) {}
  int GetType(int* kind) const override;
  // Objects 2, 3 and 4.
  int GetComponentVector(double** values) const override;
  // flag = the measure is given in an axis system, name = its display name
  // (malloc) when the link resolves: 1; 0 for an "AxisSystem" without link,
  // 13 without "GlobalAxisMode" value, 4 without part container.
  int GetAxisSystem(bool* flag, char** name) const;

private:
  CC5SpecBlock* const* m_blocks;
};

class CATV5_API CC5MassProperty : public CC5Object {
public:
  // The feature of that tag in block slot 6 of the table.
  CC5MassProperty(std::int32_t tag, CC5SpecBlock* const* blockTable);
  CC5MassProperty() = default;
  ~CC5MassProperty() override = default;
  CC5MassProperty(const CC5MassProperty&) = delete;
  CC5MassProperty& operator=(const CC5MassProperty&) = delete;

  CC5SpecObject* GetSpecObject() const { return m_feature; }
  // kind = 990, 991 or 2: 1; 4 without measure feature.
  int GetMeasureType(int* kind) const;
  // measure = a new typed measure for kinds 990 and 991 (the caller deletes
  // it): 1; 0 with null when it cannot be allocated; 4 without measure feature.
  int GetMeasure(CC5Measure** measure) const;
  // The display name (malloc): 1; 4 without measure feature.
  int GetName(char** name) const;
  // state = 1 when the stored stamp is at least the measured object's, else
  // 0 (-1 until known): 1; 0 with fewer than two selection links, 2 for
  // another kind, 4 for missing data.
  int IsUpToDate(int* state) const;

private:
  CC5SpecObject* m_feature = nullptr;
  CC5SpecBlock* const* m_blocks = nullptr;
};
