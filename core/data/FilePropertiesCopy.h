// Deep copy of a host's file properties, which the writer keeps after the call.
#pragma once

#include <memory>

class K7RFileProperties;

// A new record with malloc'ed copies of the five texts, the source and every
// added property (a missing text value becomes the empty text); no material
// holder. With dropEmptyTexts an empty text is left out like a missing one.
// Allocation failures throw std::bad_alloc; what was copied is released with
// the record.
std::unique_ptr<K7RFileProperties> CopyFilePropertiesRecord(const K7RFileProperties& source, bool dropEmptyTexts);
