// A flag note ("CATTPSFlagNote"): a text annotation that also carries
// hyperlinks (literal ids of its "FlagNoteBloc", their texts kept by the
// document properties) and the string of its "TextBloc".
#pragma once

#include <cstdint>
#include <vector>

#include "reader/annotations/CC5TPSShape.h"

class CC5Entity;
class CC5TPSAppInside;
class CC5TPSLeader;
struct CC5TPSTextFrame;
struct CC5TPSTextInfo;
struct CC5TPSTextStyle;

class CC5TPSFlagNote : public CC5TPSShape {
 public:
  virtual int IsShown(std::int32_t* out) = 0;
  virtual int GetLayer(std::int32_t* out) = 0;
  virtual int GetText(CC5TPSTextInfo* info, CC5TPSTextStyle** style) = 0;
  virtual int GetTextFrame(CC5TPSTextFrame* out) = 0;
  virtual int GetHyperlinkCount(std::int32_t* out) = 0;
  // out: the text the document properties keep (not to be freed).
  virtual int GetHyperlink(const char** out, int index) = 0;
  virtual int GetLeaderCount(std::int32_t* out) = 0;
  virtual int GetLeader(CC5TPSLeader** out, int index) = 0;
  virtual int GetView(CC5TPSShape** out) = 0;
  virtual int GetViewAxis(double out[9]) = 0;
  virtual int GetSurfaceCount(std::int32_t* out, int components) = 0;
  virtual int GetSurface(int index, CC5UserSurface** out) = 0;
  virtual int GetGeometry(int index, CC5Entity** out) = 0;
  // out: a new text (malloc) or null.
  virtual int GetTextBlocString(char** out) = 0;
};

class CC5TPSFlagNoteInside : public CC5TPSFlagNote {
 public:
  CC5TPSFlagNoteInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer, CC5SpecBlock* drawingContainer,
                       CC5DocProp* docProp, CC5Object* document, CC5SpecBlock* productContainer,
                       CC5ProdAsm* productNode, CC5SpecObject* setFeature);
  ~CC5TPSFlagNoteInside() override;
  CC5TPSFlagNoteInside(const CC5TPSFlagNoteInside&) = delete;
  CC5TPSFlagNoteInside& operator=(const CC5TPSFlagNoteInside&) = delete;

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
  int GetHyperlinkCount(std::int32_t* out) override;
  int GetHyperlink(const char** out, int index) override;
  int GetLeaderCount(std::int32_t* out) override;
  int GetLeader(CC5TPSLeader** out, int index) override;
  int GetView(CC5TPSShape** out) override;
  int GetViewAxis(double out[9]) override;
  int GetSurfaceCount(std::int32_t* out, int components) override;
  int GetSurface(int index, CC5UserSurface** out) override;
  int GetGeometry(int index, CC5Entity** out) override;
  int GetTextBlocString(char** out) override;

 private:
  std::int32_t m_type = kTPSFlagNote;
  CC5SpecObject* m_feature = nullptr;
  CC5SpecObject* m_drawing = nullptr;
  // The literal ids kept by the last GetHyperlinkCount; every id that passes
  // the tests is kept (a block may name more than a hundred).
  std::vector<std::int32_t> m_hyperlinks;
  CC5TPSAppInside* m_app = nullptr;
  CC5TPSContext m_context;
};
