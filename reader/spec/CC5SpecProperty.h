// A named property of a spec object and the decoding of its visual records
// ("VPGlobal", "VPMesh", "VPLine", "VPEdge", "VPPoint", "VPAsm" and the older
// forms): colour, opacity, layer, line type and thickness, show state. Byte 1
// of a record is the flag byte F; bytes outside the record read as -1.
#pragma once

#include <cstdint>
#include <new>

#include "catv5/reader/CC5Object.h"
#include "reader/spec/CC5SpecArena.h"

class CUtByteArray;

class CC5SpecProperty : public CC5Object {
public:
  // keepOffsets 1 creates the two stream positions, both 0.
  explicit CC5SpecProperty(int keepOffsets);
  ~CC5SpecProperty() override;
  CC5SpecProperty(const CC5SpecProperty&) = delete;
  CC5SpecProperty& operator=(const CC5SpecProperty&) = delete;
  // Properties a block parses live in its arena; delete frees heap ones only.
  static void operator delete(CC5SpecProperty* p, std::destroying_delete_t) { CC5SpecArenaDelete(p); }
  void MarkArenaOwned() { m_arenaOwned = 1; }
  bool IsArenaOwned() const { return m_arenaOwned != 0; }

  static const char* GetName(const CC5SpecProperty* p) { return p != nullptr ? p->m_name : nullptr; }
  static void SetName(CC5SpecProperty* p, const char* name) {
    if (p != nullptr) p->m_name = name;
  }
  static CUtByteArray* GetData(const CC5SpecProperty* p) { return p != nullptr ? p->m_record : nullptr; }
  // Takes the record over, freeing the one held before.
  void SetData(CUtByteArray* record);
  static const char* GetText(const CC5SpecProperty* p) { return p != nullptr ? p->m_text : nullptr; }
  static void SetText(CC5SpecProperty* p, const char* text) {
    if (p != nullptr) p->m_text = text;
  }
  // The encoding marker: 128 a four-byte word, 230 + n a short block of n bytes,
  // else the value type code; -1 when none.
  std::int32_t GetKind() const { return m_kind; }
  void SetKind(std::int32_t kind) { m_kind = kind; }
  std::int32_t GetIntValue() const { return m_intValue; }
  void SetIntValue(std::int32_t value) { m_intValue = value; }
  std::int32_t* GetOffsets() { return m_offsets; }

  // 0 for a colour kind (128, 235..239) / a global kind (233, 234); -1 otherwise.
  static int CheckColorKind(const CC5SpecProperty* p);
  static int CheckGlobalKind(const CC5SpecProperty* p);
  static bool HasColorFlag(const CC5SpecProperty* p);
  static bool HasLayerFlag(const CC5SpecProperty* p);
  // Red, green, blue; nothing without a record.
  static void GetColor(const CC5SpecProperty* p, int rgb[3]);
  static const unsigned char* GetColorBytes(const CC5SpecProperty* p);
  // Byte 2 + 256 x (F / 64), -1 above 1000, when the layer bit is set; out untouched otherwise.
  static void GetLayer(const CC5SpecProperty* p, int* layer);
  // 0 shown, 1 not pickable, 2 hidden, 3 hidden and not pickable.
  static int GetShowState(const CC5SpecProperty* p);
  // 255 - opacity: 2 for a plain record, 1 or 0 for an extended one by whether
  // its last byte marks opacity as effective, -1 without opacity.
  static int GetTransparency(const CC5SpecProperty* p, int* value);
  static bool GetLineType(const CC5SpecProperty* p, int* value);
  static bool GetLineThickness(const CC5SpecProperty* p, int* value);
  // The layout of the object-level line records, whose colour takes four bytes.
  static bool GetLegacyLineType(const CC5SpecProperty* p, int* value);
  static bool GetLegacyLineThickness(const CC5SpecProperty* p, int* value);
  static int GetFlagByte(const CC5SpecProperty* p);
  static int GetExtendedFlags(const CC5SpecProperty* p);
  static bool HasAssemblyColor(const CC5SpecProperty* p);

private:
  const char* m_name = nullptr;
  CUtByteArray* m_record = nullptr;
  std::int32_t m_kind = -1;
  std::int32_t m_intValue = -1;
  const char* m_text = nullptr;
  std::int32_t* m_offsets = nullptr;
  std::uint8_t m_arenaOwned = 0;
};
