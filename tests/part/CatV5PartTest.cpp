/*
 * Checks the state a part keeps while it is being written: its output and temporary streams, its
 * document identifiers, and the registries for slots, layers, topology, bodies and names. The
 * PartTest fixture installs a fixed clock and a private temporary directory before a part is
 * constructed, which makes time-based file names and identifiers predictable. Tests then fill the
 * part through its add methods and read it back through the matching lookups, often to settle
 * which of two entries under one key wins. The vertex table, the temporary directory functions,
 * the name copy and the table offset sum are tested without the fixture.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "catv5/CatiaV5Session.h"
#include "core/platform/Clock.h"
#include "core/document/TemporaryFiles.h"
#include "core/platform/Platform.h"
#include "part/CatV5Part.h"
#include "tests/TestSupport.h"

namespace {

// A clock at a fixed second whose millisecond counter moves on every read.
class TestClock : public catv5::platform::Clock {
public:
  // The hex digits 5f3a1b2c of this second appear in the temporary file names and at characters 16
  // to 23 of generated identifiers, where the tests look for them.
  std::time_t Now() override { return static_cast<std::time_t>(0x5f3a1b2c); }
  std::uint32_t Milliseconds() override { return ms_++; }
  std::tm LocalTime(std::time_t) override { return {}; }

private:
  std::uint32_t ms_ = 5;
};

class PartTest : public ::testing::Test {
protected:
  // Both settings are global and must be in place before a part exists, because its constructor
  // already opens the temporary streams.
  void SetUp() override {
    catv5::platform::SetClock(&clock);
    CK7RSetTemporaryDir((temp.path().string() + "/").c_str());
  }
  // Parts local to a test body are gone by now. The global clock points to a member of this
  // fixture, so it must be withdrawn before the fixture is destroyed.
  void TearDown() override {
    CK7RSetTemporaryDir(nullptr);
    catv5::platform::SetClock(nullptr);
  }
  // Gives the expected path without number or extension, so a test can append ".tmp" or "1.tmp".
  // Process 12 and thread 34 give "cgm12_345f3a1b2c": nothing separates the thread from the time.
  std::string Stem(const char* stream) const {
    return temp.File(std::string(stream) + std::to_string(catv5::platform::CurrentProcessId()) + "_" +
                     std::to_string(catv5::platform::CurrentThreadId()) + "5f3a1b2c");
  }
  std::size_t TempFileCount() const {
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
      (void)entry;
      ++n;
    }
    return n;
  }

  TestClock clock;
  // Temporary streams and output go to separate directories, so TempFileCount does not count the
  // output file.
  test::TempDir temp;
  test::TempDir out;
};

}  // namespace

TEST_F(PartTest, OpensTheOutputAndThreeTemporaryStreams) {
  std::string output = out.File("a.CATPart");
  {
    // The flag is false, so the identifier text passed along is not kept, as the check on
    // m_keptIdText shows. The inner scope destroys the part without a close.
    CCatV5Part part(output.c_str(), false, "ignored");
    ASSERT_EQ(part.m_errorState, 0);
    EXPECT_NE(part.m_output, nullptr);
    EXPECT_NE(part.m_geometryStream, nullptr);
    EXPECT_NE(part.m_objectStream1, nullptr);
    EXPECT_NE(part.m_objectStream2, nullptr);
    EXPECT_EQ(part.TempPath(PartTempStream::Cgm), Stem("cgm") + ".tmp");
    EXPECT_EQ(part.TempPath(PartTempStream::Mfb1), Stem("mfb1") + ".tmp");
    EXPECT_EQ(part.TempPath(PartTempStream::Mfb2), Stem("mfb2") + ".tmp");
    EXPECT_TRUE(std::filesystem::exists(Stem("mfb2") + ".tmp"));
    EXPECT_EQ(part.m_fileName, output);
    EXPECT_FALSE(part.m_keptIdText.has_value());
    EXPECT_EQ(part.m_featureNameCounter, 5);
    EXPECT_EQ(part.m_majorShellNumber, 1);
  }
  // A part deleted without being closed leaves nothing behind.
  EXPECT_EQ(TempFileCount(), 0u);
  // The unfinished output is removed along with the temporary streams.
  EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(PartTest, AnExistingNameIsNeverRemovedTheNextNumberIsTaken) {
  { std::ofstream(Stem("cgm") + ".tmp") << "someone else's"; }
  { std::ofstream(Stem("mfb1") + ".tmp") << "x"; }
  { std::ofstream(Stem("mfb1") + "1.tmp") << "x"; }
  // The number is chosen for each stream on its own: "cgm" has one name taken and gets 1, "mfb1"
  // has two taken and gets 2, "mfb2" is free and gets none.
  CCatV5Part part(out.File("b.CATPart").c_str(), true, "0123456789abcdef0123456789abcdef");
  ASSERT_EQ(part.m_errorState, 0);
  EXPECT_EQ(part.TempPath(PartTempStream::Cgm), Stem("cgm") + "1.tmp");
  EXPECT_EQ(part.TempPath(PartTempStream::Mfb1), Stem("mfb1") + "2.tmp");
  EXPECT_EQ(part.TempPath(PartTempStream::Mfb2), Stem("mfb2") + ".tmp");
  EXPECT_EQ(test::ReadText(Stem("cgm") + ".tmp"), "someone else's");
  EXPECT_EQ(part.m_keptIdText, "0123456789abcdef0123456789abcdef");
  // Two parts at once get distinct names.
  CCatV5Part second(out.File("c.CATPart").c_str(), false, nullptr);
  ASSERT_EQ(second.m_errorState, 0);
  // The first part is still alive and holds the unnumbered name.
  EXPECT_EQ(second.TempPath(PartTempStream::Mfb2), Stem("mfb2") + "1.tmp");
}

TEST_F(PartTest, OutputThatDoesNotOpen) {
  CCatV5Part part(out.File("missing/dir/a.CATPart").c_str(), false, nullptr);
  // An output that cannot be opened is reported as -1, and the part is left without temporary
  // streams or files.
  EXPECT_EQ(part.m_errorState, -1);
  EXPECT_EQ(part.m_geometryStream, nullptr);
  EXPECT_EQ(TempFileCount(), 0u);
}

TEST_F(PartTest, TemporaryStreamThatDoesNotOpenReleasesEverything) {
  // Replaces the directory set by the fixture with one that does not exist; the output path itself
  // stays valid.
  CK7RSetTemporaryDir(temp.File("no-such-folder").c_str());
  std::string output = out.File("d.CATPart");
  CCatV5Part part(output.c_str(), false, nullptr);
  // The code -2 tells this failure from that of the output. The output must then be neither open
  // nor left on disk.
  EXPECT_EQ(part.m_errorState, -2);
  EXPECT_EQ(part.m_output, nullptr);
  EXPECT_FALSE(std::filesystem::exists(output));
}

TEST(TemporaryDirTest, SetStripsOneTrailingSeparatorAndEmptyUsesTheEnvironment) {
  // Either kind of slash is stripped, but just one of them, so "/work/tmp//" below keeps its inner
  // slash.
  CK7RSetTemporaryDir("C:\\tmp\\");
  EXPECT_EQ(GetTemporaryDir(), "C:\\tmp");
  CK7RSetTemporaryDir("/work/tmp//");
  EXPECT_EQ(GetTemporaryDir(), "/work/tmp/");
  EXPECT_EQ(ResolveTemporaryDir(), "/work/tmp/");
  CK7RSetTemporaryDir("");
  EXPECT_EQ(GetTemporaryDir(), "");
  {
    // With the set directory empty, TMP is asked first and TEMP when TMP is unset. With TMPDIR
    // unset as well, the answer is "/tmp".
    test::ScopedEnv tmp("TMP", std::string("/from/tmp"));
    EXPECT_EQ(ResolveTemporaryDir(), "/from/tmp");
  }
  {
    test::ScopedEnv tmp("TMP", std::nullopt);
    test::ScopedEnv temp("TEMP", std::string("/from/temp"));
    EXPECT_EQ(ResolveTemporaryDir(), "/from/temp");
  }
  {
    test::ScopedEnv tmp("TMP", std::nullopt);
    test::ScopedEnv temp("TEMP", std::nullopt);
    test::ScopedEnv tmpdir("TMPDIR", std::nullopt);
    EXPECT_EQ(ResolveTemporaryDir(), "/tmp");
  }
  // Null clears the setting just as the empty text does. It is global, so it must not stay behind
  // for later tests.
  CK7RSetTemporaryDir(nullptr);
  EXPECT_EQ(GetTemporaryDir(), "");
}

TEST_F(PartTest, DocumentIdentifiers) {
  CCatV5Part part(out.File("e.CATPart").c_str(), false, nullptr);
  part.GenerateDocumentIds();
  // The 32 characters fall into four groups of eight: eight nonzero digits; five zeros and three
  // nonzero digits; the clock's second; and a last group that starts with seven zeros in A and B
  // but five in C.
  for (const std::string* id : {&part.m_idA, &part.m_idB, &part.m_idC}) {
    ASSERT_EQ(id->size(), 32u);
    EXPECT_EQ(id->substr(8, 5), "00000");
    EXPECT_EQ(id->substr(16, 8), "5f3a1b2c");
    for (std::size_t i : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 13u, 14u, 15u}) {
      EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>((*id)[i])) && (*id)[i] != '0') << *id;
    }
  }
  EXPECT_EQ(part.m_idA.substr(24, 7), "0000000");
  EXPECT_EQ(part.m_idB.substr(24, 7), "0000000");
  EXPECT_EQ(part.m_idC.substr(24, 5), "00000");
  EXPECT_NE(part.m_idC[29], '0');
  // The 96 characters fit sixteen groups of six, "3B01" followed by two digits of the identifier;
  // the next line checks the first such group.
  EXPECT_EQ(part.m_prefixedIdA.size(), 96u);
  EXPECT_EQ(part.m_prefixedIdB.substr(0, 6), "3B01" + part.m_idB.substr(0, 2));
  // The text form drops the leading zeros of the four groups and joins them with "_". B gives 8 +
  // 3 + 8 + 1 digits and three separators, 23 in all; C has three digits in its last group and so
  // 25.
  EXPECT_EQ(part.m_idTextB.size(), 23u);
  EXPECT_EQ(part.m_idTextC.size(), 25u);
  EXPECT_EQ(part.m_idTextB.substr(0, 9), part.m_idB.substr(0, 8) + "_");
  EXPECT_EQ(part.m_idTextUtf16B.size(), 4 * 23u);
  // Each character of the text as a 16-bit little-endian unit.
  char unit[5];
  // The low byte comes first, so "a" (0x61) becomes "6100".
  std::snprintf(unit, sizeof unit, "%02X00", static_cast<unsigned char>(part.m_idTextB[0]));
  EXPECT_EQ(part.m_idTextUtf16B.substr(0, 4), unit);
}

TEST_F(PartTest, KeptIdentifierReplacesB) {
  // The kept text stands in for B alone. Its groups 0000001c, 0000002b, 00000100 and 0a0b0c0d
  // become 1c, 2b, 100 and a0b0c0d.
  CCatV5Part part(out.File("f.CATPart").c_str(), true, "0000001c0000002b000001000a0b0c0d");
  part.GenerateDocumentIds();
  EXPECT_EQ(part.m_idB, "0000001c0000002b000001000a0b0c0d");
  EXPECT_EQ(part.m_idTextB, "1c_2b_100_a0b0c0d");
  // The characters "1", "c" and "_" are 31, 63 and 5F, each followed by its zero high byte.
  EXPECT_EQ(part.m_idTextUtf16B.substr(0, 12), "310063005F00");
  // Generating the identifiers uses the kept text up, while A is still built from the clock.
  EXPECT_FALSE(part.m_keptIdText.has_value());
  EXPECT_EQ(part.m_idA.substr(16, 8), "5f3a1b2c");
}

// A random source stuck at 0 ends the draw; two parts still get different
// identifiers whose random digits are 1 to f.
TEST_F(PartTest, DocumentIdentifiersWithARandomSourceStuckAtZero) {
  struct Zero : catv5::platform::RandomSource {
    void Seed(std::uint32_t) override {}
    int Next() override { return 0; }
  } zero;
  // The global source now points to a local object. It is withdrawn right after the identifiers
  // are generated, ahead of the ASSERT below, which could leave the test early and let the pointer
  // dangle.
  catv5::platform::SetRandom(&zero);
  CCatV5Part first(out.File("z1.CATPart").c_str(), false, nullptr);
  CCatV5Part second(out.File("z2.CATPart").c_str(), false, nullptr);
  first.GenerateDocumentIds();
  second.GenerateDocumentIds();
  catv5::platform::SetRandom(nullptr);
  for (const CCatV5Part* part : {&first, &second}) {
    for (const std::string* id : {&part->m_idA, &part->m_idB, &part->m_idC}) {
      ASSERT_EQ(id->size(), 32u);
      EXPECT_EQ(id->substr(16, 8), "5f3a1b2c");
      for (std::size_t i : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 13u, 14u, 15u}) {
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>((*id)[i])) && (*id)[i] != '0') << *id;
      }
    }
    // The source contributes nothing here, so the identifiers must be kept apart by other means,
    // both within one part and between the two.
    EXPECT_NE(part->m_idA, part->m_idB);
  }
  EXPECT_NE(first.m_idA, second.m_idA);
  EXPECT_NE(first.m_idB, second.m_idB);
  EXPECT_NE(first.m_idC, second.m_idC);
  EXPECT_EQ(first.m_idTextB.size(), 23u);
}

TEST_F(PartTest, ClassSlots) {
  CCatV5Part part(out.File("g.CATPart").c_str(), false, nullptr);
  // The first class gets slot 164 and the second 180. Adding 101 again takes no new slot and
  // leaves its first one in force; an unknown class reads as -1.
  part.AddClassSlot(101);
  part.AddClassSlot(202);
  part.AddClassSlot(101);
  EXPECT_EQ(part.GetClassSlot(101), 164);
  EXPECT_EQ(part.GetClassSlot(202), 180);
  EXPECT_EQ(part.GetClassSlot(303), -1);
  // The same id 1 gives 68, 148 and 71 in the product, annotation and material registries, so the
  // slots are numbered separately by kind.
  part.AddProductClassSlot(1);
  EXPECT_EQ(part.GetProductClassSlot(1), 68);
  part.AddAnnotationClassSlot(1);
  EXPECT_EQ(part.GetAnnotationClassSlot(1), 148);
  part.AddMaterialClassSlot(1, 3);
  part.AddMaterialClassSlot(2, 0);
  EXPECT_EQ(part.GetMaterialClassSlot(1), 71);
  EXPECT_EQ(part.GetMaterialClassSlot(2), 84);
}

TEST_F(PartTest, Layers) {
  CCatV5Part part(out.File("h.CATPart").c_str(), false, nullptr);
  // These two records are pushed directly, so the layers added below start at index 2: layer 5 is
  // at 2, 6 at 3, 7 at 4 and 8 at 5.
  part.m_layers.push_back(MakeLayerRecord(0, ""));
  part.m_layers.push_back(MakeLayerRecord(1, "Basic geometry"));
  EXPECT_EQ(part.AddLayer(5, "Shared"), 0);
  EXPECT_EQ(part.AddLayer(6, "Shared"), 0);
  // "Shared" already belongs to layer 5, so layer 6 falls back to its default name.
  EXPECT_EQ(LayerName(part.m_layers[3]), "Layer 6");
  // Layer 7 takes the default name of layer 8, so the unnamed layer 8 has to add a suffix and
  // becomes "Layer 8_1".
  part.AddLayer(7, "Layer 8");
  part.AddLayer(8, nullptr);
  EXPECT_EQ(LayerName(part.m_layers[5]), "Layer 8_1");
  part.AddLayer(5, "Renamed?");  // listed: nothing changes
  EXPECT_EQ(LayerName(part.m_layers[2]), "Shared");
  // Numbers 0 and below add nothing, and layer 1 without a name keeps the one it has, so the count
  // stays at six.
  part.AddLayer(0, "zero");
  part.AddLayer(-3, "negative");
  part.AddLayer(1, nullptr);
  EXPECT_EQ(part.m_layers.size(), 6u);
  EXPECT_EQ(LayerName(part.m_layers[1]), "Basic geometry");
  // Layer 1 does take a new name although it is listed, unlike layer 5 above.
  part.AddLayer(1, "Main");
  EXPECT_EQ(LayerName(part.m_layers[1]), "Main");
  EXPECT_EQ(LayerNumber(part.m_layers[4]), 7);
  EXPECT_EQ(part.m_layers[4].typeName, "CATStdLayersAndFilters.CATLayer");
}

TEST_F(PartTest, FaceAndLoopRegistriesKeepTheFirst) {
  CCatV5Part part(out.File("i.CATPart").c_str(), false, nullptr);
  K7RColor red{255, 0, 0}, blue{0, 0, 255};
  part.AddFaceColor(3, &red);
  part.AddFaceColor(3, &blue);
  // The second color for face 3 is ignored. A red of -1 marks a face without a color, and
  // transparency is recorded apart from color, so face 3 still has none.
  EXPECT_EQ(part.GetFaceColor(3).red, 255);
  EXPECT_EQ(part.GetFaceColor(4).red, -1);
  EXPECT_EQ(part.GetFaceTransparency(3), -1);
  int alpha = 40;
  part.AddFaceTransparency(3, &alpha);
  EXPECT_EQ(part.GetFaceTransparency(3), 40);

  part.AddLoop(10, std::make_unique<LoopRecord>(LoopRecord{{1, 2, 3}}));
  part.AddLoop(11, std::make_unique<LoopRecord>(LoopRecord{{3, 4}}));
  part.AddLoop(10, std::make_unique<LoopRecord>(LoopRecord{{9}}));
  EXPECT_EQ(part.GetLoop(10)->pcurveIds.size(), 3u);
  std::vector<int> loops;
  // PCurve 3 lies in loops 10 and 11. The call returns -1 here and still fills the list, so the
  // result has to be read from the list.
  EXPECT_EQ(part.FindLoopsOfPCurve(3, loops), -1);
  EXPECT_EQ(loops, (std::vector<int>{10, 11}));
  std::vector<int> pcurves{7, 8};
  part.AddEdgeCurvePCurves(&pcurves, 20);
  EXPECT_EQ(part.GetEdgeCurvePCurves(20), pcurves);
  EXPECT_FALSE(part.GetEdgeCurvePCurves(21).has_value());
  part.AddFace(5, std::make_unique<FaceRecord>());
  EXPECT_NE(part.GetFace(5), nullptr);
  part.RemoveFace(5);
  EXPECT_EQ(part.GetFace(5), nullptr);

  // Empties the loops and the face colors together, so lookups answer as for a part that never had
  // them.
  part.ClearTopologyMaps();
  EXPECT_EQ(part.GetLoop(10), nullptr);
  EXPECT_EQ(part.GetFaceColor(3).red, -1);
  // Emptied by hand, so old results cannot be taken for new ones in the check below.
  loops.clear();
  part.FindLoopsOfPCurve(3, loops);
  EXPECT_TRUE(loops.empty());
}

// The last argument of AddPCurveVertex selects the end: 0 for the start vertex, 1 for the end
// vertex. The two follow different replacement rules, so the order of the calls matters.
TEST_F(PartTest, PCurveVertices) {
  CCatV5Part part(out.File("j.CATPart").c_str(), false, nullptr);
  // Without an end vertex a new start vertex replaces the old one.
  part.AddPCurveVertex(1, 100, 0);
  part.AddPCurveVertex(1, 101, 0);
  EXPECT_EQ(part.GetPCurveStartVertex(1), 101);
  // With a start vertex the end vertex is entered once and then kept.
  part.AddPCurveVertex(1, 200, 1);
  part.AddPCurveVertex(1, 201, 1);
  EXPECT_EQ(part.GetPCurveEndVertex(1), 200);
  // Now that both exist a new start vertex is dropped.
  part.AddPCurveVertex(1, 102, 0);
  EXPECT_EQ(part.GetPCurveStartVertex(1), 101);
  EXPECT_EQ(part.GetPCurveEndVertex(2), -1);
  // Edges and loop faces keep the first entry in either state, and a lookup without an entry gives
  // -1.
  part.AddPCurveEdge(1, 50);
  part.AddPCurveEdge(1, 51);
  EXPECT_EQ(part.GetPCurveEdge(1), 50);
  part.RecordPCurveOwner(1, 9);
  EXPECT_EQ(part.LookupPCurve(1), 9);
  EXPECT_EQ(part.LookupPCurve(2), -1);
  part.AddLoopFace(4, 5);
  part.AddLoopFace(4, 6);
  EXPECT_EQ(part.GetLoopFace(4), 5);
  EXPECT_EQ(part.GetLoopFace(7), -1);
}

TEST(ShellVertexTableTest, ErasedRecordsLeaveGapsAndComeBackEmpty) {
  ShellVertexTable table;
  for (int number = 1; number <= 3; ++number) {
    // Record n gets n members of value 10 * n, so record 3 holds 30 three times. That shows after
    // the erase whether its members are still its own.
    ShellVertexRecord& record = table[number];
    table.SetMembers(record, std::vector<int>(static_cast<std::size_t>(number), 10 * number),
                     std::vector<std::uint8_t>(static_cast<std::size_t>(number), 1));
  }
  EXPECT_EQ(table.size(), 3u);
  table.Erase(2);
  EXPECT_EQ(table.size(), 2u);
  EXPECT_EQ(table.Find(2), nullptr);
  // Erasing twice or an unknown number changes nothing.
  table.Erase(2);
  table.Erase(7);
  EXPECT_EQ(table.size(), 2u);
  ASSERT_NE(table.Find(3), nullptr);
  EXPECT_EQ(table.Find(3)->count, 3u);
  EXPECT_EQ(table.EdgeCurve(*table.Find(3), 2), 30);
  // The visits skip the erased record and keep the number order.
  std::vector<int> numbers;
  // Number and member count are packed into one value: record 1 with one member gives 101, record
  // 3 with three gives 303.
  table.ForEachNumbered([&](int number, const ShellVertexRecord& record) {
    numbers.push_back(number * 100 + static_cast<int>(record.count));
    return true;
  });
  EXPECT_EQ(numbers, (std::vector<int>{101, 303}));
  int visited = 0;
  // A visitor that returns false ends the walk. The first visit makes visited 1, the comparison
  // with 1 fails, and no second visit follows.
  table.ForEach([&](ShellVertexRecord&) { return ++visited < 1; });
  EXPECT_EQ(visited, 1);
  // The erased number comes back as a new record without members.
  ShellVertexRecord& again = table[2];
  EXPECT_EQ(again.count, 0u);
  EXPECT_EQ(again.first, 0u);
  EXPECT_EQ(table.size(), 3u);
  ASSERT_NE(table.Find(2), nullptr);
  // A number below the first goes in front.
  table[-5].vertexId = 9;
  // The walk must follow the numbers and not the order of entry, so -5, entered last, comes first.
  numbers.clear();
  table.ForEachNumbered([&](int number, const ShellVertexRecord&) {
    numbers.push_back(number);
    return true;
  });
  EXPECT_EQ(numbers, (std::vector<int>{-5, 1, 2, 3}));
  EXPECT_EQ(table.Find(-5)->vertexId, 9);
  table.clear();
  EXPECT_EQ(table.size(), 0u);
  EXPECT_EQ(table.Find(1), nullptr);
}

TEST_F(PartTest, ShellBuilderRegistries) {
  CCatV5Part part(out.File("k.CATPart").c_str(), false, nullptr);
  EXPECT_EQ(part.GetShellErrorDetails(), nullptr);
  const int first[] = {1, 2};
  const int more[] = {3};
  // With a last argument of 0 the details are replaced, with 1 they are appended: {1, 2} and then
  // {3} give three ids, and the final call with 0 leaves one.
  part.SetShellErrorDetails(2, first, 0);
  part.SetShellErrorDetails(1, more, 1);
  ASSERT_NE(part.GetShellErrorDetails(), nullptr);
  EXPECT_EQ(part.GetShellErrorDetails()->count, 3);
  EXPECT_EQ(part.GetShellErrorDetails()->ids[2], 3);
  part.SetShellErrorDetails(1, more, 0);
  EXPECT_EQ(part.GetShellErrorDetails()->count, 1);

  // The lookup takes two steps, from 1 to the keys 10 and 11 and from a key to its value. Key 10
  // has no value, so 77 comes from key 11; a number without keys gives 0.
  part.m_shellEdgeKeys[1].push_back(10);
  part.m_shellEdgeKeys[1].push_back(11);
  part.m_shellEdgeValues[11] = 77;
  EXPECT_EQ(part.LookupShellEdgeMap(1), 77);
  EXPECT_EQ(part.LookupShellEdgeMap(2), 0);

  EXPECT_EQ(CCatV5Part::RepeatedLoopCurve(std::vector<int>{4, 5, 6}), 0);
  EXPECT_EQ(CCatV5Part::RepeatedLoopCurve(std::vector<int>{7, 8, 7}), 7);
  // The first id met a second time, not the first id that has a second.
  EXPECT_EQ(CCatV5Part::RepeatedLoopCurve(std::vector<int>{3, 9, 5, 9, 3}), 9);
  // A long loop (a set) gives the same answer.
  std::vector<int> longLoop;
  // Forty distinct ids, then 120 and 101 again. Although 101 stands earlier in the loop, 120 is
  // the first to be met twice.
  for (int id = 100; id < 140; ++id) longLoop.push_back(id);
  EXPECT_EQ(CCatV5Part::RepeatedLoopCurve(longLoop), 0);
  longLoop.push_back(120);
  longLoop.push_back(101);
  EXPECT_EQ(CCatV5Part::RepeatedLoopCurve(longLoop), 120);
  // The second pair for key 12 in table 3 is ignored. An entry for table 9 is not stored, and
  // reading that table gives an empty one.
  part.AddShellEdgeFaces(3, 12, {1.0, -1.0});
  part.AddShellEdgeFaces(3, 12, {2.0, 2.0});
  part.AddShellEdgeFaces(9, 12, {2.0, 2.0});
  EXPECT_EQ(part.ShellEdgeFaces(3).at(12).first, 1.0);
  EXPECT_TRUE(part.ShellEdgeFaces(9).empty());
}

TEST_F(PartTest, TopologyAnnotationsAndSelectionSets) {
  CCatV5Part part(out.File("l.CATPart").c_str(), false, nullptr);
  // An annotation's number is the sum of the part's counters and of those recorded so far, plus
  // one: 1 + 0 + 1 = 2 for the first, 2 + 1 + 1 = 4 for the second.
  part.m_annotationCounters[0] = 1;
  part.AddTopologyDatumElement(5, 300);
  part.m_annotationCounters[3] = 1;
  part.AddTopologyDatumElement(5, 301);
  std::vector<int> ids, numbers;
  EXPECT_EQ(part.GetTopologyDatumElements(5, ids, numbers), 2);
  EXPECT_EQ(ids, (std::vector<int>{300, 301}));
  // Each recorded annotation counts among the part's annotations.
  EXPECT_EQ(numbers, (std::vector<int>{2, 4}));
  EXPECT_EQ(part.m_annotationCount, 2);
  // Texts are kept apart from datum elements, so the same topology has none. The call also empties
  // the list filled before.
  EXPECT_EQ(part.GetTopologyTexts(5, ids, numbers), -1);
  EXPECT_TRUE(ids.empty());

  std::vector<int> sets;
  EXPECT_EQ(part.GetTopologySelectionSets(5, sets), -1);
  part.AddTopologySelectionSet(5, 2);
  part.AddTopologySelectionSet(5, 1);
  // The return value is the number of sets, which stay in the order they were added, not sorted.
  EXPECT_EQ(part.GetTopologySelectionSets(5, sets), 2);
  EXPECT_EQ(sets, (std::vector<int>{2, 1}));
  // A topology keeps its first publication.
  part.AddTopologyPublication(5, "first");
  part.AddTopologyPublication(5, "second");
  EXPECT_EQ(part.GetTopologyPublication(5), "first");
  EXPECT_FALSE(part.GetTopologyPublication(6).has_value());
}

TEST_F(PartTest, BodiesAndNames) {
  CCatV5Part part(out.File("m.CATPart").c_str(), false, nullptr);
  part.m_bodies[1] = BodyRecord{2, 0, 8, 0};
  int type = -9;
  EXPECT_EQ(part.GetBodyType(1, &type), 0);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(part.GetBodyType(2, &type), -1);
  // This lookup also makes the body's object id the current one, a side effect that callers must
  // expect.
  EXPECT_EQ(part.GetBodyObjectId(1), 8);
  EXPECT_EQ(part.m_currentBodyObjectId, 8);
  EXPECT_EQ(part.LookupBodyObjectId(3), -1);
  EXPECT_EQ(part.GetBodyVisibility(1), 0);
  // A body that is not listed reads as 1, not as an error code.
  EXPECT_EQ(part.GetBodyVisibility(3), 1);
  part.m_bodyCounters[0] = 1;
  part.m_bodyCounters[2] = 2;
  // The count is the sum of the per-kind counters, 1 + 2, and does not come from the single record
  // in m_bodies.
  EXPECT_EQ(part.GetBodyCount(), 3);
  EXPECT_FALSE(part.HasSolidBodyOwner(1));
  EXPECT_EQ(part.AddSolidBodyOwner(1), 0);
  EXPECT_TRUE(part.HasSolidBodyOwner(1));

  EXPECT_EQ(part.GetNameUseCount(4), -1);
  // Unlike the registries where the first entry wins, a use count is overwritten by the later
  // call.
  part.SetNameUseCount(4, 1);
  part.SetNameUseCount(4, 2);
  EXPECT_EQ(part.GetNameUseCount(4), 2);
  EXPECT_TRUE(part.AddCameraName("Front"));
  EXPECT_TRUE(part.AddCameraName("Top"));
  // Camera names are found by position from 0, so "Top" is 1; the use count below is stored under
  // that position.
  EXPECT_EQ(part.FindCameraName("Top"), 1);
  EXPECT_EQ(part.FindCameraName("Left"), -1);
  part.SetCameraNameUseCount(1, 3);
  EXPECT_EQ(part.GetCameraNameUseCount(1), 3);
}

TEST(PartFunctionsTest, CopyNameBlankControls) {
  // The seven control characters from 0x07 to 0x0D turn into one blank apiece. The next check
  // takes the neighbors on both sides, 0x06 and 0x0E, which stay as they are.
  EXPECT_EQ(CopyNameBlankControls("a\tb\nc\ad\be\ff\rg\vh"), "a b c d e f g h");
  EXPECT_EQ(CopyNameBlankControls("\x06\x0E"), "\x06\x0E");
  EXPECT_EQ(CopyNameBlankControls(nullptr), "");
}

TEST(PartFunctionsTest, AccumulateTocOffsets) {
  // Entries 1 to 7 with sizes 10, 20, ..., 70; entry 0 starts at 100 with size 5.
  std::vector<TocEntry> entries(8, TocEntry{});
  // Element 3 of an entry is its size; the offsets are running sums of these sizes.
  entries[0][3] = 5;
  for (int k = 1; k < 8; ++k) entries[static_cast<std::size_t>(k)][3] = static_cast<std::uint32_t>(10 * k);
  int offsets[8] = {100, 0, 0, 0, 0, 0, 0, 0};
  // One group of three after entry 0: 2 follows 0, 3 follows 2, 1 follows 3.
  EXPECT_EQ(CCatV5Part::AccumulateTocOffsets(offsets, entries.data(), 3, 0, 1, 0), 3);
  // 100 + 5 = 105 for entry 2, then 105 + 20 = 125 for entry 3 and 125 + 30 = 155 for entry 1.
  EXPECT_EQ(offsets[2], 105);
  EXPECT_EQ(offsets[3], 125);
  EXPECT_EQ(offsets[1], 155);
  // A second group starts after the first entry of the previous group (back = g - 1).
  EXPECT_EQ(CCatV5Part::AccumulateTocOffsets(offsets, entries.data(), 3, 0, 2, 0), 6);
  // Entry 5 starts where entry 1 ends, at 165. Entry 6 follows at 215 and entry 4 at 275.
  EXPECT_EQ(offsets[5], 155 + 10);
  EXPECT_EQ(offsets[6], 165 + 50);
  EXPECT_EQ(offsets[4], 215 + 60);
  // The result is the last argument plus three for each group. Without groups it comes back
  // unchanged, as 4.
  EXPECT_EQ(CCatV5Part::AccumulateTocOffsets(offsets, entries.data(), 3, 0, 0, 4), 4);
}
