// Pixels in memory that the render backends upload on demand: made from pixels, loaded from PNG/JPEG, saved as PNG.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PixelFormat { RGBA32, RGB24 };
enum class FilterMode { Point, Bilinear };
// What the alpha of a pixel rectangle allows: skip it, draw it without blending, or blend it.
enum class Coverage { Transparent, Opaque, Mixed };

class Texture {
public:
    // Straight (not premultiplied) pixels, rows top to bottom; a null pixel pointer gives transparent black.
    static std::shared_ptr<Texture> Create(int width, int height, PixelFormat format = PixelFormat::RGBA32,
                                           const uint8_t* pixels = nullptr);
    static std::shared_ptr<Texture> Load(const std::string& path, std::string* error = nullptr);
    static std::shared_ptr<Texture> LoadFromMemory(const void* data, size_t size, std::string* error = nullptr);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }
    int BytesPerPixel() const { return format_ == PixelFormat::RGBA32 ? 4 : 3; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // (x, y) from the top-left corner.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Marks the pixels changed: the backends upload them again before the next draw.
    void Apply();

    // Every pixel has full alpha: the renderer draws it without blending.
    bool opaque() const { return opaque_; }
    // The alpha over the pixels [x0, x1) x [y0, y1) (top-left origin, clamped); remembered until the pixels change,
    // since sprites ask about the same few regions every frame.
    Coverage RegionCoverage(int x0, int y0, int x1, int y1) const;
    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }

    bool SavePng(const std::string& path, std::string* error = nullptr) const;
    std::vector<uint8_t> EncodeToPNG() const;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;

private:
    Texture(int w, int h, PixelFormat f);
    int width_, height_;
    PixelFormat format_;
    std::vector<uint8_t> pixels_;
    bool opaque_ = false;
    uint64_t id_;
    uint32_t version_ = 1;
    struct CoverageEntry {
        int x0, y0, x1, y1;
        Coverage coverage;
    };
    mutable std::vector<CoverageEntry> coverage_;  // for the current version
    mutable size_t coverageNext_ = 0;
};

}  // namespace engine
