// The classic list stream of a product's named-view, section, scene,
// work-scene and new-scene lists: "SPEC", the version byte, the object count,
// every header, every data part, every property list and the trailer. Names
// are numbered in the list's own name table.
//
// Header fields read, besides the common ones: the reference name of an
// attribute is SpecAttributeRecord::Text (named-view list). New-scene objects
// of kind 3 take their list form byte from TypeFlagsA, the extra byte of form 1
// from TypeFlagsB, the second name from TypeNameId / LateTypeName, the hex text
// of form 1 from ExtraHex and their items from DataBlocks (Name / NameId,
// ClassName / ClassNameId, ValueHex).
#pragma once

#include <cstdint>
#include <vector>

#include "part/SpecObjectRecords.h"

class CCatiaV5File;

namespace catv5::product {

enum class ListStreamKind : int { NamedViews = 0, Sections, Scenes, WorkScenes, NewScenes, PartCameras };

// Builds the stream into out and returns its byte count; headers and data
// parts are consumed, entries and properties stay. -1 (out empty, nothing
// consumed) for a list holding a null entry, header or data part.
int BuildListStream(CCatiaV5File& document, SpecObjectList& objects, ListStreamKind kind,
                    std::vector<std::uint8_t>& out);

// Builds the stream and writes it to the document's output in one block: its
// byte count, or -1 with nothing written. Leaves the running length alone.
int WriteListStream(CCatiaV5File& document, SpecObjectList& objects, ListStreamKind kind);

}  // namespace catv5::product
