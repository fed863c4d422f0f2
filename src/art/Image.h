// A plain RGBA picture in memory, independent of any renderer, with PNG save and load through cairo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace art {

// Pixels are straight (not premultiplied) RGBA8888, rows top to bottom, 4 bytes per pixel in the order R, G, B, A.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

  bool Empty() const { return width <= 0 || height <= 0; }
  uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Copies a cairo ARGB32 (premultiplied, native-endian) surface into straight RGBA8888.
Image ImageFromSurface(cairo_surface_t* surface);
// A new cairo ARGB32 surface holding the image (the caller destroys it).
cairo_surface_t* SurfaceFromImage(const Image& image);

// Writes a PNG; returns false (and logs nothing) when the file cannot be written.
bool SavePng(const Image& image, const std::string& path);
// Writes a JPEG (quality 82) when the name ends in .jpg or .jpeg, otherwise a PNG; false when it cannot be written.
bool SaveImageFile(const Image& image, const std::string& path);
// Reads a PNG; an unreadable or malformed file gives an empty image and `error` says why.
Image LoadPng(const std::string& path, std::string* error = nullptr);
// Reads a PNG or JPEG (through SDL_image for JPEG); empty image on failure.
Image LoadImageFile(const std::string& path, std::string* error = nullptr);

// Box-filtered downscale (or nearest upscale) to w x h; used for thumbnails and comparisons.
Image Resize(const Image& image, int w, int h);

}  // namespace art
