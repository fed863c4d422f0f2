// The SDL_Renderer backend: a window's renderer, or a software renderer over a surface (headless, screenshots).
// On a software renderer, axis-aligned quads become plain blits of textures cut, scaled and tinted to their exact
// screen size ahead (kept while they are drawn), since SDL's scaled, tinted and blended copies and its triangles
// go through slow per-pixel paths and temporary surfaces.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlRenderDevice : public RenderDevice {
public:
    // Draws with a renderer it does not own (the application's window renderer).
    explicit SdlRenderDevice(SDL_Renderer* renderer);
    // A software renderer drawing into its own RGB surface; null (with error set) when SDL cannot make one.
    static std::unique_ptr<SdlRenderDevice> CreateSoftware(int width, int height, std::string* error = nullptr);
    ~SdlRenderDevice() override;

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }
    // Software devices only: a new surface of the size (the window was resized).
    bool Resize(int width, int height);

    Vec2 Size() const override;
    void Clear(Color c) override;
    void ClearWithin(Color c, const Rect* areas, int count) override;
    void SetClip(const Rect* screenRect) override;
    void Draw(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
              Blend blend) override;
    bool ReadPixels(const Rect& screenRect, std::vector<uint8_t>& rgb, int& width, int& height) override;
    void Present() override;

    // Draws the frame in this part of the renderer's output only (pixels from the top-left), the rest filled with
    // the backdrop colour at each clear; Size() and screen reads are then the area's. w <= 0 draws on all of it.
    void SetDrawArea(int x, int y, int w, int h, Color backdrop);
    bool HasDrawArea() const { return area_.w > 0; }

    bool software() const { return software_; }
    // Prepared blits kept, and their pixel bytes (software renderers only).
    size_t PreparedCount() const { return prepared_.size(); }
    size_t PreparedBytes() const { return preparedBytes_; }

protected:
    void ForgetTexture(uint64_t textureId) override;

private:
    SdlRenderDevice() = default;
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
    } area_;
    Color backdrop_{0, 0, 0, 1};
    SDL_Texture* Upload(const Texture* texture);
    void DetectSoftware();
    // One quad as a blit or a filled rectangle; false when it is not an axis-aligned, evenly coloured one.
    bool DrawRectQuad(const Texture* texture, const Vertex* quad, Blend blend);
    void FlushPending(const Texture* texture, Blend blend);
    // The region cut to w x h and tinted, as an SDL texture; null when this frame's budget is spent.
    SDL_Texture* Prepared(const Texture* texture, float sx0, float sy0, float sx1, float sy1, int w, int h, bool flipX,
                          bool flipY, const uint8_t tint[4], bool opaque, Blend blend);
    void ForgetPrepared();
    // A frame's bookkeeping: its number, its budget, prepared blits and copies unused lately dropped.
    void StartFrame();
    struct Cached {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        uint64_t lastFrame = 0;
    };
    struct PreparedKey {
        uint64_t id;
        uint32_t version;
        float sx0, sy0, sx1, sy1;
        int w, h;
        uint32_t tint;
        uint8_t flags;
        bool operator==(const PreparedKey&) const = default;
    };
    struct PreparedHash {
        size_t operator()(const PreparedKey& k) const;
    };
    struct PreparedBlit {
        SDL_Texture* texture = nullptr;
        uint64_t lastFrame = 0;
        size_t bytes = 0;
    };
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool owns_ = false;
    bool software_ = false;
    float height_ = 0;  // output height, for the y flip
    std::unordered_map<uint64_t, Cached> cache_;
    std::unordered_map<PreparedKey, PreparedBlit, PreparedHash> prepared_;
    size_t preparedBytes_ = 0;
    uint64_t frame_ = 0;
    int64_t prepareBudget_ = 0;  // source and result pixels that may still be prepared this frame
    std::vector<Vertex> pending_;  // triangles that are not rectangles, drawn together
    std::vector<int> pendingIndices_;
    std::vector<uint32_t> scratch_;
};

}  // namespace engine
