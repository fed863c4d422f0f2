// Interface fonts: a fallback chain of faces found through fontconfig (Noto Sans first, then the CJK, Thai,
// Devanagari, Hebrew and Arabic faces, then whatever fontconfig offers for a missing code point).
#pragma once
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class FontStyle { Normal, Bold };

class Font {
public:
    // The default interface font (a clean sans) in a style.
    static Font* Default(FontStyle style = FontStyle::Normal);

    FontStyle style() const { return style_; }
    // The face that draws cp: the text's language (a locale: "ja", "ko_KR", "zh_Hans_CN", "zh-Hant") picks the
    // CJK face for Han characters and CJK punctuation. -1 when no face has the glyph.
    int FaceFor(char32_t cp, const std::string& language = "") const;
    // The CJK face of a language, -1 for a language that has none.
    int CjkFaceOf(const std::string& language) const;
    bool HasGlyph(char32_t cp) const { return FaceFor(cp) >= 0; }
    int FaceCount() const;
    std::string FaceFamily(int face) const;
    std::string FaceFile(int face) const;
    // The face open at a pixel size (kept open; null when the file cannot be opened). Each face is open once, at
    // the size of the last call: use the answer before asking the same face for another size.
    TTF_Font* Open(int face, int pixelSize) const;
    ~Font();

private:
    explicit Font(FontStyle style);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    FontStyle style_;
};

}  // namespace engine
