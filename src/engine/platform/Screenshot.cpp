// Screen reads through the current render device.
#include "engine/platform/Screenshot.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

// Copies pixels of the current render device into a new RGB24 texture. CaptureScreen asks Capture
// for the device's whole size, and SavePng writes that texture out. Failure travels between them
// as a null texture.
std::shared_ptr<Texture> Screenshot::Capture(const Rect& r) {
    RenderDevice* d = RenderDevice::Current();
    if (!d) {
        Log::Error("Screenshot -> no render device");
        return nullptr;
    }
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    if (!d->ReadPixels(r, rgb, w, h)) {
        Log::Error("Screenshot -> screen read failed");
        return nullptr;
    }
    return Texture::Create(w, h, PixelFormat::RGB24, rgb.data());
}

std::shared_ptr<Texture> Screenshot::CaptureScreen() {
    RenderDevice* d = RenderDevice::Current();
    if (!d) return nullptr;
    Vec2 s = d->Size();
    return Capture({0, 0, s.x, s.y});
}

bool Screenshot::SavePng(const std::string& path, std::string* error) {
    auto t = CaptureScreen();
    if (!t) {
        // CaptureScreen gives null both without a device and after a failed read; the log tells a
        // failed read apart.
        if (error) *error = "nothing to capture";
        return false;
    }
    return t->SavePng(path, error);
}

}  // namespace engine
