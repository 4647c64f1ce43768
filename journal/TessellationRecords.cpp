// Journal records of CGR documents and tessellations: representation
// instances and collections, bounding spheres, visualisation, transforms,
// curve, wire and body tessellations, CGR materials, and the pixel side file.
#include <cstdint>
#include <cstdio>
#include <string>

#include "catv5/K7RTessellation.h"
#include "core/document/CatiaV5File.h"
#include "journal/JournalFormat.h"
#include "journal/LogFile.h"
#include "journal/RecordHelpers.h"

using namespace catv5::journal;

namespace {

// "<tag>" values as "%f" joined by "," "</tag>".
void AppendFloatListElement(std::string& out, const char* tag, const float* values, int count) {
  // The qualification is needed: the helper of the same name in this namespace hides the imported
  // one and takes four arguments, so a plain call with three would not compile.
  catv5::journal::AppendFloatListElement(out, tag, Values(values, count));
}

void AppendIntListElement(std::string& out, const char* tag, const int* values, int count) {
  OpenTag(out, tag);
  // A null array or a count below 1 reaches the list writer as an empty view, and the tags around
  // it are written all the same.
  AppendIntList(out, Values(values, count));
  CloseTag(out, tag);
}

// Three colour bytes in storage order ("%u" and "%d" agree on bytes).
void AppendColourElement(std::string& out, unsigned char red, unsigned char green, unsigned char blue) {
  // Widening the bytes to int makes them print as numbers from 0 to 255 rather than as characters,
  // and lets them share the list writer.
  const int values[] = {red, green, blue};
  OpenTag(out, "Color");
  AppendIntList(out, values);
  CloseTag(out, "Color");
}

// "<tag>" "<Radius>" r "</Radius>" "<X>" … "<Z>" z "</Z>" "</tag>", "%f".
void AppendSphere(std::string& out, const char* tag, const K7RBoundingSphere& sphere) {
  OpenTag(out, tag);
  AppendFloatElement(out, "Radius", sphere.radius);
  AppendFloatElement(out, "X", sphere.centerX);
  AppendFloatElement(out, "Y", sphere.centerY);
  AppendFloatElement(out, "Z", sphere.centerZ);
  CloseTag(out, tag);
}

// The three coordinates of `count` points; the product is taken in 64 bits.
int CoordinateCount(int pointCount) {
  // 4 points give 12. 715827882 points give 2147483646, which still fits an int; one point more
  // gives 2147483649, which becomes 0, so that the list is written empty instead of being read
  // with a wrapped count.
  const std::int64_t count = 3 * static_cast<std::int64_t>(pointCount);
  return count > INT32_MAX ? 0 : static_cast<int>(count);
}

// Index total of strips or fans: the lengths added up (negative lengths add nothing).
int IndexTotal(const int* lengths, int count) {
  // Lengths 5, 0, -2 and 4 total 9. The result is the number of entries read from the index array,
  // so that array must hold at least as many; a total too large for an int becomes 0 and nothing
  // is read.
  std::int64_t total = 0;
  for (int length : Values(lengths, count)) {
    if (length > 0) total += length;
  }
  return total > INT32_MAX ? 0 : static_cast<int>(total);
}

// Strips or fans of a face, directly after their count.
void AppendRuns(std::string& out, int count, const int* lengths, const int* indices, const char* lengthTag,
                const char* indexTag) {
  // Without the lengths the size of the index array cannot be known, so neither element is
  // written.
  if (count < 1 || lengths == nullptr) return;
  AppendIntListElement(out, lengthTag, lengths, count);
  // Two strips of lengths 4 and 3 have their indices in one run of 7. A missing index array drops
  // this element only; the lengths stay in the record.
  if (indices != nullptr) AppendIntListElement(out, indexTag, indices, IndexTotal(lengths, count));
}

void AppendFaceDetails(std::string& out, const K7RFaceTess& face) {
  OpenTag(out, "FaceDetails");
  AppendWordElement(out, "IsPlanar", YesNoWord(face.planar));
  AppendFloatListElement(out, "BoxDimension", face.boxDimension, 3);
  AppendFloatListElement(out, "BoxCenter", face.boxCenter, 3);
  AppendSphere(out, "FaceBoundingSphereData", face.boundingSphere);
  // The normal is written for a planar value of exactly 1. For other values the element is absent
  // rather than empty.
  if (face.planar == 1) AppendFloatListElement(out, "FaceNormal", face.normal, 3);
  OpenTag(out, "Transparency");
  AppendByte(out, face.transparency);
  CloseTag(out, "Transparency");
  AppendColourElement(out, face.red, face.green, face.blue);
  AppendIntElement(out, "FaceID", face.faceId);
  AppendIntElement(out, "nTriangles", face.triangleCount);
  if (face.triangleCount >= 1) {
    // Three indices per triangle, so the coordinate rule serves here too: 12 triangles read 36
    // entries.
    AppendIntListElement(out, "TriangleIndices", face.triangles, CoordinateCount(face.triangleCount));
  }
  AppendIntElement(out, "nStrips", face.stripCount);
  // The count element above is written whatever its value, while the two lists depend on it. A
  // reader therefore takes the count first and then looks for the lists.
  AppendRuns(out, face.stripCount, face.stripLengths, face.stripIndices, "nStripIndices", "StripIndices");
  AppendIntElement(out, "nFans", face.fanCount);
  AppendRuns(out, face.fanCount, face.fanLengths, face.fanIndices, "nFanIndices", "FanIndices");
  CloseTag(out, "FaceDetails");
}

void AppendBodyEdge(std::string& out, const K7REdgeTess& edge) {
  OpenTag(out, "EdgeData");
  AppendIntElement(out, "nPoints", edge.pointCount);
  AppendWordElement(out, "IsIndicesType", TrueFalseWord(edge.indexed));
  // An indexed edge has one index per point, any other edge three floats per point: 5 points mean
  // 5 indices or 15 coordinates. Only the array that matches the flag is read, so the other one
  // may be null.
  if (edge.indexed != 0) {
    AppendIntListElement(out, "PointIndices", edge.pointIndices, edge.pointCount);
  } else {
    AppendFloatListElement(out, "Coord", edge.coordinates, CoordinateCount(edge.pointCount));
  }
  CloseTag(out, "EdgeData");
}

// The pixel file of the record about to be written: "<base>_<record number>.CATCGRMatl",
// so that each textured material keeps its own pixels.
std::string PixelFilePath(const CCatiaV5File& document) {
  std::string suffix = "_";
  // A counter of 41 gives "_42.CATCGRMatl". The counter is read, not advanced, so the path must be
  // built before the record that names the file is written. Two calls at the same counter value
  // give the same path, and opening it a second time would empty the first file.
  suffix += std::to_string(document.m_journalRecordCounter + 1);
  suffix += ".CATCGRMatl";
  return SideFilePath(document.m_journalPath, suffix);
}

}  // namespace

void CLogFile::AddedRepInstance(int representationId, int eid, CCatiaV5File* document) {
  std::string body;
  AppendIntElement(body, "RepID", representationId);
  WriteRecord(document, "AddRepInstance", eid, "", body);
}

void CLogFile::RepCollectionDetails(const K7RRepCollection* collection, int eid, CCatiaV5File* document) {
  std::string body;
  // A null collection does not suppress the record: WriteRecord is still called, with an empty
  // body. The sphere, curve, wire and material methods treat a null argument the same way, while
  // BodyVisualData returns without a record.
  if (collection != nullptr) AppendWordElement(body, "BagRepDetails", "Available");
  WriteRecord(document, "K7RRepCollection", eid, "", body);
}

void CLogFile::BoundingSphere(const K7RBoundingSphere* sphere, int eid, CCatiaV5File* document) {
  std::string body;
  if (sphere != nullptr) AppendSphere(body, "BoundingSphereData", *sphere);
  WriteRecord(document, "K7RBoundingSphere", eid, "", body);
}

void CLogFile::CGRVisualizationEnabled(bool enabled, int eid, CCatiaV5File* document) {
  std::string body;
  AppendWordElement(body, "IsVisualEnabled", enabled ? "Yes" : "No");
  WriteRecord(document, "EnableVisualization", eid, "", body);
}

void CLogFile::TransformationMatrix(const K7RTransform* transform, int eid, CCatiaV5File* document) {
  std::string body;
  AppendTransform(body, transform);
  WriteRecord(document, "K7RTransform", eid, "", body);
}

void CLogFile::CGRVisualData(const K7REdgeTess* curveTess, int eid, CCatiaV5File* document) {
  std::string body;
  if (curveTess != nullptr) {
    OpenTag(body, "EdgeTessData");
    AppendIntElement(body, "nPoints", curveTess->pointCount);
    // The coordinates are taken without looking at the edge's indexed flag, unlike in
    // AppendBodyEdge, so a curve has to bring its points as x, y, z floats.
    AppendFloatListElement(body, "Coord", curveTess->coordinates, CoordinateCount(curveTess->pointCount));
    AppendColourElement(body, curveTess->red, curveTess->green, curveTess->blue);
    CloseTag(body, "EdgeTessData");
  }
  WriteRecord(document, "K7REdgeTess", eid, "", body);
}

void CLogFile::WireRepDetails(const K7RWireTess* wire, int eid, CCatiaV5File* document) {
  std::string body;
  if (wire != nullptr) {
    OpenTag(body, "WireRepData");
    // A wire refers to its sphere by pointer and may have none, in which case the element is left
    // out; a body holds its sphere by value and writes it every time.
    if (wire->boundingSphere != nullptr) AppendSphere(body, "BodyBoundingSphereData", *wire->boundingSphere);
    AppendColourElement(body, wire->red, wire->green, wire->blue);
    OpenTag(body, "Transparency");
    AppendByte(body, wire->transparency);
    CloseTag(body, "Transparency");
    OpenTag(body, "EdgeData");
    AppendIntElement(body, "nEdges", wire->edgeCount);
    // The edges have no tag of their own: each one starts at its nPoints element. If the edge
    // array is null the loop does not run, although nEdges above still shows the host's count.
    for (const K7REdgeTess& edge : Values(wire->edges, wire->edgeCount)) {
      AppendIntElement(body, "nPoints", edge.pointCount);
      AppendFloatListElement(body, "Coord", edge.coordinates, CoordinateCount(edge.pointCount));
      AppendColourElement(body, edge.red, edge.green, edge.blue);
    }
    CloseTag(body, "EdgeData");
    OpenTag(body, "PointData");
    // The tag nPoints is also used for each edge above; the enclosing PointData element tells the
    // two apart.
    AppendIntElement(body, "nPoints", wire->pointCount);
    AppendFloatListElement(body, "Points", wire->points, CoordinateCount(wire->pointCount));
    CloseTag(body, "PointData");
    CloseTag(body, "WireRepData");
  }
  WriteRecord(document, "K7RWireTess", eid, "", body);
}

int CLogFile::BodyVisualData(const K7RBodyTess* bodyTess, int eid, CCatiaV5File* document) {
  // A null body writes no record and returns 0, the same value as a body that was written. Only -1
  // reports a rejected body.
  if (bodyTess == nullptr) return 0;
  // These tests come before any text is built, so a rejected body leaves nothing behind. The face
  // array itself is not tested: if it is null, nFaces is written with no FaceDetails after it.
  if (bodyTess->vertices == nullptr || bodyTess->vertexCount < 1 || bodyTess->faceCount < 1) return -1;
  const K7RBodyTess& tess = *bodyTess;
  std::string body;
  OpenTag(body, "BodyTessData");
  AppendIntElement(body, "nVertices", tess.vertexCount);
  // vertexCount and normalCount count single floats, not points, so they go to the list unchanged;
  // 8 vertices arrive here as 24.
  AppendFloatListElement(body, "Vertices", tess.vertices, tess.vertexCount);
  AppendIntElement(body, "nNormals", tess.normalCount);
  if (tess.normalCount >= 1) AppendFloatListElement(body, "Normals", tess.normals, tess.normalCount);
  AppendIntElement(body, "nFaces", tess.faceCount);
  for (const K7RFaceTess& face : Values(tess.faces, tess.faceCount)) AppendFaceDetails(body, face);
  AppendIntElement(body, "nEdges", tess.edgeCount);
  for (const K7REdgeTess& edge : Values(tess.edges, tess.edgeCount)) AppendBodyEdge(body, edge);
  AppendSphere(body, "BodyBoundingSphereData", tess.boundingSphere);
  AppendIntElement(body, "Dimension", tess.textureDimension);
  // The dimension is written as given, but coordinates follow only for 1, 2 or 3.
  if (tess.textureDimension >= 1 && tess.textureDimension <= 3) {
    // Here vertexCount is turned into points: 24 floats are 8 vertices, and dimension 2 gives 16
    // texture values. Dividing first keeps the result at or below vertexCount, so it cannot
    // overflow.
    const int k = tess.vertexCount / 3 * tess.textureDimension;
    AppendFloatListElement(body, "TextureCoord", tess.textureCoordinates, k);
  }
  AppendWordElement(body, "IsMaterial", YesNoWord(tess.materialFlag));
  // The material text is added to the same string, so this call has to stay ahead of the closing
  // tag.
  if (tess.materialFlag == 1) BodyMaterialData(bodyTess, body);
  CloseTag(body, "BodyTessData");
  WriteRecord(document, "K7RBodyTess", eid, "", body);
  return 0;
}

void CLogFile::CGRMaterialData(const K7RCGRMaterial* material, int eid, CCatiaV5File* document) {
  std::string body;
  if (material != nullptr) {
    const K7RCGRMaterial& m = *material;
    OpenTag(body, "CGRMaterialData");
    AppendCgrMaterialFields(body, m);
    // Texture data belongs to a flag of exactly 1; with another value no pixel file is created
    // either.
    if (m.textureFlag == 1) {
      const K7RCGRTexture& t = m.texture;
      OpenTag(body, "TextureData");
      AppendIntElement(body, "X-Size", t.sizeX);
      AppendIntElement(body, "Y-Size", t.sizeY);
      AppendFloatElement(body, "X-PixelSize", static_cast<float>(t.pixelSizeX));
      AppendFloatElement(body, "Y-PixelSize", static_cast<float>(t.pixelSizeY));
      AppendIntElement(body, "PixelLength", t.pixelLength);
      // The pixel record is written now, so it precedes the material record.
      if (t.pixelLength >= 1 && t.pixels != nullptr && document != nullptr && document->m_journalOn != 0) {
        // WritePixels does not look at m_journalOn itself, so the test above is what keeps pixel
        // files from appearing while the journal is off. The material's text is still in a local
        // string at this point, which lets the pixel record go out whole before it.
        WritePixels(t.pixelLength, t.pixels, document);
      }
      if (t.pathName != nullptr) AppendTextElement(body, "PathName", t.pathName);
      CloseTag(body, "TextureData");
    }
    CloseTag(body, "CGRMaterialData");
  }
  WriteRecord(document, "K7RCGRMaterial", eid, "", body);
}

void CLogFile::WritePixels(int pixelLength, const unsigned char* pixels, CCatiaV5File* document) {
  if (document == nullptr) return;
  const std::string path = PixelFilePath(*document);
  // Without a pixel file the record is still written; the loss is recorded on the document.
  document->m_journalSidePaths.push_back(path);
  std::FILE* stream = OpenSideFile(path);
  if (stream == nullptr) {
    // Nothing else is added to the list between the push and this point, so the entry removed is
    // the one just added, and the list keeps only paths whose file was opened.
    document->m_journalSidePaths.pop_back();
    document->m_journalWriteFailed = true;
  } else {
    // The file has already been created or emptied here, so a call without pixels leaves an empty
    // file, not a missing one.
    if (pixels != nullptr && pixelLength > 0) {
      document->WriteJournalFile(stream, std::string_view(reinterpret_cast<const char*>(pixels),
                                                          static_cast<std::size_t>(pixelLength)));
    }
    document->CloseJournalFile(stream);
  }
  std::string body;
  // The path is recorded even when the file could not be opened. If the journal path does not
  // split, the path is empty and the open has failed as well.
  AppendTextElement(body, "FilePath", path.c_str());
  // No entity number reaches this method, so the record is written with -1 in its place.
  WriteRecord(document, "WRITEPIXELS", -1, "", body);
}
