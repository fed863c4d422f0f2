// Culling and batching of the frame's draws.
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Texture.h"

namespace engine {
namespace {
// Collects a frame's triangles in shared vertex and index arrays, with an item per draw that
// records its ranges, texture, blend and clip, and later hands them to the device in the order
// they were added. Begin empties the lists; quads and meshes outside the screen or the current
// clip are dropped before anything is stored. The stored items can then be hashed to compare
// frames, or redrawn within one area. Submit belongs last, because it releases the textures the
// items hold.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.f + 0.5f); }
// A fast 64-bit mix (not for security): one multiply-xorshift round per word.
struct Hasher {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    void Add(uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
    }
    void AddBytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            std::memcpy(&w, b + i, 8);
            Add(w);
        }
        // The last 0 to 7 bytes, padded with zeros. Mixing in the length keeps {1} and {1, 0}
        // apart, whose padded tails are equal.
        uint64_t tail = 0;
        std::memcpy(&tail, b + i, n - i);
        Add(tail ^ (static_cast<uint64_t>(n) << 56));
    }
};

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give a zero width or height, never a negative one; callers test
    // for that.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}
}  // namespace

Vertex DrawList::MakeVertex(Vec2 p, Color c, Vec2 uv) {
    Vertex v;
    v.position = p;
    // Clamped, then rounded to nearest: 0.5 becomes 128 and anything above 1 becomes 255.
    v.r = ToByte(c.r);
    v.g = ToByte(c.g);
    v.b = ToByte(c.b);
    v.a = ToByte(c.a);
    v.uv = uv;
    return v;
}

void DrawList::Begin(Vec2 screenSize) {
    screen_ = screenSize;
    // Clearing keeps the vectors' capacity, so a frame of similar size needs no new allocations.
    // The background is left as it was.
    vertices_.clear();
    indices_.clear();
    items_.clear();
    clips_.clear();
    clipStack_.clear();
    culled = submitted = 0;
    ambient_ = false;
}

void DrawList::PushClip(const Rect& r) {
    // Narrowed by the enclosing clip at push time, so the top of the stack alone is the whole
    // clip.
    Rect c = clipStack_.empty() ? r : Intersect(clips_[clipStack_.back()], r);
    clips_.push_back(c);
    // The stack holds indices into clips_, which only grows until the next Begin: items still
    // refer to their rectangle after it is popped.
    clipStack_.push_back(static_cast<int>(clips_.size()) - 1);
}

void DrawList::PopClip() {
    // A pop without a matching push does nothing.
    if (!clipStack_.empty()) clipStack_.pop_back();
}

bool DrawList::Visible(const Rect& b) const {
    Rect area{0, 0, screen_.x, screen_.y};
    if (!clipStack_.empty()) area = Intersect(area, clips_[clipStack_.back()]);
    // Touching edges do not count as visible. The size tests are needed because an empty clip
    // lying inside the bounds would pass the other four comparisons.
    return b.xMax() > area.x && b.x < area.xMax() && b.yMax() > area.y && b.y < area.yMax() && area.width > 0 &&
           area.height > 0;
}

// Call after the vertices and indices are appended: the item's counts are the array sizes less v0
// and i0. Clip -1 means none.
void DrawList::Add(const std::shared_ptr<const Texture>& texture, int v0, int i0, const Rect& bounds, bool opaque, bool axisAligned) {
    int clip = clipStack_.empty() ? -1 : clipStack_.back();
    // Half a pixel of slack at each edge: on a 1280 wide screen, a quad from 0.4 to 1279.6 still
    // covers it. A clipped item never counts, since the clip could leave part of the screen bare.
    bool covers = opaque && axisAligned && clip < 0 && bounds.x <= 0.5f && bounds.y <= 0.5f &&
                  bounds.xMax() >= screen_.x - 0.5f && bounds.yMax() >= screen_.y - 0.5f;
    items_.push_back({texture, v0, static_cast<int>(vertices_.size()) - v0, i0, static_cast<int>(indices_.size()) - i0,
                      opaque ? Blend::None : Blend::Alpha, clip, covers, ambient_, bounds});
}

void DrawList::Quad(const std::shared_ptr<const Texture>& texture, const Vec2 p[4], const Vec2 uv[4], Color color) {
    Color c[4] = {color, color, color, color};
    Quad(texture, p, uv, c);
}

void DrawList::Quad(const std::shared_ptr<const Texture>& texture, const Vec2 p[4], const Vec2 uv[4],
                    const Color colors[4]) {
    // One visible corner keeps the quad, as alpha is blended between corners. An alpha of 0.999
    // already rounds to byte 255, so it counts as opaque.
    bool anyVisible = false, allOpaque = true;
    for (int i = 0; i < 4; ++i) {
        anyVisible = anyVisible || colors[i].a > 0.002f;
        allOpaque = allOpaque && colors[i].a >= 0.999f;
    }
    float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    Rect bounds{x0, y0, x1 - x0, y1 - y0};
    if (!anyVisible || !Visible(bounds)) {
        culled++;
        return;
    }
    bool opaque = allOpaque && (!texture || texture->opaque());
    // Only when the texture coordinates form an upright rectangle does a block of texels describe
    // what the quad samples. Flipped coordinates qualify too, hence the min and max below.
    if (texture && !texture->opaque() && uv[0].x == uv[3].x && uv[1].x == uv[2].x && uv[0].y == uv[1].y &&
        uv[2].y == uv[3].y) {
        // The clear middle of a frame costs as much to blend as anything else; an opaque middle needs no blending.
        float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
        // Rounded outwards to take in partly touched texels: u from 0.1 to 0.4 on a width of 64
        // asks for columns 6 to 26.
        Coverage cov = texture->RegionCoverage(
            static_cast<int>(std::floor(std::min(uv[0].x, uv[1].x) * w)), static_cast<int>(std::floor(std::min(uv[0].y, uv[2].y) * h)),
            static_cast<int>(std::ceil(std::max(uv[0].x, uv[1].x) * w)), static_cast<int>(std::ceil(std::max(uv[0].y, uv[2].y) * h)));
        if (cov == Coverage::Transparent) {
            culled++;
            return;
        }
        opaque = allOpaque && cov == Coverage::Opaque;
    }
    // Bounds alone cannot prove that the screen is covered: a rotated quad's box may span it while
    // its corners stay bare.
    bool axis = (p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x);
    int v0 = static_cast<int>(vertices_.size()), i0 = static_cast<int>(indices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back(MakeVertex(p[i], colors[i], uv[i]));
    // Two triangles sharing the diagonal from corner 0 to 2. Stored indices count from the start
    // of the whole vertex array.
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(v0 + k);
    Add(texture, v0, i0, bounds, opaque, axis);
}

void DrawList::Mesh(const std::shared_ptr<const Texture>& texture, const Vertex* v, int vn, const int* idx, int in, bool opaque) {
    if (vn <= 0 || in <= 0) return;
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < vn; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    if (!Visible({x0, y0, x1 - x0, y1 - y0})) {
        culled++;
        return;
    }
    int v0 = static_cast<int>(vertices_.size()), i0 = static_cast<int>(indices_.size());
    vertices_.insert(vertices_.end(), v, v + vn);
    for (int i = 0; i < in; ++i) indices_.push_back(v0 + idx[i]);
    // Passed as not axis-aligned, so a mesh never hides what lies under it, whatever its bounds.
    Add(texture, v0, i0, {x0, y0, x1 - x0, y1 - y0}, opaque && (!texture || texture->opaque()), false);
}

// Gives two hashes: one without the ambient items, one with everything. If only the second differs
// between frames, only ambient content changed.
DrawList::Fingerprint DrawList::Fingerprints() const {
    Hasher scene, all;
    for (Hasher* h : {&scene, &all}) {
        h->AddBytes(&screen_, sizeof(screen_));
        h->AddBytes(&background, sizeof(background));
    }
    all.Add(items_.size());
    // The scene's count leaves scenery out: a flake coming into view is an ambient change, not a new scene.
    size_t sceneItems = 0;
    for (const Item& it : items_) sceneItems += it.ambient ? 0 : 1;
    scene.Add(sceneItems);
    for (const Item& it : items_) {
        Hasher item;
        // A texture's id and version say what its pixels are; its address may be reused by another.
        item.Add(it.texture ? it.texture->id() : 0);
        item.Add(it.texture ? it.texture->version() : 0);
        item.Add((static_cast<uint64_t>(it.blend) << 1) | (it.coversScreen ? 1 : 0));
        // The rectangle itself is hashed, not its index, which shifts when other clips are pushed
        // earlier in the frame.
        if (it.clip >= 0) item.AddBytes(&clips_[static_cast<size_t>(it.clip)], sizeof(Rect));
        item.AddBytes(&vertices_[static_cast<size_t>(it.v0)], sizeof(Vertex) * static_cast<size_t>(it.vn));
        // Taken relative to the item's first vertex, so a quad stored at vertex 40 still hashes 0,
        // 1, 2, 0, 2, 3 and does not change when earlier items come or go.
        for (int n = 0; n < it.in; ++n) item.Add(static_cast<uint64_t>(indices_[static_cast<size_t>(it.i0 + n)] - it.v0));
        all.Add(item.h);
        if (!it.ambient) scene.Add(item.h);
    }
    return {scene.h, all.h};
}

size_t DrawList::FirstShown() const {
    // Nothing under the last opaque full-screen quad can show.
    for (size_t i = items_.size(); i-- > 0;)
        if (items_[i].coversScreen) return i;
    // Also the answer for an empty list; the callers' loops then end at once.
    return 0;
}

void DrawList::AmbientBounds(std::vector<Rect>& out) const {
    out.clear();
    const Rect screen{0, 0, screen_.x, screen_.y};
    for (size_t i = FirstShown(); i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (!it.ambient) continue;
        // Cut to what can show, so an ambient item wholly off the screen or outside its clip adds
        // no rectangle.
        Rect r = Intersect(it.bounds, it.clip >= 0 ? Intersect(screen, clips_[static_cast<size_t>(it.clip)]) : screen);
        if (r.width > 0 && r.height > 0) out.push_back(r);
    }
}

// Draws item by item without batching and keeps the textures, so it can be called for several
// areas in turn. An item that meets two areas is counted twice in submitted.
void DrawList::SubmitWithin(RenderDevice& device, const Rect& area) {
    std::vector<int> idx;
    for (size_t i = FirstShown(); i < items_.size(); ++i) {
        const Item& it = items_[i];
        Rect clip = it.clip >= 0 ? Intersect(area, clips_[static_cast<size_t>(it.clip)]) : area;
        clip = Intersect(clip, it.bounds);
        if (clip.width <= 0 || clip.height <= 0) continue;
        // Clipped to the area, not just to the item: an item's anti-aliased edge may reach past its bounds.
        Rect drawClip = it.clip >= 0 ? Intersect(area, clips_[static_cast<size_t>(it.clip)]) : area;
        device.SetClip(&drawClip);
        idx.clear();
        // The device is given a pointer to the item's first vertex, so the indices must start from
        // zero there.
        for (int n = 0; n < it.in; ++n) idx.push_back(indices_[static_cast<size_t>(it.i0 + n)] - it.v0);
        device.Draw(it.texture.get(), &vertices_[static_cast<size_t>(it.v0)], it.vn, idx.data(), static_cast<int>(idx.size()),
                    it.blend);
        submitted++;
    }
    device.SetClip(nullptr);
}

void DrawList::Submit(RenderDevice& device) {
    size_t start = FirstShown();
    culled += static_cast<int>(start);

    std::vector<int> batch;
    // Neither -1 (no clip) nor a valid index, so the first batch always sets the device's clip.
    int currentClip = -2;
    size_t i = start;
    while (i < items_.size()) {
        const Item& first = items_[i];
        size_t j = i + 1;
        // Only neighbours in the list are joined, which preserves the drawing order. Their
        // vertices must also be contiguous, because the batch is passed as one slice.
        while (j < items_.size() && items_[j].texture == first.texture && items_[j].blend == first.blend &&
               items_[j].clip == first.clip && items_[j].v0 == items_[j - 1].v0 + items_[j - 1].vn)
            ++j;
        if (first.clip != currentClip) {
            device.SetClip(first.clip < 0 ? nullptr : &clips_[first.clip]);
            currentClip = first.clip;
        }
        const Item& last = items_[j - 1];
        // Three quads starting at vertices 8, 12 and 16 give 16 + 4 - 8 = 12 vertices.
        int vn = last.v0 + last.vn - first.v0;
        batch.clear();
        for (size_t k = i; k < j; ++k)
            for (int n = 0; n < items_[k].in; ++n) batch.push_back(indices_[items_[k].i0 + n] - first.v0);
        device.Draw(first.texture.get(), &vertices_[first.v0], vn, batch.data(), static_cast<int>(batch.size()), first.blend);
        submitted += static_cast<int>(j - i);
        i = j;
    }
    // Leaves the device unclipped for whatever draws next.
    if (currentClip >= 0) device.SetClip(nullptr);
    // Drawn: what the caches dropped during the frame may go now rather than a frame later.
    for (Item& item : items_) item.texture.reset();
}

}  // namespace engine
