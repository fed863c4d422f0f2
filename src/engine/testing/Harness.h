// Drives the engine in tests: a fresh world on a fixed 1/60 s clock, frames or seconds, taps, drags, holds and
// releases with one or two fingers, the back key, finding objects, and screenshots from the software renderer.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

class RenderDevice;
class NullRenderDevice;
class SdlRenderDevice;

struct HarnessOptions {
    Vec2 screen{1080, 1920};
    uint64_t seed = 12345;
    // Draw every frame with the software renderer (screen reads inside a frame see real pixels).
    bool softwareRenderer = false;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Registers the builder under a name, loads it and runs the frame that builds it and the one that starts it.
    void Build(const std::function<void(Scene&)>& builder, const std::string& name = "test");
    // Loads a registered scene; runs the frame that builds it and the one that starts and draws it.
    void Load(const std::string& sceneName);

    void Frames(int n);
    // Whole frames covering the time (rounded up).
    void Seconds(double t);
    // Runs frames until the condition holds or the limit passes; true when it held.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600);

    // Finger input at screen pixels (lower-left origin, y up). Each call runs the frames it needs.
    void Tap(Vec2 screen, int finger = 0);
    void Press(Vec2 screen, int finger = 0);
    void MoveTo(Vec2 screen, int finger = 0);
    void Release(Vec2 screen, int finger = 0);
    // Press, move in steps (one frame each), release.
    void Drag(Vec2 from, Vec2 to, int steps = 10, int finger = 0);
    // Press, stay for the time, release.
    void Hold(Vec2 screen, double seconds, int finger = 0);
    // Two fingers moving at once.
    void Drag2(Vec2 from0, Vec2 to0, Vec2 from1, Vec2 to1, int steps = 10);
    void Back();
    void Type(const std::string& utf8);

    // An active object by name in the loaded scenes.
    Object* Find(const std::string& name) const;
    template <class T>
    T* FindComponent(const std::string& name) const {
        Object* o = Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // The centre of an object on screen: its interface rectangle, or its world position through the camera.
    Vec2 ScreenPointOf(const Object* obj) const;
    // Taps the centre of a named object; false when there is none.
    bool TapObject(const std::string& name);

    // Draws the current state with the software renderer and writes a PNG.
    bool Screenshot(const std::string& path, std::string* error = nullptr);
    RenderDevice& Device();
    Vec2 screen() const { return options_.screen; }

private:
    HarnessOptions options_;
    std::unique_ptr<NullRenderDevice> null_;
    std::unique_ptr<SdlRenderDevice> software_;
    RenderDevice* device_ = nullptr;
};

}  // namespace engine
