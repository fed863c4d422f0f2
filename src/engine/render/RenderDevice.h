// What the renderer draws through: textured, tinted triangles in screen pixels (origin lower-left, y up).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

// Laid out like SDL_Vertex so the SDL backend can pass it straight through.
struct Vertex {
    Vec2 position;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    Vec2 uv;
};

enum class Blend { None, Alpha, Additive };

class RenderDevice {
public:
    virtual ~RenderDevice();
    virtual Vec2 Size() const = 0;
    // False for the null backend: callers may skip work whose only use is pixels (text rasterising).
    virtual bool DrawsPixels() const { return true; }
    virtual void Clear(Color c) = 0;
    // Starts a frame that redraws only inside these screen rectangles, each filled with c; the rest of the
    // target keeps the last frame. The default clears it all, which is always correct.
    virtual void ClearWithin(Color c, const Rect* areas, int count) {
        (void)areas;
        (void)count;
        Clear(c);
    }
    // Later draws are clipped to the rectangle (screen pixels); null clears the clip.
    virtual void SetClip(const Rect* screenRect) = 0;
    // A null texture draws the vertex colours alone.
    virtual void Draw(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                      Blend blend) = 0;
    // A screen rectangle (lower-left origin) as RGB24, top row first.
    virtual bool ReadPixels(const Rect& screenRect, std::vector<uint8_t>& rgb, int& width, int& height) = 0;
    virtual void Present() {}

    // The device the application (or a test harness) renders the frame with.
    static RenderDevice* Current();
    static void SetCurrent(RenderDevice* device);
    // Called by textures as they go, so backends free their copies.
    static void TextureDestroyed(uint64_t textureId);

    int drawCalls = 0;
    int64_t triangles = 0;
    void ResetStats() { drawCalls = 0; triangles = 0; }

protected:
    RenderDevice();
    virtual void ForgetTexture(uint64_t textureId) {}
};

// Draws nothing and answers screen reads with black: tests and benchmarks of logic.
class NullRenderDevice : public RenderDevice {
public:
    explicit NullRenderDevice(Vec2 size) : size_(size) {}
    void SetSize(Vec2 s) { size_ = s; }
    Vec2 Size() const override { return size_; }
    bool DrawsPixels() const override { return false; }
    void Clear(Color) override {}
    void SetClip(const Rect*) override {}
    void Draw(const Texture*, const Vertex*, int, const int*, int indexCount, Blend) override {
        drawCalls++;
        triangles += indexCount / 3;
    }
    bool ReadPixels(const Rect& r, std::vector<uint8_t>& rgb, int& width, int& height) override;

private:
    Vec2 size_;
};

}  // namespace engine
