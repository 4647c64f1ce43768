// The implementation classes and helpers behind catv5/reader/CC5TPSFlagNote.h.
#pragma once

#include <cstdint>
#include <vector>

#include "catv5/reader/CC5TPSFlagNote.h"
#include "reader/annotations/CC5TPSShapeInside.h"

class CC5Entity;
// The declaration is enough for a pointer, but deleting one needs the full type, so the destructor
// belongs in a source file that includes the class.
class CC5TPSAppInside;
class CC5TPSLeader;
struct CC5TPSTextFrame;
struct CC5TPSTextInfo;
struct CC5TPSTextStyle;

// Holds one allocated object, m_app, and otherwise pointers to objects that belong elsewhere;
// these must outlive the note, since queries follow them on each call.
class CC5TPSFlagNoteInside : public CC5TPSFlagNote {
 public:
  CC5TPSFlagNoteInside(CC5SpecObject* feature, CC5SpecBlock* annotationContainer, CC5SpecBlock* drawingContainer,
                       CC5DocProp* docProp, CC5Object* document, CC5SpecBlock* productContainer,
                       CC5ProdAsm* productNode, CC5SpecObject* setFeature);
  ~CC5TPSFlagNoteInside() override;
  // A copy would share m_app, and both destructors would delete it.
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
  // Found once by the constructor through the feature's "AnnotBloc"; null when there is no feature
  // or block, or when the lookup finds nothing.
  CC5SpecObject* m_drawing = nullptr;
  // The literal ids kept by the last GetHyperlinkCount; every id that passes
  // the tests is kept (a block may name more than a hundred).
  std::vector<std::int32_t> m_hyperlinks;
  // Owned; stays null when the feature is null or the allocation fails.
  CC5TPSAppInside* m_app = nullptr;
  // Kept after construction because the hyperlink, view and geometry queries still need the
  // document properties or the document.
  CC5TPSContext m_context;
};
