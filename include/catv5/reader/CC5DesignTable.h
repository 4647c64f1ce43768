// The design tables of a part or product: a design table drives parameters
// from the rows of its sheet; the text sheet tells the sheet's file, size,
// orientation and copied cells. Design tables handed out are new and the
// caller's; texts and the sheet a design table gives stay its own unless
// said.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CATV5_API CC5DTTextSheet : public CC5Object {
 public:
  ~CC5DTTextSheet() override;
  virtual bool IsCopyMode() const = 0;
  virtual int GetRowCount(int* count) = 0;
  virtual int GetColumnCount(int* count) = 0;
  // The path stays the sheet's.
  virtual int GetFilePath(const char** path) = 0;
  virtual int GetVerticalColumns() const = 0;
  // The texts stay the sheet's.
  virtual int GetSheetCopy(int* count, const char* const** texts) = 0;

 protected:
  CC5DTTextSheet() = default;
};

// Value kinds of a driven parameter: 1 length, 2 other dimension, 3 string,
// 4 integer, 5 real, 6 boolean or other. Origins: 1 the part's, 2 in a
// product or named by a text, 3 through a parameter set, 4 a proxy.
class CATV5_API CC5DesignTable : public CC5Object {
 public:
  ~CC5DesignTable() override;
  virtual const char* GetName() = 0;
  virtual int IsActive(unsigned char* active) = 0;
  virtual int GetComment(const char** text) = 0;
  virtual int GetAssociations(const char* const** texts) = 0;
  virtual int GetConfigurationRow(int* row) = 0;
  // The sheet stays the design table's (null when there is none).
  virtual int GetSheet(CC5DTTextSheet** sheet) = 0;
  // A new text (malloc) the caller frees: the display path of the i-th
  // driven parameter in the language 0..7.
  virtual int GetParameter(int index, int language, char** text, int* valueKind, int* origin) = 0;

 protected:
  CC5DesignTable() = default;
};
