// The base of every object the reader hands out for a part's geometry and
// topology, the part document included: its record, its owner, its export
// object and the queries every entity shares (colour, transparency, lines,
// layer, names), answered through the part document.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CC5ExportEntity;
class CC5Part;
class CC5PartInside;
class CC5ScopeNameTree;

// Supplied by the user of the reader: makes the export object of an entity of
// a type id, or null.
class CATV5_API CC5ExportFactory {
public:
  virtual ~CC5ExportFactory();
  virtual CC5ExportEntity* CreateExportEntity(int typeId) = 0;
};

class CATV5_API CC5Entity : public CC5Object {
public:
  static constexpr std::int32_t kNoRecord = static_cast<std::int32_t>(0x80000001u);

  // Takes the document from the parent, which is also the owner.
  CC5Entity(std::int32_t recordIndex, CC5Entity* parent);
  CC5Entity();
  ~CC5Entity() override;
  CC5Entity(const CC5Entity&) = delete;
  CC5Entity& operator=(const CC5Entity&) = delete;

  // The hook every entity gets once it is made, last: empty.
  void OnCreate() {}
  // An entity the factories made (null when the allocation failed), its
  // OnCreate hook called.
  template <class Entity>
  static Entity* Created(Entity* entity) {
    if (entity != nullptr) entity->OnCreate();
    return entity;
  }

  virtual int GetType() const = 0;
  virtual int Traverse();
  virtual int GetColor(int rgb[3], int* isSet);
  virtual bool GetEdgeLineType(int* value);
  virtual bool GetEdgeLineThickness(int* value);
  virtual bool GetLineThickness(int* value);
  virtual bool GetLineType(int* value);
  virtual bool GetTransparency(int* value);
  virtual int GetLayer();
  virtual int GetSeeBodyFlag() const { return m_seeBodyFlag; }
  virtual int GetVisualColor(int rgb[3], int* isSet);

  std::int32_t GetRecordIndex() const;
  std::int32_t GetRecordTag() const;
  CC5Entity* GetOwner() const;
  CC5Entity* SetOwner(CC5Entity* owner);
  int GetMode() const { return m_mode; }
  void SetMode(int value);
  void SetSeeBodyFlag(int value);
  void SetName(const char* text);
  const char* GetName();
  // New strings (malloc) owned by the caller, or null.
  char* GetFeatureName() const;
  char* GetToolName() const;
  int GetOwnerToolLayer() const;
  CC5ScopeNameTree* GetScopeNameTree() const;
  CC5ExportEntity* GetCallbackObject();
  void SetCallbackObject(CC5ExportEntity* object);
  CC5PartInside* GetDocument() const { return m_document; }

  // The entity at the end of the owner links; itself without owner.
  const CC5Entity* GetTopOwner() const;
  // The tag of the feature that produced the top owner; below 1 for none.
  int GetFeatureTag() const;

protected:
  CC5PartInside* m_document = nullptr;

private:
  bool ReadsGraphics() const;
  void CgrKeys(int* keyA, int* keyB) const;
  bool UnderSkinOrCompositeCurve() const;
  std::int32_t NamingTag() const;
  bool LineQuery(int which, int* value);

  std::int32_t m_recordIndex = kNoRecord;
  CC5Entity* m_owner = nullptr;
  CC5ExportEntity* m_export = nullptr;
  int m_seeBodyFlag = -1;
  int m_mode = 1;
  char* m_name = nullptr;
};

// The features that own the feature that produced an entity, nearest first.
class CATV5_API CC5ScopeNameTree : public CC5Object {
public:
  virtual int GetCount() const = 0;
  virtual const char* GetName(int i) const = 0;
  virtual int GetId(int i) const = 0;
};

class CATV5_API CC5ScopeNameTreeInside : public CC5ScopeNameTree {
public:
  CC5ScopeNameTreeInside() = default;
  // Takes both arrays (malloc) and the names (malloc) over.
  CC5ScopeNameTreeInside(int count, char** names, int* ids);
  ~CC5ScopeNameTreeInside() override;
  CC5ScopeNameTreeInside(const CC5ScopeNameTreeInside&) = delete;
  CC5ScopeNameTreeInside& operator=(const CC5ScopeNameTreeInside&) = delete;
  int GetCount() const override { return m_count; }
  const char* GetName(int i) const override;
  int GetId(int i) const override;

private:
  int m_count = 0;
  char** m_names = nullptr;
  int* m_ids = nullptr;
};
