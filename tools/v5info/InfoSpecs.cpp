// v5info --specs FILE...: parses every feature container of each file and
// prints its header, the object counts by record kind, the root, main tool and
// root product object, and the type names met with their counts.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileIdentify.h"
#include "tools/v5info/InfoTreeNames.h"
#include "reader/file/V5FileStreams.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecStream.h"

void InfoPrintToolTree(CC5SpecBlock* block);  // in InfoToolTree.cpp

namespace {

// Ties a stream name to the container kind the parser is told to expect.
struct KnownContainer {
  const char* name;
  int kind;
};

// ShowFile compares these names whole and with case. A stream missing from the table is still
// parsed when HasSpecMagic accepts its first bytes.
constexpr KnownContainer kContainers[] = {
    {"CATPrtCont", kCC5PartContainer},           {"CATProdCont", kCC5ProductContainer},
    {"CATDrwCont", kCC5DrawingContainer},        {"CATTTRSCont", kCC5AnnotationContainer},
    {"contmeasure", kCC5MeasureContainer},       {"CATMaterialCont", kCC5MaterialContainer},
    {"CATTechnoResultContainer", kCC5TechnoResultContainer}, {"CATCameraContainer", kCC5CameraContainer},
    {"CATSelSetsCont", kCC5SelectionSetContainer}, {"CATXDocLinkCont", kCC5XDocLinkContainer},
    {"CameraStartupContainer", kCC5StartupCameraContainer},
};

// The size test comes first because memcmp reads four bytes; a stream of three bytes is refused
// unread.
bool HasSpecMagic(const unsigned char* data, int size) {
  if (size < 4) return false;
  return std::memcmp(data, "OSMN", 4) == 0 || std::memcmp(data, "OSMX", 4) == 0 || std::memcmp(data, "OSMB", 4) == 0 ||
         std::memcmp(data, "SPEC", 4) == 0;
}

// One line for an object, such as: tag 12 (3,7) Pad "Pad.1". A null object gives "none", a missing
// type "?" and a missing name an empty pair of quotes. Only the numbers pass through the fixed
// buffer, so a long name is not cut.
std::string Describe(const CC5SpecObject* o) {
  if (o == nullptr) return "none";
  const char* type = CC5SpecObject::GetTypeName(o);
  const char* name = CC5SpecObject::GetName(o);
  char head[96];
  std::snprintf(head, sizeof head, "tag %d (%d,%d) ", CC5SpecObject::GetTag(o), CC5SpecObject::GetTypeFamily(o),
                CC5SpecObject::GetTypeCode(o));
  return std::string(head) + (type != nullptr ? type : "?") + " \"" + (name != nullptr ? name : "") + "\"";
}

// 0 when the container parsed, 1 otherwise.
int ShowContainer(const char* name, int kind, const unsigned char* data, int size, V5FileContext* context) {
  std::printf("  %s (%d bytes)\n", name, size);
  CC5SpecBlock block(context, nullptr, 0);
  // The caller frees the bytes only after this function has returned, so they outlive the block,
  // which is local.
  CC5SpecBlock::AttachStream(&block, &data, static_cast<std::uint32_t>(size), kind);
  // Stays -1 when Parse throws, so an exception ends in the same failure branch as a bad return
  // value. Only 1 counts as success.
  int result = -1;
  const char* message = nullptr;
  char text[100] = {0};
  try {
    result = CC5SpecBlock::Parse(&block);
  } catch (CC5Exception* e) {
    // Copied before the exception is deleted, since message is still printed further down; text
    // longer than 99 characters is cut.
    std::snprintf(text, sizeof text, "%s", e->message);
    message = text;
    delete e;
  }
  // The header and the object counts are printed before the result is tested, so a container that
  // fails to parse still shows what the block holds.
  std::printf("    magic %s, stream version %d, release \"%s\" (%d)\n", CC5SpecBlock::GetMagic(&block),
              CC5SpecBlock::GetStreamVersion(&block),
              CC5SpecBlock::GetReleaseText(&block) != nullptr ? CC5SpecBlock::GetReleaseText(&block) : "",
              CC5SpecBlock::GetReleaseNumber(&block));
  std::printf("    objects %d: features %d, literals %d, data objects %d, typed objects %d\n",
              CC5SpecBlock::GetObjectCount(&block), CC5SpecBlock::GetFeatureCount(&block),
              CC5SpecBlock::GetLiteralCount(&block), CC5SpecBlock::GetDataObjectCount(&block),
              CC5SpecBlock::GetTypedObjectCount(&block));
  // Objects left out (a damaged header) or read in part (a damaged body).
  for (int i = 0; i < CC5SpecBlock::GetDamageCount(&block); ++i) {
    // Listing damage does not itself set the return value; that follows from result alone.
    const CC5SpecDamage* d = CC5SpecBlock::GetDamage(&block, i);
    std::printf("    damaged object %d: %s of object %d at offset %u, tag %d, name \"%s\": %s\n", i,
                d->section == 0 ? "header" : "body", d->position, d->offset, d->tag, d->name.c_str(),
                d->message.c_str());
  }
  if (result != 1) {
    std::printf("    parse failed: result %d%s%s, last error %d\n", result, message != nullptr ? ", " : "",
                message != nullptr ? message : "", CC5GetLastError());
    return 1;
  }
  std::printf("    root: %s\n", Describe(CC5SpecBlock::GetRoot(&block)).c_str());
  std::printf("    main tool: %s\n", Describe(CC5SpecBlock::GetMainTool(&block)).c_str());
  std::printf("    root product object: %s\n", Describe(CC5SpecBlock::GetRootProductObject(&block)).c_str());
  // The map keeps the types in name order, not by count; objects without a type name are totalled
  // apart and printed last.
  std::map<std::string, int> types;
  int untyped = 0;
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(&block); ++i) {
    const char* type = CC5SpecObject::GetTypeName(CC5SpecBlock::GetObject(&block, i));
    if (type != nullptr) {
      ++types[type];
    } else {
      ++untyped;
    }
  }
  for (const auto& [type, count] : types) std::printf("    %6d  %s\n", count, type.c_str());
  std::printf("    %6d  (untyped)\n", untyped);
  // The tool tree is printed for part containers only, and only after a successful parse.
  if (kind == kCC5PartContainer) InfoPrintToolTree(&block);
  return 0;
}

// Returns 0 when the file opens and each container shown parses, else 1. A container that fails
// does not stop the streams after it.
int ShowFile(const char* path) {
  V5FileContext context;
  V5FileInitContext(&context, 0);
  int status = 0;
  if (V5FileOpen(path, &context, 1) != 0) {
    std::cerr << path << ": cannot be opened as a V5 document\n";
    status = 1;
  } else {
    std::printf("%s:\n", path);
    for (int k = 0; k < V5FileStreamCount(&context); ++k) {
      // Cleared for each stream, so a name never carries over from the one before.
      char name[kV5NameBufferSize] = {0};
      V5FileStreamName(k, name, &context);
      // -1 means that the name is not in the table; the tests below take listed kinds to be 0 or
      // more.
      int kind = -1;
      for (const KnownContainer& c : kContainers) {
        if (std::strcmp(c.name, name) == 0) kind = c.kind;
      }
      unsigned char* bytes = nullptr;
      const int size = V5FileReadStream(k, nullptr, &bytes, &context);
      // Either a known name or known first bytes will do. A stream with an unlisted name is parsed
      // as kCC5NoContainer, while a listed name is tried whatever its first bytes are.
      if (bytes != nullptr && size > 0 && (kind >= 0 || HasSpecMagic(bytes, size))) {
        status |= ShowContainer(name, kind >= 0 ? kind : kCC5NoContainer, bytes, size, &context);
      }
      // Runs for skipped streams too; free accepts the null left when no buffer was given.
      std::free(bytes);
    }
  }
  // Reached after a failed open as well, so the context is closed on both paths.
  V5FileClose(&context);
  return status;
}

}  // namespace

int InfoSpecsPartTrees(const char* path, int language);  // InfoSpecTrees.cpp
int InfoSpecsProductStructure(const char* path);          // InfoProductStructure.cpp

// Files start at argv[2], or at argv[4] after --lang N. Returns 2 when no file is given and 1 for
// a bad language; otherwise the results of all files are joined with |=, so one failure gives 1
// while the remaining files are still shown.
int InfoSpecsMain(int argc, char** argv) {
  int first = 2;
  int language = -1;
  // Needing more than three arguments ensures that argv[3] is there to be parsed.
  if (argc > 3 && std::string(argv[2]) == "--lang") {
    language = catv5::tools::InfoParseLanguage(argv[3]);
    if (language < 0) {
      std::cerr << "v5info --specs: --lang takes 0 (English) to 7 (Russian)\n";
      return 1;
    }
    first = 4;
  }
  if (argc <= first) {
    std::cerr << "usage: v5info --specs [--lang N] FILE...\n";
    return 2;
  }
  int status = 0;
  for (int i = first; i < argc; ++i) {
    status |= ShowFile(argv[i]);
    // A part's stored and interpreted feature trees after its containers, a
    // product's structure as the product reader holds it.
    int release = -1, servicePack = -1, extension = -1, platform = -1;
    V5FileContext probe;
    V5FileInitContext(&probe, 1);
    const int type = V5FileIdentify(argv[i], &release, &servicePack, &extension, &platform, &probe);
    // Parts and shapes share the part reader, and the language reaches only this branch. Files of
    // other types, apart from products, get just the container listing above.
    if (type == kV5TypePart || type == kV5TypeShape) status |= InfoSpecsPartTrees(argv[i], language);
    if (type == kV5TypeProduct) status |= InfoSpecsProductStructure(argv[i]);
  }
  return status;
}
