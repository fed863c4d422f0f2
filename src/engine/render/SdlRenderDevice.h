// The SDL_Renderer backend: a window's renderer, or a software renderer over a surface (headless, screenshots).
#pragma once
#include <memory>
#include <string>
#include <unordered_map>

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
    void SetClip(const Rect* screenRect) override;
    void Draw(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
              Blend blend) override;
    bool ReadPixels(const Rect& screenRect, std::vector<uint8_t>& rgb, int& width, int& height) override;
    void Present() override;

protected:
    void ForgetTexture(uint64_t textureId) override;

private:
    SdlRenderDevice() = default;
    SDL_Texture* Upload(const Texture* texture);
    struct Cached {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
    };
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool owns_ = false;
    std::unordered_map<uint64_t, Cached> cache_;
};

}  // namespace engine
