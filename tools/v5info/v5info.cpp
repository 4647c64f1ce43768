// v5info: lists the streams of V5 files, or says why a file is not a readable
// V5 file; with --records, summarises the geometry record table of a part.
//
//   v5info [OPTION] FILE...   (v5info --help lists the options)
//
// For each file: one line per directory entry (number, kind, name, size), or
// the record table's level and its record count by type; the exit status is 0
// when every file was read, 1 otherwise.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "core/platform/Platform.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileLoader.h"
#include "reader/file/V5FileStreams.h"
#include "reader/documents/C5PartInside.h"
#include "tools/v5info/InfoGeomRecords.h"
#include "tools/v5info/InfoRecordEntities.h"
#include "tools/v5info/InfoGeometry.h"
#include "tools/v5info/InfoCgr.h"
#include "tools/common/FileCheck.h"

namespace {

// Copies the zero-terminated UTF-16 name unit by unit, dropping every unit of value 3, then
// converts the rest to the platform's narrow encoding. A null name is treated as an empty one.
// When the conversion gives no result the answer is "?", so the caller can always print something
// in the name column.
std::string NameOf(const V5FileDirEntry& entry) {
  std::u16string wide;
  if (entry.Name != nullptr) {
    for (const char16_t* c = entry.Name; *c != u'\0'; ++c) {
      if (*c != 3) wide.push_back(*c);
    }
  }
  auto native = catv5::platform::NativeFromWide(wide);
  return native ? *native : std::string("?");
}

// The V5 signature stands at offset 0 or 4.
bool HasSignature(const char* path) {
  // The file is opened in binary mode so that offsets count raw bytes on every platform.
  std::FILE* file = catv5::platform::OpenNarrow(path, "rb");
  if (file == nullptr) return false;
  // Eleven bytes are just enough for the seven signature characters at offset 4 (4 + 7).
  char head[11] = {};
  const std::size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  // The byte count is tested before each comparison, so a short file is judged only on bytes
  // really read: a 9-byte file can match at offset 0 but never at offset 4. Each string is built
  // with an explicit length of 7 because the buffer need not be zero-terminated.
  return (got >= 7 && std::string(head, 7) == "V5_CFV2") || (got >= 11 && std::string(head + 4, 7) == "V5_CFV2");
}

// 0 when the file was read, 1 with the reason on standard error otherwise.
int Describe(const char* path) {
  // Mode 4 asks for read permission, as in the access() call. Testing it first keeps an unreadable
  // path from being reported as a missing signature, since HasSignature returns false for both.
  if (catv5::platform::AccessNarrow(path, 4) != 0) {
    std::cerr << path << ": cannot be opened for reading\n";
    return 1;
  }
  if (!HasSignature(path)) {
    std::cerr << path << ": not a V5 file (no \"V5_CFV2\" signature at offset 0 or 4)\n";
    return 1;
  }
  V5FileContext context;
  // From here on there is no early return: every branch falls through to V5FileFreeContext at the
  // end, and failures only set the status.
  V5FileInitContext(&context, 0);
  int status = 0;
  if (V5FileBindPath(path, nullptr, &context) != 0) {
    std::cerr << path << ": cannot be opened\n";
    status = 1;
  } else {
    const int directory = V5FileReadDirectory(&context);
    // The value -2 has its own message and must be tested before the general negative case, which
    // would otherwise swallow it.
    if (directory == -2) {
      std::cerr << path << ": too short to be a V5 file\n";
      status = 1;
    } else if (directory < 0) {
      std::cerr << path << ": its stream directory is missing or inconsistent\n";
      status = 1;
    } else {
      // One handle serves all the entries. If it is null the directory is still listed, with every
      // entry marked unreadable and the status set to 1.
      std::FILE* file = V5FileOpenRead(&context);
      // This line goes through std::cout and the rows below through printf. They come out in order
      // because the standard streams are synchronised with stdio by default; turning that off
      // would let them interleave.
      std::cout << path << ": " << context.DirEntryCount << " entries\n";
      for (int i = 0; i < context.DirEntryCount; ++i) {
        const V5FileDirEntry& entry = context.DirEntries[i];
        // The two arrays run in parallel: index i gives the name and kind in one, the size in the
        // other, and is also the stream index passed to the read below.
        const V5FileStreamEntry& stream = context.StreamEntries[i];
        // Reset to null for each entry, so that free does nothing when no read was attempted.
        unsigned char* bytes = nullptr;
        // The content is read only to prove that it can be; the buffer is freed at once and just
        // the sign of the result is used.
        const int read = file != nullptr ? V5FileReadStreamData(file, i, &bytes, &context) : -1;
        std::free(bytes);
        std::printf("%4u  %-7s  %10d  %s%s\n", static_cast<unsigned>(entry.DirectoryId),
                    entry.TagWord1 == 1 ? "storage" : "stream", static_cast<int>(stream.Size), NameOf(entry).c_str(),
                    read < 0 ? "  (unreadable)" : "");
        if (read < 0) status = 1;
      }
      if (file != nullptr) std::fclose(file);
    }
  }
  V5FileFreeContext(&context);
  return status;
}

// The geometry record table of a document: level, counts, and records by type.
int Records(const char* path) {
  if (catv5::platform::AccessNarrow(path, 4) != 0 || !HasSignature(path)) {
    std::cerr << path << ": not a readable V5 file\n";
    return 1;
  }
  V5FileContext context;
  V5FileInitContext(&context, 0);
  // Starts as a failure and becomes 0 only once the opening, loading, parsing and linking steps
  // have all succeeded, so the error branches need only print their reason.
  int status = 1;
  if (V5FileOpen(path, &context, 1) != 0) {
    std::cerr << path << ": cannot be opened as a V5 document\n";
  } else if (V5FileLoadCgrContSize(&context) != 0) {
    std::cerr << path << ": its \"CATCGRCont\" stream cannot be read\n";
  } else {
    const int parsed = InfoParseLoadedGeometry(&context);
    if (parsed == -2) {
      std::cerr << path << ": no \"CGMGeom\" stream\n";
    } else if (parsed != 0 || V5FileLinkCgmRecords(&context) != 0) {
      std::cerr << path << ": its \"CGMGeom\" stream cannot be parsed\n";
    } else {
      status = 0;
      // Level 0 is only a warning on standard error; the status stays 0 and the counts are still
      // printed.
      if (context.CgmLevel == 0) {
        std::cerr << path << ": warning: CGM level 0 (no known release text), read with the oldest layout\n";
      }
      // An ordered map, so types print in ascending order whatever their order in the table:
      // records of types 7, 3, 7 give a line for 3 with count 1, then one for 7 with count 2.
      std::map<int, int> byType;
      long long links = 0;
      for (int i = 0; i < context.RecordCount; ++i) {
        ++byType[context.Records[i]->Type];
        links += context.Records[i]->ChildCount;
      }
      std::printf("%s: CGM level %d (%s), platform %s, modeller version %u\n", path, context.CgmLevel,
                  V5FileGetCgmLevelName(&context), V5FileGetPlatformName(&context),
                  static_cast<unsigned>(context.ModellerVersion));
      std::printf("%d records (%d coordinate-system), %d bodies, %d cloud bodies, %lld links\n", context.RecordCount,
                  context.TailRecordCount, context.Type500Count, context.Type400Count, links);
      for (const auto& [type, count] : byType) std::printf("  type %4d  %6d\n", type, count);
    }
  }
  V5FileClose(&context);
  // This second pass opens the path again through a part object, after the first context is
  // closed, and runs only if the first pass succeeded. It is an optional addition: if the part
  // does not load or holds no records, nothing more is printed and the status remains 0.
  if (status == 0) {
    // The curve and surface records by the entity class that reads them.
    int type = -3;
    CC5PartInside part(path, nullptr, &type, nullptr, 0);
    if (type == 0 && !part.LoadFailed() && part.GetFileContext()->RecordCount > 0) {
      const catv5::tools::InfoEntitySummary s = catv5::tools::InfoCollectRecordEntities(&part);
      std::printf("%zu curve and surface records by entity class\n%s", s.rows.size(),
                  catv5::tools::InfoFormatEntities(s, false).c_str());
    }
  }
  return status;
}

}  // namespace

// These declarations stand between the two unnamed namespaces on purpose: inside one they would
// have internal linkage and would not match the definitions in the other source files.
int InfoNames(int argc, char** argv);  // v5info --names KEY [LANG], in InfoNames.cpp
int DescribeStandards(const char* path);  // v5info --standards FILE..., in InfoStandards.cpp
int InfoSpecsMain(int argc, char** argv);  // v5info --specs FILE..., in InfoSpecs.cpp
int InfoLoadMain(int argc, char** argv);  // v5info --load FILE..., in InfoLoad.cpp
int InfoCgrAnnotationsMain(int, char**);  // InfoCgrAnnotations.cpp
int InfoOpenMain(int, char**);  // InfoOpen.cpp
int InfoAnnotationsMain(int, char**);  // InfoAnnotations.cpp
int InfoProductFeaturesMain(int, char**);  // InfoProductFeatures.cpp
int InfoTreeMain(int, char**);  // InfoTree.cpp
int InfoBrepMain(int, char**);  // InfoBrep.cpp
int InfoEntitiesMain(int, char**);  // InfoEntities.cpp
int InfoTopologyMain(int, char**);  // InfoTopology.cpp
int InfoCgrRepsMain(int, char**);  // InfoCgrReps.cpp
int InfoMaterialsMain(int, char**);  // InfoMaterials.cpp
int InfoKnowledgeMain(int, char**);  // InfoKnowledge.cpp
int InfoCgrBodiesMain(int, char**);  // InfoCgrBodies.cpp

namespace {

// Arguments start at 2, after the program name and the option. The statuses are combined with |=,
// so one failing file marks the whole run but does not stop the files after it.
int StandardsMain(int argc, char** argv) {
  int status = 0;
  for (int i = 2; i < argc; ++i) status |= DescribeStandards(argv[i]);
  return status;
}

int RecordsMain(int argc, char** argv) {
  int status = 0;
  for (int i = 2; i < argc; ++i) status |= Records(argv[i]);
  return status;
}

// Starts at 1 because the plain listing has no option word before its files.
int StreamsMain(int argc, char** argv) {
  int status = 0;
  for (int i = 1; i < argc; ++i) status |= Describe(argv[i]);
  return status;
}

// One row of the command table, which drives both the help text and the dispatch in main. The run
// function receives an argument list laid out like main's own, with the option word, if there is
// one, at index 1.
struct Option {
  const char* name;   // "--records"; null for the plain stream listing
  const char* usage;  // the arguments after the option
  const char* shows;  // one line: what the option shows
  int (*run)(int argc, char** argv);
};

// The nameless row must stay first, since main selects it as kOptions[0]. The other rows may be
// reordered freely; their order is that of the help text.
constexpr Option kOptions[] = {
    {nullptr, "FILE...", "the streams of each file: number, kind, size, name", StreamsMain},
    {"--open", "FILE...", "opens each file through the reader: type, release, preview size, version, identifier",
     InfoOpenMain},
    {"--tree", "FILE...",
     "a part's feature tree and geometry, or a product's components by depth with their placements (#-1: no "
     "component number), as a host reads them",
     InfoTreeMain},
    {"--records", "FILE...",
     "the geometry record table: CGM level, record counts by type, the curve and surface records by entity class",
     RecordsMain},
    {"--geometry", "FILE...", "the geometry records decoded, by type, and the bodies found", InfoGeometryMain},
    {"--brep", "[--ids] FILE...",
     "the B-rep map and each body's faces, edges and neighbours (with --ids, each cell's map node, name and colour "
     "source)",
     InfoBrepMain},
    {"--entities", "FILE...", "the curves and surfaces the part's groups give, by type, with the types not read yet",
     InfoEntitiesMain},
    {"--topology", "[--ids] FILE...", "each body's shells, faces, loops and edges (with --ids, their tags, ids and features)",
     InfoTopologyMain},
    {"--specs", "[--lang N] FILE...",
     "each feature container: header, object counts, root objects and type names; a part's stored feature tree "
     "(names in language N) and interpreted one; a product's structure as the product reader holds it (stamp, "
     "containers read, stored paths, load states, weld, scene and camera containers)",
     InfoSpecsMain},
    {"--load", "FILE...", "what loading the file as a part reads: containers, records, feature blocks",
     InfoLoadMain},
    {"--standards", "FILE...", "the standards container: layers, filters, standards", StandardsMain},
    {"--annotations", "FILE...", "the 3D annotation set: each annotation's type, name and text",
     InfoAnnotationsMain},
    {"--product-features", "FILE...", "a product's section planes, scenes, joint groups, cameras and constraints",
     InfoProductFeaturesMain},
    {"--materials", "FILE...", "the materials applied, with their aspects, or a library's families",
     InfoMaterialsMain},
    {"--knowledge", "FILE...", "parameters, design tables, publications and selection sets", InfoKnowledgeMain},
    {"--cgr", "FILE...", "the CGR data of a .cgr file or a part: header, blocks, container tree",
     catv5::tools::CgrInfoMain},
    {"--cgr-reps", "FILE...", "the CGR rep tree: kind, id, placement, colour of each rep", InfoCgrRepsMain},
    {"--cgr-bodies", "FILE...", "the CGR body tessellations: placement, colour and counts", InfoCgrBodiesMain},
    {"--cgr-annotations", "FILE...", "the CGR 3D annotations by view plane", InfoCgrAnnotationsMain},
    {"--names", "KEY [LANG]", "the display name of a feature name key in one or all languages (no file)",
     InfoNames},
};

void PrintHelp(std::ostream& out) {
  out << "usage: v5info [OPTION] FILE...\n\n";
  for (const Option& option : kOptions) {
    std::string left = std::string(option.name != nullptr ? option.name : "") +
                       (option.name != nullptr ? " " : "") + option.usage;
    // Pads the left part to 34 columns: "--cgr FILE..." has 13 characters and gets 21 spaces. A
    // left part of 34 or more gets a single space, and testing the size first keeps the unsigned
    // subtraction from wrapping.
    out << "  " << left << std::string(left.size() < 34 ? 34 - left.size() : 1, ' ') << option.shows << "\n";
  }
  out << "  --help                            this text\n\n"
         "A file that is not a V5 document is refused with its reason (no such file, a folder,\n"
         "empty, not a V5 file, a V5 file of a newer release). The exit status is 0 when every\n"
         "file was read, 1 when any was not, 2 for a wrong command line.\n";
}

// Matches the whole name exactly, with no abbreviations. The null name has to be skipped, as
// comparing a string with a null pointer is undefined. The pointer returned refers to the static
// table, so it stays valid for the whole run.
const Option* FindOption(const std::string& name) {
  for (const Option& option : kOptions) {
    if (option.name != nullptr && name == option.name) return &option;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintHelp(std::cerr);
    return 2;
  }
  const std::string first = argv[1];
  if (first == "--help" || first == "-h") {
    PrintHelp(std::cout);
    return 0;
  }
  // A first argument that does not begin with a dash, or is a lone "-", selects the plain listing
  // and is itself taken as a file.
  const Option* option = first.size() > 1 && first[0] == '-' ? FindOption(first) : &kOptions[0];
  if (option == nullptr) {
    std::cerr << "v5info: unknown option " << first << " (v5info --help lists them)\n";
    return 2;
  }
  // This option takes a key and a language instead of files, so it must leave before the file
  // check below, which would test them as paths.
  if (option->run == InfoNames) return InfoNames(argc, argv);
  // Every file is checked before the option reads it: a file that is not a V5
  // document is reported with its reason and left out; the status is then 1.
  std::vector<char*> kept(argv, argv + (option->name != nullptr ? 2 : 1));
  int status = 0;
  bool anyFile = false;
  for (int i = static_cast<int>(kept.size()); i < argc; ++i) {
    const std::string arg = argv[i];
    // Longer arguments beginning with "--" are passed on in place, unchecked. The one after
    // "--lang" goes with it, so that a language number is not tested as a file: "--specs --lang 2
    // a" checks only "a".
    if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      kept.push_back(argv[i]);
      if (arg == "--lang" && i + 1 < argc) kept.push_back(argv[++i]);
      continue;
    }
    // Set before the check, so a refused file still counts as given: the result is then status 1
    // with its reason, not the usage line with status 2.
    anyFile = true;
    if (const std::string problem = catv5::tools::FileProblem(argv[i]); !problem.empty()) {
      std::cerr << argv[i] << ": " << problem << "\n";
      status = 1;
      continue;
    }
    kept.push_back(argv[i]);
  }
  if (!anyFile) {
    std::cerr << "usage: v5info " << (option->name != nullptr ? std::string(option->name) + " " : "")
              << option->usage << "\n";
    return 2;
  }
  bool fileKept = false;
  for (std::size_t i = option->name != nullptr ? 2 : 1; i < kept.size(); ++i) {
    if (std::string(kept[i]).compare(0, 2, "--") != 0) fileKept = true;
  }
  if (!fileKept) return status;
  // Ends the list with a null pointer, as argv ends; the count passed on leaves it out, hence the
  // size minus one.
  kept.push_back(nullptr);
  // A refused file's 1 stands over the option's own status.
  const int ran = option->run(static_cast<int>(kept.size()) - 1, kept.data());
  return status != 0 ? status : ran;
}
