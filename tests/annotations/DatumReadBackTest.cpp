// A cube with a datum element and a datum target on the part, closed and read
// back: the drafting objects in the first annotation list and the two V4
// elements behind the second list's stream in the V4 annotation container;
// and datums on lines, a semantic target bound to its datum.
#include <gtest/gtest.h>

#include <string>

#include "catv5/K7RAnnotation.h"
#include "core/document/CatiaV5File.h"
#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"
#include "tests/annotations/AnnotatedPartReadBack.h"

namespace {

std::string HexOf(const test::Bytes& bytes, std::size_t from, std::size_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (std::size_t i = from; i < from + count && i < bytes.size(); ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0xF];
  }
  return hex;
}

TEST(DatumReadBack, DatumAndTargetOnThePart) {
  test::TempDir out;
  for (int release : {0, 10, 11, 18}) {
    SCOPED_TRACE(release);
    const std::string path = out.File("datums" + std::to_string(release) + ".CATPart");
    int found = 0;
    const int closed = annotated_part::WriteAnnotatedCube(release, path, [&](CCatV5Module& module) {
      K7RDrwDatumElement datum;
      datum.datumLabel = annotated_part::HostText("A");
      K7RDrwDatumTarget target;
      target.nonSemantic.upperText = annotated_part::HostText("10");
      target.datumLabel = annotated_part::HostText("B1");
      const int a = module.SetAnnotation(&datum);
      char label[] = "A";
      found = module.GetDatumElementID(label);
      const int b = module.SetAnnotation(&target);
      return a == 0 && b == 0 ? 0 : 1;
    });
    ASSERT_EQ(closed, 1);
    EXPECT_EQ(found, 1);
    const annotated_part::ReadBack back = annotated_part::Read(path, release);
    // Set-up 2, two views of 7, the datum with its implicit leader 8, the
    // target 10 (6 with its frame from release index 16).
    EXPECT_EQ(back.objects[0], 2 + 14 + 8 + (release >= 16 ? 6 : 10));
    EXPECT_EQ(back.objects[1], 2);
    const auto stream = back.streams.find(annotated_part::kSecondListStream);
    ASSERT_NE(stream, back.streams.end());
    const test::Bytes& bytes = stream->second;
    EXPECT_EQ(back.tocSizes.at(annotated_part::kSecondListStream), static_cast<std::int64_t>(bytes.size()));
    // The target last: T = 1 and an implicit leader, W = 82 words with its zero word.
    const std::size_t target = 8 * 82;
    // The datum before it: a one-character label and an implicit leader, W = 63.
    const std::size_t datum = 8 * 63;
    ASSERT_GT(bytes.size(), target + datum);
    const std::size_t t = bytes.size() - target;
    const std::size_t d = t - datum;
    EXPECT_EQ(HexOf(bytes, t, 16), "00000000" "52000000" "01000700" "04000000");
    EXPECT_EQ(HexOf(bytes, t + 16, 16), "0100A000070000000100010C0C010101");
    EXPECT_EQ(HexOf(bytes, d, 16), "00000000" "3F000000" "01000700" "03000000");
    EXPECT_EQ(HexOf(bytes, d + 16, 16), "0100A000070000000100010C0D010101");
    // The datum's last section ends right before the target's zero word.
    EXPECT_EQ(HexOf(bytes, t - 32, 32), "0700A60004000000" "0201010001010000" "000005804F000100" "0700000100000000");
  }
}

}  // namespace

namespace {

// A datum element on one line and a semantic target bound to it on another:
// the label, the datum map, the target's parameters and label after it.
class DatumOnGeometry : public test::SessionTest {};

TEST_F(DatumOnGeometry, SemanticTargetOnALineFindsTheDatumOfAnother) {
  K7RBodyProp body;
  body.bodyType = 2;
  ASSERT_EQ(module->InitializeCATPart(&body, K7R_V5R20), 0);
  const int file = module->CreateV5File(out.File("lines.CATPart").data(), false);
  ASSERT_GT(file, 0);
  auto* part = dynamic_cast<CCatV5Part*>(WorkPartDocument());
  ASSERT_NE(part, nullptr);
  CK7RLine3D first;
  ASSERT_GT(first.CreateEntity(K7RVector{0.0, 0.0, 0.0}, K7RVector{10.0, 0.0, 0.0}, "L1"), 0);
  K7RDrwDatumElement datum;
  datum.datumLabel = annotated_part::HostText("A");
  EXPECT_GT(first.SetAnnotation(&datum), 0);
  char label[] = "A";
  const int number = module->GetDatumElementID(label);
  EXPECT_EQ(number, 1);
  const int d = part->m_datumObjectIds.at(number);
  EXPECT_EQ(*part->m_partSpecObjects.at(d - 1)->Header->EarlyType, "CATTPSDatum");
  EXPECT_EQ(*part->m_partSpecObjects.at(d)->Header->TypeName, "Label");
  EXPECT_EQ(part->m_excludedDatumIds.count(d), 0u);

  CK7RLine3D second;
  ASSERT_GT(second.CreateEntity(K7RVector{0.0, 5.0, 0.0}, K7RVector{10.0, 5.0, 0.0}, "L2"), 0);
  K7RDrwDatumTarget target;
  target.targetType = 1;
  target.semantic.datumId = number;
  target.semantic.targetForm = 3;
  target.semantic.firstDimension = -3.0;
  target.semantic.secondDimension = 20.0;
  target.datumLabel = annotated_part::HostText("A1");
  EXPECT_GT(second.SetAnnotation(&target), 0);
  const auto& list = part->m_partSpecObjects;
  const std::size_t n = list.size() - 3;  // the target, its two parameters, its label
  EXPECT_EQ(*list.at(n - 1)->Header->EarlyType, "CATTPSTarget");
  EXPECT_EQ(*list.at(n - 1)->Header->TypeName, "75a60f96400611d3a92c006094b99c4b.1");
  EXPECT_EQ(*list.at(n)->Header->TypeName, "FirstDim");
  EXPECT_EQ(list.at(n)->Header->LiteralReal, 0.0);
  EXPECT_EQ(*list.at(n + 1)->Header->TypeName, "SecondDim");
  EXPECT_EQ(list.at(n + 1)->Header->LiteralReal, 20.0);
  EXPECT_EQ(*list.at(n + 2)->Header->TypeName, "Label");
  const auto refs = part->m_datumReferences.equal_range(number);
  ASSERT_NE(refs.first, refs.second);
  EXPECT_EQ(refs.first->second, static_cast<int>(n));

  // The label the line's datum took is refused on the part; another case is not.
  K7RDrwDatumElement again;
  again.datumLabel = annotated_part::HostText("A");
  EXPECT_EQ(module->SetAnnotation(&again), -5099);
  K7RDrwDatumElement lower;
  lower.datumLabel = annotated_part::HostText("a");
  EXPECT_EQ(module->SetAnnotation(&lower), 0);
  EXPECT_EQ(module->CloseV5File(file), 1);
}

}  // namespace
