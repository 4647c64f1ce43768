/*
 * Makes deep copies of tessellation input, so that the arrays behind its pointers need not outlive
 * the call. Body, face and edge arrays become vectors, while texture data and the points of
 * graphic primitives become heap blocks held by the copy. CopyBodyTess drives the face, edge and
 * material copiers; annotations and view planes go through the primitive and point copiers. A
 * positive count with a null array is refused by false or a null result, and a failed allocation
 * throws. A refused copy into a caller's object can be partly filled and should be discarded.
 */
#include "cgr/TessellationCopy.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "catv5/K7RTessellation.h"
#include "cgr/BodyCGR.h"
#include "core/data/AnnotationDeepCopy.h"
#include "core/platform/Platform.h"

namespace {

constexpr const char* kDefaultFont = "Monos.pfb";

// count values of source into target, with spare zero values after them; a
// count of 0 or below copies nothing. False for a positive count without values.
template <typename T>
bool CopyValues(const T* source, std::int64_t count, std::vector<T>& target, std::size_t spare = 0) {
  // Cleared before the checks, so a refused or empty copy never leaves values of an earlier one.
  target.clear();
  if (count <= 0) return true;
  if (source == nullptr) return false;
  // Room for the spare values is reserved too, so neither assign nor resize moves the buffer;
  // otherwise the advice below would be given for memory that is then dropped.
  target.reserve(static_cast<std::size_t>(count) + spare);
  // Advised before the first touch: a large copy then faults in huge pages.
  catv5::platform::AdviseHugePages(target.data(), target.capacity() * sizeof(T));
  target.assign(source, source + count);
  // The spare values count in size(): six values with one spare give a vector of 7.
  target.resize(target.size() + spare, T{});
  return true;
}

// Strips or fans: the lengths of count runs and as many indices as they add
// up to. A negative length has no meaning and is refused.
bool CopyRuns(int count, const int* lengths, const int* indices, std::int32_t& targetCount,
              std::vector<std::int32_t>& targetLengths, std::vector<std::int32_t>& targetIndices) {
  // The count stays 0 until lengths and indices are both in place, so a refusal never leaves a
  // count that promises runs.
  targetCount = 0;
  targetLengths.clear();
  targetIndices.clear();
  if (count <= 0) return true;
  if (!CopyValues(lengths, count, targetLengths)) return false;
  // The lengths decide how many indices are read from the source: lengths 4 and 3 mean 7 indices.
  // The sum is kept in 64 bits because many int lengths can exceed an int.
  std::int64_t total = 0;
  for (std::int32_t length : targetLengths) {
    if (length < 0) return false;
    total += length;
  }
  // When all lengths are 0 the total is 0, and a null index pointer is then accepted.
  if (!CopyValues(indices, total, targetIndices)) return false;
  targetCount = count;
  return true;
}

// A malloc'ed copy of count points of two floats each (count above 0).
float* CopyPoints(const float* points, int count) {
  // Widened before the multiplication, so that doubling a large count cannot overflow an int.
  const std::size_t values = 2 * static_cast<std::size_t>(count);
  // Has to come from malloc, since CopyPointArray releases such a block with std::free.
  auto* copy = static_cast<float*>(std::malloc(values * sizeof(float)));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, points, values * sizeof(float));
  return copy;
}

// Copies the three colour fields alone; kind is not carried over and stays as the target was
// constructed.
void CopyColour(const K7RCGRGraphicPrimitive& source, K7RCGRGraphicPrimitive& target) {
  target.red = source.red;
  target.green = source.green;
  target.blue = source.blue;
}

// Replaces target's points by a copy of source's; the count is kept as given
// when it is 0 or below (no points then).
bool CopyPointArray(const float* points, int count, float*& target, int& targetCount) {
  // The old block goes before the new points are read, so points must not be target's own array.
  // The target pointer must be null or come from malloc.
  std::free(target);
  target = nullptr;
  targetCount = count;
  if (count <= 0) return true;
  if (points == nullptr) {
    // Without points the count falls back to 0, so count and pointer still agree after the
    // refusal.
    targetCount = 0;
    return false;
  }
  target = CopyPoints(points, count);
  return true;
}

// Fills a polyline that already exists inside a view plane or a leader; CopyPointKind is the
// counterpart that makes a new object.
bool FillPolyLine(const K7RCGR2DPolyLine& source, K7RCGR2DPolyLine& target) {
  CopyColour(source, target);
  target.lineType = source.lineType;
  return CopyPointArray(source.points, source.pointCount, target.points, target.pointCount);
}

// A copy through the class's own copy constructor, when the object is of that class.
template <typename T>
std::unique_ptr<K7RCGRGraphicPrimitive> CopyValueKind(const K7RCGRGraphicPrimitive& source) {
  // The kind number alone is not relied on: an object whose class differs from what its kind says
  // gives null, and the caller refuses it.
  const auto* typed = dynamic_cast<const T*>(&source);
  if (typed == nullptr) return nullptr;
  return std::make_unique<T>(*typed);
}

// For the primitives that hold their points through a raw pointer: the object is built empty and
// given its own block, so that two objects never share one.
template <typename T>
std::unique_ptr<K7RCGRGraphicPrimitive> CopyPointKind(const K7RCGRGraphicPrimitive& source) {
  const auto* typed = dynamic_cast<const T*>(&source);
  if (typed == nullptr) return nullptr;
  auto copy = std::make_unique<T>();
  CopyColour(*typed, *copy);
  // A compile-time test, so that the line is dropped for polygons and they need no lineType
  // member.
  if constexpr (std::is_same_v<T, K7RCGR2DPolyLine>) copy->lineType = typed->lineType;
  // On refusal the unique_ptr destroys the partly filled copy on the way out.
  if (!CopyPointArray(typed->points, typed->pointCount, copy->points, copy->pointCount)) return nullptr;
  return copy;
}

std::unique_ptr<K7RCGRGraphicPrimitive> CopyText(const K7RCGRGraphicPrimitive& source) {
  const auto* typed = dynamic_cast<const K7RCGR2DGeometricText*>(&source);
  if (typed == nullptr) return nullptr;
  auto copy = std::make_unique<K7RCGR2DGeometricText>();
  CopyColour(*typed, *copy);
  copy->positionX = typed->positionX;
  copy->positionY = typed->positionY;
  std::copy(std::begin(typed->frame), std::end(typed->frame), copy->frame);
  copy->characterHeight = typed->characterHeight;
  std::copy(std::begin(typed->furtherValues), std::end(typed->furtherValues), copy->furtherValues);
  copy->lastValue = typed->lastValue;
  // A text without a font name gets the default one, so the copy does not depend on the source
  // having a font.
  copy->fontName = DuplicateText(typed->fontName != nullptr ? typed->fontName : kDefaultFont);
  copy->text = DuplicateText(typed->text);
  return copy;
}

// A primitive array (malloc'ed pointers) of count copies. The array and its
// count are stored before the entries are made, so the owner's destructor
// releases whatever was made should one entry be refused.
bool CopyPrimitiveArray(K7RCGRGraphicPrimitive* const* source, int count, K7RCGRGraphicPrimitive**& target,
                        int& targetCount) {
  // A count of 0 or below is kept as given, and the target pointer is left untouched.
  targetCount = count;
  if (count <= 0) return true;
  targetCount = 0;
  if (source == nullptr) return false;
  // Zeroed memory, so that entries behind a refused one are null pointers and not garbage when the
  // owner releases the array.
  auto* array = static_cast<K7RCGRGraphicPrimitive**>(std::calloc(static_cast<std::size_t>(count), sizeof(K7RCGRGraphicPrimitive*)));
  if (array == nullptr) throw std::bad_alloc();
  target = array;
  targetCount = count;
  for (int i = 0; i < count; ++i) {
    // One missing or unknown entry refuses the whole array; entries are not skipped, which would
    // shift the ones behind them.
    if (source[i] == nullptr) return false;
    std::unique_ptr<K7RCGRGraphicPrimitive> copy = CopyCGRGraphicPrimitive(*source[i]);
    if (copy == nullptr) return false;
    // Ownership passes to the raw array here; until then the unique_ptr holds the entry.
    array[i] = copy.release();
  }
  return true;
}

}  // namespace

// An edge holds its points either as indices or as coordinates. Both vectors are cleared and one
// is filled: 5 points give 5 indices, or 15 coordinates and a spare zero, 16 values in all.
bool CopyEdgeTess(const K7REdgeTess& source, EdgeTessRecord& target) {
  target.coordinates.clear();
  target.pointIndices.clear();
  target.pointCount = std::max(source.pointCount, 0);
  target.indexed = source.indexed != 0 ? 1 : 0;
  if (target.indexed) return CopyValues(source.pointIndices, target.pointCount, target.pointIndices);
  return CopyValues(source.coordinates, 3 * static_cast<std::int64_t>(target.pointCount), target.coordinates, 1);
}

bool CopyFaceTess(const K7RFaceTess& source, FaceTessRecord& target) {
  target.kind = 1;
  target.planar = source.planar;
  std::copy(std::begin(source.boxDimension), std::end(source.boxDimension), target.boxDimension);
  std::copy(std::begin(source.boxCenter), std::end(source.boxCenter), target.boxCentre);
  target.boundingSphere = source.boundingSphere;
  const float defaultNormal[3] = {1.0f, 0.0f, 0.0f};
  // The source normal is used for planar faces only; the others get the fixed direction 1, 0, 0.
  const float* normal = source.planar != 0 ? source.normal : defaultNormal;
  std::copy(normal, normal + 3, target.normal);
  // Transparency is turned round into opacity: 0 becomes 255 and 200 becomes 55. The colours
  // follow as blue, green, red.
  target.colour[0] = static_cast<std::uint8_t>(255 - source.transparency);
  target.colour[1] = source.blue;
  target.colour[2] = source.green;
  target.colour[3] = source.red;
  // Negative ids and counts become 0 here, so code that reads the record need not test for them.
  target.faceId = std::max(source.faceId, 0);
  target.triangleCount = std::max(source.triangleCount, 0);
  // Three values per triangle, so 12 triangles copy 36; the product is formed in 64 bits.
  if (!CopyValues(source.triangles, 3 * static_cast<std::int64_t>(target.triangleCount), target.triangles)) {
    return false;
  }
  // Strips come first, and a refusal there means the fans are not copied at all.
  return CopyRuns(source.stripCount, source.stripLengths, source.stripIndices, target.stripCount,
                  target.stripLengths, target.stripIndices) &&
         CopyRuns(source.fanCount, source.fanLengths, source.fanIndices, target.fanCount, target.fanLengths,
                  target.fanIndices);
}

bool CopyCGRMaterial(const K7RCGRMaterial& source, K7RCGRMaterial& target) {
  // Needed because the target's pixels and path are freed below before the source's are read; a
  // material copied onto itself would lose its texture.
  if (&source == &target) return true;
  // Taking arrays by reference makes the compiler check the lengths: a field of three floats
  // cannot be passed to copy4.
  auto copy3 = [](const float (&from)[3], float (&to)[3]) { std::copy(std::begin(from), std::end(from), to); };
  auto copy4 = [](const float (&from)[4], float (&to)[4]) { std::copy(std::begin(from), std::end(from), to); };
  copy3(source.ambient, target.ambient);
  copy3(source.diffuse, target.diffuse);
  copy3(source.specular, target.specular);
  copy3(source.blend, target.blend);
  copy4(source.texturePlaneS, target.texturePlaneS);
  copy4(source.texturePlaneT, target.texturePlaneT);
  copy4(source.texturePlaneR, target.texturePlaneR);
  copy4(source.texturePlaneQ, target.texturePlaneQ);
  target.specularExponent = source.specularExponent;
  target.ambientCoefficient = source.ambientCoefficient;
  target.diffuseCoefficient = source.diffuseCoefficient;
  target.specularCoefficient = source.specularCoefficient;
  target.transparencyCoefficient = source.transparencyCoefficient;
  target.reflectivityCoefficient = source.reflectivityCoefficient;
  std::copy(std::begin(source.furtherValues), std::end(source.furtherValues), target.furtherValues);
  target.textureFlag = source.textureFlag;

  K7RCGRTexture& texture = target.texture;
  // The target's old blocks are released with free, so they must be null or come from malloc.
  // Pointers and sizes are reset at once, which leaves an empty texture if the copy ends early.
  std::free(texture.pixels);
  texture.pixels = nullptr;
  std::free(texture.pathName);
  texture.pathName = nullptr;
  texture.first = texture.sizeX = texture.sizeY = texture.pixelLength = texture.pixelSizeX = texture.pixelSizeY = 0;
  // With flag 0 the source's texture fields are not looked at, and the target keeps the empty
  // texture.
  if (source.textureFlag == 0) return true;
  const K7RCGRTexture& from = source.texture;
  if (from.pixelLength > 0) {
    if (from.pixels == nullptr) return false;
    const auto length = static_cast<std::size_t>(from.pixelLength);
    // One byte more than the pixels, set to 0 below; pixelLength does not count it.
    texture.pixels = static_cast<unsigned char*>(std::malloc(length + 1));
    if (texture.pixels == nullptr) throw std::bad_alloc();
    std::memcpy(texture.pixels, from.pixels, length);
    texture.pixels[length] = 0;
  }
  texture.first = from.first;
  texture.sizeX = from.sizeX;
  texture.sizeY = from.sizeY;
  // Carried over as given, even when it is 0 or below and no pixels were copied; WriteCgrMaterial
  // writes such a length as 0.
  texture.pixelLength = from.pixelLength;
  texture.pixelSizeX = from.pixelSizeX;
  texture.pixelSizeY = from.pixelSizeY;
  texture.pathName = DuplicateText(from.pathName);
  return true;
}

bool CopyBodyTess(const K7RBodyTess& source, CBodyCGR& target) {
  // Faces and edges are appended further down, so the body is released before it is filled again.
  target.Release();
  // Counts floats, not points: four vertices have a vertexCount of 12, and that many values are
  // copied.
  target.vertexCount = std::max(source.vertexCount, 0);
  if (!CopyValues(source.vertices, target.vertexCount, target.vertices)) return false;
  target.normalCount = std::max(source.normalCount, 0);
  if (!CopyValues(source.normals, target.normalCount, target.normals)) return false;

  if (source.faceCount > 0) {
    if (source.faces == nullptr) return false;
    target.faces.reserve(static_cast<std::size_t>(source.faceCount));
    for (int i = 0; i < source.faceCount; ++i) {
      // Held locally until its copy succeeds, so a refused face never enters the body. The edges
      // below are handled the same way.
      auto face = std::make_unique<FaceTessRecord>();
      if (!CopyFaceTess(source.faces[i], *face)) return false;
      target.faces.push_back(std::move(face));
    }
  }
  if (source.edgeCount > 0) {
    if (source.edges == nullptr) return false;
    target.edges.reserve(static_cast<std::size_t>(source.edgeCount));
    for (int i = 0; i < source.edgeCount; ++i) {
      auto edge = std::make_unique<EdgeTessRecord>();
      if (!CopyEdgeTess(source.edges[i], *edge)) return false;
      target.edges.push_back(std::move(edge));
    }
  }

  target.boundingSphere = source.boundingSphere;
  // Stored even when it lies outside 1 to 3, in which case no coordinates are copied.
  target.textureDimension = source.textureDimension;
  if (source.textureDimension >= 1 && source.textureDimension <= 3) {
    // One set of coordinates per vertex: a vertexCount of 12 with dimension 2 gives 4 * 2 = 8
    // values.
    const std::int64_t values = static_cast<std::int64_t>(target.vertexCount / 3) * source.textureDimension;
    if (!CopyValues(source.textureCoordinates, values, target.textureCoordinates)) return false;
  }
  target.materialFlag = source.materialFlag;
  // The material is read for flag 1 alone; with another flag the source's material is ignored and
  // the copy still succeeds.
  if (source.materialFlag == 1 && !CopyCGRMaterial(source.material, target.material)) return false;
  return true;
}

// The kind picks the class to try, and the helper then checks the object against it. Kinds 0 and 3
// own points and kind 5 owns strings, so these are rebuilt field by field; the rest use their copy
// constructors. An unknown kind gives null, which makes CopyPrimitiveArray refuse its array.
std::unique_ptr<K7RCGRGraphicPrimitive> CopyCGRGraphicPrimitive(const K7RCGRGraphicPrimitive& source) {
  switch (source.kind) {
    case 0: return CopyPointKind<K7RCGR2DPolyLine>(source);
    case 1: return CopyValueKind<K7RCGR2DArcCircle>(source);
    case 2: return CopyValueKind<K7RCGR2DArcEllipse>(source);
    case 3: return CopyPointKind<K7RCGR2DPolygon>(source);
    case 4: return CopyValueKind<K7RCGR2DRectangle>(source);
    case 5: return CopyText(source);
    case 6: return CopyValueKind<K7RCGRArrowSymbol>(source);
    default: return nullptr;
  }
}

std::unique_ptr<K7RCGRViewPlane> CopyCGRViewPlane(const K7RCGRViewPlane& source) {
  auto copy = std::make_unique<K7RCGRViewPlane>();
  std::copy(std::begin(source.firstTransformation), std::end(source.firstTransformation), copy->firstTransformation);
  std::copy(std::begin(source.secondTransformation), std::end(source.secondTransformation),
            copy->secondTransformation);
  copy->axisLinesFlag = source.axisLinesFlag;
  copy->viewFrameFlag = source.viewFrameFlag;
  for (int i = 0; i < 3; ++i) {
    if (!FillPolyLine(source.axisLines[i], copy->axisLines[i])) return nullptr;
    // One axis line without points switches the flag off for all three: point counts 2, 0, 2 with
    // flag 1 give flag 0. This must follow the assignment of the flag above. The loop goes on, so
    // the other lines and arrows are still copied.
    if (source.axisLines[i].pointCount <= 0) copy->axisLinesFlag = 0;
    copy->arrows[i] = source.arrows[i];
  }
  copy->frameRectangle = source.frameRectangle;
  copy->boundingSphere = source.boundingSphere;
  return copy;
}

std::unique_ptr<K7RCGRAnnotation> CopyCGRAnnotation(const K7RCGRAnnotation& source) {
  auto copy = std::make_unique<K7RCGRAnnotation>();
  copy->annotationType = source.annotationType;
  std::copy(std::begin(source.transformation), std::end(source.transformation), copy->transformation);
  copy->boundingSphere = source.boundingSphere;
  copy->viewPlaneId = source.viewPlaneId;
  // If an entry is refused, the annotation goes out of scope with the entries made so far, and its
  // destructor releases them.
  if (!CopyPrimitiveArray(source.primitives, source.primitiveCount, copy->primitives, copy->primitiveCount)) {
    return nullptr;
  }
  // Keeps a count of 0 or below as given; for a positive one CopyPrimitiveArray sets the count
  // again to match the array it made.
  copy->frame.shapeCount = source.frame.shapeCount;
  if (source.frame.shapeCount > 0 &&
      !CopyPrimitiveArray(source.frame.shapes, source.frame.shapeCount, copy->frame.shapes, copy->frame.shapeCount)) {
    return nullptr;
  }
  copy->leaderCount = source.leaderCount;
  if (source.leaderCount > 0) {
    // Held at 0 until the array exists, so that neither the null return nor a throwing new leaves
    // a count without leaders.
    copy->leaderCount = 0;
    if (source.leaders == nullptr) return nullptr;
    // Uses new[] and not calloc, because FillPolyLine frees the line's old points and therefore
    // needs constructed objects.
    copy->leaders = new K7RCGRLeader[static_cast<std::size_t>(source.leaderCount)];
    copy->leaderCount = source.leaderCount;
    for (int i = 0; i < source.leaderCount; ++i) {
      if (!FillPolyLine(source.leaders[i].line, copy->leaders[i].line)) return nullptr;
      copy->leaders[i].arrow = source.leaders[i].arrow;
    }
  }
  return copy;
}
