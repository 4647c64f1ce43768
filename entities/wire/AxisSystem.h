// The pieces of an axis system that do not depend on the spec stream: the
// document links of its feature class, the release tables of its parameters,
// top object and object record, the line of an axis vector and the visual
// record the part writes into the geometry container.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "entities/GeometryEntity.h"
#include "entities/wire/WireEntity.h"
#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"

class CCatiaV5File;

// Origin and axes of an axis system as the host gave them (not normalised).
struct AxisSystemData {
  std::array<double, 3> origin{};
  std::array<double, 3> xAxis{};
  std::array<double, 3> yAxis{};
  std::array<double, 3> zAxis{};
  std::optional<std::string> name;
};

// The point and direction of one axis line of an axis system.
struct AxisVectorData {
  std::array<double, 3> point{};
  std::array<double, 3> direction{};
};

// The nine doubles of an axis vector's curve object: mid point, direction,
// scale, start and end parameter.
using AxisLineParameters = std::array<double, 9>;
AxisLineParameters ComputeAxisLineParameters(const AxisVectorData& data);

// The 3D line of one axis of an axis system: one curve object, no feature and
// no object record; it waits in the write queue for the axis system's flush.
class CAxisVector : public CGeometryEntity {
public:
  CAxisVector();
  ~CAxisVector() override;

  // Stores the line, lays out its object, queues and registers it; the entity
  // id, or -1 when the document is not a part (nothing is queued then).
  int CreateEntity(const std::array<double, 3>& point, const std::array<double, 3>& direction);
  int Build() override;
  const AxisVectorData* GetData() const { return m_data.get(); }

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override { m_data.reset(); }

private:
  std::unique_ptr<AxisVectorData> m_data;
};

// The link kind of the axis-system feature catalog.
inline constexpr int kAxisSystemLinkKind = 1;

// Registers the axis-system link kind and its two templates once per document;
// the axis-system link index (template count + 10), or -1 when the templates
// have no row for the document's release.
int AddAxisSystemLinks(CCatiaV5File& document);
// The axis-system link index, or -1 before the first axis system.
int AxisSystemLinkIndex(const CCatiaV5File& document);

// One of the twelve literal parameters of an axis system, in creation order.
struct AxisParameterRow {
  const char* name;              // "OriginX" ... "ZAxisZ"
  const char* className;         // "OriginX" or "XAxisX"
  const char* literalHexBelow7;
  const char* literalHexFrom7;
  const char* literalText;       // null for the axis components
  const char* secondTypeName;    // from release index 9
  int classKey;                  // class-slot key before release index 8
};
const std::array<AxisParameterRow, 12>& AxisParameterRows();

// The body of the axis system's top object after its shell link: 7 bytes at
// release index 0 to 9 and 11, 4 bytes at 10 and from 12 on.
std::string AxisSystemTopBodyHex(int releaseIndex);
// The top object's type code (500 up to index 9, 91 from 10).
std::uint16_t AxisSystemTopTypeCode(int releaseIndex);

// Field 3 of the object record's header (64/68/72) and of its sub-records (27/28/29).
int AxisSystemRecordField3(int releaseIndex);
int AxisSystemSubRecordField3(int releaseIndex);

// The sub-records of the object record: the face ('F') or edge ('E') and its
// number (F1..F3, E1..E9), and its five-byte text.
struct AxisSystemSubRecordRow {
  char kind;
  int number;
  const char* text;
};
const std::array<AxisSystemSubRecordRow, 9>& AxisSystemSubRecordRows();

// The axis system of feature `entry` stops being current: its header
// attribute "_Cur" becomes "81FE" (type code kept) and its "VPLine" property
// takes line type 3 in its eighth byte (0-based hex digits 14-15); both are
// found by name, and a value too short for the byte is left as it is.
void MarkAxisSystemNotCurrent(SpecObjectEntry& entry);

// The object numbers the visual record names.
struct AxisSystemVisualIds {
  int ownObject = 0;
  std::array<int, 3> faces{};  // F1, F2, F3
  std::array<int, 3> axes{};   // E1, E4, E7
  int originVertex = 0;        // V1
};

// The geometry-container record of axis system `number`: kind word 0x00B302BF
// (halves 703 and 179), lead byte 0x81, its text and length.
CCatV5Part::AxisSystemRecord BuildAxisSystemVisualRecord(int releaseIndex, int number, const AxisSystemVisualIds& ids,
                                                         const AxisSystemData& data);
// Builds the record and stores it in the part's axis-system record map under `number`.
void StoreAxisSystemVisualRecord(CCatV5Part& part, int number, const AxisSystemVisualIds& ids,
                                 const AxisSystemData& data);

// An axis system of a part: twelve literal parameters and an "AxisSystem"
// feature, three bounded planes XY, YZ and ZX joined by a small B-rep along the
// axes, its own top object linking the shell, the visual record of the geometry
// container and an object record naming the faces and outer edges. Everything
// is written by CreateEntity; the data block stays for the attribute calls.
class CAxisSystem : public CWireEntity {
public:
  CAxisSystem();
  ~CAxisSystem() override;

  static constexpr int kErrSecondCreation = -12003;

  // The geometry id (the top object's number), or a negative code with nothing
  // of the axis system registered: kErrWireNoPart when the document is not a part
  // of a known release, kErrSecondCreation for a second call, the code of a
  // B-rep entity that refused its arguments.
  // inBody asks for the body (geometrical set) rather than the part's root list.
  int CreateEntity(const std::array<double, 3>& origin, const std::array<double, 3>& xAxis,
                   const std::array<double, 3>& yAxis, const std::array<double, 3>& zAxis, const char* name,
                   bool inBody);

  // The top object to "cgm" once, then the visual record into the part.
  int WriteGeometryRecord() override;
  // The axis system gives no spec id text.
  char* GetSpecIdText() override { return nullptr; }

  const AxisSystemData* GetData() const { return m_data.get(); }
  // Its number among the part's axis systems (from 1); 0 before creation.
  int Number() const { return m_number; }
  int OriginVertexId() const { return m_originVertex; }
  // E1 to E9 and F1 (XY), F2 (YZ), F3 (ZX).
  const std::array<int, 9>& EdgeIds() const { return m_edges; }
  const std::array<int, 3>& FaceIds() const { return m_faces; }

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  // The data block outlives the geometry record: the attribute calls read it.
  void ReleaseData() override {}

private:
  int BuildRecords(bool inBody);
  int BuildFeature(bool inBody);
  // Parameter objects: coordinate 'x'..'z'; axis 'X'..'Z' and component 'x'..'z'.
  int AddOriginParameter(double value, char coordinate, int ownerId);
  int AddAxisParameter(double value, char axis, char component, int ownerId);
  int AddParameter(const AxisParameterRow& row, double value, int ownerId);
  int AddAxisSystemFeature(bool inBody, int firstParameterId);
  int BuildGeometryLayout();
  void InitAxisObjectRecord();

  std::unique_ptr<AxisSystemData> m_data;
  int m_number = 0;
  int m_originVertex = 0;
  std::array<int, 9> m_edges{};
  std::array<int, 3> m_faces{};
};
