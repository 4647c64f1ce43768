// What the product reader keeps about documents besides the tree: the camera
// numbering of a camera block, the reconciliation of components that name one
// document (by its 16-byte identifier) under different paths, and the
// representations of a referenced part read from the part file itself.
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "catv5/reader/CC5Buffer.h"
#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/documents/CC5DocProp.h"
#include "reader/file/PathHelpers.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileStreams.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/product/CC5ProdAppValues.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecStream.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

using cc5prodvalues::FirstInt;
using cc5prodvalues::FirstString;
using cc5prodvalues::Objects;
using cc5prodvalues::Value;

// The file-name part of a path: no folder ('/' or '\'), no extension.
std::string FileStem(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(std::filesystem::path(path), error);
}

// Parses a block of one stream of a part file: the block, or null when the
// parse fails (the block's bytes are kept in bytes).
CC5SpecBlock* ParsePartBlock(V5FileContext* context, CC5ProdApp* owner, unsigned char* data, int size, int kind) {
  auto* block = new CC5SpecBlock(context, owner, 0);
  const unsigned char* p = data;
  CC5SpecBlock::AttachStream(block, &p, static_cast<std::uint32_t>(size), kind);
  int parsed = -1;
  try {
    parsed = CC5SpecBlock::Parse(block);
  } catch (CC5Exception* x) {
    delete x;
    parsed = -1;
  }
  if (parsed == -1) {
    delete block;
    return nullptr;
  }
  return block;
}

}  // namespace

void CC5ProdApp::AdoptBlock(CC5ProdContainer which, CC5SpecBlock* block) {
  if (which < 0 || which >= kCC5ProdContainerCount || m_blocks[which] == block) return;
  delete m_blocks[which];
  m_blocks[which] = block;
}

void CC5ProdApp::RegisterChildKnowledge(CC5ProdAsm* /*parent*/, CC5ProdAsm* child) {
  if (child == nullptr) return;
  RegisterRelations(child);
  RegisterLiterals(child);
  NumberCameras(child->GetOwningReader());
}

void CC5ProdApp::NumberCameras(CC5ProdApp* reader) {
  if (reader == nullptr) return;
  const CC5SpecBlock* cameras = reader->m_blocks[kCC5ProdCamera];
  if (cameras == nullptr || reader->m_productBlock == nullptr) return;
  reader->m_cameraNumbers.clear();
  int next = 0;
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(cameras); ++i) {
    const CC5SpecObject* o = CC5SpecBlock::GetObject(cameras, i);
    if (CC5SpecObject::IsOfType(o, 23, 2)) reader->m_cameraNumbers[next++] = CC5SpecObject::GetTag(o);
  }
}

std::int32_t CC5ProdApp::GetCameraTag(int number) const {
  const auto it = m_cameraNumbers.find(number);
  return it == m_cameraNumbers.end() ? -1 : it->second;
}

void CC5ProdApp::RegisterDocument(const unsigned char* identifier, const std::string& path, CC5ProdAsm* node) {
  if (identifier == nullptr) return;
  DocumentKey key;
  std::memcpy(key.data(), identifier, key.size());
  const std::string stem = FileStem(path);
  // Whether the file exists is asked of the system once, and only when a
  // document of the same identifier and stem needs it.
  int existence = -1;
  const auto exists = [&] {
    if (existence < 0) existence = FileExists(path) ? 1 : 0;
    return existence == 1;
  };
  const auto known = m_documentPaths.find(key);
  if (known != m_documentPaths.end() && FileStem(known->second) == stem && exists()) m_documentPaths.erase(known);
  m_documentPaths.emplace(key, path);
  const auto range = m_documentNodes.equal_range(key);
  for (auto it = range.first; it != range.second; ++it) {
    CC5ProdAsm* other = it->second;
    if (other != nullptr && other->GetFilePath() != nullptr && FileStem(other->GetFilePath()) == stem && exists())
      other->ResetFilePath(path.c_str());
  }
  m_documentNodes.emplace(key, node);
}

const std::string* CC5ProdApp::FindDocumentPath(const unsigned char* identifier) const {
  if (identifier == nullptr) return nullptr;
  DocumentKey key;
  std::memcpy(key.data(), identifier, key.size());
  const auto it = m_documentPaths.find(key);
  return it == m_documentPaths.end() ? nullptr : &it->second;
}

void CC5ProdApp::ReadPartRepresentations(const std::string& path, CC5ProdAsm* node) {
  if (node == nullptr) return;
  // Only a node that holds no representation yet takes the steps of another.
  // The steps are kept by the top-level reader, so that a part placed under
  // several referenced products of one open is read once for all of them.
  const bool fresh = node->GetRepCount() == 0 && node->GetDefaultRepIndex() == -1;
  CC5ProdApp* top = GetTopReader();
  auto& byPath = (top != nullptr ? top : this)->m_representationsByPath;
  if (fresh) {
    const auto known = byPath.find(path);
    if (known != byPath.end()) {
      for (const RepresentationStep& step : known->second) {
        switch (step.kind) {
          case RepresentationStep::kCapacity: node->SetRepresentationCapacity(step.first); break;
          case RepresentationStep::kAdd:
            node->AddRepresentation(step.text.c_str(), step.hasName ? step.name.c_str() : nullptr);
            break;
          case RepresentationStep::kText: node->AddRepresentationText(step.hasName ? step.text.c_str() : nullptr); break;
          case RepresentationStep::kDocPropId: node->SetRepresentationDocPropId(step.first, step.second); break;
          case RepresentationStep::kDefault: node->SetDefaultRepIndex(step.first); break;
        }
      }
      return;
    }
  }
  // A read that sets an error or ends early is not kept: the next node reads
  // the file again and sets the same error.
  const int errorBefore = CC5GetLastError();
  RepresentationSteps steps;
  const bool completed = ReadPartRepresentationsFromFile(path, node, steps);
  if (fresh && completed && CC5GetLastError() == errorBefore) byPath.emplace(path, std::move(steps));
}

bool CC5ProdApp::ReadPartRepresentationsFromFile(const std::string& path, CC5ProdAsm* node, RepresentationSteps& steps) {
  V5FileContext context;
  V5FileInitContext(&context, 0);
  V5FileApplyReadOptions(m_options, &context);
  context.ReadOption11 = m_options.ReadOption11;
  // One hold of the file for the open and the streams read: it is checked
  // once and, when small, read once for both.
  const bool bound = V5FileBindPath(path.c_str(), nullptr, &context) == 0;
  // Bound just now: the scope takes the file as the binding found it.
  if (bound) V5FileTrustBinding(&context, true);
  const V5FileReadScope scope(&context);
  V5FileTrustBinding(&context, false);
  if (!bound || V5FileOpenBound(&context) != 0) {
    V5FileFreeContext(&context);
    return true;
  }
  // Everything the step made goes at every end of it.
  CC5SpecBlock* block = nullptr;
  CC5DocProp* docProp = nullptr;
  std::vector<unsigned char*> kept;
  struct Cleanup {
    CC5SpecBlock*& block;
    CC5DocProp*& docProp;
    std::vector<unsigned char*>& kept;
    V5FileContext& context;
    ~Cleanup() {
      delete block;
      delete docProp;
      for (unsigned char* bytes : kept) std::free(bytes);
      V5FileClose(&context);
      V5FileFreeContext(&context);
    }
  } cleanup{block, docProp, kept, context};
  try {
    // One pass over the streams for a container name (and the document
    // properties); a stream that is empty ends the pass, a failed parse the step.
    auto scan = [&](const char* containerName, int kind) -> bool {
      for (int k = 0; k < V5FileStreamCount(&context); ++k) {
        // The name call writes a terminated name or nothing; only the first byte needs clearing.
        char name[kV5NameBufferSize];
        name[0] = 0;
        V5FileStreamName(k, name, &context);
        const bool container = block == nullptr && std::strcmp(name, containerName) == 0;
        const bool properties = docProp == nullptr && std::strcmp(name, "_CATDocumentProperty") == 0;
        if (!container && !properties) continue;
        unsigned char* data = nullptr;
        const int size = V5FileReadStream(k, nullptr, &data, &context);
        if (size < 1 || data == nullptr) {
          std::free(data);
          return true;
        }
        if (container) {
          kept.push_back(data);
          block = ParsePartBlock(&context, this, data, size, kind);
          if (block == nullptr) return false;
          continue;
        }
        CC5Buffer buffer(data, size);
        try {
          docProp = new CC5DocProp(&buffer, 0);
        } catch (CC5Exception* x) {
          delete x;
          CC5SetLastError(4001);
          return false;
        }
        docProp->SetFileContext(&context);
        docProp->SetDocumentPath(path.c_str());
      }
      return true;
    };
    if (!scan("CATProdCont", kCC5ProductContainer)) return false;
    if (block == nullptr && !scan("CATPrtCont", kCC5PartContainer)) return false;
    if (block == nullptr || docProp == nullptr) return true;
    const CC5SpecObject* root = CC5SpecBlock::GetRootProductObject(block);
    const CC5SpecValSpecObject* bags = Objects(root, "_BagRepsList");
    const CC5SpecObject* bag = bags != nullptr && bags->GetCount() > 0 ? CC5SpecValSpecObject::GetAt(bags, 0) : nullptr;
    if (bag == nullptr) return true;
    const CC5SpecAttribute* defaultRep = CC5SpecObject::FindAttribute(bag, "_DftRep");
    const CC5SpecAttribute* reps = CC5SpecObject::FindAttribute(bag, "_Reps");
    if (defaultRep == nullptr && reps == nullptr) return true;
    const CC5SpecVal* v = CC5SpecAttribute::GetValue(reps);
    const CC5SpecValSpecObject* list =
        CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject ? static_cast<const CC5SpecValSpecObject*>(v) : nullptr;
    const int n = list != nullptr ? list->GetCount() : 0;
    if (reps != nullptr && n >= 2 && defaultRep == nullptr) return true;
    int defaultTag = -1;
    if (defaultRep != nullptr && CC5SpecAttribute::GetLinkCount(defaultRep) >= 1)
      defaultTag = CUtByteBlock::GetLinkTag(CC5SpecAttribute::GetLink(defaultRep, 0));
    if (list == nullptr || n < 1) return true;
    node->SetRepresentationCapacity(n);
    steps.push_back({RepresentationStep::kCapacity, n, 0, false, {}, {}});
    for (int i = 0; i < n; ++i) {
      const CC5SpecObject* entry = CC5SpecValSpecObject::GetAt(list, i);
      std::int32_t shape = 0;
      if (entry == nullptr || !FirstInt(entry, "_Shapes", &shape)) continue;
      unsigned char f1 = 0, f2 = 0;
      const char* literal = docProp->GetLiteral(shape, &f1, &f2);
      const std::string repPath = literal != nullptr && literal[0] != 0 ? std::string(literal) : path;
      const int index = node->GetRepCount();
      const char* name = FirstString(entry, "_Name");
      node->AddRepresentation(repPath.c_str(), name);
      steps.push_back({RepresentationStep::kAdd, 0, 0, name != nullptr, repPath, name != nullptr ? name : ""});
      const char* text = docProp->GetEntryText(shape);
      node->AddRepresentationText(text);
      steps.push_back({RepresentationStep::kText, 0, 0, text != nullptr, text != nullptr ? text : "", {}});
      node->SetRepresentationDocPropId(index, shape);
      steps.push_back({RepresentationStep::kDocPropId, index, shape, false, {}, {}});
      if (defaultTag < 1) {
        node->SetDefaultRepIndex(0);
        steps.push_back({RepresentationStep::kDefault, 0, 0, false, {}, {}});
      } else if (CC5SpecObject::GetTag(entry) == defaultTag) {
        node->SetDefaultRepIndex(index);
        steps.push_back({RepresentationStep::kDefault, index, 0, false, {}, {}});
      }
    }
    if (node->GetDefaultRepIndex() == -1 && n == 1) {
      node->SetDefaultRepIndex(0);
      steps.push_back({RepresentationStep::kDefault, 0, 0, false, {}, {}});
    }
  } catch (CC5Exception* x) {
    // Another failure of the part file ends the step without an error code;
    // what was read stays with the node.
    delete x;
    return false;
  }
  return true;
}
