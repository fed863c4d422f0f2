// Text runs, line breaking, bidirectional reordering, rasterising and the caches.
#include "engine/ui/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <list>
#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

constexpr size_t kTextureCacheSize = 600;
constexpr size_t kMeasureCacheSize = 4000;
// Texts still on screen are held by their labels; the cache only keeps recently dropped ones for reuse, so a byte
// budget stops long body texts from piling up megabytes nobody shows.
constexpr size_t kTextureCacheBytes = 4u << 20;

bool IsMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E) ||
           (c >= 0x0900 && c <= 0x0903) || (c >= 0x093A && c <= 0x094F) || (c >= 0x0951 && c <= 0x0957) ||
           (c >= 0x0962 && c <= 0x0963) || (c >= 0x0591 && c <= 0x05C7) || (c >= 0x0610 && c <= 0x061A) ||
           (c >= 0x064B && c <= 0x065F) || c == 0x0670 || c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF);
}
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }
bool IsNeutral(char32_t c) {
    return c < 0x80 ? !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) : (c >= 0x2000 && c <= 0x206F) || c == 0xA0 ||
                                                                                 (c >= 0x3000 && c <= 0x3003) || c == 0xFFFD;
}
// Ideographs and kana break anywhere; everything else breaks after spaces.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FA1F);
}

struct Glyph {
    char32_t cp;
    int face;
    const char* script;
    bool rtl;
};

TTF_Font* Prepare(Font* font, int face, int px, bool rtl, const char* script) {
    TTF_Font* f = font->Open(face, px);
    if (!f) return nullptr;
    TTF_SetFontDirection(f, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, script);
    return f;
}

int MeasureRun(Font* font, int px, const TextRun& r) {
    TTF_Font* f = Prepare(font, r.face, px, r.rtl, r.script);
    int w = 0, h = 0;
    if (f && !r.utf8.empty()) TTF_SizeUTF8(f, r.utf8.c_str(), &w, &h);
    return w;
}

// Splits glyphs[from, to) into runs of one face, script and direction (logical order).
std::vector<TextRun> MakeRuns(const std::vector<Glyph>& g, size_t from, size_t to) {
    std::vector<TextRun> runs;
    for (size_t i = from; i < to; ++i) {
        if (runs.empty() || runs.back().face != g[i].face || runs.back().rtl != g[i].rtl ||
            runs.back().script != g[i].script) {
            TextRun r;
            r.face = g[i].face;
            r.rtl = g[i].rtl;
            r.script = g[i].script;
            runs.push_back(r);
        }
        utf8::Append(runs.back().utf8, g[i].cp);
    }
    return runs;
}

int WidthOf(Font* font, int px, const std::vector<Glyph>& g, size_t from, size_t to) {
    int w = 0;
    for (auto& r : MakeRuns(g, from, to)) w += MeasureRun(font, px, r);
    return w;
}

std::string Key(const std::string& text, const TextSettings& s) {
    std::string k = text;
    k += '\x1f';
    k += std::to_string(reinterpret_cast<uintptr_t>(s.font)) + ':' + std::to_string(s.pixelSize) + ':' +
         std::to_string(s.wrapWidth) + ':' + std::to_string(static_cast<int>(s.lineSpacing * 1000)) + ':' +
         std::to_string(static_cast<int>(s.align)) + ':' + s.language + ':' + std::to_string(s.maxLines);
    return k;
}

template <class V>
class Lru {
public:
    explicit Lru(size_t cap, size_t byteCap = 0) : cap_(cap), byteCap_(byteCap) {}
    V* Get(const std::string& k) {
        auto it = map_.find(k);
        if (it == map_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second.at);
        return &it->second.value;
    }
    // bytes: the entry's weight against the byte budget (0 when the cache has none).
    void Put(const std::string& k, V v, size_t bytes = 0) {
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

Lru<std::shared_ptr<Texture>>& TextureCache() {
    static auto* c = new Lru<std::shared_ptr<Texture>>(kTextureCacheSize, kTextureCacheBytes);
    return *c;
}
Lru<std::pair<int, int>>& MeasureCache() {
    static auto* c = new Lru<std::pair<int, int>>(kMeasureCacheSize);
    return *c;
}
Lru<int>& FitCache() {
    static auto* c = new Lru<int>(kMeasureCacheSize);
    return *c;
}

// Visual order of a line's runs: runs against the paragraph direction keep their own order inside.
void Reorder(std::vector<TextRun>& runs, bool paragraphRtl) {
    if (!paragraphRtl) {
        for (size_t i = 0; i < runs.size();) {
            if (!runs[i].rtl) { ++i; continue; }
            size_t j = i;
            while (j < runs.size() && runs[j].rtl) ++j;
            std::reverse(runs.begin() + i, runs.begin() + j);
            i = j;
        }
        return;
    }
    std::reverse(runs.begin(), runs.end());
    for (size_t i = 0; i < runs.size();) {
        if (runs[i].rtl) { ++i; continue; }
        size_t j = i;
        while (j < runs.size() && !runs[j].rtl) ++j;
        std::reverse(runs.begin() + i, runs.begin() + j);
        i = j;
    }
}

}  // namespace

const char* TextLayout::ScriptOf(char32_t c) {
    if (c < 0x80) return ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) ? "Latn" : nullptr;
    if (IsMark(c) && !(c >= 0x0E00 && c <= 0x0E7F) && !(c >= 0x0900 && c <= 0x097F) && !(c >= 0x0590 && c <= 0x06FF))
        return nullptr;
    if (c < 0x0250 || (c >= 0x1E00 && c <= 0x1EFF)) return IsNeutral(c) ? nullptr : "Latn";
    if ((c >= 0x0370 && c <= 0x03FF) || (c >= 0x1F00 && c <= 0x1FFF)) return "Grek";
    if (c >= 0x0400 && c <= 0x052F) return "Cyrl";
    if (c >= 0x0590 && c <= 0x05FF) return "Hebr";
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFEFF)) return "Arab";
    if (c >= 0xFB1D && c <= 0xFB4F) return "Hebr";
    if (c >= 0x0900 && c <= 0x097F) return "Deva";
    if (c >= 0x0E00 && c <= 0x0E7F) return "Thai";
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7AF)) return "Hang";
    if (c >= 0x3040 && c <= 0x309F) return "Hira";
    if (c >= 0x30A0 && c <= 0x30FF) return "Kana";
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0x20000 && c <= 0x2FA1F))
        return "Hani";
    return IsNeutral(c) ? nullptr : "Zyyy";
}

bool TextLayout::IsRightToLeft(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

TextLayoutResult TextLayout::Layout(const std::string& text, const TextSettings& s) {
    TextLayoutResult out;
    Font* font = s.font ? s.font : Font::Default();
    int px = std::max(1, s.pixelSize);
    TTF_Font* primary = font->Open(0, px);
    int baseSkip = primary ? TTF_FontLineSkip(primary) : px;
    std::u32string all = utf8::Decode(text);

    auto lineMetrics = [&](TextLine& line, const std::vector<int>& faces) {
        int asc = primary ? TTF_FontAscent(primary) : px, desc = primary ? -TTF_FontDescent(primary) : 0;
        for (int f : faces)
            if (TTF_Font* t = font->Open(f, px)) {
                asc = std::max(asc, TTF_FontAscent(t));
                desc = std::max(desc, -TTF_FontDescent(t));
            }
        line.baseline = asc;
        line.height = static_cast<int>(std::max(baseSkip, asc + desc) * s.lineSpacing + 0.5f);
    };

    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        std::u32string para = all.substr(start, end - start);
        if (!para.empty() && para.back() == U'\r') para.pop_back();

        // Classify: face, script and direction per code point.
        std::vector<Glyph> g;
        g.reserve(para.size());
        bool paraRtl = false, strongSeen = false;
        for (char32_t c : para) {
            if (c == '\t') c = ' ';
            const char* script = ScriptOf(c);
            if (!strongSeen && script) {
                strongSeen = true;
                paraRtl = IsRightToLeft(c);
            }
            int face = -1;
            if (!script && !g.empty() && g.back().face >= 0) {
                int prev = g.back().face;
                if (font->FaceFor(c) == prev || prev == font->FaceFor(c, s.language)) face = prev;
                else if (TTF_Font* pf = font->Open(prev, px); pf && TTF_GlyphIsProvided32(pf, c)) face = prev;
            }
            if (face < 0) face = font->FaceFor(c, s.language);
            if (face < 0) {
                c = 0xFFFD;
                face = std::max(0, font->FaceFor(c));
            }
            g.push_back({c, face, script, script ? IsRightToLeft(c) : false});
        }
        // Neutrals and marks take their neighbours' script and direction.
        for (size_t i = 0; i < g.size(); ++i) {
            if (g[i].script) continue;
            const Glyph* prev = nullptr;
            for (size_t k = i; k-- > 0;)
                if (g[k].script) { prev = &g[k]; break; }
            const Glyph* next = nullptr;
            for (size_t k = i + 1; k < g.size(); ++k)
                if (g[k].script) { next = &g[k]; break; }
            bool isMark = IsMark(g[i].cp);
            const Glyph* src = isMark ? prev : (prev && next && prev->rtl == next->rtl ? prev : nullptr);
            if (src) {
                g[i].rtl = src->rtl;
                if (isMark || src->face == g[i].face) g[i].script = src->script;
            } else {
                g[i].rtl = paraRtl;
            }
            if (!g[i].script) g[i].script = prev ? prev->script : next ? next->script : "Zyyy";
        }
        for (auto& gl : g)
            if (gl.script && std::string(gl.script) == "Zyyy") gl.script = "Latn";

        // Break opportunities: after spaces, around ideographs.
        std::vector<std::pair<size_t, size_t>> pieces;
        for (size_t i = 0; i < g.size();) {
            size_t j = i + 1;
            if (!BreaksAnywhere(g[i].cp)) {
                while (j < g.size() && !IsSpace(g[j - 1].cp) && !BreaksAnywhere(g[j].cp)) ++j;
                while (j < g.size() && IsSpace(g[j].cp)) ++j;
            }
            while (j < g.size() && IsMark(g[j].cp)) ++j;
            pieces.push_back({i, j});
            i = j;
        }

        std::vector<std::pair<size_t, size_t>> lines;
        if (s.wrapWidth <= 0 || pieces.empty()) {
            lines.push_back({0, g.size()});
        } else {
            size_t ls = 0, le = 0;
            int lw = 0;
            auto trimmed = [&](size_t a, size_t b) {
                while (b > a && IsSpace(g[b - 1].cp)) --b;
                return WidthOf(font, px, g, a, b);
            };
            for (auto [a, b] : pieces) {
                int w = WidthOf(font, px, g, a, b);
                if (le > ls && lw + trimmed(a, b) > s.wrapWidth) {
                    lines.push_back({ls, le});
                    ls = le = a;
                    lw = 0;
                }
                if (le == ls && trimmed(a, b) > s.wrapWidth) {
                    // A word wider than the line: break it between characters.
                    size_t k = a;
                    while (k < b) {
                        size_t m = k + 1;
                        while (m < b && IsMark(g[m].cp)) ++m;
                        size_t best = m;
                        while (m < b) {
                            size_t n = m + 1;
                            while (n < b && IsMark(g[n].cp)) ++n;
                            if (WidthOf(font, px, g, k, n) > s.wrapWidth) break;
                            best = m = n;
                        }
                        if (best >= b) {
                            ls = k;
                            le = b;
                            lw = WidthOf(font, px, g, k, b);
                            break;
                        }
                        lines.push_back({k, best});
                        k = best;
                        ls = le = k;
                        lw = 0;
                    }
                    continue;
                }
                le = b;
                lw += w;
            }
            if (le > ls || lines.empty()) lines.push_back({ls, le});
        }

        for (auto [a, b] : lines) {
            while (b > a && IsSpace(g[b - 1].cp)) --b;
            TextLine line;
            line.runs = MakeRuns(g, a, b);
            std::vector<int> faces;
            for (auto& r : line.runs) {
                r.width = MeasureRun(font, px, r);
                faces.push_back(r.face);
            }
            Reorder(line.runs, paraRtl);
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
        if (end == all.size()) break;
    }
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

void TextLayout::Measure(const std::string& text, const TextSettings& s, int& width, int& height) {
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

int TextLayout::LinesThatFit(const std::string& text, const TextSettings& s, int maxHeight) {
    std::string k = Key(text, s) + ':' + std::to_string(maxHeight);
    if (int* n = FitCache().Get(k)) return *n;
    TextLayoutResult lay = Layout(text, s);
    int lines = 0, sum = 0;
    for (auto& l : lay.lines) {
        if (lines > 0 && sum + l.height > maxHeight) break;
        sum += l.height;
        lines++;
    }
    if (lines == static_cast<int>(lay.lines.size())) lines = 0;
    FitCache().Put(k, lines);
    return lines;
}

std::shared_ptr<Texture> TextLayout::Render(const std::string& text, const TextSettings& s) {
    std::string k = Key(text, s);
    if (auto* t = TextureCache().Get(k)) return *t;
    Font* font = s.font ? s.font : Font::Default();
    int px = std::max(1, s.pixelSize);
    TextLayoutResult lay = Layout(text, s);
    int W = std::max(1, lay.width), H = std::max(1, lay.height);
    auto tex = Texture::Create(W, H);
    auto& dst = tex->pixels();
    // White everywhere so that filtering at glyph edges never darkens the tint; alpha carries the glyphs.
    for (size_t i = 0; i < dst.size(); i += 4) dst[i] = dst[i + 1] = dst[i + 2] = 255;
    for (const TextLine& line : lay.lines) {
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
                int oy = line.top + line.baseline - TTF_FontAscent(f);
                SDL_LockSurface(argb);
                for (int y = 0; y < argb->h; ++y) {
                    int dy = oy + y;
                    if (dy < 0 || dy >= H) continue;
                    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch);
                    for (int x = 0; x < argb->w; ++x) {
                        int dx = ox + r.x + x;
                        if (dx < 0 || dx >= W) continue;
                        unsigned a = row[x] >> 24;
                        if (!a) continue;
                        uint8_t& d = dst[(static_cast<size_t>(dy) * W + dx) * 4 + 3];
                        d = static_cast<uint8_t>(255 - (255 - d) * (255 - a) / 255);
                    }
                }
                SDL_UnlockSurface(argb);
                if (argb != surf) SDL_FreeSurface(argb);
            }
            SDL_FreeSurface(surf);
        }
    }
    tex->Apply();
    tex->name = "text";
    TextureCache().Put(k, tex, tex->pixels().size());
    return tex;
}

void TextLayout::ClearCache() {
    TextureCache().Clear();
    MeasureCache().Clear();
    FitCache().Clear();
}

size_t TextLayout::CachedTextures() { return TextureCache().Size(); }

}  // namespace engine
