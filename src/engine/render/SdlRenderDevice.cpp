// SDL_Renderer drawing: textures uploaded once per version in the formats the blitters like; on software
// renderers, rectangles as blits of prepared textures and the rest as geometry.
#include "engine/render/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Resample.h"
#include "engine/render/Texture.h"

namespace engine {

// Draws engine triangles through an SDL_Renderer. Clear or ClearWithin opens a frame through
// StartFrame, which ages the texture caches, notes the output height and sets the preparation
// budget. Draw flips y into pending_ and sends triangles out through FlushPending; on a software
// renderer it first tries quads as rectangles, which take a ready blit from Prepared or a scaled
// copy of the texture from Upload. Both caches, cache_ and prepared_, hold textures tied to the
// current renderer and must be emptied before it goes. Vertices reach SDL by a pointer cast, hence
// the size check here.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");

namespace {
SDL_BlendMode ToSdl(Blend b) {
    switch (b) {
        case Blend::None: return SDL_BLENDMODE_NONE;
        case Blend::Alpha: return SDL_BLENDMODE_BLEND;
        case Blend::Additive: return SDL_BLENDMODE_ADD;
    }
    // Reached only by a value outside the three cases, which then blends like Alpha.
    return SDL_BLENDMODE_BLEND;
}
// Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, where plain
// truncation would give 127.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.f + 0.5f); }

// Prepared blits (and, on software renderers, textures' own copies) unused for this many frames go; past the
// byte cap, all prepared blits but the last frame's go.
constexpr uint64_t kPreparedFrames = 90;
// 8 MiB is 2,097,152 pixels of 4 bytes, about one 1920 x 1080 blit. The cap is checked only at the
// start of a frame, so a frame may run past it while drawing.
constexpr size_t kPreparedCapBytes = 8u << 20;

// The match is exact because a blit or fill takes a single colour; corners that differ in any
// channel need the geometry path to interpolate them.
bool SameColour(const Vertex& a, const Vertex& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
}  // namespace

// All the key's fields go in, the floats by their bit patterns, packed two 32-bit values to a
// 64-bit word. The tint is shifted by 8 to leave the low byte to the flags. A new field in
// PreparedKey should be mixed in here too, or keys differing only in it would collide.
size_t SdlRenderDevice::PreparedHash::operator()(const PreparedKey& k) const {
    auto mix = [](size_t h, uint64_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); };
    uint32_t f[4];
    std::memcpy(f, &k.sx0, 4);
    std::memcpy(f + 1, &k.sy0, 4);
    std::memcpy(f + 2, &k.sx1, 4);
    std::memcpy(f + 3, &k.sy1, 4);
    size_t h = std::hash<uint64_t>{}(k.id);
    h = mix(h, k.version);
    h = mix(h, (static_cast<uint64_t>(f[0]) << 32) | f[1]);
    h = mix(h, (static_cast<uint64_t>(f[2]) << 32) | f[3]);
    h = mix(h, (static_cast<uint64_t>(static_cast<uint32_t>(k.w)) << 32) | static_cast<uint32_t>(k.h));
    h = mix(h, (static_cast<uint64_t>(k.tint) << 8) | k.flags);
    return h;
}

// The renderer stays the caller's: owns_ remains false, so the destructor leaves it alone. It must
// outlive this device, whose destructor still frees textures made with it.
SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer_(renderer) { DetectSoftware(); }

// Runs again after each successful Resize, since the renderer is then a new one. A null renderer
// or a failed query counts as not software, which keeps Draw on the geometry path.
void SdlRenderDevice::DetectSoftware() {
    SDL_RendererInfo info;
    software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateSoftware(int width, int height, std::string* error) {
    std::unique_ptr<SdlRenderDevice> d(new SdlRenderDevice());
    // Must come before Resize, which refuses a device that does not own its renderer.
    d->owns_ = true;
    if (!d->Resize(width, height)) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    return d;
}

// The new surface and renderer are both made before anything old is touched, so a failure returns
// false with the device still usable as it was. Sizes below 1 are raised to 1.
bool SdlRenderDevice::Resize(int width, int height) {
    if (!owns_) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGB888);
    if (!s) return false;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        SDL_FreeSurface(s);
        return false;
    }
    // Textures belong to the renderer that made them and SDL destroys them along with it, so both
    // caches are emptied first. The old surface goes last because the old renderer draws into it.
    ForgetPrepared();
    for (auto& [id, c] : cache_) SDL_DestroyTexture(c.texture);
    cache_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = r;
    surface_ = s;
    DetectSoftware();
    return true;
}

SdlRenderDevice::~SdlRenderDevice() {
    // Textures are freed even when the renderer is borrowed, because they were made by this
    // device. They go before the renderer, and the renderer before its surface.
    ForgetPrepared();
    for (auto& [id, c] : cache_) SDL_DestroyTexture(c.texture);
    cache_.clear();
    if (owns_) {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
}

// With a draw area set, its size stands in for the whole output, so the y flips elsewhere work
// within the area. Without a renderer the size is 0 x 0.
Vec2 SdlRenderDevice::Size() const {
    if (area_.w > 0) return {static_cast<float>(area_.w), static_cast<float>(area_.h)};
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderDevice::SetDrawArea(int x, int y, int w, int h, Color backdrop) {
    // A width or height of zero or less resets the whole area, so area_.w > 0 alone tells the
    // other methods whether one is set.
    area_ = w > 0 && h > 0 ? Area{x, y, w, h} : Area{};
    backdrop_ = backdrop;
    // SDL keeps draws, clips and reads relative to the viewport, so the frame needs no other change.
    if (area_.w > 0) {
        const SDL_Rect vp{x, y, w, h};
        SDL_RenderSetViewport(renderer_, &vp);
    } else {
        SDL_RenderSetViewport(renderer_, nullptr);
    }
}

void SdlRenderDevice::Clear(Color c) {
    StartFrame();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (area_.w > 0) {
        // A clear ignores the viewport: the backdrop everywhere, then the frame's colour over the game's area.
        SDL_SetRenderDrawColor(renderer_, ToByte(backdrop_.r), ToByte(backdrop_.g), ToByte(backdrop_.b), 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
        // A fill without a rectangle covers the current viewport, which is the draw area. Blending
        // is off so the colour replaces the backdrop.
        SDL_RenderFillRect(renderer_, nullptr);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
    SDL_RenderClear(renderer_);
}

// Repaints just the given areas and leaves other pixels as they were. StartFrame runs first
// because it sets height_, used below for the flip. Edges are widened to whole pixels: with a
// height of 100, y from 10.5 to 20.25 becomes rows 79 up to 90, 11 rows in all.
void SdlRenderDevice::ClearWithin(Color c, const Rect* areas, int count) {
    StartFrame();
    // Fills obey the clip, so one left from the last frame would cut these areas short.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
    for (int i = 0; i < count; ++i) {
        const Rect& r = areas[i];
        SDL_Rect sr;
        sr.x = static_cast<int>(std::floor(r.x));
        sr.y = static_cast<int>(std::floor(height_ - r.yMax()));
        sr.w = static_cast<int>(std::ceil(r.xMax())) - sr.x;
        sr.h = static_cast<int>(std::ceil(height_ - r.y)) - sr.y;
        if (sr.w > 0 && sr.h > 0) SDL_RenderFillRect(renderer_, &sr);
    }
}

void SdlRenderDevice::StartFrame() {
    // A frame starts here: drop the prepared blits nobody drew lately and give the new frame its budget.
    ++frame_;
    Vec2 size = Size();
    height_ = size.y;
    // Four times the output's pixels: at 800 x 600 that is 1,920,000 source and result pixels to
    // prepare in one frame.
    prepareBudget_ = static_cast<int64_t>(size.x * size.y) * 4;
    // Decided once before the loop, so the sweep does not stop as soon as the total falls under
    // the cap.
    bool over = preparedBytes_ > kPreparedCapBytes;
    for (auto it = prepared_.begin(); it != prepared_.end();) {
        // A blit last drawn in frame 10 survives the start of frame 100 and goes at frame 101.
        // Over the cap, frame 101 keeps only blits last drawn in frame 100.
        if (it->second.lastFrame + kPreparedFrames < frame_ || (over && it->second.lastFrame + 1 < frame_)) {
            SDL_DestroyTexture(it->second.texture);
            preparedBytes_ -= it->second.bytes;
            it = prepared_.erase(it);
        } else {
            ++it;
        }
    }
    // Here a texture's own copy is needed only for geometry or when the budget is spent, so an
    // idle one is dropped and Upload makes it again on demand. On other renderers, age alone does
    // not remove an entry.
    if (software_) {
        for (auto it = cache_.begin(); it != cache_.end();) {
            if (it->second.lastFrame + kPreparedFrames < frame_) {
                SDL_DestroyTexture(it->second.texture);
                it = cache_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Null turns clipping off. A rectangle is flipped to SDL's downward y and widened to whole pixels,
// so partly covered edge pixels stay drawable. Sizes that come out negative become 0.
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

// Returns the cached copy while the version matches. Otherwise it refreshes the pixels in place,
// making a new SDL texture only if the size or format changed. Null means that SDL could not
// create one.
SDL_Texture* SdlRenderDevice::Upload(const Texture* t) {
    auto& c = cache_[t->id()];
    c.lastFrame = frame_;
    if (c.texture && c.version == t->version()) return c.texture;
    // The software blitters copy, stretch and blend fastest between these and the RGB888 target.
    Uint32 fmt = t->opaque() ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    // The format can change between versions, since an edit may add or remove transparency and so
    // flip opaque(). An update cannot change a texture's size or format, so a mismatch needs a new
    // one.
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
            // The lookup above has already inserted an entry; without this, cache_ would keep one
            // with a null texture.
            cache_.erase(t->id());
            return nullptr;
        }
        SDL_SetTextureScaleMode(c.texture, t->filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    Uint32 from = t->format() == PixelFormat::RGBA32 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    // Both target formats take 32 bits a pixel, RGB888 leaving one byte unused, so one buffer and
    // a pitch of width * 4 serve either.
    scratch_.resize(static_cast<size_t>(t->width()) * t->height());
    SDL_ConvertPixels(t->width(), t->height(), from, t->pixels().data(), t->width() * t->BytesPerPixel(), fmt,
                      scratch_.data(), t->width() * 4);
    SDL_UpdateTexture(c.texture, nullptr, scratch_.data(), t->width() * 4);
    c.version = t->version();
    // 1 << 18 is 262,144 pixels: a 512 x 512 texture keeps the buffer, a larger one gives its
    // memory back. Swapping with an empty vector releases the memory, which clear() would not.
    if (scratch_.size() > (1u << 18)) std::vector<uint32_t>().swap(scratch_);  // a picture's worth is not kept
    return c.texture;
}

void SdlRenderDevice::ForgetPrepared() {
    for (auto& [k, p] : prepared_) SDL_DestroyTexture(p.texture);
    prepared_.clear();
    preparedBytes_ = 0;
}

// One texture can have many prepared blits, one for each version, region, size, tint and set of
// flags, so the whole map is searched for the id. The byte count is lowered with each one removed.
void SdlRenderDevice::ForgetTexture(uint64_t id) {
    for (auto pit = prepared_.begin(); pit != prepared_.end();) {
        if (pit->first.id == id) {
            SDL_DestroyTexture(pit->second.texture);
            preparedBytes_ -= pit->second.bytes;
            pit = prepared_.erase(pit);
        } else {
            ++pit;
        }
    }
    auto it = cache_.find(id);
    if (it == cache_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    cache_.erase(it);
}

// A hit costs no budget and marks the blit as used this frame. A miss is charged, resampled on the
// CPU and kept. On null the caller still has to draw the rectangle another way.
SDL_Texture* SdlRenderDevice::Prepared(const Texture* t, float sx0, float sy0, float sx1, float sy1, int w, int h,
                                       bool flipX, bool flipY, const uint8_t tint[4], bool opaque, Blend blend) {
    // Flags cover what changes the pixels or how they blend, so such variants never share a blit.
    // A horizontally flipped, point-filtered one gets 1 + 16 = 17.
    uint8_t flags = static_cast<uint8_t>((flipX ? 1 : 0) | (flipY ? 2 : 0) | (opaque ? 4 : 0) |
                                         (blend == Blend::Additive ? 8 : 0) | (t->filterMode == FilterMode::Point ? 16 : 0));
    uint32_t tintBits = (static_cast<uint32_t>(tint[0]) << 24) | (static_cast<uint32_t>(tint[1]) << 16) |
                        (static_cast<uint32_t>(tint[2]) << 8) | tint[3];
    PreparedKey key{t->id(), t->version(), sx0, sy0, sx1, sy1, w, h, tintBits, flags};
    auto it = prepared_.find(key);
    if (it != prepared_.end()) {
        it->second.lastFrame = frame_;
        return it->second.texture;
    }
    // Reading and writing both count: a 64 x 64 region drawn at 128 x 128 costs 4,096 + 16,384 =
    // 20,480. A refused blit may be tried again next frame, under a fresh budget.
    int64_t cost = static_cast<int64_t>((sx1 - sx0) * (sy1 - sy0)) + static_cast<int64_t>(w) * h;
    if (cost > prepareBudget_) return nullptr;
    prepareBudget_ -= cost;
    ResampleRequest r;
    r.pixels = t->pixels().data();
    r.width = t->width();
    r.height = t->height();
    r.bytesPerPixel = t->BytesPerPixel();
    r.x0 = sx0;
    r.y0 = sy0;
    r.x1 = sx1;
    r.y1 = sy1;
    r.outWidth = w;
    r.outHeight = h;
    r.flipX = flipX;
    r.flipY = flipY;
    r.nearest = t->filterMode == FilterMode::Point;
    std::memcpy(r.tint, tint, 4);
    // scratch_ is shared with Upload, so its contents are good only until the copy into the
    // texture below.
    Resample(r, scratch_);
    SDL_Texture* tex = SDL_CreateTexture(renderer_, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, w, h);
    // The caller treats this like a spent budget and falls back to a scaled copy.
    if (!tex) return nullptr;
    SDL_UpdateTexture(tex, nullptr, scratch_.data(), w * 4);
    SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : ToSdl(blend == Blend::None ? Blend::Alpha : blend));
    size_t bytes = static_cast<size_t>(w) * h * 4;
    // The lookup above missed, so this always inserts and the byte total stays in step with the
    // map.
    prepared_.emplace(key, PreparedBlit{tex, frame_, bytes});
    preparedBytes_ += bytes;
    return tex;
}

// Takes corners in order around the quad, already flipped to SDL's y. False means nothing was
// drawn and the caller must queue the triangles; true means the quad is dealt with, even if it
// covered no pixel.
bool SdlRenderDevice::DrawRectQuad(const Texture* texture, const Vertex* q, Blend blend) {
    if (!(q[0].position.y == q[1].position.y && q[1].position.x == q[2].position.x &&
          q[2].position.y == q[3].position.y && q[3].position.x == q[0].position.x))
        return false;
    if (!SameColour(q[0], q[1]) || !SameColour(q[0], q[2]) || !SameColour(q[0], q[3])) return false;
    if (texture && !(q[0].uv.x == q[3].uv.x && q[1].uv.x == q[2].uv.x &&
                     q[0].uv.y == q[1].uv.y && q[2].uv.y == q[3].uv.y))
        return false;
    // Triangles queued earlier lie beneath this quad, so they must be drawn before it to keep the
    // order.
    FlushPending(texture, blend);
    const bool leftFirst = q[0].position.x <= q[1].position.x, topFirst = q[0].position.y <= q[2].position.y;
    const float xl = leftFirst ? q[0].position.x : q[1].position.x, xr = leftFirst ? q[1].position.x : q[0].position.x;
    const float yt = topFirst ? q[0].position.y : q[2].position.y, yb = topFirst ? q[2].position.y : q[0].position.y;
    SDL_Rect dst;
    // Both edges are rounded and the size taken from them, so quads sharing an edge meet without a
    // gap or overlap: 10.4 to 20.6 becomes x 10 and width 11, and a neighbour starting at 20.6
    // begins at 21.
    dst.x = static_cast<int>(std::lround(xl));
    dst.y = static_cast<int>(std::lround(yt));
    dst.w = static_cast<int>(std::lround(xr)) - dst.x;
    dst.h = static_cast<int>(std::lround(yb)) - dst.y;
    if (dst.w <= 0 || dst.h <= 0) return true;
    drawCalls++;
    triangles += 2;
    const Vertex& c = q[0];
    if (!texture) {
        // A full alpha gives the same result as overwriting, so blending is skipped for it.
        SDL_BlendMode mode = blend == Blend::Additive ? SDL_BLENDMODE_ADD
                             : (c.a == 255 || blend == Blend::None) ? SDL_BLENDMODE_NONE
                                                                   : SDL_BLENDMODE_BLEND;
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, mode == SDL_BLENDMODE_NONE ? 255 : c.a);
        SDL_RenderFillRect(renderer_, &dst);
        return true;
    }
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    const float ul = leftFirst ? q[0].uv.x : q[1].uv.x, ur = leftFirst ? q[1].uv.x : q[0].uv.x;
    const float vt = topFirst ? q[0].uv.y : q[2].uv.y, vb = topFirst ? q[2].uv.y : q[0].uv.y;
    // Screen edges were sorted above with their texture coordinates carried along, so coordinates
    // still running backwards mean a mirrored image.
    const bool flipX = ul > ur, flipY = vt > vb;
    const float sx0 = std::min(ul, ur) * tw, sx1 = std::max(ul, ur) * tw;
    const float sy0 = std::min(vt, vb) * th, sy1 = std::max(vt, vb) * th;
    if (sx1 <= sx0 || sy1 <= sy0) return true;
    const bool opaque = blend == Blend::None;
    const uint8_t tint[4] = {c.r, c.g, c.b, c.a};
    if (SDL_Texture* p = Prepared(texture, sx0, sy0, sx1, sy1, dst.w, dst.h, flipX, flipY, tint, opaque, blend)) {
        SDL_RenderCopy(renderer_, p, nullptr, &dst);
        return true;
    }
    // Over this frame's budget: SDL scales and tints it itself.
    SDL_Texture* tex = Upload(texture);
    // The geometry path would need the same upload, so the quad is dropped rather than handed
    // back.
    if (!tex) return true;
    SDL_Rect src;
    src.x = static_cast<int>(std::lround(sx0));
    src.y = static_cast<int>(std::lround(sy0));
    // A sliver can round to nothing: 3.1 to 3.4 gives 3 and 3, so at least one source pixel is
    // taken.
    src.w = std::max(1, static_cast<int>(std::lround(sx1)) - src.x);
    src.h = std::max(1, static_cast<int>(std::lround(sy1)) - src.y);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_SetTextureBlendMode(tex, ToSdl(blend));
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (flip) SDL_RenderCopyEx(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    else SDL_RenderCopy(renderer_, tex, &src, &dst);
    // This copy is shared with later draws through cache_, so the tint is taken off again.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
}

// Draws the queued triangles in one call, or drops them if the texture cannot be uploaded. Only
// the indices are cleared: Draw may still be reading later quads from pending_.
void SdlRenderDevice::FlushPending(const Texture* texture, Blend blend) {
    if (pendingIndices_.empty()) return;
    // Software renderers blit most textures from prepared copies; their own copy is made only when needed.
    SDL_Texture* tex = texture ? Upload(texture) : nullptr;
    if (texture && !tex) {
        pendingIndices_.clear();
        return;
    }
    if (tex) SDL_SetTextureBlendMode(tex, ToSdl(blend));
    else SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(pending_.data()), static_cast<int>(pending_.size()), pendingIndices_.data(),
                       static_cast<int>(pendingIndices_.size()));
    drawCalls++;
    triangles += static_cast<int64_t>(pendingIndices_.size()) / 3;
    pendingIndices_.clear();
}

void SdlRenderDevice::Draw(const Texture* texture, const Vertex* v, int vn, const int* idx, int in, Blend blend) {
    if (vn <= 0) return;
    // Software renderers skip this early upload because prepared blits may make the texture's own
    // copy unnecessary.
    if (!software_ && texture && !Upload(texture)) return;
    // Screen y points up in the engine and down in SDL.
    float h = Size().y;
    pending_.resize(static_cast<size_t>(vn));
    std::memcpy(pending_.data(), v, sizeof(Vertex) * static_cast<size_t>(vn));
    for (auto& f : pending_) f.position.y = h - f.position.y;
    pendingIndices_.clear();
    // Without indices the vertices are taken in order, three to a triangle.
    if (!software_ || !idx) {
        if (!idx)
            for (int i = 0; i < vn; ++i) pendingIndices_.push_back(i);
        else
            pendingIndices_.assign(idx, idx + in);
        FlushPending(texture, blend);
        return;
    }
    for (int i = 0; i + 2 < in;) {
        const int k = idx[i];
        // Looks for two triangles over four consecutive vertices, such as 0, 1, 2, 0, 2, 3. The
        // bounds on k come first, as DrawRectQuad reads all four.
        bool quad = i + 5 < in && k >= 0 && k + 3 < vn && idx[i + 1] == k + 1 && idx[i + 2] == k + 2 && idx[i + 3] == k &&
                    idx[i + 4] == k + 2 && idx[i + 5] == k + 3;
        if (quad && DrawRectQuad(texture, &pending_[static_cast<size_t>(k)], blend)) {
            i += 6;
            continue;
        }
        // A quad that was refused is queued whole, both triangles at once.
        const int n = quad ? 6 : 3;
        for (int j = 0; j < n; ++j) pendingIndices_.push_back(idx[i + j]);
        i += n;
    }
    FlushPending(texture, blend);
}

// The rectangle has y up and is rounded and cut to the output: at a height of 100, y from 10 to 30
// reads the 20 rows from SDL row 70. An empty result returns false and leaves rgb untouched. Rows
// are packed, 3 bytes a pixel.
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
    // An owned renderer draws into surface_ and has no window to show it in.
    if (!owns_) SDL_RenderPresent(renderer_);
}

}  // namespace engine
