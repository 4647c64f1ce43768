// The part and product documents on arbitrary bytes: the file opened as a part
// (its type detected) with its complete load, product properties and
// document properties, and as a product whose every component is walked; the
// bytes also go to the document-property reader as a stream of their own.
// HOOK (reader manager): the documents are constructed directly here; the
// manager's OpenPart/OpenProduct take this place once they exist.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catv5/reader/CC5Buffer.h"
#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/documents/CC5DocProp.h"
#include "catv5/reader/CC5PartProductInfo.h"

namespace catv5::fuzz {

inline void PartDocumentRound(const std::string& path, int type) {
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  options.ReadGeometry = 1;
  CC5SetLastError(0);
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  if (!part.LoadFailed()) part.CompleteLoad();
  if (CC5PartProductInfo* info = part.GetPartProductInfo()) {
    for (char* text : {info->GetPartNumber(), info->GetRevision(), info->GetDefinition(), info->GetNomenclature(),
                       info->GetDescription(), info->GetSource()})
      std::free(text);
    CC5BomRecord* records = nullptr;
    const int n = info->GetBomLiterals(&records);
    CC5FreeBomRecords(records, n);
    delete info;
  }
  if (CC5DocProp* properties = part.GetDocProp()) {
    properties->GetEntryText(0);
    for (int id = 1; id < 8; ++id) properties->GetLiteral(id, nullptr, nullptr);
  }
  CC5SetLastError(0);
}

inline void ProductDocumentRound(const std::string& path) {
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  int type = 1;
  CC5SetLastError(0);
  CC5ProductInside product(path.c_str(), &type, &options, 0);
  std::vector<std::unique_ptr<CC5ProductInside>> pending;
  for (int i = 0; i < product.GetComponentCount(); ++i) pending.emplace_back(product.GetComponent(i));
  // Bounded: a product structure holds fewer nodes than its stream has bytes.
  for (std::size_t walked = 0; !pending.empty() && walked < 100000; ++walked) {
    std::unique_ptr<CC5ProductInside> c = std::move(pending.back());
    pending.pop_back();
    if (c == nullptr) continue;
    int status = 0;
    c->GetFilePath(&status);
    c->GetPartNumber();
    c->GetInstanceName();
    c->GetComponentNumber();
    c->GetComponentType();
    std::free(c->GetVersionText());
    delete c->GetPartProductInfo();
    for (int i = 0; i < c->GetComponentCount(); ++i) pending.emplace_back(c->GetComponent(i));
  }
  CC5SetLastError(0);
}

inline void DocPropRound(const std::uint8_t* data, std::size_t size) {
  auto* copy = static_cast<unsigned char*>(std::malloc(size + 1));
  if (copy == nullptr) return;
  if (size != 0) std::memcpy(copy, data, size);
  CC5Buffer buffer(copy, static_cast<int>(size));
  try {
    CC5DocProp properties(&buffer, 0);
    for (int id = -1; id < 20; ++id) {
      properties.GetEntryText(id);
      properties.GetEntryValue(id);
    }
  } catch (CC5Exception* e) {
    delete e;
  }
}

inline void DocumentsRound(const std::string& path, const std::uint8_t* data, std::size_t size) {
  // Detected: a CATPart loads whole (the forced part load is LoadAsPartDocument's).
  PartDocumentRound(path, -3);
  ProductDocumentRound(path);
  DocPropRound(data, size);
}

}  // namespace catv5::fuzz
