// Deep copies of a host's annotations: the writer keeps its own copy of an
// annotation, never the host's pointer. A copy owns everything it points to,
// freshly allocated the way the annotation classes release it (strings and
// number arrays with malloc, object arrays with new[]).
//
// Arrays whose count is 0 or negative, or whose pointer is null, copy as
// empty (count 0, null): nothing is read past a count or through null. A
// leader's two coordinate arrays share one count, so the points copy only
// when both are there. Allocation failures throw std::bad_alloc and leak
// nothing.
#pragma once

#include <memory>

class K7RText;
class K7RTextProperties;
class K7RLeader;
class K7RViewSet;
class K7RToleranceDetails;
class K7RDrwDatumElement;
class K7RDrwDatumTarget;
class K7RDrwFlagNote;
class K7RDrwGeometricalTolerance;
class K7RDrwRoughness;
class K7RDrwText;

// A malloc'ed duplicate of text (freed with free); null for null.
char* DuplicateText(const char* text);

// Building blocks. Each replaces what the target holds by a copy of the
// source, releasing the target's previous contents; source and target may be
// the same.

// count entries, each with its symbol flag and a duplicate of its text (a
// missing text stays missing).
void CopyTexts(const K7RText* source, int count, K7RText*& target, int& targetCount);

// Every field, the font name duplicated.
void CopyTextProperties(const K7RTextProperties& source, K7RTextProperties& target);

// count leaders with their point arrays and nested leaders. Nesting deeper
// than 32 levels, or more than about a million leaders in all, copies as no
// nested leaders, so a host's cyclic list cannot exhaust the stack.
void CopyLeaders(const K7RLeader* source, int count, K7RLeader*& target, int& targetCount);

// The placement values and, with withLeaders, the leaders; without, the
// target has no leaders.
void CopyViewSet(const K7RViewSet& source, K7RViewSet& target, bool withLeaders = true);

// The tolerance type, the value texts and the three reference text arrays.
void CopyToleranceDetails(const K7RToleranceDetails& source, K7RToleranceDetails& target);

// The six annotations, each a new object equal to its source and independent
// of it.
std::unique_ptr<K7RDrwDatumElement> CopyDrwDatumElement(const K7RDrwDatumElement& source);
std::unique_ptr<K7RDrwDatumTarget> CopyDrwDatumTarget(const K7RDrwDatumTarget& source);
// All 49 link slots are copied; the link count is kept within 0..49.
std::unique_ptr<K7RDrwFlagNote> CopyDrwFlagNote(const K7RDrwFlagNote& source);
std::unique_ptr<K7RDrwGeometricalTolerance> CopyDrwGeometricalTolerance(
    const K7RDrwGeometricalTolerance& source);
std::unique_ptr<K7RDrwRoughness> CopyDrwRoughness(const K7RDrwRoughness& source);
std::unique_ptr<K7RDrwText> CopyDrwText(const K7RDrwText& source);
