// Text runs, line breaking, bidirectional reordering, rasterising and the caches.
#include "engine/ui/TextLayout.h"

#include <SDL_ttf.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Turns a string into lines of single-face runs, and those into a white texture whose alpha holds
// the glyphs. Measure, LinesThatFit and Render each fill in the language, look in a cache of their
// own and call Layout on a miss. Layout works paragraph by paragraph: direction levels, scripts,
// faces, line breaks, then the visual order of each line. The caches and the font handles are
// shared by all callers and nothing here locks them, so calls have to come one at a time.
constexpr size_t kTextureCacheSize = 600;
// Each size a best-fit search tries is an entry of its own, so one label can fill several.
constexpr size_t kMeasureCacheSize = 4000;
// Only labels that cut lines off ask how many fit; they are few on any screen.
constexpr size_t kFitCacheSize = 256;
// Texts still on screen are held by their labels; the cache only keeps recently dropped ones for reuse, so a byte
// budget stops long body texts from piling up megabytes nobody shows.
constexpr size_t kTextureCacheBytes = 2u << 20;

// One code point on its way through Layout: face and script start unset and must both be filled
// before MakeRuns compares them. The script strings are static, so the bare pointer can be copied
// into runs.
struct Glyph {
    char32_t cp;
    int face;
    const char* script;  // ISO 15924 code, as HarfBuzz takes it
    UBiDiLevel level;    // odd: right to left
    bool space;          // white space: dropped at the end of a line
};

// Direction and script are state of the TTF_Font itself, so they are set again before each
// measuring or drawing; otherwise a run could be shaped with the settings of the run before it.
TTF_Font* Prepare(Font* font, int face, int px, bool rtl, const char* script) {
    TTF_Font* f = font->Open(face, px);
    if (!f) return nullptr;
    TTF_SetFontDirection(f, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, script);
    return f;
}

// A run whose face cannot be opened counts as 0 wide, and Render skips it likewise, so the two
// agree.
int MeasureRun(Font* font, int px, const TextRun& r) {
    TTF_Font* f = Prepare(font, r.face, px, r.rtl, r.script);
    int w = 0, h = 0;
    if (f && !r.utf8.empty()) TTF_SizeUTF8(f, r.utf8.c_str(), &w, &h);
    return w;
}

// Splits glyphs[from, to) into runs of one face, script and embedding level (logical order); levels, when given,
// receives each run's level.
std::vector<TextRun> MakeRuns(const std::vector<Glyph>& g, size_t from, size_t to,
                              std::vector<UBiDiLevel>* levels = nullptr) {
    std::vector<TextRun> runs;
    UBiDiLevel level = 0;
    for (size_t i = from; i < to; ++i) {
        // The empty test comes first, as level and back() mean nothing before the first run. Latin
        // letters followed by Hebrew ones give two runs, since script and level both change.
        if (runs.empty() || runs.back().face != g[i].face || level != g[i].level ||
            std::strcmp(runs.back().script, g[i].script) != 0) {
            TextRun r;
            r.face = g[i].face;
            r.rtl = g[i].level & 1;
            r.script = g[i].script;
            level = g[i].level;
            runs.push_back(r);
            if (levels) levels->push_back(level);
        }
        // The text is encoded again from the code points, so a character Layout has replaced
        // appears here as its replacement.
        utf8::Append(runs.back().utf8, g[i].cp);
    }
    return runs;
}

// Measures whole runs instead of adding up characters, so kerning and joined letters count as they
// will be drawn.
int WidthOf(Font* font, int px, const std::vector<Glyph>& g, size_t from, size_t to) {
    int w = 0;
    for (auto& r : MakeRuns(g, from, to)) w += MeasureRun(font, px, r);
    return w;
}

// The settings have to go through Resolved first, or a label without a language would find its old
// entry after the interface language changed. A new setting that affects layout must be added
// here. Line spacing counts in thousandths: 1.0001 and 1.0002 share an entry.
std::string Key(const std::string& text, const TextSettings& s) {
    std::string k = text;
    k += '\x1f';
    k += std::to_string(reinterpret_cast<uintptr_t>(s.font)) + ':' + std::to_string(s.pixelSize) + ':' +
         std::to_string(s.wrapWidth) + ':' + std::to_string(static_cast<int>(s.lineSpacing * 1000)) + ':' +
         std::to_string(static_cast<int>(s.align)) + ':' + s.language + ':' + std::to_string(s.maxLines);
    return k;
}

// A cache that drops the least recently used entry. order_ holds the keys with the newest first,
// and each map entry keeps an iterator to its own key, so the list and the map must change
// together.
template <class V>
class Lru {
public:
    explicit Lru(size_t cap, size_t byteCap = 0) : cap_(cap), byteCap_(byteCap) {}
    V* Get(const std::string& k) {
        auto it = map_.find(k);
        if (it == map_.end()) return nullptr;
        // splice moves the node without copying it, so the stored iterator stays valid. The
        // pointer returned below is good only until a Put or Clear removes the entry.
        order_.splice(order_.begin(), order_, it->second.at);
        return &it->second.value;
    }
    // bytes: the entry's weight against the byte budget (0 when the cache has none).
    void Put(const std::string& k, V v, size_t bytes = 0) {
        // An old entry under the same key is taken out first, with its bytes, so the total does
        // not count it twice.
        if (auto it = map_.find(k); it != map_.end()) {
            bytes_ -= it->second.bytes;
            map_.erase(it);
            order_.remove(k);
        }
        order_.push_front(k);
        map_.emplace(k, Entry{std::move(v), order_.begin(), bytes});
        bytes_ += bytes;
        // The newest entry always stays, however large.
        while (map_.size() > cap_ || (byteCap_ && bytes_ > byteCap_ && map_.size() > 1)) {
            // The key is still needed to find the entry, so the list node goes last. A texture of
            // 1000 by 600 weighs 2,400,000 bytes, above the budget of 2,097,152: it pushes out the
            // others, stays alone, and goes at the next Put.
            auto last = map_.find(order_.back());
            bytes_ -= last->second.bytes;
            map_.erase(last);
            order_.pop_back();
        }
    }
    void Clear() { map_.clear(); order_.clear(); bytes_ = 0; }
    size_t Size() const { return map_.size(); }

private:
    struct Entry {
        V value;
        std::list<std::string>::iterator at;
        size_t bytes;
    };
    size_t cap_;
    size_t byteCap_;
    size_t bytes_ = 0;
    std::list<std::string> order_;
    std::unordered_map<std::string, Entry> map_;
};

// Made on first use and never destroyed, like the other caches, so no destructor runs at exit
// while labels may still call in.
Lru<std::shared_ptr<Texture>>& TextureCache() {
    static auto* c = new Lru<std::shared_ptr<Texture>>(kTextureCacheSize, kTextureCacheBytes);
    return *c;
}
Lru<std::pair<int, int>>& MeasureCache() {
    static auto* c = new Lru<std::pair<int, int>>(kMeasureCacheSize);
    return *c;
}
Lru<int>& FitCache() {
    static auto* c = new Lru<int>(kFitCacheSize);
    return *c;
}

std::function<std::string()>& LanguageSource() {
    static auto* f = new std::function<std::string()>();
    return *f;
}

// The settings with the language filled in: a label without one reads in the interface language.
TextSettings Resolved(const TextSettings& in) {
    // Does nothing to settings that already name a language, so it does no harm that Layout
    // resolves again what its callers have resolved.
    TextSettings s = in;
    if (s.language.empty() && LanguageSource()) s.language = LanguageSource()();
    return s;
}

// ICU separates the parts of a locale with underscores: "zh-Hant" becomes "zh_Hant".
icu::Locale LocaleOf(const std::string& tag) {
    std::string id = tag;
    std::replace(id.begin(), id.end(), '-', '_');
    return icu::Locale(id.c_str());
}

// A line break iterator for a language (a copy of one made once per language; making one loads its rules).
std::unique_ptr<icu::BreakIterator> LineBreaker(const std::string& language) {
    static auto* made = new std::map<std::string, std::unique_ptr<icu::BreakIterator>>();
    auto it = made->find(language);
    if (it == made->end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> b(icu::BreakIterator::createLineInstance(LocaleOf(language), status));
        // A failure is remembered as null and not tried again; Layout then breaks such text only
        // at line feeds.
        if (U_FAILURE(status)) b.reset();
        it = made->emplace(language, std::move(b)).first;
    }
    // An iterator holds the text it is set to, so each caller gets its own clone and the stored
    // one stays unused.
    return it->second ? std::unique_ptr<icu::BreakIterator>(it->second->clone()) : nullptr;
}

// Visual order of a line's runs from their embedding levels (the reordering step of the bidirectional algorithm).
void Reorder(std::vector<TextRun>& runs, const std::vector<UBiDiLevel>& levels) {
    if (runs.size() < 2) return;
    std::vector<int32_t> visual(runs.size());
    // Entry i of visual is the logical index of the run shown at place i: levels 0, 1, 1 give 0,
    // 2, 1, which swaps the two right-to-left runs. Each index occurs once, so the runs can be
    // moved out.
    ubidi_reorderVisual(levels.data(), static_cast<int32_t>(levels.size()), visual.data());
    std::vector<TextRun> out;
    out.reserve(runs.size());
    for (int32_t i : visual) out.push_back(std::move(runs[static_cast<size_t>(i)]));
    runs = std::move(out);
}

}  // namespace

// Gives at least one line even for empty text, and "a\n" gives two, the second without runs but
// with a full line's height.
TextLayoutResult TextLayout::Layout(const std::string& text, const TextSettings& settings) {
    TextSettings s = Resolved(settings);
    TextLayoutResult out;
    Font* font = s.font ? s.font : Font::Default();
    int px = std::max(1, s.pixelSize);
    TTF_Font* primary = font->Open(0, px);
    int baseSkip = primary ? TTF_FontLineSkip(primary) : px;

    auto lineMetrics = [&](TextLine& line, const std::vector<int>& faces) {
        // The primary face counts in each line, so lines keep an even height unless a fallback
        // face is taller. TTF_FontDescent is negative, hence the minus.
        int asc = primary ? TTF_FontAscent(primary) : px, desc = primary ? -TTF_FontDescent(primary) : 0;
        for (int f : faces)
            if (TTF_Font* t = font->Open(f, px)) {
                asc = std::max(asc, TTF_FontAscent(t));
                desc = std::max(desc, -TTF_FontDescent(t));
            }
        line.baseline = asc;
        // Ascent 38, descent 10 and a skip of 47 give 48; at spacing 1.2 that is 58. The baseline
        // is not scaled, so extra spacing falls below the line.
        line.height = static_cast<int>(std::max(baseSkip, asc + desc) * s.lineSpacing + 0.5f);
    };

    const icu::UnicodeString all = icu::UnicodeString::fromUTF8(text);
    int32_t start = 0;
    while (start <= all.length()) {
        int32_t end = all.indexOf(static_cast<char16_t>(u'\n'), start);
        if (end < 0) end = all.length();
        icu::UnicodeString para(all, start, end - start);
        // Text with "\r\n" line ends leaves the "\r" at the end of the paragraph, where it would
        // be laid out as a character.
        if (para.length() > 0 && para.charAt(para.length() - 1) == u'\r') para.truncate(para.length() - 1);
        for (int32_t i = 0; i < para.length(); ++i)
            if (para.charAt(i) == u'\t') para.setCharAt(i, u' ');

        // Embedding levels of the paragraph; its direction from its first strong character.
        UErrorCode status = U_ZERO_ERROR;
        UBiDi* bidi = ubidi_openSized(para.length(), 0, &status);
        // ICU keeps a pointer to this buffer, so para must not change until the levels are read
        // and bidi is closed. If the call fails, each character gets level 0, left to right.
        ubidi_setPara(bidi, para.getBuffer(), para.length(), UBIDI_DEFAULT_LTR, nullptr, &status);
        const bool bidiOk = U_SUCCESS(status);

        // One glyph a code point, with the UTF-16 offset where each starts.
        std::vector<Glyph> g;
        std::vector<int32_t> offsets;
        std::vector<UScriptCode> scripts;
        for (int32_t i = 0; i < para.length();) {
            UChar32 c = para.char32At(i);
            offsets.push_back(i);
            UErrorCode se = U_ZERO_ERROR;
            scripts.push_back(uscript_getScript(c, &se));
            UBiDiLevel level = bidiOk ? ubidi_getLevelAt(bidi, i) : 0;
            // u_isWhitespace leaves out the no-break space, so it is added by hand: it forbids a
            // break but is still trimmed at the end of a line.
            g.push_back({static_cast<char32_t>(c), -1, nullptr, level, u_isWhitespace(c) || c == 0xA0});
            // A character outside the basic plane takes two UTF-16 units: "a", an emoji and "b"
            // start at 0, 1 and 3.
            i += U16_LENGTH(c);
        }
        offsets.push_back(para.length());
        if (bidi) ubidi_close(bidi);

        // Characters of every script (spaces, digits, punctuation) and combining marks take the script of the text
        // around them: the one before, else the one after.
        const char* last = nullptr;
        for (size_t i = 0; i < g.size(); ++i) {
            if (scripts[i] != USCRIPT_COMMON && scripts[i] != USCRIPT_INHERITED && scripts[i] != USCRIPT_UNKNOWN)
                last = uscript_getShortName(scripts[i]);
            g[i].script = last;
        }
        // The backward pass serves characters with no script before them: in "1. Привет" the
        // leading "1. " becomes Cyrillic. Text of digits alone gets "Latn", so no script is left
        // null for the string comparison in MakeRuns.
        last = nullptr;
        for (size_t i = g.size(); i-- > 0;) {
            if (g[i].script) last = g[i].script;
            else g[i].script = last ? last : "Latn";
        }

        // Faces: a character of every script stays in the face before it when that face has it.
        for (size_t i = 0; i < g.size(); ++i) {
            char32_t c = g[i].cp;
            bool shared = scripts[i] == USCRIPT_COMMON || scripts[i] == USCRIPT_INHERITED;
            int face = -1;
            // Keeps spaces and digits from cutting a run in two, and a combining mark in the run
            // of its base letter, without which it could not be shaped onto it.
            if (shared && i > 0 && g[i - 1].face >= 0) {
                int prev = g[i - 1].face;
                if (font->FaceFor(c, s.language) == prev) face = prev;
                else if (TTF_Font* pf = font->Open(prev, px); pf && TTF_GlyphIsProvided32(pf, c)) face = prev;
            }
            if (face < 0) face = font->FaceFor(c, s.language);
            // No face has the character, so U+FFFD is drawn in its place; if that is missing too,
            // face 0 is used.
            if (face < 0) {
                g[i].cp = 0xFFFD;
                face = std::max(0, font->FaceFor(0xFFFD));
            }
            g[i].face = face;
        }

        // Where the locale's line rules allow a break (code point indexes; the end of the paragraph last).
        std::vector<size_t> breaks;
        if (s.wrapWidth > 0 && !g.empty()) {
            std::unique_ptr<icu::BreakIterator> it = LineBreaker(s.language);
            if (it) {
                it->setText(para);
                // Breaks come in rising UTF-16 offsets, so gi only walks forward to turn them into
                // glyph indexes. In "a", an emoji, a space and "b", the break before "b" at offset
                // 4 becomes index 3.
                size_t gi = 0;
                for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) {
                    while (gi < g.size() && offsets[gi] < b) ++gi;
                    breaks.push_back(gi);
                }
            }
            // The loop over the pieces needs the end as its last break, or the rest of the
            // paragraph would be lost.
            if (breaks.empty() || breaks.back() != g.size()) breaks.push_back(g.size());
        }

        std::vector<std::pair<size_t, size_t>> lines;
        if (s.wrapWidth <= 0 || g.empty()) {
            lines.push_back({0, g.size()});
        } else {
            auto trimmedWidth = [&](size_t a, size_t b) {
                while (b > a && g[b - 1].space) --b;
                return WidthOf(font, px, g, a, b);
            };
            // Greedy: each line takes the pieces between break opportunities while they fit. A piece wider than
            // the line is never split: it takes a line of its own and the label shrinks its size to fit it.
            size_t ls = 0, le = 0;
            int lw = 0;
            size_t a = 0;
            for (size_t b : breaks) {
                if (b <= a) continue;
                int w = WidthOf(font, px, g, a, b);
                // Trailing spaces do not count against the limit, but stay in lw for the next
                // piece. At wrap width 100, pieces of 50 and 60 (50 without its space) share a
                // line, as 50 + 50 fits; a third of 30 then meets lw = 110 and starts a new one.
                // With le equal to ls the line is empty, so even a piece that is too wide goes in.
                if (le > ls && lw + trimmedWidth(a, b) > s.wrapWidth) {
                    lines.push_back({ls, le});
                    ls = a;
                    lw = 0;
                }
                le = b;
                lw += w;
                a = b;
            }
            if (le > ls || lines.empty()) lines.push_back({ls, le});
        }

        // Trimming keeps an unseen space from shifting centred or right-aligned lines. A line of
        // spaces alone ends up without runs but keeps its height.
        for (auto [a, b] : lines) {
            while (b > a && g[b - 1].space) --b;
            TextLine line;
            std::vector<UBiDiLevel> levels;
            line.runs = MakeRuns(g, a, b, &levels);
            std::vector<int> faces;
            for (auto& r : line.runs) {
                r.width = MeasureRun(font, px, r);
                faces.push_back(r.face);
            }
            // Has to follow MakeRuns, whose levels are in logical order, and come before the x
            // positions, which run from left to right over the visual order.
            Reorder(line.runs, levels);
            int x = 0;
            for (auto& r : line.runs) {
                r.x = x;
                x += r.width;
            }
            line.width = x;
            lineMetrics(line, faces);
            out.lines.push_back(std::move(line));
        }
        start = end + 1;
        if (end == all.length()) break;
    }
    // Cut before the sizes are added up, so width and height cover only the lines that stay.
    if (s.maxLines > 0 && static_cast<int>(out.lines.size()) > s.maxLines) {
        out.lines.resize(s.maxLines);
        out.truncated = true;
    }
    int y = 0;
    for (auto& l : out.lines) {
        l.top = y;
        y += l.height;
        out.width = std::max(out.width, l.width);
    }
    out.height = y;
    return out;
}

// Cache keys hold the resolved language, so a change of language does not bring back entries made
// for the former one.
void TextLayout::SetLanguageSource(std::function<std::string()> source) { LanguageSource() = std::move(source); }

std::string TextLayout::InterfaceLanguage() { return LanguageSource() ? LanguageSource()() : std::string(); }

// A limit in maxLines counts here too: the height is then that of the lines kept.
void TextLayout::Measure(const std::string& text, const TextSettings& settings, int& width, int& height) {
    TextSettings s = Resolved(settings);
    std::string k = Key(text, s);
    if (auto* m = MeasureCache().Get(k)) {
        width = m->first;
        height = m->second;
        return;
    }
    TextLayoutResult r = Layout(text, s);
    width = r.width;
    height = r.height;
    MeasureCache().Put(k, {width, height});
}

int TextLayout::LinesThatFit(const std::string& text, const TextSettings& settings, int maxHeight) {
    TextSettings s = Resolved(settings);
    std::string k = Key(text, s) + ':' + std::to_string(maxHeight);
    if (int* n = FitCache().Get(k)) return *n;
    TextLayoutResult lay = Layout(text, s);
    int lines = 0, sum = 0;
    for (auto& l : lay.lines) {
        // The first line is taken even when it is too tall, so a low box still shows something.
        if (lines > 0 && sum + l.height > maxHeight) break;
        sum += l.height;
        lines++;
    }
    // 0 means that no line has to go, which is also how maxLines says it has no limit.
    if (lines == static_cast<int>(lay.lines.size())) lines = 0;
    FitCache().Put(k, lines);
    return lines;
}

std::shared_ptr<Texture> TextLayout::Render(const std::string& text, const TextSettings& settings) {
    TextSettings s = Resolved(settings);
    std::string k = Key(text, s);
    if (auto* t = TextureCache().Get(k)) return *t;
    Font* font = s.font ? s.font : Font::Default();
    int px = std::max(1, s.pixelSize);
    TextLayoutResult lay = Layout(text, s);
    // Empty text is 0 wide, so the texture is kept at 1 pixel or more.
    int W = std::max(1, lay.width), H = std::max(1, lay.height);
    auto tex = Texture::Create(W, H);
    auto& dst = tex->pixels();
    // White everywhere so that filtering at glyph edges never darkens the tint; alpha carries the glyphs.
    for (size_t i = 0; i < dst.size(); i += 4) dst[i] = dst[i + 1] = dst[i + 2] = 255;
    for (const TextLine& line : lay.lines) {
        // Lines are aligned within the widest line, not the label's box, which Text::Draw takes
        // care of. A line of 120 centred in 200 starts at 40.
        int ox = s.align == HAlign::Left ? 0 : s.align == HAlign::Center ? (W - line.width) / 2 : W - line.width;
        for (const TextRun& r : line.runs) {
            if (r.utf8.empty()) continue;
            TTF_Font* f = Prepare(font, r.face, px, r.rtl, r.script);
            if (!f) continue;
            SDL_Surface* surf = TTF_RenderUTF8_Blended(f, r.utf8.c_str(), SDL_Color{255, 255, 255, 255});
            if (!surf) continue;
            SDL_Surface* argb = surf->format->format == SDL_PIXELFORMAT_ARGB8888
                                    ? surf
                                    : SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
            if (argb) {
                // A run's surface begins at its own face's ascent, so it is lowered to the shared
                // baseline: with a baseline of 40 and an ascent of 32 it starts 8 pixels down.
                int oy = line.top + line.baseline - TTF_FontAscent(f);
                SDL_LockSurface(argb);
                for (int y = 0; y < argb->h; ++y) {
                    int dy = oy + y;
                    // Glyphs can reach beyond the measured size, so pixels outside the texture are
                    // skipped.
                    if (dy < 0 || dy >= H) continue;
                    // Rows are stepped by pitch, in bytes, because a surface may pad them beyond
                    // its width.
                    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch);
                    for (int x = 0; x < argb->w; ++x) {
                        int dx = ox + r.x + x;
                        if (dx < 0 || dx >= W) continue;
                        unsigned a = row[x] >> 24;
                        if (!a) continue;
                        uint8_t& d = dst[(static_cast<size_t>(dy) * W + dx) * 4 + 3];
                        // Builds up coverage instead of overwriting it, so glyphs overlapping from
                        // neighbouring runs both stay: 128 over 128 gives 192.
                        d = static_cast<uint8_t>(255 - (255 - d) * (255 - a) / 255);
                    }
                }
                SDL_UnlockSurface(argb);
                // Without a conversion argb is surf itself, which is freed below; freeing it here
                // too would release it twice.
                if (argb != surf) SDL_FreeSurface(argb);
            }
            SDL_FreeSurface(surf);
        }
    }
    tex->Apply();
    tex->name = "text";
    // Put never drops the entry it has just added, and the caller's pointer keeps the texture
    // alive after a later Put does.
    TextureCache().Put(k, tex, tex->pixels().size());
    return tex;
}

// Labels holding a texture keep it; only the next Render draws the text anew. The line breakers
// stay, as they depend on the language alone.
void TextLayout::ClearCache() {
    TextureCache().Clear();
    MeasureCache().Clear();
    FitCache().Clear();
}

// Leaves out textures the cache has dropped but a label still holds.
size_t TextLayout::CachedTextures() { return TextureCache().Size(); }

}  // namespace engine
