// Picture thumbnails for the lists: loaded on demand, a few per frame, and kept in a bounded cache.
#pragma once

#include <functional>
#include <memory>

namespace engine {
class Sprite;
class Texture;
}  // namespace engine

namespace picturethumbs {

// Pixels on a side of a generated thumbnail.
inline constexpr int kThumbSize = 256;
// Thumbnails loaded at most in one frame, so that a fast scroll never stalls a frame for long.
inline constexpr int kLoadsPerFrame = 2;
// Textures kept (a quarter megabyte each): a few screens of the lists; the least recently used go first.
inline constexpr size_t kCacheLimit = 48;

// The cached thumbnail of picture num, or null when not loaded yet.
std::shared_ptr<engine::Sprite> Cached(int num);
// The thumbnail, loaded now when this frame's budget allows; null when the budget is spent.
std::shared_ptr<engine::Sprite> Request(int num);
// Loads it now whatever the budget.
std::shared_ptr<engine::Sprite> Load(int num);

// Replaces where thumbnails come from (tests); null restores the picture resources. Clears the cache.
using Source = std::function<std::shared_ptr<engine::Texture>(int num)>;
void SetSource(Source s);
void Clear();
size_t CachedCount();

}  // namespace picturethumbs
