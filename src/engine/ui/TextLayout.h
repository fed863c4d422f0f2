// Laying out text: runs split by font face, script and direction (shaped by HarfBuzz through SDL_ttf), line
// breaking at a width, right-to-left paragraphs reordered; rasterised once per distinct text and cached.
#pragma once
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
    std::string language;  // CJK face choice for Han characters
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
    // The script tag of a code point ("Latn", "Hang", "Hebr", ...); null for characters of every script.
    static const char* ScriptOf(char32_t cp);
    static bool IsRightToLeft(char32_t cp);
};

}  // namespace engine
