// The knowledge objects on arbitrary bytes: the file opened as a part runs
// every query of its part surface (parameters and parameter objects, design
// tables and sheets, publications, selection sets, texts and identifiers) and
// resolves every publication and selection-set element; opened as a product,
// every constraint element is read and resolved; opened as a material
// library, its families and materials are listed. The bytes also go through
// the shape-connector scan, the "SetPath" forms and the proxy records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5MaterialDocumentInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/features/CC5MassProperty.h"
#include "catv5/reader/CC5MaterialFeature.h"
#include "reader/knowledge/CC5ConstraintElement.h"
#include "reader/knowledge/CC5DesignTable.h"
#include "reader/knowledge/CC5Publication.h"
#include "reader/knowledge/CC5SelectionSet.h"
#include "reader/knowledge/CC5UserParameterInside.h"
#include "reader/material/CC5MaterialFamilyInside.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5StdBlock.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"

namespace catv5::fuzz {

// Value arrays come in two shapes. For type 2 the block is an array of count separately allocated
// strings, so each string is freed before the array; for other types one free releases everything.
// Type 2 with count 3 means four frees, type 1 with count 3 means one. A null array skips the loop
// and free ignores it, so callers may pass the result of a getter that stored nothing.
inline void FreeParameterValues(int type, int count, void* values) {
  if (type == 2 && values != nullptr)
    for (int k = 0; k < count; ++k) std::free(static_cast<char**>(values)[k]);
  std::free(values);
}

// Runs the getters of one parameter and throws the answers away, releasing what they allocate. The
// parameter must not be null and stays the caller's to delete. The type read by GetValueType
// decides how the later values are released, so that call has to stay ahead of them.
inline void UserParameterRound(CC5UserParameter* p) {
  char* text = nullptr;
  p->GetDefaultName(&text);
  std::free(text);
  p->GetFullName(&text);
  std::free(text);
  p->GetRelativeName(&text);
  std::free(text);
  int type = -1, count = 0;
  p->GetValueType(&type);
  void* value = nullptr;
  p->GetValue(&value);
  // A single string value also arrives as an array of string pointers, here with one entry, so
  // element 0 is freed before the block that holds it.
  if (type == 2 && value != nullptr) std::free(static_cast<char**>(value)[0]);
  std::free(value);
  // Set back to null because the old block has just been freed; a getter that stores nothing then
  // leads to a harmless free of null instead of a second free of that block.
  value = nullptr;
  p->GetListOfValues(&count, &value);
  FreeParameterValues(type, count, value);
  value = nullptr;
  p->GetValueAndList(&count, &value);
  FreeParameterValues(type, count, value);
  unsigned char a = 0, b = 0, c = 0;
  double lo = 0, hi = 0;
  p->GetRange(&a, &lo, &hi, &b, &c);
  p->HasFlags28(&a);
  p->HasFlags50(&a);
  p->HasName(&a);
  char* comment = nullptr;
  char** names = nullptr;
  char** links = nullptr;
  // Names and links are parallel arrays with count strings each. The strings are walked only on
  // result 1, while the comment and the two arrays are freed on any result, since they start as
  // null.
  if (p->GetUserInfo(&comment, &count, &names, &links) == 1) {
    for (int k = 0; k < count; ++k) {
      std::free(names[k]);
      std::free(links[k]);
    }
  }
  std::free(comment);
  std::free(names);
  std::free(links);
}

// Expects a part whose load has succeeded and completed, and leaves its deletion to the caller.
// Objects handed out by the part are deleted here before the next step, so nothing obtained from
// it outlives the round.
inline void PartKnowledgeRound(CC5PartInside* part) {
  int count = 0;
  part->GetParameterCount(&count);
  // The second limit bounds the work when damaged input yields a huge count: a count of 1000000
  // still stops after 4096 parameters.
  for (int i = 0; i < count && i < 4096; ++i) {
    char* name = nullptr;
    int type = -1, n = 0;
    void* values = nullptr;
    double tolerance[2];
    part->GetParameter(i, &name, &type, &n, &values, tolerance);
    std::free(name);
    FreeParameterValues(type, n, values);
    CC5UserParameter* p = nullptr;
    if (part->GetParameterObject(i, &p) == 1) UserParameterRound(p);
    // Placed outside the condition so that an object is released even if the call did not return
    // 1; deleting null does nothing.
    delete p;
  }
  const int tables = part->GetDesignTableCount();
  for (int i = 0; i < tables && i < 256; ++i) {
    CC5DesignTableInside* t = part->GetDesignTable(i);
    if (t == nullptr) continue;
    t->GetName();
    unsigned char active = 0;
    t->IsActive(&active);
    // The comment and the association texts come back as pointers to const and are not freed here,
    // unlike the parameter path below.
    const char* text = nullptr;
    t->GetComment(&text);
    const char* const* texts = nullptr;
    t->GetAssociations(&texts);
    int row = 0;
    t->GetConfigurationRow(&row);
    // Columns are asked in turn until the first result other than 1, at most 64 of them. The path
    // is freed before that test, so the call that ends the loop has its text released too.
    for (int k = 0; k < 64; ++k) {
      char* path = nullptr;
      int kind = 0, origin = 0;
      const int r = t->GetParameter(k, 1, &path, &kind, &origin);
      std::free(path);
      if (r != 1) break;
    }
    CC5DTTextSheetInside* sheet = nullptr;
    t->GetSheet(&sheet);
    if (sheet != nullptr) {
      sheet->IsCopyMode();
      // The variable row is only a scratch target from here on; neither count limits a later loop.
      sheet->GetRowCount(&row);
      sheet->GetColumnCount(&row);
      sheet->GetFilePath(&text);
      sheet->GetVerticalColumns();
      sheet->GetSheetCopy(&row, &texts);
    }
    delete t;
  }
  CC5PublicationManagerInside* manager = nullptr;
  if (part->GetPublicationManager(&manager)) {
    manager->GetPublicationCount(&count);
    // The loop includes the count itself, so with 3 publications the indexes 0 to 3 are asked. The
    // extra index exercises the range check, and the null test below skips it when nothing is
    // handed out.
    for (int i = 0; i <= count && i < 4096; ++i) {
      CC5PublicationInside* p = nullptr;
      manager->GetPublication(i, &p);
      if (p == nullptr) continue;
      char* name = nullptr;
      p->GetName(&name);
      std::free(name);
      int status = 0, type = 0, n = 0, handle = 0;
      std::int32_t tag = 0;
      // The status of Resolve is ignored, so the queries after it also run on a publication that
      // could not be resolved.
      p->Resolve(&status);
      p->GetType(&type);
      p->GetPublishedTag(&tag);
      p->GetDocumentHandle(&handle);
      p->GetEntityCount(&n);
      for (int k = 0; k <= n && k < 4096; ++k) {
        CC5Entity* e = nullptr;
        p->GetEntity(k, &e);
        int record = 0;
        std::int32_t body = 0, solid = 0;
        p->GetEntityIds(k, &record, &body, &solid);
      }
      delete p;
    }
  }
  // Deleted only after the loop has released its publications, and outside the condition because
  // the pointer is still null if none was obtained.
  delete manager;
  CC5SelectionSetFactoryInside* factory = nullptr;
  if (part->GetSelectionSetFactory(&factory)) {
    factory->GetSelectionSetCount(&count);
    for (int i = 0; i <= count && i < 1024; ++i) {
      CC5SelectionSetInside* set = nullptr;
      if (factory->GetSelectionSet(i, &set) != 1) continue;
      char* name = nullptr;
      set->GetName(&name);
      std::free(name);
      int elements = 0;
      set->GetElementCount(&elements);
      for (int k = 0; k <= elements && k < 4096; ++k) {
        CC5SelectionSetElementInside* e = nullptr;
        // A failed element is skipped and does not end the loop, so one damaged entry does not
        // hide those behind it.
        if (set->GetElement(k, &e) != 1) continue;
        int n = 0;
        e->GetEntityCount(&n);
        // Both result pointers are null, so this call tests the lookup with no place to store an
        // answer.
        for (int j = 0; j <= n && j < 4096; ++j) e->GetEntity(j, nullptr, nullptr);
        delete e;
      }
      delete set;
    }
  }
  delete factory;
  char* id = nullptr;
  part->GetContainerIdentifier(&id);
  std::free(id);
  part->GetVersionText();
  part->GetPlatformText();
  char buffer[256] = {0};
  part->GetOpenName(buffer);
  part->IsSheetMetalPart();
  CC5Object* measure = nullptr;
  part->GetMeasure(&measure);
  part->HasMaterial();
  CC5MaterialFeature* material = nullptr;
  part->GetMaterial(&material);
  delete material;
  for (int i = 0; i <= part->GetMassPropertyCount() && i < 256; ++i) {
    CC5MassProperty* mass = nullptr;
    part->GetMassProperty(i, &mass);
    delete mass;
  }
  for (int i = 0; i < part->GetGroupCount() && i < 256; ++i) delete part->GetGroup(i);
  for (int i = 0; i <= part->GetNodeCount() && i < 256; ++i) delete part->GetNode(i);
  for (int i = 0; i <= part->GetAxisCount() && i < 256; ++i) delete part->GetAxis(i);
  // GetGroups and GetAxes return bare arrays without a length, so the counts are taken separately
  // and passed to the release helper.
  const int groups = part->GetGroupCount(), axes = part->GetAxisCount();
  // Serves both element types through auto. The elements are objects and go through delete,
  // whereas the array itself goes through free. A null array skips the loop.
  const auto release = [](auto** all, int n) {
    for (int i = 0; all != nullptr && i < n; ++i) delete all[i];
    std::free(all);
  };
  release(part->GetGroups(), groups);
  release(part->GetAxes(), axes);
  if (CC5Layer* layers = part->GetLayers()) {
    for (int i = 0; i <= layers->GetLayerCount() && i < 256; ++i) (void)layers->GetLayerName(i);
    delete layers;
  }
  if (CC5Filter* filters = part->GetFilters()) {
    for (int i = 0; i <= filters->GetFilterCount() && i < 256; ++i) (void)filters->GetFilterValue(i);
    delete filters;
  }
  for (int i = 0; i <= part->GetCloudBodyCount() && i < 256; ++i) delete part->GetCloudBody(i);
}

// Whether the bytes hold the text (the product and library opens run only
// for inputs that name what they read, which keeps the corpus replay short).
inline bool Holds(const unsigned char* data, std::size_t size, const char* text) {
  // Comparing i + n with size avoids the unsigned wrap that size - n would give for short input:
  // with 3 bytes and a text of 13, the test 13 <= 3 fails at once and the answer is false. The
  // first-byte test spares most calls to memcmp.
  const std::size_t n = std::strlen(text);
  for (std::size_t i = 0; i + n <= size; ++i)
    if (data[i] == static_cast<unsigned char>(text[0]) && std::memcmp(data + i, text, n) == 0) return true;
  return false;
}

inline void KnowledgeRound(const std::string& path, const unsigned char* data, std::size_t size) {
  // Limits only the scans that work on the bytes in memory. The text searches below still look at
  // the full size, and the documents are opened from the path, which therefore has to hold the
  // same input as data.
  const int cap = static_cast<int>(size < 65536 ? size : 65536);
  CC5ScanShapeConnector(data, cap);
  CC5ScanShapeConnector(data, cap, false);
  const unsigned char* arrays[2] = {data, data + cap / 2};
  const int lengths[2] = {cap - cap / 2 > 0 ? cap / 2 : 0, cap - cap / 2};
  // The offset 2 - n picks the pieces: n = 1 passes only the second half, n = 2 passes both. With
  // 5 bytes the halves are 2 and 3 long, so the passes cover 3 bytes and then 2 + 3. Empty input
  // skips the loop.
  for (int n = 1; n <= 2 && cap > 0; ++n) {
    std::int32_t tag = 0;
    char* text = nullptr;
    CC5ReadSetPath(arrays + (2 - n), lengths + (2 - n), n, &tag, &text);
    std::free(text);
  }
  // The last name matches none of the three proxy classes, so the path for an unknown class runs
  // too.
  for (const char* c : {"CATProxyStringParm", "CATProxyDimensionParm", "CATProxyIntegerParm", "Other"}) {
    std::string name;
    int kind = 0;
    CC5ReadProxyParameter(c, data, cap, &name, &kind);
  }
  CC5DecodeLetterPairs(std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(cap)));

  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  options.ReadSelectionSets = 1;
  int type = -3;
  // Cleared before each open, so an error left by one document kind cannot influence the next.
  CC5SetLastError(0);
  {
    // The enclosing block destroys the part before the same file is opened again as a product.
    CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
    // The queries need a completed load, so a part that failed to load is dropped without being
    // asked anything.
    if (!part.LoadFailed()) {
      part.CompleteLoad();
      PartKnowledgeRound(&part);
    }
  }
  CC5SetLastError(0);
  if (Holds(data, size, "_ToConnectors")) {
    int productType = 1;
    CC5ProductInside product(path.c_str(), &productType, &options, 0);
    CC5SpecBlock* block = product.GetApplication() != nullptr ? product.GetApplication()->GetProductBlock() : nullptr;
    // The counter seen advances only for objects that carry the attribute, so the limit of 64
    // applies to constraint elements read and not to objects looked at. A product without an
    // application gives a null block, whose count must not be positive.
    for (int i = 0, seen = 0; i < CC5SpecBlock::GetObjectCount(block) && seen < 64; ++i) {
      const CC5SpecObject* x = CC5SpecBlock::GetObject(block, i);
      if (CC5SpecObject::FindAttribute(x, "_ToConnectors") == nullptr) continue;
      ++seen;
      CC5ConstraintElementInside element(x, product.GetNode(), nullptr);
      const char* file = nullptr;
      element.GetFilePath(&file);
      element.GetComponentTag();
      CC5Entity* entity = nullptr;
      int kind = 0;
      element.GetEntity(&entity, &kind);
      delete entity;
    }
  }
  CC5SetLastError(0);
  if (Holds(data, size, "PUBLISHING") || Holds(data, size, "_AttrForLiterals")) {
    int productType = 1;
    CC5ProductInside product(path.c_str(), &productType, &options, 0);
    // Index -1 stands for the opened product itself and 0 upwards for its components, so one loop
    // body serves both, for at most 65 nodes.
    for (int c = -1; c < product.GetComponentCount() && c < 64; ++c) {
      CC5ProductInside* component = c < 0 ? nullptr : product.GetComponent(c);
      CC5ProductInside* node = c < 0 ? &product : component;
      int parameters = 0;
      if (node != nullptr) node->GetParameterCount(&parameters);
      for (int i = 0; i <= parameters && i < 256; ++i) {
        CC5UserParameter* parameter = nullptr;
        if (node->GetParameter(i, &parameter) == 1) UserParameterRound(parameter);
        delete parameter;
      }
      const int tables = node != nullptr ? node->GetDesignTableCount() : 0;
      for (int i = 0; i <= tables && i < 64; ++i) delete node->GetDesignTable(i);
      CC5PublicationManagerInside* manager = nullptr;
      if (node != nullptr && node->GetPublicationManager(&manager)) {
        int count = 0;
        manager->GetPublicationCount(&count);
        for (int i = 0; i <= count && i < 256; ++i) {
          CC5PublicationInside* p = nullptr;
          if (manager->GetPublication(i, &p) != 1 || p == nullptr) continue;
          char* name = nullptr;
          p->GetName(&name);
          std::free(name);
          int status = 0, code = 0, entities = 0;
          std::int32_t tag = 0;
          p->Resolve(&status);
          p->GetType(&code);
          p->GetPublishedTag(&tag);
          p->GetEntityCount(&entities);
          CC5Entity* entity = nullptr;
          // Only index 0 is asked, whatever the entity count, whereas the part round walks the
          // entities up to its limit.
          p->GetEntity(0, &entity);
          int record = 0;
          std::int32_t body = 0, solid = 0;
          p->GetEntityIds(0, &record, &body, &solid);
          delete p;
        }
      }
      delete manager;
      // Null for the pass at -1, so the product on the stack is never deleted here; the components
      // are. The manager obtained from the node goes first.
      delete component;
    }
  }
  CC5SetLastError(0);
  if (Holds(data, size, "CATMaterialCont")) {
    CC5MaterialDocumentInside library(path.c_str(), 5, 0);
    int count = 0;
    library.GetFamilyCount(&count);
    for (int i = 0; i <= count && i < 1024; ++i) {
      CC5MaterialFamilyInside* family = nullptr;
      if (library.GetFamily(i, &family) == 1) delete family;
    }
    // Materials are looked up by tag, so the tag of each object in the block is tried, up to 1024,
    // whether or not the object is a material. A lookup that hands out nothing leaves null, which
    // delete accepts.
    for (int i = 0; i < CC5SpecBlock::GetObjectCount(library.GetMaterialBlock()) && i < 1024; ++i) {
      CC5MaterialFeature* material = nullptr;
      library.GetMaterial(CC5SpecObject::GetTag(CC5SpecBlock::GetObject(library.GetMaterialBlock(), i)), &material);
      delete material;
    }
    char* id = nullptr;
    library.GetContainerIdentifier(&id);
    std::free(id);
  }
  // Leaves no error behind for whatever the caller runs next.
  CC5SetLastError(0);
}

}  // namespace catv5::fuzz
