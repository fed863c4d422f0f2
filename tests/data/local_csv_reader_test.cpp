// CSV reading: field splitting outside quotes, line ends, trimming, number detection and malformed lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "data/CsvReader.h"
#include "data/LocalFormat.h"
#include "data/LocalTable.h"
#include "engine/core/Log.h"

namespace {

// Collects the log lines of one type while alive.
class LogCapture {
public:
    // The listener captures this object, so a capture must stay in place from construction to
    // destruction. It keeps only the first argument of each message, and only when the type
    // matches, so a test that watches warnings and errors needs two captures.
    explicit LogCapture(engine::LogType type) : type_(type) {
        id_ = engine::Log::AddListener([this](const std::string& text, const std::string&, engine::LogType t) {
            if (t == type_) lines.push_back(text);
        });
    }
    // The listener must go before the object does; a later log line would otherwise call into a
    // destroyed capture.
    ~LogCapture() { engine::Log::RemoveListener(id_); }
    bool Contains(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    engine::LogType type_;
    int id_ = 0;
};

// A column missing from the row gives "<absent>", while a field that is there but empty gives "",
// so a test can tell the two apart.
std::string Text(const CsvRow& row, const std::string& column) {
    auto it = row.find(column);
    return it == row.end() ? "<absent>" : CsvReader::ToText(it->second);
}

}  // namespace

TEST(CsvReaderTest, ExpressionsAreTheTableFormatOnes) {
    // A comma splits only when an even number of quotes follows it. In a,"b,c",d the first comma
    // has two quotes after it and splits, the second has one and stays, and the third has none and
    // splits.
    EXPECT_EQ(CsvReader::SPLIT_RE, R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))");
    // The two-character ends come first in the alternation; with \r or \n tried first, one Windows
    // line end would count as two breaks and yield an extra empty line.
    EXPECT_EQ(CsvReader::LINE_SPLIT_RE, R"(\r\n|\n\r|\n|\r)");
    EXPECT_EQ(CsvReader::TRIM_CHARS, "\"");
}

TEST(CsvReaderTest, QuotedCommaStaysInOneFieldWithoutTheQuotes) {
    const auto rows = CsvReader::ReadText("key,eng,kor\nhello,\"Hello, world\",안녕\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0], "key"), "hello");
    EXPECT_EQ(Text(rows[0], "eng"), "Hello, world");
    EXPECT_EQ(Text(rows[0], "kor"), "안녕");
}

TEST(CsvReaderTest, SplitKeepsCommasInsideQuotesOnly) {
    // Split hands back raw pieces: the quotes are still on them, because trimming belongs to
    // ParseField. The comma at the very end yields a last empty field, so five fields come out and
    // not four.
    const auto fields = CsvReader::Split(R"(a,"b,c",d,"e,f,g",)", CsvReader::SPLIT_RE);
    EXPECT_EQ(fields, (std::vector<std::string>{"a", "\"b,c\"", "d", "\"e,f,g\"", ""}));
}

TEST(CsvReaderTest, EveryLineEndSplitsLines) {
    struct Case { const char* text; size_t lines; };
    // Split keeps empty lines: "a\r\n\r\nb" gives "a", "" and "b". Dropping them is left to
    // ReadText.
    for (const Case& c : {Case{"a\r\nb\r\nc", 3}, Case{"a\n\rb", 2}, Case{"a\nb\nc", 3}, Case{"a\rb\rc\rd", 4},
                          Case{"a\r\n\r\nb", 3}, Case{"single", 1}}) {
        EXPECT_EQ(CsvReader::Split(c.text, CsvReader::LINE_SPLIT_RE).size(), c.lines) << c.text;
    }
}

TEST(CsvReaderTest, FieldsAreTrimmedOfQuotesAndBackslashesThenReadAsNumbers) {
    struct Case { const char* field; int kind; const char* text; };  // kind: 0 int, 1 float, 2 text
    // Quotes go only from the ends, so those around hi stay, but backslashes go from everywhere. A
    // number must fill the whole field, which leaves "12abc" as text. One above the int32 maximum,
    // 2147483648, no longer fits and becomes a float. Floats turn to exponent form when large or
    // small: 1e7 prints as 1E+07 though 1234567.5 stays plain, and 0.00001 prints as 1E-05 though
    // 0.0001 stays plain.
    const Case cases[] = {
        {"007", 0, "7"},
        {"\"007\"", 0, "7"},
        {"-12", 0, "-12"},
        {" 42 ", 0, "42"},
        {"2147483647", 0, "2147483647"},
        {"2147483648", 1, "2.1474836E+09"},
        {"1.5", 1, "1.5"},
        {"1e3", 1, "1000"},
        {"1e7", 1, "1E+07"},
        {"1234567.5", 1, "1234567.5"},
        {"0.0001", 1, "0.0001"},
        {"0.00001", 1, "1E-05"},
        {"-0.25", 1, "-0.25"},
        {"\"\"\"quoted\"\"\"", 2, "quoted"},
        {"say \"hi\" now", 2, "say \"hi\" now"},
        {"back\\slash\\", 2, "backslash"},
        {"\\\"", 2, ""},
        {"abc", 2, "abc"},
        {"12abc", 2, "12abc"},
        {"{0} pieces", 2, "{0} pieces"},
        {"", 2, ""},
    };
    for (const Case& c : cases) {
        const CsvValue v = CsvReader::ParseField(c.field);
        // The index follows the order of the variant's alternatives, so reordering CsvValue breaks
        // these numbers. It is checked besides the text because an int 7 and a text "7" print
        // alike.
        EXPECT_EQ(static_cast<int>(v.index()), c.kind) << c.field;
        EXPECT_EQ(CsvReader::ToText(v), c.text) << c.field;
    }
}

TEST(CsvReaderTest, LineBreakMarkerBecomesALineFeedInTheRow) {
    const auto rows = CsvReader::ReadText("key,eng\ntwo,First line<>second line\n");
    ASSERT_EQ(rows.size(), 1u);
    const LocalTextInfo info = LocalTable::RowFromCsv(rows[0]);
    EXPECT_EQ(info.eng, "First line\nsecond line");
    // Only the two signs side by side are a marker, and one at the end counts as well; "<x>" has a
    // character between them and is left alone.
    EXPECT_EQ(LocalFormat::LineBreaks("a<>b<>"), "a\nb\n");
    EXPECT_EQ(LocalFormat::LineBreaks("<x>"), "<x>");
}

TEST(CsvReaderTest, NumberFieldBecomesItsTextInTheRow) {
    const auto rows = CsvReader::ReadText("key,eng\nbond,007\n");
    ASSERT_EQ(rows.size(), 1u);
    // The field is already a number when the row is built, so its leading zeros are gone for good:
    // 007 is stored as 7 and the table text is "7".
    ASSERT_TRUE(std::holds_alternative<int32_t>(rows[0].at("eng")));
    EXPECT_EQ(std::get<int32_t>(rows[0].at("eng")), 7);
    EXPECT_EQ(LocalTable::RowFromCsv(rows[0]).eng, "7");
}

TEST(CsvReaderTest, EmptyLinesAndRowsWithoutKeyAreSkipped) {
    // Two kinds of line are dropped here: the blank ones, including the empty piece after the last
    // line end, and ",orphan", whose key field is empty. Only k1 and k2 remain.
    const auto rows = CsvReader::ReadText("key,eng\r\n\r\n,orphan\r\nk1,one\r\n\r\nk2,two\r\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Text(rows[0], "key"), "k1");
    EXPECT_EQ(Text(rows[1], "key"), "k2");
}

TEST(CsvReaderTest, FewerThanTwoLinesGiveNoRows) {
    EXPECT_TRUE(CsvReader::ReadText("").empty());
    // A header by itself is one line and has no data under it, so it gives an empty result.
    EXPECT_TRUE(CsvReader::ReadText("key,eng").empty());
}

TEST(CsvReaderTest, ColumnsAreFoundByNameAndLaterDuplicatesWin) {
    // The key sits in the third column here, so its position doesn't matter. The name eng heads
    // both the first and the fourth column, and the fourth field overwrites the first.
    const auto rows = CsvReader::ReadText("eng,note,key,eng\nfirst,ignored,k,second\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0], "key"), "k");
    EXPECT_EQ(Text(rows[0], "eng"), "second");
    EXPECT_EQ(Text(rows[0], "note"), "ignored");
}

TEST(CsvReaderTest, TooManyFieldsLoseTheExtraOnesWithAWarning) {
    engine::Log::SetQuiet(true);
    LogCapture warnings(engine::LogType::Warning);
    const auto rows = CsvReader::ReadText("key,eng\nk,one,two,three\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].size(), 2u);
    EXPECT_EQ(Text(rows[0], "eng"), "one");
    EXPECT_TRUE(warnings.Contains("CSV line 2 (k): 4 fields for 2 columns; the extra fields are dropped"));
}

TEST(CsvReaderTest, TooFewFieldsLeaveColumnsOutAndTheTableBuildRefusesTheRow) {
    LogCapture warnings(engine::LogType::Warning);
    LogCapture errors(engine::LogType::Error);
    // Reading is lenient and building is strict: ReadText keeps the short row, leaves kor and jp
    // out of its map and only warns, while RowsFromCsv rejects it.
    const auto rows = CsvReader::ReadText("key,eng,kor,jp\nshort,only english\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0], "kor"), "<absent>");
    EXPECT_TRUE(warnings.Contains("missing kor, jp"));

    LocalTextList list;
    std::string error;
    EXPECT_FALSE(LocalTable::RowsFromCsv(rows, list, &error));
    EXPECT_TRUE(list.Empty());
    EXPECT_NE(error.find("key \"short\""), std::string::npos) << error;
    EXPECT_NE(error.find("kor"), std::string::npos) << error;
    EXPECT_TRUE(errors.Contains("lacks the columns"));
}

TEST(CsvReaderTest, HeaderWithoutALanguageColumnIsRefusedByTheTableBuild) {
    std::string header = "key";
    std::string line = "k";
    for (const auto& [name, field] : LocalTextInfo::kFields) {
        // Every column but hin gets a header name and a matching field, so the missing hin is the
        // only reason left for a refusal.
        if (name == "key" || name == "hin") continue;
        header += "," + std::string(name);
        line += ",t";
    }
    const auto rows = CsvReader::ReadText(header + "\n" + line + "\n");
    LocalTextList list;
    std::string error;
    EXPECT_FALSE(LocalTable::RowsFromCsv(rows, list, &error));
    EXPECT_NE(error.find("hin"), std::string::npos) << error;
}

TEST(CsvReaderTest, ATextThatIsNoValidMessageIsRefusedByTheTableBuild) {
    LogCapture errors(engine::LogType::Error);
    std::string header = "key", good = "ok", bad = "broken";
    for (const auto& [name, field] : LocalTextInfo::kFields) {
        if (name == "key") continue;
        header += "," + std::string(name);
        // The pattern holds commas, so it has to be quoted to stay one field. It has only the one
        // and other forms, and passes in every column, even for languages that use more forms.
        good += ",\"{0, plural, one {# piece} other {# pieces}}\"";
        // The Russian pattern has no other branch, which ICU requires in a plural. The remaining
        // columns of this row get a plain {0}, so the error must name ru.
        bad += name == "ru" ? ",\"{0, plural, one {# деталь} few {# детали}}\"" : ",{0}";
    }
    LocalTextList list;
    std::string error;
    ASSERT_TRUE(LocalTable::RowsFromCsv(CsvReader::ReadText(header + "\n" + good + "\n"), list, &error)) << error;
    EXPECT_EQ(list.Count(), 1u);
    // The good row comes first and the list still holds it from the call before, yet the list ends
    // up empty: one bad row refuses the whole table.
    EXPECT_FALSE(LocalTable::RowsFromCsv(CsvReader::ReadText(header + "\n" + good + "\n" + bad + "\n"), list, &error));
    EXPECT_TRUE(list.Empty());
    EXPECT_NE(error.find("key \"broken\") column ru"), std::string::npos) << error;
    EXPECT_TRUE(errors.Contains("is no valid message"));
}

TEST(CsvReaderTest, HostileLinesDoNotCrash) {
    const std::string quotes(5000, '"');
    std::string commas;
    // Each comma here has a long run of quotes behind it, which makes the lookahead of the split
    // expression scan far for every one of 2000 commas.
    for (int i = 0; i < 2000; ++i) commas += "\",";
    // The length 14 takes in the literal's closing zero byte, so the last text has invalid UTF-8
    // in its fields and a NUL after its final line end.
    for (const std::string& text : {quotes, "key\n" + commas, "key,eng\n\"" + commas + "\n" + quotes,
                                    std::string("key,eng\n\xff\xfe,\xc3\n", 14)}) {
        const auto rows = CsvReader::ReadText(text);
        for (const auto& row : rows) EXPECT_FALSE(row.empty());
    }
}

class CsvReaderFileTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        // The folder is static state shared by all tests; left set, it would redirect the file
        // reads of whichever test runs next.
        CsvReader::dataTestFolder.clear();
        EngineFixture::TearDown();
    }
    std::string Write(const std::string& folder, const std::string& name, const std::string& content) {
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/" + name;
        // Binary mode keeps \r\n and the byte order mark exactly as given. The temporary stream
        // closes at the end of this statement, so the file is complete before the path is
        // returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
};

TEST_F(CsvReaderFileTest, ReadsAUtf8FileWithItsByteOrderMark) {
    // If the mark were not removed, it would stick to the first header name, no column would be
    // called key, and the row would be skipped.
    const std::string path = Write(data.path() + "/editor", "t.csv", "\xEF\xBB\xBFkey,eng\r\ngreet,\"Hi, you\"\r\n");
    const auto rows = CsvReader::Read(path, "utf-8");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0], "key"), "greet");
    EXPECT_EQ(Text(rows[0], "eng"), "Hi, you");
}

TEST_F(CsvReaderFileTest, DataTestModeReadsTheSameNameFromTheOtherFolder) {
    Write(data.path() + "/editor", "t.csv", "key,eng\nfrom,editor\n");
    Write(data.path() + "/persist", "t.csv", "key,eng\nfrom,persistent\n");
    // Only the folder is swapped and the file name t.csv is kept. The two files differ in their
    // eng text, so the value read shows which one was opened.
    CsvReader::dataTestFolder = data.path() + "/persist";
    EXPECT_EQ(CsvReader::ResolvePath(data.path() + "/editor/t.csv"), data.path() + "/persist/t.csv");
    const auto rows = CsvReader::Read(data.path() + "/editor/t.csv", "utf-8");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0], "eng"), "persistent");
}

TEST_F(CsvReaderFileTest, MissingFileOrUnknownEncodingLogsAndGivesNoRows) {
    LogCapture errors(engine::LogType::Error);
    EXPECT_TRUE(CsvReader::Read(data.path() + "/nope.csv", "utf-8").empty());
    EXPECT_TRUE(errors.Contains("CsvReader cannot open -> " + data.path() + "/nope.csv"));
    // This file exists and is well formed, so the encoding name alone can cause the empty result.
    const std::string path = Write(data.path(), "t.csv", "key,eng\nk,v\n");
    EXPECT_TRUE(CsvReader::Read(path, "shift-jis").empty());
    EXPECT_TRUE(errors.Contains("CsvReader unsupported encoding -> shift-jis"));
}
