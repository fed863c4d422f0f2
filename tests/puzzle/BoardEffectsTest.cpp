// The two colour channels of a piece, the particle effect's timed play and the snow that outlives a scene.
#include "BoardFixture.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "puzzle/ParticleCtrl.h"
#include "puzzle/SnowParticleCtrl.h"

using namespace boardtest;

// These tests drive a dealt piece's colour, a particle object and the snow object through the
// harness clock and check what each holds at a given frame. A piece has two tween channels, FadeTo
// on its gameObject and ChangeSrColor on colorActionObj, and both write the one sr->color, so the
// tests check who owns which tween and who wrote last. The particle and snow tests build their own
// objects and need no dealt pieces.
class BoardEffects : public BoardFixture {};

TEST_F(BoardEffects, AlphaFadeTakesHalfTheDifferenceInSeconds) {
    BuildBoard();
    Deal(9);
    Frames(60);
    BlockCtrl* p = Piece(4);
    // With -1 as its time, FadeTo derives the length from the alpha still to cover: from 0 that is
    // 1 / 2 = 0.5 s or 30 frames, from 0.5 it is 0.25 s or 15 frames.
    struct Case { float from; int framesToEnd; };
    for (Case c : {Case{0.0f, 30}, Case{0.5f, 15}}) {
        p->sr->color = {1, 1, 1, c.from};
        p->FadeTo(1, -1);
        Frames(c.framesToEnd - 1);
        EXPECT_LT(p->sr->color.a, 1.0f) << "from " << c.from;
        Frames(1);
        EXPECT_FLOAT_EQ(p->sr->color.a, 1.0f) << "from " << c.from;
    }
}

TEST_F(BoardEffects, AlphaFadeReplacesRedWithWhite) {
    BuildBoard();
    Deal(9);
    BlockCtrl* p = Piece(2);
    p->sr->color = engine::Color::Red();
    p->FadeTo(1, -1);  // no difference in alpha: set at once
    EXPECT_EQ(p->sr->color, engine::Color::White());
}

TEST_F(BoardEffects, ColourChannelRunsApartFromTheAlphaChannel) {
    BuildBoard();
    Deal(9);
    Frames(60);
    BlockCtrl* p = Piece(3);
    p->ChangeSrColor({1, 1, 1, 0.5f}, 1.0f);
    p->FadeTo(0.2f, 1.0f);  // a new alpha tween leaves the colour tween running
    // Six frames are about 0.1 s, so both one-second tweens are still under way when checked.
    Frames(6);
    EXPECT_TRUE(engine::Tweens::IsTweening(p->colorActionObj));
    EXPECT_TRUE(engine::Tweens::IsTweening(p->gameObject()));
    p->ChangeSrColor({1, 0, 0, 1}, 0);  // and a new colour step leaves the alpha tween running
    EXPECT_EQ(p->sr->color, engine::Color::Red()) << "zero seconds sets the colour at once";
    EXPECT_FALSE(engine::Tweens::IsTweening(p->colorActionObj));
    EXPECT_TRUE(engine::Tweens::IsTweening(p->gameObject()));
    Frames(1);
    // Red and white share a red part of 1, so the green part tells which channel wrote last.
    EXPECT_EQ(p->sr->color.g, 1.0f) << "the running alpha tween writes white again";
}

TEST_F(BoardEffects, ParticlePlaysForItsDurationThenParks) {
    BuildBoard();
    engine::Object* fx = engine::Object::Create("burst");
    auto* ps = fx->AddComponent<engine::ParticleSystem>();
    // With play on awake off, the isPlaying check below can only pass through ctrl->Play.
    ps->playOnAwake = false;
    auto* ctrl = fx->AddComponent<ParticleCtrl>();
    fx->SetActive(false);
    ctrl->Play(0.5f);
    EXPECT_TRUE(fx->ActiveSelf());
    EXPECT_TRUE(ps->isPlaying());
    h->Seconds(0.45);
    EXPECT_TRUE(fx->ActiveSelf());
    h->Seconds(0.1);
    EXPECT_FALSE(fx->ActiveSelf());
    ctrl->Play(-1);
    h->Seconds(3);
    EXPECT_TRUE(fx->ActiveSelf()) << "no duration: plays until stopped";
    ctrl->Stop();
    EXPECT_FALSE(fx->ActiveSelf());
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(BoardEffects, SnowSurvivesASceneChangeAndFollowsTheCamera) {
    BuildBoard({1080, 2400});
    engine::Object* snow = nullptr;
    h->Build([&](engine::Scene&) {
        snow = engine::Object::Create("Particle System_snow");
        snow->AddComponent<SnowParticleCtrl>();
    }, "first");
    h->Build([](engine::Scene&) { engine::Object::Create("other"); }, "second");
    // The same pointer must come back: a new object of that name would not do.
    ASSERT_EQ(engine::Scenes::Find("Particle System_snow"), snow);
    SnowParticleCtrl::Place(snow, 12.0f);
    EXPECT_NEAR(snow->transform.Position().y, 12.0f * 1.1041666f, 1e-5);
    // 12 / 9.6 = 1.25, the scale being 1 at a camera half height of 9.6.
    EXPECT_FLOAT_EQ(snow->transform.localScale.x, 1.25f);
}

TEST_F(BoardEffects, AfterTheRankClockOnlyTheEndDimmingChangesColours) {
    BuildBoard();
    data->currentGameMode = GameMode::Rank;
    board->Init(9);
    board->SetBlocks();
    board->remainRankGameTime = 120;
    RunUntilReady();
    Frames(30);
    BlockCtrl* p = Piece(1);
    ASSERT_EQ(p->sr->color, engine::Color::White());
    board->remainRankGameTime = 0;
    p->FadeTo(0.2f, 0.1f);
    p->ChangeSrColor({1, 0, 0, 1}, 0);
    // Ten frames outlast the 0.1 s fade, so a fade that had started would show by now.
    Frames(10);
    EXPECT_EQ(p->sr->color, engine::Color::White());
    // The third argument lets this change through although the clock stands at zero.
    p->ChangeSrColor({1, 1, 1, 0.5f}, 1.5f, true);
    h->Seconds(1.5);
    EXPECT_FLOAT_EQ(p->sr->color.a, 0.5f);
}
