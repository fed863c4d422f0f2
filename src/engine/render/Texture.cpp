// Texture storage, PNG/JPEG loading through SDL_image and PNG writing.
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/render/RenderDevice.h"

namespace engine {
namespace {
// Holds pixels on the CPU and moves them to and from image files. Loading decodes through
// SDL_image, converts to RGBA and copies into a new texture; saving wraps the same pixels in a
// surface. Each texture takes a rising id, which the destructor reports to RenderDevice. Edits to
// pixels must be followed by Apply, which raises the version and refreshes what is known about
// transparency.
std::atomic<uint64_t> g_nextId{1};

uint8_t ToByte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.f + 0.5f); }

// Takes ownership of the surface and frees it on every path. A null one is a failed decode,
// reported with SDL_image's message.
std::shared_ptr<Texture> FromSurface(SDL_Surface* loaded, std::string* error) {
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    auto tex = Texture::Create(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may exceed width * 4, while the texture's rows
    // are packed.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(tex->pixels().data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch, rgba->w * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    tex->Apply();
    return tex;
}

// The surface borrows the texture's pixels without copying, so it must be freed before they go or
// are resized. Freeing it leaves them alone.
SDL_Surface* ToSurface(const Texture& t) {
    Uint32 fmt = t.format() == PixelFormat::RGBA32 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(t.pixels().data()), t.width(), t.height(),
                                              t.BytesPerPixel() * 8, t.width() * t.BytesPerPixel(), fmt);
}
}  // namespace

Texture::Texture(int w, int h, PixelFormat f) : width_(w), height_(h), format_(f), id_(g_nextId++) {}

Texture::~Texture() { RenderDevice::TextureDestroyed(id_); }

// Sizes below 1 become 1, and n follows the raised sizes, so a given buffer must hold that many
// bytes. Without one the pixels start at zero.
std::shared_ptr<Texture> Texture::Create(int width, int height, PixelFormat format, const uint8_t* pixels) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto t = std::shared_ptr<Texture>(new Texture(width, height, format));
    size_t n = static_cast<size_t>(width) * height * t->BytesPerPixel();
    t->pixels_.assign(n, 0);
    if (pixels) std::memcpy(t->pixels_.data(), pixels, n);
    t->Apply();
    return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string* error) {
    auto t = FromSurface(IMG_Load(path.c_str()), error);
    if (t) t->name = path;
    return t;
}

std::shared_ptr<Texture> Texture::LoadFromMemory(const void* data, size_t size, std::string* error) {
    // SDL takes the length as an int, so larger sizes are refused before the cast.
    if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        if (error) *error = "empty or oversized image data";
        return nullptr;
    }
    // The 1 has SDL_image close the memory stream, whether or not decoding works.
    return FromSurface(IMG_Load_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1), error);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * BytesPerPixel()];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, format_ == PixelFormat::RGBA32 ? p[3] / 255.f : 1.f};
}

// Writes outside the texture are ignored. The version stays the same, so a device keeps its old
// copy until Apply.
void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * BytesPerPixel()];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    if (format_ == PixelFormat::RGBA32) p[3] = ToByte(c.a);
}

// Raising the version makes a device's cached copy stale. Remembered coverages describe the old
// pixels and are dropped. RGB textures count as opaque; RGBA ones do if every alpha is 255.
void Texture::Apply() {
    version_++;
    coverage_.clear();
    coverageNext_ = 0;
    opaque_ = true;
    if (format_ == PixelFormat::RGBA32) {
        for (size_t i = 3; i < pixels_.size(); i += 4)
            if (pixels_[i] != 255) { opaque_ = false; break; }
    }
}

Coverage Texture::RegionCoverage(int x0, int y0, int x1, int y1) const {
    x0 = std::clamp(x0, 0, width_);
    x1 = std::clamp(x1, 0, width_);
    y0 = std::clamp(y0, 0, height_);
    y1 = std::clamp(y1, 0, height_);
    if (x1 <= x0 || y1 <= y0) return Coverage::Transparent;
    // Past this point the texture is RGBA, as Apply marks RGB ones opaque, so the steps of 4 bytes
    // below hold.
    if (opaque_) return Coverage::Opaque;
    for (const CoverageEntry& e : coverage_)
        if (e.x0 == x0 && e.y0 == y0 && e.x1 == x1 && e.y1 == y1) return e.coverage;
    bool anyVisible = false, allOpaque = true;
    // Stops after the row where the answer is settled: one visible pixel and one that is not fully
    // opaque already mean Mixed.
    for (int y = y0; y < y1 && (allOpaque || !anyVisible); ++y) {
        const uint8_t* row = pixels_.data() + (static_cast<size_t>(y) * width_ + x0) * 4 + 3;
        for (int x = x0; x < x1; ++x, row += 4) {
            anyVisible = anyVisible || *row != 0;
            allOpaque = allOpaque && *row == 255;
        }
    }
    Coverage c = !anyVisible ? Coverage::Transparent : allOpaque ? Coverage::Opaque : Coverage::Mixed;
    constexpr size_t kRemembered = 64;
    CoverageEntry e{x0, y0, x1, y1, c};
    // Once 64 regions are held, the oldest is overwritten in turn: the 65th goes to slot 0.
    if (coverage_.size() < kRemembered) coverage_.push_back(e);
    else coverage_[coverageNext_++ % kRemembered] = e;
    return c;
}

bool Texture::SavePng(const std::string& path, std::string* error) const {
    SDL_Surface* s = ToSurface(*this);
    if (!s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0 && error) *error = IMG_GetError();
    return rc == 0;
}

// Writes the PNG into a vector through a stream that only appends. An empty result means failure.
std::vector<uint8_t> Texture::EncodeToPNG() const {
    std::vector<uint8_t> out;
    SDL_Surface* s = ToSurface(*this);
    if (!s) return out;
    // A growing memory stream: SDL has none, so write through a callback-backed RWops.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) { SDL_FreeSurface(s); return out; }
    // The callbacks cannot capture, so they reach the vector through this pointer.
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* ctx) -> Sint64 { return static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1)->size(); };
    rw->seek = [](SDL_RWops* ctx, Sint64, int) -> Sint64 {
        return static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1)->size();
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* p, size_t size, size_t num) -> size_t {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
        const uint8_t* b = static_cast<const uint8_t*>(p);
        v->insert(v->end(), b, b + size * num);
        return num;
    };
    rw->close = [](SDL_RWops* ctx) -> int { SDL_FreeRW(ctx); return 0; };
    // The 1 closes the stream, and its close callback frees rw, so rw must not be used afterwards.
    // Partial output is discarded on failure.
    if (IMG_SavePNG_RW(s, rw, 1) != 0) out.clear();
    SDL_FreeSurface(s);
    return out;
}

}  // namespace engine
