// Generated pictures cached as PNG files, so each picture and size is painted once.
#pragma once

#include <string>

#include "art/Image.h"

namespace art {

class PictureCache {
 public:
  // Picture `num` at size x size: read from `cacheDir` when cached, otherwise painted and written there.
  // An empty `cacheDir` paints without caching. A damaged cache file is painted again and replaced.
  // Numbers below 1 or sizes outside 1..8192 give an empty image and `error` says why.
  static Image Get(int num, int size, const std::string& cacheDir, std::string* error = nullptr);
  // The file that holds picture `num` at `size` in `cacheDir`.
  static std::string CachePath(int num, int size, const std::string& cacheDir);
};

}  // namespace art
