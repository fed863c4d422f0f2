// The help in every language on the largest phone screen, drawn by the software renderer: its pages hold more
// text than the text cache keeps, so every frame drops textures that labels drawn earlier in it still show.
#include "main_fixture.h"

#include "data/LanguageInfo.h"
#include "screens/HelpCtrl.h"
#include "ui/LocalLabels.h"

namespace {

using maintest::MainFixture;

class HelpLanguagesTest : public MainFixture {};

TEST_F(HelpLanguagesTest, EveryLanguageShowsEveryPageAtTheLargestSize) {
    StartToMain({1440, 2560}, true);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->helpCtrl, nullptr);
    HelpCtrl* help = main->helpCtrl;
    for (const LanguageInfo& info : Languages()) {
        SCOPED_TRACE(std::string(info.code));
        DataMgr::instance->Language(info.language);
        LocalLabels::ResetLocalizedText();
        main->ShowHelp();
        ASSERT_TRUE(help->gameObject()->ActiveSelf());
        const int pages = static_cast<int>(help->_content.size());
        ASSERT_GE(pages, 6);
        for (int page = 0; page < pages; ++page) {
            help->Show(page);
            h->Frames(1);
            EXPECT_EQ(help->contentIdx, page);
        }
        // Every page label shows its key's text in this language's column of the table.
        for (const auto& [label, key] : help->_pageText) {
            ASSERT_NE(label, nullptr);
            const LocalTextInfo* row = LocalTable::Shared().Find(key);
            ASSERT_NE(row, nullptr) << key;
            const std::string* column = row->Column(LanguageColumn(info.language));
            ASSERT_NE(column, nullptr);
            std::string expected = *column;
            for (size_t at; (at = expected.find("<>")) != std::string::npos;) expected.replace(at, 2, "\n");
            EXPECT_EQ(label->text, expected) << key;
            EXPECT_FALSE(label->text.empty()) << key;
        }
        ASSERT_TRUE(h->TapObject("closeBtn"));
        h->Frames(1);
        EXPECT_FALSE(help->gameObject()->ActiveSelf());
    }
}

}  // namespace
