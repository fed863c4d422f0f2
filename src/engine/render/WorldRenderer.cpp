// Registry of active world renderers.
#include "engine/render/WorldRenderer.h"

#include <algorithm>

namespace engine {
namespace {
// Keeps the list of enabled renderers: OnEnable appends the object and OnDisable erases it, so
// All() gives raw pointers in the order of enabling, not sorted for drawing.
std::vector<WorldRenderer*>& Registry() {
    static std::vector<WorldRenderer*> r;
    return r;
}
uint64_t g_serial = 0;
}  // namespace

WorldRenderer::WorldRenderer() : serial_(++g_serial) {}
const std::vector<WorldRenderer*>& WorldRenderer::All() { return Registry(); }
void WorldRenderer::OnEnable() { Registry().push_back(this); }
void WorldRenderer::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

}  // namespace engine
