// Draw-list fingerprints: equal exactly when the frame would look the same, with scenery told apart.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {
const Vec2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

void Square(DrawList& list, const std::shared_ptr<Texture>& t, Vec2 at, float size, Color c = Color::White()) {
    const Vec2 q[4] = {at, {at.x + size, at.y}, {at.x + size, at.y + size}, {at.x, at.y + size}};
    list.Quad(t, q, kUv, c);
}

// A fresh texture is clear (and so culled); the panels here are painted grey.
std::shared_ptr<Texture> Panel() {
    std::vector<uint8_t> px(4 * 4 * 4, 128);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return Texture::Create(4, 4, PixelFormat::RGBA32, px.data());
}

// A panel and a button (scene), then a snowflake (scenery) at flakeY.
DrawList::Fingerprint Frame(const std::shared_ptr<Texture>& panel, float buttonX, float flakeY, Color background = Color::Black()) {
    DrawList list;
    list.Begin({540, 960});
    list.background = background;
    Square(list, panel, {0, 0}, 540);
    Square(list, nullptr, {buttonX, 100}, 80, {0.2f, 0.4f, 0.6f, 1});
    list.SetAmbient(true);
    Square(list, nullptr, {300, flakeY}, 6, {1, 1, 1, 0.7f});
    list.SetAmbient(false);
    return list.Fingerprints();
}
}  // namespace

TEST(DrawListFingerprintTest, TheSameDrawsGiveTheSameFingerprints) {
    auto panel = Panel();
    EXPECT_EQ(Frame(panel, 40, 500), Frame(panel, 40, 500));
}

TEST(DrawListFingerprintTest, SceneryMovingChangesOnlyTheWholeFingerprint) {
    auto panel = Panel();
    const auto a = Frame(panel, 40, 500), b = Frame(panel, 40, 499.5f);
    EXPECT_EQ(a.scene, b.scene);
    EXPECT_NE(a.all, b.all);
    // A flake falling out of view leaves the list: still only scenery changed, not the scene.
    const auto gone = Frame(panel, 40, -100);
    EXPECT_EQ(a.scene, gone.scene);
    EXPECT_NE(a.all, gone.all);
}

TEST(DrawListFingerprintTest, AnythingElseThatWouldShowChangesBoth) {
    auto panel = Panel();
    const auto base = Frame(panel, 40, 500);
    const auto moved = Frame(panel, 41, 500);
    EXPECT_NE(base.scene, moved.scene) << "a button moved by a pixel";
    EXPECT_NE(base.all, moved.all);
    const auto cleared = Frame(panel, 40, 500, Color{0.1f, 0, 0, 1});
    EXPECT_NE(base.scene, cleared.scene) << "another background colour";
    auto other = Panel();
    EXPECT_NE(base.scene, Frame(other, 40, 500).scene) << "the same place drawn from another texture";
    panel->SetPixel(0, 0, Color{1, 0, 0, 1});
    panel->Apply();
    EXPECT_NE(base.scene, Frame(panel, 40, 500).scene) << "the texture's pixels changed";
}
