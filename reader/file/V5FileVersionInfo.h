// What a V5 document says of itself without being loaded: the version texts
// of its property sets and the identifier of its root container.
#pragma once

struct V5FileContext;

// Empties the context (options reset), binds the path and reads the version
// information of its property sets: 0; 2 for a scene-graph file (nothing
// read); -1 when the file or its "CATIA1" table cannot be read or the property
// sets are malformed. The outs are cleared first; the texts are new buffers
// (malloc) the caller frees. The context is freed before returning.
int V5FileReadVersionInfo(const char* path, char** version, char** buildDate, int* documentValue, char** minimalVersion,
                          V5FileContext* context);
// Reads the property-set stream of a bound context: 0, or -1 on a short field;
// 0 with nothing when the context has no property-set stream, and (with the
// open-failure message) when the file cannot be opened. Sets SwapBytes from the
// stream's order byte.
int V5FileReadPropertySets(char** version, char** buildDate, int* documentValue, char** minimalVersion,
                           V5FileContext* context);
// The identifier item of the root container ("CATProdCont", or for a part
// "CATPrtCont"): its length (16) with a new copy (malloc); 0 when a product has
// no root container record; -1 when the document does not open or a part's root
// record has no identifier; -2 when the document is neither part nor product or
// its document property cannot be walked; -3 for a release below 6 or
// unrecognised, or a container record without name. The context is freed.
int V5FileGetContainerInfo(const char* path, unsigned char** identifier, V5FileContext* context);

// A new copy (malloc) of the text between the end of the first opening tag and
// the first closing tag after it; null when a tag is missing or nothing lies
// between.
char* V5FileExtractBetween(const char* text, const char* openingTag, const char* closingTag);
// Reverse the value in place when the flag is 0.
void V5FileSwap32IfFlagClear(unsigned int* value, int flag);
void V5FileSwap16IfFlagClear(unsigned short* value, int flag);
