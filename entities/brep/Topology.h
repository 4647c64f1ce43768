// Topology of the bodies being built: vertices from points on edge curves,
// edges, loops, faces, shells, volumes and lumps.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "entities/brep/BRepEntity.h"

class K7RDrwDatumElement;
class K7RDrwDatumTarget;
class K7RDrwFlagNote;
class K7RDrwGeometricalTolerance;
class K7RDrwRoughness;
class K7RDrwText;
struct K7RColor;

class CVertex : public CBRepEntity {
public:
  // The builder drops it once written ahead: it comes from the transient pool.
  CATV5_TRANSIENT_BLOCK
  CVertex();
  ~CVertex() override;
  int CreateEntity(int count, const int* poecIds);
  int Build() override;
  bool HasData() const override { return m_data != nullptr; }

  // Both objects, headers and bodies, laid out from the points' ids at the
  // write (the vertex holds no record block while it waits).
  int WriteGeometryRecord() override;

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override { m_data.reset(); }
  bool CountsForRollback() const override { return true; }

private:
  // One block of the writer's pool: the points' ids and nothing else, the last
  // one as its complement (negative: the ids are tags of registered points),
  // which ends the list without a count.
  struct Data {
    int firstWord = 0;

    static std::size_t BytesFor(std::uint32_t n) { return n * sizeof(int); }
    std::size_t Bytes() const { return BytesFor(Count()); }
    std::uint32_t Count() const {
      std::uint32_t n = 1;
      while (Words()[n - 1] >= 0) ++n;
      return n;
    }
    int PoecId(std::uint32_t i) const {
      const int word = Words()[i];
      return word < 0 ? ~word : word;
    }
    int* Words() { return &firstWord; }
    const int* Words() const { return &firstWord; }
  };
  static_assert(sizeof(Data) == sizeof(int));
  // Bytes of body `object` at the document's release.
  std::uint32_t BodyLength(std::size_t object) const;
  catv5::memory::SizedBlockPtr<Data, catv5::memory::InTransientPool> m_data;
};

class CEdge : public CBRepEntity {
public:
  // The builder drops it once written ahead: it comes from the transient pool.
  CATV5_TRANSIENT_BLOCK
  CEdge();
  ~CEdge() override;
  int CreateEntity(int edgeCurveId, int startVertexId, int endVertexId);
  int Build() override;
  bool HasData() const override { return m_data != nullptr; }

  // Attributes of the edge just created, recorded for the next body under the
  // edge's number (the size of the part's edge list) and id (the last tag).
  int AddToSelectionSet(const int& setId);
  int AddDatumElement(K7RDrwDatumElement* annotation, int number);
  int AddDatumTarget(K7RDrwDatumTarget* annotation, int number);
  int AddFlagNote(K7RDrwFlagNote* annotation, int number);
  int AddGeometricalTolerance(K7RDrwGeometricalTolerance* annotation, int number);
  int AddRoughness(K7RDrwRoughness* annotation, int number);
  int AddText(K7RDrwText* annotation, int number);
  int SetPublication(const char* name);

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override { m_data.reset(); }
  bool CountsForRollback() const override { return true; }
  TypeWords DataObjectTypeWords() const override { return {511, 94}; }

private:
  struct Data {
    CATV5_TRANSIENT_BLOCK
    int edgeCurveId = 0;
    int startVertexId = 0;
    int endVertexId = 0;
  };
  std::unique_ptr<Data> m_data;
};

class CLoop : public CBRepEntity {
public:
  // The builder drops it once written ahead: it comes from the transient pool.
  CATV5_TRANSIENT_BLOCK
  CLoop();
  ~CLoop() override;
  int CreateEntity(int edgeCount, const int* pcurveIds, const int* edgeIds, int surfaceId, bool orientationOfLoop,
                   bool loopFlag, const bool* firstFlags, const bool* secondFlags);
  int Build() override;
  bool HasData() const override { return m_data != nullptr; }

  std::uint8_t m_created = 0;

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override { m_data.reset(); }
  bool CountsForRollback() const override { return true; }
  TypeWords DataObjectTypeWords() const override { return {521, 98}; }

private:
  // One block of the writer's pool: the head, then the p-curve ids, the edge
  // ids, the first flags and the second flags, count of each.
  struct Data {
    int surfaceId = 0;
    std::uint32_t count = 0;
    std::uint8_t orientationOfLoop = 0;
    std::uint8_t loopFlag = 0;

    static std::size_t BytesFor(std::uint32_t n) { return sizeof(Data) + n * (2 * sizeof(int) + 2); }
    std::size_t Bytes() const { return BytesFor(count); }
    int* PCurveIds() { return reinterpret_cast<int*>(this + 1); }
    const int* PCurveIds() const { return reinterpret_cast<const int*>(this + 1); }
    int* EdgeIds() { return PCurveIds() + count; }
    const int* EdgeIds() const { return PCurveIds() + count; }
    std::uint8_t* FirstFlags() { return reinterpret_cast<std::uint8_t*>(EdgeIds() + count); }
    const std::uint8_t* FirstFlags() const { return reinterpret_cast<const std::uint8_t*>(EdgeIds() + count); }
    std::uint8_t* SecondFlags() { return FirstFlags() + count; }
    const std::uint8_t* SecondFlags() const { return FirstFlags() + count; }
  };
  static_assert(sizeof(Data) % alignof(int) == 0);
  catv5::memory::SizedBlockPtr<Data, catv5::memory::InTransientPool> m_data;
};

class CFace : public CBRepEntity {
public:
  CFace();
  ~CFace() override;
  int CreateEntity(int surfaceId, int loopCount, const int* loopIds, bool orientationOfFace, bool skipCountLimit);
  bool HasData() const override { return m_loopCount != 0; }

  // Attributes of the face just created, recorded for the next body under the
  // face's number (the size of the part's face list).
  int AddToSelectionSet(const int& setId);
  int AddDatumElement(K7RDrwDatumElement* annotation, int number);
  int AddDatumTarget(K7RDrwDatumTarget* annotation, int number);
  int AddFlagNote(K7RDrwFlagNote* annotation, int number);
  int AddGeometricalTolerance(K7RDrwGeometricalTolerance* annotation, int number);
  int AddRoughness(K7RDrwRoughness* annotation, int number);
  int AddText(K7RDrwText* annotation, int number);
  int SetColor(const K7RColor& color);
  int SetPublication(const char* name);
  int SetTransparency(const int& transparency);

  // Header and body in one room of the record buffer, both laid out from the
  // face's fields at the write (the face holds no record header).
  int WriteGeometryRecord() override;

  // Flags of the exported face handle.
  std::uint8_t m_handleFlags[3] = {0, 1, 0};

private:
  // In the byte after the flags, so that the face takes no more room: its
  // orientation (the base's m_objectFromData tells that it waits for its write).
  static constexpr std::uint8_t kOrientation = 1;
  std::uint8_t m_faceState = 0;

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override { m_loopCount = 0; }
  bool CountsForRollback() const override { return true; }
  // The face's type words, also for a write that takes the common header path.
  TypeWords DataObjectTypeWords() const override { return {512, 95}; }

private:
  // The face keeps the ids its body names and lays the body out from them
  // when it is written (no encoded pieces): the support and the first loop in
  // the face itself, further loops in the pieces list, a loop's id as the
  // four bytes of a piece.
  int m_surfaceId = 0;
  int m_firstLoopId = 0;
  // 0 once the record is written (the face holds no data then).
  std::uint32_t m_loopCount = 0;

  // Id i of the body's references: the support, then the loops.
  int ReferenceId(std::uint32_t i) const {
    if (i < 2) return i == 0 ? m_surfaceId : m_firstLoopId;
    int id;
    std::memcpy(&id, EncodedValues()[i - 2].buffer, sizeof id);
    return id;
  }
  // Bytes of the body at release index r; inline the fixed-size form of index
  // 11 on (count, five bytes a reference, the orientation).
  std::uint32_t BodyLength(int r) const {
    if (r >= 11 && m_loopCount < 127) return 1 + 5 * (m_loopCount + 1) + (r == 11 ? 2 : 1);
    return EncodedBodyLength(r);
  }
  std::uint32_t EncodedBodyLength(int r) const;
  // The record (header and body) through a sink on the run's buffer, or on
  // its own outside a run.
  void WriteRecordThroughSink(int r, GeometryRecordBytes* run);
  // Lays the body out at `out` (BodyLength bytes); words in the sink's byte order.
  void PutBody(int r, const RecordSink& sink, std::uint8_t* out) const;
};

class CShell : public CBRepEntity {
public:
  CShell();
  ~CShell() override;
  int CreateEntity(int faceCount, const int* faceIds, const std::uint8_t* orientations, int closureCode);
  int Build() override;
  bool HasData() const override { return m_data != nullptr; }

  // fn(face id, orientation) for each face of the shell, while its data is kept.
  template <typename Fn>
  void ForEachFace(Fn fn) const {
    if (m_data == nullptr) return;
    for (std::size_t i = 0; i < m_data->faceIds.size(); ++i) fn(m_data->faceIds[i], m_data->orientations[i]);
  }

  void SetFaceValue(int faceId, int value) { m_faceValues.emplace(faceId, value); }
  int GetFaceValue(int faceId) const;
  void ClearFaceValues() { m_faceValues.clear(); }

  // 1 solid shell, -1 open shell, -2 shell of the old creation method.
  int m_closureCode = 0;
  std::uint8_t m_created = 0;

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override { m_data.reset(); }
  bool CountsForRollback() const override { return true; }

private:
  struct Data {
    CATV5_POOLED_BLOCK
    catv5::memory::PooledVector<int> faceIds;
    catv5::memory::PooledVector<std::uint8_t> orientations;
  };
  std::unique_ptr<Data> m_data;
  std::map<int, int> m_faceValues;
};

class CVolume : public CBRepEntity {
public:
  CVolume();
  ~CVolume() override;
  int CreateEntity(int shellCount, const int* shellIds);
  int Build() override;
  bool HasData() const override { return m_data != nullptr; }
  // fn(shell id) for each shell of the volume, while its data is kept.
  template <typename Fn>
  void ForEachShell(Fn fn) const {
    if (m_data != nullptr)
      for (int id : m_data->shellIds) fn(id);
  }

  std::uint8_t m_created = 0;

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override { m_data.reset(); }

private:
  struct Data {
    CATV5_POOLED_BLOCK
    catv5::memory::PooledVector<int> shellIds;
  };
  std::unique_ptr<Data> m_data;
};

class CLump : public CBRepEntity {
public:
  CLump();
  ~CLump() override;
  int CreateEntity(int volumeId);
  int Build() override;
  bool HasData() const override { return m_data != nullptr; }
  // The volume of the lump; 0 once its data is released.
  int VolumeId() const { return m_data != nullptr ? m_data->volumeId : 0; }

  std::uint8_t m_created = 0;

protected:
  void EmitBody(std::size_t object, RecordSink& sink) const override;
  void ReleaseData() override { m_data.reset(); }

private:
  struct Data {
    CATV5_POOLED_BLOCK
    int volumeId = 0;
  };
  std::unique_ptr<Data> m_data;
};

// The shell object after its links: closure and face orientations (1: same
// sense), in the release's form.
void EmitShellTail(RecordSink& sink, int releaseIndex, const std::uint8_t* orientations, std::size_t faceCount,
                   bool solid);
// The bytes EmitShellTail writes for faceCount faces.
std::uint32_t ShellTailLength(int releaseIndex, std::size_t faceCount);
