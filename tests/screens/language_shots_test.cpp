// Pictures of the help pages, the other-game popups and a rank game's result in Thai, Simplified Chinese, Japanese
// and Russian at 1080 x 1920, for looking at. Written to $BRINDLE_SHOT_DIR (or a temporary folder); each must be a
// PNG.
#include <algorithm>

#include "main_fixture.h"

#include "screens/HelpCtrl.h"
#include "screens/MainMenuCtrl.h"
#include "services/MoreGameCtrl.h"
#include "services/MoreGamePopupCtrl.h"

namespace {

using maintest::MainFixture;

struct LanguageShot {
    const char* language;  // the stored name, as --lang writes it
    const char* tag;
};

class LanguageShotTest : public MainFixture, public ::testing::WithParamInterface<LanguageShot> {
protected:
    void Shot(const std::string& name) { SaveShot(name + "_" + GetParam().tag); }
};

TEST_P(LanguageShotTest, HelpPagesAndRankResult) {
    engine::Paths::EnsureDir(ShotDir());
    Launch({1080, 1920}, true);
    engine::Prefs::SetString("language", GetParam().language);
    h->Load(titlescene::kName);
    ASSERT_TRUE(h->RunUntil([] { return engine::Scenes::ActiveName() == mainscene::kName && MainMgr::instance; }, 900));
    main = MainMgr::instance;
    h->Seconds(1.5);
    ASSERT_EQ(std::string(SystemLanguageName(DataMgr::instance->Language())), GetParam().language);

    main->ShowHelp();
    HelpCtrl* help = main->helpCtrl;
    ASSERT_TRUE(help->gameObject()->ActiveSelf());
    for (int page = 0; page < static_cast<int>(help->_content.size()); ++page) {
        help->Show(page);
        h->Seconds(0.3);
        Shot("help_" + std::to_string(page + 1));
    }
    ASSERT_TRUE(h->TapObject("closeBtn"));
    h->Seconds(0.5);

    // The shipped other games, described in the language of the rest of the screen.
    for (size_t game = 0; game < MoreGameCtrl::Entries().size(); ++game) {
        main->moreGamePopupCtrl->Show(*MoreGameCtrl::Entries()[game]);
        h->Seconds(1.2);
        Shot("other_game_" + std::to_string(game + 1));
        h->Back();
        h->Seconds(0.8);
    }

    h->Tap(h->ScreenPointOf(main->_menuBtn[2]->gameObject()));
    h->Seconds(0.8);
    h->Tap(h->ScreenPointOf(main->startRankGameBtn->gameObject()));
    ASSERT_TRUE(h->RunUntil([] { return GameMgr::instance && engine::Scenes::ActiveName() == gamescene::kName; }, 120));
    ASSERT_TRUE(h->RunUntil([] { return TouchMgr::instance && TouchMgr::instance->IsTouchAllow(); }, 900));
    Solve(200);
    BlockMgr* board = BlockMgr::instance;
    board->SetRemainRankGameTime(std::min(board->RemainRankGameTime(), 2.0f));
    ASSERT_TRUE(h->RunUntil([] { return GameMgr::instance->gameUISeq == 5; }, 60 * 60)) << "the rank game never ended";
    h->Seconds(1.5);
    Shot("rank_result");
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageShotTest,
                         ::testing::Values(LanguageShot{"Thai", "th"}, LanguageShot{"ChineseSimplified", "zh_hans"},
                                           LanguageShot{"Japanese", "ja"}, LanguageShot{"Russian", "ru"}),
                         [](const auto& info) { return std::string(info.param.tag); });

}  // namespace
