// Constant blocks of the target format whose bytes the writer supplies itself:
// one table, a row per block and release index range, each row with its exact
// length and the leading bytes that are known. A row marked as a placeholder
// holds only those leading bytes; the rest of the block is zeros.
#pragma once

#include <span>
#include <string>

enum class ConstantBlockId {
  PartProjectEntries,         // the project stream of a CATPart
  ProductProjectEntries,      // the project stream of a CATProduct
  PartSpecPropertySets,       // property-set entries of the part spec container
  SeeBodyPropertySets,
  MaterialPropertySets,
  CameraPropertySets,
  DrwPropertySets,            // of a CATPart's annotation container
  ProductDrwPropertySets,
  ProductCameraPropertySets,
  ProductCamStUpPropertySets,
  ProductWorkSceneProdPropertySets,
  TTRSPropertySets,
  AnnotationStandardHead,     // the annotation-standard record of the container directory
  AnnotationStandardMiddle,
  AnnotationStandardTail,
  StandardSettingsHead,       // the standard-settings record of the container directory
  StandardSettingsTail,
  CameraStartupSpecStream,    // the camera start-up spec stream of a CATProduct
};

struct ConstantBlockRow {
  ConstantBlockId id;
  int firstRelease;
  int lastRelease;
  int length;               // bytes
  const char* leadingHex;   // the block's first bytes as hex text
  bool placeholder;         // true: only the leading bytes are real, the rest is zero-filled
};

// Every row of the table.
std::span<const ConstantBlockRow> ConstantBlockTable();
// The row of a block for a release index, or null.
const ConstantBlockRow* FindConstantBlock(ConstantBlockId id, int releaseIndex);
// The block as hex text of exactly its length; empty when there is no row.
std::string ConstantBlockHex(ConstantBlockId id, int releaseIndex);
