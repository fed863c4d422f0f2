// Deterministic cairo drawings for three made-up games: no text, so no font can change a pixel between machines.
#include "Paint.h"

#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <functional>

namespace {

// Draws an icon and a description picture for each entry of a fixed game table and saves them as
// PNG files. PaintMoreGameImages walks the table; PaintIcon and PaintDescription prepare a surface
// and background, then call the entry's motif function. A motif draws in a square from (0, 0) to
// (size, size) of the current user space and scales its shapes by size, so one function serves the
// 192-pixel icon, the 420-pixel picture and the small panels. The first failed write ends the run
// with its message in error.
struct Rgb {
    double r, g, b;
};

struct Game {
    const char* id;
    Rgb back, accent, light;
    std::function<void(cairo_t*, double size, const Game&)> motif;
};

// Only builds a path; the caller fills it or clips to it. With y pointing down the arcs run
// clockwise from the top right corner, and cairo_arc draws the straight edges by joining each arc
// to the end of the last. The new sub-path keeps an earlier current point from being joined in
// too. r must not exceed half the shorter side.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void Set(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// A lantern in a maze of walls.
void Lantern(cairo_t* cr, double s, const Game& g) {
    Set(cr, g.light, 0.35);
    cairo_set_line_width(cr, s * 0.05);
    for (int i = 1; i < 4; ++i) {
        // Walls are inset by 12, 24 and 36 percent of the size, so the innermost is 0.28 s wide.
        double d = s * 0.12 * i;
        cairo_rectangle(cr, d, d, s - 2 * d, s - 2 * d);
        cairo_stroke(cr);
    }
    cairo_pattern_t* glow = cairo_pattern_create_radial(s / 2, s / 2, 0, s / 2, s / 2, s * 0.3);
    cairo_pattern_add_color_stop_rgba(glow, 0, g.light.r, g.light.g, g.light.b, 1);
    // Alpha reaches 0 at radius 0.3 s, the radius of the disc filled below, so the glow has no
    // visible rim.
    cairo_pattern_add_color_stop_rgba(glow, 1, g.light.r, g.light.g, g.light.b, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, s / 2, s / 2, s * 0.3, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    Set(cr, g.accent);
    RoundedRect(cr, s * 0.4, s * 0.36, s * 0.2, s * 0.3, s * 0.05);
    cairo_fill(cr);
}

// A tidy grid of tiles with one out of place.
void Tiles(cairo_t* cr, double s, const Game& g) {
    // Centres the grid: three cells and two gaps take 0.72 s, which leaves start = 0.14 s on each
    // side.
    double cell = s * 0.22, gap = s * 0.03, start = (s - 3 * cell - 2 * gap) / 2;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            bool odd = x == 2 && y == 0;
            Set(cr, odd ? g.accent : g.light, odd ? 1 : 0.85);
            double ox = odd ? s * 0.04 : 0, oy = odd ? -s * 0.04 : 0;
            RoundedRect(cr, start + x * (cell + gap) + ox, start + y * (cell + gap) + oy, cell, cell, cell * 0.18);
            cairo_fill(cr);
        }
}

// A flower of stars.
void Stars(cairo_t* cr, double s, const Game& g) {
    auto star = [&](double cx, double cy, double r, Rgb c) {
        Set(cr, c);
        for (int i = 0; i < 10; ++i) {
            // Ten corners 36 degrees apart, alternating between the outer radius and 0.45 of it,
            // give five points; -90 degrees puts the first one straight up.
            double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
            if (i == 0) cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
            else cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        }
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    Set(cr, g.accent);
    cairo_set_line_width(cr, s * 0.04);
    cairo_move_to(cr, s / 2, s * 0.55);
    cairo_curve_to(cr, s * 0.45, s * 0.7, s * 0.55, s * 0.8, s / 2, s * 0.92);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        double a = -M_PI / 2 + i * 2 * M_PI / 5;
        star(s / 2 + s * 0.2 * std::cos(a), s * 0.4 + s * 0.2 * std::sin(a), s * 0.09, g.light);
    }
    star(s / 2, s * 0.4, s * 0.12, g.accent);
}

const Game kGames[] = {
    {"lanternmaze", {0.10, 0.12, 0.25}, {0.95, 0.55, 0.15}, {1.00, 0.85, 0.45}, Lantern},
    {"tidytiles", {0.12, 0.45, 0.42}, {0.95, 0.35, 0.35}, {0.95, 0.95, 0.88}, Tiles},
    {"stargarden", {0.20, 0.10, 0.30}, {0.40, 0.80, 0.45}, {1.00, 0.90, 0.30}, Stars},
};

// A surface that could not be created fails here as well, since cairo returns the surface's stored
// error status from the write. The surface stays the caller's to destroy.
bool Write(cairo_surface_t* surf, const std::string& path, std::string& error) {
    if (cairo_surface_write_to_png(surf, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool PaintIcon(const Game& g, const std::string& path, std::string& error) {
    const int s = 192;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s, s);
    cairo_t* cr = cairo_create(surf);
    RoundedRect(cr, 0, 0, s, s, s * 0.18);
    // Everything drawn from here on stays inside the rounded square; the corners keep the
    // transparent zero pixels of the new ARGB32 surface.
    cairo_clip(cr);
    Set(cr, g.back);
    cairo_paint(cr);
    g.motif(cr, s, g);
    cairo_destroy(cr);
    bool ok = Write(surf, path, error);
    cairo_surface_destroy(surf);
    return ok;
}

bool PaintDescription(const Game& g, const std::string& path, std::string& error) {
    const int w = 600, h = 800;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surf);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, g.back.r, g.back.g, g.back.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, g.back.r * 0.4, g.back.g * 0.4, g.back.b * 0.4);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // The game's motif large in the upper part, a row of "screenshots" below it.
    cairo_save(cr);
    // Centres the 420-pixel motif: x runs from 90 to 510 and y from 40 to 460, clear of the panels
    // that start at 520.
    cairo_translate(cr, (w - 420) / 2.0, 40);
    g.motif(cr, 420, g);
    cairo_restore(cr);
    for (int i = 0; i < 3; ++i) {
        Set(cr, g.light, 0.9);
        RoundedRect(cr, 45 + i * 180, 520, 150, 230, 18);
        cairo_fill(cr);
        cairo_save(cr);
        // The translation comes before the scale, so it counts in page pixels, while the 240-unit
        // drawing ends up 120 pixels wide with 15 pixels of panel on either side. Each picture
        // sits 30 pixels lower than the last; the third spans 605 to 725, within the panel's end
        // at 750.
        cairo_translate(cr, 45 + i * 180 + 15, 545 + i * 30);
        cairo_scale(cr, 0.5, 0.5);
        Set(cr, g.back);
        RoundedRect(cr, 0, 0, 240, 240, 30);
        cairo_fill(cr);
        g.motif(cr, 240, g);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    bool ok = Write(surf, path, error);
    cairo_surface_destroy(surf);
    return ok;
}

}  // namespace

bool PaintMoreGameImages(const std::string& folder, std::string& error) {
    std::error_code ec;
    // The error code overload keeps this from throwing; a folder that could not be made shows up
    // as a failed PNG write below.
    std::filesystem::create_directories(folder + "/images", ec);
    for (const Game& g : kGames) {
        if (!PaintIcon(g, folder + "/images/icon_" + g.id + ".png", error)) return false;
        if (!PaintDescription(g, folder + "/images/desc_" + g.id + ".png", error)) return false;
    }
    return true;
}
