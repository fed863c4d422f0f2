// Every text of the shipped table laid out in every language at the smallest and the largest phone screen, in a
// button-sized and a body-sized box: lines break only where the language allows, nothing is wider than its box,
// and each CJK column draws with its own face.
#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <memory>
#include <string>
#include <vector>

#include "data/CsvReader.h"
#include "data/LanguageInfo.h"
#include "data/LocalTable.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace {

const std::string kSource = std::string(BRINDLE_SOURCE_ASSETS) + "/brindle_LocalData_201213.csv";

// Closing punctuation, full stops and marks that the CJK line rules keep off the start of a line.
bool ClosesALine(UChar32 c) {
    const int lb = u_getIntPropertyValue(c, UCHAR_LINE_BREAK);
    return lb == U_LB_CLOSE_PUNCTUATION || lb == U_LB_CLOSE_PARENTHESIS || lb == U_LB_EXCLAMATION ||
           lb == U_LB_NONSTARTER;
}

std::string Logical(const engine::TextLine& line) {
    std::string s;
    for (const auto& r : line.runs) s += r.utf8;  // left-to-right scripts only: visual order is logical order
    return s;
}

struct Box {
    float width;
    int fontSize;
};

class LocalLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        ASSERT_TRUE(LocalTable::RowsFromCsv(CsvReader::Read(kSource, "utf-8"), rows));
        ASSERT_GT(rows.Count(), 50u);
    }
    LocalTextList rows;
};

TEST_F(LocalLayoutTest, LinesBreakWhereTheLanguageAllowsAndFitTheirBox) {
    const float scales[] = {0.5f, 2560.f / 1920.f};  // 540 x 960 and 1440 x 2560 over the 1080 x 1920 canvas
    const Box boxes[] = {{420, 44}, {840, 40}};        // a button label and a help page body
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> thaiWords(icu::BreakIterator::createWordInstance(icu::Locale("th"), status));
    ASSERT_TRUE(U_SUCCESS(status));
    engine::Font* font = engine::Font::Default();
    int thaiBreaks = 0, cjkLines = 0;
    for (const LanguageInfo& info : Languages()) {
        if (info.column == "eng" && info.language != SystemLanguage::English) continue;
        const std::string locale = IcuLocaleOf(info.language);
        const bool thai = info.language == SystemLanguage::Thai;
        const int cjkFace = font->CjkFaceOf(locale);
        for (const LocalTextInfo& row : rows) {
            const std::string* text = row.Column(info.column);
            ASSERT_NE(text, nullptr);
            if (text->empty() || row.key == "title") continue;
            for (float scale : scales) {
                for (const Box& box : boxes) {
                    engine::Text label;
                    label.fontSize = box.fontSize;
                    label.language = locale;
                    label.resizeTextMinSize = 8;
                    label.text = *text;
                    const int size = label.SizeFor(scale, {box.width, 100000});
                    const engine::TextSettings s = label.Settings(size, scale, box.width);
                    const std::string where = row.key + " [" + std::string(info.code) + "] at " +
                                              std::to_string(scale) + " in " + std::to_string(box.width);
                    // Paragraph by paragraph, so each line's text can be found again in its paragraph.
                    size_t from = 0;
                    while (from <= text->size()) {
                        size_t to = text->find('\n', from);
                        if (to == std::string::npos) to = text->size();
                        const std::string para = text->substr(from, to - from);
                        from = to + 1;
                        if (para.empty()) continue;
                        const engine::TextLayoutResult lay = engine::TextLayout::Layout(para, s);
                        const icu::UnicodeString u = icu::UnicodeString::fromUTF8(para);
                        if (thai) thaiWords->setText(u);
                        int32_t at = 0;  // where the next line starts in the paragraph (UTF-16)
                        for (size_t n = 0; n < lay.lines.size(); ++n) {
                            const engine::TextLine& line = lay.lines[n];
                            EXPECT_LE(line.width, s.wrapWidth) << where << " line " << n << " overflows its box";
                            const icu::UnicodeString l = icu::UnicodeString::fromUTF8(Logical(line));
                            if (n > 0 && l.length() > 0 && cjkFace >= 0) {
                                ++cjkLines;
                                EXPECT_FALSE(ClosesALine(l.char32At(0))) << where << " line " << n << " starts with a closing mark";
                            }
                            for (const auto& r : line.runs) {
                                bool wide = false;
                                const icu::UnicodeString ru = icu::UnicodeString::fromUTF8(r.utf8);
                                for (int32_t i = 0; i < ru.length(); i = ru.moveIndex32(i, 1)) {
                                    const int w = u_getIntPropertyValue(ru.char32At(i), UCHAR_EAST_ASIAN_WIDTH);
                                    wide = wide || ((w == U_EA_WIDE || w == U_EA_FULLWIDTH) &&
                                                    u_getIntPropertyValue(ru.char32At(i), UCHAR_SCRIPT) == USCRIPT_HAN);
                                }
                                if (wide && cjkFace >= 0)
                                    EXPECT_EQ(font->FaceFamily(r.face), font->FaceFamily(cjkFace)) << where << ": " << r.utf8;
                            }
                            // The line's text sits in the paragraph where the last one ended (after the spaces cut).
                            while (at < u.length() && u_isWhitespace(u.char32At(at))) at = u.moveIndex32(at, 1);
                            EXPECT_EQ(u.tempSubString(at, l.length()), l) << where << " line " << n;
                            at += l.length();
                            if (thai && n + 1 < lay.lines.size()) {
                                ++thaiBreaks;
                                EXPECT_TRUE(thaiWords->isBoundary(at)) << where << ": a line ends inside a word at " << at;
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(thaiBreaks, 20) << "the Thai texts should wrap somewhere";
    EXPECT_GT(cjkLines, 20) << "the CJK texts should wrap somewhere";
}

}  // namespace
