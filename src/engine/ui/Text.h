// An interface label: font size, colour, alignment, wrapping, line breaks, preferred size and optional best fit.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Texture;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    std::string text;
    Font* font = nullptr;  // null: the default font in fontStyle
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 40;     // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10, resizeTextMaxSize = 40;
    std::string language;  // picks the CJK face for Han characters ("ja", "ko", "zh-Hans", "zh-Hant")

    Text() { raycastTarget = false; }

    // Unwrapped width and the height when wrapped to the current rectangle width (canvas units).
    float PreferredWidth() const override;
    float PreferredHeight() const override;
    // The font size drawn in the current rectangle: best fit when asked for, else the font size, or smaller when a
    // word is wider than the rectangle (lines never break inside a word).
    int BestFitSize() const;
    // The same for a box (canvas units) drawn at a pixel scale, and the settings the text is then laid out with.
    int SizeFor(float scale, Vec2 box) const;
    TextSettings Settings(int size, float scale, float wrapWidth) const;

    void Draw(UiDrawContext& ctx, const UiSpace& space) override;
    // A hidden label lets go of its texture (the text cache may keep it a while).
    void OnDisable() override { shown_.reset(); }

private:
    std::shared_ptr<Texture> shown_;  // what the label last drew: on screen, so no cache may be the only holder
    // The lines that fit the height, remembered for the text, settings and height they were found for: laying
    // out every label in every frame only to count its lines cost a fling most of its frame.
    struct TruncateMemo {
        std::string text;
        TextSettings settings;
        float height = -1;
        int maxLines = 0;
    };
    int TruncatedLines(const TextSettings& s, float pixelHeight);
    TruncateMemo truncate_;

    Font* ResolvedFont() const { return font ? font : Font::Default(fontStyle); }
    int FitSize(float scale, Vec2 box) const;
    int WidthFitSize(float scale, float width) const;
    // The largest size in [lo, hi] that fits (lo when none does), for a test that holds up to some size.
    static int Largest(int lo, int hi, const std::function<bool(int)>& fits);
};

}  // namespace engine
