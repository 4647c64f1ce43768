// What the decoded structures of geometry records and cloud attributes own, in
// the shape the release functions walk. A decoder of a type that owns plain
// arrays puts them first in its structure, as null or malloc'ed pointers in the
// order of its type's row; the list-shaped parts follow the structures below.
#pragma once

#include <cstdint>

// Owned plain arrays at the start of a decoded structure.
template <int N>
struct CgmOwnedArrays {
  void* Arrays[N];
};

// B-spline surface (231): 9 arrays, then a list of (Count - FirstIndex - 1) arrays.
struct CgmSurfaceArrays {
  void* Arrays[9];
  std::int32_t Count;
  std::int32_t FirstIndex;
  void** List;
};

// Polynomial law (304): 5 arrays, then a list of arrays counted by the first
// count when it is set, else by the second.
struct CgmLawArrays {
  void* Arrays[5];
  std::int32_t FirstCount;
  std::int32_t SecondCount;
  void** List;
};

// Element attribute of a cloud element: present when the element's flags ask for it.
struct CgmElementAttribute {
  unsigned char Raw[4];
  std::uint8_t Value;
  char* Text;  // zero-terminated (malloc), or null
};

struct CgmElementEntry {
  std::int32_t Value;
  std::uint8_t Flags;
  CgmElementAttribute* Attribute;  // malloc, or null
};

// Cloud of points (401): 2 arrays, then the element entries.
struct CgmPointCloudArrays {
  void* Arrays[2];
  std::int32_t ElementCount;
  CgmElementEntry* Elements;
};

// Scan and grid (402, 403): the element entries.
struct CgmElementArrays {
  std::int32_t ElementCount;
  CgmElementEntry* Elements;
};

// A piece of a parameter map; a piece of kind 5 owns its two arrays.
struct CgmParamMapPiece {
  double Values[7];
  std::int32_t Count;
  double* First;
  double* Second;
};

// Parameter maps (191-193): the kinds and the pieces, Count each.
struct CgmParamMapArrays {
  std::int32_t Count;
  std::int32_t* Kinds;
  CgmParamMapPiece* Pieces;
};

// Expression tree node of an equation curve: kind 1 owns Values; kinds 3 and 11
// own their two operands; kind 4 owns Values and OperandCount operands.
struct CgmExpressionNode {
  double* Values;
  std::int32_t Kinds[2];
  void* Nodes[2];
  std::int32_t OperandCount;
  std::int32_t* OperandKinds;
  void** OperandNodes;
};

// Edge equation curve (155): two expression trees.
struct CgmEquationArrays {
  std::int32_t Kinds[2];
  void* Trees[2];
};

// Cloud attribute bindings, decoded by their kind.
struct CgmDisplayModes {
  std::int32_t Value;
  unsigned char Raw[8];
};

struct CgmCellAttributes {
  std::uint8_t HasText;  // the text is owned when set
  char* Text;
  std::uint8_t Enabled;
  std::uint8_t Colour[3];
};

struct CgmVectorsModes {
  unsigned char Raw[4];
  std::int32_t Value;
  float Scale;
  std::int32_t Values[2];
  double Doubles[2];
  char* Text;
  char* SecondText;
  std::int32_t IntegerCount;
  std::int32_t* Integers;
  std::int32_t DoubleCount;
  double* DoubleValues;
  std::int32_t Last;
  double LastDoubles[2];
};
