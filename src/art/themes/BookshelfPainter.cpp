// Bookshelves: shelves of books of every height and colour, with plants, a clock, jars, a sleeping cat and a lamp.
#include <cmath>

#include "art/PaintKit.h"
#include "art/themes/Themes.h"

namespace art::themes {

namespace {

// Draws a wall and a bookcase, then fills the case shelf by shelf with random books and small
// objects. PaintBookshelf chooses one of three layouts, works out the case geometry and hands each
// shelf's span, floor height and headroom to Books. Books moves a cursor from left to right,
// advancing it by the space each item takes. Painting order gives the depth: wall or window first,
// then the case, the books, the board under them, and in one layout the furniture in front.
void Books(cairo_t* cr, Rng& rng, double x0, double x1, double shelf, double maxH, double hue) {
  double x = x0;
  // The margin of 14 equals the narrowest book. Every branch moves x forward, by 15 or more for a
  // book, so the loop ends.
  while (x < x1 - 14) {
    if (rng.Chance(0.12)) {  // a little object between the books
      const int kind = rng.Int(0, 2);
      if (kind == 0) {  // potted plant
        cairo_move_to(cr, x + 4, shelf - 34);
        cairo_line_to(cr, x + 40, shelf - 34);
        cairo_line_to(cr, x + 34, shelf);
        cairo_line_to(cr, x + 10, shelf);
        cairo_close_path(cr);
        FillOutlined(cr, {0.8, 0.45, 0.3}, 1.6);
        for (int k = 0; k < 5; ++k) {
          // k - 2 runs from -2 to 2 and fans the leaves out: the first is centred at x + 6 with a
          // tilt of -0.8, the last at x + 38 with 0.8. Odd leaves sit 12 higher.
          Ellipse(cr, x + 22 + (k - 2) * 8, shelf - 50 - (k % 2) * 12, 8, 18, (k - 2) * 0.4);
          FillOutlined(cr, Hsv(0.3 + rng.Range(-0.03, 0.03), 0.6, 0.6), 1.4);
        }
        // The advance is wider than the pot, which ends at x + 40, and so leaves a gap before the
        // next item.
        x += 48;
      } else if (kind == 1) {  // a jar
        RoundedRect(cr, x + 4, shelf - 46, 34, 46, 8);
        FillOutlined(cr, Hsv(rng.Unit(), 0.3, 0.95), 1.6);
        cairo_rectangle(cr, x + 2, shelf - 52, 38, 9);
        FillOutlined(cr, {0.55, 0.4, 0.3}, 1.4);
        x += 44;
      } else {  // a globe
        Circle(cr, x + 24, shelf - 40, 20);
        FillOutlined(cr, {0.35, 0.6, 0.85}, 1.6);
        Ellipse(cr, x + 20, shelf - 44, 9, 6, 0.5);
        SetColor(cr, {0.45, 0.7, 0.35});
        cairo_fill(cr);
        cairo_rectangle(cr, x + 12, shelf - 16, 24, 16);
        FillOutlined(cr, {0.55, 0.35, 0.2}, 1.4);
        x += 50;
      }
      continue;
    }
    const double w = rng.Range(14, 32), h = maxH * rng.Range(0.62, 0.97);
    // About three books in ten jump half a turn round the colour wheel, which sets contrasting
    // spines among the related hues.
    const Rgb c = Hsv(hue + rng.Range(-0.2, 0.2) + (rng.Chance(0.3) ? 0.5 : 0), rng.Range(0.35, 0.75), rng.Range(0.45, 0.9));
    // A book leans only if there is room for its tilted top. At 0.35 radians the top moves right
    // by about 0.34h, and the check reserves 0.5h.
    const bool leaning = rng.Chance(0.06) && x + w + h * 0.5 < x1;
    cairo_save(cr);
    if (leaning) {
      // Rotation is about the bottom right corner. With y pointing down a positive angle turns
      // clockwise, so the top goes right and the left corner lifts off the shelf instead of
      // sinking into it.
      cairo_translate(cr, x + w, shelf);
      cairo_rotate(cr, 0.35);
      cairo_translate(cr, -x - w, -shelf);
    }
    cairo_rectangle(cr, x, shelf - h, w, h);
    FillOutlined(cr, c, 1.6);
    // Bands and a title plate on the spine.
    const int bands = rng.Int(0, 2);
    for (int b = 0; b < bands; ++b) {
      // Band 0 lies 8 below the top of the book. For band 1 the h terms cancel, which puts it 14
      // above the shelf whatever the height.
      cairo_rectangle(cr, x + 1, shelf - h + 8 + b * (h - 22), w - 2, 4);
      SetColor(cr, {0.95, 0.82, 0.4});
      cairo_fill(cr);
    }
    if (w > 18) {
      cairo_rectangle(cr, x + w * 0.25, shelf - h * 0.7, w * 0.5, h * 0.25);
      SetColor(cr, Lighter(c, 0.6));
      cairo_fill(cr);
    }
    cairo_restore(cr);
    // The advance has to cover the tilt: a leaning book 140 high reaches about 48 past its foot
    // and is given 56.
    x += leaning ? w + h * 0.4 : w + 1;
  }
}

}  // namespace

// variant % 3 picks the layout. The parity of variant matters only in the window layout, where
// even values give night: variant 1 shows day and variant 4 night.
void PaintBookshelf(cairo_t* cr, Rng& rng, int variant) {
  const double hue = rng.Unit();
  const Rgb wood = Hsv(rng.Range(0.05, 0.1), rng.Range(0.45, 0.65), rng.Range(0.45, 0.7));
  // The wall behind with a wallpaper of small diamonds.
  SetColor(cr, Hsv(hue + 0.5, 0.25, 0.85));
  cairo_paint(cr);
  const int layout = variant % 3;  // one big case, two cases with a window, case over a reading chair
  const double caseX = layout == 1 ? 420 : 60, caseW = layout == 1 ? 540 : 880;
  const int shelves = layout == 2 ? 4 : 5;
  const double caseTop = 60, caseBottom = layout == 2 ? 760 : 960;
  if (layout == 1) {  // a window with a view of the night or the day
    const bool night = variant % 2 == 0;
    cairo_rectangle(cr, 60, 140, 300, 380);
    // The list type is spelled out because a bare braced list cannot be an operand of the
    // conditional operator.
    FillVertical(cr, 60, 140, 300, 380, night ? std::initializer_list<Rgb>{{0.05, 0.07, 0.2}, {0.2, 0.2, 0.45}}
                                              : std::initializer_list<Rgb>{{0.4, 0.68, 0.95}, {0.85, 0.92, 1.0}});
    // The clip keeps the view inside the glass. The trees stand at y 525, just below the opening's
    // lower edge at 520, so their feet are cut off.
    cairo_save(cr);
    cairo_rectangle(cr, 60, 140, 300, 380);
    cairo_clip(cr);
    if (night) {
      StarField(cr, rng, 140, 420, 40);
      Circle(cr, 260, 220, 30);
      SetColor(cr, {0.98, 0.96, 0.85});
      cairo_fill(cr);
    } else {
      Cloud(cr, rng, 170, 260, 160, {1, 1, 1}, 0.95);
      Bird(cr, 290, 200, 12, kInk);
    }
    for (int i = 0; i < 6; ++i) Tree(cr, rng, 70 + i * 55, 525, rng.Range(90, 150), {0.25, 0.5, 0.3}, rng.Chance(0.5));
    cairo_restore(cr);
    // The frame is stroked after the restore, since the clip would hide the outer half of its 12
    // wide line.
    cairo_rectangle(cr, 60, 140, 300, 380);
    cairo_move_to(cr, 210, 140);
    cairo_line_to(cr, 210, 520);
    cairo_move_to(cr, 60, 330);
    cairo_line_to(cr, 360, 330);
    SetColor(cr, {0.97, 0.95, 0.9});
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    // A plant on the sill and a rug on the floor.
    cairo_rectangle(cr, 40, 520, 340, 22);
    FillOutlined(cr, wood, 2);
    // The floor runs to x 420, and the case frame, painted later from x 400, covers its right end.
    cairo_rectangle(cr, 0, 760, 420, 240);
    FillOutlined(cr, Darker(wood, 0.3), 2);
    for (double y = 780; y < 1000; y += 40) {
      cairo_move_to(cr, 0, y);
      cairo_line_to(cr, 420, y);
    }
    SetColor(cr, kInk, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Ellipse(cr, 210, 900, 170, 60);
    FillOutlined(cr, Hsv(hue, 0.5, 0.7), 2);
    Ellipse(cr, 210, 900, 120, 38);
    SetColor(cr, Hsv(hue + 0.1, 0.4, 0.9));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
  } else {
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j < 12; ++j) {
        // Odd rows move by 45, half the spacing of 90, which staggers the pattern.
        Star(cr, i * 90 + (j % 2) * 45, j * 90, 10, 4, 4, 0);
        SetColor(cr, Hsv(hue + 0.5, 0.3, 0.7));
        cairo_fill(cr);
      }
  }
  // The case.
  cairo_rectangle(cr, caseX - 20, caseTop - 20, caseW + 40, caseBottom - caseTop + 40);
  FillOutlined(cr, wood, 3);
  cairo_rectangle(cr, caseX, caseTop, caseW, caseBottom - caseTop);
  FillOutlined(cr, Darker(wood, 0.45), 2);
  const double gap = (caseBottom - caseTop) / shelves;
  for (int s = 0; s < shelves; ++s) {
    // shelf is the middle of the board, which is 16 thick, so books stand at shelf - 8. With five
    // shelves the gap is 180 and the first board is centred on y 240.
    const double shelf = caseTop + (s + 1) * gap;
    // Between two boards there is gap - 16 of free height. Passing gap - 22 leaves at least 6
    // above upright books.
    Books(cr, rng, caseX + 4, caseX + caseW - 4, shelf - 8, gap - 22, hue + s * 0.07);
    // Painted after the books, the board covers the lower edge of their outlines.
    cairo_rectangle(cr, caseX - 6, shelf - 8, caseW + 12, 16);
    FillOutlined(cr, Lighter(wood, 0.1), 2);
  }
  if (layout == 2) {  // the floor, a reading chair, a lamp and the cat
    cairo_rectangle(cr, 0, 800, 1000, 200);
    FillOutlined(cr, Darker(wood, 0.15), 2);
    for (double x = 0; x < 1000; x += 80) {
      cairo_move_to(cr, x, 800);
      cairo_line_to(cr, x - 40, 1000);
    }
    SetColor(cr, kInk, 0.4);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const double cx = rng.Range(150, 600);
    RoundedRect(cr, cx, 640, 280, 260, 40);
    FillOutlined(cr, Hsv(hue + 0.55, 0.55, 0.65), 3);
    RoundedRect(cr, cx + 40, 760, 200, 90, 20);
    FillOutlined(cr, Hsv(hue + 0.55, 0.45, 0.8), 3);
    // A curled cat on the cushion.
    Ellipse(cr, cx + 140, 750, 70, 34);
    FillOutlined(cr, {0.95, 0.6, 0.25}, 2.5);
    Circle(cr, cx + 195, 738, 24);
    FillOutlined(cr, {0.95, 0.6, 0.25}, 2.5);
    for (int e = 0; e < 2; ++e) {
      cairo_move_to(cr, cx + 180 + e * 26, 722);
      cairo_line_to(cr, cx + 186 + e * 26, 700);
      cairo_line_to(cr, cx + 196 + e * 26, 720);
      FillOutlined(cr, {0.95, 0.6, 0.25}, 2);
    }
    for (int e = 0; e < 2; ++e) {
      // With y pointing down, the arc from 0 to pi is the lower half of the circle, which reads as
      // a closed eye. Stroking inside the loop empties the path, so no line joins the two eyes.
      cairo_arc(cr, cx + 188 + e * 16, 738, 5, 0, kPi);
      SetColor(cr, kInk);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
    for (int k = 0; k < 4; ++k) {
      cairo_move_to(cr, cx + 90 + k * 22, 725);
      cairo_line_to(cr, cx + 100 + k * 22, 745);
    }
    SetColor(cr, {0.75, 0.4, 0.15});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The lamp takes the side away from the chair. A chair at 400 ends at 680, while the shade at
    // 820 starts at 760.
    const double lx = cx > 400 ? 120 : 820;
    cairo_rectangle(cr, lx - 4, 560, 8, 320);
    FillOutlined(cr, {0.3, 0.28, 0.3}, 1.5);
    cairo_move_to(cr, lx - 60, 560);
    cairo_line_to(cr, lx - 30, 470);
    cairo_line_to(cr, lx + 30, 470);
    cairo_line_to(cr, lx + 60, 560);
    cairo_close_path(cr);
    FillOutlined(cr, {1.0, 0.85, 0.5}, 2);
    // The glow comes last so that it tints the wall, case and chair around the lamp.
    Glow(cr, lx, 540, 180, {1.0, 0.85, 0.5}, 0.3);
  }
}

}  // namespace art::themes
