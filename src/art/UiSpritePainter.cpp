// The interface sprite painter: icons, badges, sliced boxes and effects drawn with cairo in the Theme's style.
#include "art/UiSpritePainter.h"

#include <cairo.h>

#include <cmath>
#include <functional>

#include "art/PaintKit.h"
#include "ui/Theme.h"

namespace art {

namespace {

namespace T = ui::Theme;

// Paints a w x h sprite (reference units) with `draw` working in reference units.
Image Paint(double scale, double w, double h, const std::function<void(cairo_t*)>& draw) {
  // Rounds to whole pixels and keeps at least one, so a tiny scale still gives a usable surface:
  // 48 units at 1.3 are 62.4, hence 62 pixels.
  const int pw = std::max(1, static_cast<int>(std::lround(w * scale)));
  const int ph = std::max(1, static_cast<int>(std::lround(h * scale)));
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  cairo_t* cr = cairo_create(s);
  // Scales by the rounded pixel size instead of `scale`, so the drawing reaches both edges
  // exactly. In the 48-unit example the factor is 62 / 48, about 1.292.
  cairo_scale(cr, pw / w, ph / h);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  draw(cr);
  cairo_destroy(cr);
  Image img = ImageFromSurface(s);
  cairo_surface_destroy(s);
  return img;
}

// Turns a border in reference units into whole image pixels, the same on all four sides: 32 at
// scale 1.5 gives 48. The scale must be the one the image was painted with.
UiSprite Sliced(Image img, double scale, double border) {
  UiSprite s;
  s.image = std::move(img);
  const int b = static_cast<int>(std::lround(border * scale));
  s.borderLeft = s.borderTop = s.borderRight = s.borderBottom = b;
  return s;
}

// Three tones of one material: light at the top of the gradient, base in the middle, dark at the
// bottom and for the outline.
struct Metal {
  ui::ThemeColor base, light, dark;
};
const Metal kGoldM{T::kGold, T::kGoldLight, T::kGoldDark};
const Metal kSilverM{T::kSilver, T::kSilverLight, T::kSilverDark};
const Metal kBronzeM{T::kBronze, T::kBronzeLight, T::kBronzeDark};
const Metal kGrayM{T::kNone, T::kSurface, T::kDisabled};

// Fills and outlines the current path, which the caller must have built, and leaves no path
// behind. y0 and y1 should roughly span the shape; beyond them the gradient continues in its end
// colour.
void MetalFill(cairo_t* cr, const Metal& m, double y0, double y1) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, m.light.R(), m.light.G(), m.light.B(), 1);
  cairo_pattern_add_color_stop_rgba(p, 0.5, m.base.R(), m.base.G(), m.base.B(), 1);
  cairo_pattern_add_color_stop_rgba(p, 1, m.dark.R(), m.dark.G(), m.dark.B(), 1);
  cairo_set_source(cr, p);
  // Keeps the path, because the outline below strokes the same shape.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetTheme(cr, m.dark);
  cairo_set_line_width(cr, T::kStrokeThin);
  cairo_stroke(cr);
}

// A square jigsaw piece with a knob on top and right, inside a 160 box.
void PuzzlePiece(cairo_t* cr, double s) {
  // With s = 160 the square runs from 32 to 128 and the knobs have a radius of 17.6.
  const double a = s * 0.2, b = s * 0.8, k = s * 0.11;
  cairo_new_path(cr);
  cairo_move_to(cr, a, a);
  cairo_line_to(cr, s * 0.4, a);
  // The end angle is smaller than the start, so cairo adds a full turn and sweeps from 0.8 to 2.2
  // pi, over the top. It also joins the edge to the arc's start with a straight line, which forms
  // the neck of the knob.
  cairo_arc(cr, s * 0.5, a - k * 0.3, k, kPi * 0.8, kPi * 0.2);
  cairo_line_to(cr, b, a);
  cairo_line_to(cr, b, s * 0.4);
  // Sweeps from 1.3 to 2.7 pi in the same way, bulging to the right. For s = 160 it reaches x =
  // 128 + 5.28 + 17.6 = 150.88.
  cairo_arc(cr, b + k * 0.3, s * 0.5, k, kPi * 1.3, kPi * 0.7);
  cairo_line_to(cr, b, b);
  cairo_line_to(cr, a, b);
  cairo_close_path(cr);
}

void Text(cairo_t* cr, const std::string& text, double cx, double cy, double size, const ui::ThemeColor& c) {
  cairo_select_font_face(cr, "Noto Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // Centres the visible ink, not the advance width or the baseline. With cx = 48, a width of 20
  // and a bearing of 2 the pen starts at 36, so the ink spans 38 to 58.
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  SetTheme(cr, c);
  cairo_show_text(cr, text.c_str());
}

// Uses up the current path, so the shape drawn after it starts afresh without a line from the old
// one.
void Stroke(cairo_t* cr, const ui::ThemeColor& c, double width = T::kStroke) {
  SetTheme(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

const ui::ThemeColor kWhite{255, 255, 255, 255};

}  // namespace

std::vector<std::string> RequiredUiSpriteNames() {
  // Written out separately from the keys in PaintUiSprites, so a sprite added or renamed there has
  // to be changed here as well.
  std::vector<std::string> names = {"icon_help_black", "icon_out_black", "level_select_puzzle_gray",
                                    "level_select_puzzle_bronze", "level_select_puzzle_silver",
                                    "level_select_puzzle_gold", "complete_ui_bronze_back", "complete_ui_silver_back",
                                    "complete_ui_gold_back", "ui_help_select_on", "ui_help_select_off",
                                    "rank_box_gold", "rank_box_silver", "rank_box_bronze", "rank_box_normal"};
  // Grade names double as key parts, so the plus sign is spelled "_plus" here; PaintUiSprites
  // pairs the same keys with the "+" it draws.
  for (const char* g : {"F", "D", "C", "B", "B_plus", "A", "A_plus"}) {
    names.push_back(std::string("icon_grade_") + g + "_black");
    names.push_back(std::string("icon_grade_") + g + "_gray");
  }
  for (const char* n : {"tab_pictures", "tab_cleared", "tab_rank", "tab_settings", "button_normal", "button_primary",
                        "popup_frame", "panel_dark", "size_lock", "toggle_track", "toggle_knob", "check_mark",
                        "loading_spinner", "piece_glow", "board_frame", "snow_flake", "reward_badge",
                        "piece_count_badge", "icon_hint", "icon_back", "icon_share", "icon_retry", "icon_star", "medal",
                        "white", "dot"})
    names.push_back(n);
  return names;
}

Image PaintAppIcon(int size) {
  size = std::max(1, size);
  // Below 32 px the shine and the outline would blur into the piece, so small icons keep the plain shapes.
  const bool detailed = size >= 32;
  // The drawing uses a 160-unit box at any size, so 512 pixels become a scale of 3.2.
  return Paint(size / 160.0, 160, 160, [detailed](cairo_t* cr) {
    RoundedRect(cr, 6, 6, 148, 148, 30);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 6, 0, 154);
    cairo_pattern_add_color_stop_rgba(p, 0, T::kPrimaryLight.R(), T::kPrimaryLight.G(), T::kPrimaryLight.B(), 1);
    cairo_pattern_add_color_stop_rgba(p, 1, T::kPrimaryDark.R(), T::kPrimaryDark.G(), T::kPrimaryDark.B(), 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Centred by its outline with the knobs (x 0.2 to 0.943, y 0.057 to 0.8 of the box), not by its square.
    constexpr double k = 0.8;
    cairo_save(cr);
    // Works out to a shift of 6.848 across and 25.152 down. The piece then spans about 32.45 to
    // 127.55 in x, whose middle is 80.
    cairo_translate(cr, 80 - 160 * k * (0.2 + 0.943) / 2, 80 - 160 * k * (0.057 + 0.8) / 2);
    cairo_scale(cr, k, k);
    PuzzlePiece(cr, 160);
    if (detailed) {
      MetalFill(cr, kGoldM, 20, 140);
      cairo_new_path(cr);
      cairo_move_to(cr, 44, 52);
      cairo_line_to(cr, 70, 44);
      Stroke(cr, kWhite.WithAlpha(170), T::kStroke);
    } else {
      SetTheme(cr, T::kGold);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  });
}

// Paints the whole set in one pass, with `scale` as pixels per reference unit. Paint runs each
// drawing before it returns, on a fresh cairo context, so colours, widths and fill rules set for
// one sprite do not carry over to the next. Entries made through Sliced also get borders; the rest
// only get an image.
UiSpriteMap PaintUiSprites(double scale) {
  UiSpriteMap m;
  const double I = T::kIconSize;  // 96
  // The icon drawings use fixed coordinates for a 96-unit box, so a different kIconSize would need
  // them redrawn or they would sit off centre.
  auto icon = [&](const std::string& name, const std::function<void(cairo_t*)>& draw) {
    m[name].image = Paint(scale, I, I, draw);
  };

  icon("icon_help_black", [](cairo_t* cr) {
    Circle(cr, 48, 48, 38);
    Stroke(cr, T::kIconBlack);
    // The hook runs over the top to the lower right, and the line then leads back to the middle
    // above the dot.
    cairo_arc(cr, 48, 38, 12, kPi * 1.1, kPi * 2.25);
    cairo_line_to(cr, 48, 58);
    Stroke(cr, T::kIconBlack, T::kStroke + 1);
    Circle(cr, 48, 70, 4.5);
    SetTheme(cr, T::kIconBlack);
    cairo_fill(cr);
  });
  icon("icon_out_black", [](cairo_t* cr) {
    cairo_move_to(cr, 52, 16);
    cairo_line_to(cr, 20, 16);
    cairo_line_to(cr, 20, 80);
    cairo_line_to(cr, 52, 80);
    Stroke(cr, T::kIconBlack);
    // The shaft and the head are separate subpaths that meet at the tip (82, 48) and are stroked
    // together.
    cairo_move_to(cr, 40, 48);
    cairo_line_to(cr, 82, 48);
    cairo_move_to(cr, 68, 34);
    cairo_line_to(cr, 82, 48);
    cairo_line_to(cr, 68, 62);
    Stroke(cr, T::kIconBlack);
  });

  const std::pair<const char*, Metal> puzzles[] = {
      {"gray", kGrayM}, {"bronze", kBronzeM}, {"silver", kSilverM}, {"gold", kGoldM}};
  for (const auto& [name, metal] : puzzles) {
    // The metal is copied under its own name because C++17 does not let a lambda capture a
    // structured binding directly.
    m[std::string("level_select_puzzle_") + name].image = Paint(scale, 160, 160, [metal = metal](cairo_t* cr) {
      PuzzlePiece(cr, 160);
      // The gradient starts at y = 20 while the top knob reaches up to about 9, so the knob's
      // upper part is plain light metal.
      MetalFill(cr, metal, 20, 140);
      cairo_new_path(cr);
      cairo_move_to(cr, 44, 52);  // a shine across the piece
      cairo_line_to(cr, 70, 44);
      Stroke(cr, kWhite.WithAlpha(170), T::kStroke);
    });
  }
  const std::pair<const char*, Metal> frames[] = {{"bronze", kBronzeM}, {"silver", kSilverM}, {"gold", kGoldM}};
  for (const auto& [name, metal] : frames) {
    m[std::string("complete_ui_") + name + "_back"] = Sliced(Paint(scale, 96, 96, [metal = metal](cairo_t* cr) {
      RoundedRect(cr, 4, 4, 88, 88, T::kRadiusMedium);
      RoundedRect(cr, 16, 16, 64, 64, T::kRadiusSmall);
      // Under the even-odd rule the inner rectangle becomes a hole, leaving a band 12 units wide
      // with a transparent middle. MetalFill then outlines both edges of the band.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      MetalFill(cr, metal, 4, 92);
    }), scale, 32);
  }
  m["ui_help_select_on"].image = Paint(scale, 32, 32, [](cairo_t* cr) {
    Circle(cr, 16, 16, 12);
    SetTheme(cr, T::kPrimary);
    cairo_fill(cr);
  });
  m["ui_help_select_off"].image = Paint(scale, 32, 32, [](cairo_t* cr) {
    // Smaller than the "on" dot but in the same 32-unit box, so swapping the two does not move the
    // centre.
    Circle(cr, 16, 16, 10);
    SetTheme(cr, T::kDisabled);
    cairo_fill(cr);
  });
  const std::pair<const char*, ui::ThemeColor> ranks[] = {
      {"gold", T::kGoldLight}, {"silver", T::kSilverLight}, {"bronze", T::kBronzeLight}, {"normal", T::kSurface}};
  for (const auto& [name, fill] : ranks) {
    m[std::string("rank_box_") + name] = Sliced(Paint(scale, 120, 120, [fill = fill](cairo_t* cr) {
      // The shadow is the same shape 4 units lower and is painted first, so what shows beyond the
      // face is a strip along the bottom, from 112 to 116.
      RoundedRect(cr, 4, 8, 112, 108, T::kRadiusMedium);
      SetTheme(cr, T::kShadow);
      cairo_fill(cr);
      RoundedRect(cr, 4, 4, 112, 108, T::kRadiusMedium);
      SetTheme(cr, fill);
      cairo_fill_preserve(cr);
      Stroke(cr, T::kOutline, T::kStrokeThin);
    }), scale, 40);
  }
  const std::pair<const char*, const char*> grades[] = {{"F", "F"}, {"D", "D"}, {"C", "C"}, {"B", "B"},
                                                        {"B_plus", "B+"}, {"A", "A"}, {"A_plus", "A+"}};
  for (const auto& [key, label] : grades) {
    for (int gray = 0; gray < 2; ++gray) {
      const ui::ThemeColor ink = gray ? T::kIconGray : T::kIconBlack;
      // Each grade is painted twice with identical geometry, so its black and gray versions can
      // replace each other without a jump.
      m[std::string("icon_grade_") + key + (gray ? "_gray" : "_black")].image =
          Paint(scale, I, I, [ink, label = std::string(label)](cairo_t* cr) {
            Star(cr, 48, 48, 44, 38, 12, 0);  // a rosette badge
            Stroke(cr, ink, T::kStrokeThin + 1);
            Circle(cr, 48, 48, 31);
            Stroke(cr, ink, T::kStrokeThin);
            // Two-character labels such as "A+" get the smaller size so they fit inside the ring
            // of radius 31.
            Text(cr, label, 48, 49, label.size() > 1 ? 32 : 40, ink);
          });
    }
  }

  // Tab icons, white so the tab bar can tint them.
  icon("tab_pictures", [](cairo_t* cr) {
    RoundedRect(cr, 14, 20, 68, 56, 8);
    Stroke(cr, kWhite);
    // The ridge line stays inside the picture frame, which spans 14 to 82 across and 20 to 76
    // down.
    cairo_move_to(cr, 20, 68);
    cairo_line_to(cr, 40, 46);
    cairo_line_to(cr, 54, 60);
    cairo_line_to(cr, 64, 50);
    cairo_line_to(cr, 76, 66);
    Stroke(cr, kWhite);
    Circle(cr, 64, 34, 6);
    SetTheme(cr, kWhite);
    cairo_fill(cr);
  });
  icon("tab_cleared", [](cairo_t* cr) {
    RoundedRect(cr, 16, 16, 64, 64, 12);
    Stroke(cr, kWhite);
    cairo_move_to(cr, 30, 48);
    cairo_line_to(cr, 43, 61);
    cairo_line_to(cr, 66, 36);
    Stroke(cr, kWhite, T::kStrokeBold);
  });
  icon("tab_rank", [](cairo_t* cr) {
    cairo_move_to(cr, 28, 18);
    cairo_line_to(cr, 68, 18);
    cairo_line_to(cr, 66, 44);
    cairo_curve_to(cr, 64, 56, 32, 56, 30, 44);
    cairo_close_path(cr);
    Stroke(cr, kWhite);
    // Stem, foot and both handles are four open subpaths; the move_to calls keep them from being
    // joined, and one stroke draws them.
    cairo_move_to(cr, 48, 56);
    cairo_line_to(cr, 48, 70);
    cairo_move_to(cr, 32, 78);
    cairo_line_to(cr, 64, 78);
    cairo_move_to(cr, 28, 26);
    cairo_curve_to(cr, 12, 26, 14, 44, 30, 42);
    cairo_move_to(cr, 68, 26);
    cairo_curve_to(cr, 84, 26, 82, 44, 66, 42);
    Stroke(cr, kWhite);
  });
  icon("tab_settings", [](cairo_t* cr) {
    Star(cr, 48, 48, 36, 28, 8, kPi / 8);
    Stroke(cr, kWhite);
    Circle(cr, 48, 48, 11);
    Stroke(cr, kWhite);
  });

  m["button_normal"] = Sliced(Paint(scale, 96, 96, [](cairo_t* cr) {
    // Shadow and face are equal in size and 6 units apart, so the bottom strip from 88 to 94 gives
    // the button its depth. The 36-unit border contains that strip.
    RoundedRect(cr, 2, 8, 92, 86, T::kRadiusMedium);
    SetTheme(cr, T::kShadow);
    cairo_fill(cr);
    RoundedRect(cr, 2, 2, 92, 86, T::kRadiusMedium);
    SetTheme(cr, T::kSurface);
    cairo_fill_preserve(cr);
    Stroke(cr, T::kOutline, T::kStrokeThin);
  }), scale, 36);
  m["button_primary"] = Sliced(Paint(scale, 96, 96, [](cairo_t* cr) {
    RoundedRect(cr, 2, 8, 92, 86, T::kRadiusMedium);
    SetTheme(cr, T::kPrimaryDark);
    cairo_fill(cr);
    RoundedRect(cr, 2, 2, 92, 86, T::kRadiusMedium);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 2, 0, 88);
    cairo_pattern_add_color_stop_rgb(p, 0, T::kPrimaryLight.R(), T::kPrimaryLight.G(), T::kPrimaryLight.B());
    // The colour settles at y = 2 + 0.45 * 86 = 40.7; below that the button is plain kPrimary,
    // because a gradient goes on in its last colour.
    cairo_pattern_add_color_stop_rgb(p, 0.45, T::kPrimary.R(), T::kPrimary.G(), T::kPrimary.B());
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }), scale, 36);
  // A border of 60 on each side leaves 40 of the 160 units as the middle part, with the shadow
  // strip from 150 to 156 inside the bottom border.
  m["popup_frame"] = Sliced(Paint(scale, 160, 160, [](cairo_t* cr) {
    RoundedRect(cr, 6, 12, 148, 144, T::kRadiusLarge);
    SetTheme(cr, T::kShadow);
    cairo_fill(cr);
    RoundedRect(cr, 6, 6, 148, 144, T::kRadiusLarge);
    SetTheme(cr, T::kBackground);
    cairo_fill_preserve(cr);
    Stroke(cr, T::kOutline, T::kStrokeThin);
  }), scale, 60);
  m["panel_dark"] = Sliced(Paint(scale, 96, 96, [](cairo_t* cr) {
    // Reaches the very edge of the image, unlike the boxes that keep a margin for their shadow or
    // outline.
    RoundedRect(cr, 0, 0, 96, 96, T::kRadiusMedium);
    SetTheme(cr, T::kDarkPanel);
    cairo_fill(cr);
  }), scale, 32);
  icon("size_lock", [](cairo_t* cr) {
    // A half circle from (30, 40) over the top to (66, 40), with a short leg added on either side.
    // The legs end at y = 46, and the body painted next starts at 44 and covers their ends.
    cairo_arc(cr, 48, 40, 18, kPi, 2 * kPi);
    cairo_line_to(cr, 66, 46);
    cairo_move_to(cr, 30, 46);
    cairo_line_to(cr, 30, 40);
    Stroke(cr, T::kIconBlack, T::kStrokeBold);
    RoundedRect(cr, 20, 44, 56, 42, T::kRadiusSmall);
    MetalFill(cr, kGoldM, 44, 86);
    Circle(cr, 48, 62, 6);
    cairo_rectangle(cr, 46, 62, 4, 12);
    SetTheme(cr, T::kGoldDark);
    cairo_fill(cr);
  });
  m["toggle_track"] = Sliced(Paint(scale, 128, 64, [](cairo_t* cr) {
    // A radius of 30 is half the height of 60, which makes the ends full half circles. The equal
    // border keeps them out of the middle, leaving 68 units across and 4 down.
    RoundedRect(cr, 2, 2, 124, 60, 30);
    SetTheme(cr, kWhite);
    cairo_fill(cr);
  }), scale, 30);
  m["toggle_knob"].image = Paint(scale, 64, 64, [](cairo_t* cr) {
    // The shadow disc sits 3 units lower than the face, so it shows as a crescent at the bottom.
    Circle(cr, 32, 34, 26);
    SetTheme(cr, T::kShadow);
    cairo_fill(cr);
    Circle(cr, 32, 31, 26);
    SetTheme(cr, T::kSurface);
    cairo_fill_preserve(cr);
    Stroke(cr, T::kOutline, T::kStrokeThin);
  });
  m["check_mark"].image = Paint(scale, 64, 64, [](cairo_t* cr) {
    cairo_move_to(cr, 14, 34);
    cairo_line_to(cr, 27, 47);
    cairo_line_to(cr, 51, 19);
    Stroke(cr, T::kSuccess, T::kStrokeBold);
  });
  m["loading_spinner"].image = Paint(scale, 128, 128, [](cairo_t* cr) {
    for (int i = 0; i < 12; ++i) {
      const double a = i * kPi / 6;
      cairo_move_to(cr, 64 + std::cos(a) * 34, 64 + std::sin(a) * 34);
      cairo_line_to(cr, 64 + std::cos(a) * 54, 64 + std::sin(a) * 54);
      // Each spoke needs its own stroke because a stroke has one colour. Alpha climbs from 40 to
      // 238 over the 12 spokes; at this step a thirteenth would reach 256 and no longer fit in the
      // byte.
      Stroke(cr, T::kPrimary.WithAlpha(static_cast<uint8_t>(40 + i * 18)), T::kStrokeBold);
    }
  });
  m["piece_glow"] = Sliced(Paint(scale, 128, 128, [](cairo_t* cr) {
    for (int i = 0; i < 16; ++i) {  // soft rings fading outwards
      // The rings shrink by 1.5 units per side while their lines are 3 wide, so neighbours overlap
      // into a smooth fade. Alpha rises from 10 outside to 190 at the innermost ring, which starts
      // at 30.5 and is 67 wide.
      RoundedRect(cr, 8 + i * 1.5, 8 + i * 1.5, 112 - i * 3, 112 - i * 3, 24);
      Stroke(cr, T::kGlowFix.WithAlpha(static_cast<uint8_t>(10 + i * 12)), 3);
    }
  }), scale, 44);
  m["board_frame"] = Sliced(Paint(scale, 96, 96, [](cairo_t* cr) {
    RoundedRect(cr, 2, 2, 92, 92, T::kRadiusSmall);
    RoundedRect(cr, 12, 12, 72, 72, 4);
    // Leaves the inside of the frame transparent: the visible band runs from 2 to 12, well within
    // the 20-unit border.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Runs from corner to corner, so the lighter tone lies at the top left.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 96, 96);
    const Rgb b = FromTheme(T::kBoardFrame), l = Lighter(b, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }), scale, 20);
  m["snow_flake"].image = Paint(scale, 48, 48, [](cairo_t* cr) {
    Glow(cr, 24, 24, 22, {1, 1, 1}, 0.5);
    // Six arms 60 degrees apart reach a radius of 16, each with two twigs that leave it at radius
    // 10.
    for (int i = 0; i < 6; ++i) {
      const double a = i * kPi / 3;
      cairo_move_to(cr, 24, 24);
      cairo_line_to(cr, 24 + std::cos(a) * 16, 24 + std::sin(a) * 16);
      cairo_move_to(cr, 24 + std::cos(a) * 10, 24 + std::sin(a) * 10);
      cairo_line_to(cr, 24 + std::cos(a + 0.5) * 14, 24 + std::sin(a + 0.5) * 14);
      cairo_move_to(cr, 24 + std::cos(a) * 10, 24 + std::sin(a) * 10);
      cairo_line_to(cr, 24 + std::cos(a - 0.5) * 14, 24 + std::sin(a - 0.5) * 14);
    }
    // One stroke for the whole path, so the arms do not build up extra opacity where they cross in
    // the middle.
    Stroke(cr, T::kSnow, 2.5);
  });
  icon("reward_badge", [](cairo_t* cr) {
    Circle(cr, 48, 48, 42);
    SetTheme(cr, T::kAccent);
    cairo_fill_preserve(cr);
    Stroke(cr, kWhite, T::kStroke);
    RoundedRect(cr, 26, 42, 44, 32, 4);  // a gift box with a play triangle
    Stroke(cr, kWhite, T::kStrokeThin + 1);
    cairo_move_to(cr, 22, 42);
    cairo_line_to(cr, 74, 42);
    Stroke(cr, kWhite, T::kStrokeThin + 1);
    cairo_move_to(cr, 48, 42);
    // Both bow loops start and end at the knot (48, 42); their control points pull the first to
    // the left and the second to the right.
    cairo_curve_to(cr, 36, 22, 28, 34, 48, 42);
    cairo_curve_to(cr, 68, 34, 60, 22, 48, 42);
    Stroke(cr, kWhite, T::kStrokeThin);
    cairo_move_to(cr, 43, 50);
    cairo_line_to(cr, 56, 58);
    cairo_line_to(cr, 43, 66);
    cairo_close_path(cr);
    SetTheme(cr, kWhite);
    cairo_fill(cr);
  });
  m["piece_count_badge"] = Sliced(Paint(scale, 96, 64, [](cairo_t* cr) {
    // The pill leaves little to stretch vertically: two borders of 28 take 56 of the 64 units, but
    // across 40 of 96 remain.
    RoundedRect(cr, 2, 2, 92, 60, 28);
    SetTheme(cr, T::kDarkPanel);
    cairo_fill_preserve(cr);
    Stroke(cr, kWhite.WithAlpha(200), T::kStrokeThin);
  }), scale, 28);
  icon("icon_hint", [](cairo_t* cr) {
    // The bulb sweeps 1.4 pi over the top and stays open below, where the lines narrow it to a
    // neck 20 units wide.
    cairo_arc(cr, 48, 40, 24, kPi * 0.8, kPi * 2.2);
    cairo_line_to(cr, 58, 66);
    cairo_line_to(cr, 38, 66);
    cairo_close_path(cr);
    Stroke(cr, kWhite);
    cairo_move_to(cr, 38, 76);
    cairo_line_to(cr, 58, 76);
    cairo_move_to(cr, 42, 85);
    cairo_line_to(cr, 54, 85);
    Stroke(cr, kWhite);
  });
  icon("icon_back", [](cairo_t* cr) {
    cairo_move_to(cr, 80, 48);
    cairo_line_to(cr, 18, 48);
    cairo_move_to(cr, 40, 26);
    cairo_line_to(cr, 18, 48);
    cairo_line_to(cr, 40, 70);
    Stroke(cr, kWhite, T::kStrokeBold);
  });
  icon("icon_share", [](cairo_t* cr) {
    cairo_move_to(cr, 66, 26);
    cairo_line_to(cr, 30, 48);
    cairo_line_to(cr, 66, 70);
    Stroke(cr, kWhite);
    for (auto [x, y] : {std::pair{66.0, 26.0}, {30.0, 48.0}, {66.0, 70.0}}) {
      // The discs are painted after the lines and cover their ends and the bend.
      Circle(cr, x, y, 11);
      SetTheme(cr, kWhite);
      cairo_fill(cr);
    }
  });
  icon("icon_retry", [](cairo_t* cr) {
    // Sweeps 1.7 pi clockwise and leaves a gap at the top. The arrowhead below sits over the start
    // of the arc, near (57, 23).
    cairo_arc(cr, 48, 50, 28, kPi * 1.6, kPi * 3.3);
    Stroke(cr, kWhite, T::kStrokeBold);
    cairo_move_to(cr, 50, 10);
    cairo_line_to(cr, 66, 24);
    cairo_line_to(cr, 48, 34);
    cairo_close_path(cr);
    SetTheme(cr, kWhite);
    cairo_fill(cr);
  });
  icon("icon_star", [](cairo_t* cr) {
    Star(cr, 48, 50, 42, 18, 5);
    // The gradient spans exactly the star's outer radius: 50 - 42 = 8 to 50 + 42 = 92.
    MetalFill(cr, kGoldM, 8, 92);
  });
  m["medal"].image = Paint(scale, 128, 128, [](cairo_t* cr) {
    // The ribbons come first because their lower ends at y = 60 must disappear behind the disc,
    // whose top is at 84 - 38 = 46.
    cairo_move_to(cr, 40, 4);
    cairo_line_to(cr, 58, 60);
    cairo_line_to(cr, 70, 60);
    cairo_line_to(cr, 52, 4);
    cairo_close_path(cr);
    SetTheme(cr, T::kPrimary);
    cairo_fill(cr);
    cairo_move_to(cr, 88, 4);
    cairo_line_to(cr, 70, 60);
    cairo_line_to(cr, 58, 60);
    cairo_line_to(cr, 76, 4);
    cairo_close_path(cr);
    SetTheme(cr, T::kAccent);
    cairo_fill(cr);
    Circle(cr, 64, 84, 38);
    MetalFill(cr, kGoldM, 46, 122);
    Star(cr, 64, 85, 22, 10, 5);
    SetTheme(cr, T::kGoldLight);
    cairo_fill(cr);
  });
  // Stays 8 x 8 pixels at any `scale`, since a single flat colour gains nothing from more pixels.
  m["white"].image = Paint(1.0, 8, 8, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  });
  m["dot"].image = Paint(scale, 32, 32, [](cairo_t* cr) {
    Circle(cr, 16, 16, 15);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
  });
  return m;
}

}  // namespace art
