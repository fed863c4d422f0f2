// Laying out text: runs split by font face, script and embedding level (ICU's script property and bidirectional
// algorithm; shaped by HarfBuzz through SDL_ttf), lines broken where ICU's line rules for the language allow;
// rasterised once per distinct text and cached.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"

namespace engine {

class Texture;

enum class HAlign { Left, Center, Right };

struct TextSettings {
    Font* font = nullptr;  // null: the default font
    int pixelSize = 32;
    int wrapWidth = 0;     // pixels; 0 never wraps
    float lineSpacing = 1;
    HAlign align = HAlign::Left;
    // The text's language as a locale ("ja", "zh_Hans_CN", "th_TH"): picks the CJK face and the line rules.
    // Empty: the interface language.
    std::string language;
    int maxLines = 0;      // 0: every line
};

struct TextRun {
    int face = 0;
    std::string utf8;
    bool rtl = false;
    const char* script = "Latn";
    int x = 0, width = 0;
};

struct TextLine {
    std::vector<TextRun> runs;  // in visual order, left to right
    int width = 0, top = 0, height = 0, baseline = 0;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    int width = 0, height = 0;
    bool truncated = false;  // maxLines cut lines off
};

class TextLayout {
public:
    static TextLayoutResult Layout(const std::string& text, const TextSettings& settings);
    // The laid-out size in pixels (cached).
    static void Measure(const std::string& text, const TextSettings& settings, int& width, int& height);
    // How many lines, from the first, fit in maxHeight pixels (at least one); 0 when they all fit (cached).
    static int LinesThatFit(const std::string& text, const TextSettings& settings, int maxHeight);
    // White text with alpha, to be tinted when drawn (cached). Never null.
    static std::shared_ptr<Texture> Render(const std::string& text, const TextSettings& settings);
    static void ClearCache();
    static size_t CachedTextures();
    // The language of texts that name none (the game sets it to the player's language).
    static void SetLanguageSource(std::function<std::string()> source);
    static std::string InterfaceLanguage();
};

}  // namespace engine
