// PNG cache of generated pictures, written atomically so a crash never leaves a torn file behind.
#include "art/PictureCache.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "art/PictureGenerator.h"
#include "art/PictureWorker.h"

namespace art {

namespace fs = std::filesystem;

namespace {

// Worker keys of cache writes (one per picture and size).
uint64_t WriteKey(int num, int size) { return (uint64_t{2} << 40) | (static_cast<uint64_t>(size) << 16) | static_cast<uint64_t>(num); }

// Written to a temporary name and renamed, so a reader never sees half a file.
bool Write(const Image& img, const std::string& path, std::string& error) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  const std::string tmp = path + ".tmp";
  if (!SavePng(img, tmp)) {
    fs::remove(tmp, ec);
    error = "cannot write cache file " + tmp;
    return false;
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    error = "cannot write cache file " + path;
    return false;
  }
  return true;
}

}  // namespace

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
  if (PictureWorker::Background()) {
    // Encoding a large PNG takes several times as long as painting it: the picture is shown now and the
    // cache file follows from the worker (a failed write only means painting again next time).
    PictureWorker::PostDetached(WriteKey(num, size), [img, path] {
      std::string ignored;
      Write(img, path, ignored);
    });
  } else {
    std::string writeError;
    if (!Write(img, path, writeError) && error) *error = writeError;
  }
  return img;
}

}  // namespace art
