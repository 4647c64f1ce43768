// Persistent topological names on arbitrary bytes: the bytes read as a stored
// name as they are, behind a readable and a coded header, and letter-coded;
// every token is expanded and compared with the others' terms.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>

#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/names/CC5TopoNameResolver.h"

namespace catv5::fuzz {

inline void TokensRound(const CC5TopoNameResolver& r) {
  const int n = r.GetTokenCount();
  for (int i = 0; i < n && i < 8; ++i) {
    char* expanded = nullptr;
    CC5TopoNameResolver::ExpandReferences(r.GetToken(i), &expanded);
    std::free(expanded);
    CC5TopoNameResolver::SharesTerm(r.GetToken(i), r.GetToken(n - 1 - i));
  }
}

inline void ParseAsStoredNames(const unsigned char* data, std::size_t size) {
  const std::size_t cap = size < 65536 ? size : 65536;
  const std::string bytes(reinterpret_cast<const char*>(data), cap);
  std::string letters;
  letters.reserve(2 * cap);
  for (unsigned char b : bytes) {
    letters += static_cast<char>('A' + (b >> 4));
    letters += static_cast<char>('A' + (b & 15));
  }
  const std::string forms[] = {bytes, std::string(4, '\1') + "Z1.S." + bytes,
                               std::string(4, '\1') + "B5.S.EFGCHCFAA" + bytes, letters};
  for (const std::string& form : forms) {
    CC5TopoNameResolver r(reinterpret_cast<const unsigned char*>(form.data()), form.size(), nullptr, true, 1);
    TokensRound(r);
  }
  const std::string text = bytes.substr(0, bytes.find('\0'));
  char* expanded = nullptr;
  CC5TopoNameResolver::ExpandReferences(text.c_str(), &expanded);
  std::free(expanded);
}

// Fuzzed stored names resolved against the B-rep of our writer's cube (kept
// in the corpus under its hash; CATV5_FUZZ_NAMES_PART names it): the bytes in
// the three forms under the tag of every scope's feature, both modes, every
// result's entity asked and the first face's oriented inclusion tested.
inline void ResolveStoredNames(const unsigned char* data, std::size_t size) {
#ifdef CATV5_FUZZ_NAMES_PART
  static CC5ReadOptions options = [] {
    CC5ReadOptions o;
    o.ReadGeometry = 1;
    o.ReadSpecifications = 1;
    return o;
  }();
  // Opened for each input: a document kept open for the process would hold
  // one of the file layer's shared handles for the rest of the run.
  int type = -3;
  CC5PartInside part(CATV5_FUZZ_NAMES_PART, nullptr, &type, &options, 0);
  FeatureInterpretationContext* context = part.GetFeatureContext();
  if (type != 0 || context == nullptr) return;
  const std::size_t cap = size < 4096 ? size : 4096;
  const std::string bytes(reinterpret_cast<const char*>(data), cap);
  std::string letters;
  for (unsigned char b : bytes) {
    letters += static_cast<char>('A' + (b >> 4));
    letters += static_cast<char>('A' + (b & 15));
  }
  for (int s = 0; s < CC5MfBrpBlock::GetScopeCount(context->GetBrepBlock()) && s < 16; ++s) {
    const std::int32_t f = CC5MfBrpScope::GetFeatureTag(CC5MfBrpBlock::GetScope(context->GetBrepBlock(), s));
    std::string tag(4, '\0');
    for (int i = 0; i < 4; ++i) tag[static_cast<std::size_t>(i)] = static_cast<char>((f >> (8 * i)) & 0xFF);
    const std::string forms[] = {tag + "Z1.S." + bytes, tag + "Z1.I.S." + bytes, tag + "Z1.V.S." + bytes,
                                 tag + "B5.S.EFGCHCFAA" + bytes, letters};
    for (const std::string& form : forms)
      for (int mode = 0; mode < 2; ++mode) {
        CC5TopoNameResolver r(reinterpret_cast<const unsigned char*>(form.data()), form.size(), &part, s % 2 == 0,
                              mode);
        int count = 0;
        r.GetResolvedCount(&count);
        for (int i = -1; i <= count && i < 64; ++i) {
          std::int32_t recordTag = 0;
          CC5Entity* entity = nullptr;
          r.GetResolvedEntity(i, &recordTag, &entity);
          if (entity != nullptr && entity->GetType() >= 10 && entity->GetType() <= 12) delete entity;
        }
        if (count > 0) {
          CC5Entity* face = context->FindFace(r.GetResolvedId(0));
          r.IsOrientedIncluded(&face);
        }
      }
  }
#else
  (void)data;
  (void)size;
#endif
}

}  // namespace catv5::fuzz
