// The game's area in windows of every shape, and stored window placements made safe for the displays there are.
#include <gtest/gtest.h>

#include "engine/platform/WindowLayout.h"

using engine::PixelRect;
using engine::WindowLayout;
using engine::WindowPlacement;

TEST(WindowLayout, AWiderWindowShowsTheGameAtNineBySixteenInItsMiddle) {
    const struct {
        int w, h;
        PixelRect area;
    } cases[] = {
        {540, 960, {0, 0, 540, 960}},        // the phone shape itself
        {540, 1200, {0, 0, 540, 1200}},      // taller: all of it (the game fits taller screens itself)
        {1920, 1080, {656, 0, 608, 1080}},   // 1080 * 9 / 16 = 607.5, rounded; (1920 - 608) / 2
        {2560, 1440, {875, 0, 810, 1440}},   // a high-density landscape screen in real pixels: 1440 * 9 / 16
        {1000, 1000, {218, 0, 563, 1000}},   // square: 562.5 rounds to 563, (1000 - 563) / 2 = 218.5 down
        {541, 960, {0, 0, 540, 960}},        // one pixel wider: the game keeps its shape, 1 px of backdrop
        {0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(WindowLayout::GameArea(c.w, c.h), c.area) << c.w << " x " << c.h;
}

TEST(WindowLayout, StoredPlacementsAreKeptOnADisplayOrDropped) {
    const std::vector<PixelRect> one{{0, 0, 1920, 1080}};
    const std::vector<PixelRect> two{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const struct {
        WindowPlacement stored;
        std::vector<PixelRect> displays;
        std::optional<WindowPlacement> kept;
        const char* why;
    } cases[] = {
        {{100, 80, 540, 960, false}, one, WindowPlacement{100, 80, 540, 960, false}, "on the display"},
        {{100, 80, 540, 960, true}, one, WindowPlacement{100, 80, 540, 960, true}, "full screen is kept"},
        {{2000, 100, 540, 900, false}, two, WindowPlacement{2000, 100, 540, 900, false}, "on the second display"},
        {{2000, 100, 540, 900, false}, one, std::nullopt, "the second display is gone"},
        {{100, 1060, 540, 900, false}, one, std::nullopt, "title bar below the screen's bottom"},
        {{100, -20, 540, 900, false}, one, std::nullopt, "title bar above the top"},
        {{-500, 100, 540, 900, false}, one, std::nullopt, "only 40 px of it on the left edge"},
        {{-480, 100, 540, 900, false}, one, WindowPlacement{-480, 100, 540, 900, false}, "48 px on the left edge"},
        {{0, 0, 2500, 1400, false}, one, WindowPlacement{0, 0, 1920, 1080, false}, "larger than the display: fitted"},
        {{100, 100, 100, 900, false}, one, std::nullopt, "narrower than the window may be"},
        {{100, 100, 540, 20000, false}, one, std::nullopt, "an absurd height"},
        {{100, 100, 540, 960, false}, {}, std::nullopt, "no display at all"},
    };
    for (const auto& c : cases) EXPECT_EQ(WindowLayout::Checked(c.stored, c.displays), c.kept) << c.why;
}
