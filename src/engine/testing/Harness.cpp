// The test harness: a deterministic world and synthetic input through the same path as the platform's.
#include "engine/testing/Harness.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiLayout.h"

namespace engine {

// Sets the engine's global state (world, clock, random seed, audio, screen size, current render
// device) to known values for one test, then drives it frame by frame. The input helpers hand an
// event to Input and run a frame, so the world has reacted before the next call; they all advance
// time through Frames. Since that state is global, two harnesses alive at once would work on the
// same world.
Harness::Harness(HarnessOptions options) : options_(options) {
    World::Reset();
    Time::UseFixedStep(1.0 / 60.0);
    Time::Reset();
    Random::InitState(options_.seed);
    Audio::Open(Audio::Backend::Null);
    Camera::screenSize = options_.screen;
    Device::SetScreenSize(options_.screen);
    null_ = std::make_unique<NullRenderDevice>(options_.screen);
    device_ = null_.get();
    if (options_.softwareRenderer) {
        std::string err;
        software_ = SdlRenderDevice::CreateSoftware(static_cast<int>(options_.screen.x), static_cast<int>(options_.screen.y), &err);
        // The null device made above stays in use if this creation fails, so the test still runs,
        // but without pixels.
        if (software_) device_ = software_.get();
        else Log::Error("Harness: no software renderer -> " + err);
    }
    RenderDevice::SetCurrent(device_);
    // The hook captures this, so it must not outlive the harness; the destructor clears it first.
    World::Get().SetRenderHook([this] { Renderer::RenderFrame(*device_); });
}

Harness::~Harness() {
    World::Get().SetRenderHook(nullptr);
    World::Reset();
    // Another device may have been made current since; only this harness's own pointer is cleared,
    // before the devices are destroyed with the members.
    if (RenderDevice::Current() == device_) RenderDevice::SetCurrent(nullptr);
    Audio::Close();
}

RenderDevice& Harness::Device() { return *device_; }

void Harness::Build(const std::function<void(Scene&)>& builder, const std::string& name) {
    Scenes::Register(name, builder);
    Load(name);
}

void Harness::Load(const std::string& sceneName) {
    Scenes::Load(sceneName);
    // The scene is built at the end of the first frame; the second starts and draws it.
    Frames(2);
}

void Harness::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        // Restored before each frame, so a size changed by a test or by scene code does not carry
        // over.
        Camera::screenSize = options_.screen;
        World::Get().Frame();
    }
}

// The 1e-9 absorbs rounding noise: 0.5 s is 30 steps of 1/60 s, and a quotient a hair above 30
// must not become 31. A time of 0.51 s is 30.6 steps and runs 31.
void Harness::Seconds(double t) { Frames(static_cast<int>(std::ceil(t / Time::FixedStep() - 1e-9))); }

bool Harness::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Frames(1);
    }
    // Checks once more after the last frame; with maxFrames 0 this is the only check and no frame
    // runs.
    return condition();
}

void Harness::Press(Vec2 p, int finger) {
    Input::FingerDown(finger, p);
    Frames(1);
}
void Harness::MoveTo(Vec2 p, int finger) {
    Input::FingerMove(finger, p);
    Frames(1);
}
void Harness::Release(Vec2 p, int finger) {
    Input::FingerUp(finger, p);
    Frames(1);
}
void Harness::Tap(Vec2 p, int finger) {
    Press(p, finger);
    Release(p, finger);
}
void Harness::Drag(Vec2 from, Vec2 to, int steps, int finger) {
    Press(from, finger);
    steps = std::max(1, steps);
    // Starts at 1 because Press already covered the start point, and ends exactly on the target.
    // From x 0 to 100 in 10 steps it visits 10, 20, ... 100, which makes 12 frames with press and
    // release.
    for (int i = 1; i <= steps; ++i) MoveTo(Vec2::Lerp(from, to, static_cast<float>(i) / steps), finger);
    Release(to, finger);
}
void Harness::Hold(Vec2 p, double seconds, int finger) {
    // Down for exactly the time: the release frame is the one that completes it.
    Press(p, finger);
    // For 0.5 s this runs 29 frames, so the release frame comes 30 steps after the press frame. A
    // time of 0 gives -1, raised to 0, and the hold becomes a tap.
    Frames(std::max(0, static_cast<int>(std::ceil(seconds / Time::FixedStep() - 1e-9)) - 1));
    Release(p, finger);
}
void Harness::Drag2(Vec2 a0, Vec2 a1, Vec2 b0, Vec2 b1, int steps) {
    Input::FingerDown(0, a0);
    // Both fingers go down before the frame runs, so one frame sees them together; the moves and
    // releases below are paired the same way.
    Input::FingerDown(1, b0);
    Frames(1);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        Input::FingerMove(0, Vec2::Lerp(a0, a1, t));
        Input::FingerMove(1, Vec2::Lerp(b0, b1, t));
        Frames(1);
    }
    Input::FingerUp(0, a1);
    Input::FingerUp(1, b1);
    Frames(1);
}
void Harness::Back() {
    Input::BackKey();
    Frames(1);
}
void Harness::Type(const std::string& utf8) {
    Input::Text(utf8);
    Frames(1);
}

Object* Harness::Find(const std::string& name) const { return Scenes::Find(name); }

Vec2 Harness::ScreenPointOf(const Object* obj) const {
    if (!obj) return {};
    UiSpace s;
    if (UiLayout::Resolve(obj, s)) return UiLayout::ScreenCenter(obj);
    if (Camera::main) return Camera::main->WorldToScreenPoint(obj->transform.Position());
    return {};
}

bool Harness::TapObject(const std::string& name) {
    Object* o = Find(name);
    // Without this check ScreenPointOf(nullptr) would return a default point and the tap would
    // land there.
    if (!o) return false;
    Tap(ScreenPointOf(o));
    return true;
}

bool Harness::Screenshot(const std::string& path, std::string* error) {
    // Made on first use and kept for later screenshots. device_ is not changed, so ordinary frames
    // still go to the device chosen in the constructor.
    if (!software_) {
        software_ = SdlRenderDevice::CreateSoftware(static_cast<int>(options_.screen.x), static_cast<int>(options_.screen.y), error);
        if (!software_) return false;
    }
    // Draws directly instead of running a world frame, so taking a screenshot does not advance the
    // test.
    Renderer::RenderFrame(*software_);
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    if (!software_->ReadPixels({0, 0, options_.screen.x, options_.screen.y}, rgb, w, h)) {
        if (error) *error = "screen read failed";
        return false;
    }
    return Texture::Create(w, h, PixelFormat::RGB24, rgb.data())->SavePng(path, error);
}

}  // namespace engine
