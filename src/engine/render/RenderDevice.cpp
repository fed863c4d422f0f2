// The current device and the list of live devices that cache textures.
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
RenderDevice* g_current = nullptr;
std::vector<RenderDevice*>& Devices() {
    // Never destroyed: textures held by statics may go after every other static.
    static auto* d = new std::vector<RenderDevice*>();
    return *d;
}
}  // namespace

RenderDevice::RenderDevice() { Devices().push_back(this); }

RenderDevice::~RenderDevice() {
    auto& d = Devices();
    d.erase(std::remove(d.begin(), d.end(), this), d.end());
    if (g_current == this) g_current = nullptr;
}

RenderDevice* RenderDevice::Current() { return g_current; }
void RenderDevice::SetCurrent(RenderDevice* device) { g_current = device; }

void RenderDevice::TextureDestroyed(uint64_t id) {
    for (RenderDevice* d : Devices()) d->ForgetTexture(id);
}

bool NullRenderDevice::ReadPixels(const Rect& r, std::vector<uint8_t>& rgb, int& width, int& height) {
    width = std::max(0, static_cast<int>(std::lround(r.width)));
    height = std::max(0, static_cast<int>(std::lround(r.height)));
    rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    return width > 0 && height > 0;
}

}  // namespace engine
