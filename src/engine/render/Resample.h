// Cuts a texture region to an exact pixel size, tinted, so the software renderer can blit it unscaled.
#pragma once
#include <cstdint>
#include <vector>

namespace engine {

struct ResampleRequest {
    const uint8_t* pixels = nullptr;  // straight RGBA32 or RGB24, rows top to bottom
    int width = 0, height = 0, bytesPerPixel = 4;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // source rectangle in pixels, x1 > x0 and y1 > y0
    int outWidth = 0, outHeight = 0;
    bool flipX = false, flipY = false;
    bool nearest = false;  // point-filtered textures keep hard pixel edges
    uint8_t tint[4] = {255, 255, 255, 255};
};

// Straight-alpha 0xAARRGGBB pixels, rows top to bottom: area-averaged where the region shrinks, bilinear where
// it grows, filtered with premultiplied alpha so clear pixels leave no dark fringe.
void Resample(const ResampleRequest& request, std::vector<uint32_t>& out);

}  // namespace engine
