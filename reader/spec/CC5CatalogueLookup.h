// A type descriptor whose catalogue identifier is all zeros names its
// catalogue through the property stream of the document being read, under
// the descriptor's type reference number. The documents that load feature
// containers answer that lookup while they load; without an answer such
// objects keep family 37.
#pragma once

// The 17-byte catalogue identifier recorded for the number, or null.
using CC5CatalogueLookup = const unsigned char* (*)(void* document, int referenceNumber);

// Installs the lookup for what this thread parses while the scope lives; the
// one before comes back when it ends.
class CC5CatalogueLookupScope {
 public:
  CC5CatalogueLookupScope(CC5CatalogueLookup lookup, void* document);
  ~CC5CatalogueLookupScope();
  CC5CatalogueLookupScope(const CC5CatalogueLookupScope&) = delete;
  CC5CatalogueLookupScope& operator=(const CC5CatalogueLookupScope&) = delete;

 private:
  CC5CatalogueLookup m_previous;
  void* m_previousDocument;
};

// The installed lookup's answer for the number, or null without one.
const unsigned char* CC5LookupCatalogue(int referenceNumber);
