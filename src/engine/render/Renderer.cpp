// Frame rendering: world then interface.
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/input/Camera.h"
#include "engine/render/FocusOverlay.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {
// Builds a frame into one draw list that lives as long as the program, then sends it to a device
// whole or by areas. Build fills the list with the sorted world, then the canvases, then the focus
// outlines. The drawing calls only read that list, so Build must come first, and one build can be
// drawn more than once.
DrawList& List() {
    static auto* l = new DrawList();
    return *l;
}

void DrawUi(UiDrawContext& ctx, const Object& obj, const UiSpace& space) {
    // Alpha multiplies down the tree, so a group at 0.5 inside another at 0.5 draws at 0.25. It is
    // put back on each return so siblings are unaffected.
    float saved = ctx.alpha;
    if (auto* g = obj.GetComponent<CanvasGroup>(); g && g->enabled()) ctx.alpha *= g->alpha;
    if (ctx.alpha <= 0) {
        ctx.alpha = saved;
        return;
    }
    // An object's own graphics go in before its mask is pushed, so the mask clips its children but
    // not itself.
    for (auto& c : obj.Components())
        if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->enabled()) gr->Draw(ctx, space);
    auto* mask = obj.GetComponent<RectMask2D>();
    bool clip = mask && mask->enabled();
    if (clip) {
        Rect lr = space.LocalRect();
        Vec2 a = space.toScreen.Apply({lr.x, lr.y}), b = space.toScreen.Apply({lr.xMax(), lr.yMax()});
        // A mirrored transform can swap the corners, hence the minimum and the absolute size.
        ctx.list.PushClip({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
    }
    for (Object* ch : obj.Children())
        if (ch->ActiveSelf() && !ch->IsDestroyed()) DrawUi(ctx, *ch, UiLayout::Child(space, *ch));
    if (clip) ctx.list.PopClip();
    ctx.alpha = saved;
}
}  // namespace

const DrawList& Renderer::LastFrame() { return List(); }

void Renderer::RenderFrame(RenderDevice& device) {
    Build(device.Size(), device.DrawsPixels());
    Draw(device);
}

void Renderer::Build(Vec2 screen, bool drawsPixels) {
    Camera::screenSize = screen;
    DrawList& list = List();
    list.Begin(screen);
    Camera* cam = Camera::main;
    // A camera that is present but inactive still sets the background, though no world is drawn.
    list.background = cam ? cam->backgroundColor : Color::Black();

    if (cam && cam->IsActiveAndEnabled()) {
        std::vector<WorldRenderer*> world = WorldRenderer::All();
        // Lower sortingOrder goes first, then larger z; the serial settles ties so that equal
        // renderers do not swap places between frames.
        std::stable_sort(world.begin(), world.end(), [](WorldRenderer* a, WorldRenderer* b) {
            if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
            float za = a->transform().Position().z, zb = b->transform().Position().z;
            if (za != zb) return za > zb;  // farther first
            return a->serial() < b->serial();
        });
        for (WorldRenderer* r : world) {
            list.SetAmbient(r->ambient);
            r->Draw(list, *cam);
        }
        // Otherwise the interface would count as scenery whenever the last world renderer did.
        list.SetAmbient(false);
    }

    UiDrawContext ctx{list, drawsPixels, 1.f};
    for (Canvas* c : Canvas::Sorted()) DrawUi(ctx, *c->gameObject(), UiLayout::Root(*c, screen));
    // This uses up the pending outlines, so a second Build shows none unless they are added again.
    FocusOverlay::DrawAndClear(list);
}

void Renderer::DrawWithin(RenderDevice& device, const std::vector<Rect>& areas) {
    // All areas are cleared in one call before any drawing; an item crossing two areas is then
    // submitted for both.
    device.ClearWithin(List().background, areas.data(), static_cast<int>(areas.size()));
    for (const Rect& a : areas) List().SubmitWithin(device, a);
}

void Renderer::Draw(RenderDevice& device) {
    device.Clear(List().background);
    List().Submit(device);
}

}  // namespace engine
