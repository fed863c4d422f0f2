// The picture generator: paints picture number N deterministically with cairo at any size.
#pragma once

#include <cairo.h>

#include <string>

#include "art/Image.h"

namespace art {

inline constexpr int kPictureCount = 500;
// Raised whenever a change alters the pixels of some picture, so caches built by older versions are ignored.
inline constexpr int kGeneratorVersion = 2;

// The side of the pictures painted for a board on a screen of width x height pixels. The board spans the width
// of the 9:16 play area; a picture is painted at the smallest power of two that needs no more than a 6 %
// enlargement to cover it, from 1024 (a 1080 x 1920 screen) to 2048 (a 1440 x 2560 screen and larger).
int PictureSizeForScreen(int width, int height);

int PictureThemeCount();
// The theme (0 .. PictureThemeCount() - 1) of a picture number.
int PictureTheme(int num);
const char* PictureThemeName(int theme);

// Paints picture `num` (1 or more) into the square (0, 0) - (size, size) of `cr`, without the film grain.
// Paints picture `num` (1 or more) into the square (0, 0) - (size, size) of `cr` (user units).
void PaintPicture(cairo_t* cr, int num, double size);
// A size x size image of picture `num`, grain included. Same number and size give the same pixels.
Image GeneratePicture(int num, int size);

}  // namespace art
