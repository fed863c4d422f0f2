// SDL_Renderer drawing: geometry for every quad, textures uploaded once per version.
#include "engine/render/SdlRenderDevice.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");

namespace {
SDL_BlendMode ToSdl(Blend b) {
    switch (b) {
        case Blend::None: return SDL_BLENDMODE_NONE;
        case Blend::Alpha: return SDL_BLENDMODE_BLEND;
        case Blend::Additive: return SDL_BLENDMODE_ADD;
    }
    return SDL_BLENDMODE_BLEND;
}
uint8_t ToByte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.f + 0.5f); }
}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateSoftware(int width, int height, std::string* error) {
    std::unique_ptr<SdlRenderDevice> d(new SdlRenderDevice());
    d->owns_ = true;
    if (!d->Resize(width, height)) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    return d;
}

bool SdlRenderDevice::Resize(int width, int height) {
    if (!owns_) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGB888);
    if (!s) return false;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        SDL_FreeSurface(s);
        return false;
    }
    for (auto& [id, c] : cache_) SDL_DestroyTexture(c.texture);
    cache_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = r;
    surface_ = s;
    return true;
}

SdlRenderDevice::~SdlRenderDevice() {
    for (auto& [id, c] : cache_) SDL_DestroyTexture(c.texture);
    cache_.clear();
    if (owns_) {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
}

Vec2 SdlRenderDevice::Size() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderDevice::Clear(Color c) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderDevice::SetClip(const Rect* r) {
    if (!r) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    float h = Size().y;
    SDL_Rect sr;
    sr.x = static_cast<int>(std::floor(r->x));
    sr.y = static_cast<int>(std::floor(h - r->yMax()));
    sr.w = std::max(0, static_cast<int>(std::ceil(r->xMax())) - sr.x);
    sr.h = std::max(0, static_cast<int>(std::ceil(h - r->y)) - sr.y);
    SDL_RenderSetClipRect(renderer_, &sr);
}

SDL_Texture* SdlRenderDevice::Upload(const Texture* t) {
    auto& c = cache_[t->id()];
    if (c.texture && c.version == t->version()) return c.texture;
    Uint32 fmt = t->format() == PixelFormat::RGBA32 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    if (c.texture) {
        int w, h;
        Uint32 f;
        SDL_QueryTexture(c.texture, &f, nullptr, &w, &h);
        if (w != t->width() || h != t->height() || f != fmt) {
            SDL_DestroyTexture(c.texture);
            c.texture = nullptr;
        }
    }
    if (!c.texture) {
        c.texture = SDL_CreateTexture(renderer_, fmt, SDL_TEXTUREACCESS_STATIC, t->width(), t->height());
        if (!c.texture) {
            Log::Error(std::string("Texture upload failed -> ") + SDL_GetError());
            cache_.erase(t->id());
            return nullptr;
        }
        SDL_SetTextureScaleMode(c.texture, t->filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(c.texture, nullptr, t->pixels().data(), t->width() * t->BytesPerPixel());
    c.version = t->version();
    return c.texture;
}

void SdlRenderDevice::ForgetTexture(uint64_t id) {
    auto it = cache_.find(id);
    if (it == cache_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    cache_.erase(it);
}

void SdlRenderDevice::Draw(const Texture* texture, const Vertex* v, int vn, const int* idx, int in, Blend blend) {
    if (vn <= 0) return;
    SDL_Texture* tex = texture ? Upload(texture) : nullptr;
    if (texture && !tex) return;
    // Screen y points up in the engine and down in SDL.
    float h = Size().y;
    thread_local std::vector<SDL_Vertex> flipped;
    flipped.resize(vn);
    std::memcpy(flipped.data(), v, sizeof(SDL_Vertex) * vn);
    for (auto& f : flipped) f.position.y = h - f.position.y;
    if (tex) SDL_SetTextureBlendMode(tex, ToSdl(blend));
    else SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    SDL_RenderGeometry(renderer_, tex, flipped.data(), vn, idx, in);
    drawCalls++;
    triangles += (idx ? in : vn) / 3;
}

bool SdlRenderDevice::ReadPixels(const Rect& r, std::vector<uint8_t>& rgb, int& width, int& height) {
    Vec2 size = Size();
    int x0 = std::max(0, static_cast<int>(std::lround(r.x)));
    int y0 = std::max(0, static_cast<int>(std::lround(r.y)));
    int x1 = std::min(static_cast<int>(size.x), static_cast<int>(std::lround(r.xMax())));
    int y1 = std::min(static_cast<int>(size.y), static_cast<int>(std::lround(r.yMax())));
    width = x1 - x0;
    height = y1 - y0;
    if (width <= 0 || height <= 0) return false;
    SDL_Rect sr{x0, static_cast<int>(size.y) - y1, width, height};
    rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    SDL_RenderSetClipRect(renderer_, nullptr);
    return SDL_RenderReadPixels(renderer_, &sr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) == 0;
}

void SdlRenderDevice::Present() {
    if (!owns_) SDL_RenderPresent(renderer_);
}

}  // namespace engine
