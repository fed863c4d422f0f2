// Label layout in canvas units over text rasterised at the screen's pixel size.
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
HAlign HorizontalOf(TextAnchor a) {
    int col = static_cast<int>(a) % 3;
    return col == 0 ? HAlign::Left : col == 1 ? HAlign::Center : HAlign::Right;
}
int RowOf(TextAnchor a) { return static_cast<int>(a) / 3; }  // 0 upper, 1 middle, 2 lower
// Preferred sizes are asked without a screen; measure at a fixed resolution and scale.
constexpr float kMeasureScale = 1.0f;
}  // namespace

TextSettings Text::Settings(int size, float scale, float wrapWidth) const {
    TextSettings s;
    s.font = ResolvedFont();
    s.pixelSize = std::max(1, static_cast<int>(std::lround(size * scale)));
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

float Text::PreferredHeight() const {
    Vec2 size = UiLayout::Size(gameObject());
    int w = 0, h = 0;
    TextLayout::Measure(text, Settings(fontSize, kMeasureScale, size.x), w, h);
    return h / kMeasureScale;
}

int Text::FitSize(float scale, Vec2 box) const {
    int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
    auto fits = [&](int size) {
        int w = 0, h = 0;
        TextLayout::Measure(text, Settings(size, scale, box.x), w, h);
        return w <= box.x * scale + 0.5f && h <= box.y * scale + 0.5f;
    };
    if (fits(hi)) return hi;
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

int Text::BestFitSize() const {
    if (!resizeTextForBestFit) return fontSize;
    return FitSize(kMeasureScale, UiLayout::Size(gameObject()));
}

int Text::TruncatedLines(const TextSettings& s, float pixelHeight) {
    const TruncateMemo& m = truncate_;
    const TextSettings& o = m.settings;
    if (m.height == pixelHeight && m.text == text && o.font == s.font && o.pixelSize == s.pixelSize &&
        o.wrapWidth == s.wrapWidth && o.lineSpacing == s.lineSpacing && o.align == s.align && o.language == s.language)
        return m.maxLines;
    // Keep the lines that fit the height (at least one); 0 when all of them do.
    TextLayoutResult lay = TextLayout::Layout(text, s);
    int lines = 0, hsum = 0;
    for (auto& l : lay.lines) {
        if (lines > 0 && hsum + l.height > pixelHeight + 0.5f) break;
        hsum += l.height;
        lines++;
    }
    truncate_ = {text, s, pixelHeight, lines < static_cast<int>(lay.lines.size()) ? lines : 0};
    return truncate_.maxLines;
}

void Text::Draw(UiDrawContext& ctx, const UiSpace& space) {
    Color c = DrawColor(ctx.alpha);
    if (text.empty() || c.a <= 0) return;
    float scale = space.PixelScale();
    if (scale <= 0) return;
    Rect r = space.LocalRect();
    int size = resizeTextForBestFit ? FitSize(scale, {r.width, r.height}) : fontSize;
    TextSettings s = Settings(size, scale, r.width);
    if (verticalOverflow == VerticalWrapMode::Truncate) s.maxLines = TruncatedLines(s, r.height * scale);
    int tw = 0, th = 0;
    std::shared_ptr<Texture> tex;
    if (ctx.drawsPixels) {
        tex = TextLayout::Render(text, s);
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
    if (m.AxisAligned() && m.a > 0 && m.d > 0) {
        // Whole pixels keep the glyphs sharp.
        Vec2 o{std::round(p[0].x), std::round(p[0].y)};
        p[0] = o;
        p[1] = {o.x + tw, o.y};
        p[2] = {o.x + tw, o.y + th};
        p[3] = {o.x, o.y + th};
    }
    Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    ctx.list.Quad(tex.get(), p, uv, c);
}

}  // namespace engine
