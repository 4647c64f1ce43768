// A node of a CGR file's container tree ("MAIN" and the containers under it,
// each naming the block of its data), and a one-value holder of the face lists.
#pragma once

#include <cstdint>

// The operations take the node as their first argument so that they may be
// called on a null node, which answers 0 or null and changes nothing.
class CC5CGRContainer {
public:
  CC5CGRContainer() = default;
  virtual ~CC5CGRContainer();
  CC5CGRContainer(const CC5CGRContainer&) = delete;
  CC5CGRContainer& operator=(const CC5CGRContainer&) = delete;

  static int GetBlockIndex(const CC5CGRContainer* node);
  static void SetBlockIndex(CC5CGRContainer* node, const std::int32_t* index);
  // 1 with the name, 0 when the node has none.
  static int GetName(const CC5CGRContainer* node, char** name);
  // Takes over a non-null text (malloc); null leaves the name as it is.
  static void SetName(CC5CGRContainer* node, char** name);
  static int GetChildCount(const CC5CGRContainer* node);
  static void SetChildCount(CC5CGRContainer* node, const std::int32_t* count);
  // The array (new[] of child pointers) is owned from then on.
  static void SetChildren(CC5CGRContainer* node, CC5CGRContainer** children);
  // Child i when 0 <= i < count and the entry is set; out left as it was otherwise.
  static void GetChild(const CC5CGRContainer* node, CC5CGRContainer** child, int i);
  // The first child whose name equals the text byte for byte; null when none.
  static CC5CGRContainer* FindChild(const CC5CGRContainer* node, const char** name);
  static CC5CGRContainer* FindChild(const CC5CGRContainer* node, const char* name) { return FindChild(node, &name); }
  static int GetDataSize(const CC5CGRContainer* node);
  static void SetDataSize(CC5CGRContainer* node, int size);
  static CC5CGRContainer* GetParent(const CC5CGRContainer* node);
  static void SetParent(CC5CGRContainer* node, const CC5CGRContainer* parent);
  // Follows the parent links to the node without parent.
  static CC5CGRContainer* GetRoot(CC5CGRContainer* node);

private:
  std::int32_t m_blockIndex = 0;
  char* m_name = nullptr;
  std::int32_t m_childCount = 0;
  CC5CGRContainer** m_children = nullptr;
  std::int32_t m_dataSize = 0;
  CC5CGRContainer* m_parent = nullptr;
};

// One int32 on the heap; constructed without a value.
class CgrValueHolder {
public:
  CgrValueHolder() {}
  int GetValue() const { return m_value; }
  void SetValue(int value) { m_value = value; }

private:
  int m_value;
};
