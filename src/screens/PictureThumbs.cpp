// Picture thumbnails for the lists: loaded on demand, a few per frame, and kept in a bounded cache.
#include "screens/PictureThumbs.h"

#include <list>
#include <map>

#include "art/PictureCache.h"
#include "art/PictureResolver.h"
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
};
Cache& C() {
    static Cache c;
    return c;
}

std::shared_ptr<engine::Texture> FromResources(int num) {
    const std::string resource = art::PictureResourceName(num);
    const art::PictureSource src = art::ResolvePicture(resource, engine::Paths::PackageDataPath());
    std::string error;
    art::Image img = art::LoadPicture(src, kThumbSize, engine::Paths::TemporaryCachePath(), &error);
    if (!error.empty()) engine::Log::Warning("Thumbnail -> " + resource + ": " + error);
    if (img.Empty()) return nullptr;
    // A dropped-in photo comes at its own size: the list only needs a small copy.
    if (img.width > kThumbSize * 2 || img.height > kThumbSize * 2) {
        const int w = img.width >= img.height ? kThumbSize : img.width * kThumbSize / img.height;
        const int h = img.width >= img.height ? img.height * kThumbSize / img.width : kThumbSize;
        img = art::Resize(img, std::max(1, w), std::max(1, h));
    }
    auto tex = engine::Texture::Create(img.width, img.height, engine::PixelFormat::RGBA32, img.rgba.data());
    tex->name = resource;
    return tex;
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
    std::shared_ptr<engine::Texture> tex = c.source ? c.source(num) : FromResources(num);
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

std::shared_ptr<engine::Sprite> Request(int num) {
    if (auto s = Cached(num)) return s;
    Cache& c = C();
    const int64_t frame = engine::Time::frameCount();
    if (c.budgetFrame != frame) {
        c.budgetFrame = frame;
        c.budgetUsed = 0;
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
    C().byNum.clear();
    C().order.clear();
    C().budgetFrame = -1;
}

size_t CachedCount() { return C().byNum.size(); }

}  // namespace picturethumbs
