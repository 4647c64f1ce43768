// Streams of the optional feature containers of a part (the material container
// now, the three annotation containers later): one procedure that serialises a
// list of spec object records with the names of one string table of the
// document. Release indexes 0 to 6 write the compact three-pass body, with names
// inline or as the numbers the builders put into the records and no table in the
// stream; 7 and later the sectioned body, every name by number and the table as
// the last section, under the V5R17 to V5R20 headers (V5R20's for every later
// release). The primitive encodings are those of part/SpecStream.h.
#pragma once

#include <cstdint>
#include <vector>

#include "part/SpecObjectRecords.h"
#include "part/SpecStream.h"

class CCatiaV5File;

// A string table of the document: names numbered from 52 in the order they were
// added; a repeated add lists the name again under a number of its own while a
// lookup keeps the first.
struct ContainerStringTable {
  int (*find)(const CCatiaV5File&, const char* text);  // the number, or -1
  bool (*add)(CCatiaV5File&, const char* text);
  const char* (*get)(const CCatiaV5File&, int index);  // 0 .. count - 1, in list order
  int (*count)(const CCatiaV5File&);                   // the names listed
};

// The material string table.
extern const ContainerStringTable kMaterialStringTable;
// The annotation, drawing and catalog string tables of the annotation containers.
extern const ContainerStringTable kAnnotationStringTable;
extern const ContainerStringTable kDrawingStringTable;
extern const ContainerStringTable kCatalogStringTable;

// What the container streams differ in besides their list and their table.
struct ContainerStreamSettings {
  int releaseIndex = 0;
  const ContainerStringTable* strings = &kMaterialStringTable;
  // Release index 0 to 6: "CATCatalogManager" is added to the table (a plain
  // add) between the headers and the data parts, and property id words count
  // from its number there; without the step they count from 0.
  bool catalogStep = true;
  // Release index 1 and 2: the byte 0x84 after the first property name of an
  // object with two or more properties.
  bool propertyMark = true;
  // Release index 7 on: a property known by its name alone is added to the table
  // only when the table lacks it (else on every use).
  bool propertyNameOnce = true;
  // Release index 8 on: the two release bytes after the build text; null for
  // E7 05 (a product's material stream carries E7 04).
  const char* releaseBytes = nullptr;
  // Release index 11 on: the header carries the version byte and build text of
  // the release itself (the annotation streams) instead of V5R20's, and the body
  // takes that stream version's form (a descriptor table and object ids from
  // release index 11, the four header bytes of version 37 from 15).
  bool stampOfRelease = false;
};

// The material stream's settings for a release index.
ContainerStreamSettings MaterialStreamSettings(int releaseIndex);

// Builds the stream of the list into out and returns its byte count, or a
// negative result of part/SpecStream.h with out empty: kSpecStreamBadRelease
// (release index outside 0..18), kSpecStreamBadNames (no table, or one of its
// functions missing) and kSpecStreamBadEntry (a null entry, header or data part)
// consume nothing; kSpecStreamTooLong (above 2^31 - 1 bytes) comes after the
// writing. Headers and data parts are freed as they are written, so a list is
// written once; entries and properties stay. The table grows by the names the
// stream registers.
int BuildContainerSpecStream(CCatiaV5File& document, SpecObjectList& objects, const ContainerStreamSettings& settings,
                             std::vector<std::uint8_t>& out);
