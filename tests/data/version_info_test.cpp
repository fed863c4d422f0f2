// The version file reader, the store-version comparison and the downloaded-bundle bookkeeping.
#include <gtest/gtest.h>

#include "data/AssetBundleInfo.h"
#include "data/VersionInfo.h"

namespace {

// Checks the parsing and list-keeping functions on plain values, without starting the game.
// Version texts are split into numbers and compared, and version files become a VersionInfo or an
// error that leaves the caller's object alone. The download list is turned into one line of text
// and back. The last tests follow how listed and held bundles are matched: which are fetched, how
// a fetch is recorded, and which are dropped.
struct CompareCase {
    const char* store;
    const char* app;
    StoreVersion expected;
};

class StoreVersionTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(StoreVersionTest, Compares) {
    const auto& c = GetParam();
    std::string error;
    EXPECT_EQ(CompareStoreVersion(c.store, c.app, &error), c.expected) << c.store << " vs " << c.app;
    // The message is checked for unreadable texts only; the other results promise nothing about
    // it.
    if (c.expected == StoreVersion::Unreadable) {
        EXPECT_NE(error.find("not a decimal"), std::string::npos) << error;
    }
}

// Parts compare as numbers, so 10 beats 9 in "1.10.0" against "1.9.9". An unreadable app version
// gives Unreadable just as a store version does, and a minus sign is not accepted as part of a
// number.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreVersionTest,
    ::testing::Values(CompareCase{"1.2.1", "1.2.0", StoreVersion::Newer},
                      CompareCase{"1.2.0", "1.2.0", StoreVersion::NotNewer},
                      // only the positions both texts have are compared
                      CompareCase{"1.2", "1.2.0", StoreVersion::NotNewer},
                      // the first position that differs decides, whatever the later ones hold
                      CompareCase{"1.2.5", "1.3.0", StoreVersion::NotNewer},
                      CompareCase{"0.9.9", "1.0.0", StoreVersion::NotNewer},
                      CompareCase{"0.9.1", "1.0.0", StoreVersion::NotNewer},
                      CompareCase{"1.10.0", "1.9.9", StoreVersion::Newer},
                      CompareCase{"1.3.0", "1.2.5", StoreVersion::Newer},
                      CompareCase{"1.0.0", "1.0.1", StoreVersion::NotNewer},
                      CompareCase{"2", "1.9.9", StoreVersion::Newer},
                      CompareCase{"", "1.0.0", StoreVersion::NotNewer},
                      CompareCase{"1.2.x", "1.2.0", StoreVersion::Unreadable},
                      CompareCase{"1.2.0", "1.2.0-beta", StoreVersion::Unreadable},
                      CompareCase{"1.-2.0", "1.2.0", StoreVersion::Unreadable}));

// An empty part is an error here, although CompareStoreVersion takes a wholly empty store text as
// not newer. The ten-digit part 2345678901 would not fit a 32-bit int, whose largest value is
// 2147483647.
TEST(VersionTextTest, RejectsEmptyAndOverlongParts) {
    std::vector<int> parts;
    std::string error;
    EXPECT_FALSE(ParseVersionText("1..2", parts, error));
    EXPECT_NE(error.find("empty"), std::string::npos);
    EXPECT_FALSE(ParseVersionText("1.2345678901", parts, error));
    EXPECT_NE(error.find("too long"), std::string::npos);
    ASSERT_TRUE(ParseVersionText("10.0.123", parts, error));
    // The same vector went through both failed calls, so equality also shows that a successful
    // parse leaves nothing over from them.
    EXPECT_EQ(parts, (std::vector<int>{10, 0, 123}));
}

// The "half" entry has no addresses, yet it is read and kept in the list; leaving it out of the
// downloads is decided later through IsComplete.
TEST(VersionFileTest, ReadsEveryMemberAndIgnoresUnknownKeys) {
    VersionInfo v;
    std::string error;
    ASSERT_EQ(ParseVersionInfo(R"({"aVer":"1.2.3","iVer":"9.9","lockStart":7,"isAssetUpdateEnable":true,
        "extra":[1,2],"_assetBundleList":[{"fileName":"moregame","ver":"2","url_osx":"o","url_android":"a",
        "url_ios":"i","prefab":"MoreGameCtrl"},{"fileName":"half","ver":"1"}]})",
                               v, error),
              VersionParse::Ok)
        << error;
    EXPECT_EQ(v.aVer, "1.2.3");
    EXPECT_EQ(v.iVer, "9.9");
    EXPECT_EQ(v.lockStart, 7);
    EXPECT_TRUE(v.isAssetUpdateEnable);
    ASSERT_EQ(v._assetBundleList.size(), 2u);
    EXPECT_EQ(v._assetBundleList[0].url_android, "a");
    EXPECT_EQ(v._assetBundleList[0].prefab, "MoreGameCtrl");
    EXPECT_TRUE(v._assetBundleList[0].IsComplete());
    EXPECT_FALSE(v._assetBundleList[1].IsComplete());
}

TEST(VersionFileTest, MissingKeysLeaveDefaults) {
    VersionInfo v;
    // Set to a value the file doesn't mention, so 0 afterwards proves that a successful parse
    // starts from defaults and doesn't merge into the old object.
    v.lockStart = 99;
    std::string error;
    ASSERT_EQ(ParseVersionInfo("{}", v, error), VersionParse::Ok);
    EXPECT_EQ(v.lockStart, 0);
    EXPECT_EQ(v.aVer, "");
    EXPECT_FALSE(v.isAssetUpdateEnable);
    EXPECT_TRUE(v._assetBundleList.empty());
    // A JSON null is valid text without an object, and has its own result so callers can tell it
    // from a parse error.
    EXPECT_EQ(ParseVersionInfo("null", v, error), VersionParse::Null);
}

struct BadFile {
    const char* text;
    const char* mentions;
};

class BadVersionFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadVersionFileTest, IsAnErrorNamingThePlaceAndChangesNothing) {
    VersionInfo v;
    // Unlike a successful parse, which would reset this to 0, a failed one must leave 42 in place,
    // even when the fault lies deep in the bundle list.
    v.lockStart = 42;
    std::string error;
    EXPECT_EQ(ParseVersionInfo(GetParam().text, v, error), VersionParse::Error);
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
    EXPECT_EQ(v.lockStart, 42);
}

// Types are not converted: "11" is no number, 1 is no boolean, and 1e3 is refused for lockStart
// because JSON reads it as floating point. For list entries the message carries the index and
// member, as in _assetBundleList[0].ver.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadVersionFileTest,
    ::testing::Values(BadFile{"<html>503</html>", "parse"}, BadFile{R"({"aVer": "1.0",)", "parse"},
                      BadFile{"[1,2]", "object"}, BadFile{R"({"aVer": 1.2})", "aVer"},
                      BadFile{R"({"lockStart": "11"})", "lockStart"},
                      BadFile{R"({"lockStart": 1e3})", "lockStart"},
                      BadFile{R"({"lockStart": 99999999999})", "out of range"},
                      BadFile{R"({"isAssetUpdateEnable": 1})", "isAssetUpdateEnable"},
                      BadFile{R"({"_assetBundleList": {"fileName": "x"}})", "_assetBundleList"},
                      BadFile{R"({"_assetBundleList": [{"fileName": "x", "ver": 2}]})", "_assetBundleList[0].ver"},
                      BadFile{R"({"_assetBundleList": ["x"]})", "_assetBundleList[0]"}));

// Entries are joined by "|" and hold name, version and prefab, separated by commas; the addresses
// are not kept. The comma after "music,1" stays, so an empty prefab still counts as a third field.
TEST(DownloadListTest, RoundTripsAndDropsBrokenEntries) {
    std::vector<AssetBundleInfo> list{{"moregame", "3", "", "", "", "MoreGameCtrl"}, {"music", "1", "", "", "", ""}};
    std::string text = FormatDownloadList(list);
    EXPECT_EQ(text, "moregame,3,MoreGameCtrl|music,1,");
    auto back = ParseDownloadList(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0].ver, "3");
    EXPECT_EQ((*back)[1].prefab, "");
    EXPECT_FALSE(ParseDownloadList(""));

    std::vector<std::string> warnings;
    // "a,1" has too few fields and the second entry has an unsafe name, which gives two warnings.
    // "b,2,P,extra" is kept with its fourth field ignored, so one broken entry doesn't cost the
    // others.
    auto broken = ParseDownloadList("a,1|../../etc/passwd,1,X|b,2,P,extra", &warnings);
    ASSERT_TRUE(broken);
    ASSERT_EQ(broken->size(), 1u);
    EXPECT_EQ((*broken)[0].fileName, "b");
    EXPECT_EQ(warnings.size(), 2u);
}

TEST(DownloadListTest, SafeNames) {
    // The comma and bar would break the download list's format, and slashes, colons and dot names
    // could change the path. A dot inside a name is fine, as are letters outside ASCII.
    for (const char* bad : {"", ".", "..", "a/b", "..\\x", "a,b", "a|b", "a:b", "x\n"})
        EXPECT_FALSE(IsSafeBundleName(bad)) << bad;
    for (const char* good : {"moregame", "more.game-2", "한국"}) EXPECT_TRUE(IsSafeBundleName(good)) << good;
}

// "a" is held at the same version and "c" lacks an address, so "b" (held at 1, wanted at 2) and
// "d" remain. An empty prefab doesn't make "d" incomplete.
TEST(BundleBookkeepingTest, NeedListSkipsHeldAndIncompleteEntries) {
    std::vector<AssetBundleInfo> wanted{{"a", "1", "o", "an", "i", "A"},
                                        {"b", "2", "o", "an", "i", "B"},
                                        {"c", "1", "o", "an", "", "C"},  // no url_ios: ignored for download
                                        {"d", "1", "o", "an", "i", ""}};
    std::vector<AssetBundleInfo> downloaded{{"a", "1", "", "", "", "A"}, {"b", "1", "", "", "", "B"}};
    auto need = BundlesToDownload(wanted, downloaded);
    ASSERT_EQ(need.size(), 2u);
    EXPECT_EQ(need[0].fileName, "b");  // a new version of a held bundle
    EXPECT_EQ(need[1].fileName, "d");
    // Recording "b" updates its existing entry at index 1, while "d" is new and goes to the end,
    // so two records take the list from two entries to three.
    RecordDownload(downloaded, need[0]);
    RecordDownload(downloaded, need[1]);
    ASSERT_EQ(downloaded.size(), 3u);
    EXPECT_EQ(downloaded[1].ver, "2");
    EXPECT_EQ(downloaded[2].fileName, "d");
}

TEST(BundleBookkeepingTest, UnlistedBundlesAreRemovedLastFirstAndIncompleteEntriesStillKeepTheirName) {
    std::vector<AssetBundleInfo> downloaded{{"a", "1", "", "", "", ""}, {"b", "1", "", "", "", ""},
                                            {"c", "1", "", "", "", ""}};
    std::vector<AssetBundleInfo> wanted{{"b", "1", "", "", "", ""}};  // incomplete, but still names "b"
    // Does two things at once: takes the unlisted entries out of downloaded and returns them, so
    // the caller knows which files to delete. The order runs from the back, "c" before "a".
    auto removed = RemoveUnlisted(downloaded, wanted);
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0].fileName, "c");
    EXPECT_EQ(removed[1].fileName, "a");
    ASSERT_EQ(downloaded.size(), 1u);
    EXPECT_EQ(downloaded[0].fileName, "b");
}

}  // namespace
