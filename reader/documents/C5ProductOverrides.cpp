// The display overrides of a product node: its own (the last entry of the
// node's list, made by the top product's pass, so it holds what the top
// product says of the node) and those a node applies to its sub-components
// (the entries of its own pass that target them), and the override manager.
#include <cstdint>
#include <new>

#include "reader/documents/C5ProductInside.h"
#include "reader/product/CC5OverrideManager.h"
#include "reader/product/CC5ProdAsm.h"

namespace {

using Entry = CC5ProdAsmVisualRecord;

// Flags with bit 0 set and below 255: the entry gives a colour.
bool Given(const Entry* e) { return (e->flagByte & 1) != 0 && e->flagByte != 255; }

// -1 in all three components marks a colour that is not set, and a null array counts the same, so
// callers need no null check of their own.
bool AllUnset(const std::int32_t* c) { return c == nullptr || (c[0] == -1 && c[1] == -1 && c[2] == -1); }

// A null source leaves rgb as the caller filled it, so the caller's starting values act as the
// default.
void Take(const std::int32_t* c, int rgb[3]) {
  if (c == nullptr) return;
  for (int i = 0; i < 3; ++i) rgb[i] = c[i];
}

// The first entry of the target's own list that gives a colour, or null.
const Entry* FirstGiven(const Entry* e) {
  if (e->node == nullptr) return nullptr;
  auto& own = e->node->OwnVisualRecords();
  for (std::uint32_t i = 0; i < own.GetCount(); ++i)
    if (own(i) != nullptr && Given(own(i))) return own(i);
  return nullptr;
}

// The colour one entry decides; rgb holds the colour on 1, is left or set to
// white on 0.
int ColourOfEntry(const Entry* e, int rgb[3]) {
  // The order of these tests matters: this one returns 0 before the fallback to the target's own
  // list further down can supply a colour.
  const unsigned char kind = e->hasAsmRecord;
  if (kind == 1 && e->hasColor == 0 && e->flagByte == 255) return 0;
  // The colour is taken as stored here; the test for unset components belongs to the branches
  // below.
  if (e->hasColor == 1 && Given(e)) {
    Take(e->color, rgb);
    return 1;
  }
  // The target's list must hold a colour for this branch to give one, even when the entry has its
  // own. With (10, 20, 30) first in that list, an entry of (-1, -1, -1) yields (10, 20, 30) and
  // one of (200, 0, 0) keeps its value.
  if (e->flagByte == 255 && kind == 1) {
    const Entry* first = FirstGiven(e);
    if (first == nullptr) return 0;
    Take(AllUnset(e->color) ? first->color : e->color, rgb);
    return 1;
  }
  if (Given(e)) {
    Take(e->color, rgb);
    if (AllUnset(e->color)) {
      if (const Entry* first = FirstGiven(e)) Take(first->color, rgb);
    }
    // This tests rgb and not e->color, so the caller's starting values count. With a null colour
    // and nothing found in the target's list, the -1 values of GetComponentColor lead to 0, the
    // 255 values of GetColor to 1 with white.
    if (rgb[0] == -1 && rgb[1] == -1 && rgb[2] == -1) {
      rgb[0] = rgb[1] = rgb[2] = 255;
      return 0;
    }
    return 1;
  }
  // What is left has an even flagByte, or 255 with a kind other than 1; hasColor alone decides.
  if (e->hasColor == 1) {
    Take(e->color, rgb);
    return 1;
  }
  return 0;
}

bool Targets(const Entry* e, const CC5ProdAsm* sub) { return e != nullptr && e->node == sub; }

}  // namespace

// Null for a null product, for another implementation of CC5Product and for a product without a
// node.
CC5ProdAsm* CC5ProductInside::NodeOf(const CC5Product* product) {
  const auto* inside = dynamic_cast<const CC5ProductInside*>(product);
  return inside != nullptr ? inside->m_node : nullptr;
}

const CC5ProdAsmVisualRecord* CC5ProductInside::LastEntry() const {
  if (m_node == nullptr) return nullptr;
  auto& own = m_node->OwnVisualRecords();
  // The index runs from the count down to 1, so the unsigned counter never wraps and an empty list
  // ends at once. Null slots are passed over.
  for (std::uint32_t i = own.GetCount(); i > 0; --i)
    if (own(i - 1) != nullptr) return own(i - 1);
  return nullptr;
}

int CC5ProductInside::GetColor(int rgb[3]) const {
  rgb[0] = rgb[1] = rgb[2] = 255;
  const Entry* e = LastEntry();
  if (e == nullptr) return 0;
  int colour[3] = {255, 255, 255};
  // The colour is built in a local array, so a result of 0 leaves rgb white.
  if (ColourOfEntry(e, colour) == 0) return 0;
  Take(colour, rgb);
  return 1;
}

int CC5ProductInside::GetTransparency(int* value) const {
  const Entry* e = LastEntry();
  // Without an entry value is not written; with one it is written even when the result is 0, so
  // callers must go by the result.
  if (e == nullptr) return 0;
  *value = e->transparency;
  return e->transparencyKind == 1 ? 1 : 0;
}

int CC5ProductInside::GetLineType(int* value) const {
  const Entry* e = LastEntry();
  if (e == nullptr) return 0;
  *value = e->lineType;
  return e->hasLineType == 1 ? 1 : 0;
}

int CC5ProductInside::GetLineThickness(int* value) const {
  const Entry* e = LastEntry();
  if (e == nullptr) return 0;
  *value = e->lineThickness;
  return e->hasLineThickness == 1 ? 1 : 0;
}

int CC5ProductInside::GetShow() const {
  const Entry* e = LastEntry();
  // A node without an entry counts as shown.
  return e != nullptr ? e->shown : 1;
}

void CC5ProductInside::GetTransformation(double out[12]) const {
  // Starts from the identity: ones on the diagonal of the first nine values, zeros in the last
  // three. A stored placement replaces all twelve, and hasPlacement is not consulted here.
  for (int i = 0; i < 12; ++i) out[i] = (i == 0 || i == 4 || i == 8) ? 1.0 : 0.0;
  const Entry* e = LastEntry();
  if (e != nullptr && e->placement != nullptr)
    for (int i = 0; i < 12; ++i) out[i] = e->placement[i];
}

const CC5ProdAsmVisualRecord* CC5ProductInside::LastEntryFor(const CC5Product* sub) const {
  const CC5ProdAsm* target = NodeOf(sub);
  if (m_node == nullptr || target == nullptr || target == m_node) return nullptr;
  auto& list = m_node->RootVisualRecords();
  // Searched from the back, so the latest entry for the target wins over earlier ones.
  for (std::uint32_t i = list.GetCount(); i > 0; --i) {
    const Entry* e = list(i - 1);
    if (Targets(e, target)) return e;
  }
  return nullptr;
}

int CC5ProductInside::GetComponentColor(const CC5Product* sub, int rgb[3]) const {
  const CC5ProdAsm* target = NodeOf(sub);
  if (m_node == nullptr || target == nullptr) return 0;
  if (target == m_node) return 18;
  auto& list = m_node->RootVisualRecords();
  // 18 means that no entry sets a colour, 0 that one of the products has no node. An entry that
  // decides no colour does not cancel an earlier one: red followed by such an entry still gives
  // red with 1.
  int result = 18;
  for (std::uint32_t i = 0; i < list.GetCount(); ++i) {
    const Entry* e = list(i);
    if (!Targets(e, target)) continue;
    int colour[3] = {-1, -1, -1};
    if (ColourOfEntry(e, colour) == 1) {
      Take(colour, rgb);
      result = 1;
    }
  }
  return result;
}

int CC5ProductInside::GetComponentTransparency(const CC5Product* sub, int* value) const {
  // Checked before the lookup because LastEntryFor also returns null when no entry targets the
  // component, and that case must give 18 instead of 0.
  if (m_node == nullptr || NodeOf(sub) == nullptr) return 0;
  const Entry* e = LastEntryFor(sub);
  if (e == nullptr) return 18;
  *value = e->transparency;
  return e->transparencyKind == 1 ? 1 : 18;
}

int CC5ProductInside::GetComponentLineType(const CC5Product* sub, int* value) const {
  if (m_node == nullptr || NodeOf(sub) == nullptr) return 0;
  const Entry* e = LastEntryFor(sub);
  if (e == nullptr) return 18;
  *value = e->lineType;
  return e->hasLineType == 1 ? 1 : 18;
}

int CC5ProductInside::GetComponentLineThickness(const CC5Product* sub, int* value) const {
  if (m_node == nullptr || NodeOf(sub) == nullptr) return 0;
  const Entry* e = LastEntryFor(sub);
  if (e == nullptr) return 18;
  *value = e->lineThickness;
  return e->hasLineThickness == 1 ? 1 : 18;
}

int CC5ProductInside::GetComponentTransformation(const CC5Product* sub, double matrix[12]) const {
  // The default is all zeros, not the identity that GetTransformation uses, so the matrix is
  // usable only when a placement was copied.
  for (int i = 0; i < 12; ++i) matrix[i] = 0.0;
  if (m_node == nullptr || NodeOf(sub) == nullptr) return 0;
  const Entry* e = LastEntryFor(sub);
  if (e == nullptr) return 18;
  if (e->placement != nullptr)
    for (int i = 0; i < 12; ++i) matrix[i] = e->placement[i];
  return e->hasPlacement == 1 ? 1 : 18;
}

int CC5ProductInside::GetComponentShow(const CC5Product* sub, unsigned char* shown) const {
  if (m_node == nullptr || NodeOf(sub) == nullptr) return 0;
  const Entry* e = LastEntryFor(sub);
  if (e == nullptr) return 18;
  *shown = e->shown;
  return e->hasGlobalRecord == 1 ? 1 : 18;
}

int CC5ProductInside::GetOverrideManager(CC5OverrideManager** manager) const {
  *manager = nullptr;
  if (m_node == nullptr) return 0;
  auto* made = new (std::nothrow) CC5OverrideManagerInside(m_node);
  if (made == nullptr) return 0;
  // A manager without entries is dropped and reported as 0. On 1 nothing here keeps the object, so
  // the caller has to delete it.
  if (made->GetEntryCount() == 0) {
    delete made;
    return 0;
  }
  *manager = made;
  return 1;
}
