// Slide moves of popups, the interface atlas of the current scene, rank row sprites, the store address, colours.
#include <gtest/gtest.h>

#include <fstream>

#include "EngineFixture.h"
#include "data/ColorSet.h"
#include "data/Common.h"
#include "engine/core/Component.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tween/Tweens.h"

using engine::Ease;
using engine::Object;

namespace {

// Exercises the static helpers of Common and one ColorSet constant. The slide tests start a move,
// run some frames and compare the anchored position with the value worked out for that moment, at
// 60 frames to a second. The sprite and address tests hand Common an atlas, a scene source or a
// settings file and then ask for the result. Common keeps these between tests, so TearDown puts
// them back.
class CommonUi : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        Common::SetUISpriteAtlas(SCENE::Game, nullptr);
        Common::SetUISpriteAtlas(SCENE::Main, nullptr);
        // The source may refer to a local variable of the test body, which is gone by now, so it
        // has to be dropped before another test asks for the current atlas.
        Common::SetCurrentSceneSource(nullptr);
        Common::SetMarketUrl("");
        EngineFixture::TearDown();
    }
    static std::shared_ptr<engine::SpriteAtlas> AtlasWith(const std::string& atlasName,
                                                          std::initializer_list<const char*> names) {
        auto atlas = std::make_shared<engine::SpriteAtlas>();
        atlas->name = atlasName;
        for (const char* n : names) {
            auto s = std::make_shared<engine::Sprite>();
            s->name = n;
            atlas->Add(s);
        }
        return atlas;
    }
};

TEST_F(CommonUi, FromRightStartsOffScreenAtOnceAndArrivesAfterDelayAndTime) {
    Object* popup = Object::CreateUI("popup");
    popup->rect->anchoredPosition = {5, 5};
    // After the object come the duration, the final y and the delay. The delay of 0.25 s is 15
    // frames and the slide of 0.5 s is 30, so after 15 + 15 frames x is halfway from 2000 to 0.
    Common::MoveFromRight(popup, 0.5f, 30, 0.25f, Ease::Linear);
    EXPECT_EQ(popup->rect->anchoredPosition, (engine::Vec2{2000, 30})) << "set before the tween starts";
    Frames(15);  // the delay
    EXPECT_NEAR(popup->rect->anchoredPosition.x, 2000, 1e-3);
    Frames(15);  // half the time, linear
    EXPECT_NEAR(popup->rect->anchoredPosition.x, 1000, 1);
    // One frame more than the 15 left, so that rounding in the summed frame times cannot leave the
    // slide just short of its end.
    Frames(16);
    EXPECT_NEAR(popup->rect->anchoredPosition.x, 0, 1e-3);
    EXPECT_NEAR(popup->rect->anchoredPosition.y, 30, 1e-3);
}

TEST_F(CommonUi, FromLeftEasesInCubic) {
    Object* panel = Object::CreateUI("panel");
    // With no ease given the slide uses EaseInCubic: at half time 0.5 cubed is 0.125, so x is
    // -2000 + 250 = -1750.
    Common::MoveFromLeft(panel, 1, -40, 0);
    EXPECT_EQ(panel->rect->anchoredPosition, (engine::Vec2{-2000, -40}));
    Frames(30);
    EXPECT_NEAR(panel->rect->anchoredPosition.x, -2000 + 2000 * engine::Evaluate(Ease::EaseInCubic, 0.5f), 2);
    Frames(31);
    EXPECT_NEAR(panel->rect->anchoredPosition.x, 0, 1e-3);
}

TEST_F(CommonUi, ToLeftAndToRightLeaveFromWhereTheyAre) {
    Object* a = Object::CreateUI("a");
    Object* b = Object::CreateUI("b");
    a->rect->anchoredPosition = {100, 7};
    b->rect->anchoredPosition = {-50, 7};
    Common::MoveToLeft(a, 1, 7, 0);
    Common::MoveToRight(b, 1, 20, 0, Ease::Linear);
    EXPECT_EQ(a->rect->anchoredPosition.x, 100) << "no jump before the tween runs";
    Frames(30);
    // The default here is EaseOutCubic, 0.875 at half time: 100 - 2100 * 0.875 = -1737.5. The
    // linear slide of b is at -50 + 1025 = 975, and its y at 13.5.
    EXPECT_NEAR(a->rect->anchoredPosition.x, 100 + (-2000 - 100) * engine::Evaluate(Ease::EaseOutCubic, 0.5f), 2);
    EXPECT_NEAR(b->rect->anchoredPosition.x, -50 + 2050 * 0.5f, 2);
    EXPECT_NEAR(b->rect->anchoredPosition.y, 7 + 13 * 0.5f, 0.5);
    Frames(31);
    EXPECT_NEAR(a->rect->anchoredPosition.x, -2000, 1e-3);
    EXPECT_NEAR(b->rect->anchoredPosition.x, 2000, 1e-3);
}

TEST_F(CommonUi, SlideOfAWorldObjectIsRefused) {
    Object* world = Object::Create("world");
    EXPECT_EQ(Common::MoveFromRight(world, 0.5f, 0, 0, Ease::Linear), 0u);
    EXPECT_EQ(Common::MoveToLeft(nullptr, 0.5f, 0, 0), 0u);
    EXPECT_EQ(engine::Tweens::Count(), 0u);
}

TEST_F(CommonUi, AtlasOfTheCurrentScene) {
    auto game = AtlasWith("game", {"rank_box_gold"});
    auto main = AtlasWith("main", {"rank_box_gold"});
    Common::SetUISpriteAtlas(SCENE::Game, game);
    Common::SetUISpriteAtlas(SCENE::Main, main);
    SCENE current = SCENE::Game;
    // Capturing by reference lets the test change scene by assigning to current, without
    // registering the source again.
    Common::SetCurrentSceneSource([&] { return current; });
    EXPECT_EQ(Common::GetUISpriteAtlas(), game);
    current = SCENE::Main;
    EXPECT_EQ(Common::GetUISpriteAtlas(), main);
    current = SCENE::Title;  // anything but the game scene takes the main scene's atlas
    EXPECT_EQ(Common::GetUISpriteAtlas(), main);
}

TEST_F(CommonUi, RankRowSprites) {
    struct Case {
        const char* grade;
        const char* sprite;
    } cases[] = {
        {"A_plus", "rank_box_gold"}, {"A", "rank_box_gold"},     {"B_plus", "rank_box_silver"}, {"B", "rank_box_silver"},
        {"C", "rank_box_bronze"},    {"D", "rank_box_normal"},   {"F", "rank_box_normal"},      {"", "rank_box_normal"},
    };
    for (const auto& c : cases) EXPECT_EQ(Common::GetRankItemSpriteName(c.grade), c.sprite) << c.grade;

    auto main = AtlasWith("main", {"rank_box_gold", "rank_box_silver", "rank_box_bronze", "rank_box_normal"});
    Common::SetUISpriteAtlas(SCENE::Main, main);
    Common::SetCurrentSceneSource([] { return SCENE::Main; });
    for (const auto& c : cases) {
        auto sprite = Common::GetRankItemSprite(c.grade);
        ASSERT_TRUE(sprite) << c.grade;
        EXPECT_EQ(sprite->name, c.sprite);
    }
}

TEST_F(CommonUi, MissingAtlasOrSpriteIsLoggedNotFatal) {
    // Starts the count at zero, so that the 2 below is one error for the missing atlas and one for
    // the missing sprite.
    engine::Log::ResetCounts();
    EXPECT_EQ(Common::GetRankItemSprite("A"), nullptr);
    Common::SetUISpriteAtlas(SCENE::Main, AtlasWith("main", {}));
    EXPECT_EQ(Common::GetRankItemSprite("A"), nullptr);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error), 2);
}

TEST_F(CommonUi, MarketUrlComesFromTheSettings) {
    const std::string pkg = data.path() + "/pkg";
    engine::Paths::EnsureDir(pkg);
    engine::Paths::SetPackageDataPath(pkg);
    Common::SetMarketUrl("");
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before GetMarketUrl reads it; opening the file again later replaces the old content.
    std::ofstream(pkg + "/settings.json") << R"({"marketUrl": "https://store.example/app/brindle"})";
    EXPECT_EQ(Common::GetMarketUrl(), "https://store.example/app/brindle");

    Common::SetMarketUrl("");
    std::ofstream(pkg + "/settings.json") << R"({"marketUrl": 12})";
    const std::string fallback = Common::GetMarketUrl();
    EXPECT_EQ(fallback.rfind("https://", 0), 0u) << "a bad setting falls back to the built-in address";

    Common::SetMarketUrl("");
    std::ofstream(pkg + "/settings.json") << "not json";
    EXPECT_EQ(Common::GetMarketUrl(), fallback);
}

TEST(ColorSetTest, BlackTextIsDarkGrey) {
    // Adding 0.5 before the cast rounds to the nearest whole number; a float just under 50 would
    // otherwise be cut to 49.
    EXPECT_EQ(static_cast<int>(ColorSet::BlackText.r * 255 + 0.5f), 50);
    EXPECT_EQ(static_cast<int>(ColorSet::BlackText.g * 255 + 0.5f), 50);
    EXPECT_EQ(static_cast<int>(ColorSet::BlackText.b * 255 + 0.5f), 50);
    EXPECT_EQ(ColorSet::BlackText.a, 1.f);
}

}  // namespace
