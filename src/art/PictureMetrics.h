// Measures of how well a picture serves the puzzle: how sharp it is, and whether every cut cell can be placed.
#pragma once

#include "art/Image.h"

namespace art {

// Variance of the 4-neighbour Laplacian of the picture's grey levels (0..255): larger means crisper detail.
double LaplacianVariance(const Image& image);

// The closest pair of cells when the picture is cut n x n: each cell averaged to 8 x 8 grey samples,
// compared by the mean absolute difference per sample (0..255).
struct CellCloseness {
  double closest = 0;     // the smallest difference of any two cells
  int cellA = -1, cellB = -1;  // that pair (row-major cell indices from the top left)
  int pairsBelow = 0;     // pairs closer than the threshold given
};
CellCloseness ClosestCells(const Image& image, int n, double threshold);

}  // namespace art
