// v5info --cgr: for a .cgr file, and for the CGR data a CATPart holds in its
// "CATCGRCont" container, the release, byte order, data start, level number
// and header value, the block directory (name, size, segments) and the
// container tree.
#include "tools/v5info/InfoCgr.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrContainer.h"
#include "reader/documents/C5PartInside.h"

namespace {

// Compares only the last four characters, in upper case, so "a.cgr" and "a.CgR" match and
// "a.cgr.bak" does not. Paths under four characters leave first, because size() - 4 is unsigned
// and would wrap to a huge start position, making substr throw.
bool HasCgrExtension(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values,
  // which is undefined behaviour.
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == ".CGR";
}

// Prints a node before its children, one level deeper per call. A node without children is
// labelled as a stream.
void PrintTree(const CC5CGRContainer* node, int depth) {
  char* name = nullptr;
  CC5CGRContainer::GetName(node, &name);
  const int children = CC5CGRContainer::GetChildCount(node);
  // The %*s field pads an empty string to 2 * depth, so a node at depth 3 gets six spaces after
  // the fixed two.
  std::printf("  %*s%s  block %d%s\n", 2 * depth, "", name != nullptr ? name : "(no name)",
              CC5CGRContainer::GetBlockIndex(node), children > 0 ? "" : "  (stream)");
  for (int i = 0; i < children; ++i) {
    CC5CGRContainer* child = nullptr;
    CC5CGRContainer::GetChild(node, &child, i);
    if (child != nullptr) PrintTree(child, depth + 1);
  }
}

// Header, directory and tree are printed before the error test, so a file that failed part way
// still shows what was read. Returns 1 only for such a failure.
int Print(const char* path, const CC5Cgr& cgr) {
  std::printf("%s: CGR release %d, byte order %d (%s), data start %u, level %d, header value %g\n", path,
              cgr.GetRelease(), cgr.GetByteOrder(),
              cgr.GetByteOrder() == 0 ? "big-endian" : cgr.GetByteOrder() == 1 ? "little-endian" : "unknown",
              cgr.GetDataStart(), cgr.GetLevel(), static_cast<double>(cgr.GetHeaderValue()));
  if (cgr.GetMainStream() != nullptr)
    std::printf("main stream: %u bytes, read from %u\n", cgr.GetMainStream()->GetLength(),
                cgr.GetMainStream()->GetOffset());
  const int blocks = cgr.GetBlockCount();
  if (blocks > 0) {
    std::printf("block directory: %d entries\n", blocks);
    for (int i = 0; i < blocks; ++i) {
      // The name is released with free at the end of each pass, so an added continue or early
      // return has to free it too. The same index i selects the name, the stream record and the
      // directory record.
      char* name = cgr.CopyBlockName(i);
      const V5FileStreamEntry* s = cgr.GetStreamRecord(i);
      std::printf("%4d  %-7s  %10d  %3d segment%s  %s\n", i,
                  cgr.GetDirectoryRecord(i)->TagWord1 == 1 ? "storage" : "stream", s->Size, s->BlockCount,
                  s->BlockCount == 1 ? " " : "s", name != nullptr ? name : "?");
      std::free(name);
    }
  }
  if (cgr.GetRootContainer() != nullptr) {
    std::printf("container tree:\n");
    PrintTree(cgr.GetRootContainer(), 0);
  }
  // After a parse the error text holds the stream's last status text: a
  // failure is an open without main stream or a parse that set status -1.
  if (cgr.GetErrorText() != nullptr && (cgr.GetMainStream() == nullptr || cgr.GetStatus() == -1)) {
    std::printf("%s: error: %s\n", path, cgr.GetErrorText());
    return 1;
  }
  return 0;
}

int Describe(const char* path) {
  CC5PartInside part;
  // The extension alone picks the reader. A .cgr file without a CGR document is a failure, while a
  // part without one is a normal result with status 0.
  if (HasCgrExtension(path)) {
    part.ReadCgrFile(path);
    if (part.GetCgrDocument() == nullptr) {
      std::cerr << path << ": cannot be read as a CGR file\n";
      return 1;
    }
    return Print(path, *part.GetCgrDocument());
  }
  if (part.OpenPartFile(path) != 0) {
    std::cerr << path << ": cannot be opened as a V5 document\n";
    return 1;
  }
  std::printf("%s: document release %d, CGR data opened at release %d\n", path, part.GetFileRelease(),
              CC5CgrReleaseOfPart(part.GetFileRelease()));
  if (part.GetCgrDocument() == nullptr) {
    std::printf("%s: no CGR data (no \"CATCGRCont\" container, or only zero bytes in it)\n", path);
    return 0;
  }
  return Print(path, *part.GetCgrDocument());
}

}  // namespace

namespace catv5::tools {

int CgrInfoMain(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: v5info --cgr FILE...\n";
    return 2;
  }
  int status = 0;
  // OR-ing keeps an earlier failure: results 0, 1, 0 end as 1, and the remaining files are still
  // described.
  for (int i = 2; i < argc; ++i) status |= Describe(argv[i]);
  return status;
}

}  // namespace catv5::tools
