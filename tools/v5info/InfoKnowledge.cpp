// v5info --knowledge FILE...: the knowledge objects of each part: its version
// and platform texts and container identifier, the user parameters (full
// name, type, values), the design tables, publications and selection sets.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5ConstraintElement.h"
#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5Publication.h"
#include "catv5/reader/CC5SelectionSet.h"
#include "catv5/reader/CC5UserParameter.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/knowledge/CC5ConstraintElement.h"
#include "reader/knowledge/CC5Publication.h"
#include "reader/knowledge/CC5SelectionSet.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tools/v5info/InfoKnowledge.h"

namespace {

// The type selects how the untyped array is read: 2 is an array of char pointers, 0 and 3 are
// ints, and the rest are doubles. It must be the type that came with the array, because the cast
// sets the size of each step. A null array prints nothing, whatever the count.
void PrintValues(int type, int count, void* values) {
  for (int k = 0; k < count && values != nullptr; ++k) {
    if (type == 2) {
      const char* t = static_cast<char**>(values)[k];
      std::printf(" \"%s\"", t != nullptr ? t : "");
    } else if (type == 0 || type == 3) {
      std::printf(" %d", static_cast<int*>(values)[k]);
    } else {
      // 17 significant digits are enough to get the same double back from the text.
      std::printf(" %.17g", static_cast<double*>(values)[k]);
    }
  }
}

// Counterpart of PrintValues for ownership: with type 2 each text is freed before the array that
// holds the pointers, while other types have just the array. Type and count must be those returned
// with the values.
void FreeValues(int type, int count, void* values) {
  if (type == 2 && values != nullptr) {
    for (int k = 0; k < count; ++k) std::free(static_cast<char**>(values)[k]);
  }
  std::free(values);
}

// What a handed-out entity is, by its type id.
const char* EntityKindText(int type) {
  // The ranges do not overlap, so the order of the tests is free. An id in a gap, such as 1171,
  // falls through to "entity".
  if (type >= 1200 && type <= 1251) return "face";
  if (type >= 1100 && type <= 1170) return "edge";
  if (type >= 10 && type <= 14) return "point";
  if (type >= 1 && type <= 5) return "group";
  return "entity";
}

// The constraint element kinds 0 to 13.
const char* ConstraintKindText(int kind) {
  static const char* const kTexts[] = {"point", "line",    "circle", "plane",     "sphere",   "cylinder", "cone",
                                       "curve", "extrusion", "surface", "type 703", "cylinder or cone by name",
                                       "sphere", "unsupported"};
  // The bounds are checked before the table is indexed: kind 3 gives "plane", while 14 or -1 gives
  // "unsupported", the same text as kind 13. A new kind needs both a table entry and a higher
  // bound.
  return kind >= 0 && kind <= 13 ? kTexts[kind] : "unsupported";
}

}  // namespace

void InfoPrintPartParameters(CC5PartInside* part) {
  int count = 0;
  const int status = part->GetParameterCount(&count);
  std::printf("  parameters: %d (status %d)\n", count, status);
  for (int i = 0; i < count; ++i) {
    // The outputs are declared inside the loop, so a parameter that sets nothing prints "(none)",
    // type -1 and no values, not those of the one before.
    char* name = nullptr;
    int type = -1, n = 0;
    void* values = nullptr;
    double tolerance[2] = {0, 0};
    const int r = part->GetParameter(i, &name, &type, &n, &values, tolerance);
    std::printf("    parameter %d: %s type %d values", i, name != nullptr ? name : "(none)", type);
    PrintValues(type, n, values);
    // The tolerance is shown as soon as one of the two numbers is not zero, so 0 and 0.5 prints
    // both.
    if (tolerance[0] != 0 || tolerance[1] != 0) std::printf(" tolerance %.17g %.17g", tolerance[0], tolerance[1]);
    std::printf(" (status %d)\n", r);
    FreeValues(type, n, values);
    std::free(name);
  }
}

// The kind a publication resolved to (cells, feature, body, parameter): a
// format detail the interface does not give.
int PublicationKind(CC5Publication* p) {
  // Needs the implementing class; an object of another class gives 0.
  const auto* inside = dynamic_cast<const CC5PublicationInside*>(p);
  return inside != nullptr ? inside->GetKind() : 0;
}

void InfoPrintPublications(CC5PublicationManager* manager, const char* indent) {
  int count = 0;
  // Without a manager the count stays 0, so the loop that uses the pointer is not entered.
  if (manager != nullptr) manager->GetPublicationCount(&count);
  std::printf("%spublications: %d\n", indent, count);
  for (int i = 0; i < count; ++i) {
    CC5Publication* p = nullptr;
    manager->GetPublication(i, &p);
    if (p == nullptr) continue;
    char* name = nullptr;
    p->GetName(&name);
    // These start values are what the line shows for anything the calls below leave unset.
    int status = 1, type = 12, n = 0;
    std::int32_t tag = -1;
    // Resolve comes before the kind, type, tag and entities are read, since the kind printed is
    // the one the publication resolved to.
    p->Resolve(&status);
    p->GetType(&type);
    p->GetPublishedTag(&tag);
    p->GetEntityCount(&n);
    std::printf("%s  publication %d: %s kind %d status %d type %d tag %d entities %d", indent, i,
                name != nullptr ? name : "(none)", PublicationKind(p), status, type, tag, n);
    // A feature publication gets one try at entity 0 even when its count is 0; the break below
    // ends the loop after that try. With a count of 3 the loop runs for 0, 1 and 2, and with 0 and
    // another kind it does not run.
    for (int k = 0; k < n || (k == 0 && PublicationKind(p) == kCC5PublicationFeature); ++k) {
      CC5Entity* e = nullptr;
      if (p->GetEntity(k, &e) == 1 && e != nullptr) std::printf(" [%s type %d record tag %d]", EntityKindText(e->GetType()), e->GetType(), e->GetRecordTag());
      if (n == 0) break;
    }
    std::printf("\n");
    std::free(name);
    delete p;
  }
}

void InfoPrintPartPublications(CC5PartInside* part) {
  CC5PublicationManagerInside* manager = nullptr;
  // The manager is the caller's to delete, which happens once the listing is done; if none was
  // made, the pointer is still null and the listing shows 0 publications.
  part->GetPublicationManager(&manager);
  InfoPrintPublications(manager, "  ");
  delete manager;
}

// A product node's user parameters (full names) and publications.
void InfoPrintProductNodeKnowledge(CC5ProductInside* node, const char* indent) {
  int count = 0;
  node->GetParameterCount(&count);
  std::printf("%sparameters: %d, design tables: %d\n", indent, count, node->GetDesignTableCount());
  for (int i = 0; i < count; ++i) {
    CC5UserParameter* parameter = nullptr;
    // The result is printed even when no parameter object comes back, so the line then reads
    // "(none)" with its status.
    const int r = node->GetParameter(i, &parameter);
    char* name = nullptr;
    if (parameter != nullptr) parameter->GetFullName(&name);
    std::printf("%s  parameter %d: %s (status %d)\n", indent, i, name != nullptr ? name : "(none)", r);
    std::free(name);
    delete parameter;
  }
  CC5PublicationManagerInside* manager = nullptr;
  node->GetPublicationManager(&manager);
  InfoPrintPublications(manager, indent);
  delete manager;
}

void InfoPrintPartSelectionSets(CC5PartInside* part) {
  CC5SelectionSetFactoryInside* factory = nullptr;
  int count = 0;
  // If no factory is given, the count stays 0 and the loop that uses the pointer does not run.
  if (part->GetSelectionSetFactory(&factory)) factory->GetSelectionSetCount(&count);
  std::printf("  selection sets: %d\n", count);
  for (int i = 0; i < count; ++i) {
    CC5SelectionSet* set = nullptr;
    // A set that cannot be had is left out, but i still counts it, so the printed numbers can have
    // gaps.
    if (factory->GetSelectionSet(i, &set) != 1) continue;
    char* name = nullptr;
    set->GetName(&name);
    int elements = 0;
    set->GetElementCount(&elements);
    std::printf("    selection set %d: %s, %d elements\n", i, name != nullptr ? name : "(none)", elements);
    for (int k = 0; k < elements; ++k) {
      CC5SelectionSetElement* e = nullptr;
      if (set->GetElement(k, &e) != 1) continue;
      int n = 0;
      e->GetEntityCount(&n);
      // The stored tag and name are format details the interface does not give.
      const auto* stored = dynamic_cast<const CC5SelectionSetElementInside*>(e);
      // Without the inside class the tag prints as 0. The name itself is not printed, just a mark
      // that one is stored.
      std::printf("      element %d: tag %d%s, %d entities", k, stored != nullptr ? stored->GetTag() : 0,
                  stored != nullptr && stored->GetNameText() != nullptr ? " (name)" : "", n);
      for (int j = 0; j < n; ++j) {
        CC5Entity* entity = nullptr;
        std::int32_t recordTag = 0;
        e->GetEntity(j, &recordTag, &entity);
        // The tag printed here is the one GetEntity returns beside the entity, not one asked of
        // the entity as for publications.
        if (entity != nullptr) std::printf(" [%s type %d record tag %d]", EntityKindText(entity->GetType()), entity->GetType(), recordTag);
      }
      std::printf("\n");
      delete e;
    }
    std::free(name);
    delete set;
  }
  delete factory;
}

int InfoDescribePartKnowledge(const char* path) {
  CC5ReadOptions options;
  // Specifications and selection sets are switched on before the part is constructed, because the
  // constructor receives the options with the path.
  options.ReadSpecifications = 1;
  options.ReadSelectionSets = 1;
  int type = -3;
  CC5PartInside part(path, nullptr, &type, &options, 0);
  // A file that is not a part or shape document is not read at all.
  if (part.LoadFailed() || (type != kV5TypePart && type != kV5TypeShape)) {
    std::printf("%s: cannot be read (error %d)\n", path, CC5GetLastError());
    return 1;
  }
  // Runs after the check on the document type and before the first query, so the listing below
  // works on the completed load.
  part.CompleteLoad();
  std::printf("%s:\n", path);
  std::printf("  version: %s, platform: %s\n", part.GetVersionText(), part.GetPlatformText());
  char* identifier = nullptr;
  if (part.GetContainerIdentifier(&identifier) == 1) {
    std::printf("  container identifier:");
    // The identifier is read as 16 raw bytes. The cast to unsigned char keeps a byte such as A5
    // from being widened as a negative number and printed as FFFFFFA5.
    for (int k = 0; k < 16; ++k) std::printf(" %02X", static_cast<unsigned char>(identifier[k]));
    std::printf("\n");
  }
  std::free(identifier);
  InfoPrintPartParameters(&part);
  std::printf("  design tables: %d\n", part.GetDesignTableCount());
  InfoPrintPartPublications(&part);
  InfoPrintPartSelectionSets(&part);
  return 0;
}

int InfoDescribeProductKnowledge(const char* path) {
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  int type = -3;
  CC5ProductInside product(path, &type, &options, 0);
  // The constructor returns no status, so a missing application or product block is what marks a
  // file as unreadable.
  CC5SpecBlock* block = product.GetApplication() != nullptr ? product.GetApplication()->GetProductBlock() : nullptr;
  if (block == nullptr) {
    std::printf("%s: cannot be read (error %d)\n", path, CC5GetLastError());
    return 1;
  }
  std::printf("%s:\n", path);
  InfoPrintProductNodeKnowledge(&product, "  ");
  // Lists the direct components only; there is no descent into the components of a component.
  for (int c = 0; c < product.GetComponentCount(); ++c) {
    CC5ProductInside* component = product.GetComponent(c);
    if (component == nullptr) continue;
    std::printf("  component %d %s:\n", c, component->GetInstanceName() != nullptr ? component->GetInstanceName() : "(none)");
    InfoPrintProductNodeKnowledge(component, "    ");
    delete component;
  }
  int shown = 0;
  // Constraint elements are found by scanning every object of the block for the "_ToConnectors"
  // attribute; objects without it are skipped.
  for (int i = 0; i < CC5SpecBlock::GetObjectCount(block); ++i) {
    const CC5SpecObject* x = CC5SpecBlock::GetObject(block, i);
    if (CC5SpecObject::FindAttribute(x, "_ToConnectors") == nullptr) continue;
    CC5ConstraintElementInside element(x, product.GetNode(), nullptr);
    const char* file = nullptr;
    const int found = element.GetFilePath(&file);
    CC5Entity* entity = nullptr;
    // Starts at 13, so an element whose kind is not set is shown as "unsupported".
    int kind = 13;
    const int r = element.GetEntity(&entity, &kind);
    // The number counts the matches, not the objects: if objects 4 and 9 match, they print as 0
    // and 1 and shown ends at 2. The file path is used only when GetFilePath returned 0.
    std::printf("  constraint element %d: tag %d%s, part %s, entity %d kind %d (%s)", shown++, element.GetTag(),
                element.GetNameText() != nullptr ? " (name)" : "", found == 0 ? file : "(not found)", r, kind,
                ConstraintKindText(kind));
    if (entity != nullptr) std::printf(" [type %d]", entity->GetType());
    std::printf("\n");
    delete entity;
  }
  std::printf("  constraint elements: %d\n", shown);
  return 0;
}

int InfoKnowledgeMain(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: v5info --knowledge FILE...\n");
    return 2;
  }
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string p = argv[i];
    // The suffix is 11 characters long, and the size test keeps the subtraction from wrapping on
    // shorter names. Only these two spellings count as a product; any other name is read as a
    // part.
    const bool product = p.size() >= 11 && (p.compare(p.size() - 11, 11, ".CATProduct") == 0 ||
                                            p.compare(p.size() - 11, 11, ".catproduct") == 0);
    // Both functions return 0 or 1, so the combined status is 1 as soon as one file fails, and the
    // remaining files are still listed.
    status |= product ? InfoDescribeProductKnowledge(argv[i]) : InfoDescribePartKnowledge(argv[i]);
  }
  return status;
}
