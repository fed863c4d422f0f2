// Every scene, phase and popup on every phone shape: the interface tree is walked and each shown button, label
// and scroll view must lie inside the screen (inside the safe area on a screen with a notch), and shown labels,
// buttons and icons must not cover a sibling. With $BRINDLE_SHOT_DIR set, each screen checked is also saved there
// as <shape>/<step>_<screen>.png (scripts/screens.sh writes docs/screens/ this way).
#include "flow_fixture.h"

#include <cstdlib>
#include <sstream>

#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiLayout.h"
#include "screens/HelpCtrl.h"
#include "services/MoreGameCtrl.h"
#include "services/MoreGamePopupCtrl.h"
#include "services/SharePictureCtrl.h"
#include "ui/LanguagePopupCtrl.h"

namespace {

using engine::Object;
using engine::Rect;
using engine::Vec2;

struct Shape {
    Vec2 screen;
    Rect safe;  // width 0: no notch
    const char* tag;
    bool pictures = false;  // saved when $BRINDLE_SHOT_DIR is set
};

// The part of a label's rectangle its text takes (the box is often wider than the words), on screen.
Rect InkRect(const engine::Text* t) {
    const Object* o = t->gameObject();
    const Rect box = engine::UiLayout::LocalRect(o);
    const float scale = t->fontSize > 0 ? static_cast<float>(t->BestFitSize()) / static_cast<float>(t->fontSize) : 1.f;
    const float w = std::min(box.width, t->PreferredWidth() * scale);
    const float h = std::min(box.height, std::max(t->PreferredHeight() * scale, static_cast<float>(t->BestFitSize())));
    const int a = static_cast<int>(t->alignment);
    const float x = a % 3 == 0 ? box.x : a % 3 == 1 ? box.x + (box.width - w) / 2 : box.xMax() - w;
    const float y = a / 3 == 0 ? box.yMax() - h : a / 3 == 1 ? box.y + (box.height - h) / 2 : box.y;
    const Vec2 p0 = engine::UiLayout::LocalToScreen(o, {x, y});
    const Vec2 p1 = engine::UiLayout::LocalToScreen(o, {x + w, y + h});
    return {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
}

bool Overlap(const Rect& a, const Rect& b, float slack) {
    return std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x) > slack &&
           std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y) > slack;
}

std::string Path(const Object* o) {
    std::string p = o->name;
    for (const Object* q = o->Parent(); q; q = q->Parent()) p = q->name + "/" + p;
    return p;
}

std::string Str(const Rect& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return s.str();
}

class LayoutTest : public flowtest::FlowFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void TearDown() override {
        engine::Device::ClearSafeArea();
        FlowFixture::TearDown();
    }

    Rect Allowed() const {
        const Shape& s = GetParam();
        return s.safe.width > 0 ? s.safe : Rect{0, 0, s.screen.x, s.screen.y};
    }

    // What the player sees of an element, or nothing to check.
    enum class Kind { None, Button, Label, Icon, View };
    static Kind KindOf(const Object* o) {
        if (auto* b = o->GetComponent<engine::Button>(); b && b->enabled()) return Kind::Button;
        if (auto* t = o->GetComponent<engine::Text>(); t && t->enabled() && !t->text.empty() && t->color.a > 0.05f)
            return Kind::Label;
        if (o->GetComponent<engine::RectMask2D>() &&
            (o->GetComponent<engine::ScrollRect>() || (o->Parent() && o->Parent()->GetComponent<engine::ScrollRect>())))
            return Kind::View;
        // A small picture placed on its own (not stretched over its parent) that takes no hits: an icon or badge.
        if (auto* i = o->GetComponent<engine::Image>(); i && i->enabled() && i->sprite && !i->raycastTarget &&
                                                       i->color.a > 0.05f && o->rect &&
                                                       o->rect->anchorMin == o->rect->anchorMax)
            return Kind::Icon;
        return Kind::None;
    }
    static Rect ScreenRectOf(const Object* o, Kind k) {
        if (k == Kind::Label) return InkRect(o->GetComponent<engine::Text>());
        return engine::UiLayout::ScreenRect(o);
    }

    // Walks every shown canvas; `parked` are objects a phase slid off the screen on purpose.
    void Check(const std::string& where, const std::vector<const Object*>& parked = {}) {
        const Rect allowed = Allowed();
        int faults = 0;
        for (engine::Canvas* canvas : engine::Canvas::Sorted()) Walk(canvas->gameObject(), false, allowed, where, parked, faults);
        EXPECT_EQ(faults, 0) << where << " on " << GetParam().tag;
        if (Shooting()) Shoot(where);
    }

    bool Shooting() const { return GetParam().pictures && !testsupport::ShotDir().empty(); }
    void Shoot(const std::string& where) {
        std::string name;
        for (char c : where) name += (std::isalnum(static_cast<unsigned char>(c)) ? c : '-');
        char step[8];
        std::snprintf(step, sizeof step, "%02d", ++shots_);
        const std::string folder = testsupport::ShotDir() + "/" + GetParam().tag;
        engine::Paths::EnsureDir(folder);
        std::string error;
        EXPECT_TRUE(h->Screenshot(folder + "/" + step + "_" + name + ".png", &error)) << error;
    }
    int shots_ = 0;

    void Walk(const Object* o, bool masked, const Rect& allowed, const std::string& where,
              const std::vector<const Object*>& parked, int& faults) {
        if (!o->ActiveInHierarchy()) return;
        for (const Object* p : parked)
            if (p == o) return;
        const Kind k = o->rect ? KindOf(o) : Kind::None;
        // Inside a scroll view the view clips what lies beyond it: only the view itself must be inside.
        if (k != Kind::None && k != Kind::Icon && !masked) {
            const Rect r = ScreenRectOf(o, k);
            const float e = 1.5f;
            if (r.width > 0 && (r.x < allowed.x - e || r.y < allowed.y - e || r.xMax() > allowed.xMax() + e ||
                                r.yMax() > allowed.yMax() + e)) {
                ADD_FAILURE() << where << " [" << GetParam().tag << "]: " << Path(o) << " " << Str(r)
                              << " is not inside " << Str(allowed);
                ++faults;
            }
        }
        // Siblings that show something must not cover each other.
        std::vector<std::pair<const Object*, Rect>> shown;
        for (const Object* c : o->Children()) {
            if (!c->ActiveInHierarchy() || !c->rect) continue;
            const Kind ck = KindOf(c);
            if (ck == Kind::None || ck == Kind::View) continue;
            const Rect r = ScreenRectOf(c, ck);
            // What lies off the screen (the other pages of the strip, a panel slid away) is not looked at here.
            if (!Overlap(r, allowed, 0.f)) continue;
            for (const auto& [other, orect] : shown)
                if (Overlap(r, orect, 2.f)) {
                    ADD_FAILURE() << where << " [" << GetParam().tag << "]: " << Path(c) << " " << Str(r) << " covers "
                                  << other->name << " " << Str(orect);
                    ++faults;
                }
            shown.push_back({c, r});
        }
        const bool inside = masked || o->GetComponent<engine::RectMask2D>() != nullptr;
        for (const Object* c : o->Children()) Walk(c, inside, allowed, where, parked, faults);
    }

    // Opens a popup by tapping, waits for it to settle, checks, and closes it with the back key.
    void CheckPopup(const std::string& where, const engine::Component* opener, const engine::Component* popup) {
        TapOn(opener);
        h->Seconds(1.2);
        ASSERT_TRUE(popup->gameObject()->ActiveInHierarchy()) << where;
        Check(where);
        h->Back();
        h->Seconds(0.8);
        ASSERT_FALSE(popup->gameObject()->ActiveSelf()) << where << " did not close";
    }
};

TEST_P(LayoutTest, EverySceneAndPopupFitsAndNothingCoversItsNeighbour) {
    const Shape s = GetParam();
    if (s.safe.width > 0) engine::Device::SetSafeArea(s.safe);
    UseFolder("player");
    if (Shooting()) {
        // The pictures the player sees, not the quick test pattern.
        boardpicture::SetSource(nullptr);
        picturethumbs::SetSource(nullptr);
    }
    Launch(s.screen, Shooting());
    h->Load(titlescene::kName);
    ASSERT_TRUE(h->RunUntil([] { return DataMgr::instance && DataMgr::instance->isLoadComplete; }, 300));
    h->Frames(4);
    Check("title");
    ASSERT_TRUE(h->RunUntil([] { return engine::Scenes::ActiveName() == mainscene::kName && MainMgr::instance &&
                                        DataMgr::instance->currentScene == SCENE::Main; },
                            900));
    main = MainMgr::instance;
    h->Seconds(1.5);

    // The main scene's pages and popups.
    const char* pages[] = {"unfinished page", "cleared page", "rank page", "settings page"};
    for (int i = 0; i < 4; ++i) {
        OpenPage(static_cast<Menu>(i));
        h->Seconds(0.5);
        Check(pages[i]);
        CheckPopup(std::string("help from the ") + pages[i], main->helpBtn, main->helpCtrl);
    }
    CheckPopup("language popup", main->settingCtrl->languageBtn, main->settingCtrl->languagePopupCtrl);
    TapOn(main->settingCtrl->loadBtn);
    {
        ConfirmPopupCtrl* q = Question();
        Check("no-cloud-save notice");
        Answer(q, false);
    }
    if (!MoreGameCtrl::Entries().empty()) {
        main->moreGamePopupCtrl->Show(*MoreGameCtrl::Entries().front());
        h->Seconds(1.2);
        Check("other-game popup");
        h->Back();
        h->Seconds(0.8);
    }
    OpenPage(Menu::Ing);
    h->Back();
    {
        ConfirmPopupCtrl* q = Question();
        Check("exit question");
        Answer(q, false);
    }

    // A stage: size selector, play with its popups, the score screen and the share screen.
    main->StartStage(3, nullptr);
    ASSERT_TRUE(h->RunUntil([] { return engine::Scenes::ActiveName() == gamescene::kName && GameMgr::instance; }, 60));
    GameMgr* game = GameMgr::instance;
    h->Seconds(0.6);
    Check("size selector");
    ASSERT_TRUE(h->TapObject("puzzleStartBtn"));
    ASSERT_TRUE(h->RunUntil([] { return TouchMgr::instance && TouchMgr::instance->IsTouchAllow(); }, 900));
    Check("stage in play");
    CheckPopup("game settings popup", game->settingBtn, game->settingPopupCtrl);
    CheckPopup("game help", game->helpBtn, game->helpCtrl);
    CheckPopup("again question", game->againBtn, game->ConfirmPopup());
    CheckPopup("leave question", game->exitBtn, game->ConfirmPopup());
    Solve();
    ASSERT_TRUE(BlockMgr::instance->isClear);
    ASSERT_TRUE(h->RunUntil([game] { return game->gameUISeq == 3; }, 900));
    h->Seconds(0.5);
    Check("cleared moment", {game->nextStageSelector});
    h->Seconds(GameMgr::kClearHoldSeconds + game->moveTime);
    Check("score screen", {game->scoreBoard});
    TapOn(game->sharePictureBtn);
    h->Seconds(1.5);
    Check("share screen", {game->scoreBoard});
    h->Back();
    h->Seconds(1.0);

    // A rank game and its result.
    DataMgr::instance->currentGameMode = GameMode::Rank;
    game->Init();
    ASSERT_TRUE(h->RunUntil([] { return TouchMgr::instance->IsTouchAllow(); }, 900));
    Check("rank game");
    BlockMgr::instance->SetRemainRankGameTime(0.5f);
    ASSERT_TRUE(h->RunUntil([game] { return game->gameUISeq == 5; }, 60 * 20));
    h->Seconds(1.5);
    Check("rank result");
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutTest,
                         ::testing::Values(Shape{{540, 960}, {}, "540x960", true},
                                           Shape{{1080, 2340}, {}, "1080x2340", true},
                                           Shape{{540, 1200}, {}, "540x1200_9x20"},
                                           Shape{{768, 1024}, {}, "768x1024", true},
                                           Shape{{540, 1170}, {0, 50, 540, 1060}, "540x1170_notch"}),
                         [](const auto& info) { return std::string(info.param.tag); });

}  // namespace
