// What the entry functions and the manager need of the reader's product
// document, behind three functions: the product document itself is built with
// the product structure reader, and this file's .cpp is where it plugs in.
#pragma once

#include <string>
#include <vector>

#include "catv5/reader/CC5Object.h"

class CC5ReadOptions;

// Constructs the product document of the path (type 1, or -3 identified and
// written back) under the record's options (null: the process-wide ones) in
// the load mode. *failed is 1 when its reading failed (the constructor then
// stored 2100 by the keep-first rule), else 0. Never null.
CC5Object* CC5ConstructProductDocument(const char* path, int* type, const CC5ReadOptions* options, int mode,
                                       int* failed);
// Sets the product context's document-property mode (1: walking the structure
// lists component files without opening them).
void CC5SetProductDocPropertyMode(CC5Object* product, int mode);
// Appends the file paths under the product, walking sub-assemblies, each
// once (byte-identical texts are kept once).
void CC5CollectComponentPaths(CC5Object* product, std::vector<std::string>& list);
