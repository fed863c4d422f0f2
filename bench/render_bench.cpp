// One frame at 1080x1920 with the software renderer: 100 sprites, 400 lines and 60 interface elements with text.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/render/BuiltinSprites.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// Everything here derives from the loop index, with no random input, so both benchmarks below draw
// the same scene and their times can be compared.
void BuildBusyScene(Scene&) {
    Object* cam = Object::Create("Camera");
    cam->AddComponent<Camera>()->orthographicSize = 9.6f;
    for (int i = 0; i < 100; ++i) {
        Object* o = Object::Create("Sprite");
        // Ten columns by ten rows; i / 10 is an integer division that gives the row. Sprite 37
        // lands at x = -4.5 + 7 = 2.5, y = -8 + 3 * 1.6 = -3.2.
        o->transform.localPosition = {-4.5f + (i % 10), -8 + (i / 10) * 1.6f, 0};
        o->transform.localRotationZ = i * 7.f;
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = i % 2 ? BuiltinSprites::Circle() : BuiltinSprites::White();
        // Every third sprite is translucent, so the frame mixes blended and opaque drawing.
        r->color = Color(0.3f + (i % 7) * 0.1f, 0.5f, 0.8f, i % 3 ? 1.f : 0.7f);
        // Orders cycle through 0 to 4 while the sprite image alternates, so creation order is
        // neither sorting order nor grouped by image.
        r->sortingOrder = i % 5;
    }
    for (int i = 0; i < 400; ++i) {
        auto* l = Object::Create("Line")->AddComponent<LineRenderer>();
        float y = -9 + (i % 40) * 0.45f, x = -5 + (i / 40);
        l->positions = {{x, y, 0}, {x + 0.9f, y + 0.1f, 0}};
        l->SetWidth(0.05f);
        l->colorGradient = Gradient(Color::White(), Color(1, 0.8f, 0.2f, 0.5f));
        // Above the sprites' highest order, 4, so the lines sort after all of them.
        l->sortingOrder = 6;
    }
    Object* canvas = Object::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    for (int i = 0; i < 30; ++i) {
        Object* panel = Object::CreateUI("Panel", canvas);
        // Three columns and ten rows; the steps of 270 and 170 leave gaps of 20 around 250x150
        // panels. Panel 7 sits at x = 0, y = -460.
        panel->rect->anchoredPosition = {-270.f + (i % 3) * 270, -800.f + (i / 3) * 170};
        panel->rect->sizeDelta = {250, 150};
        auto* img = panel->AddComponent<Image>();
        img->sprite = BuiltinSprites::RoundedRect(24);
        img->type = Image::Type::Sliced;
        Object* label = Object::CreateUI("Label", panel);
        label->rect->Stretch(8, 8, 8, 8);
        auto* t = label->AddComponent<Text>();
        // The number makes each label's string different, so no two labels share a whole text.
        t->text = "Picture " + std::to_string(i + 1);
        t->fontSize = 40;
        t->alignment = TextAnchor::MiddleCenter;
        t->color = Color::Black();
    }
}
}  // namespace

static void BM_FrameSoftware1080x1920(benchmark::State& state) {
    Harness h({.screen = {1080, 1920}});
    h.Build(BuildBusyScene, "busy");
    // The harness supplies the world; the pixels go to this separate software device, made the
    // same size as the harness screen.
    auto device = SdlRenderDevice::CreateSoftware(1080, 1920);
    Renderer::RenderFrame(*device);  // text rasterised once, then cached
    for (auto _ : state) {
        // Resetting in each iteration makes the drawCalls counter below that of one frame, not a
        // sum over the run.
        device->ResetStats();
        Renderer::RenderFrame(*device);
        benchmark::DoNotOptimize(device->drawCalls);
    }
    state.counters["drawCalls"] = device->drawCalls;
    state.counters["items"] = Renderer::LastFrame().submitted;
}
BENCHMARK(BM_FrameSoftware1080x1920)->Unit(benchmark::kMillisecond);

static void BM_FrameNullBackend(benchmark::State& state) {
    Harness h({.screen = {1080, 1920}});
    h.Build(BuildBusyScene, "busy");
    // Sends the same scene to the harness's own device, so the gap to the software benchmark shows
    // roughly what producing pixels costs.
    for (auto _ : state) Renderer::RenderFrame(h.Device());
}
BENCHMARK(BM_FrameNullBackend)->Unit(benchmark::kMicrosecond);
