// Constant blocks of the target format whose bytes the writer supplies itself:
// one table, a row per block and release index range, each row with its exact
// length. A row read from a CATIA-saved file holds all of its bytes and names the
// file and stream they come from (tools/extract_constant_blocks.py generates
// those rows). A row marked as a placeholder holds only the leading bytes that
// are known; the rest of the block is zeros. Any other row holds its whole block.
#pragma once

#include <span>
#include <string>

enum class ConstantBlockId {
  PartProjectEntries,         // the project stream of a CATPart
  ProductProjectEntries,      // the project stream of a CATProduct
  ProductContainerPropertySets,  // property-set entry of a CATPart's product container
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
  StandardSettings,           // the standard-settings record of the container directory
  CameraStartupSpecStream,    // the camera start-up spec stream of a CATProduct
  StoragePropertyHead,        // the first 42 bytes of every storage-property stream
  AnnotationDefaultSpecStream,  // the spec stream of a part's annotation default container
  ProductDescriptorTail,      // the last 4 bytes of the ASMPRODUCT type descriptor
  // The part streams that are not spec streams.
  ReleaseTag,                 // the release tag text
  TagTail,                    // the bytes after the tag(s) in the geometry container's tag block
  ModelTemplate,              // the geometry container's model template (k2 bytes)
  Trailer,                    // the geometry container's trailer
  BRepHead,                   // the B-rep container's block after its head fields
  BRepMiddle,                 // the B-rep container's block between the two object streams
  BRepClosing,                // the B-rep container's block after the second object stream
  BRepStorageProperty,        // the B-rep container's storage property
  GeometryStorageProperty,    // the geometry container's storage property
  AnnotationPlaneRecord,      // the first record of the plane in an annotation group's geometry stream
  // The eight document link records a part's first material adds, in their order
  // (generic locator or CATIA document space, and the catalog each refers to).
  MaterialLinkMaterialCatalog,       // generic locator, Material.feat
  MaterialLinkSpecsModelerCatalog,   // generic locator, ObjectSpecsModeler.feat
  MaterialLinkSpecsModelerDocument,  // CATIA, ObjectSpecsModeler.feat
  MaterialLinkMaterialDocument,      // CATIA, Material.feat
  MaterialLinkMaterialExtDocument,   // CATIA, MaterialExt.feat
  MaterialLinkAnalysisDocument,      // CATIA, AnalysisMaterial.feat
  MaterialLinkDraftDocument,         // CATIA, DraftCatalog.feat
  MaterialLinkUnloadable,            // generic locator, an unloadable document
  // The two document link templates of the face and edge attribute group.
  FaceAttributeLinkFirst,
  FaceAttributeLinkSecond,
  // The two document link templates of a document's first axis system
  // (feature catalog AxisSystem.feat).
  AxisSystemLinkFirst,
  AxisSystemLinkSecond,
  // The two document link templates of a document's first point cloud or
  // mesh (feature catalog CloudEditor.feat).
  CloudLinkFirst,
  CloudLinkSecond,
  // The two document link records a part's first named view adds (feature
  // catalog CATCamCatalog.feat), and the project-flags entry of a product's
  // new-scene and section containers.
  CameraLinkFirst,
  CameraLinkSecond,
  ViewContainerPropertySets,
  // The fixed sections of a roughness's V4 element (written at release index
  // 0-2 only, the same bytes at every index): the opening of section 1,
  // section 2, the opening of section 5's texts and section 6.
  RoughnessV4SectionA,
  RoughnessV4SectionB,
  RoughnessV4SectionC,
  RoughnessV4SectionD,
  // Section 2 of a datum element's and of a datum target's V4 element.
  DatumElementV4Section2,
  DatumTargetV4Section2,
};

struct ConstantBlockRow {
  ConstantBlockId id;
  int firstRelease;
  int lastRelease;
  int length;               // bytes
  const char* leadingHex;   // the block's first bytes as hex text (all of them unless a placeholder)
  bool placeholder;         // true: only the leading bytes are real, the rest is zero-filled
  // "file, stream" the bytes were read from, the format-facts file and the
  // release, "derived (how)", or null
  const char* source = nullptr;
};

// Every row of the table.
std::span<const ConstantBlockRow> ConstantBlockTable();
// The row of a block for a release index, or null.
const ConstantBlockRow* FindConstantBlock(ConstantBlockId id, int releaseIndex);
// The block as hex text of exactly its length; empty when there is no row.
std::string ConstantBlockHex(ConstantBlockId id, int releaseIndex);
// The block's length for a release index, or -1 when there is no row.
int ConstantBlockLength(ConstantBlockId id, int releaseIndex);
