/*
 * Checks the registries of a CCatiaV5File: names, strings and tags that get ids, body records,
 * containers, and entities with their write queue. An add stores an entry and a find gives its id
 * or pointer, with -1 or null for a miss. The expected ids are exact, so they pin down both where
 * a counter starts and whether a repeated add uses up a number. The counters live in the document,
 * which is why each test builds a fresh one.
 */
#include <gtest/gtest.h>

#include "core/document/CatiaV5File.h"
#include "core/entity/CatV5Entity.h"

TEST(RegistriesTest, CounterStarts) {
  CCatiaV5File doc;
  doc.AddFeatureName("Pad.1");
  doc.AddProductStructureName("s");
  doc.AddPartSpecName("n");
  doc.AddPartSpecAttributeName("a");
  doc.AddAnnotationObjectName("o");
  doc.AddMaterialObjectName("m");
  doc.AddProductSpecTypeName("t");
  doc.AddCameraStreamName("c");
  doc.AddSectionTypeName("st");
  doc.AddCatalogString("cs");
  // The first id depends on the registry: 0 for feature names, and 1, 52 or 130 for the others
  // here. Moving a start shifts the id of each name added after it.
  EXPECT_EQ(doc.FindFeatureName("Pad.1"), 0);
  EXPECT_EQ(doc.FindProductStructureName("s"), 52);
  EXPECT_EQ(doc.FindPartSpecName("n"), 130);
  EXPECT_EQ(doc.FindPartSpecAttributeName("a"), 1);
  EXPECT_EQ(doc.FindAnnotationObjectName("o"), 130);
  EXPECT_EQ(doc.FindMaterialObjectName("m"), 130);
  EXPECT_EQ(doc.FindProductSpecTypeName("t"), 130);
  EXPECT_EQ(doc.FindCameraStreamName("c"), 52);
  EXPECT_EQ(doc.FindSectionTypeName("st"), 1);
  EXPECT_EQ(doc.FindCatalogString("cs"), 52);
  EXPECT_EQ(doc.FindCatalogString("absent"), -1);
  EXPECT_EQ(doc.FindCatalogString(nullptr), -1);
}

TEST(RegistriesTest, AddKinds) {
  CCatiaV5File doc;
  // Plain Add: a repeat consumes an id, keeps the first and is listed twice.
  doc.AddAnnotationString("x");
  doc.AddAnnotationString("x");
  doc.AddAnnotationString("y");
  // x keeps 52 from its first add, the repeat uses up 53, and y therefore gets 54.
  EXPECT_EQ(doc.FindAnnotationString("x"), 52);
  EXPECT_EQ(doc.FindAnnotationString("y"), 54);
  ASSERT_EQ(doc.GetAnnotationStringCount(), 3);
  EXPECT_STREQ(doc.GetAnnotationString(0), "x");
  EXPECT_STREQ(doc.GetAnnotationString(1), "x");
  EXPECT_STREQ(doc.GetAnnotationString(2), "y");
  EXPECT_EQ(doc.GetAnnotationString(3), nullptr);
  EXPECT_EQ(doc.GetAnnotationString(-1), nullptr);

  // Counting: a repeat advances the counter only.
  doc.AddPartSpecName("a");
  doc.AddPartSpecName("a");
  doc.AddPartSpecName("b");
  EXPECT_EQ(doc.FindPartSpecName("a"), 130);
  EXPECT_EQ(doc.FindPartSpecName("b"), 132);

  // Unless present: a repeat changes nothing.
  doc.AddProductStructureName("p");
  doc.AddProductStructureName("p");
  doc.AddProductStructureName("q");
  EXPECT_EQ(doc.FindProductStructureName("q"), 53);
  EXPECT_EQ(doc.GetProductStructureNameCount(), 2);
  EXPECT_STREQ(doc.GetProductStructureName(1), "q");

  // Names differ by case.
  doc.AddFeatureName("Body");
  doc.AddFeatureName("body");
  EXPECT_EQ(doc.FindFeatureName("Body"), 0);
  EXPECT_EQ(doc.FindFeatureName("body"), 1);
  EXPECT_FALSE(doc.AddFeatureName(nullptr));
}

TEST(RegistriesTest, ProductMaterialPoolsShareTheMaterialCounters) {
  CCatiaV5File doc;
  // The adds alternate between the two pools, which makes the shared counter visible: steel 52,
  // paint 53, glass 54. With separate counters paint would get 52 and glass 53.
  doc.AddMaterialString("steel");
  doc.AddProductMaterialString("paint");
  doc.AddMaterialString("glass");
  EXPECT_EQ(doc.FindMaterialString("steel"), 52);
  EXPECT_EQ(doc.FindProductMaterialString("paint"), 53);
  EXPECT_EQ(doc.FindMaterialString("glass"), 54);
  // Only the numbering is shared: a string of the product pool is not found through the material
  // pool.
  EXPECT_EQ(doc.FindMaterialString("paint"), -1);
  doc.AddProductMaterialTypeName("t");
  EXPECT_EQ(doc.FindProductMaterialTypeName("t"), 1);
  doc.AddMaterialTypeName("u");
  EXPECT_EQ(doc.FindMaterialTypeName("u"), 2);
}

TEST(RegistriesTest, ProductMaterialTags) {
  CCatiaV5File doc;
  doc.AddProductMaterialTag(13, 0);
  EXPECT_EQ(doc.FindProductMaterialTag(13), 68);
  // Adding tag 13 again with the other second argument leaves its 68 in place; the first add
  // decides.
  doc.AddProductMaterialTag(13, 1);
  EXPECT_EQ(doc.FindProductMaterialTag(13), 68);
  doc.AddProductMaterialTag(14, 1);
  EXPECT_EQ(doc.FindProductMaterialTag(14), 85);
  EXPECT_EQ(doc.FindProductMaterialTag(15), -1);
}

TEST(RegistriesTest, PoolAddressedForms) {
  CCatiaV5File doc;
  EXPECT_TRUE(doc.AddSelectionSetName(1, "one"));
  EXPECT_TRUE(doc.AddSelectionSetName(2, "two"));
  EXPECT_FALSE(doc.AddSelectionSetName(3, "three"));
  // Pool 1 is the product structure name registry itself, so a name added through one form is
  // found through the other. Pool 2 numbers on its own, so its first name gets 52 as well.
  EXPECT_EQ(doc.FindProductStructureName("one"), 52);
  EXPECT_EQ(doc.FindSelectionSetName(1, "one"), 52);
  EXPECT_EQ(doc.FindSelectionSetName(2, "two"), 52);
  EXPECT_EQ(doc.FindSelectionSetName(2, "one"), -1);
  EXPECT_EQ(doc.FindSelectionSetName(0, "one"), -1);
  EXPECT_STREQ(doc.GetSelectionSetPoolString(2, 0), "two");
  EXPECT_EQ(doc.GetSelectionSetPoolString(3, 0), nullptr);
  EXPECT_EQ(doc.GetSelectionSetPoolCount(1), 1);
  EXPECT_EQ(doc.GetSelectionSetPoolCount(3), -1);

  EXPECT_TRUE(doc.AddSpecAttributeNameToPool(1, "attr"));
  EXPECT_TRUE(doc.AddSpecAttributeNameToPool(2, "sattr"));
  EXPECT_FALSE(doc.AddSpecAttributeNameToPool(0, "x"));
  EXPECT_EQ(doc.FindPartSpecAttributeName("attr"), 1);
  EXPECT_EQ(doc.FindPartSpecAttributeName(2, "sattr"), 1);
  EXPECT_EQ(doc.FindPartSpecAttributeName(5, "sattr"), -1);

  // An empty spec object name list reports -1, not 0, and the first add turns this into a real
  // count. A comparison with zero would miss the empty case.
  EXPECT_EQ(doc.GetPartSpecObjectNameCount(), -1);
  EXPECT_TRUE(doc.AddSpecObjectNameToPool(1, "obj"));
  EXPECT_EQ(doc.GetPartSpecObjectNameCount(), 1);
  EXPECT_EQ(doc.FindSpecObjectNameInPool(1, "obj"), 1);
  EXPECT_EQ(doc.FindSpecObjectNameInPool(2, "obj"), -1);
  EXPECT_FALSE(doc.AddSpecObjectNameToPool(9, "obj"));
  EXPECT_EQ(doc.GetProductSpecObjectNameCount(), -1);
  EXPECT_EQ(doc.GetAnnotationExtensionNameCount(), -1);
}

TEST(RegistriesTest, ReverseLookupAndRename) {
  CCatiaV5File doc;
  doc.AddProductStructureName("b");
  doc.AddProductStructureName("a");
  EXPECT_EQ(doc.FindProductStructureNameById(52), "b");
  EXPECT_EQ(doc.FindProductStructureNameById(99), "");
  // The rename keeps id 52 and changes only its name, so lookups by id follow to z. Renaming an
  // absent name does not add the new one.
  doc.RenameProductStructureName("b", "z");
  EXPECT_EQ(doc.FindProductStructureName("b"), -1);
  EXPECT_EQ(doc.FindProductStructureName("z"), 52);
  EXPECT_EQ(doc.FindProductStructureNameById(52), "z");
  doc.RenameProductStructureName("missing", "y");
  EXPECT_EQ(doc.FindProductStructureName("y"), -1);
}

TEST(RegistriesTest, BodyLookups) {
  CCatiaV5File doc;
  // Without body records the lookup falls back to 2, and the current index falls back to
  // m_currentBodyObjectId, here 9.
  EXPECT_EQ(doc.FindBody(1), 2);
  EXPECT_EQ(doc.GetCurrentBody(), 2);
  doc.m_currentBodyObjectId = 9;
  EXPECT_EQ(doc.GetCurrentBodyIndex(), 9);
  // FindBody gives a record's first field, while the index lookups use the third. With
  // m_currentBodyId at 2, the current body is 1 and its index 17.
  doc.m_bodies[1] = BodyRecord{2, 0, 11, 1};
  doc.m_bodies[2] = BodyRecord{1, 0, 17, 1};
  doc.m_currentBodyId = 2;
  EXPECT_EQ(doc.FindBody(1), 2);
  EXPECT_EQ(doc.GetCurrentBody(), 1);
  EXPECT_EQ(doc.GetCurrentBodyIndex(), 17);
  // GetCurrentBodyIndex is more than a read: finding the record replaced the 9 set above with 17.
  EXPECT_EQ(doc.m_currentBodyObjectId, 17);
  EXPECT_EQ(doc.FindBodyIdByIndex(11), 1);
  EXPECT_EQ(doc.FindBodyIdByIndex(12), -1);
}

TEST(RegistriesTest, DrawingTypeIndex) {
  CCatiaV5File doc;
  doc.m_baseEntryCount = 10;
  // T = 10 + 5 = 15 without flags.
  const int plain[8] = {17, 18, 19, 16, 20, 22, 21, 15};
  // Index 7 gives T itself and the others lie above it: index 0 is 15 + 2 = 17, index 3 is 15 + 1
  // = 16.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(doc.GetDrawingTypeIndex(i), plain[i]) << i;
  EXPECT_EQ(doc.GetDrawingTypeIndex(8), -1);
  EXPECT_EQ(doc.GetDrawingTypeIndex(-1), -1);

  // Materials: T = 15 + 10 = 25; component annotations then add nothing.
  doc.m_hasMaterials = 1;
  doc.m_hasComponentAnnotations = 1;
  doc.m_productAnnotationEntryCount = 20;
  // Materials change the offsets as well as T: index 3 goes from T + 1 to T + 8 = 33, and indexes
  // 0 and 6 now share 28.
  const int withMaterials[8] = {28, 29, 26, 33, 27, 29, 28, 25};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(doc.GetDrawingTypeIndex(i), withMaterials[i]) << i;

  // Named views, sections, scenes and parameters: T = 25 + 2 + 2 + 2 + 1 = 32.
  doc.m_hasNamedViews = doc.m_hasSections = doc.m_hasScenes = doc.m_hasParameters = 1;
  EXPECT_EQ(doc.GetDrawingTypeIndex(7), 32);
}

TEST(RegistriesTest, ContainerRegistries) {
  CCatiaV5File doc;
  CContainerObject first;
  CContainerObject second;
  // The feature registry replaces; the others keep the first entry.
  EXPECT_TRUE(doc.RegisterContainer(6, &first));
  // Both calls return true, so the result does not tell which container is kept.
  EXPECT_TRUE(doc.RegisterContainer(6, &second));
  EXPECT_EQ(doc.FindContainer(ContainerRegistry::Feature, 6), &second);
  EXPECT_TRUE(doc.RegisterFixedContainer(4, &first));
  EXPECT_TRUE(doc.RegisterFixedContainer(4, &second));
  EXPECT_EQ(doc.FindContainer(ContainerRegistry::Fixed, 4), &first);
  EXPECT_EQ(doc.FindContainer(ContainerRegistry::File, 4), nullptr);
  {
    // This container dies at the closing brace while its ids are still registered, so the lookup
    // that follows has to notice this by itself.
    CContainerObject local;
    doc.RegisterFileContainer(0, &local);
    doc.RegisterCgrStream(9, &local);
    EXPECT_EQ(doc.FindContainer(ContainerRegistry::CgrStream, 9), &local);
  }
  // A destroyed container is not handed out again.
  EXPECT_EQ(doc.FindContainer(ContainerRegistry::CgrStream, 9), nullptr);
  CContainerObject again;
  // The first entry normally stays, but one whose container is gone does not block its id: the new
  // container takes 9.
  doc.RegisterCgrStream(9, &again);
  EXPECT_EQ(doc.FindContainer(ContainerRegistry::CgrStream, 9), &again);

  EXPECT_TRUE(doc.RegisterContainerText(3, "FEFE"));
  EXPECT_TRUE(doc.RegisterContainerText(3, "0000"));
  ASSERT_NE(doc.FindContainerText(3), nullptr);
  EXPECT_EQ(*doc.FindContainerText(3), "FEFE");
  EXPECT_EQ(doc.FindContainerText(4), nullptr);
}

TEST(RegistriesTest, ParkingAndTheWriteQueue) {
  CCatiaV5File doc;
  CCatV5Entity a, b;
  doc.RegisterEntity(1, &a);
  doc.RegisterEntity(2, &b);
  doc.AppendToWriteQueue(1);
  doc.AppendToWriteQueue(2);
  doc.RemoveFromWriteQueue(1);
  doc.ParkEntity(1);
  EXPECT_EQ(doc.FindEntity(1), nullptr);
  doc.ParkEntity(7);  // not registered: nothing
  // Entity 1 was taken off the front of the queue before parking and comes back at its end, which
  // gives 2, 1 and not the old order.
  doc.UnparkEntity(1);
  EXPECT_EQ(doc.FindEntity(1), &a);
  EXPECT_EQ(doc.m_writeQueue.Ids(), (std::vector<int>{2, 1}));
  EXPECT_TRUE(doc.m_parkedEntities.empty());
  // Unregistering also takes the id out of the write queue, so no id without an entity stays
  // behind there.
  doc.UnregisterEntity(2);
  EXPECT_EQ(doc.FindEntity(2), nullptr);
  EXPECT_EQ(doc.m_writeQueue.Ids(), (std::vector<int>{1}));
}

TEST(RegistriesTest, CgrRecordsKeepTheFirstAndAreOwned) {
  CCatiaV5File doc;
  EXPECT_TRUE(doc.RegisterCgrAnnotation(1, std::make_unique<K7RCGRAnnotation>()));
  auto* first = doc.m_cgrAnnotations.at(1).get();
  // The second record is handed over and dropped although the call returns true, so a caller must
  // not go on using a raw pointer to it.
  EXPECT_TRUE(doc.RegisterCgrAnnotation(1, std::make_unique<K7RCGRAnnotation>()));
  EXPECT_EQ(doc.m_cgrAnnotations.at(1).get(), first);
  EXPECT_TRUE(doc.RegisterCgrViewPlane(1, std::make_unique<K7RCGRViewPlane>()));
  EXPECT_TRUE(doc.RegisterCgrStreamText(0, "0102"));
  EXPECT_TRUE(doc.RegisterCgrStreamText(0, "0304"));
  EXPECT_EQ(doc.m_cgrStreamTexts.at(0), "0102");
  CCatV5Entity entity;
  // Visual data is held by address, and the entity belongs to this test. A later null does not
  // clear the entry.
  EXPECT_TRUE(doc.RegisterVisualData(4, &entity));
  EXPECT_TRUE(doc.RegisterVisualData(4, nullptr));
  EXPECT_EQ(doc.m_visualData.at(4), &entity);
}
