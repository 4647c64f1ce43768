// Journal records of point clouds and cloud meshes. The record holds the
// counts, the cloud's position and its name; the values go to the cloud side
// file next to the journal, streamed a point at a time.
#include <cstdio>
#include <string>

#include "catv5/K7RDataClasses.h"
#include "core/document/CatiaV5File.h"
#include "journal/JournalFormat.h"
#include "journal/LogFile.h"
#include "journal/RecordHelpers.h"
#include "part/CatV5Part.h"

using namespace catv5::journal;

namespace {

// The part's count of clouds built so far (points and meshes); 0 outside a part.
int CloudPosition(CCatiaV5File* document) {
  const auto* part = dynamic_cast<const CCatV5Part*>(document);
  return part != nullptr ? part->m_wireCounters[CCatV5Part::kCloudCounter] : 0;
}

// Writes the block of one cloud to the cloud file in small runs: the
// buffer goes out after each point, each flag or triangle, and at the end.
// Without an open cloud file nothing is written.
class CloudBlock {
 public:
  CloudBlock(CCatiaV5File* document, int position) : m_document(document) {
    m_stream = document != nullptr && document->m_cloudSideOpen != 0 ? document->m_cloudSideStream : nullptr;
    m_buffer = "<Cloud_Data CloudPosition = \"";
    AppendInt(m_buffer, position);
    m_buffer += "\" >";
  }

  // "<Point_Coordinates>" x,y,z of every point "</Point_Coordinates>".
  void Coordinates(const K7RCloudPoints* points) {
    m_buffer += "<Point_Coordinates>";
    const int count = points != nullptr && points->coordinates != nullptr ? points->pointCount : 0;
    for (int i = 0; i < count; ++i) {
      const float* xyz = points->coordinates + 3 * static_cast<std::size_t>(i);
      for (int k = 0; k < 3; ++k) {
        AppendFloat(m_buffer, xyz[k]);
        if (k < 2 || i + 1 < count) m_buffer += ',';
      }
      Flush();
    }
    m_buffer += "</Point_Coordinates>";
  }

  void ActivationFlags(const unsigned char* flags, int count) {
    m_buffer += "<Activation_Flag>";
    if (flags == nullptr) count = 0;
    for (int i = 0; i < count; ++i) {
      AppendInt(m_buffer, flags[i]);
      if (i + 1 < count) m_buffer += ',';
      Flush();
    }
    m_buffer += "</Activation_Flag>";
  }

  void Triangles(const int* indices, int count) {
    m_buffer += "<Triangle_Indices>";
    if (indices == nullptr) count = 0;
    for (int i = 0; i < count; ++i) {
      for (int k = 0; k < 3; ++k) {
        AppendInt(m_buffer, indices[3 * static_cast<std::size_t>(i) + k]);
        if (k < 2 || i + 1 < count) m_buffer += ',';
      }
      Flush();
    }
    m_buffer += "</Triangle_Indices>";
  }

  // Minimum and maximum extents under the given tags.
  void Extents(const K7RCloudPoints* points, const char* minTag, const char* maxTag) {
    const K7RCloudPoints none;
    const K7RCloudPoints& p = points != nullptr ? *points : none;
    const double minimum[] = {p.minX, p.minY, p.minZ};
    const double maximum[] = {p.maxX, p.maxY, p.maxZ};
    Triple(minTag, minimum);
    Triple(maxTag, maximum);
  }

  void Text(const char* text) { m_buffer += text; }
  void Int(int value) { AppendInt(m_buffer, value); }

  void End() {
    m_buffer += "</Cloud_Data>";
    Flush();
  }

 private:
  void Triple(const char* tag, const double (&values)[3]) {
    m_buffer += '<';
    m_buffer += tag;
    m_buffer += '>';
    for (int k = 0; k < 3; ++k) {
      if (k > 0) m_buffer += ',';
      AppendFloat(m_buffer, values[k]);
    }
    m_buffer += "</";
    m_buffer += tag;
    m_buffer += '>';
  }

  void Flush() {
    if (m_stream != nullptr) m_document->WriteJournalFile(m_stream, m_buffer);
    m_buffer.clear();
  }

  CCatiaV5File* m_document;
  std::FILE* m_stream = nullptr;
  std::string m_buffer;
};

// Opens the document's cloud file at its first cloud and writes the opening
// tag. When neither open succeeds the flag stays clear and the blocks are
// skipped (the records are still written); the loss is recorded on the document.
void EnsureCloudFile(CCatiaV5File* document) {
  if (document == nullptr || document->m_cloudSideOpen != 0 || document->m_journalOn == 0) return;
  // The path is kept before the open, so that no opened file goes unrecorded.
  document->m_journalSidePaths.push_back(SideFilePath(document->m_journalPath, ".CLD"));
  std::FILE* stream = OpenSideFile(document->m_journalSidePaths.back());
  if (stream == nullptr) {
    document->m_journalSidePaths.pop_back();
    document->m_journalWriteFailed = true;
    return;
  }
  document->m_cloudSideStream = stream;
  document->m_cloudSideOpen = 1;
  document->WriteJournalFile(stream, "<cloudFile>");
}

}  // namespace

void CLogFile::CloudOfPoints(const K7RCloudBody* cloud, const char* name, int eid, CCatiaV5File* document) {
  if (document == nullptr) return;
  EnsureCloudFile(document);
  const K7RCloudPoints* points = cloud != nullptr ? cloud->points : nullptr;
  const int pointCount = points != nullptr ? points->pointCount : 0;
  const int position = CloudPosition(document);

  // The record comes before the cloud's block.
  std::string body;
  AppendIntElement(body, "No_of_Points", pointCount);
  AppendIntElement(body, "CloudPosition", position);
  WriteRecord(document, "CK7RCLOUDOFPOINTS", eid, EntityNameLine(name), body);

  CloudBlock block(document, position);
  block.Coordinates(points);
  block.ActivationFlags(cloud != nullptr ? cloud->activationFlags : nullptr, pointCount);
  block.Text("<Protection_Flag>");
  block.Int(cloud != nullptr ? cloud->protection : 0);
  block.Text("</Protection_Flag>");
  block.Extents(points, "Min_Ext", "Max_Ext");
  block.End();
}

void CLogFile::CloudMesh(const K7RCloudPolygon* mesh, const char* name, int eid, CCatiaV5File* document) {
  if (document == nullptr) return;
  EnsureCloudFile(document);
  const K7RCloudPoints* points = mesh != nullptr ? mesh->points : nullptr;
  const int pointCount = points != nullptr ? points->pointCount : 0;
  const int triangleCount = mesh != nullptr ? mesh->triangleCount : 0;
  const int position = CloudPosition(document);

  std::string body;
  AppendIntElement(body, "No_of_Points", pointCount);
  AppendIntElement(body, "No_of_Triangles", triangleCount);
  AppendIntElement(body, "CloudPosition", position);
  WriteRecord(document, "CK7RCLOUDMESH", eid, EntityNameLine(name), body);

  CloudBlock block(document, position);
  block.Coordinates(points);
  block.Triangles(mesh != nullptr ? mesh->triangles : nullptr, triangleCount);
  block.Extents(points, "Min_ext", "Max_ext");
  block.End();
}
