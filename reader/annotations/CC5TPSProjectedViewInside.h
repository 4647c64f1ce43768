// The implementation classes and helpers behind catv5/reader/CC5TPSProjectedView.h.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "catv5/reader/CC5TPSProjectedView.h"
#include "reader/annotations/CC5TPSShapeInside.h"

// Declares the object that stands for one projected view and hands out the annotations that belong
// to it, either over the whole list or filtered by type code. Members are kept as integer tags,
// both grouped by type and in lists, and a single Build method returns a shape for a tag and
// reports through a status pointer. Tags and context belong to the instance, and copying is
// disabled.
class CC5TPSProjectedViewInside : public CC5TPSProjectedView {
 public:
  CC5TPSProjectedViewInside(CC5SpecObject* viewFeature, CC5SpecBlock* annotationContainer,
                            CC5SpecBlock* drawingContainer, CC5DocProp* docProp, CC5Object* document,
                            CC5SpecBlock* productContainer, CC5ProdAsm* productNode, CC5SpecObject* setFeature);
  ~CC5TPSProjectedViewInside() override = default;
  CC5TPSProjectedViewInside(const CC5TPSProjectedViewInside&) = delete;
  CC5TPSProjectedViewInside& operator=(const CC5TPSProjectedViewInside&) = delete;

  int GetType(std::int32_t* out) override;
  int GetName(char** out) override;
  int GetAssocPos(CC5TPSShape** out) override;
  int GetAssocOri(CC5TPSShape** out) override;
  int GetId(std::int32_t* out) override;
  int GetLeaderStd(std::uint8_t* out) override;
  int GetApplicationMode(CC5TPSAnnotApplicationMode** out) override;
  int GetAbsoluteAxis(double out[9]) override;
  int IsShown(std::int32_t* out) override;
  int GetAnnotationCount(std::int32_t* out) override;
  int GetAnnotation(int index, CC5TPSShape** out) override;
  int GetAnnotationCountOfType(int type, std::int32_t* out) override;
  int GetAnnotationOfType(int type, int index, CC5TPSShape** out) override;
  int GetDisplayRatio(double* out) override;

  CC5SpecObject* GetDrawingView() const { return m_drawingView; }

 private:
  void CollectCandidates();
  void CollectMembers();
  CC5TPSShape* Build(std::int32_t tag, int* status);

  std::int32_t m_type = kTPSView;
  // Raw pointer that the defaulted destructor does not release, like the drawing view below, so
  // the spec objects must stay alive for as long as the view is used.
  CC5SpecObject* m_feature = nullptr;
  CC5SpecObject* m_drawingView = nullptr;
  // Member tags by type, in the order found within a type.
  std::map<int, std::vector<std::int32_t>> m_byType;
  std::vector<std::int32_t> m_byIndex;
  std::vector<std::int32_t> m_candidates;
  CC5TPSContext m_context;
};
