// The implementation classes and helpers behind catv5/reader/CC5TPSSet.h.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "catv5/reader/CC5TPSSet.h"
#include "reader/annotations/CC5TPSShapeInside.h"

class CC5DataBlock;
class CC5TolDisplayInfo;

class CC5TPSSetInside : public CC5TPSSet {
 public:
  // The container table is the document's 13-slot feature block table; the
  // set reads it and never writes it.
  CC5TPSSetInside(CC5Object* document, CC5SpecBlock** containerTable, CC5SpecBlock* drawingContainer,
                  CC5SpecBlock* fallbackAnnotationContainer, CC5DocProp* docProp, std::int32_t extensionLinkIndex,
                  CC5SpecBlock* productContainer, CC5ProdAsm* productNode);
  ~CC5TPSSetInside() override = default;
  CC5TPSSetInside(const CC5TPSSetInside&) = delete;
  CC5TPSSetInside& operator=(const CC5TPSSetInside&) = delete;

  bool HasSetFeature() const { return m_setFeature != nullptr; }

  int GetType(std::int32_t* out) override;
  int GetName(char** out) override;
  int GetAssocPos(CC5TPSShape** out) override;
  int GetAssocOri(CC5TPSShape** out) override;
  int GetId(std::int32_t* out) override;
  int GetLeaderStd(std::uint8_t* out) override;
  int GetApplicationMode(CC5TPSAnnotApplicationMode** out) override;
  int IsShown(std::int32_t* out) override;
  int GetAnnotationCount(int type, std::int32_t* out) override;
  int GetAnnotation(int type, int index, CC5TPSShape** out) override;
  int GetStandardName(char** out) override;
  int GetParentStandardName(char** out) override;
  int GetEditorVisu(std::uint8_t* out) override;
  int GetToleranceInfoCount(std::int32_t* out) override;
  int GetToleranceInfo(int index, CC5TolDisplayInfo** out) override;
  int GetStandardVersion(std::int32_t* out) override;
  int GetDataBlockValues(CC5TPSDataBlockValue out[kTPSDataBlockValueCount]) override;

  // The tag of entry index of the type: 1, 3 out of range, 4 at the count.
  int GetAnnotationTag(int type, int index, std::int32_t* tag) const;
  // The tag of the annotation view holding the annotation feature of that tag,
  // or -1; the view map is built once per set.
  std::int32_t FindViewTagOf(std::int32_t featureTag);
  CC5TPSContext GetContext() const;
  CC5SpecBlock* GetAnnotationContainer() const { return m_annotation; }
  CC5SpecBlock* GetDrawingContainer() const { return m_drawing; }
  CC5DataBlock* GetDataBlock() const { return m_dataBlock; }

 private:
  void FillFromDataObjects();
  int FillFromSetFeature(std::int32_t linkIndex);
  void RemoveShownDimensions(int type);
  void Add(int type, std::int32_t tag) { m_types[type].push_back(tag); }
  // The first "DrwStandard" of the drawing container, searched once.
  CC5SpecObject* Standard();
  int Count(int type) const;

  CC5SpecBlock** m_table = nullptr;
  CC5Object* m_document = nullptr;
  CC5SpecObject* m_setFeature = nullptr;
  std::int32_t m_typeWord = 0;
  // Tags by type code, ascending codes, in insertion order within a type.
  std::map<int, std::vector<std::int32_t>> m_types;
  CC5SpecBlock* m_drawing = nullptr;
  CC5SpecBlock* m_annotation = nullptr;
  CC5SpecBlock* m_productContainer = nullptr;
  CC5DocProp* m_docProp = nullptr;
  CC5DataBlock* m_dataBlock = nullptr;
  CC5ProdAsm* m_node = nullptr;
  CC5SpecObject* m_standard = nullptr;
  bool m_standardSearched = false;
  // Drawing-view tag -> annotation view tag.
  std::unordered_map<std::int32_t, std::int32_t> m_views;
  bool m_viewsBuilt = false;
};
