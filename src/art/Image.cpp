// Conversions between art::Image and cairo surfaces, PNG/JPEG file access and resizing.
#include "art/Image.h"

#include <SDL2/SDL_image.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace art {

// Moves pictures between Image, which holds straight RGBA bytes, and cairo surfaces, which hold
// native-endian words with colour premultiplied by alpha. The two surface converters carry the PNG
// path, while JPEG writing and the loading of other formats go through SDL_image without
// premultiplying. Loaders report failure with an empty Image and an optional error text, savers
// with false. Resize works on Image alone, by averaging blocks of pixels.
Image ImageFromSurface(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // In other formats such as RGB24 the top byte is undefined, so alpha is taken as 255 there.
  const bool hasAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
  Image out(w, h);
  // Without pixel data the caller still gets an image of the surface's size.
  if (!data) return out;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    uint8_t* dst = out.Pixel(0, y);
    for (int x = 0; x < w; ++x, dst += 4) {
      const uint32_t p = row[x];
      const uint32_t a = hasAlpha ? (p >> 24) : 255u;
      uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      // Undoes the premultiplying with rounding: alpha 128 and stored red 64 give (16320 + 64) /
      // 128 = 128. Alpha 0 would divide by zero, and 255 needs no change.
      if (a != 0 && a != 255) {
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
      }
      // A colour larger than its alpha would come out above 255 and wrap in the cast.
      dst[0] = static_cast<uint8_t>(std::min(r, 255u));
      dst[1] = static_cast<uint8_t>(std::min(g, 255u));
      dst[2] = static_cast<uint8_t>(std::min(b, 255u));
      dst[3] = static_cast<uint8_t>(a);
    }
  }
  return out;
}

// The caller owns the returned surface and must destroy it. An empty image gives a transparent
// surface of at least 1 x 1.
cairo_surface_t* SurfaceFromImage(const Image& image) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(image.width, 1), std::max(image.height, 1));
  if (image.Empty()) return s;
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < image.height; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    const uint8_t* src = image.Pixel(0, y);
    for (int x = 0; x < image.width; ++x, src += 4) {
      const uint32_t a = src[3];
      // Rounds to the nearest value, so a round trip may lose a little: 200 at alpha 128 is stored
      // as 100 and comes back as 199.
      const uint32_t r = (src[0] * a + 127) / 255, g = (src[1] * a + 127) / 255, b = (src[2] * a + 127) / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  // Tells cairo that the pixels were changed behind its back, so it doesn't use stale cached
  // contents.
  cairo_surface_mark_dirty(s);
  return s;
}

bool SavePng(const Image& image, const std::string& path) {
  if (image.Empty()) return false;
  cairo_surface_t* s = SurfaceFromImage(image);
  const cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
  return st == CAIRO_STATUS_SUCCESS;
}

// Only jpg and jpeg, in any letter case, select JPEG; other endings, or none, write PNG data under
// the given name.
bool SaveImageFile(const Image& image, const std::string& path) {
  const auto dot = path.find_last_of('.');
  std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
  // The unsigned char parameter matters, as tolower is undefined for negative char values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext != "jpg" && ext != "jpeg") return SavePng(image, path);
  if (image.Empty()) return false;
  // The surface borrows the image's own pixels, so image must outlive it, and freeing the surface
  // leaves them alone. The cast is needed because SDL takes a non-const pointer.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                                      32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  // JPEG has no alpha channel, so transparency is lost; 82 is the quality out of 100.
  const bool ok = IMG_SaveJPG(s, path.c_str(), 82) == 0;
  SDL_FreeSurface(s);
  return ok;
}

Image LoadPng(const std::string& path, std::string* error) {
  // With an error code the check returns false on a file system error instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (error) *error = "not a file: " + path;
    return {};
  }
  // Cairo returns an error surface and not null on failure, so the status is what to test, and
  // that surface is still released.
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    if (error) *error = std::string("cannot read PNG ") + path + ": " + cairo_status_to_string(cairo_surface_status(s));
    cairo_surface_destroy(s);
    return {};
  }
  Image out = ImageFromSurface(s);
  cairo_surface_destroy(s);
  return out;
}

Image LoadImageFile(const std::string& path, std::string* error) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".png") return LoadPng(path, error);
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    if (error) *error = std::string("cannot read image ") + path + ": " + IMG_GetError();
    return {};
  }
  // Brings whatever layout was loaded into the R, G, B, A byte order of Image. The result is a
  // separate surface, so the loaded one can go at once.
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!conv) {
    if (error) *error = std::string("cannot convert image ") + path;
    return {};
  }
  Image out(conv->w, conv->h);
  SDL_LockSurface(conv);
  // Copied row by row because pitch may include padding beyond width times 4.
  for (int y = 0; y < conv->h; ++y)
    std::memcpy(out.Pixel(0, y), static_cast<const uint8_t*>(conv->pixels) + static_cast<size_t>(y) * conv->pitch,
                static_cast<size_t>(conv->w) * 4);
  SDL_UnlockSurface(conv);
  SDL_FreeSurface(conv);
  return out;
}

// Each target pixel is the rounded average of the source block it covers; when enlarging, a block
// is one pixel and gets repeated.
Image Resize(const Image& image, int w, int h) {
  Image out(w, h);
  if (image.Empty() || w <= 0 || h <= 0) return out;
  for (int y = 0; y < h; ++y) {
    const int y0 = y * image.height / h;
    // Blocks meet without gaps when shrinking: 10 rows to 4 gives 0-1, 2-4, 5-6 and 7-9. The max
    // keeps at least one row when enlarging, so n is never zero.
    const int y1 = std::max(y0 + 1, (y + 1) * image.height / h);
    for (int x = 0; x < w; ++x) {
      const int x0 = x * image.width / w;
      const int x1 = std::max(x0 + 1, (x + 1) * image.width / w);
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) {
          const uint8_t* p = image.Pixel(xx, yy);
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      const uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
      uint8_t* d = out.Pixel(x, y);
      for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

}  // namespace art
