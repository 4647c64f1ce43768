/*
 * Feeds host-style parameters to AddParameterSet and checks the objects it appends to a part that
 * has been set up. The set becomes object 15, the literals follow from 16, and object 2 gains a
 * reference to the set. Header, Data and Entry look at the parts of one object by its number, and
 * Rows turns attributes into comparable text. The release index chosen in SetUpPart decides the
 * layout, so many tests repeat one input at several releases. In the expected hex, small numbers n
 * mostly appear as the byte 0x81 + n, so 90 means 15 and 91 means 16.
 */
#include "tests/part/features/SetupFixture.h"

#include <climits>

#include "part/SpecStream.h"

using namespace setup_test;

namespace {

constexpr const char* kLiteralStart = "2E00000011038086F01C00006EF135DAEBC0000B71B707000000050009";
constexpr const char* kLiteralEnd = "0000000C000000000000000000000400000000";
constexpr const char* kSetDescriptor =
    "2E00000011038086F01C00006EF135DAEBC0000B71B707000000050009B1000000000C0000000000000000000004E53F5D37";
constexpr const char* kSetLongDescriptor =
    "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6F700000056000C000000000000000000000400000000";

// Parameters as a host gives them (malloc'd texts and arrays).
class Parameters {
public:
  // The array belongs to items_, and its size is fixed here. Indexes passed to the fillers must
  // lie from 0 to count - 1, as nothing checks them.
  explicit Parameters(int count) : items_(new K7RParameter[static_cast<std::size_t>(count)]), count_(count) {}
  K7RParameter& operator[](int i) { return items_[static_cast<std::size_t>(i)]; }
  // Hands out the raw pointer while items_ stays the owner, so the record is usable only as long
  // as this object lives. The same Parameters can be passed to several parts.
  CCatiaV5File::ParameterSetRecord Record() const { return {items_.get(), count_}; }

  // The argument current counts from 1, so the default selects the first value; 0 or a number
  // above the count makes the parameter one that gets skipped. The values go into malloc'd memory
  // because that is how a host supplies them.
  K7RParameter& Integer(int i, const char* name, std::initializer_list<int> values, int current = 1) {
    K7RParameter& p = Named(i, name, 0);
    p.value.count = static_cast<int>(values.size());
    p.value.intValues = static_cast<int*>(std::malloc(values.size() * sizeof(int)));
    std::copy(values.begin(), values.end(), p.value.intValues);
    p.currentValue = current;
    return p;
  }
  K7RParameter& Real(int i, const char* name, int magnitude, std::initializer_list<double> values, int current = 1) {
    K7RParameter& p = Named(i, name, magnitude);
    p.value.count = static_cast<int>(values.size());
    p.value.realValues = static_cast<double*>(std::malloc(values.size() * sizeof(double)));
    std::copy(values.begin(), values.end(), p.value.realValues);
    p.currentValue = current;
    return p;
  }
  // Two levels of allocation: the pointer array, and one host text per entry. Whoever releases the
  // list must free the entries before the array.
  K7RParameter& Text(int i, const char* name, std::initializer_list<const char*> values, int current = 1) {
    K7RParameter& p = Named(i, name, 3);
    p.value.count = static_cast<int>(values.size());
    p.value.stringValues = static_cast<char**>(std::malloc(values.size() * sizeof(char*)));
    int j = 0;
    for (const char* v : values) p.value.stringValues[j++] = HostText(v);
    p.currentValue = current;
    return p;
  }
  // A Boolean has no value array; its state sits in value.type. That is why currentValue is left
  // alone here.
  K7RParameter& Boolean(int i, const char* name, unsigned char value) {
    K7RParameter& p = Named(i, name, 2);
    p.value.type = value;
    return p;
  }

private:
  // Sets what the four kinds share. Magnitude 0 marks an integer, 2 a Boolean and 3 a string,
  // while Real passes its own magnitude through. The result refers to the array element, so
  // callers can go on changing it.
  K7RParameter& Named(int i, const char* name, int magnitude) {
    K7RParameter& p = (*this)[i];
    p.name = HostText(name);
    p.magnitude = magnitude;
    return p;
  }
  std::unique_ptr<K7RParameter[]> items_;
  int count_;
};

}  // namespace

TEST_F(SetupTest, TheReleaseLimitsOfTheMagnitudes) {
  // Each limit is exclusive. At release 0, magnitude 137 is written while 138 and -1 are dropped.
  const struct {
    int r;
    int limit;
  } cases[] = {{0, 138},  {1, 139},  {2, 163},  {3, 185},  {4, 188},  {5, 209},  {6, 210},
               {7, 210},  {8, 211},  {9, 217},  {10, 229}, {11, 240}, {12, 243}, {13, 243},
               {14, 245}, {15, 247}, {16, 247}, {17, 247}, {18, 407}};
  for (const auto& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.r));
    auto part = SetUpPart(c.r, 2);
    Parameters ps(3);
    ps.Real(0, "Below", c.limit - 1, {2.5});
    ps.Real(1, "At", c.limit, {3.5});
    ps.Real(2, "Negative", -1, {4.5});
    EXPECT_EQ(part->AddParameterSet(ps.Record()), 0);
    // The set-up supplies 14 objects; the set and the single accepted literal bring them to 16.
    ASSERT_EQ(part->m_partSpecObjects.size(), 16u);
    EXPECT_EQ(Header(*part, 16).LiteralReal, 2.5);
    // The first byte of the type code is 0x81 plus the number of entries, so 82 confirms that the
    // set lists one literal and not three.
    EXPECT_EQ(Data(*part, 15).Attributes[0].TypeCode, "8281");
  }
}

TEST_F(SetupTest, TheSetCountsOnlyTheParametersItWrites) {
  auto part = SetUpPart(4, 2);
  Parameters ps(3);
  ps.Integer(0, "A", {5});
  ps.Real(1, "B", 200, {1.5});  // above the limit of release index 4
  ps.Real(2, "C", 1, {2.0});
  EXPECT_EQ(part->AddParameterSet(ps.Record()), 0);
  ASSERT_EQ(part->m_partSpecObjects.size(), 17u);
  const SpecObjectRecord& set = Header(*part, 15);
  EXPECT_EQ(set.Kind, 0);
  EXPECT_EQ(set.TypeName, "ParameterSet");
  EXPECT_EQ(set.ClassTag, "802C2A0000");
  EXPECT_EQ(set.Stamp1, "803DD96341");
  EXPECT_EQ(set.Stamp2, "803DD96341");
  EXPECT_EQ(set.LinkField, "803453D37D");
  EXPECT_EQ(set.HeaderFlags, 17);
  EXPECT_EQ(set.InstanceNumber, 1u);
  EXPECT_EQ(set.ObjectId, 15u);
  EXPECT_EQ(set.DescriptorMode, 0xE5);
  // The closing 8A is 0x81 + 9, the same catalogue number that TypeCatalogue holds.
  EXPECT_EQ(set.TypeDescriptor, std::string(kSetDescriptor) + "8A");
  EXPECT_EQ(set.TypeCatalogue, 9u);
  EXPECT_EQ(set.TypeNameId, 10u);
  EXPECT_EQ(part->FindPartSpecObjectName("Parameter Set"), 10);
  EXPECT_GE(part->FindPartSpecName("ParameterSet"), 0);
  EXPECT_EQ(Rows(set.Attributes), (std::vector<std::string>{"Components|80AE170000E8E11A|FEFEFE"}));
  EXPECT_EQ(Data(*part, 15).ClassSlot, 164u);
  EXPECT_EQ(Data(*part, 15).Path, "8383");
  // 83 stands for two entries, and 91 and 92 name objects 16 and 17. B was dropped before
  // numbering, so C directly follows A.
  EXPECT_EQ(Rows(Data(*part, 15).Attributes), (std::vector<std::string>{"Components|8381|9192FE"}));
  EXPECT_EQ(Rows(Entry(*part, 15).Properties),
            (std::vector<std::string>{"CreationDate|81", "Identifier|8F", "OwnerName|8F"}));
  EXPECT_EQ(Header(*part, 16).TypeName, "A");
  EXPECT_EQ(Header(*part, 17).TypeName, "C");
  const SpecAttributeRecord& list = Data(*part, 2).Attributes[0];
  EXPECT_EQ(list.TypeCode, "8781");
  // Decodes to objects 3, 5, 7, 9, 11 and 15. The last is the new set, and the 87 in the type code
  // counts all six.
  EXPECT_EQ(list.Value, "8486888A8C90");
}

TEST_F(SetupTest, TheSetObjectByRelease) {
  struct Case {
    int r;
    std::uint8_t typeClass;
    std::uint32_t slot;
    const char* path;
    std::string descriptor;
    const char* components;
  };
  // From release 7 on, these cases have an 81 after every object reference in the list. From 11
  // the descriptor loses its closing catalogue byte, and at 13 it takes the long form.
  const Case cases[] = {
      {7, 0, 164, "8383", std::string(kSetDescriptor) + "8A", "91819281FE"},
      {8, 0, 18, "8B83", std::string(kSetDescriptor) + "8A", "91819281FE"},
      {10, 4, 18, "8B83", std::string(kSetDescriptor) + "8A", "91819281FE"},
      {11, 8, 82, "8B8383", kSetDescriptor, "91819281FE"},
      {13, 8, 82, "8B8383", kSetLongDescriptor, "91819281FE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.r));
    auto part = SetUpPart(c.r, 2);
    Parameters ps(2);
    ps.Boolean(0, "On", 1);
    ps.Boolean(1, "Off", 0);
    EXPECT_EQ(part->AddParameterSet(ps.Record()), 0);
    const SpecObjectRecord& set = Header(*part, 15);
    EXPECT_EQ(set.TypeFlagsB, c.typeClass);
    EXPECT_EQ(set.SecondTypeName, c.r >= 9 ? std::optional<std::string>("ParameterSet") : std::nullopt);
    EXPECT_EQ(set.TypeDescriptor, c.descriptor);
    EXPECT_EQ(Data(*part, 15).ClassSlot, c.slot);
    EXPECT_EQ(Data(*part, 15).Path, c.path);
    EXPECT_EQ(Rows(Data(*part, 15).Attributes), (std::vector<std::string>{std::string("Components|8381|") + c.components}));
    EXPECT_TRUE(Entry(*part, 15).Properties.empty());
    const SpecAttributeRecord& list = Data(*part, 2).Attributes[0];
    // The set's own reference follows the same rule: 90 for object 15, then 81.
    EXPECT_EQ(list.Value.substr(list.Value.size() - 4), "9081");
  }
  // No parameter written: the list is empty.
  auto part = SetUpPart(3, 2);
  Parameters ps(1);
  ps.Real(0, "Far", 300, {1.0});
  EXPECT_EQ(part->AddParameterSet(ps.Record()), 0);
  // With no entries the type code is left out altogether instead of stating a count of zero. The
  // set object itself is still added, and the call still succeeds.
  EXPECT_EQ(Rows(Data(*part, 15).Attributes), (std::vector<std::string>{"Components||FEFE"}));
  EXPECT_EQ(part->m_partSpecObjects.size(), 15u);
}

TEST_F(SetupTest, LiteralsOfTheSameNameCountTheirOccurrences) {
  auto part = SetUpPart(5, 2);
  Parameters ps(4);
  ps.Integer(0, "Len", {1});
  ps.Integer(1, "Len", {2});
  ps.Integer(2, "Wid", {3});
  ps.Integer(3, "Len", {4});
  EXPECT_EQ(part->AddParameterSet(ps.Record()), 0);
  // Occurrences are counted per name and not per position: the third "Len" gets 3 even though
  // "Wid" stands in between and starts its own count at 1.
  const std::uint32_t counts[4] = {1, 2, 1, 3};
  for (int k = 0; k < 4; ++k) {
    const SpecObjectRecord& h = Header(*part, 16 + k);
    EXPECT_EQ(h.Kind, 2);
    EXPECT_EQ(h.ObjectId, static_cast<std::uint32_t>(16 + k));
    EXPECT_EQ(h.InstanceNumber, counts[k]);
    EXPECT_EQ(h.HeaderFlags, 1);
    EXPECT_EQ(h.TypeNameId, 11u);
    EXPECT_EQ(h.DescriptorMode, k == 0 ? 0xE5 : 0xFD);
    // The full descriptor is written once, with the first literal of a type. Later ones use mode
    // 0xFD and only refer back to it: 8C is 0x81 + 11, the TypeNameId they share.
    EXPECT_EQ(h.TypeDescriptor, k == 0 ? std::string(kLiteralStart) + "0400" + kLiteralEnd + "8A" : std::string("8C"));
    EXPECT_EQ(h.TypeCatalogue, k == 0 ? 9u : 0u);
    EXPECT_EQ(Data(*part, 16 + k).ClassSlot, 180u);
    EXPECT_EQ(Data(*part, 16 + k).Path, "90FEFE");
    EXPECT_EQ(Rows(Entry(*part, 16 + k).Properties),
              (std::vector<std::string>{"CreationDate|81", "Identifier|8F", "OwnerName|8F"}));
  }
  EXPECT_EQ(part->FindPartSpecObjectName("K7R_INTEGER"), 11);
  EXPECT_GE(part->FindPartSpecName("Integer"), 0);
  // From index 7 the "name" attribute holds the bare name of each.
  auto later = SetUpPart(7, 2);
  // Passes the same host parameters a second time, so AddParameterSet must leave its input intact.
  // The counts start again because they belong to the part.
  EXPECT_EQ(later->AddParameterSet(ps.Record()), 0);
  const char* names[4] = {"Len", "Len", "Wid", "Len"};
  for (int k = 0; k < 4; ++k) {
    const SpecObjectRecord& h = Header(*later, 16 + k);
    EXPECT_EQ(h.InstanceNumber, counts[k]);
    ASSERT_EQ(h.Attributes.size(), 1u);
    EXPECT_EQ(h.Attributes[0].Text, names[k]);
  }
}

TEST_F(SetupTest, IntegerValuesByRelease) {
  struct Case {
    int r;
    int value;
    const char* literal;
    bool asValue;
  };
  // The value 5 ends the literal as 86, which is 0x81 + 5. Outside the short range, as with -1,
  // the marker 80 and four bytes follow. INT_MIN is written as 81, the byte for 0. From release 11
  // the value leaves the hex and is carried in ParameterInt.
  const Case cases[] = {{3, 5, "FE859D82FE86", false}, {7, 5, "859D82FE86", false}, {10, 5, "859D82FE86", false},
                        {11, 5, "859D82", true},       {12, 5, "859D82", true},     {3, INT_MIN, "FE859D82FE81", false},
                        {3, -1, "FE859D82FE80FFFFFFFF", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.r));
    auto part = SetUpPart(c.r, 2);
    Parameters ps(1);
    ps.Integer(0, "N", {c.value});
    part->AddParameterSet(ps.Record());
    const SpecObjectRecord& h = Header(*part, 16);
    EXPECT_EQ(h.LiteralHex, c.literal);
    EXPECT_EQ(h.HasParameterInt, c.asValue ? 1 : 0);
    if (c.asValue) {
      EXPECT_EQ(h.ParameterInt, 5u);
      EXPECT_EQ(h.LiteralText, "Integer");
    }
    EXPECT_EQ(h.HeaderFlags, c.r >= 9 ? 0 : 1);
    EXPECT_EQ(h.SecondTypeName, c.r >= 9 ? std::optional<std::string>("Integer") : std::nullopt);
  }
}

TEST_F(SetupTest, TheValuePrefixFollowsTheTwoOptions) {
  struct Case {
    unsigned char a;
    unsigned char b;
    const char* compact;
    const char* sectioned;
  };
  // An option takes effect only when it equals 1, which is why 2 and 7 give the same prefix as 0
  // and 0. The compact form differs from the sectioned one only by its leading FE.
  const Case cases[] = {{1, 1, "FED17C9282", "D17C9282"}, {0, 1, "FED1549282", "D1549282"},
                        {1, 0, "FEAD9282", "AD9282"},     {0, 0, "FE859282", "859282"},
                        {2, 7, "FE859282", "859282"}};
  for (const Case& c : cases) {
    for (int r : {5, 9}) {
      SCOPED_TRACE("release " + std::to_string(r));
      auto part = SetUpPart(r, 2);
      Parameters ps(2);
      ps.Boolean(0, "Flag", 0).firstFlag = c.a;
      ps[0].secondFlag = c.b;
      ps.Boolean(1, "Other", 1);
      part->AddParameterSet(ps.Record());
      EXPECT_EQ(Header(*part, 16).LiteralHex, r <= 6 ? c.compact : c.sectioned);
      EXPECT_EQ(Header(*part, 16).LiteralText, "Boolean");
      // The stored number is the reverse of the host's value: 0 becomes 1 here, and the 1 of
      // "Other" becomes 0 below.
      EXPECT_EQ(Header(*part, 16).ParameterInt, 1u);  // value 0
      EXPECT_EQ(Header(*part, 16).HasParameterInt, 1);
      EXPECT_EQ(Header(*part, 17).ParameterInt, 0u);
    }
  }
}

TEST_F(SetupTest, RealValuesRangesAndNames) {
  auto compact = SetUpPart(5, 2);
  Parameters ps(1);
  ps.Real(0, "C", 1, {1.0}).rangeFlag = 1;
  ps[0].lowerBound = 0.0;
  ps[0].upperBound = 1.0;
  compact->AddParameterSet(ps.Record());
  // E6 announces a full eight-byte double, low byte first, here 1.0. At release 8 the same value
  // shrinks to the single byte E7.
  EXPECT_EQ(Header(*compact, 16).LiteralHex, "FE858882FEE6000000000000F03F");
  // 85 counts four numbers. E8 stands for 0.0 and E7 for 1.0, so the lower bound comes first.
  EXPECT_EQ(Rows(Header(*compact, 16).Attributes), (std::vector<std::string>{"Range|89E8E007|8581E8E7E7E7FE"}));

  auto sectioned = SetUpPart(8, 2);
  sectioned->AddParameterSet(ps.Record());
  const SpecObjectRecord& h = Header(*sectioned, 16);
  EXPECT_EQ(h.LiteralHex, "858882FEE7");
  EXPECT_EQ(Rows(h.Attributes), (std::vector<std::string>{"name|D1D9E8C012|FE", "Range|89E8E007|8581E8E7E7E7FEFE"}));
  EXPECT_EQ(h.Attributes[0].Text, "C");
  // From index 8 the literal's data part names its type and the set.
  EXPECT_EQ(Data(*sectioned, 16).ClassSlot, 18u);
  EXPECT_EQ(Data(*sectioned, 16).Path, "8C90");
  EXPECT_TRUE(Entry(*sectioned, 16).Properties.empty());

  // A dimensioned value with a range, a list and a value of 2.5.
  auto dimensioned = SetUpPart(7, 2);
  Parameters ds(1);
  ds.Real(0, "L", 5, {2.5, 4.0, 8.0}).rangeFlag = 1;
  // An upper bound of -1.0 makes its place visible: the third number of the range row changes from
  // E7 to E9, the one-byte form of -1.0.
  ds[0].upperBound = -1.0;
  dimensioned->AddParameterSet(ds.Record());
  const SpecObjectRecord& d = Header(*dimensioned, 16);
  EXPECT_EQ(d.LiteralHex, "859682");
  EXPECT_EQ(d.LiteralText, "LENGTH");
  EXPECT_EQ(d.LiteralReal, 2.5);
  EXPECT_EQ(d.HasLiteralReal, 1);
  EXPECT_EQ(d.TypeDescriptor, std::string(kLiteralStart) + "3800" + kLiteralEnd + "8A");
  // The list row states three values with 84 but shows none of the numbers, unlike the range row
  // beside it.
  EXPECT_EQ(Rows(d.Attributes), (std::vector<std::string>{"name|D1D9E8C012|FE", "Range|89E8E007|8581E8E7E9E7FEFE",
                                                          "ListOfValues|82E8E007|8481FEFE"}));
  EXPECT_EQ(Data(*dimensioned, 16).ClassSlot, 180u);  // class key 55, after the set's 49
  EXPECT_EQ(Data(*dimensioned, 16).Path, "90FE");
}

TEST_F(SetupTest, NumberListsAreWrittenAsReals) {
  auto part = SetUpPart(5, 2);
  Parameters ps(2);
  ps.Integer(0, "I", {1, 2}, 2);
  ps.Real(1, "R", 1, {0.0, -1.0});
  part->AddParameterSet(ps.Record());
  // The integers 1 and 2 appear as doubles: E7 for 1.0, then E6 with the eight bytes of 2.0. The
  // literal itself stays an integer, where 83 is the selected value 2.
  EXPECT_EQ(Rows(Header(*part, 16).Attributes),
            (std::vector<std::string>{"ListOfValues|82E8E007|8381E7E60000000000000040FE"}));
  EXPECT_EQ(Header(*part, 16).LiteralHex, "FE859D82FE83");
  EXPECT_EQ(Rows(Header(*part, 17).Attributes), (std::vector<std::string>{"ListOfValues|82E8E007|8381E8E9FE"}));
}

TEST_F(SetupTest, StringValuesAndListsBelowReleaseSeven) {
  auto part = SetUpPart(5, 2);
  // Registered before the parameters are added, so that one string is already in the name table
  // when the literals are built.
  part->AddProductStructureName("known");
  const std::string long48(48, 'x');
  Parameters ps(3);
  ps.Text(0, "S", {"ab", "cd"});
  ps.Text(1, "K", {"known", "ab"});
  ps.Text(2, "L", {long48.c_str()});
  part->AddParameterSet(ps.Record());
  const SpecObjectRecord& s = Header(*part, 16);
  EXPECT_EQ(s.LiteralHex, "FE859382FE");
  EXPECT_EQ(s.ParameterText, "ab");
  EXPECT_EQ(s.HasParameterText, 1);
  ASSERT_EQ(s.Attributes.size(), 1u);
  // Strings new to the part are written in place, with a length byte that counts itself: 03 61 62
  // is "ab".
  EXPECT_EQ(Rows(s.Attributes)[0], "ListOfValues|82E8E012|8381036162036364FE");
  EXPECT_EQ(s.Attributes[0].DetailFlag, 1);
  ASSERT_NE(part->ParameterListNames(16), nullptr);
  EXPECT_EQ(*part->ParameterListNames(16), (std::vector<std::string>{"ab", "cd"}));

  const SpecObjectRecord& k = Header(*part, 17);
  EXPECT_EQ(k.LiteralHex, "FE859382FE34");  // "known" is name 52
  EXPECT_EQ(k.HasParameterText, 0);
  // Both forms in one list: 34 refers to name 52, and "ab" is written in place. ParameterListNames
  // returns only the strings that were new, so "known" does not appear in it.
  EXPECT_EQ(Rows(k.Attributes)[0], "ListOfValues|82E8E012|838134036162FE");
  EXPECT_EQ(*part->ParameterListNames(17), (std::vector<std::string>{"ab"}));

  // A text of 48 characters takes a four-byte length, 30 00 00 00, where the two-character "ab"
  // shows none in its literal.
  EXPECT_EQ(Header(*part, 18).LiteralHex, "FE859382FE0030000000");
  EXPECT_EQ(Header(*part, 18).ParameterText, long48);
  // A parameter with a single value has no list, and the lookup then gives null instead of an
  // empty vector.
  EXPECT_EQ(part->ParameterListNames(18), nullptr);
}

TEST_F(SetupTest, StringListsFromReleaseSevenGoIntoTheNameTable) {
  auto part = SetUpPart(9, 2);
  Parameters ps(1);
  ps.Text(0, "S", {"ab", "cd"}, 2);
  part->AddParameterSet(ps.Record());
  const SpecObjectRecord& s = Header(*part, 16);
  EXPECT_EQ(s.LiteralHex, "859382FE");
  EXPECT_EQ(s.LiteralText, "cd");
  EXPECT_EQ(s.HasParameterText, 0);
  // The strings are now references, 34 and 35 for names 52 and 53. They are numbered in list
  // order, although "cd" is the selected value.
  EXPECT_EQ(Rows(s.Attributes), (std::vector<std::string>{"name|D1D9E8C012|FE", "ListOfValues|82E8E012|83813435FEFE"}));
  EXPECT_EQ(s.Attributes[1].DetailFlag, 0);
  EXPECT_EQ(part->FindProductStructureName("ab"), 52);
  EXPECT_EQ(part->FindProductStructureName("cd"), 53);
}

TEST_F(SetupTest, ExtendedMagnitudesFromReleaseTen) {
  auto part = SetUpPart(11, 2);
  Parameters ps(1);
  // Magnitude 220 lies below the limit of 240 at release 11, so it is accepted. The literal is
  // then named after the magnitude, and the host's name "Heat" survives only in the "name"
  // attribute.
  ps.Real(0, "Heat", 220, {3.5});
  part->AddParameterSet(ps.Record());
  const SpecObjectRecord& h = Header(*part, 16);
  EXPECT_EQ(h.TypeName, "nls://LiteralsNLS/JOULE_HEATING");
  EXPECT_EQ(h.SecondTypeName, "Magnitude");
  EXPECT_EQ(h.TypeFlagsB, 8);
  EXPECT_EQ(h.HeaderFlags, 0);
  EXPECT_EQ(h.LiteralHex, "859682");
  EXPECT_EQ(h.LiteralText, "Magnitude");
  EXPECT_EQ(h.TypeDescriptor, std::string(kLiteralStart) + "0800" + kLiteralEnd);
  EXPECT_EQ(Rows(h.Attributes), (std::vector<std::string>{"name|D1D9E8C012|FEFE"}));
  EXPECT_EQ(h.Attributes[0].Text, "Heat");
  ASSERT_EQ(Entry(*part, 16).Properties.size(), 1u);
  EXPECT_EQ(Rows(Entry(*part, 16).Properties)[0], "CkeType|8F");
  EXPECT_EQ(Entry(*part, 16).Properties[0].Text, "JOULE_HEATING");
  EXPECT_EQ(part->FindPartSpecObjectName("K7R_ELECTRICALCONDUCTIVITY_END"), 11);
  EXPECT_EQ(Data(*part, 16).Path, "8C90");
  // At release index 13 the descriptor is the long form with the shared identifier.
  auto later = SetUpPart(13, 2);
  later->AddParameterSet(ps.Record());
  EXPECT_EQ(Header(*later, 16).TypeDescriptor,
            "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6F700000025"
            "000C000000000000000000000400000000");
}

TEST_F(SetupTest, ParametersWithoutTheirValueAreSkipped) {
  auto part = SetUpPart(5, 2);
  Parameters ps(6);
  ps.Integer(0, "Zero", {1}, 0);
  ps.Integer(1, "Past", {1, 2}, 3);
  ps.Real(2, "NoList", 1, {1.0});
  // Freed and set to null together, so that no pointer to released memory is left behind. The
  // count stays 1, which makes the missing array the only reason to skip this parameter.
  std::free(ps[2].value.realValues);
  ps[2].value.realValues = nullptr;
  ps.Text(3, "NoStrings", {"a"});
  // The texts go first, since their addresses are lost once the array is freed.
  for (int i = 0; i < ps[3].value.count; ++i) std::free(ps[3].value.stringValues[i]);
  std::free(ps[3].value.stringValues);
  ps[3].value.stringValues = nullptr;
  ps.Boolean(4, "Flag", 1).currentValue = 9;  // Booleans are not index-checked
  ps.Integer(5, "Fine", {7});
  EXPECT_EQ(part->AddParameterSet(ps.Record()), 0);
  // Skipped parameters use up no object number: the two that remain, given at positions 4 and 5,
  // become objects 16 and 17.
  EXPECT_EQ(Rows(Data(*part, 15).Attributes), (std::vector<std::string>{"Components|8381|9192FE"}));
  EXPECT_EQ(Header(*part, 16).TypeName, "Flag");
  EXPECT_EQ(Header(*part, 17).TypeName, "Fine");
  EXPECT_EQ(part->m_partSpecObjects.size(), 17u);
}

TEST_F(SetupTest, ParameterSetNeedsItsRoot) {
  // NewPart alone does not build the part spec, so there is no root to attach a set to. The call
  // must fail before it appends anything.
  auto part = NewPart(5, 2);
  Parameters ps(1);
  ps.Boolean(0, "Flag", 1);
  EXPECT_EQ(part->AddParameterSet(ps.Record()), -1);
  EXPECT_TRUE(part->m_partSpecObjects.empty());
}

TEST_F(SetupTest, ParametersSerialiseWithTheirListedNames) {
  for (int r : kBoundaryReleases) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = SetUpPart(r, 2);
    Parameters ps(5);
    ps.Integer(0, "I", {1, 2});
    ps.Real(1, "R", 1, {1.5}).rangeFlag = 1;
    ps.Boolean(2, "B", 0);
    ps.Text(3, "S", {"one", "two"});
    ps.Real(4, "L", 5, {2.0, 3.0});
    part->AddParameterSet(ps.Record());
    SpecStreamOptions options;
    options.releaseIndex = r;
    options.parameterDetails = true;
    // The lambda captures the part by reference, so the part has to outlive every use of these
    // options. It is asked by object number and passes on the null result for objects without new
    // names.
    options.parameterLinkNames = [&](std::uint32_t n) { return part->ParameterListNames(n); };
    std::vector<std::uint8_t> out;
    EXPECT_GT(BuildSpecStream(*part, part->m_partSpecObjects, options, out), 0);
    // Below index 7 the listed names are registered, not written, before the list.
    if (r <= 6) {
      // "two" is never the selected value, so finding it shows that the unselected entries of a
      // list are registered too.
      EXPECT_GE(part->FindProductStructureName("two"), 52);
    }
  }
}
