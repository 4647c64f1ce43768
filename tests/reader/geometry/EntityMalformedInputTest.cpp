// Truncated and bit-flipped copies of CATIA-saved parts and of our own files,
// cut inside the geometry stream and at a spread of byte offsets: the part
// opens or reports its failure, and every curve and surface entity it makes
// evaluates to 1, or to 0 with zeroed outputs, never reading past its data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "catv5/reader/CC5Manager.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "catv5/reader/CC5Curve.h"
#include "catv5/reader/CC5Edge.h"
#include "catv5/reader/CC5Surface.h"
#include "tests/SamplesDir.h"
#include "tests/TestSupport.h"

namespace {

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes, std::size_t n) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(n));
}

// Where the "CGMGeom" stream's bytes start in the file and how many there are;
// {0, 0} when they are not stored in one piece.
std::pair<std::size_t, std::size_t> GeometryStream(const std::string& path, const std::vector<unsigned char>& file) {
  V5FileContext c;
  V5FileInitContext(&c, 0);
  std::pair<std::size_t, std::size_t> found{0, 0};
  if (V5FileOpen(path.c_str(), &c, 1) == 0) {
    for (int k = 0; k < V5FileStreamCount(&c); ++k) {
      char name[kV5NameBufferSize] = {0};
      unsigned char* bytes = nullptr;
      const int n = V5FileReadStream(k, name, &bytes, &c);
      if (n > 64 && std::strcmp(name, "CGMGeom") == 0) {
        auto at = std::search(file.begin(), file.end(), bytes, bytes + 64);
        if (at != file.end()) found = {static_cast<std::size_t>(at - file.begin()), static_cast<std::size_t>(n)};
      }
      std::free(bytes);
    }
  }
  V5FileClose(&c);
  return found;
}

// Opens the copy and runs every entity; counts what evaluated.
int RunEntities(const std::string& path) {
  CC5SetLastError(0);
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, nullptr, 0);
  const V5FileContext* c = part.GetFileContext();
  int evaluated = 0;
  for (int i = 0; i < c->RecordCount; ++i) {
    const CgmRecord* r = CgmGetRecord(i, c);
    if (r == nullptr) continue;
    if (r->Type >= 100 && r->Type <= 170) {
      std::unique_ptr<CC5Curve> k(static_cast<CC5Curve*>(part.CreateCurve(r->Type, i, nullptr)));
      if (k == nullptr) continue;
      const double t0 = k->GetStartParameter(), t1 = k->GetEndParameter();
      for (double t : {t0, (t0 + t1) / 2, t1}) {
        double P[3] = {9, 9, 9}, D1[3] = {9, 9, 9}, D2[3] = {9, 9, 9};
        const int result = k->Eval(t, P, D1, D2);
        EXPECT_TRUE(result == 0 || result == 1) << result;
        if (result == 1) {
          ++evaluated;
        } else {
          EXPECT_EQ(P[0], 0.0);
          EXPECT_EQ(D2[2], 0.0);
        }
      }
      k->IsClosed();
      // Edge curves also answer through their support: 1, or 0 with zeroed outputs.
      if (auto* e = dynamic_cast<CC5Edge*>(k.get())) {
        double uv[2] = {9, 9}, a = 0, b = 0, cc = 0, d = 0;
        const int result = e->Eval2D((t0 + t1) / 2, uv, nullptr, nullptr);
        EXPECT_TRUE(result == 0 || result == 1) << result;
        if (result != 1) {
          EXPECT_EQ(uv[1], 0.0);
        }
        e->GetUVBounds(t0, t1, &a, &b, &cc, &d);
      }
    } else if (r->Type >= 200 && r->Type <= 251) {
      std::unique_ptr<CC5Surface> s(static_cast<CC5Surface*>(part.CreateSurface(r->Type, i, nullptr)));
      if (s == nullptr) continue;
      double P[3] = {9, 9, 9}, Pu[3] = {9, 9, 9}, Pvv[3] = {9, 9, 9}, a, b, cc, d;
      const int result = s->Eval((s->GetUStartParameter() + s->GetUEndParameter()) / 2,
                                 (s->GetVStartParameter() + s->GetVEndParameter()) / 2, P, Pu, nullptr, nullptr,
                                 nullptr, Pvv, 0);
      EXPECT_TRUE(result == 0 || result == 1) << result;
      if (result == 1) {
        ++evaluated;
      } else {
        EXPECT_EQ(P[0], 0.0);
        EXPECT_EQ(Pvv[2], 0.0);
      }
      s->GetParameterMap(&a, &b, &cc, &d);
    }
  }
  CC5SetLastError(0);
  return evaluated;
}

void Mangle(const std::string& source, const std::string& scratch) {
  const std::vector<unsigned char> file = ReadAll(source);
  ASSERT_GT(file.size(), 1000u);
  const int whole = RunEntities(source);
  EXPECT_GT(whole, 0);
  std::vector<std::size_t> cuts;
  for (int k = 1; k < 16; ++k) cuts.push_back(file.size() * k / 16);
  const auto [start, size] = GeometryStream(source, file);
  EXPECT_GT(size, 0u);
  for (int k = 0; k < 8 && size > 0; ++k) cuts.push_back(start + size * k / 8 + 3);
  for (std::size_t cut : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    WriteAll(scratch, file, cut);
    RunEntities(scratch);
  }
  // Bit flips inside the geometry stream and spread over the file.
  std::vector<std::size_t> flips;
  for (int k = 0; k < 12 && size > 0; ++k) flips.push_back(start + size * k / 12 + 7);
  for (int k = 1; k < 8; ++k) flips.push_back(file.size() * k / 8 + 1);
  for (std::size_t at : flips) {
    SCOPED_TRACE("flip at " + std::to_string(at));
    std::vector<unsigned char> copy = file;
    copy[at] ^= 0x5A;
    WriteAll(scratch, copy, copy.size());
    RunEntities(scratch);
  }
}

TEST(EntityMalformedInput, TruncatedAndFlippedSample) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  test::TempDir dir;
  Mangle(root + "/Roger_frontwheelshaftcoupling.CATPart", dir.File("mangled.CATPart"));
  Mangle(root + "/r28-cube/Cube.CATPart", dir.File("mangled.CATPart"));
  // Edge curves on cylinders, tori and fillets.
  Mangle(root + "/Roger_breadboardplacementplate.CATPart", dir.File("mangled.CATPart"));
}

TEST(EntityMalformedInput, TruncatedAndFlippedOwnFile) {
  test::TempDir dir;
  // Wireframe, and solids whose faces carry edge curves on planes and a cylinder.
  for (const char* name : {"entities-wire-r10.bin", "entities-cube-r10.bin", "entities-cylinder-r10.bin"}) {
    SCOPED_TRACE(name);
    Mangle(std::string(CATV5_FUZZ_CORPUS_DIR) + "/" + name, dir.File("mangled.CATPart"));
  }
}

}  // namespace
