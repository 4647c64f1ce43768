// Shared by the entry functions and the manager's document operations.
#pragma once

class CC5Entity;
class CC5PartInside;
struct V5FileContext;

// The entity type code of an axis system.
inline constexpr int kCC5AxisSystemType = 9;

// Whether the file opens for reading ("rb", UTF-8 aware); it is closed again.
bool CC5FileOpensForReading(const char* path);
// The same check made by binding the path to the context (initialised here),
// so that the document's open goes on with that one open of the file: true
// with the context bound; false with it freed when the file does not open.
bool CC5BindForReading(const char* path, V5FileContext* context);
// Closes a binding at the end of a scope (nothing once a document took it over).
struct CC5BindingGuard {
  V5FileContext* context;
  ~CC5BindingGuard();
};
// The index of the body tool that owns the entity's body in the document, or
// -1; *noBody is set when the entity is an axis system whose record has no body.
int CC5ResolveEntityIn(CC5Entity* entity, CC5PartInside* document, bool* noBody);
