// The CGR annotation round of the reader's fuzz entry: the bytes through the
// tolerancing-text and compressed-document decoders and the Base64 variant,
// as annotation scene graphs of every release, and split into the four
// annotation container streams of a CGR read with ReadAnnotationSet (read
// option 4 on), every query of the set then asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "catv5/reader/CC5Exception.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrAnnot.h"
#include "reader/cgr/C5CgrAnnotXml.h"
#include "reader/cgr/C5CgrStream.h"
#include "reader/cgr/annotations/C5CgrAnnotSet.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/V5FileContext.h"
#include "tests/reader/cgr/CgrAnnotFixture.h"

namespace catv5::fuzz {

// Asks every query of the set; returns a sum so that nothing is optimised out.
inline long ExerciseAnnotationSet(const CC5CGRAnnotationSet* set) {
  if (set == nullptr) return 0;
  long sum = set->GetName() != nullptr ? 1 : 0;
  for (int i = 0; i < set->GetAnnotationCount(); ++i) {
    CC5CGRAnnotation* a = nullptr;
    int at = i;
    if (!set->GetAnnotation(&a, at)) continue;
    sum += a->GetType();
    CC5CGR3DBoundingSphere* sphere = nullptr;
    if (a->GetBoundingSphere(&sphere)) sum += static_cast<long>(sphere->GetRadius() != 0);
    CC5CGRMatrix* m = nullptr;
    sum += a->GetMatrix(&m) ? 1 : 0;
    const int n = a->GetPrimitiveCount();
    for (int k = 0; k < n && k < 256; ++k) {
      CC5CGRGraphicPrimitive* p = nullptr;
      if (a->GetPrimitive(k, &p)) sum += p->GetPrimitiveType();
    }
    CC5CGRFrame* frame = nullptr;
    a->GetFrame(&frame);
    for (int k = 0; k < a->GetLeaderCount() && k < 64; ++k) {
      CC5CGRLeader* leader = nullptr;
      int index = k;
      if (a->GetLeader(&leader, index)) sum += leader->GetPrimitiveCount();
    }
    const char* name = nullptr;
    a->GetName(&name);
  }
  for (int j = 0; j < set->GetViewCount(); ++j) {
    CC5CGRViewPlane* v = nullptr;
    int at = j;
    if (!set->GetView(&v, at)) continue;
    CC5CGR3DBoundingSphere* sphere = nullptr;
    v->GetBoundingSphere(&sphere);
    CC5CGRMatrix* first = nullptr;
    CC5CGRMatrix* second = nullptr;
    sum += v->GetPlaneMatrices(&first, &second) ? 1 : 0;
    CC5CGRGraphicPrimitive* p = nullptr;
    sum += v->GetFramePolygon(&p) ? 1 : 0;
    for (int axis = 0; axis < 3; ++axis) {
      int k = axis;
      sum += v->GetAxisLine(&p, k) ? 1 : 0;
      sum += v->GetAxisArrow(&p, k) ? 1 : 0;
    }
    const char* name = nullptr;
    v->GetName(&name);
    int count = 0;
    const std::int32_t* list = nullptr;
    if (v->GetAnnotationList(&count, &list)) sum += list[count - 1];
  }
  return sum;
}

inline void CgrAnnotRound(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return;
  const auto n = static_cast<std::uint32_t>(size);
  // The decoders on the bytes themselves.
  for (int release : {14, 15, 16})
    for (int order : {0, 1}) {
      char* text = nullptr;
      std::size_t length = 0;
      CC5CgrExtractTolerancingText(data, static_cast<std::int64_t>(size), release, order, &text, &length);
      std::free(text);
    }
  {
    CC5CgrStream stream(data, n, 1, 19, false, false, nullptr);
    char* text = nullptr;
    std::size_t length = 0;
    std::int64_t c = 0;
    try {
      CC5CgrInflateDocument(&stream, &text, &length, &c);
    } catch (CC5Exception* x) {
      delete x;
    }
    std::free(text);
  }
  {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int length = 0;
    unsigned char* bytes = nullptr;
    CC5Cgr::DecodeBase64(text.c_str(), &length, &bytes);
    std::free(bytes);
  }
  // The bytes as scene graphs, read one after the other; the reps are kept
  // until the end, as references may copy earlier ones.
  for (int release = 14; release <= 19; ++release) {
    CC5PartInside part;
    part.SetCgrDocument(new CC5Cgr(nullptr, n, release, 1, &part));
    CC5Cgr* cgr = part.GetCgrDocument();
    CC5CgrStream stream(data, n, static_cast<int>(size % 2), release, false, false, nullptr);
    std::vector<CC5CGRReps*> reps;
    try {
      for (int k = 0; k < 64 && stream.GetOffset() < stream.GetLength(); ++k) {
        CC5CGRReps* rep = nullptr;
        cgr->SetFirstAnnotationRecord(k % 3 == 0);
        cgr->ReadAnnotationRep(&stream, &rep, nullptr);
        if (rep != nullptr) reps.push_back(rep);
      }
    } catch (CC5Exception* x) {
      delete x;
    }
    cgr->GetAnnotationState()->reps.clear();
    for (CC5CGRReps* rep : reps) delete rep;
  }
  // The bytes split into the container streams: four 16-bit lengths lead.
  // Inputs of that form are small; larger ones (whole files) stop here.
  if (size < 8 || size > 8192) return;
  std::size_t lengths[4];
  for (int i = 0; i < 4; ++i) lengths[i] = std::size_t{data[2 * i]} | (std::size_t{data[2 * i + 1]} << 8);
  std::size_t at = 8;
  cgrtest::Bytes parts[4];
  for (int i = 0; i < 4; ++i) {
    const std::size_t take = std::min(lengths[i], size - at);
    parts[i].assign(data + at, data + at + take);
    at += take;
  }
  for (int release = 14; release <= 19; ++release) {
    cgrtest::AnnotStreams streams;
    if (release <= 16) {
      streams.tps = parts[0];
      streams.view = parts[1];
      streams.model = parts[2];
    } else {
      streams.fdt = parts[3].empty() ? parts[0] : parts[3];
    }
    const int order = release == 16 ? 0 : 1;
    cgrtest::Fixture fixture = cgrtest::AnnotFixture(order, release, streams);
    const cgrtest::Bytes file = fixture.Build();
    CC5PartInside part;
    V5FileEnableReadOption4(part.GetFileContext());
    part.SetCgrDocument(new CC5Cgr(file.data(), static_cast<std::uint32_t>(file.size()), release, order, &part));
    CC5Cgr* cgr = part.GetCgrDocument();
    try {
      cgr->OpenDocument();
    } catch (CC5Exception* x) {
      delete x;
    }
    CC5CGRAnnotationSet* set = nullptr;
    cgr->ReadAnnotationSet(&set);
    ExerciseAnnotationSet(set);
    // A second read hands out the same set.
    cgr->ReadAnnotationSet(&set);
  }
}

}  // namespace catv5::fuzz
