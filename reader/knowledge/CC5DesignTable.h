// Design tables of a part: a "DesignTable" of a relation set drives
// parameters from the rows of its sheet. The design table tells its name,
// activity, comment, associations, configuration row, the display path of
// each driven parameter and its sheet; the text sheet tells the sheet's file
// path, size, orientation and copied cells. Attributes are read lazily and
// cached; texts handed out by a design table stay its own unless said.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catv5/reader/CC5DesignTable.h"

class CC5PartInside;
class CC5ProdAsm;
class CC5SpecBlock;
class CC5SpecObject;

class CC5DTTextSheetInside : public CC5DTTextSheet {
public:
  CC5DTTextSheetInside(const CC5SpecObject* sheet, CC5PartInside* part);
  ~CC5DTTextSheetInside() override;
  CC5DTTextSheetInside(const CC5DTTextSheetInside&) = delete;
  CC5DTTextSheetInside& operator=(const CC5DTTextSheetInside&) = delete;

  // The first integer of "copymode" is not 0; false without it.
  bool IsCopyMode() const override;
  int GetRowCount(int* count) override;
  int GetColumnCount(int* count) override;
  // The document-property literal named by "filepath" (or the first
  // "excelSheet" object's "CATInsertedObject"): 1; 0 when none is found.
  int GetFilePath(const char** path) override;
  // The first integer of "verticalColumns"; 1 without it.
  int GetVerticalColumns() const override;
  // One text per string of "sheetCopy" (empty for a missing one), kept by the
  // sheet: 1; 0 when the attribute is missing or empty.
  int GetSheetCopy(int* count, const char* const** texts) override;

private:
  const CC5SpecObject* m_sheet;
  CC5PartInside* m_part;
  int m_rows = -1;
  int m_columns = -1;
  std::string m_path;
  bool m_pathRead = false;
  std::vector<std::string> m_copy;
  std::vector<const char*> m_copyTexts;
};

class CC5DesignTableInside : public CC5DesignTable {
public:
  CC5DesignTableInside(const CC5SpecObject* table, CC5PartInside* part);
  // A design table of a product node: the parameters it names by link are
  // proxy parameters of the node's product container (block).
  CC5DesignTableInside(const CC5SpecObject* table, const CC5ProdAsm* node, const CC5SpecBlock* block);
  ~CC5DesignTableInside() override;
  CC5DesignTableInside(const CC5DesignTableInside&) = delete;
  CC5DesignTableInside& operator=(const CC5DesignTableInside&) = delete;

  // "CkeAliasName", else the object's name; null when neither exists.
  const char* GetName() override;
  // "active": a "Boolean" literal whose first integer 2 means active: 1 with
  // the flag; 0 (flag 0) when it is missing or of another form.
  int IsActive(unsigned char* active) override;
  int GetComment(const char** text) override;
  // The strings of "associations" (kept by the table): their count, 0 without.
  int GetAssociations(const char* const** texts) override;
  // 1 with the first integer of "configrow"; 1 without output when it is no
  // integer list; 0 when it is empty.
  int GetConfigurationRow(int* row) override;
  // The sheet of the first "sheet" object (kept by the table; null without): 1.
  int GetSheet(CC5DTTextSheet** sheet) override;
  int GetSheet(CC5DTTextSheetInside** sheet);
  // The display path of driven parameter i (a new text, malloc), its value
  // kind and origin: 1; 0 when there is none.
  int GetParameter(int index, int language, char** text, int* valueKind, int* origin) override;

private:
  void BuildParameterPath(const CC5SpecObject* o, int language, int depth);
  const CC5SpecObject* m_table;
  CC5PartInside* m_part;
  const CC5ProdAsm* m_node = nullptr;
  const CC5SpecBlock* m_productBlock = nullptr;
  std::string m_name;
  bool m_nameRead = false;
  int m_active = -1;
  int m_literalCount = -1;
  int m_origin = 0;
  std::vector<std::string> m_segments;
  std::vector<std::string> m_associations;
  std::vector<const char*> m_associationTexts;
  CC5DTTextSheetInside* m_sheet = nullptr;
};

// The value kind of a knowledge literal by its type code: "Real" 5,
// "Integer" 4, "String" 3, "Boolean" 6, "LENGTH" 1, "ANGLE" 2; 0 otherwise.
int CC5DesignTableValueKind(int typeCode);
// The display name and value kind of a feature attribute a design table
// drives: "activity_boolean" and "Activity" show "Activity" (6), "mode_integer"
// "mode" (3); other names as they are with kind 0.
std::string CC5DesignTableAttributeName(const char* name, int* valueKind);
// A proxy parameter record of that class name: its name (from B + 17, N bytes
// at B + 13) and value kind; for a dimension the magnitude name at
// B + 17 + N + M + 15 tells a length (1) from another dimension (2). Every
// length is little-endian and checked against the record: false when one
// passes it.
bool CC5ReadProxyParameter(const char* className, const unsigned char* data, int length, std::string* name,
                           int* valueKind);
