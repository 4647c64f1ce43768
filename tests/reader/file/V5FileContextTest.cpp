/*
 * Checks the reader's option handling at two levels: the fields of a V5FileContext, and a
 * process-wide option record changed through the CC5 functions. Contexts are initialised, altered
 * through setters and initialised again to show which values survive. The process-wide record
 * outlives a test, so the last test compares it with the defaults before calling a setter and puts
 * changed values back afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/file/V5FileContext.h"

TEST(V5FileContextTest, InitialValues) {
  V5FileContext c;
  // Non-default values go in first, so a field that initialisation skips stays visible.
  // ReadOption11 and CgrContSize are such fields: 42 and 77 survive even with a second argument of
  // 0.
  c.ReadOption11 = 42;
  c.CgrContSize = 77;
  c.ReadGeometry = 0;
  c.Error = 5;
  c.SwapBytes = 1;
  c.DirEntryCount = 3;
  EXPECT_EQ(V5FileInitContext(&c, 0), 0);
  EXPECT_EQ(c.ReadGeometry, 1);
  EXPECT_EQ(c.ReadCgrSceneGraph, 1);
  EXPECT_EQ(c.ReadOption10, -1);
  EXPECT_EQ(c.FormatWord, 65535);
  EXPECT_EQ(c.Platform, -1);
  EXPECT_EQ(c.DocumentType, -1);
  EXPECT_EQ(c.HeaderStream, -1);
  EXPECT_EQ(c.IndexStream, -1);
  EXPECT_EQ(c.DataStream, -1);
  EXPECT_EQ(c.PreviewStream, -1);
  EXPECT_EQ(c.PropertyStream, -1);
  EXPECT_EQ(c.ModelValueA, -1.0);
  EXPECT_EQ(c.ModelValueB, -1.0);
  EXPECT_EQ(c.Error, 0);
  EXPECT_EQ(c.SwapBytes, 0);
  EXPECT_EQ(c.DirEntryCount, 0);
  EXPECT_EQ(c.DirEntries, nullptr);
  EXPECT_EQ(c.MagicOffset, 0);
  EXPECT_EQ(c.ReadSpecifications, 0);
  EXPECT_EQ(c.DocPropertyMode, 0);
  EXPECT_EQ(c.ReadOption11, 42);
  EXPECT_EQ(c.CgrContSize, 77u);
}

TEST(V5FileContextTest, KeepOptions) {
  V5FileContext c;
  V5FileInitContext(&c, 0);
  V5FileEnableReadSpecifications(&c);
  V5FileDisableReadGeometry(&c);
  EXPECT_EQ(V5FileSetDocPropertyMode(1, &c), 1);
  EXPECT_EQ(V5FileSetReadOption10(2, &c), 2);
  // The return value is not the stored value here: the call gives 0, yet the getter below reads 1.
  // V5FileEnableReadOption4 behaves the same way.
  EXPECT_EQ(V5FileSetReadAnnotations(1, &c), 0);
  EXPECT_EQ(V5FileSetReadGraphicProperties(1, &c), 1);
  EXPECT_EQ(V5FileSetReadCgrSceneGraph(0, &c), 0);
  EXPECT_EQ(V5FileEnableReadOption4(&c), 0);
  EXPECT_EQ(V5FileEnableExtendedRead(&c), &c);
  c.ReadOption11 = 9;
  // A second argument of 1 keeps the options set above; 0, used further down, returns them to
  // their defaults.
  V5FileInitContext(&c, 1);
  EXPECT_EQ(V5FileGetReadSpecifications(&c), 1);
  EXPECT_EQ(V5FileGetReadGeometry(&c), 0);
  EXPECT_EQ(V5FileGetDocPropertyMode(&c), 1);
  EXPECT_EQ(V5FileGetReadOption10(&c), 2);
  EXPECT_EQ(V5FileGetReadAnnotations(&c), 1);
  EXPECT_EQ(V5FileGetReadGraphicProperties(&c), 1);
  EXPECT_EQ(V5FileGetReadCgrSceneGraph(&c), 0);
  EXPECT_EQ(V5FileGetReadOption4(&c), 1);
  EXPECT_EQ(V5FileGetExtendedRead(&c), 1);
  EXPECT_EQ(c.ReadOption11, 9);
  V5FileInitContext(&c, 0);
  EXPECT_EQ(V5FileGetExtendedRead(&c), 0);
  EXPECT_EQ(V5FileGetDocPropertyMode(&c), 0);
  EXPECT_EQ(c.ReadOption11, 9);
}

TEST(V5FileContextTest, KeepFirstError) {
  V5FileContext c;
  V5FileInitContext(&c, 0);
  V5FileSetError(2100, &c);
  EXPECT_EQ(V5FileGetError(&c), 2100);
  // A recorded error blocks later ones, so 2100 stays until 0 clears it.
  V5FileSetError(2107, &c);
  EXPECT_EQ(V5FileGetError(&c), 2100);
  V5FileSetError(0, &c);
  EXPECT_EQ(V5FileGetError(&c), 0);
  // 2009 is the exception: a later error replaces it, so 2107 wins.
  V5FileSetError(2009, &c);
  V5FileSetError(2107, &c);
  EXPECT_EQ(V5FileGetError(&c), 2107);
  V5FileSetError(0, &c);
  EXPECT_EQ(V5FileGetError(&c), 0);
}

TEST(CC5ReadOptionsTest, DefaultsAndProcessValues) {
  CC5ReadOptions o;
  EXPECT_EQ(o.ReadAnnotations, 0);
  EXPECT_EQ(o.ReadCgrSceneGraph, 1);
  EXPECT_EQ(o.ReadGeometry, 1);
  EXPECT_EQ(o.ReadSpecifications, 0);
  EXPECT_EQ(o.ReadOption10, -1);
  EXPECT_EQ(o.ReadOption12, 0);

  // With no setter called, the process-wide record equals the default one.
  const CC5ReadOptions p = V5FileProcessReadOptions();
  // memcmp covers the whole object, including any padding, so both records must match byte for
  // byte.
  EXPECT_EQ(std::memcmp(&p, &o, sizeof o), 0);

  EXPECT_EQ(CC5GetReaderVersion(), std::string("29.0.0  20180702"));
  EXPECT_EQ(CC5DisableReadGeometry(), 0);
  EXPECT_EQ(CC5GetReadGeometry(), 0);
  EXPECT_EQ(CC5EnableReadGeometry(), 1);
  EXPECT_EQ(CC5EnableReadSpecifications(), 1);
  EXPECT_EQ(V5FileProcessReadOptions().ReadSpecifications, 1);
  EXPECT_EQ(CC5DisableReadSpecifications(), 0);
  EXPECT_EQ(CC5SetReadOption4(3), 3);
  EXPECT_EQ(CC5SetReadOption4(0), 0);
  EXPECT_EQ(CC5SetReadOption10(2), 2);
  EXPECT_EQ(CC5SetReadOption10(-1), -1);
  CC5SetReadAnnotations(1);
  EXPECT_EQ(CC5GetReadAnnotations(), 1);
  CC5SetReadAnnotations(0);

  struct Factory : CC5ExportFactory {
    CC5ExportEntity* CreateExportEntity(int) override { return nullptr; }
  } marker;
  // The setter returns the previous callback. Resetting to null matters because marker is local
  // and its address would dangle after the test.
  EXPECT_EQ(CC5SetDefaultCallback(&marker), nullptr);
  EXPECT_EQ(CC5GetDefaultCallback(), &marker);
  EXPECT_EQ(CC5SetDefaultCallback(nullptr), &marker);
  EXPECT_EQ(CC5GetDefaultProgress(), nullptr);

  V5FileContext c;
  V5FileInitContext(&c, 0);
  o.ReadMaterials = 1;
  o.ReadOption11 = 4;
  // Applying a record also writes ReadOption11, which initialisation leaves alone.
  V5FileApplyReadOptions(o, &c);
  EXPECT_EQ(c.ReadMaterials, 1);
  EXPECT_EQ(c.ReadOption11, 4);
  EXPECT_EQ(c.ReadGeometry, 1);
}
