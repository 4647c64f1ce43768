// Type codes and type names of knowledge objects. Files of release 23 and
// later give the type code through key rows that do not cover every family;
// an object whose code stays unknown is then typed by its late type name,
// looked up among its family's catalogue names.
#pragma once

class CC5SpecObject;

// Knowledge type codes of family 5.
inline constexpr int kCC5KnowInteger = 4;
inline constexpr int kCC5KnowString = 5;
inline constexpr int kCC5KnowMagnitude = 8;
inline constexpr int kCC5KnowRelationSet = 43;
inline constexpr int kCC5KnowBoolean = 44;
inline constexpr int kCC5KnowDesignTable = 173;
inline constexpr int kCC5KnowParameterSet = 177;
inline constexpr int kCC5KnowListType = 232;

// The object's type code, or the code of its late type name in its family's
// catalogue when the code is unknown; -1 when neither gives one.
int CC5KnowledgeTypeCode(const CC5SpecObject* o);
// The catalogue type name of that code; null when there is none.
const char* CC5KnowledgeTypeName(const CC5SpecObject* o);
// True for an object of that family and (knowledge) type code.
bool CC5IsKnowledgeType(const CC5SpecObject* o, int family, int code);
// True for a parameter set or a list (family 5), the groups whose members
// are parameters in turn.
bool CC5IsKnowledgeGroup(const CC5SpecObject* o);
