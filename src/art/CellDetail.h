// Detail where a cut falls: small friendly objects added to the parts of a picture that would otherwise give
// pieces nobody can place (a bare stretch of sky, an even wall), chosen to suit what is there.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "art/PaintKit.h"

namespace art {

// Where a theme's pictures take place, which decides what kind of object suits a bare patch.
enum class Setting { Outdoor, Night, Space, Winter, Underwater, Pattern, Indoor, Chart };

struct Ornament {
  int kind = 0;
  double x = 0, y = 0, size = 0;  // centre and radius in the 1000 x 1000 picture square
  uint64_t seed = 0;
};

// Paints the picture's own content (without ornaments or finish) into a square surface of the given side.
using ProbePainter = std::function<void(cairo_surface_t* target, int side)>;
// Applies the finishing pass of the picture to a painted surface.
using ProbeFinisher = std::function<void(cairo_surface_t* target)>;

// Looks at the picture cut 10 x 10 on a small painting and, for every pair of cells closer than a margin
// above what a player can tell apart, gives one of them an ornament; repeats a few times on the result.
std::vector<Ornament> PlanOrnaments(const ProbePainter& paint, const ProbeFinisher& finish, Setting setting,
                                    uint64_t seed);

void PaintOrnaments(cairo_t* cr, const std::vector<Ornament>& ornaments);

}  // namespace art
