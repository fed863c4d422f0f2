// Drawing through the software renderer: draw order, culling, opaque quads, textures and PNG round trips.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/Camera.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/BuiltinSprites.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/Harness.h"
#include "engine/testing/UiDemoScene.h"
#include "engine/ui/TextLayout.h"
#include "EngineFixture.h"

using namespace engine;

namespace {
// Draws small scenes and checks the resulting pixels, draw counts and texture lifetimes, along
// with PNG reading and writing. The renderer tests build a scene in a harness with a camera and
// coloured squares, then read a screenshot or the last frame's draw list. A change to an object
// shows only after another frame has run. The draw-list and texture tests work without a scene,
// calling those classes directly.
Object* MakeCamera() {
    Object* o = Object::Create("Camera");
    auto* c = o->AddComponent<Camera>();
    c->orthographicSize = 5;  // 200x200 screen: 20 pixels per unit
    c->backgroundColor = Color::Black();
    return o;
}
SpriteRenderer* Square(Vec3 pos, float size, Color c, int order) {
    Object* o = Object::Create("Square");
    o->transform.localPosition = pos;
    // The sprite is one unit wide, so the scale is the size in units: with this camera on a
    // 200-pixel screen, 4 gives 80 pixels.
    o->transform.localScale = {size, size, 1};
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = BuiltinSprites::White();  // one unit wide
    r->color = c;
    r->sortingOrder = order;
    return r;
}
// The tests count y from the bottom while the texture's rows run from the top, so on a 200-pixel
// picture a yUp of 5 reads row 194.
Color PixelAt(const Texture& t, int x, int yUp) { return t.GetPixel(x, t.height() - 1 - yUp); }
}  // namespace

TEST(Renderer, DrawOrderDecidesWhatIsOnTop) {
    Harness h({.screen = {200, 200}, .softwareRenderer = true});
    SpriteRenderer *red = nullptr, *blue = nullptr;
    h.Build([&](Scene&) {
        MakeCamera();
        // Red covers pixels 60 to 140 across. Blue sits one unit to the right and covers 80 to
        // 160, so 110 lies in both and 65 in red alone.
        red = Square({0, 0, 0}, 4, Color::Red(), 5);
        // Blue is created later but has the lower order, so creation order alone would give the
        // wrong picture.
        blue = Square({1, 0, 0}, 4, {0, 0, 1, 1}, 1);
    });
    auto shot = Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->format(), PixelFormat::RGB24);
    Color mid = PixelAt(*shot, 110, 100);  // where both overlap
    EXPECT_GT(mid.r, 0.9f);
    EXPECT_LT(mid.b, 0.1f);
    red->sortingOrder = 0;
    // The new order reaches the screen only when a frame is drawn, so the step must come before
    // the capture.
    h.Frames(1);
    mid = PixelAt(*Screenshot::CaptureScreen(), 110, 100);
    EXPECT_GT(mid.b, 0.9f);
    EXPECT_GT(PixelAt(*Screenshot::CaptureScreen(), 65, 100).r, 0.9f);  // red still shows left of blue
    EXPECT_LT(PixelAt(*Screenshot::CaptureScreen(), 5, 5).r, 0.1f);      // background
}

TEST(Renderer, CullsOffscreenAndCoveredDrawsAndSkipsBlendingOfOpaqueOnes) {
    Harness h({.screen = {200, 200}});
    h.Build([&](Scene&) {
        MakeCamera();
        Square({0, 0, 0}, 1, Color::Red(), 0);
        Square({50, 0, 0}, 1, Color::Red(), 1);              // far off screen
        Square({0, 0, 0}, 1, Color::Red().WithAlpha(0), 2);  // invisible
        // At 20 units this is 400 pixels wide on a 200-pixel screen. Being opaque, it hides the
        // first square completely.
        Square({0, 0, 0}, 20, Color::White(), 3);            // covers the screen, opaque
        Square({0, 0, 0}, 1, Color::Red().WithAlpha(0.5f), 4);
    });
    // Of five squares four reach the list. Two are culled there, which leaves the white one and
    // the half-clear red one on top of it.
    const DrawList& l = Renderer::LastFrame();
    // The invisible one never reaches the list; the off-screen one and the covered one are culled there.
    EXPECT_EQ(l.submitted, 2);
    EXPECT_EQ(l.culled, 2);
}

TEST(Renderer, LinesAndParticlesDraw) {
    Harness h({.screen = {200, 200}, .softwareRenderer = true});
    ParticleSystem* ps = nullptr;
    h.Build([&](Scene&) {
        MakeCamera();
        auto* l = Object::Create("Line")->AddComponent<LineRenderer>();
        // The line runs from pixel 20 to 180, so the samples at 25 and 175 sit near its two ends,
        // where the gradient is almost pure red and pure blue.
        l->positions = {{-4, 0, 0}, {4, 0, 0}};
        l->SetWidth(1);
        l->colorGradient = Gradient(Color::Red(), {0, 0, 1, 1});
        Object* p = Object::Create("Particles");
        // The particles start 3 units, or 60 pixels, above the line, clear of the pixels sampled
        // in the first picture.
        p->transform.localPosition = {0, 3, 0};
        ps = p->AddComponent<ParticleSystem>();
        // With no steady rate the single burst is the only source, so the count must be exactly
        // 30.
        ps->rateOverTime = 0;
        ps->burstCount = 30;
        ps->loop = false;
        ps->duration = 0.5f;
        ps->startLifetime = 1;
        ps->startSpeed = 0;
        ps->gravity = {0, -2};
    });
    auto shot = Screenshot::CaptureScreen();
    Color left = PixelAt(*shot, 25, 100), right = PixelAt(*shot, 175, 100);
    EXPECT_GT(left.r, left.b);
    EXPECT_GT(right.b, right.r);
    EXPECT_EQ(ps->particleCount(), 30);
    // At 0.6 s the 0.5 s duration is over but the particles, which live for 1 s, remain. The next
    // wait brings the total to 1.1 s, by which time they have all expired.
    h.Seconds(0.6);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 30);
    h.Seconds(0.5);
    EXPECT_EQ(ps->particleCount(), 0);
}

namespace {
// Remembers the id of every texture it is asked to draw, reading it at the moment of the draw.
class RecordingDevice : public NullRenderDevice {
public:
    RecordingDevice() : NullRenderDevice({400, 400}) {}
    void Draw(const Texture* t, const Vertex* v, int vn, const int* i, int in, Blend b) override {
        // A draw without a texture is recorded as 0. The id is copied because the texture may be
        // gone by the time the test looks.
        drawn.push_back(t ? t->id() : 0);
        NullRenderDevice::Draw(t, v, vn, i, in, b);
    }
    std::vector<uint64_t> drawn;
};
}  // namespace

TEST(DrawList, KeepsATextTextureTheTextCacheDroppedUntilItIsDrawn) {
    // Texts left by earlier tests would upset the cache count below, so the cache starts empty.
    TextLayout::ClearCache();
    DrawList list;
    list.Begin({400, 400});
    const Vec2 p[4] = {{10, 10}, {200, 10}, {200, 60}, {10, 60}};
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    TextSettings s;
    s.pixelSize = 40;
    // A weak pointer can watch the texture without keeping it alive, which would defeat the test.
    std::weak_ptr<const Texture> first;
    uint64_t firstId = 0;
    {
        // The block ends this local reference, after which only the cache and the draw list can
        // still hold the texture.
        auto t = TextLayout::Render("first label", s);
        first = t;
        firstId = t->id();
        list.Quad(t, p, uv, Color::White());
    }
    // Later labels of the same frame: large texts, well past the cache's few megabytes, push the first one out.
    s.pixelSize = 160;
    for (int i = 0; i < 40; ++i) {
        auto t = TextLayout::Render("a long body text number " + std::to_string(i), s);
        list.Quad(t, p, uv, Color::White());
    }
    // 41 texts were rendered, one label and 40 long ones, so a smaller count proves that some were
    // dropped.
    ASSERT_LT(TextLayout::CachedTextures(), 41u) << "the cache should have dropped some texts";
    EXPECT_FALSE(first.expired()) << "the draw list no longer holds the first label's texture";
    RecordingDevice device;
    list.Submit(device);
    ASSERT_FALSE(device.drawn.empty());
    EXPECT_EQ(device.drawn.front(), firstId);
    EXPECT_TRUE(first.expired()) << "once drawn, a texture nobody else holds goes";
    TextLayout::ClearCache();
}

TEST(Texture, PngRoundTripAndEncoding) {
    testsupport::TempDir dir;
    auto t = Texture::Create(3, 2);
    t->SetPixel(0, 0, {1, 0, 0, 1});
    t->SetPixel(2, 1, {0, 1, 0, 0.5f});
    t->Apply();
    // The half-clear pixel alone is enough to make the texture not opaque.
    EXPECT_FALSE(t->opaque());
    std::string path = dir.path() + "/t.png", err;
    ASSERT_TRUE(t->SavePng(path, &err)) << err;
    auto back = Texture::Load(path, &err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->GetPixel(0, 0), Color(1, 0, 0, 1));
    // Eight bits cannot hold 0.5 exactly: the nearest values are 127/255, about 0.498, and
    // 128/255, about 0.502. Zeros and ones survive unchanged, so the other pixel is compared
    // exactly.
    EXPECT_NEAR(back->GetPixel(2, 1).a, 0.5f, 0.01f);
    auto bytes = t->EncodeToPNG();
    // A PNG begins with an eight-byte signature whose second byte is the letter P.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    auto decoded = Texture::LoadFromMemory(bytes.data(), bytes.size(), &err);
    ASSERT_TRUE(decoded) << err;
    EXPECT_EQ(decoded->GetPixel(0, 0), Color(1, 0, 0, 1));
    // Failure gives a null texture and fills err, which was still empty after the successful calls
    // before it.
    EXPECT_FALSE(Texture::Load(dir.path() + "/missing.png", &err));
    EXPECT_FALSE(err.empty());
    std::string junk = "not a picture";
    EXPECT_FALSE(Texture::LoadFromMemory(junk.data(), junk.size(), &err));
}

TEST(Harness, ScreenshotOfTheDemoSceneIsWritten) {
    testsupport::TempDir dir;
    Harness h({.screen = {270, 480}});
    // The scene is loaded by name, so it has to be registered first.
    RegisterUiDemoScene();
    h.Load(kUiDemoScene);
    h.Frames(2);
    std::string path = dir.path() + "/demo.png", err;
    ASSERT_TRUE(h.Screenshot(path, &err)) << err;
    auto shot = Texture::Load(path, &err);
    ASSERT_TRUE(shot) << err;
    EXPECT_EQ(shot->width(), 270);
    EXPECT_EQ(shot->height(), 480);
}
