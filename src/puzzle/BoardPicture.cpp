// The picture of a stage as a texture: "Stages/brindle/brindle_NNNN" from the package data or the generator.
#include "puzzle/BoardPicture.h"

#include <map>

#include "art/PictureCache.h"
#include "art/PictureGenerator.h"
#include "art/PictureResolver.h"
#include "art/PictureWorker.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/render/Texture.h"

namespace boardpicture {
namespace {
// Holds the replacement installed by SetSource. An empty function means pictures come from the
// package or the generator, and both Prefetch and Load test it first.
Source& Override() {
    static Source s;
    return s;
}

// The picture's pixels through the picture cache; touches no engine state, so the picture worker may run it.
art::Image PictureImage(int num, int size, const std::string& packageDir, const std::string& cacheDir,
                        std::string& error) {
    const art::PictureSource src = art::ResolvePicture(art::PictureResourceName(num), packageDir);
    return art::LoadPicture(src, size, cacheDir, &error);
}

// Puts 3 above bit 40 and the picture number in the low 32 bits, so picture 7 gives 3 * 2^40 + 7.
// The cast keeps a negative number from spreading its sign into the upper bits. Prefetch,
// CancelPrefetch and Load must all build the key here to meet on the same job.
uint64_t PrefetchKey(int num) { return (uint64_t{3} << 40) | static_cast<uint32_t>(num); }

}  // namespace

void SetSource(Source s) { Override() = std::move(s); }

int GeneratedSize() {
    const engine::Vec2 screen = engine::Device::ScreenSize();
    return art::PictureSizeForScreen(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

void Prefetch(int num) {
    // With a replacement source, Load returns before it asks the worker, so a prefetched picture
    // would go unused.
    if (Override() || !art::PictureWorker::Background()) return;
    // One picture ahead at most: an earlier one nobody opened would otherwise keep its megabytes.
    static int last = 0;
    if (last && last != num) art::PictureWorker::Discard(PrefetchKey(last));
    last = num;
    // Size and paths are read here on the calling thread and captured by value, because the job
    // itself must not touch engine state.
    art::PictureWorker::Post(PrefetchKey(num), [num, size = GeneratedSize(), pkg = engine::Paths::PackageDataPath(),
                                                cache = engine::Paths::TemporaryCachePath()](std::string& error) {
        return PictureImage(num, size, pkg, cache, error);
    });
}

void CancelPrefetch(int num) { art::PictureWorker::Discard(PrefetchKey(num)); }

std::shared_ptr<engine::Texture> Load(int num) {
    if (auto& s = Override()) return s(num);
    const std::string resource = art::PictureResourceName(num);
    std::string error;
    art::Image img;
    art::PictureWorker::Done done;
    // When the worker has no result to hand over, the same PictureImage call runs here and the
    // caller waits for it.
    if (art::PictureWorker::Wait(PrefetchKey(num), done)) {
        img = std::move(done.image);
        error = std::move(done.error);
    } else {
        img = PictureImage(num, GeneratedSize(), engine::Paths::PackageDataPath(), engine::Paths::TemporaryCachePath(),
                           error);
    }
    if (!error.empty()) engine::Log::Warning("Picture Load -> " + resource + ": " + error);
    // Missing pixels decide failure, not the error text: an image that arrives with an error is
    // logged as a warning and still used.
    if (img.Empty()) {
        engine::Log::Error("Picture Load Error -> " + resource);
        return Checker(GeneratedSize(), GeneratedSize(), num);
    }
    auto tex = engine::Texture::Create(img.width, img.height, engine::PixelFormat::RGBA32, img.rgba.data());
    tex->name = resource;
    return tex;
}

std::shared_ptr<engine::Texture> Checker(int w, int h, int num) {
    auto tex = engine::Texture::Create(w, h);
    auto& px = tex->pixels();
    const int cell = 64;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // For num 3, pixel (130, 70) lies in square (2, 1): red 2 * 37 + 33 = 107, green 53 +
            // 40 = 93, blue 220 because 2 + 1 is odd.
            const int cx = x / cell, cy = y / cell;
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>((cx * 37 + num * 11) & 255);
            p[1] = static_cast<uint8_t>((cy * 53 + 40) & 255);
            p[2] = static_cast<uint8_t>(((cx + cy) % 2) ? 220 : 60);
            p[3] = 255;
        }
    tex->Apply();
    tex->name = "checker";
    return tex;
}

}  // namespace boardpicture
