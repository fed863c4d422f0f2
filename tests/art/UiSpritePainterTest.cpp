// The interface atlas holds every sprite the screens ask for, each a real drawing, with sane slice borders.
#include <gtest/gtest.h>

#include "art/HelpPages.h"
#include "art/UiSpritePainter.h"

namespace {

// Paints the launcher icon, the interface atlas and the help pages in memory and checks their
// properties instead of comparing them with stored pictures. Atlas sprites are looked up by name
// in the map that PaintUiSprites returns for a scale, and the tests ask for presence, visible
// pixels, slice borders and size. Where two drawings must be told apart, their whole pixel buffers
// are compared. The tests share no state, so each paints what it needs.
int OpaquePixels(const art::Image& img) {
  int n = 0;
  // Alpha is the fourth byte of a pixel, hence the start at 3. Pixels with alpha 32 or less are
  // not counted, so a faint haze does not pass for a drawing.
  for (size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] > 32;
  return n;
}

// The launcher icon at the hicolor sizes: a rounded tile (clear corners), teal at its rim, a gold piece in the middle.
TEST(UiSpritePainter, AppIconIsAGoldPieceOnATealTileAtEverySize) {
  for (int size : {16, 22, 48, 256, 512}) {
    const art::Image img = art::PaintAppIcon(size);
    ASSERT_EQ(img.width, size);
    ASSERT_EQ(img.height, size);
    EXPECT_LT(img.Pixel(0, 0)[3], 64) << size << ": the corner is outside the rounded tile";
    // A point on the middle column just above the bottom edge, scaled with the icon: y is 14 at
    // size 16 and 479 at size 512.
    const uint8_t* rim = img.Pixel(size / 2, size - 1 - size / 16);
    EXPECT_GT(rim[3], 200) << size;
    EXPECT_GT(rim[1], rim[0] + 30) << size << ": the tile's rim is teal (green well above red)";
    const uint8_t* mid = img.Pixel(size / 2, size / 2);
    EXPECT_GT(mid[0], 200) << size << ": the piece is gold";
    EXPECT_GT(mid[1], 140) << size;
    EXPECT_LT(mid[2], mid[1] - 40) << size;
  }
}

TEST(UiSpritePainter, EveryNamedSpriteIsPresentAndDrawn) {
  const art::UiSpriteMap sprites = art::PaintUiSprites(1.0);
  // These names are spelled out here as well as checked through RequiredUiSpriteNames, so one that
  // drops out of that list is still missed by this test.
  const char* specNames[] = {"icon_help_black", "icon_out_black", "level_select_puzzle_gray",
                             "level_select_puzzle_bronze", "level_select_puzzle_silver", "level_select_puzzle_gold",
                             "complete_ui_bronze_back", "complete_ui_silver_back", "complete_ui_gold_back",
                             "ui_help_select_on", "ui_help_select_off", "rank_box_gold", "rank_box_silver",
                             "rank_box_bronze", "rank_box_normal"};
  for (const char* name : specNames) EXPECT_TRUE(sprites.count(name)) << name;
  // Seven grades in two tones make 14 names, such as icon_grade_B_plus_gray.
  for (const char* g : {"F", "D", "C", "B", "B_plus", "A", "A_plus"})
    for (const char* tone : {"_black", "_gray"}) EXPECT_TRUE(sprites.count(std::string("icon_grade_") + g + tone)) << g << tone;
  for (const std::string& name : art::RequiredUiSpriteNames()) {
    auto it = sprites.find(name);
    // This must stop the test, because the next line reads through the iterator and end() must not
    // be dereferenced.
    ASSERT_NE(it, sprites.end()) << name;
    EXPECT_GT(OpaquePixels(it->second.image), 20) << name << " is empty";
  }
}

TEST(UiSpritePainter, SlicedSpritesLeaveAStretchableMiddle) {
  for (const auto& [name, sprite] : art::PaintUiSprites(1.0)) {
    if (!sprite.Sliced()) continue;
    // The comparison is strict so that at least one column is left to stretch: borders of 40 and
    // 40 need an image at least 81 wide. The same holds for rows below.
    EXPECT_LT(sprite.borderLeft + sprite.borderRight, sprite.image.width) << name;
    EXPECT_LT(sprite.borderTop + sprite.borderBottom, sprite.image.height) << name;
  }
  // The loop above skips sprites without borders and would pass if none had any, so these are
  // required to be sliced by name.
  const art::UiSpriteMap m = art::PaintUiSprites(1.0);
  for (const char* name : {"rank_box_normal", "button_normal", "popup_frame", "complete_ui_gold_back", "toggle_track"})
    EXPECT_TRUE(m.at(name).Sliced()) << name;
}

TEST(UiSpritePainter, ScaleChangesPixelSize) {
  const art::UiSpriteMap big = art::PaintUiSprites(2.0);
  EXPECT_EQ(big.at("icon_help_black").image.width, 192);
  // Borders are measured in pixels of the painted image, so they have to grow with the scale along
  // with the image itself.
  EXPECT_EQ(big.at("rank_box_gold").borderLeft, 80);
  EXPECT_EQ(big.at("white").image.width, 8);
}

TEST(UiSpritePainter, GradeIconsDifferByGrade) {
  const art::UiSpriteMap m = art::PaintUiSprites(1.0);
  // The plus sign and the tone must each reach the pixels: the first pair differs only in the
  // grade, the second only in the tone.
  EXPECT_NE(m.at("icon_grade_A_black").image.rgba, m.at("icon_grade_A_plus_black").image.rgba);
  EXPECT_NE(m.at("icon_grade_F_black").image.rgba, m.at("icon_grade_F_gray").image.rgba);
}

TEST(HelpPages, SixDistinctIllustrations) {
  std::vector<art::Image> pages;
  for (int i = 0; i < art::kHelpPageCount; ++i) {
    pages.push_back(art::PaintHelpPage(i, 270, 360));
    EXPECT_EQ(pages.back().width, 270);
    EXPECT_EQ(pages.back().height, 360);
  }
  EXPECT_GE(art::kHelpPageCount, 6);
  // Starting j at i + 1 compares each pair once and never a page with itself; six pages make 15
  // comparisons.
  for (size_t i = 0; i < pages.size(); ++i)
    for (size_t j = i + 1; j < pages.size(); ++j) EXPECT_NE(pages[i].rgba, pages[j].rgba) << i << " " << j;
  EXPECT_EQ(art::PaintHelpPage(99, 270, 360).rgba, pages[0].rgba);  // out of range falls back to page 0
}

}  // namespace
