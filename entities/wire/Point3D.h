// The point entity: a "GSMPoint" feature, five geometry objects and one object
// record with one sub-record.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "catv5/K7RTypes.h"
#include "entities/wire/WireEntity.h"

class CPoint3D : public CWireEntity {
public:
  CPoint3D();
  ~CPoint3D() override;

  // Builds, registers and writes the point; the geometry id. kErrWireNoPart
  // when the entity's document is not a CATPart, kErrSecondCreation for an
  // entity created before; nothing is built in either case.
  int CreateEntity(const K7RVector& point, const char* name);

  int Build() override;

  static constexpr int kErrSecondCreation = -12003;

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override;

private:
  struct Data {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    std::optional<std::string> name;
  };

  // Takes the five object numbers and lays the objects out; the geometry id.
  int LayOutGeometry();

  std::unique_ptr<Data> m_data;
};
