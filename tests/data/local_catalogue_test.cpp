// The shipped localisation table: every key the game uses exists, every column is filled and really translated.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "data/CsvReader.h"
#include "data/LanguageInfo.h"
#include "data/LocalFormat.h"
#include "data/LocalTable.h"
#include "data/SaveCodec.h"
#include "engine/core/Log.h"

namespace {

const std::string kSource = std::string(BRINDLE_SOURCE_ASSETS) + "/brindle_LocalData_201213.csv";

// Keys the code looks up by name.
const std::vector<std::string> kNamedKeys = {
    "askAgain", "askExit", "askLoad", "askOverwrite", "askReplaceUnreadable", "askSave", "cloudUnreadable", "boastMessage", "cancel", "confirm", "currentScore",
    "exit", "goToMain", "goToMainRank", "goToSee", "nextTime", "no", "noLoad", "off", "push_1day", "push_3day", "push_7day",
    "puzzleIng", "rankGame", "reviewPlz", "savedDate", "selectDifficult", "shareCopied", "shareSaved", "shareText_android", "title", "yes"};

// Keys set on labels in the scenes (assets/LABELS.md lists where each one shows).
const std::vector<std::string> kLabelKeys = {
    "tab_ing", "tab_complete", "tab_versus", "tab_settings", "ingCaption", "pictureCaption", "noComplete",
    "rankGameDesc", "startRankGame", "boast", "myRank", "leaderboard", "rankCol_rank", "rankCol_name",
    "rankCol_score", "start", "sizeCaption", "pieces", "moves", "grade", "grade_gold",
    "grade_silver", "grade_bronze", "grade_none", "hint",
    "again", "nextPicture", "timeLeft", "share", "shareHint", "close",
    "home", "setting_sound", "setting_music", "setting_push", "setting_language", "setting_cloud", "cloudSave",
    "cloudLoad", "setting_moreGames", "languageTitle", "loading", "help", "help_1_title", "help_1_text",
    "help_2_title", "help_2_text", "help_3_title", "help_3_text", "help_4_title", "help_4_text", "help_5_title",
    "help_5_text", "help_6_title", "help_6_text"};

// Rows whose text may equal the English one in a language column, and why:
// - "title" is the brand name, kept in Latin letters everywhere;
// - "confirm" is "OK" in languages that use that word on buttons;
// - the rest are the everyday native words that happen to be spelled as in English.
const std::map<std::string, std::set<std::string>> kAllowedRepeats = {
    {"*", {"title"}},
    {"chc", {"confirm"}}, {"dm", {"confirm", "grade_bronze"}}, {"fin", {"confirm"}}, {"hug", {"confirm"}}, {"indi", {"confirm"}},
    {"jp", {"confirm"}}, {"mal", {"confirm"}}, {"prt", {"confirm", "grade_bronze"}}, {"slo", {"confirm"}},
    {"sw", {"confirm", "grade_silver"}},
    {"ger", {"confirm", "tab_ing", "grade_gold", "grade_bronze"}},            // "Puzzles", "GOLD", "BRONZE"
    {"frs", {"confirm", "tab_ing", "rankCol_score", "setting_push", "grade_bronze"}},  // "Puzzles", "Score", ...
    {"it", {"confirm", "no"}},                                                // "No"
    {"sp", {"no"}},                                                           // "No"
    {"pld", {"confirm", "tab_versus"}},                                       // "Ranking"
};
// No column may repeat English in more rows than this, whatever the list above says (French, with the brand name
// and five everyday words spelled as in English, is the most).
constexpr size_t kMaxRepeatsPerColumn = 6;

class LocalCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        const int warnings = engine::Log::Count(engine::LogType::Warning);
        const int errors = engine::Log::Count(engine::LogType::Error);
        maps = CsvReader::Read(kSource, "utf-8");
        ASSERT_EQ(engine::Log::Count(engine::LogType::Warning), warnings) << "malformed lines in " << kSource;
        ASSERT_EQ(engine::Log::Count(engine::LogType::Error), errors);
        std::string error;
        ASSERT_TRUE(LocalTable::RowsFromCsv(maps, rows, &error)) << error;
        for (const auto& row : rows) byKey.emplace(row.key, &row);
    }
    bool IsCode(const std::string& key) const { return FindLanguageByCode(key) != nullptr; }

    std::vector<CsvRow> maps;
    LocalTextList rows;
    std::map<std::string, const LocalTextInfo*> byKey;
};

}  // namespace

TEST_F(LocalCatalogueTest, EveryKeyTheGameUsesHasOneRow) {
    std::vector<std::string> all = kNamedKeys;
    all.insert(all.end(), kLabelKeys.begin(), kLabelKeys.end());
    for (const auto& info : Languages()) all.emplace_back(info.code);
    for (const auto& key : all) EXPECT_TRUE(byKey.count(key)) << "missing key " << key;
    EXPECT_EQ(byKey.size(), rows.Count()) << "a key appears twice";
    EXPECT_GE(rows.Count(), 80u);
    EXPECT_LE(rows.Count(), 130u);
}

TEST_F(LocalCatalogueTest, NoTextIsEmptyInAnyColumn) {
    for (const auto& row : rows) {
        for (const auto& [name, field] : LocalTextInfo::kFields) {
            EXPECT_FALSE((row.*field).empty()) << row.key << " has no " << name << " text";
        }
    }
}

TEST_F(LocalCatalogueTest, PlaceholdersAndLineBreaksSurviveTranslation) {
    // An argument is "{n}" or the start of a plural, ordinal or other form of it: "{n, plural, ...}".
    const std::regex placeholder(R"(\{(\d)\s*[,}])");
    auto arguments = [&](const std::string& text) {
        std::set<std::string> out;
        for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
            out.insert((*it)[1].str());
        return out;
    };
    for (const auto& row : rows) {
        const std::set<std::string> english = arguments(row.eng);
        for (const auto& [name, field] : LocalTextInfo::kFields) {
            if (name == "key") continue;
            const std::string& text = row.*field;
            EXPECT_EQ(arguments(text), english) << row.key << " / " << name << ": " << text;
            EXPECT_EQ(text.find("<>"), std::string::npos) << row.key << " / " << name;
            EXPECT_EQ(text.find('"'), std::string::npos) << row.key << " / " << name;
            std::string error;
            EXPECT_TRUE(LocalFormat::Check(text, &error)) << row.key << " / " << name << ": " << error;
        }
    }
    // The two-line texts really are two lines.
    EXPECT_NE(byKey.at("goToMain")->kor.find('\n'), std::string::npos);
    EXPECT_NE(byKey.at("help_1_text")->hin.find('\n'), std::string::npos);
}

TEST_F(LocalCatalogueTest, LanguageCodeRowsShowTheOwnNameInEveryColumn) {
    for (const auto& info : Languages()) {
        const LocalTextInfo* row = byKey.at(std::string(info.code));
        for (const auto& [name, field] : LocalTextInfo::kFields) {
            if (name == "key") continue;
            EXPECT_EQ(row->*field, info.ownName) << info.code << " / " << name;
        }
    }
}

TEST_F(LocalCatalogueTest, OtherColumnsAreTranslatedNotCopiedFromEnglish) {
    const auto& everywhere = kAllowedRepeats.at("*");
    for (const auto& [name, field] : LocalTextInfo::kFields) {
        if (name == "key" || name == "eng") continue;
        const auto own = kAllowedRepeats.find(std::string(name));
        size_t repeats = 0;
        for (const auto& row : rows) {
            if (IsCode(row.key) || row.*field != row.eng) continue;
            ++repeats;
            const bool allowed = everywhere.count(row.key) ||
                                 (own != kAllowedRepeats.end() && own->second.count(row.key));
            EXPECT_TRUE(allowed) << name << " copies the English text of " << row.key << ": " << row.eng;
        }
        EXPECT_LE(repeats, kMaxRepeatsPerColumn) << name;
    }
}

TEST_F(LocalCatalogueTest, TheTableSurvivesTheDataFileFormat) {
    LocalTable table;
    ASSERT_TRUE(table.SetData(SaveCodec::BinarySerialize(rows)));
    ASSERT_EQ(table._localTxt.Count(), rows.Count());
    EXPECT_EQ(table.Text("yes", SystemLanguage::Korean), "예");
    EXPECT_EQ(table.Text("title", SystemLanguage::Hebrew), "Brindle Puzzle");
    EXPECT_EQ(table.Text("hib", SystemLanguage::German), "עברית");
    EXPECT_EQ(table.Text("cancel", SystemLanguage::Pil), table.Text("cancel", SystemLanguage::English));
}

TEST(OfferedLanguage, TheTwentyNineByNameOwnNameAndCodeAndNothingElse) {
    struct Case {
        const char* typed;
        SystemLanguage expect;
    };
    const Case accepted[] = {{"Hindi", SystemLanguage::Hin},       {"Malay", SystemLanguage::Mal},
                             {"Filipino", SystemLanguage::Pil},    {"Croatian", SystemLanguage::Cra},
                             {"korean", SystemLanguage::Korean},   {"한국어", SystemLanguage::Korean},
                             {"kor", SystemLanguage::Korean},      {"ko", SystemLanguage::Korean},
                             {"jpn", SystemLanguage::Japanese},    {"deu", SystemLanguage::German},
                             {"ger", SystemLanguage::German},      {"hrvatski", SystemLanguage::Cra},
                             {"हिन्दी", SystemLanguage::Hin},       {"Chinese Traditional", SystemLanguage::ChineseTraditional},
                             {"zh-Hans", SystemLanguage::ChineseSimplified}, {"ChineseSimplified", SystemLanguage::ChineseSimplified},
                             {"Hebrew", SystemLanguage::Hebrew},   {"Hin", SystemLanguage::Hin}};
    for (const Case& c : accepted) {
        const LanguageInfo* info = FindOfferedLanguage(c.typed);
        ASSERT_NE(info, nullptr) << c.typed;
        EXPECT_EQ(info->language, c.expect) << c.typed;
    }
    // Languages the game has no texts for, and things that are no language.
    for (const char* refused : {"Arabic", "Dutch", "Afrikaans", "nl", "ar", "", "Klingon", "Korea", "eng "})
        EXPECT_EQ(FindOfferedLanguage(refused), nullptr) << refused;
    // Every offered language by its code and by its own name.
    int offered = 0;
    for (const LanguageInfo& info : Languages()) {
        ++offered;
        EXPECT_EQ(FindOfferedLanguage(info.code), &info) << info.code;
        EXPECT_EQ(FindOfferedLanguage(info.ownName), &info) << info.ownName;
    }
    EXPECT_EQ(offered, 29);
}
