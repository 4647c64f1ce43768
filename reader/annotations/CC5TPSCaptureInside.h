// The implementation classes and helpers behind catv5/reader/CC5TPSCapture.h.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catv5/reader/CC5TPSCapture.h"
#include "reader/annotations/CC5TPSTextInside.h"
#include "reader/annotations/CC5TPSShapeInside.h"

class CC5Entity;
class CC5NamedView;
class CC5PartInside;
class CC5ProdApp;
class CC5SpecDataBlock;
class CC5TPSAppInside;
class CC5TPSLeader;
struct CC5TPSTextStyle;

class CC5TPSCaptureInside : public CC5TPSCapture {
 public:
  // One listed view or annotation: its object's tag and the literal id of the
  // document holding it (0: the capture's own document).
  struct Entry {
    std::int32_t Tag = 0;
    std::int32_t DocumentLiteral = 0;
  };

  CC5TPSCaptureInside(CC5SpecObject* feature, const CC5TPSContext& context);
  ~CC5TPSCaptureInside() override;
  CC5TPSCaptureInside(const CC5TPSCaptureInside&) = delete;
  CC5TPSCaptureInside& operator=(const CC5TPSCaptureInside&) = delete;

  int GetType(std::int32_t* out) override;
  int GetName(char** out) override;
  int GetAssocPos(CC5TPSShape** out) override;
  int GetAssocOri(CC5TPSShape** out) override;
  int GetId(std::int32_t* out) override;
  int GetLeaderStd(std::uint8_t* out) override;
  int GetApplicationMode(CC5TPSAnnotApplicationMode** out) override;

  int IsShown(std::int32_t* out) override;
  int GetLayer(std::int32_t* out) override;
  int GetText(CC5TPSTextInfo* info, CC5TPSTextStyle** style) override;
  int GetTextFrame(CC5TPSTextFrame* out) override;
  int GetLeaderCount(std::int32_t* out) override;
  int GetLeader(int index, CC5TPSLeader** out) override;
  int GetThreeDState(std::uint8_t* out) override;
  int GetClippingPlaneState(std::uint8_t* out) override;
  int GetActiveViewState(std::uint8_t* out) override;
  int GetCurrentState(std::uint8_t* out) override;
  int GetViewCount(std::int32_t* out) override;
  int GetView(int index, CC5TPSShape** out) override;
  int GetCaptureView(CC5TPSShape** out) override;
  int GetHiddenText(char** out) override;
  int GetCamera(std::int32_t* kind, CaptureCamera* camera, CC5NamedView** named) override;
  int GetAnnotationCount(std::int32_t* out) override;
  int GetAnnotation(int index, CC5TPSShape** out) override;
  int GetManageHideShowBody(std::uint8_t* out) override;
  int GetPartBodyCount(std::int32_t* out) override;
  int GetPartBody(int index, std::int32_t* count, CC5Entity*** array) override;
  int GetProductBodyCount(std::int32_t* out) override;
  int GetProductBody(int index, std::int32_t* tag) override;

  // Appends the dimension tag a tolerance or datum annotation shows to the excluded tags.
  void ExcludeDimensionView(CC5SpecObject* object, const Entry& entry);
  void CollectExcludedTags(CC5SpecDataBlock* block);
  bool IsProductMode() const { return m_productMode != 0; }
  const std::vector<std::int32_t>& GetExcludedTags() const { return m_excluded; }
  // Referenced parts opened by this capture (released with it); borrowed ones not counted.
  int GetOpenedDocumentCount() const { return m_openedCount; }
  // The node below n (depth first, children in order) whose embedded-component
  // tag is t; null when none or n has no children.
  static CC5ProdAsm* FindSubComponent(CC5ProdAsm* n, std::int32_t t);
  // The structure node an annotation object's geometry lies in: the
  // sub-component its first TTRS's first link leads to, else the context's node.
  static CC5ProdAsm* RefineComponent(CC5SpecObject* o, const CC5TPSContext& context);

 private:
  void ListViews();
  void ListAnnotations();
  // Builds the object of an entry of the own document: 1, 4 or 7.
  int Build(const Entry* entry, bool annotation, CC5TPSShape** out);
  // The context of the component a ".CATProduct" literal names (the product
  // application's component of that name): its annotation, drawing and
  // product containers, document properties and node; false when none.
  bool SubProductContext(const char* name, CC5TPSContext* context) const;

  bool Managed() const;
  // The part a ".CATPart" literal names, opened once through the path policy
  // (relative names below the capture's document folder) or borrowed when the
  // host has it open; null when refused or it does not open.
  CC5PartInside* ReferencedPart(const char* name);
  // Builds the object of an entry of another document: the statuses of GetView / GetAnnotation.
  int BuildExternal(const Entry* entry, bool annotation, CC5TPSShape** out);

  struct ReferencedDocument {
    CC5PartInside* part = nullptr;  // null: refused or not opened (not tried again)
    bool owned = false;
  };

  std::int32_t m_type = kTPSCapture;
  CC5SpecObject* m_feature = nullptr;
  CC5SpecObject* m_drawing = nullptr;
  CC5TPSAppInside* m_app = nullptr;
  // Reads the capture's own text, frame and leaders the way a text does.
  std::unique_ptr<CC5TPSTextInside> m_text;
  std::multimap<std::int32_t, Entry> m_views;
  std::multimap<std::int32_t, Entry> m_annotations;
  bool m_viewsListed = false;
  bool m_annotationsListed = false;
  std::uint8_t m_productMode = 0;
  // The document's kind and its container's loaded flag agree.
  bool m_consistent = true;
  CC5TPSContext m_context;
  CC5SpecBlock* m_savedTable9 = nullptr;  // part mode: the camera container
  CC5ProdApp* m_application = nullptr;    // product mode
  std::int32_t m_partBodyCount = 0;
  std::int32_t m_productBodyCount = 0;
  std::vector<std::int32_t> m_excluded;
  // By resolved path; owned documents are released in the destructor.
  std::map<std::string, ReferencedDocument> m_documents;
  int m_openedCount = 0;
};

// 0 when a and b are equal without regard to case; 0 for a null a, non-zero for a null b.
int CC5CompareNoCase(const char* a, const char* b);

CC5TPSShape* CC5TPSMakeCapture(CC5SpecObject* feature, const CC5TPSContext& context);
