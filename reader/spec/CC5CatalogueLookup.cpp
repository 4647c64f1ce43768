/*
 * Holds the current lookup and its document per thread, so nested scopes must end in reverse
 * order: each destructor puts back the pair that its constructor found in place.
 */
#include "reader/spec/CC5CatalogueLookup.h"

namespace {

thread_local CC5CatalogueLookup t_lookup = nullptr;
thread_local void* t_document = nullptr;

}  // namespace

CC5CatalogueLookupScope::CC5CatalogueLookupScope(CC5CatalogueLookup lookup, void* document)
    : m_previous(t_lookup), m_previousDocument(t_document) {
  t_lookup = lookup;
  t_document = document;
}

CC5CatalogueLookupScope::~CC5CatalogueLookupScope() {
  t_lookup = m_previous;
  t_document = m_previousDocument;
}

const unsigned char* CC5LookupCatalogue(int referenceNumber) {
  return t_lookup != nullptr ? t_lookup(t_document, referenceNumber) : nullptr;
}
