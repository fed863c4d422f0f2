// Separable resampling: per-axis weight tables, a horizontal pass into premultiplied floats, then a vertical one.
#include "engine/render/Resample.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Scales a cut-out of an image by working out, for each output column and row, which source pixels
// it reads and with what weights. One table serves each axis, with the weights of all outputs
// packed end to end. The horizontal pass fills a float buffer using the column table, and the
// vertical pass combines its rows using the other. Both walk the weights with a running index, so
// the weights must lie in output order. Colours stay multiplied by alpha until the last step.
struct Taps {
    std::vector<int> first, count;
    std::vector<float> weights;  // count[i] weights per output, from first[i]
    int maxCount = 0;
};

// Weights of the source pixels [lo, hi) that make each of n outputs spanning [s0, s1).
Taps AxisTaps(float s0, float s1, int n, int lo, int hi, bool flip, bool nearest) {
    Taps t;
    t.first.resize(static_cast<size_t>(n));
    t.count.resize(static_cast<size_t>(n));
    // Source pixels per output pixel: 8 source pixels into 4 outputs gives 2, which takes the
    // averaging branch below, while 2 into 4 gives 0.5 and interpolates.
    const float scale = (s1 - s0) / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        const int o = flip ? n - 1 - i : i;
        float a = s0 + scale * static_cast<float>(i), b = a + scale;
        int k0, k1;
        std::vector<float> w;
        if (nearest) {
            // Takes the pixel under the output's centre: 2 pixels into 4 have centres 0.25, 0.75,
            // 1.25 and 1.75, giving 0, 0, 1, 1.
            k0 = std::clamp(static_cast<int>(std::floor((a + b) * 0.5f)), lo, hi - 1);
            k1 = k0 + 1;
            w = {1.f};
        } else if (scale >= 1.f) {
            k0 = std::max(lo, static_cast<int>(std::floor(a)));
            k1 = std::min(hi, static_cast<int>(std::ceil(b)));
            // Each weight is the length of the pixel that the output covers. For 3 pixels into 2,
            // the first output spans 0 to 1.5 and gets 1 and 0.5, or 2/3 and 1/3 once normalised.
            for (int k = k0; k < k1; ++k)
                w.push_back(std::max(0.f, std::min(b, static_cast<float>(k + 1)) - std::max(a, static_cast<float>(k))));
        } else {
            // Pixel centres sit at half positions, so the half is taken off to count from centres.
            // For 2 pixels into 4, output 1 has its centre at 0.75, so c is 0.25 and the weights
            // are 0.75 and 0.25.
            float c = (a + b) * 0.5f - 0.5f;
            int base = static_cast<int>(std::floor(c));
            float f = c - static_cast<float>(base);
            // Clamping repeats the edge pixel. Output 0 of that example has c = -0.25, so both
            // neighbours become pixel 0 and merge into one weight.
            int p = std::clamp(base, lo, hi - 1), q = std::clamp(base + 1, lo, hi - 1);
            k0 = p;
            k1 = q + 1;
            if (p == q) w = {1.f};
            else w = {1.f - f, f};
        }
        // An output wholly outside the image has no pixels to average, so it takes the nearest
        // edge pixel.
        if (k1 <= k0) {
            k0 = std::clamp(static_cast<int>(a), lo, hi - 1);
            k1 = k0 + 1;
            w = {1.f};
        }
        float sum = 0;
        for (float x : w) sum += x;
        // Dividing by a zero sum would spread NaN through the output, so the first pixel takes all
        // the weight.
        if (sum <= 0) {
            w.assign(w.size(), 0.f);
            w[0] = 1.f;
            sum = 1.f;
        }
        t.first[static_cast<size_t>(o)] = k0;
        t.count[static_cast<size_t>(o)] = static_cast<int>(w.size());
        t.maxCount = std::max(t.maxCount, static_cast<int>(w.size()));
        // Weights sum to 1 even where the image edge cuts the span short, so a flat colour keeps
        // its brightness.
        for (float x : w) t.weights.push_back(x / sum);
    }
    // Offsets into weights follow output order; rebuild them in output order when flipped.
    if (flip) {
        // The loop above wrote the weights from the last output to the first. With two outputs,
        // start[1] is 0 and start[0] is count[1], and copying by o puts output 0 first.
        std::vector<float> reordered;
        reordered.reserve(t.weights.size());
        std::vector<size_t> start(static_cast<size_t>(n));
        size_t at = 0;
        for (int i = 0; i < n; ++i) {
            start[static_cast<size_t>(n - 1 - i)] = at;
            at += static_cast<size_t>(t.count[static_cast<size_t>(n - 1 - i)]);
        }
        for (int o = 0; o < n; ++o) {
            size_t s = start[static_cast<size_t>(o)];
            reordered.insert(reordered.end(), t.weights.begin() + static_cast<std::ptrdiff_t>(s),
                             t.weights.begin() + static_cast<std::ptrdiff_t>(s) + t.count[static_cast<size_t>(o)]);
        }
        t.weights = std::move(reordered);
    }
    return t;
}

}  // namespace

void Resample(const ResampleRequest& r, std::vector<uint32_t>& out) {
    // The output always has at least one pixel and is sized before the input is checked, so a null
    // or empty image gives clear pixels of the requested size.
    const int ow = std::max(1, r.outWidth), oh = std::max(1, r.outHeight);
    out.assign(static_cast<size_t>(ow) * oh, 0);
    if (!r.pixels || r.width <= 0 || r.height <= 0) return;
    const Taps tx = AxisTaps(r.x0, r.x1, ow, 0, r.width, r.flipX, r.nearest);
    const Taps ty = AxisTaps(r.y0, r.y1, oh, 0, r.height, r.flipY, r.nearest);
    // Only the source rows the vertical table reads are filtered, so a small cut from a tall image
    // costs little. Buffer row 0 is therefore source row rowLo.
    int rowLo = r.height, rowHi = 0;
    for (int o = 0; o < oh; ++o) {
        rowLo = std::min(rowLo, ty.first[static_cast<size_t>(o)]);
        rowHi = std::max(rowHi, ty.first[static_cast<size_t>(o)] + ty.count[static_cast<size_t>(o)]);
    }
    const int bpp = r.bytesPerPixel;
    // Horizontal pass over the rows that the vertical taps read, premultiplied.
    std::vector<float> mid(static_cast<size_t>(rowHi - rowLo) * ow * 4);
    for (int y = rowLo; y < rowHi; ++y) {
        const uint8_t* row = r.pixels + static_cast<size_t>(y) * r.width * bpp;
        float* dst = &mid[static_cast<size_t>(y - rowLo) * ow * 4];
        // Every row reuses the same column weights from the start.
        size_t wi = 0;
        for (int o = 0; o < ow; ++o) {
            float cr = 0, cg = 0, cb = 0, ca = 0;
            const int k0 = tx.first[static_cast<size_t>(o)], n = tx.count[static_cast<size_t>(o)];
            for (int j = 0; j < n; ++j) {
                const uint8_t* p = row + static_cast<size_t>(k0 + j) * bpp;
                const float w = tx.weights[wi + static_cast<size_t>(j)];
                // Weighting colour by alpha lets clear pixels add none. Opaque red averaged with
                // clear black gives alpha 127.5, and dividing by it later returns full red. Images
                // without alpha count as 255.
                const float a = bpp == 4 ? p[3] * w : 255.f * w;
                cr += p[0] * a;
                cg += p[1] * a;
                cb += p[2] * a;
                ca += a;
            }
            wi += static_cast<size_t>(n);
            dst[o * 4 + 0] = cr;
            dst[o * 4 + 1] = cg;
            dst[o * 4 + 2] = cb;
            dst[o * 4 + 3] = ca;
        }
    }
    const float tr = r.tint[0] / 255.f, tg = r.tint[1] / 255.f, tb = r.tint[2] / 255.f, ta = r.tint[3] / 255.f;
    size_t wi = 0;
    for (int o = 0; o < oh; ++o) {
        const int k0 = ty.first[static_cast<size_t>(o)], n = ty.count[static_cast<size_t>(o)];
        uint32_t* dst = &out[static_cast<size_t>(o) * ow];
        for (int x = 0; x < ow; ++x) {
            float cr = 0, cg = 0, cb = 0, ca = 0;
            for (int j = 0; j < n; ++j) {
                const float* p = &mid[(static_cast<size_t>(k0 + j - rowLo) * ow + x) * 4];
                const float w = ty.weights[wi + static_cast<size_t>(j)];
                cr += p[0] * w;
                cg += p[1] * w;
                cb += p[2] * w;
                ca += p[3] * w;
            }
            // ca is alpha times 255; colours are premultiplied by it.
            uint32_t a = static_cast<uint32_t>(std::clamp(ca * ta + 0.5f, 0.f, 255.f));
            uint32_t R = 0, G = 0, B = 0;
            // A fully clear pixel stays zero, which also avoids dividing by zero.
            if (ca > 0) {
                const float inv = 1.f / ca;
                // Dividing by ca undoes the alpha weighting, and the added half rounds to nearest:
                // 200 tinted by 128 is 100.4 and is stored as 100.
                R = static_cast<uint32_t>(std::clamp(cr * inv * tr + 0.5f, 0.f, 255.f));
                G = static_cast<uint32_t>(std::clamp(cg * inv * tg + 0.5f, 0.f, 255.f));
                B = static_cast<uint32_t>(std::clamp(cb * inv * tb + 0.5f, 0.f, 255.f));
            }
            dst[x] = (a << 24) | (R << 16) | (G << 8) | B;
        }
        // Advanced once per output row, since all its columns share the same weights.
        wi += static_cast<size_t>(n);
    }
}

}  // namespace engine
