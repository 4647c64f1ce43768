// Shared by the entry functions and the manager's document operations.
#pragma once

class CC5Entity;
class CC5PartInside;

// The entity type code of an axis system.
inline constexpr int kCC5AxisSystemType = 9;

// Whether the file opens for reading ("rb", UTF-8 aware); it is closed again.
bool CC5FileOpensForReading(const char* path);
// The index of the body tool that owns the entity's body in the document, or
// -1; *noBody is set when the entity is an axis system whose record has no body.
int CC5ResolveEntityIn(CC5Entity* entity, CC5PartInside* document, bool* noBody);
