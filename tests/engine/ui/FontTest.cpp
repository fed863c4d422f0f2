// The fallback chain covers every language's own name; layout wraps, breaks lines and orders right-to-left text.
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/testing/UiDemoScene.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

using namespace engine;

// Exercises the two steps from text to glyphs: Font picks a face for a code point and a language
// hint, and TextLayout splits text into lines of runs, each with its face, direction and text.
// Render adds a cached texture on top. The default font, the cache and the language source are
// shared by the whole process, so tests that depend on the last two set or clear them themselves.
TEST(Font, FallbackChainCoversEveryCodePointOfTheLanguageNames) {
    Font* f = Font::Default();
    ASSERT_EQ(DemoLanguages().size(), 29u);
    for (const auto& l : DemoLanguages())
        for (char32_t cp : utf8::Decode(l.ownName))
            EXPECT_GE(f->FaceFor(cp, l.hint), 0) << l.ownName << " U+" << std::hex << static_cast<uint32_t>(cp);
    EXPECT_EQ(f->FaceFamily(0), "Noto Sans");
}

// The language hint decides between the CJK faces; with an empty hint the Hangul sample lands in
// the JP face. Only the first code point of each text is looked up.
TEST(Font, ScriptsGoToTheirOwnFaces) {
    Font* f = Font::Default();
    struct Case {
        const char* text;
        const char* lang;
        const char* family;
    };
    const Case cases[] = {
        {"한", "", "Noto Sans CJK JP"},  {"語", "ko", "Noto Sans CJK KR"}, {"语", "zh-Hans", "Noto Sans CJK SC"},
        {"體", "zh-Hant", "Noto Sans CJK TC"}, {"ไ", "", "Noto Sans Thai"}, {"ह", "", "Noto Sans Devanagari"},
        {"ע", "", "Noto Sans Hebrew"},  {"ế", "", "Noto Sans"},          {"Ж", "", "Noto Sans"},
    };
    for (const auto& c : cases) EXPECT_EQ(f->FaceFamily(f->FaceFor(utf8::Decode(c.text)[0], c.lang)), c.family) << c.text;
}

TEST(TextLayout, LineBreaksWrappingAndRightToLeftOrder) {
    TextSettings s;
    s.pixelSize = 32;
    auto one = TextLayout::Layout("alpha beta gamma", s);
    ASSERT_EQ(one.lines.size(), 1u);
    // Half the full width plus 10 is too narrow for the three words together but leaves room for
    // each word, which matters because a word is not split to fit.
    s.wrapWidth = one.width / 2 + 10;
    auto wrapped = TextLayout::Layout("alpha beta gamma", s);
    EXPECT_GE(wrapped.lines.size(), 2u);
    for (auto& l : wrapped.lines) EXPECT_LE(l.width, s.wrapWidth);
    // Width 0 turns wrapping off, so the four lines below come from the three newlines alone, the
    // empty third line included.
    s.wrapWidth = 0;
    EXPECT_EQ(TextLayout::Layout("one\ntwo\n\nfour", s).lines.size(), 4u);

    // Latin then Hebrew in a left-to-right paragraph: the Hebrew run comes last and is shaped right to left.
    auto mixed = TextLayout::Layout("Hebrew עברית", s);
    ASSERT_EQ(mixed.lines.size(), 1u);
    ASSERT_GE(mixed.lines[0].runs.size(), 2u);
    // Runs are stored in visual order, left to right, so front() is the leftmost run whatever the
    // reading order.
    EXPECT_FALSE(mixed.lines[0].runs.front().rtl);
    EXPECT_TRUE(mixed.lines[0].runs.back().rtl);
    // A Hebrew paragraph with a Latin word: visual order puts the Latin run left of the first Hebrew word.
    auto rtl = TextLayout::Layout("שלום abc", s);
    // No paragraph direction is set in s; the text itself makes this a right-to-left paragraph.
    ASSERT_GE(rtl.lines[0].runs.size(), 2u);
    EXPECT_FALSE(rtl.lines[0].runs.front().rtl);
    EXPECT_TRUE(rtl.lines[0].runs.back().rtl);
}

TEST(TextLayout, RenderedTextIsCachedAndHasInk) {
    // The count of exactly 1 below needs a cache without entries from earlier tests.
    TextLayout::ClearCache();
    TextSettings s;
    s.pixelSize = 40;
    auto a = TextLayout::Render("ไทย हिन्दी 한국어", s);
    auto b = TextLayout::Render("ไทย हिन्दी 한국어", s);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(TextLayout::CachedTextures(), 1u);
    int inked = 0;
    // Starts at byte 3 and steps by 4, so it tests the fourth byte of each pixel and counts those
    // above 128.
    for (size_t i = 3; i < a->pixels().size(); i += 4) inked += a->pixels()[i] > 128;
    EXPECT_GT(inked, 200);
    s.pixelSize = 41;
    // The pixel size is part of the cache key. Since a still holds the first texture, a new one
    // cannot reuse its address, and comparing pointers is meaningful.
    EXPECT_NE(TextLayout::Render("ไทย हिन्दी 한국어", s).get(), a.get());
}

TEST(TextLayout, ATextWithoutALanguageReadsInTheInterfaceLanguage) {
    // "门" (door) and "。" are drawn differently in each CJK face; the same label follows the interface language.
    Font* f = Font::Default();
    TextSettings s;
    s.pixelSize = 32;
    struct Case {
        const char* interfaceLanguage;
        const char* family;
    };
    const Case cases[] = {{"zh_Hans_CN", "Noto Sans CJK SC"}, {"zh_Hant_TW", "Noto Sans CJK TC"},
                          {"ja_JP", "Noto Sans CJK JP"},     {"ko_KR", "Noto Sans CJK KR"}};
    for (const auto& c : cases) {
        const std::string lang = c.interfaceLanguage;
        // Captured by value, as the source stays installed after this pass's lang is gone.
        TextLayout::SetLanguageSource([lang] { return lang; });
        auto lay = TextLayout::Layout("门。", s);
        ASSERT_EQ(lay.lines.size(), 1u);
        for (const auto& r : lay.lines[0].runs) EXPECT_EQ(f->FaceFamily(r.face), c.family) << lang;
        // A label that names its language keeps it.
        TextSettings ja = s;
        // Set on a copy, so s stays without a language for the next pass.
        ja.language = "ja";
        const auto named = TextLayout::Layout("门。", ja);
        for (const auto& r : named.lines[0].runs) EXPECT_EQ(f->FaceFamily(r.face), "Noto Sans CJK JP");
    }
    // The source is global; without this, later tests would lay out text in the last case's
    // language, Korean.
    TextLayout::SetLanguageSource(nullptr);
    EXPECT_EQ(TextLayout::InterfaceLanguage(), "");
}

TEST(TextLayout, AWordWiderThanTheLineIsNeverSplit) {
    TextSettings s;
    s.pixelSize = 32;
    s.language = "ru";
    auto whole = TextLayout::Layout("Похвастаться", s);
    s.wrapWidth = whole.width / 2;
    auto lay = TextLayout::Layout("Похвастаться", s);
    ASSERT_EQ(lay.lines.size(), 1u) << "the word stays on one line; the label shrinks it to fit";
    EXPECT_GT(lay.lines[0].width, s.wrapWidth);
    // Thai by its dictionary: "โบนัส" (bonus) never breaks inside.
    s.language = "th";
    // No word fits in 1 pixel, so the text breaks wherever a break is allowed and the lines show
    // the dictionary's word boundaries.
    s.wrapWidth = 1;
    auto thai = TextLayout::Layout("รับคะแนนโบนัส", s);
    std::vector<std::string> lines;
    for (const auto& l : thai.lines) {
        std::string t;
        // A line may hold several runs; Thai reads left to right, so joining them in stored order
        // gives the text back.
        for (const auto& r : l.runs) t += r.utf8;
        lines.push_back(t);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"รับ", "คะแนน", "โบนัส"}));
}
