// What a part document keeps of its loaded containers beside the feature
// block table: the B-rep map block with the stream it reads and the bytes of
// that stream, and the standards block. The loaders the file layer calls for
// "CATMFBRP" and "CATStdCont" fill them.
#pragma once

#include "reader/documents/CC5BlockHolder.h"
#include "reader/geomlib/CC5MfBrpStream.h"

class CC5MfBrpBlock;
class CC5PartInside;
class CC5PartStandards;
struct V5FileContext;

// Last error of a B-rep map that does not read.
inline constexpr int kCC5BrepMapUnreadable = 1101;

struct CC5BrepHolder {
  CC5BlockHolder blocks;                  // the 13-slot feature block table first
  CC5MfBrpBlock* brepBlock = nullptr;     // owned
  CC5MfBrpStream brepStream;
  unsigned char* brepBytes = nullptr;     // the "CATMFBRP" bytes the stream reads (malloc, owned)
  CC5PartStandards* standards = nullptr;  // owned; the "CATStdCont" block
};

// A new empty B-rep map block into out (null without memory).
void CC5CreateMfBrpBlock(CC5MfBrpBlock** out);
// Deletes the block when there is one and clears the pointer.
void CC5DeleteMfBrpBlock(CC5MfBrpBlock** block);
// Deletes the standards block when there is one and clears the pointer.
void CC5DeleteStdBlock(CC5PartStandards** block);

// Reads the part's B-rep map from "CATMFBRP" bytes: nothing while the last
// error is 2002 (a feature container did not parse) or once the map is read;
// otherwise the stream is pointed at the bytes, the block gets the document's
// level (release code - 2) and reads; a reader exception becomes last error
// 1101, the block keeping what it read. The word is not used.
void CC5LoadMfBrpBlock(const unsigned char* data, int size, int word, V5FileContext* context,
                       CC5PartInside* document);
// Reads a "CATStdCont" container into the part's standards block, made on the
// first container: layers and filters, and with ReadAnnotations the standard
// values. A second container reads into the same block.
void CC5LoadStdBlock(const unsigned char* data, int size, V5FileContext* context, CC5PartInside* document);
