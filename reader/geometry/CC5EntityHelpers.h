// Helpers the reader's entity classes share inside the library: output
// clearing, pointer arrays, group and cloud makers, report features.
#pragma once

#include <cstdint>

class CC5Entity;
class CC5PartInside;
class CC5Group;

// Zeros the outputs asked for (null ones are skipped).
void CC5ClearOutputs(double* a, double* b, double* c);

// A new array (malloc) of n entity pointers, null when n < 0.
CC5Entity** AllocatePointerArray(int n);

// The group entity for a top-level record by its group kind (1 to 5), under
// the document with no owner; null for a missing record or another kind.
CC5Group* CC5CreateGroupForRecord(std::int32_t recordIndex, CC5PartInside* document);

class CC5Group;
class CC5MfBrpNode;
// The report feature of a wireframe element from its B-rep node: the node's
// number after its first four name characters matched against the
// "ReportName" of the members of the group's feature list (and of the
// members' own lists for set members of family 12 with either type code);
// a nameless node answers its first child's scope feature. 0 when none.
std::int32_t CC5FindReportFeatureOfNode(CC5PartInside* document, const CC5Group* group, const CC5MfBrpNode* node,
                                        int setCode, int otherSetCode);

// The colour of a point (default 243, 254, 177): 1 found in the CGR data or
// the feature behind the point's owner, 0 otherwise and when the options
// forbid graphic properties.
int CC5GetPointColor(const CC5Entity* point, int rgb[3], int* found);
// The "VPPoint" colour of that feature (default 255, 255, 255).
int CC5GetPointVisualColor(const CC5Entity* point, int rgb[3], int* found);

