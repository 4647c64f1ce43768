// The implementation classes and helpers behind catv5/reader/CC5TPSWeld.h.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5TPSWeld.h"
#include "reader/annotations/CC5TPSTextInside.h"
#include "reader/annotations/CC5TPSShapeInside.h"

class CC5SpecValInt;
class CC5TPSAppInside;
class StdValueList;
class CC5TPSFormattedText;
class CC5TPSLeader;
struct CC5TPSTextStyle;

// Statuses of the weld beyond the common ones.
inline constexpr int kTPSWeldSymbolText = 17;

class CC5TPSWeldInside : public CC5TPSWeld {
 public:
  CC5TPSWeldInside(CC5SpecObject* feature, const CC5TPSContext& context);
  ~CC5TPSWeldInside() override;
  CC5TPSWeldInside(const CC5TPSWeldInside&) = delete;
  CC5TPSWeldInside& operator=(const CC5TPSWeldInside&) = delete;

  int GetType(std::int32_t* out) override;
  int GetName(char** out) override;
  int GetAssocPos(CC5TPSShape** out) override;
  int GetAssocOri(CC5TPSShape** out) override;
  int GetId(std::int32_t* out) override;
  int GetLeaderStd(std::uint8_t* out) override;
  int GetApplicationMode(CC5TPSAnnotApplicationMode** out) override;

  int IsShown(std::int32_t* out) override;
  int GetText(CC5TPSTextInfo* info, CC5TPSTextStyle** style) override;
  int GetTextFrame(CC5TPSTextFrame* out) override;
  int GetLeaderCount(std::int32_t* out) override;
  int GetLeader(CC5TPSLeader** out, int index) override;
  int GetView(CC5TPSShape** out) override;
  int GetViewAxis(WeldViewAxis* out) override;
  int GetIdentificationLineState1(std::int32_t* out) override;
  int GetIdentificationLineState2(std::int32_t* out) override;
  int GetIdentificationLineState3(std::int32_t* out) override;
  int GetAnchorLeaderSymbol1(std::int32_t* out) override;
  int GetAnchorLeaderSymbol2(std::int32_t* out) override;
  int GetFormattedString(int index, CC5TPSFormattedText** out) override;
  int GetString(int index, char** out) override;
  int GetStringAttributes(int index, char** out) override;
  int GetSymbol(std::int32_t* out, int symbolIndex) override;
  int GetSymbolModifier(std::int32_t* out, int symbolIndex) override;
  int GetSideModifier(std::int32_t* out, int side) override;
  int GetStaggered(std::int32_t* out) override;
  int GetStaggeredDisplay(std::int32_t* out) override;
  int GetStaggeredDisplayOffset(double* out) override;
  int IsExtendedLayout(std::int32_t* out) override;

 private:
  // Status of reading integer 0 of an integer list attribute into v.
  int FirstIntOf(const char* attribute, std::int32_t* v);
  // 1 with the extended-layout flag, or the status of IsExtendedLayout.
  bool Extended();
  // The "WeldingSymbols" list (null when it is not a non-empty integer list), or the status.
  int Symbols(const CC5SpecValInt** list);
  // Characters and flags of encoded string i (null outputs when none).
  int DecodeString(int index, char** text, char** flags, CC5TPSTextStyle** style, char** raw);
  // The value list of a standard named key, or null.
  const StdValueList* StandardValue(const char* key);

  std::int32_t m_type = kTPSWeld;
  CC5SpecObject* m_feature = nullptr;
  CC5SpecObject* m_drawing = nullptr;
  CC5TPSAppInside* m_app = nullptr;
  CC5TPSContext m_context;
};

CC5TPSShape* CC5TPSMakeWeld(CC5SpecObject* feature, const CC5TPSContext& context);
