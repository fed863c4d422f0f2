// Resolution of picture resource names to dropped-in image files or generated pictures.
#include "art/PictureResolver.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "art/PictureCache.h"

namespace art {

namespace {
constexpr const char* kPrefix = "Stages/brindle/brindle_";
}

std::string PictureResourceName(int num) {
  char digits[16];
  std::snprintf(digits, sizeof(digits), "%04d", num);
  return std::string(kPrefix) + digits;
}

PictureSource ResolvePicture(const std::string& resource, const std::string& packageDataDir) {
  PictureSource out;
  const std::string prefix = kPrefix;
  if (resource.size() != prefix.size() + 4 || resource.compare(0, prefix.size(), prefix) != 0) return out;
  int num = 0;
  for (size_t i = prefix.size(); i < resource.size(); ++i) {
    const char c = resource[i];
    if (c < '0' || c > '9') return out;
    num = num * 10 + (c - '0');
  }
  if (num < 1) return out;
  out.number = num;
  out.kind = PictureSource::Kind::Generated;
  if (packageDataDir.empty()) return out;
  // The name was checked above to hold only the fixed prefix and digits, so it cannot leave the folder.
  for (const char* ext : {".png", ".jpg", ".jpeg", ".PNG", ".JPG", ".JPEG"}) {
    const std::filesystem::path p = std::filesystem::path(packageDataDir) / (resource + ext);
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) {
      out.kind = PictureSource::Kind::File;
      out.path = p.string();
      break;
    }
  }
  return out;
}

Image LoadPicture(const PictureSource& source, int size, const std::string& cacheDir, std::string* error) {
  switch (source.kind) {
    case PictureSource::Kind::Invalid:
      if (error) *error = "not a picture resource";
      return {};
    case PictureSource::Kind::File: {
      Image img = LoadImageFile(source.path, error);
      if (!img.Empty()) return img;
      break;  // unreadable file: the generated picture stands in
    }
    case PictureSource::Kind::Generated:
      break;
  }
  return PictureCache::Get(source.number, size, cacheDir, error);
}

}  // namespace art
