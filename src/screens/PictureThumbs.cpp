// Picture thumbnails for the lists: loaded on demand, a few per frame, and kept in a bounded cache.
#include "screens/PictureThumbs.h"

#include <list>
#include <map>
#include <vector>

#include "art/PictureCache.h"
#include "art/PictureResolver.h"
#include "art/PictureWorker.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace picturethumbs {
namespace {

struct Cache {
    std::map<int, std::pair<std::shared_ptr<engine::Sprite>, std::list<int>::iterator>> byNum;
    std::list<int> order;  // most recently used first
    Source source;
    int64_t budgetFrame = -1;
    int budgetUsed = 0;
    // Thumbnails handed to the picture worker, with the last frame a list row asked for each.
    std::map<int, int64_t> posted;
};
Cache& C() {
    static Cache c;
    return c;
}

// The thumbnail's pixels: read from the picture cache, or painted and written there. Touches no engine state, so
// the picture worker may run it.
art::Image ThumbImage(int num, const std::string& packageDir, const std::string& cacheDir, std::string& error) {
    const art::PictureSource src = art::ResolvePicture(art::PictureResourceName(num), packageDir);
    art::Image img = art::LoadPicture(src, kThumbSize, cacheDir, &error);
    // A dropped-in photo comes at its own size: the list only needs a small copy.
    if (img.width > kThumbSize * 2 || img.height > kThumbSize * 2) {
        const int w = img.width >= img.height ? kThumbSize : img.width * kThumbSize / img.height;
        const int h = img.width >= img.height ? img.height * kThumbSize / img.width : kThumbSize;
        img = art::Resize(img, std::max(1, w), std::max(1, h));
    }
    return img;
}

std::shared_ptr<engine::Texture> ToTexture(int num, const art::Image& img, const std::string& error) {
    const std::string resource = art::PictureResourceName(num);
    if (!error.empty()) engine::Log::Warning("Thumbnail -> " + resource + ": " + error);
    if (img.Empty()) return nullptr;
    auto tex = engine::Texture::Create(img.width, img.height, engine::PixelFormat::RGBA32, img.rgba.data());
    tex->name = resource;
    return tex;
}

std::shared_ptr<engine::Texture> FromResources(int num) {
    std::string error;
    art::Image img = ThumbImage(num, engine::Paths::PackageDataPath(), engine::Paths::TemporaryCachePath(), error);
    return ToTexture(num, img, error);
}

// Keys of thumbnails among the picture worker's jobs.
uint64_t WorkKey(int num) { return (uint64_t{1} << 40) | static_cast<uint32_t>(num); }

std::shared_ptr<engine::Sprite> Insert(int num, const std::shared_ptr<engine::Texture>& tex) {
    Cache& c = C();
    if (!tex) {
        engine::Log::Error("Thumbnail Error -> picture " + std::to_string(num));
        return nullptr;
    }
    auto sprite = engine::Sprite::Create(tex);
    sprite->name = tex->name;
    c.order.push_front(num);
    c.byNum[num] = {sprite, c.order.begin()};
    while (c.byNum.size() > kCacheLimit) {
        c.byNum.erase(c.order.back());
        c.order.pop_back();
    }
    return sprite;
}

// Once a frame: finished thumbnails go into the cache (a few a frame, each a texture to make), and queued ones
// that no row has asked for lately are dropped, so a fling paints what comes to rest, not what flew past.
void Pump(int64_t frame) {
    Cache& c = C();
    for (auto it = c.posted.begin(); it != c.posted.end();) {
        const int num = it->first;
        art::PictureWorker::Done done;
        if (c.budgetUsed < kLoadsPerFrame && art::PictureWorker::Take(WorkKey(num), done)) {
            c.budgetUsed++;
            Insert(num, ToTexture(num, done.image, done.error));
            it = c.posted.erase(it);
        } else if (it->second + 2 < frame && !art::PictureWorker::Pending(WorkKey(num))) {
            it = c.posted.erase(it);  // dropped from the queue below, never started
        } else {
            ++it;
        }
    }
    art::PictureWorker::Prune([&c, frame](uint64_t key) {
        if ((key >> 40) != 1) return true;
        auto it = c.posted.find(static_cast<int>(key & 0xffffffffu));
        return it != c.posted.end() && it->second + 2 >= frame;
    });
}

}  // namespace

std::shared_ptr<engine::Sprite> Cached(int num) {
    Cache& c = C();
    auto it = c.byNum.find(num);
    if (it == c.byNum.end()) return nullptr;
    c.order.splice(c.order.begin(), c.order, it->second.second);
    return it->second.first;
}

std::shared_ptr<engine::Sprite> Load(int num) {
    if (auto s = Cached(num)) return s;
    Cache& c = C();
    return Insert(num, c.source ? c.source(num) : FromResources(num));
}

std::shared_ptr<engine::Sprite> Request(int num) {
    if (auto s = Cached(num)) return s;
    Cache& c = C();
    const int64_t frame = engine::Time::frameCount();
    const bool background = !c.source && art::PictureWorker::Background();
    if (c.budgetFrame != frame) {
        c.budgetFrame = frame;
        c.budgetUsed = 0;
        if (background) Pump(frame);
    }
    if (background) {
        if (auto s = Cached(num)) return s;
        c.posted[num] = frame;
        art::PictureWorker::Post(WorkKey(num), [num, pkg = engine::Paths::PackageDataPath(),
                                                cache = engine::Paths::TemporaryCachePath()](std::string& error) {
            return ThumbImage(num, pkg, cache, error);
        });
        return nullptr;
    }
    if (c.budgetUsed >= kLoadsPerFrame) return nullptr;
    c.budgetUsed++;
    return Load(num);
}

void SetSource(Source s) {
    C().source = std::move(s);
    Clear();
}

void Clear() {
    art::PictureWorker::Prune([](uint64_t key) { return (key >> 40) != 1; });
    for (const auto& [num, frame] : C().posted) {
        art::PictureWorker::Done dropped;
        art::PictureWorker::Take(WorkKey(num), dropped);
    }
    C().posted.clear();
    C().byNum.clear();
    C().order.clear();
    C().budgetFrame = -1;
}

size_t CachedCount() { return C().byNum.size(); }

}  // namespace picturethumbs
