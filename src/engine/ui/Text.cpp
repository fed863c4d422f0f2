// Label layout in canvas units over text rasterised at the screen's pixel size.
#include "engine/ui/Text.h"

#include <cmath>
#include <functional>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
// Draws a label: it picks a font size, turns it into pixel settings, gets a texture or just its
// measurements, and queues one quad aligned in the rectangle. SizeFor has to come before Settings
// and the line limit after both, since each builds on the one before. Boxes and font sizes are
// canvas units until Settings multiplies by the scale; measured results are pixels and are divided
// by it again.
HAlign HorizontalOf(TextAnchor a) {
    int col = static_cast<int>(a) % 3;
    return col == 0 ? HAlign::Left : col == 1 ? HAlign::Center : HAlign::Right;
}
// Relies on the order of TextAnchor: MiddleRight is 5, which gives row 1 and column 2.
int RowOf(TextAnchor a) { return static_cast<int>(a) / 3; }  // 0 upper, 1 middle, 2 lower
// Preferred sizes are asked without a screen; measure at a fixed resolution and scale.
constexpr float kMeasureScale = 1.0f;
}  // namespace

TextSettings Text::Settings(int size, float scale, float wrapWidth) const {
    TextSettings s;
    s.font = ResolvedFont();
    s.pixelSize = std::max(1, static_cast<int>(std::lround(size * scale)));
    // Zero means no wrapping, so a very narrow box still gives at least 1. The 0.01 keeps a
    // product such as 299.999 from losing a pixel to the floor.
    s.wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap && wrapWidth > 0
                      ? std::max(1, static_cast<int>(std::floor(wrapWidth * scale + 0.01f)))
                      : 0;
    s.lineSpacing = lineSpacing;
    s.align = HorizontalOf(alignment);
    s.language = language;
    return s;
}

float Text::PreferredWidth() const {
    int w = 0, h = 0;
    TextLayout::Measure(text, Settings(fontSize, kMeasureScale, 0), w, h);
    return w / kMeasureScale;
}

// Wraps at the width the rectangle has now, so the width must be settled before the height is
// asked for.
float Text::PreferredHeight() const {
    Vec2 size = UiLayout::Size(gameObject());
    int w = 0, h = 0;
    TextLayout::Measure(text, Settings(fontSize, kMeasureScale, size.x), w, h);
    return h / kMeasureScale;
}

int Text::FitSize(float scale, Vec2 box) const {
    int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
    return Largest(lo, hi, [&](int size) {
        int w = 0, h = 0;
        TextLayout::Measure(text, Settings(size, scale, box.x), w, h);
        return w <= box.x * scale + 0.5f && h <= box.y * scale + 0.5f;
    });
}

int Text::WidthFitSize(float scale, float width) const {
    if (horizontalOverflow != HorizontalWrapMode::Wrap || width <= 0) return fontSize;
    auto fits = [&](int size) {
        int w = 0, h = 0;
        TextLayout::Measure(text, Settings(size, scale, width), w, h);
        return w <= width * scale + 0.5f;
    };
    if (fits(fontSize)) return fontSize;
    // Lines never break inside a word: a word wider than the box makes the whole label smaller instead.
    return Largest(std::min(fontSize, std::max(1, resizeTextMinSize)), fontSize, fits);
}

// Mid rounds up so that the range always shrinks: with lo 23 and hi 24, rounding down would pick
// 23 for ever. From 10 to 40, a largest fit of 23 is found by testing 40, 25, 17, 21, 23 and 24.
int Text::Largest(int lo, int hi, const std::function<bool(int)>& fits) {
    if (fits(hi)) return hi;
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

int Text::SizeFor(float scale, Vec2 box) const {
    return resizeTextForBestFit ? FitSize(scale, box) : WidthFitSize(scale, box.x);
}

// Worked out at scale 1, so pixel rounding at the screen's real scale can make Draw settle on a
// slightly different size.
int Text::BestFitSize() const {
    Vec2 box = UiLayout::Size(gameObject());
    if (!resizeTextForBestFit) return WidthFitSize(kMeasureScale, box.x);
    return FitSize(kMeasureScale, box);
}

int Text::TruncatedLines(const TextSettings& s, float pixelHeight) {
    const TruncateMemo& m = truncate_;
    const TextSettings& o = m.settings;
    // The result holds only while each input is unchanged; a new setting that affects line breaks
    // or heights has to be compared here too.
    if (m.height == pixelHeight && m.text == text && o.font == s.font && o.pixelSize == s.pixelSize &&
        o.wrapWidth == s.wrapWidth && o.lineSpacing == s.lineSpacing && o.align == s.align && o.language == s.language)
        return m.maxLines;
    // Keep the lines that fit the height (at least one); 0 when all of them do.
    const int lines = TextLayout::LinesThatFit(text, s, static_cast<int>(std::floor(pixelHeight + 0.5f)));
    truncate_ = {text, s, pixelHeight, lines};
    return truncate_.maxLines;
}

void Text::Draw(UiDrawContext& ctx, const UiSpace& space) {
    Color c = DrawColor(ctx.alpha);
    if (text.empty() || c.a <= 0) return;
    float scale = space.PixelScale();
    if (scale <= 0) return;
    Rect r = space.LocalRect();
    int size = SizeFor(scale, {r.width, r.height});
    TextSettings s = Settings(size, scale, r.width);
    if (verticalOverflow == VerticalWrapMode::Truncate) s.maxLines = TruncatedLines(s, r.height * scale);
    int tw = 0, th = 0;
    std::shared_ptr<Texture> tex;
    // A pass that draws no pixels takes the size from Measure and queues its quad with a null
    // texture.
    if (ctx.drawsPixels) {
        tex = shown_ = TextLayout::Render(text, s);
        tw = tex->width();
        th = tex->height();
    } else {
        TextLayout::Measure(text, s, tw, th);
    }
    float qw = tw / scale, qh = th / scale;
    HAlign h = HorizontalOf(alignment);
    float x = h == HAlign::Left ? r.x : h == HAlign::Center ? r.x + (r.width - qw) / 2 : r.xMax() - qw;
    int row = RowOf(alignment);
    float y = row == 0 ? r.yMax() - qh : row == 1 ? r.y + (r.height - qh) / 2 : r.y;
    const Affine2D& m = space.toScreen;
    Vec2 p[4] = {m.Apply({x, y}), m.Apply({x + qw, y}), m.Apply({x + qw, y + qh}), m.Apply({x, y + qh})};
    // Only for an upright, unmirrored label: the corner is rounded and the quad takes the
    // texture's own size, one texel to a pixel. A rotated label keeps its exact corners.
    if (m.AxisAligned() && m.a > 0 && m.d > 0) {
        // Whole pixels keep the glyphs sharp.
        Vec2 o{std::round(p[0].x), std::round(p[0].y)};
        p[0] = o;
        p[1] = {o.x + tw, o.y};
        p[2] = {o.x + tw, o.y + th};
        p[3] = {o.x, o.y + th};
    }
    // Row 0 of the texture is the top of the text, so the two lower corners get v = 1.
    Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    ctx.list.Quad(tex, p, uv, c);
}

}  // namespace engine
