// The fallback chain covers every language's own name; layout wraps, breaks lines and orders right-to-left text.
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/testing/UiDemoScene.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

using namespace engine;

TEST(Font, FallbackChainCoversEveryCodePointOfTheLanguageNames) {
    Font* f = Font::Default();
    ASSERT_EQ(DemoLanguages().size(), 29u);
    for (const auto& l : DemoLanguages())
        for (char32_t cp : utf8::Decode(l.ownName))
            EXPECT_GE(f->FaceFor(cp, l.hint), 0) << l.ownName << " U+" << std::hex << static_cast<uint32_t>(cp);
    EXPECT_EQ(f->FaceFamily(0), "Noto Sans");
}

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
    s.wrapWidth = one.width / 2 + 10;
    auto wrapped = TextLayout::Layout("alpha beta gamma", s);
    EXPECT_GE(wrapped.lines.size(), 2u);
    for (auto& l : wrapped.lines) EXPECT_LE(l.width, s.wrapWidth);
    s.wrapWidth = 0;
    EXPECT_EQ(TextLayout::Layout("one\ntwo\n\nfour", s).lines.size(), 4u);

    // Latin then Hebrew in a left-to-right paragraph: the Hebrew run comes last and is shaped right to left.
    auto mixed = TextLayout::Layout("Hebrew עברית", s);
    ASSERT_EQ(mixed.lines.size(), 1u);
    ASSERT_GE(mixed.lines[0].runs.size(), 2u);
    EXPECT_FALSE(mixed.lines[0].runs.front().rtl);
    EXPECT_TRUE(mixed.lines[0].runs.back().rtl);
    // A Hebrew paragraph with a Latin word: visual order puts the Latin run left of the first Hebrew word.
    auto rtl = TextLayout::Layout("שלום abc", s);
    ASSERT_GE(rtl.lines[0].runs.size(), 2u);
    EXPECT_FALSE(rtl.lines[0].runs.front().rtl);
    EXPECT_TRUE(rtl.lines[0].runs.back().rtl);
}

TEST(TextLayout, RenderedTextIsCachedAndHasInk) {
    TextLayout::ClearCache();
    TextSettings s;
    s.pixelSize = 40;
    auto a = TextLayout::Render("ไทย हिन्दी 한국어", s);
    auto b = TextLayout::Render("ไทย हिन्दी 한국어", s);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(TextLayout::CachedTextures(), 1u);
    int inked = 0;
    for (size_t i = 3; i < a->pixels().size(); i += 4) inked += a->pixels()[i] > 128;
    EXPECT_GT(inked, 200);
    s.pixelSize = 41;
    EXPECT_NE(TextLayout::Render("ไทย हिन्दी 한국어", s).get(), a.get());
}
