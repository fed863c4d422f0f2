// PNG cache of generated pictures, written atomically so a crash never leaves a torn file behind.
#include "art/PictureCache.h"

#include <cstdio>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <system_error>

#include "art/PictureGenerator.h"

namespace art {

namespace fs = std::filesystem;

std::string PictureCache::CachePath(int num, int size, const std::string& cacheDir) {
  char name[96];
  std::snprintf(name, sizeof(name), "brindle_%04d_%d_v%d.png", num, size, kGeneratorVersion);
  return (fs::path(cacheDir) / name).string();
}

Image PictureCache::Get(int num, int size, const std::string& cacheDir, std::string* error) {
  if (num < 1 || num > 9999 || size < 1 || size > 8192) {
    if (error) *error = "picture " + std::to_string(num) + " at size " + std::to_string(size) + " is out of range";
    return {};
  }
  if (cacheDir.empty()) return GeneratePicture(num, size);
  const std::string path = CachePath(num, size, cacheDir);
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) {
    std::string readError;
    Image cached = LoadPng(path, &readError);
    if (cached.width == size && cached.height == size) return cached;
    if (error) *error = "cache file replaced: " + (readError.empty() ? path + " has the wrong size" : readError);
  }
  Image img = GeneratePicture(num, size);
  fs::create_directories(cacheDir, ec);
  // A name of its own for each writer (another copy of the game, another thread), so none replaces another's half.
  static std::atomic<unsigned> serial{0};
  const std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
  if (SavePng(img, tmp)) {
    fs::rename(tmp, path, ec);
    if (ec) {
      fs::remove(tmp, ec);
      if (error) *error = "cannot write cache file " + path;
    }
  } else if (error) {
    *error = "cannot write cache file " + tmp;
  }
  return img;
}

}  // namespace art
