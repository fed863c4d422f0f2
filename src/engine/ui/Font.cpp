// The fallback chain: faces resolved by family through fontconfig, coverage from their character sets.
#include "engine/ui/Font.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Wide and full-width characters (ideographs, kana, hangul, CJK punctuation) take the text's CJK face: each
// language has its own glyph forms and punctuation placement.
bool IsEastAsianWide(char32_t cp) {
    // Characters of ambiguous width do not count as wide and go through the ordinary chain.
    int w = u_getIntPropertyValue(static_cast<UChar32>(cp), UCHAR_EAST_ASIAN_WIDTH);
    return w == U_EA_WIDE || w == U_EA_FULLWIDTH;
}

void EnsureTtf() {
    static bool done = false;
    if (done) return;
    // Set before the attempt, so a failed start is logged once and not tried again.
    done = true;
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("Font init failed -> ") + TTF_GetError());
}
}  // namespace

// The ordered list of faces and what is known about them. Face numbers given out by Font are
// indexes into this list, so new faces go to the end and existing entries keep their places.
// Earlier faces win when several cover a character. Coverage is answered from the character sets,
// without opening a font file.
struct Font::Impl {
    struct Face {
        std::string family, file;
        int index = 0;
        // A reference of its own, given back in the Font destructor.
        FcCharSet* charset = nullptr;
        // One open face at a time, set to the size asked for: each open face costs tens of kilobytes to megabytes
        // (the CJK ones), and a size change costs far less than opening the file again.
        TTF_Font* ttf = nullptr;
        int size = 0;
        // Set when the file could not be opened, so Open does not try it again for every text.
        bool failed = false;
    };
    std::vector<Face> faces;
    int cjkJp = -1, cjkKr = -1, cjkSc = -1, cjkTc = -1;
    std::set<char32_t> missing;  // code points fontconfig was asked for and could not cover
    std::map<std::string, int> cjkOf;  // language -> its CJK face (-1: none)

    bool AddFamily(const char* family, FontStyle style) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcPatternAddInteger(pat, FC_WEIGHT, style == FontStyle::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
        // Fontconfig needs both substitutions done on a pattern before it can match it properly.
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcPattern* m = FcFontMatch(nullptr, pat, &res);
        FcPatternDestroy(pat);
        if (!m) return false;
        bool ok = AddPattern(m, family);
        // The match belongs to the caller. AddPattern has copied what it keeps, so it can go now.
        FcPatternDestroy(m);
        return ok;
    }

    // requiredFamily: fontconfig always answers something; only take the family asked for.
    bool AddPattern(FcPattern* m, const char* requiredFamily) {
        // The strings and the character set read below belong to the pattern, so they are copied
        // before the caller destroys it.
        FcChar8 *fam = nullptr, *file = nullptr;
        int index = 0;
        FcCharSet* cs = nullptr;
        if (FcPatternGetString(m, FC_FILE, 0, &file) != FcResultMatch) return false;
        FcPatternGetString(m, FC_FAMILY, 0, &fam);
        FcPatternGetInteger(m, FC_INDEX, 0, &index);
        if (FcPatternGetCharSet(m, FC_CHARSET, 0, &cs) != FcResultMatch) return false;
        std::string family = fam ? reinterpret_cast<const char*>(fam) : "";
        // Compared without regard to case. A null requiredFamily accepts whatever face was
        // matched.
        if (requiredFamily && strcasecmp(family.c_str(), requiredFamily) != 0) return false;
        // One collection file can hold several faces, so both the file and the index must match
        // for a duplicate.
        for (auto& f : faces)
            if (f.file == reinterpret_cast<const char*>(file) && f.index == index) return false;
        Face f;
        f.family = family;
        f.file = reinterpret_cast<const char*>(file);
        f.index = index;
        f.charset = FcCharSetCopy(cs);
        faces.push_back(std::move(f));
        return true;
    }

    int Find(const char* family) const {
        for (size_t i = 0; i < faces.size(); ++i)
            if (strcasecmp(faces[i].family.c_str(), family) == 0) return static_cast<int>(i);
        return -1;
    }

    // Asks fontconfig for any face with the code point and appends it to the chain.
    int AddFallbackFor(char32_t cp, FontStyle style) {
        // Sorting the installed fonts is slow, so a character that was not found before is
        // answered from the set.
        if (missing.count(cp)) return -1;
        FcPattern* pat = FcPatternCreate();
        FcCharSet* cs = FcCharSetCreate();
        FcCharSetAddChar(cs, cp);
        FcPatternAddCharSet(pat, FC_CHARSET, cs);
        FcPatternAddInteger(pat, FC_WEIGHT, style == FontStyle::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        // FcFalse keeps the full list, including fonts that add no coverage over earlier ones. The
        // order is by likeness to the pattern, so the loop still checks each candidate for the
        // character.
        FcFontSet* set = FcFontSort(nullptr, pat, FcFalse, nullptr, &res);
        int found = -1;
        if (set) {
            for (int i = 0; i < set->nfont && found < 0; ++i) {
                FcCharSet* fcs = nullptr;
                if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &fcs) != FcResultMatch || !FcCharSetHasChar(fcs, cp))
                    continue;
                FcChar8* file = nullptr;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
                std::string f = reinterpret_cast<const char*>(file);
                // SDL_ttf cannot draw the colour bitmap emoji face; skip it.
                if (f.find("Emoji") != std::string::npos) continue;
                size_t before = faces.size();
                // Merges the request with the candidate into a new pattern, which has to be
                // destroyed here.
                FcPattern* font = FcFontRenderPrepare(nullptr, pat, set->fonts[i]);
                if (font) {
                    AddPattern(font, nullptr);
                    FcPatternDestroy(font);
                }
                // A duplicate leaves the list as it was. If it grew from 12 to 13 faces, the new
                // one is number 12.
                if (faces.size() > before) found = static_cast<int>(before);
            }
            FcFontSetDestroy(set);
        }
        FcCharSetDestroy(cs);
        FcPatternDestroy(pat);
        if (found < 0) missing.insert(cp);
        return found;
    }
};

Font::Font(FontStyle style) : impl_(std::make_unique<Impl>()), style_(style) {
    if (!FcInit()) Log::Error("Font init failed -> fontconfig");
    static const char* kChain[] = {"Noto Sans",          "Noto Sans CJK JP",    "Noto Sans CJK KR", "Noto Sans CJK SC",
                                   "Noto Sans CJK TC",   "Noto Sans Thai",      "Noto Sans Devanagari",
                                   "Noto Sans Hebrew",   "Noto Sans Arabic",    "Noto Sans Symbols",
                                   "Noto Sans Symbols2", "DejaVu Sans"};
    // The order of the names is the order of preference. Families that are not installed are
    // passed over.
    for (const char* fam : kChain) impl_->AddFamily(fam, style);
    if (impl_->faces.empty()) {
        // No Noto at all: take fontconfig's idea of a sans face so text still shows.
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        if (FcPattern* m = FcFontMatch(nullptr, pat, &res)) {
            impl_->AddPattern(m, nullptr);
            FcPatternDestroy(m);
        }
        FcPatternDestroy(pat);
        Log::Warning("Font: Noto Sans not found, using the system sans face");
    }
    // Each is -1 when its family is absent. The numbers stay right later, because fallback faces
    // are added at the end.
    impl_->cjkJp = impl_->Find("Noto Sans CJK JP");
    impl_->cjkKr = impl_->Find("Noto Sans CJK KR");
    impl_->cjkSc = impl_->Find("Noto Sans CJK SC");
    impl_->cjkTc = impl_->Find("Noto Sans CJK TC");
}

Font::~Font() {
    for (auto& f : impl_->faces) {
        // Open faces are closed while SDL_ttf is still running; the character sets belong to
        // fontconfig and do not depend on it.
        if (f.ttf && TTF_WasInit()) TTF_CloseFont(f.ttf);
        if (f.charset) FcCharSetDestroy(f.charset);
    }
}

Font* Font::Default(FontStyle style) {
    // Never destroyed: closing faces after TTF_Quit at exit would crash.
    static Font* normal = nullptr;
    static Font* bold = nullptr;
    // A reference to one of the two pointers, so the assignment below fills the slot of the style
    // asked for.
    Font*& slot = style == FontStyle::Bold ? bold : normal;
    if (!slot) slot = new Font(style);
    return slot;
}

int Font::CjkFaceOf(const std::string& language) const {
    Impl& m = *impl_;
    if (language.empty()) return -1;
    // Also holds -1 answers, so a language without a CJK face is resolved through ICU once.
    if (auto it = m.cjkOf.find(language); it != m.cjkOf.end()) return it->second;
    // The script the language is written in, from ICU's likely subtags: "zh_TW" is Hant, "ja" Jpan, "ko_KR" Kore.
    std::string id = language;
    // Lets "zh-TW" and "zh_TW" resolve alike. The cache is keyed by the spelling passed in, so
    // each gets its own entry.
    std::replace(id.begin(), id.end(), '-', '_');
    icu::Locale locale(id.c_str());
    UErrorCode status = U_ZERO_ERROR;
    // Fills in the script when the tag leaves it out: plain "zh" becomes Hans and takes the
    // simplified Chinese face.
    locale.addLikelySubtags(status);
    const std::string script = U_SUCCESS(status) ? locale.getScript() : "";
    int face = script == "Jpan" ? m.cjkJp : script == "Kore" ? m.cjkKr : script == "Hans" ? m.cjkSc
             : script == "Hant" ? m.cjkTc : -1;
    m.cjkOf.emplace(language, face);
    return face;
}

// Tries the language's CJK face for wide characters, then the chain in order, then fontconfig, and
// gives -1 when nothing covers the character. A wide character in Korean text thus takes the KR
// face if that has it, although JP comes earlier in the chain.
int Font::FaceFor(char32_t cp, const std::string& language) const {
    Impl& m = *impl_;
    if (!language.empty() && IsEastAsianWide(cp)) {
        int pref = CjkFaceOf(language);
        if (pref >= 0 && FcCharSetHasChar(m.faces[pref].charset, cp)) return pref;
    }
    for (size_t i = 0; i < m.faces.size(); ++i)
        if (FcCharSetHasChar(m.faces[i].charset, cp)) return static_cast<int>(i);
    // This can lengthen the chain, so FaceCount may be larger after the call.
    return const_cast<Impl&>(m).AddFallbackFor(cp, style_);
}

int Font::FaceCount() const { return static_cast<int>(impl_->faces.size()); }
std::string Font::FaceFamily(int face) const {
    return face >= 0 && face < FaceCount() ? impl_->faces[face].family : "";
}
std::string Font::FaceFile(int face) const { return face >= 0 && face < FaceCount() ? impl_->faces[face].file : ""; }

// The font returned stays owned by this object and is shared between sizes. Asking for 32 pixels
// after 16 resizes the same font, so a caller must finish with one size before asking for another.
TTF_Font* Font::Open(int face, int pixelSize) const {
    if (face < 0 || face >= FaceCount() || pixelSize <= 0) return nullptr;
    EnsureTtf();
    auto& f = impl_->faces[face];
    if (f.failed) return nullptr;
    if (!f.ttf) {
        f.ttf = TTF_OpenFontIndex(f.file.c_str(), pixelSize, f.index);
        if (!f.ttf) {
            Log::Error("Font open failed -> " + f.file + ": " + TTF_GetError());
            f.failed = true;
            return nullptr;
        }
        TTF_SetFontHinting(f.ttf, TTF_HINTING_LIGHT);
        f.size = pixelSize;
    } else if (f.size != pixelSize) {
        if (TTF_SetFontSize(f.ttf, pixelSize) != 0) {
            Log::Error("Font size failed -> " + f.file + ": " + TTF_GetError());
            // The recorded size is left alone, so the next request for this size tries again; a
            // failed open is final.
            return nullptr;
        }
        f.size = pixelSize;
    }
    return f.ttf;
}

}  // namespace engine
