// The localisation table: decoding the data file, lookups by key and column, languages and the device's language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "data/Common.h"
#include "data/DeviceLanguage.h"
#include "data/LanguageInfo.h"
#include "data/LocalTable.h"
#include "data/SaveCodec.h"
#include "data/SystemLanguage.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace {

// Each column is filled with the prefix plus the column's own name, so a lookup result shows both
// the row and the column it came from: with prefix "hi-", the kor column holds "hi-kor".
LocalTextInfo Row(const std::string& key, const std::string& prefix) {
    LocalTextInfo row;
    for (const auto& [name, field] : LocalTextInfo::kFields) row.*field = prefix + std::string(name);
    // Set after the loop, so the key holds even if kFields also lists the key column.
    row.key = key;
    return row;
}

// Builds the same text form that SetData takes, using the codec itself, so the tests need no
// prepared data file.
std::string Encoded(const std::vector<LocalTextInfo>& rows) {
    return SaveCodec::BinarySerialize(LocalTextList::CopyOf(rows));
}

// The fixture owns a private table, while Common reads LocalTable::Shared(); a test that goes
// through Common must load the shared one itself. The language source and the log listener both
// capture this, so neither may outlive the fixture.
class LocalTableTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The lambda reads the member at each call, so a test changes the current language by
        // assigning to language.
        Common::SetCurrentLanguageSource([this] { return language; });
        // "hello" appears twice with different prefixes, so a result starting with "second-" would
        // show that the later row had won. A failed ASSERT here keeps the test body from running.
        ASSERT_TRUE(table.SetData(Encoded({Row("hello", "hi-"), Row("bye", "bye-"), Row("hello", "second-")})));
        // Added after the table is loaded, so logged holds only lines written from this point on.
        logId = engine::Log::AddListener([this](const std::string& text, const std::string&, engine::LogType) {
            logged.push_back(text);
        });
    }
    // Undoes the process-wide state before the base class is torn down: the two callbacks that
    // point into this object, the shared table and the device language would otherwise leak into
    // the next test.
    void TearDown() override {
        engine::Log::RemoveListener(logId);
        Common::SetCurrentLanguageSource(nullptr);
        LocalTable::Shared().Clear();
        engine::Device::ResetForTests();
        EngineFixture::TearDown();
    }
    bool Logged(const std::string& line) const {
        for (const auto& l : logged)
            if (l == line) return true;
        return false;
    }
    LocalTable table;
    SystemLanguage language = SystemLanguage::English;
    std::vector<std::string> logged;
    int logId = 0;
};

}  // namespace

TEST_F(LocalTableTest, FirstRowOfAKeyWinsAndEachLanguageReadsItsColumn) {
    // The repeated row is still stored and counted; only the lookup prefers the first one.
    EXPECT_EQ(table._localTxt.Count(), 3u);
    EXPECT_EQ(table.Text("hello", SystemLanguage::Korean), "hi-kor");
    EXPECT_EQ(table.Text("hello", SystemLanguage::ChineseTraditional), "hi-ch2");
    EXPECT_EQ(table.Text("bye", SystemLanguage::Hin), "bye-hin");
    EXPECT_EQ(table.Text("bye", SystemLanguage::Cra), "bye-cra");
}

TEST_F(LocalTableTest, EveryLanguageReadsTheColumnOfTheLanguageTable) {
    // The expected column comes from the language table itself, so a language added there is
    // checked here without a second list.
    for (const LanguageInfo& info : Languages()) {
        EXPECT_EQ(table.Text("hello", info.language), "hi-" + std::string(info.column)) << info.code;
    }
    // Languages outside the 29 have no column of their own.
    for (SystemLanguage other : {SystemLanguage::Norwegian, SystemLanguage::Dutch, SystemLanguage::Chinese,
                                 SystemLanguage::Arabic, SystemLanguage::SerboCroatian}) {
        EXPECT_EQ(table.Text("hello", other), "hi-eng");
    }
}

// The column a language reads and the name it shows for itself are separate entries: Hebrew text
// falls back to the eng column while its own name stays Hebrew.
TEST_F(LocalTableTest, HebrewAndFilipinoShowEnglishButKeepTheirOwnNames) {
    EXPECT_EQ(table.Text("bye", SystemLanguage::Hebrew), "bye-eng");
    EXPECT_EQ(table.Text("bye", SystemLanguage::Pil), "bye-eng");
    ASSERT_NE(FindLanguage(SystemLanguage::Hebrew), nullptr);
    EXPECT_EQ(FindLanguage(SystemLanguage::Hebrew)->ownName, "עברית");
    EXPECT_EQ(FindLanguage(SystemLanguage::Pil)->ownName, "Filipino");
    EXPECT_EQ(FindLanguageByCode("hib")->language, SystemLanguage::Hebrew);
    EXPECT_EQ(FindLanguageByCode("pil")->language, SystemLanguage::Pil);
    // An unknown code gives null, so callers have to check the result before using it.
    EXPECT_EQ(FindLanguageByCode("xx"), nullptr);
}

// A missing key is not an error for the caller: it gets empty text, and the log line naming the
// key is the only sign.
TEST_F(LocalTableTest, MissingKeyLogsAndGivesEmptyText) {
    EXPECT_EQ(table.Text("nothing", SystemLanguage::English), "");
    EXPECT_TRUE(Logged("NOT FOUND LOCAL TEXT -> nothing"));
}

TEST_F(LocalTableTest, CommonReadsTheSharedTableInTheCurrentLanguage) {
    // The fixture's own table already holds "hello", so the empty result shows that Common does
    // not read that one.
    EXPECT_EQ(Common::GetLocalText("hello"), "");  // nothing loaded yet
    ASSERT_TRUE(LocalTable::Shared().SetData(Encoded({Row("hello", "hi-")})));
    EXPECT_EQ(Common::GetLocalText("hello"), "hi-eng");
    // No reload follows the change: the column is picked at each lookup, so the same rows answer
    // in the new language at once.
    language = SystemLanguage::Japanese;
    EXPECT_EQ(Common::GetLocalText("hello"), "hi-jp");
    language = SystemLanguage::Hebrew;
    EXPECT_EQ(Common::GetLocalText("hello"), "hi-eng");
    language = SystemLanguage::Pil;
    EXPECT_EQ(Common::GetLocalText("hello"), "hi-eng");
}

TEST_F(LocalTableTest, DamagedDataKeepsTheTableAsItWas) {
    // Both inputs must fail before the old rows are touched; the count of 3 and the "bye" lookup
    // below check the rows and the key lookup separately.
    EXPECT_FALSE(table.SetData("not a data file"));
    EXPECT_FALSE(table.SetData(""));
    EXPECT_EQ(table._localTxt.Count(), 3u);
    EXPECT_EQ(table.Text("bye", SystemLanguage::German), "bye-ger");
    bool sawError = false;
    // rfind with position 0 matches only at the start of the line, so the rest of the message may
    // vary.
    for (const auto& l : logged) sawError |= l.rfind("DataLoad Error -> ", 0) == 0;
    EXPECT_TRUE(sawError);
}

TEST_F(LocalTableTest, ReloadReplacesTheWholeTable) {
    ASSERT_TRUE(table.SetData(Encoded({Row("new", "n-")})));
    EXPECT_EQ(table._localTxt.Count(), 1u);
    // The old key must be gone from the lookup as well as from the rows, or Find would point at
    // data that was replaced.
    EXPECT_EQ(table.Find("hello"), nullptr);
    EXPECT_EQ(table.Text("new", SystemLanguage::Thai), "n-tai");
}

TEST_F(LocalTableTest, DataTestModeReadsTheFileAtThePath) {
    const std::string path = data.path() + "/data/ld.bin";
    SaveCodec::BinarySerialize(LocalTextList::CopyOf({Row("file", "f-")}), path);
    // With true as the second argument, the first is a file path instead of the encoded text.
    ASSERT_TRUE(table.SetData(path, true));
    EXPECT_EQ(table.Text("file", SystemLanguage::Vietnamese), "f-vet");
    // A file that does not exist fails like damaged data does: the single row read from ld.bin
    // stays.
    EXPECT_FALSE(table.SetData(data.path() + "/data/none.bin", true));
    EXPECT_EQ(table._localTxt.Count(), 1u);
}

TEST(LanguageNameTest, StoredNamesReadBackAndBothSpellingsOfHungarianWork) {
    // Walks every value from 0 up to the count. If two languages shared a name, one of them would
    // read back as the other and fail.
    for (int v = 0; v < kSystemLanguageCount; ++v) {
        const auto language = static_cast<SystemLanguage>(v);
        EXPECT_EQ(SystemLanguageFromName(SystemLanguageName(language)), language) << v;
    }
    // Reading accepts both spellings, while writing yields a single name per language, so text
    // stored with either one still loads.
    EXPECT_EQ(SystemLanguageFromName("Hugarian"), SystemLanguage::Hungarian);
    EXPECT_EQ(SystemLanguageFromName("Hungarian"), SystemLanguage::Hungarian);
    // Matching is case-sensitive, and an unknown name gives no value instead of a default
    // language.
    EXPECT_EQ(SystemLanguageFromName("english"), std::nullopt);
    EXPECT_EQ(SystemLanguageFromName(""), std::nullopt);
    // Numbers outside the list are refused rather than cast to a language that does not exist.
    EXPECT_EQ(SystemLanguageFromValue(46), std::nullopt);
    EXPECT_EQ(SystemLanguageFromValue(-1), std::nullopt);
    EXPECT_EQ(Languages().size(), 29u);
}

// Having a column is not enough to start in a language: "hi-IN" and "he" start in English although
// both languages can be looked up. Chinese needs a region or script to choose between its two
// forms, so plain "zh" also gives English.
TEST(DeviceLanguageTest, TheDeviceLanguageStartsTheGameOnlyWhereTheTableSaysSo) {
    struct Case { const char* code; SystemLanguage start; };
    const Case cases[] = {
        {"ko", SystemLanguage::Korean},          {"ko-KR", SystemLanguage::Korean},
        {"en-US", SystemLanguage::English},      {"nb-NO", SystemLanguage::English},
        {"no", SystemLanguage::English},         {"nl", SystemLanguage::English},
        {"nl-BE", SystemLanguage::English},      {"xx", SystemLanguage::English},
        {"", SystemLanguage::English},           {"he", SystemLanguage::English},
        {"ms-MY", SystemLanguage::English},      {"fil", SystemLanguage::English},
        {"hr", SystemLanguage::English},         {"hi-IN", SystemLanguage::English},
        {"zh-TW", SystemLanguage::ChineseTraditional}, {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
        {"zh-CN", SystemLanguage::ChineseSimplified},  {"zh", SystemLanguage::English},
        {"pt-BR", SystemLanguage::Portuguese},   {"ja", SystemLanguage::Japanese},
        {"fr-CA", SystemLanguage::French},       {"de", SystemLanguage::German},
        {"in", SystemLanguage::Indonesian},      {"uk", SystemLanguage::Ukrainian},
        {"cs", SystemLanguage::Czech},           {"tr", SystemLanguage::Turkish},
        {"th", SystemLanguage::Thai},            {"vi", SystemLanguage::Vietnamese},
    };
    for (const Case& c : cases) {
        engine::Device::SetSystemLanguageCode(c.code);
        EXPECT_EQ(Common::GetSystemLanguage(), c.start) << c.code;
    }
    // The device code is process-wide and this test has no fixture to restore it.
    engine::Device::ResetForTests();
}

TEST(DeviceLanguageTest, LocaleNamesMapToThePlatformList) {
    // The encoding after the dot and the modifier after the @ do not affect the result. The
    // function returns a plain int, which leaves room for the unknown value.
    EXPECT_EQ(DeviceLanguageFromLocale("ko_KR.UTF-8"), static_cast<int>(SystemLanguage::Korean));
    EXPECT_EQ(DeviceLanguageFromLocale("sr_RS@latin"), static_cast<int>(SystemLanguage::SerboCroatian));
    EXPECT_EQ(DeviceLanguageFromLocale("zh_HK"), static_cast<int>(SystemLanguage::ChineseTraditional));
    EXPECT_EQ(DeviceLanguageFromLocale("tlh"), kDeviceLanguageUnknown);
    // Stands in for getenv. The empty LANGUAGE and the "C" in LC_ALL name no language, so the
    // search has to go on to LANG, which gives Finnish.
    const auto env = [](const char* name) -> const char* {
        if (std::string(name) == "LANGUAGE") return "";
        if (std::string(name) == "LC_ALL") return "C";
        if (std::string(name) == "LANG") return "fi_FI.UTF-8";
        return nullptr;
    };
    EXPECT_EQ(DeviceLanguageFromEnvironment(env), static_cast<int>(SystemLanguage::Finnish));
    EXPECT_EQ(DeviceLanguageFromEnvironment(nullptr), kDeviceLanguageUnknown);
}
