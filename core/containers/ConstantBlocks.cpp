#include "core/containers/ConstantBlocks.h"

#include <array>
#include <cstring>

namespace {

using Id = ConstantBlockId;
constexpr int kLast = 18;

// "SPEC", the version byte 0x92 and the byte 0x82 that open a spec container stream.
constexpr const char* kSpecStreamHead = "5350454392" "82";
// The first bytes of the standard-settings record: its size word, tags, and "ISO".
constexpr const char* kStandardSettingsLead = "A504000001000300020000000100A8002B010000" "49534F";
// The first bytes of every storage-property stream: 4E, u32 17 "DASSAULT-SYSTEMES",
// u32 5 "CATIA", u32 6 "041803", 50.
constexpr const char* kStoragePropertyHead =
    "4E110000004441535341554C542D53595354454D45530500000043415449410600000030343138303350";

// Blocks read from CATIA-saved files by tools/extract_constant_blocks.py (the
// output of its "rows" command, pasted unchanged): each is a fact of the format
// for the release index the file was saved by, V5R20 (10) or V5-6R2018 (18).
// From Roger_Armbaserotationcollar.CATPart, stream Project.
constexpr const char* kPartProjectEntries10 =
    "AF31130654631B0A63117712000E6B1507124C051F0413081A1C014E11081944010606080F1017353113065476636760"
    "623113065476636761633113065476636766643113065476636767653113065476636764663113065476636765673113"
    "06547663676A6E63676A670C03616763676A670C036363311306547663676B6931130654766367630160311306547663"
    "676300613113065476636763036231130654766367630263311306547663676305643113065476636763046531130654"
    "76636763096831130654766367630869311306547663676002732C021D1F1A1B0A222A0D0628213C676A1B2B0C2A2D3B"
    "192A0D0614";
// From Roger_Armbaserotationcollar.CATPart, stream CATPropertySets of Cont_0_1d80_5aaa7fd0_1b08 (CATPrtCont), the entry bytes.
constexpr const char* kPartSpecPropertySets10 =
    "AF31130654631B0A63117712000E6B1507124C051F0413081A1C014E11081944010606080F1017AF3113065476636760"
    "AF3113065476636761AF3113065476636766AF3113065476636767AF3113065476636764AF3113065476636765AF3113"
    "06547663676AA963676A670C0361A963676A670C0363AF311306547663676BAF311306547663676301AF311306547663"
    "676300AF311306547663676303AF311306547663676302AF311306547663676305AF311306547663676304AF31130654"
    "7663676309AF311306547663676308AF311306547663676002";
// From Roger_Armbaserotationcollar.CATPart, stream CATPropertySets of Cont_0_1d80_5aaa7fd0_1b0e (CATSeeBodyCont), the entry bytes.
constexpr const char* kSeeBodyPropertySets10 =
    "AC3600272D0B1D3A2C011A547663676301AC3600272D0B1D3A2C011A547663676306";
// From r28-cube/Cube.CATPart, stream Project.
constexpr const char* kPartProjectEntries18 =
    "AF31130654631B0A63117712000E6B1507124C051F0413081A1C014E11081944010606080F1017353113065476636760"
    "623113065476636761633113065476636766643113065476636767653113065476636764663113065476636765673113"
    "06547663676A6E63676A670C03616763676A670C036363311306547663676B6931130654766367630160311306547663"
    "676300613113065476636763036231130654766367630263311306547663676305643113065476636763046531130654"
    "766367630968311306547663676308693113065476636760026031130654766367600062311306547663676001633113"
    "065476636760066431130654766367600765311306547663676004663113065476636760056731130654766367600A7B"
    "2C021D1F1A1B0A222A0D0628213C676A1B2B0C2A2D3B192A0D0614";
// From r28-cube/Cube.CATPart, stream CATPropertySets of Cont_8650d40c_3534_6229b03a_27a (CATSeeBodyCont), the entry bytes.
constexpr const char* kSeeBodyPropertySets18 =
    "AC3600272D0B1D3A2C011A547663676301AC3600272D0B1D3A2C011A547663676306";
// From r28-cube-assembly/Cube_Assembly.CATProduct, stream Project.
constexpr const char* kProductProjectEntries18 =
    "AF221D0B11161754631B0A66772C021D1F1A1B0A222A0D0628213C676A1B2B0C2A2D3B192A0D0614";

// The two link templates a document adds with its first point cloud or mesh, in their order.
constexpr const char* kCloudLinkFirst =
    "9F2200000000220000000023010000002100002100009FE002000000002202000000E00300000000223D0000003B0101"
    "3B016F3B01003B01003B01003B01003B010D3B01473B01653B016E3B01653B01723B01693B01633B014C3B016F3B0163"
    "3B01613B01743B01653B01253B01003B01003B01003B01053B01443B016F3B01633B01493B01643B011D3B01003B0101"
    "3B01043B01463B01693B016C3B01653B01043B01663B01653B01613B01743B01103B01003B01433B016C3B016F3B0175"
    "3B01643B01453B01643B01693B01743B016F3B01723B012E3B01663B01653B01613B0174";
constexpr const char* kCloudLinkSecond =
    "9F2200000000220000000023010000002100002100009FE002000000002202000000E0030000000022450000003B0111"
    "3B01033B01473B01C33B01773B01F73B01003B01003B01013B016B3B013C3B01693B01223B01BB3B01003B01003B0100"
    "3B01013B01003B01003B01003B01003B01053B01433B01413B01543B01493B01413B01253B01003B01003B01003B0105"
    "3B01443B016F3B01633B01493B01643B011D3B01003B01013B01043B01463B01693B016C3B01653B01043B01663B0165"
    "3B01613B01743B01103B01003B01433B016C3B016F3B01753B01643B01453B01643B01693B01743B016F3B01723B012E"
    "3B01663B01653B01613B0174";

// The two link templates a document adds with its first axis system, in their order.
constexpr const char* kAxisSystemLinkFirst =
    "9F2200000000220000000023000000002100002100009FE002000000002202000000E00300000000223C0000003B0101"
    "3B016F3B01003B01003B01003B01003B010D3B01473B01653B016E3B01653B01723B01693B01633B014C3B016F3B0163"
    "3B01613B01743B01653B01243B01003B01003B01003B01053B01443B016F3B01633B01493B01643B011C3B01003B0101"
    "3B01043B01463B01693B016C3B01653B01043B01663B01653B01613B01743B010F3B01003B01413B01783B01693B0173"
    "3B01533B01793B01733B01743B01653B016D3B012E3B01663B01653B01613B0174";
constexpr const char* kAxisSystemLinkSecond =
    "9F2200000000220000000023010000002100002100009FE002000000002202000000E0030000000022440000003B0111"
    "3B01033B01833B01013B01433B012B3B01003B01003B01013B01B13B01393B01183B01213B01323B01003B01003B0100"
    "3B01013B01003B01003B01003B01003B01053B01433B01413B01543B01493B01413B01243B01003B01003B01003B0105"
    "3B01443B016F3B01633B01493B01643B011C3B01003B01013B01043B01463B01693B016C3B01653B01043B01663B0165"
    "3B01613B01743B010F3B01003B01413B01783B01693B01733B01533B01793B01733B01743B01653B016D3B012E3B0166"
    "3B01653B01613B0174";


// The two link templates a part adds with its first face colour, face
// transparency or face or edge annotation, in their order.
constexpr const char* kFaceAttributeLinkFirst =
    "9F2200000000220000000023010000002100002100009FE002000000002202000000E00300000000223C0000003B0101"
    "3B016F3B01003B01003B01003B01003B010D3B01473B01653B016E3B01653B01723B01693B01633B014C3B016F3B0163"
    "3B01613B01743B01653B01243B01003B01003B01003B01053B01443B016F3B01633B01493B01643B011C3B01003B0101"
    "3B01043B01463B01693B016C3B01653B01043B01663B01653B01613B01743B010F3B01003B01423B01723B01653B0170"
    "3B01413B01633B01633B01653B01733B01733B012E3B01663B01653B01613B0174";
constexpr const char* kFaceAttributeLinkSecond =
    "9F2200000000220000000023010000002100002100009FE002000000002202000000E0030000000022440000003B0111"
    "3B01033B01803B01893B01983B01C73B01003B01003B014E3B01463B01363B014C3B01063B01693B01003B01093B018F"
    "3B01573B01003B01003B01003B01003B01053B01433B01413B01543B01493B01413B01243B01003B01003B01003B0105"
    "3B01443B016F3B01633B01493B01643B011C3B01003B01013B01043B01463B01693B016C3B01653B01043B01663B0165"
    "3B01613B01743B010F3B01003B01423B01723B01653B01703B01413B01633B01633B01653B01733B01733B012E3B0166"
    "3B01653B01613B0174";

// From Roger_Armbaserotationcollar.CATPart, stream CATDocumentProperty, a link record
// (the other three V5R20 samples hold the same bytes).
constexpr const char* kMaterialLinkSpecsModelerDocument10 =
    "9FE002000000002202000000E00300000000224C0000003B01113B01033B01AC3B01963B01063B01A23B01003B01003B"
    "01013B01F53B01373B01693B01F53B01C93B01003B01003B01003B01013B01003B01003B01003B01003B01053B01433B"
    "01413B01543B01493B01413B012C3B01003B01003B01003B01053B01443B016F3B01633B01493B01643B01243B01003B"
    "01013B01043B01463B01693B016C3B01653B01043B01663B01653B01613B01743B01173B01003B014F3B01623B016A3B"
    "01653B01633B01743B01533B01703B01653B01633B01733B014D3B016F3B01643B01653B016C3B01653B01723B012E3B"
    "01663B01653B01613B01749F220000000022000000002301000000210000210000";

// Blocks of more releases, read from CATIA-saved CATParts that are not distributed
// with the project (../shared/format-facts/constant-blocks-more-releases.md), and
// the geometry container's blocks of the samples (tools/extract_constant_blocks.py).
// From constant-blocks-more-releases.md, V5R19.
constexpr const char* kMaterialPropertySets9 =
    "B22C1511171B080D4C76636763007606";
// From constant-blocks-more-releases.md, V5R19.
constexpr const char* kPartProjectEntries9 =
    "AF31130654631B0A63117712000E6B1507124C051F0413081A1C014E11081944010606080F1017353113065476636760"
    "623113065476636761633113065476636766643113065476636767653113065476636764663113065476636765673113"
    "06547663676A6E63676A670C03616763676A670C036363311306547663676B6931130654766367630160311306547663"
    "676300613113065476636763036231130654766367630263311306547663676305643113065476636763046531130654"
    "76636763097B2C021D1F1A1B0A222A0D0628213C676A1B2B0C2A2D3B192A0D0614";
// From constant-blocks-more-releases.md, V5R19.
constexpr const char* kPartSpecPropertySets9 =
    "AF31130654631B0A63117712000E6B1507124C051F0413081A1C014E11081944010606080F1017AF3113065476636760"
    "AF3113065476636761AF3113065476636766AF3113065476636767AF3113065476636764AF3113065476636765AF3113"
    "06547663676AA963676A670C0361A963676A670C0363AF311306547663676BAF311306547663676301AF311306547663"
    "676300AF311306547663676303AF311306547663676302AF311306547663676305AF311306547663676304AF31130654"
    "7663676309";
// From constant-blocks-more-releases.md, V5R21.
constexpr const char* kCameraPropertySets11 =
    "BC220C081713417663676303";
// From constant-blocks-more-releases.md, V5R21.
constexpr const char* kDrwPropertySets11 =
    "B2241B001D1D312C011A072C1004BB361307121D070947631B0A6307";
// From constant-blocks-more-releases.md, V5-6R2015.
constexpr const char* kPartProjectEntries15 =
    "AF31130654631B0A63117712000E6B1507124C051F0413081A1C014E11081944010606080F1017353113065476636760"
    "623113065476636761633113065476636766643113065476636767653113065476636764663113065476636765673113"
    "06547663676A6E63676A670C03616763676A670C036363311306547663676B6931130654766367630160311306547663"
    "676300613113065476636763036231130654766367630263311306547663676305643113065476636763046531130654"
    "766367630968311306547663676308693113065476636760026031130654766367600062311306547663676001633113"
    "0654766367600664311306547663676007762C021D1F1A1B0A222A0D0628213C676A1B2B0C2A2D3B192A0D0614";
// From constant-blocks-more-releases.md, V5-6R2015.
constexpr const char* kPartSpecPropertySets15 =
    "AF31130654631B0A63117712000E6B1507124C051F0413081A1C014E11081944010606080F1017AF3113065476636760"
    "AF3113065476636761AF3113065476636766AF3113065476636767AF3113065476636764AF3113065476636765AF3113"
    "06547663676AA963676A670C0361A963676A670C0363AF311306547663676BAF311306547663676301AF311306547663"
    "676300AF311306547663676303AF311306547663676302AF311306547663676305AF311306547663676304AF31130654"
    "7663676309AF311306547663676308AF311306547663676002AF311306547663676000AF311306547663676001AF3113"
    "06547663676006AF311306547663676007";
// From constant-blocks-more-releases.md, V5-6R2016.
constexpr const char* kPartProjectEntries16 =
    "AF31130654631B0A63117712000E6B1507124C051F0413081A1C014E11081944010606080F1017353113065476636760"
    "623113065476636761633113065476636766643113065476636767653113065476636764663113065476636765673113"
    "06547663676A6E63676A670C03616763676A670C036363311306547663676B6931130654766367630160311306547663"
    "676300613113065476636763036231130654766367630263311306547663676305643113065476636763046531130654"
    "766367630968311306547663676308693113065476636760026031130654766367600062311306547663676001633113"
    "065476636760066431130654766367600765311306547663676004752C021D1F1A1B0A222A0D0628213C676A1B2B0C2A"
    "2D3B192A0D0614";
// From constant-blocks-more-releases.md, V5-6R2016.
constexpr const char* kPartSpecPropertySets16 =
    "AF31130654631B0A63117712000E6B1507124C051F0413081A1C014E11081944010606080F1017AF3113065476636760"
    "AF3113065476636761AF3113065476636766AF3113065476636767AF3113065476636764AF3113065476636765AF3113"
    "06547663676AA963676A670C0361A963676A670C0363AF311306547663676BAF311306547663676301AF311306547663"
    "676300AF311306547663676303AF311306547663676302AF311306547663676305AF311306547663676304AF31130654"
    "7663676309AF311306547663676308AF311306547663676002AF311306547663676000AF311306547663676001AF3113"
    "06547663676006AF311306547663676007AF311306547663676004";
// From constant-blocks-more-releases.md, V5-6R2018.
constexpr const char* kPartSpecPropertySets18 =
    "AF31130654631B0A63117712000E6B1507124C051F0413081A1C014E11081944010606080F1017AF3113065476636760"
    "AF3113065476636761AF3113065476636766AF3113065476636767AF3113065476636764AF3113065476636765AF3113"
    "06547663676AA963676A670C0361A963676A670C0363AF311306547663676BAF311306547663676301AF311306547663"
    "676300AF311306547663676303AF311306547663676302AF311306547663676305AF311306547663676304AF31130654"
    "7663676309AF311306547663676308AF311306547663676002AF311306547663676000AF311306547663676001AF3113"
    "06547663676006AF311306547663676007AF311306547663676004AF311306547663676005AF31130654766367600A";
// From constant-blocks-more-releases.md, V5R19: the geometry container's release tag.
constexpr const char* kReleaseTag9 =
    "202056355231392D4A4D413A313132303037";
// From constant-blocks-more-releases.md, V5R21: the geometry container's release tag.
constexpr const char* kReleaseTag11 =
    "32303131537072696E67403364732E636F6D";
// From constant-blocks-more-releases.md, V5-6R2015: the geometry container's release tag.
constexpr const char* kReleaseTag15 =
    "3230313446616C6C403344457870657269656E6365";
// From constant-blocks-more-releases.md, V5-6R2016: the geometry container's release tag.
constexpr const char* kReleaseTag16 =
    "3230313546616C6C4050726F746F74797065";
// From Roger_Armbaserotationcollar.CATPart, stream Cont_0_1d80_5aaa7fd0_1b0a (CGMGeom), the release tag.
constexpr const char* kReleaseTag10 =
    "7777772E3364732E636F6D2F3230303946616C6C";
// From r28-cube/Cube.CATPart, stream Cont_8650d40c_3534_6229b03a_278 (CGMGeom), the release tag.
constexpr const char* kReleaseTag18 =
    "3230313746616C6C403344457870657269656E6365";
// From r28-cube/Cube.CATPart, stream Cont_8650d40c_3534_6229b03a_278 (CGMGeom), the bytes after the release
// tags; the 17 bytes after 0F 2D differ in every V5-6R2018 file read.
constexpr const char* kTagTail18 =
    "08B575C10F2DC770D7CCF073CF8B016BC8BC29382AF4C6";
// Derived from the default-plane records (the first 99) of the stream Cont_0_1d80_5aaa7fd0_1b0a
// (CGMGeom) of Roger_Armbaserotationcollar.CATPart, with their bodies' box entries
// removed, as in a part whose planes were never used: all four V5R20 samples give
// these bytes.
constexpr const char* kModelTemplate10 =
    "B50327790100000080000000000000000000000000000000000000000000000000000000000000F03F00000000000000"
    "0000000000000000000000000000000000000000000000F03F0000000000000000000000000000F03F000000000000F0"
    "3F00000000D01263C100000000D012634100000000D01263C100000000D0126341B5135B0603000000818C0500D4EBB5"
    "03181B0800000081810900000000D01263C100000000D01263C100000000D0126341B503181B09000000818105000000"
    "00D012634100000000D01263C100000000D0126341B50318330A000000818101000000000000000000000000D0126341"
    "000000000000F0BF000000000000000000000000D01263C100000000D0126341B50318330B00000081810100000000D0"
    "1263C100000000000000000000000000000000000000000000F0BF00000000D01263C100000000D0126341B50361070C"
    "000000818D810D010003B5835F040D00000082818E05B50362270E00000089889189978A9D8BA3818405050301000100"
    "010001000100010001000100010001000100010001B5035D030F000000819000B5030503100000008293A6B5035E0711"
    "00000085928F95939421B503241D120000008188810100000000D01263C100000000D0126341000000000000000001B5"
    "030616130000008292888200000000D01263C10500000000D01263C105B5030616140000008292888200000000D01263"
    "410500000000D012634105B5035D0315000000819600B503050316000000829499B5035E07170000008598959B999A21"
    "B503241D180000008189810100000000D01263C100000000D0126341000000000000000001B503061619000000829889"
    "8200000000D01263C10500000000D01263C105B50306161A0000008298898200000000D01263410500000000D0126341"
    "05B5035D031B000000819C00B50305031C000000829A9FB5035E071D000000859E9BA19FA021B503241D1E000000818A"
    "810100000000D01263C100000000D0126341000000000000000001B50306161F000000829E8A8200000000D01263C105"
    "00000000D01263C105B503061620000000829E8A8200000000D01263410500000000D012634105B5035D032100000081"
    "A200B50305032200000082A0A5B5035E072300000085A4A18FA5A621B503241D24000000818B810100000000D01263C1"
    "00000000D0126341000000000000000001B50306162500000082A48B8200000000D01263C10500000000D01263C105B5"
    "0306162600000082A48B8200000000D01263410500000000D012634105B5032779270000008000000000000000000000"
    "00000000000000000000000000000000000000000000000000000000F03F000000000000000000000000000000000000"
    "000000000000000000000000F03F000000000000F03F000000000000F03F00000000D01263C100000000D01263410000"
    "0000D01263C100000000D0126341B5135B062900000081B20500D4EBB503181B2E00000081A70900000000D01263C100"
    "000000D01263C100000000D0126341B503181B2F00000081A70500000000D012634100000000D01263C100000000D012"
    "6341B50318333000000081A701000000000000000000000000D0126341000000000000F0BF0000000000000000000000"
    "00D01263C100000000D0126341B50318333100000081A70100000000D01263C100000000000000000000000000000000"
    "000000000000F0BF00000000D01263C100000000D0126341B50361073200000081B3810D010003B5835F043300000082"
    "A7B405B50362273400000089AEB7AFBDB0C3B1C9A7840505030100010001000100010001000100010001000100010001"
    "0001B5035D033500000081B600B50305033600000082B9CCB5035E073700000085B8B5BBB9BA21B503241D3800000081"
    "AE810100000000D01263C100000000D0126341000000000000000001B50306163900000082B8AE8200000000D01263C1"
    "0500000000D01263C105B50306163A00000082B8AE8200000000D01263410500000000D012634105B5035D033B000000"
    "81BC00B50305033C00000082BABFB5035E073D00000085BEBBC1BFC021B503241D3E00000081AF810100000000D01263"
    "C100000000D0126341000000000000000001B50306163F00000082BEAF8200000000D01263C10500000000D01263C105"
    "B50306164000000082BEAF8200000000D01263410500000000D012634105B5035D034100000081C200B5030503420000"
    "0082C0C5B5035E074300000085C4C1C7C5C621B503241D4400000081B0810100000000D01263C100000000D012634100"
    "0000000000000001B50306164500000082C4B08200000000D01263C10500000000D01263C105B50306164600000082C4"
    "B08200000000D01263410500000000D012634105B5035D034700000081C800B50305034800000082C6CBB5035E074900"
    "000085CAC7B5CBCC21B503241D4A00000081B1810100000000D01263C100000000D0126341000000000000000001B503"
    "06164B00000082CAB18200000000D01263C10500000000D01263C105B50306164C00000082CAB18200000000D0126341"
    "0500000000D012634105B50327794D000000800000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000F03F000000000000F03F000000000000000000000000000000000000000000"
    "00F03F000000000000F03F00000000D01263C100000000D012634100000000D01263C100000000D0126341B5135B064F"
    "00000081D80500D4EBB503181B5400000081CD0900000000D01263C100000000D01263C100000000D0126341B503181B"
    "5500000081CD0500000000D012634100000000D01263C100000000D0126341B50318335600000081CD01000000000000"
    "000000000000D0126341000000000000F0BF000000000000000000000000D01263C100000000D0126341B50318335700"
    "000081CD0100000000D01263C100000000000000000000000000000000000000000000F0BF00000000D01263C1000000"
    "00D0126341B50361075800000081D9810D010003B5835F045900000082CDDA05B50362275A00000089D4DDD5E3D6E9D7"
    "EFCD8405050301000100010001000100010001000100010001000100010001B5035D035B00000081DC00B50305035C00"
    "000082DFF2B5035E075D00000085DEDBE1DFE021B503241D5E00000081D4810100000000D01263C100000000D0126341"
    "000000000000000001B50306165F00000082DED48200000000D01263C10500000000D01263C105B50306166000000082"
    "DED48200000000D01263410500000000D012634105B5035D036100000081E200B50305036200000082E0E5B5035E0763"
    "00000085E4E1E7E5E621B503241D6400000081D5810100000000D01263C100000000D0126341000000000000000001B5"
    "0306166500000082E4D58200000000D01263C10500000000D01263C105B50306166600000082E4D58200000000D01263"
    "410500000000D012634105B5035D036700000081E800B50305036800000082E6EBB5035E076900000085EAE7EDEBEC21"
    "B503241D6A00000081D6810100000000D01263C100000000D0126341000000000000000001B50306166B00000082EAD6"
    "8200000000D01263C10500000000D01263C105B50306166C00000082EAD68200000000D01263410500000000D0126341"
    "05B5035D036D00000081EE00B50305036E00000082ECF1B5035E076F00000085F0EDDBF1F221B503241D7000000081D7"
    "810100000000D01263C100000000D0126341000000000000000001B50306167100000082F0D78200000000D01263C105"
    "00000000D01263C105B50306167200000082F0D78200000000D01263410500000000D012634105";
// From Roger_Armbaserotationcollar.CATPart, stream Cont_0_1d80_5aaa7fd0_1b0a (CGMGeom), the bytes
// after the global block's first two fields to the end of the stream (the one sample
// without attribute section); its time word and document identifier differ in every file.
constexpr const char* kTrailer10 =
    "80808080102705815BFCA9F1D24D62503F0000000080842E41FCA9F1D24D62503F00000000D01263410FB5B2A346DF81"
    "3F2D431CEBE2361A3F95950000000000001D805AAA845000001E0B18EB0D00008080";

constexpr std::array kRows = {
    // The project stream: 165 + 10 (N - 1) bytes, N by release index.
    ConstantBlockRow{Id::PartProjectEntries, 0, 0, 165, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 1, 1, 175, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 2, 2, 185, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 3, 3, 195, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 4, 4, 205, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 5, 7, 215, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 8, 8, 225, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 9, 9, 225, kPartProjectEntries9, false, "constant-blocks-more-releases.md, V5R19"},
    ConstantBlockRow{Id::PartProjectEntries, 10, 10, 245, kPartProjectEntries10, false, "Roger_Armbaserotationcollar.CATPart, stream Project"},
    ConstantBlockRow{Id::PartProjectEntries, 11, 11, 245, kPartProjectEntries10, false, "constant-blocks-more-releases.md, V5R21"},
    ConstantBlockRow{Id::PartProjectEntries, 12, 12, 255, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 13, 13, 265, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 14, 14, 275, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 15, 15, 285, kPartProjectEntries15, false, "constant-blocks-more-releases.md, V5-6R2015"},
    ConstantBlockRow{Id::PartProjectEntries, 16, 16, 295, kPartProjectEntries16, false, "constant-blocks-more-releases.md, V5-6R2016"},
    ConstantBlockRow{Id::PartProjectEntries, 17, 17, 305, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 18, 18, 315, kPartProjectEntries18, false, "r28-cube/Cube.CATPart, stream Project"},
    ConstantBlockRow{Id::ProductProjectEntries, 0, 17, 40, "", true},
    ConstantBlockRow{Id::ProductProjectEntries, 18, 18, 40, kProductProjectEntries18, false, "r28-cube-assembly/Cube_Assembly.CATProduct, stream Project"},
    // Property-set entry bytes, all entries of a stream in one block.
    ConstantBlockRow{Id::ProductContainerPropertySets, 0, 9, 12, "", true},
    ConstantBlockRow{Id::ProductContainerPropertySets, 10, 10, 12, "AF221D0B11161754631B0A66", false, "Roger_Armbaserotationcollar.CATPart, stream CATPropertySets of the CATProdCont container"},
    ConstantBlockRow{Id::ProductContainerPropertySets, 11, 17, 12, "", true},
    ConstantBlockRow{Id::ProductContainerPropertySets, 18, 18, 12, "AF221D0B11161754631B0A66", false, "r28-cube/Cube.CATPart, stream CATPropertySets of the CATProdCont container"},
    ConstantBlockRow{Id::PartSpecPropertySets, 0, 6, 137, "", true},
    ConstantBlockRow{Id::PartSpecPropertySets, 7, 7, 187, "", true},
    ConstantBlockRow{Id::PartSpecPropertySets, 8, 8, 197, "", true},
    ConstantBlockRow{Id::PartSpecPropertySets, 9, 9, 197, kPartSpecPropertySets9, false, "constant-blocks-more-releases.md, V5R19"},
    ConstantBlockRow{Id::PartSpecPropertySets, 10, 10, 217, kPartSpecPropertySets10, false, "Roger_Armbaserotationcollar.CATPart, stream CATPropertySets of Cont_0_1d80_5aaa7fd0_1b08 (CATPrtCont)"},
    ConstantBlockRow{Id::PartSpecPropertySets, 11, 11, 217, kPartSpecPropertySets10, false, "constant-blocks-more-releases.md, V5R21"},
    ConstantBlockRow{Id::PartSpecPropertySets, 12, 14, 217, "", true},
    // From V5-6R2015 on CATIA saves more entries (24, 25, 27); the real length wins.
    ConstantBlockRow{Id::PartSpecPropertySets, 15, 15, 257, kPartSpecPropertySets15, false, "constant-blocks-more-releases.md, V5-6R2015"},
    ConstantBlockRow{Id::PartSpecPropertySets, 16, 16, 267, kPartSpecPropertySets16, false, "constant-blocks-more-releases.md, V5-6R2016"},
    ConstantBlockRow{Id::PartSpecPropertySets, 17, 17, 217, "", true},
    ConstantBlockRow{Id::PartSpecPropertySets, 18, 18, 287, kPartSpecPropertySets18, false, "constant-blocks-more-releases.md, V5-6R2018; r28-cube/Cube.CATPart holds the same"},
    ConstantBlockRow{Id::SeeBodyPropertySets, 0, 8, 17, "", true},
    // V5R19 saves two entries here, as later releases do.
    ConstantBlockRow{Id::SeeBodyPropertySets, 9, 9, 34, kSeeBodyPropertySets10, false, "constant-blocks-more-releases.md, V5R19"},
    ConstantBlockRow{Id::SeeBodyPropertySets, 10, 10, 34, kSeeBodyPropertySets10, false, "Roger_Armbaserotationcollar.CATPart, stream CATPropertySets of Cont_0_1d80_5aaa7fd0_1b0e (CATSeeBodyCont)"},
    ConstantBlockRow{Id::SeeBodyPropertySets, 11, 11, 34, kSeeBodyPropertySets10, false, "constant-blocks-more-releases.md, V5R21"},
    ConstantBlockRow{Id::SeeBodyPropertySets, 12, 14, 34, "", true},
    ConstantBlockRow{Id::SeeBodyPropertySets, 15, 15, 34, kSeeBodyPropertySets10, false, "constant-blocks-more-releases.md, V5-6R2015"},
    ConstantBlockRow{Id::SeeBodyPropertySets, 16, 16, 34, kSeeBodyPropertySets10, false, "constant-blocks-more-releases.md, V5-6R2016"},
    ConstantBlockRow{Id::SeeBodyPropertySets, 17, 17, 34, "", true},
    ConstantBlockRow{Id::SeeBodyPropertySets, 18, 18, 34, kSeeBodyPropertySets18, false, "r28-cube/Cube.CATPart, stream CATPropertySets of Cont_8650d40c_3534_6229b03a_27a (CATSeeBodyCont)"},
    ConstantBlockRow{Id::MaterialPropertySets, 0, 8, 16, "", true},
    ConstantBlockRow{Id::MaterialPropertySets, 9, 9, 16, kMaterialPropertySets9, false, "constant-blocks-more-releases.md, V5R19"},
    ConstantBlockRow{Id::MaterialPropertySets, 10, 14, 16, "", true},
    ConstantBlockRow{Id::MaterialPropertySets, 15, 15, 16, kMaterialPropertySets9, false, "constant-blocks-more-releases.md, V5-6R2015"},
    ConstantBlockRow{Id::MaterialPropertySets, 16, 16, 16, kMaterialPropertySets9, false, "constant-blocks-more-releases.md, V5-6R2016"},
    ConstantBlockRow{Id::MaterialPropertySets, 17, kLast, 16, "", true},
    ConstantBlockRow{Id::CameraPropertySets, 0, 10, 11, "", true},
    // V5R21 saves 12 bytes here; the real length wins.
    ConstantBlockRow{Id::CameraPropertySets, 11, 11, 12, kCameraPropertySets11, false, "constant-blocks-more-releases.md, V5R21"},
    ConstantBlockRow{Id::CameraPropertySets, 12, kLast, 11, "", true},
    ConstantBlockRow{Id::DrwPropertySets, 0, 6, 14, "", true},
    ConstantBlockRow{Id::DrwPropertySets, 7, 10, 28, "", true},
    ConstantBlockRow{Id::DrwPropertySets, 11, 11, 28, kDrwPropertySets11, false, "constant-blocks-more-releases.md, V5R21"},
    ConstantBlockRow{Id::DrwPropertySets, 12, kLast, 28, "", true},
    ConstantBlockRow{Id::ProductDrwPropertySets, 0, kLast, 28, "", true},
    ConstantBlockRow{Id::ProductCameraPropertySets, 0, kLast, 11, "", true},
    ConstantBlockRow{Id::ProductCamStUpPropertySets, 0, kLast, 11, "", true},
    ConstantBlockRow{Id::ProductWorkSceneProdPropertySets, 0, kLast, 12, "", true},
    ConstantBlockRow{Id::TTRSPropertySets, 0, kLast, 16, "", true},
    // Annotation standards ("ISO", "ANSI", "DIN", "ASME", "JIS") of the container directory.
    ConstantBlockRow{Id::AnnotationStandardHead, 0, kLast, 31324, "", true},
    ConstantBlockRow{Id::AnnotationStandardMiddle, 0, kLast, 3880, "", true},
    ConstantBlockRow{Id::AnnotationStandardTail, 0, kLast, 15736, "", true},
    ConstantBlockRow{Id::StandardSettingsHead, 0, kLast, 2236, kStandardSettingsLead, true},
    ConstantBlockRow{Id::StandardSettingsTail, 0, kLast, 7268, "", true},
    ConstantBlockRow{Id::CameraStartupSpecStream, 0, kLast, 439, kSpecStreamHead, true},
    // The release tag text; its length is the u32 written before it.
    ConstantBlockRow{Id::ReleaseTag, 0, 0, 10, "56355231300000000000", false, "derived (reader level text)"},
    ConstantBlockRow{Id::ReleaseTag, 1, 1, 12, "563552313100000000000000", false, "derived (reader level text)"},
    ConstantBlockRow{Id::ReleaseTag, 2, 2, 18, "563552313200000000000000000000000000", false, "derived (reader level text)"},
    ConstantBlockRow{Id::ReleaseTag, 3, 3, 18, "563552313300000000000000000000000000", false, "derived (reader level text)"},
    ConstantBlockRow{Id::ReleaseTag, 4, 4, 18, "563552313400000000000000000000000000", false, "derived (reader level text)"},
    ConstantBlockRow{Id::ReleaseTag, 5, 5, 18, "563552313500000000000000000000000000", false, "derived (reader level text)"},
    ConstantBlockRow{Id::ReleaseTag, 6, 6, 18, "563552313600000000000000000000000000", false, "derived (reader level text)"},
    ConstantBlockRow{Id::ReleaseTag, 7, 7, 18, "563552313700000000000000000000000000", false, "derived (reader level text)"},
    ConstantBlockRow{Id::ReleaseTag, 8, 8, 18, "563552313800000000000000000000000000", false, "derived (reader level text)"},
    ConstantBlockRow{Id::ReleaseTag, 9, 9, 18, kReleaseTag9, false, "constant-blocks-more-releases.md, V5R19"},
    ConstantBlockRow{Id::ReleaseTag, 10, 10, 20, kReleaseTag10, false, "Roger_Armbaserotationcollar.CATPart, stream Cont_0_1d80_5aaa7fd0_1b0a (CGMGeom), the release tag"},
    ConstantBlockRow{Id::ReleaseTag, 11, 11, 18, kReleaseTag11, false, "constant-blocks-more-releases.md, V5R21"},
    ConstantBlockRow{Id::ReleaseTag, 12, 12, 16, "3230313146616C6C0000000000000000", false, "derived (reader level text)"},
    ConstantBlockRow{Id::ReleaseTag, 13, 13, 14, "32303132537072696E6700000000", false, "derived (reader level text)"},
    ConstantBlockRow{Id::ReleaseTag, 14, 14, 13, "3230313346616C6C0000000000", false, "derived (reader level text)"},
    ConstantBlockRow{Id::ReleaseTag, 15, 15, 21, kReleaseTag15, false, "constant-blocks-more-releases.md, V5-6R2015"},
    ConstantBlockRow{Id::ReleaseTag, 16, 16, 18, kReleaseTag16, false, "constant-blocks-more-releases.md, V5-6R2016"},
    ConstantBlockRow{Id::ReleaseTag, 17, 17, 21, "3230313646616C6C00000000000000000000000000", false, "derived (reader level text)"},
    ConstantBlockRow{Id::ReleaseTag, 18, 18, 21, kReleaseTag18, false, "r28-cube/Cube.CATPart, stream Cont_8650d40c_3534_6229b03a_278 (CGMGeom), the release tag"},
    // The bytes after the tag(s); whole blocks up to release index 14.
    ConstantBlockRow{Id::TagTail, 0, 7, 0, "", false},
    ConstantBlockRow{Id::TagTail, 8, 9, 2, "0300", false},
    ConstantBlockRow{Id::TagTail, 10, 10, 2, "0B00", false},
    ConstantBlockRow{Id::TagTail, 11, 11, 2, "B577", false},
    ConstantBlockRow{Id::TagTail, 12, 12, 4, "06B57501", false},
    ConstantBlockRow{Id::TagTail, 13, 14, 5, "08B575C107", false},
    ConstantBlockRow{Id::TagTail, 15, 15, 13, "08B575C107", true},
    // The leading bytes that every V5-6R2016 file holds (constant-blocks-more-releases.md).
    ConstantBlockRow{Id::TagTail, 16, 16, 23, "08B575C10F2B", true},
    ConstantBlockRow{Id::TagTail, 17, 17, 23, "08B575C10F29", true},
    ConstantBlockRow{Id::TagTail, 18, 18, 23, kTagTail18, false, "r28-cube/Cube.CATPart, stream Cont_8650d40c_3534_6229b03a_278 (CGMGeom), the bytes after the release tags"},
    ConstantBlockRow{Id::ModelTemplate, 0, 0, 3972, "", true},
    ConstantBlockRow{Id::ModelTemplate, 1, 7, 3864, "", true},
    ConstantBlockRow{Id::ModelTemplate, 8, 9, 3579, "", true},
    ConstantBlockRow{Id::ModelTemplate, 10, 10, 2823, kModelTemplate10, false, "derived (V5R20 samples' default-plane records, bodies without box entries)"},
    ConstantBlockRow{Id::ModelTemplate, 11, 11, 2187, "", true},
    ConstantBlockRow{Id::ModelTemplate, 12, 12, 2025, "", true},
    ConstantBlockRow{Id::ModelTemplate, 13, 17, 915, "", true},
    ConstantBlockRow{Id::ModelTemplate, 18, 18, 918, "", true},
    ConstantBlockRow{Id::Trailer, 0, 0, 72, "", true},
    ConstantBlockRow{Id::Trailer, 1, 1, 75, "", true},
    ConstantBlockRow{Id::Trailer, 2, 6, 77, "", true},
    ConstantBlockRow{Id::Trailer, 7, 9, 81, "", true},
    ConstantBlockRow{Id::Trailer, 10, 10, 82, kTrailer10, false, "Roger_Armbaserotationcollar.CATPart, stream Cont_0_1d80_5aaa7fd0_1b0a (CGMGeom), after the global block's first two fields"},
    ConstantBlockRow{Id::Trailer, 11, 11, 75, "", true},
    ConstantBlockRow{Id::Trailer, 12, 17, 76, "", true},
    // The four V5-6R2018 samples hold 72 trailer bytes in their global block, not 76:
    // the row keeps the leading bytes that all of them hold.
    ConstantBlockRow{Id::Trailer, 18, 18, 76,
                     "01FCA9F1D24D62503F0000000080842E41FCA9F1D24D62503F00000000D01263410FB5B2A346DF813F2D431CEBE2361A3F"
                     "95958650D40C00",
                     true},
    ConstantBlockRow{Id::BRepHead, 0, 1, 174, "", true},
    ConstantBlockRow{Id::BRepHead, 2, 9, 174, "", true},
    ConstantBlockRow{Id::BRepHead, 10, 10, 186, "", true},
    ConstantBlockRow{Id::BRepHead, 11, 18, 198, "", true},
    ConstantBlockRow{Id::BRepMiddle, 0, 1, 540, "", true},
    ConstantBlockRow{Id::BRepMiddle, 2, 6, 540, "", true},
    ConstantBlockRow{Id::BRepMiddle, 7, 13, 555, "", true},
    ConstantBlockRow{Id::BRepMiddle, 14, 18, 570, "", true},
    ConstantBlockRow{Id::BRepClosing, 0, 9, 10, "00000000000000000000", false},  // ten zero bytes
    ConstantBlockRow{Id::BRepClosing, 10, 10, 39, "", true},
    ConstantBlockRow{Id::BRepClosing, 11, 12, 43, "", true},
    ConstantBlockRow{Id::BRepClosing, 13, 13, 47, "", true},
    ConstantBlockRow{Id::BRepClosing, 14, 18, 76, "", true},
    ConstantBlockRow{Id::BRepStorageProperty, 0, 9, 300, kStoragePropertyHead, true},
    ConstantBlockRow{Id::BRepStorageProperty, 10, 13, 240, kStoragePropertyHead, true},
    ConstantBlockRow{Id::BRepStorageProperty, 14, 18, 240, kStoragePropertyHead, true},
    // The release-tag record after 01, u32 (length - 5) and its one or two
    // u32-counted release tags: the record length less 5 and the tags.
    ConstantBlockRow{Id::ReleaseTagRecordTail, 0, 0, 91, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 1, 1, 94, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 2, 6, 97, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 7, 7, 102, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 8, 9, 103, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 10, 10, 102, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 11, 11, 107, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 12, 12, 110, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 13, 13, 116, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 14, 14, 116, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 15, 15, 124, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 16, 16, 134, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 17, 18, 135, "", true},
    // The material document links: each record is a catalog link entry with the
    // separator before it and the parts of the trailers around it (the first
    // record opens with the whole trailer of the entry before; the last ends
    // with its entry, which the document property stream closes). A trailer
    // carries a use count of its entry, which a saved file may not share.
    ConstantBlockRow{Id::MaterialLinkMaterialCatalog, 0, kLast, 241, "", true},
    ConstantBlockRow{Id::MaterialLinkSpecsModelerCatalog, 0, kLast, 249, "", true},
    ConstantBlockRow{Id::MaterialLinkSpecsModelerDocument, 0, 9, 273, "", true},
    ConstantBlockRow{Id::MaterialLinkSpecsModelerDocument, 10, 10, 273, kMaterialLinkSpecsModelerDocument10, false, "Roger_Armbaserotationcollar.CATPart, stream CATDocumentProperty, a link record"},
    ConstantBlockRow{Id::MaterialLinkSpecsModelerDocument, 11, kLast, 273, "", true},
    ConstantBlockRow{Id::MaterialLinkMaterialDocument, 0, kLast, 243, "", true},
    ConstantBlockRow{Id::MaterialLinkMaterialExtDocument, 0, kLast, 252, "", true},
    ConstantBlockRow{Id::MaterialLinkAnalysisDocument, 0, kLast, 267, "", true},
    ConstantBlockRow{Id::MaterialLinkDraftDocument, 0, kLast, 255, "", true},
    ConstantBlockRow{Id::MaterialLinkUnloadable, 0, kLast, 179, "", true},
    ConstantBlockRow{Id::FaceAttributeLinkFirst, 0, kLast, 225, kFaceAttributeLinkFirst, false},
    ConstantBlockRow{Id::FaceAttributeLinkSecond, 0, kLast, 249, kFaceAttributeLinkSecond, false},
    ConstantBlockRow{Id::AxisSystemLinkFirst, 0, kLast, 225, kAxisSystemLinkFirst, false},
    ConstantBlockRow{Id::AxisSystemLinkSecond, 0, kLast, 249, kAxisSystemLinkSecond, false},
    ConstantBlockRow{Id::CloudLinkFirst, 0, kLast, 228, kCloudLinkFirst, false},
    ConstantBlockRow{Id::CloudLinkSecond, 0, kLast, 252, kCloudLinkSecond, false},
};

}  // namespace

std::span<const ConstantBlockRow> ConstantBlockTable() { return kRows; }

const ConstantBlockRow* FindConstantBlock(ConstantBlockId id, int releaseIndex) {
  for (const ConstantBlockRow& row : kRows) {
    if (row.id == id && releaseIndex >= row.firstRelease && releaseIndex <= row.lastRelease) return &row;
  }
  return nullptr;
}

std::string ConstantBlockHex(ConstantBlockId id, int releaseIndex) {
  const ConstantBlockRow* row = FindConstantBlock(id, releaseIndex);
  if (row == nullptr) return {};
  std::string hex(row->leadingHex);
  hex.resize(2 * static_cast<std::size_t>(row->length), '0');
  return hex;
}

int ConstantBlockLength(ConstantBlockId id, int releaseIndex) {
  const ConstantBlockRow* row = FindConstantBlock(id, releaseIndex);
  return row == nullptr ? -1 : row->length;
}
