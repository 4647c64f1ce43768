// Layers and layer filters of a CATPart work part.
#include <cstring>
#include <string>

#include "core/document/CatiaV5File.h"
#include "core/document/JournalText.h"
#include "core/session/TraceLog.h"
#include "part/CatV5Part.h"

namespace {

// The kind is checked before the cast, so a null document and one of another kind both come back
// as null, which the callers here turn into -6203.
CCatV5Part* PartOf(CCatiaV5File* document) {
  if (document == nullptr || document->m_documentKind != kDocumentKindPart) return nullptr;
  return dynamic_cast<CCatV5Part*>(document);
}

// The filter expression of the layers taken: "Layer=n" or "Layer!=n" joined
// right-nested with " + " (shown) or " & " (hidden).
std::string FilterExpression(const std::vector<int>& layers, bool shown) {
  const char* test = shown ? "Layer=" : "Layer!=";
  const char* join = shown ? " + " : " & ";
  std::string expression;
  // Each layer but the last opens a bracket, and the append after the loop closes them all: layers
  // 1, 2 and 3 shown give "(Layer=1 + (Layer=2 + Layer=3))", a single layer gets no bracket. The
  // list must not be empty, since back() would be undefined and size() - 1 would wrap around;
  // CreateFilterIn returns early when it took no layer.
  for (std::size_t i = 0; i + 1 < layers.size(); ++i) {
    expression += "(";
    expression += test + std::to_string(layers[i]) + join;
  }
  expression += test + std::to_string(layers.back());
  expression.append(layers.size() - 1, ')');
  return expression;
}

bool HasLayer(const CCatV5Part& part, int number) {
  for (const FilterRecord& layer : part.m_layers) {
    if (LayerNumber(layer) == number) return true;
  }
  return false;
}

}  // namespace

int CCatiaV5File::CreateLayers(int count, int* numbers, char** names) {
  return CreateLayersIn(WorkPartDocument(), count, numbers, names);
}

int CCatiaV5File::CreateLayersIn(CCatiaV5File* document, int count, int* numbers, char** names) {
  CCatV5Part* part = PartOf(document);
  if (part == nullptr) return -6203;
  int result = 0;
  std::string given;
  // A number outside 0 to 999 sets the result but does not end the loop: for 5, 1000, 7 the layers
  // 5 and 7 are still added and -5019 is returned.
  for (int i = 0; i < count && numbers != nullptr; ++i) {
    const int number = numbers[i];
    if (!given.empty()) given += ",";
    // Taken before the range check, so the journal lists rejected numbers too, in the caller's
    // order.
    given += std::to_string(number);
    if (number < 0 || number >= 1000) {
      result = -5019;
      continue;
    }
    const char* name = names != nullptr ? names[i] : nullptr;
    const std::size_t length = name != nullptr ? std::strlen(name) : 0;
    if (length >= 1 && length <= 255) {
      std::string copy;
      copy.reserve(length);
      // Characters 7 to 13, tab and line breaks among them, become blanks one for one, so the
      // length stays the same.
      for (std::size_t k = 0; k < length; ++k) copy += (name[k] >= 7 && name[k] <= 13) ? ' ' : name[k];
      part->AddLayer(number, copy.c_str());
    } else {
      part->AddLayer(number, nullptr);
    }
  }
  if (count > 0 && numbers == nullptr) result = -5019;
  if (part->m_journalOn) {
    const std::string body = "<NLayers>" + std::to_string(count) + "</NLayers>\n<Layer_numbers>" + given +
                             "</Layer_numbers>";
    part->WriteJournalRecord("Layer", -1, "", body.c_str());
  }
  return result;
}

int CCatiaV5File::CreateFilter(int count, int* numbers, char* filterName, K7RVisibility visibility) {
  return CreateFilterIn(WorkPartDocument(), count, numbers, filterName, visibility);
}

int CCatiaV5File::CreateFilterIn(CCatiaV5File* document, int count, int* numbers, char* filterName,
                                 K7RVisibility visibility) {
  TraceLine("CCatV5Module::CreateFilter\n");
  TraceLine("NumberOfLayers: %d\n", count);
  // Runs before the arguments are checked, hence its own null test.
  for (int i = 0; i < count && numbers != nullptr; ++i) TraceLine("\t%d\n", numbers[i]);
  TraceLine("FilterName: %s\n", TraceText(filterName));
  TraceLine("Visibility: %d\n", static_cast<int>(visibility));
  auto finish = [](int result) {
    TraceLine("Return: %d\n", result);
    return result;
  };
  CCatV5Part* part = PartOf(document);
  if (part == nullptr) return finish(-6203);
  if (filterName == nullptr) return finish(-5017);
  if (count <= 0 || numbers == nullptr) return finish(-5017);
  if (visibility != K7R_HIDE && visibility != K7R_SHOW) return finish(-5010);
  for (const FilterRecord& filter : part->m_filters) {
    // The text of a filter's first attribute serves as its name and is compared exactly, so names
    // that differ only in case can coexist.
    if (!filter.attributes.empty() && filter.attributes[0].text == filterName) return finish(-5016);
  }
  std::vector<int> taken;
  for (int i = 0; i < count; ++i) {
    // Numbers without a layer in the part are dropped and repeats stay: 5, 5, 8 with only layer 5
    // present gives "(Layer=5 + Layer=5)" when shown.
    if (HasLayer(*part, numbers[i])) taken.push_back(numbers[i]);
  }
  if (taken.empty()) return finish(-5017);
  part->m_filters.push_back(MakeFilterRecord(filterName, FilterExpression(taken, visibility == K7R_SHOW)));
  if (part->m_journalOn) {
    std::string layers;
    for (int number : taken) {
      if (!layers.empty()) layers += ',';
      layers += std::to_string(number);
    }
    std::string body = "<FilterName>";
    AppendXmlEscaped(body, filterName);
    body += "</FilterName>\n<LayerCount>" + std::to_string(taken.size()) + "</LayerCount>\n<Layers>" + layers +
            "</Layers>\n<Visibility>" + (visibility == K7R_HIDE ? "K7R_HIDE" : "K7R_SHOW") + "</Visibility>";
    part->WriteJournalRecord("Filter", -1, "", body.c_str());
  }
  // -5007 reports a partial success: the filter is already stored with the layers found, for
  // example 2 of 3 asked for.
  return finish(static_cast<int>(taken.size()) < count ? -5007 : 0);
}
