// One frame's draws in order: culls what lies off screen or under a full-screen opaque quad, merges runs
// that share a texture, blend and clip into single device calls. Every item holds its texture until it is
// submitted, so a cache that drops a texture while the frame is being built (text, atlases) never frees one still
// to be drawn.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

class DrawList {
public:
    void Begin(Vec2 screenSize);
    // Clip rectangles nest by intersection (screen pixels).
    void PushClip(const Rect& screenRect);
    void PopClip();
    // Corners counter-clockwise from lower-left, screen pixels; uv from the texture's top-left.
    void Quad(const std::shared_ptr<const Texture>& texture, const Vec2 corners[4], const Vec2 uvs[4], Color color);
    // Per-corner colours (line gradients).
    void Quad(const std::shared_ptr<const Texture>& texture, const Vec2 corners[4], const Vec2 uvs[4],
              const Color colors[4]);
    // A triangle list; opaque says it may be drawn without blending.
    void Mesh(const std::shared_ptr<const Texture>& texture, const Vertex* vertices, int vertexCount,
              const int* indices, int indexCount, bool opaque);
    void Submit(RenderDevice& device);
    // Sends only what lies inside area, clipped to it (a frame redrawn in parts; the device was cleared there).
    void SubmitWithin(RenderDevice& device, const Rect& area);
    // Screen bounds of the scenery draws, clipped to the screen.
    void AmbientBounds(std::vector<Rect>& out) const;
    // Draws added from here on belong to scenery (see WorldRenderer::ambient).
    void SetAmbient(bool ambient) { ambient_ = ambient; }

    // Fingerprints of what the list would put on screen: of the draws that are not scenery, and of all of them.
    // Equal fingerprints from one frame to the next mean the frame would look the same.
    struct Fingerprint {
        uint64_t scene = 0, all = 0;
        bool operator==(const Fingerprint&) const = default;
    };
    Fingerprint Fingerprints() const;

    int ItemCount() const { return static_cast<int>(items_.size()); }
    Color background = Color::Black();  // what the device is cleared to first
    int culled = 0;    // items never sent: off screen, clipped away, invisible or covered
    int submitted = 0; // items sent

    static Vertex MakeVertex(Vec2 p, Color c, Vec2 uv);

private:
    struct Item {
        std::shared_ptr<const Texture> texture;
        int v0, vn, i0, in;
        Blend blend;
        int clip;  // index into clips_, -1 for none
        bool coversScreen;
        bool ambient;
        Rect bounds;
    };
    size_t FirstShown() const;
    bool Visible(const Rect& bounds) const;
    void Add(const std::shared_ptr<const Texture>& texture, int v0, int i0, const Rect& bounds, bool opaque, bool axisAligned);
    Vec2 screen_;
    bool ambient_ = false;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Item> items_;
    std::vector<Rect> clips_;
    std::vector<int> clipStack_;
};

}  // namespace engine
