// The surfacic record of one tessellated body in the scene data of a CGR file:
// vertices, quantised normals, faces with their index lists and colours,
// edges and the material, staged in the document's temporary stream because
// its length comes first.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class CBodyCGR;
class CCatiaV5File;

// The two places a body record stands: a node of the representation tree, or
// a body of the flat visual list.
enum class CgrBodyForm { TreeNode, VisualList };

// The vertex index width of a body of n vertex floats: 1, 2 or 3 bytes.
int CgrIndexWidth(std::int64_t vertexFloats);
// The normal component quantised to 16 bits: the value divided by 1/32767,
// truncated toward zero.
std::uint16_t CgrQuantise(float component);

// Writes the body's record at the output position: the lead (the sharing
// prefix of a tree node; the bag wrapper of a list body from release index 4),
// the tag, the length and the record, whose length is counted in a first pass
// so that it goes to the output directly. `staging` must name a stream (a
// document without one refuses the body) but holds nothing of the record.
// From release index 4 the body's detail block goes to the document's
// surfacic buffer. The bytes written to the output, or -1 when a write failed.
std::int64_t WriteCgrBodyRecord(CCatiaV5File& document, CBodyCGR& body, CgrBodyForm form, std::FILE* staging);
