// Finds where a picture resource comes from: a real image in the package data folder, or the generator.
#pragma once

#include <string>

#include "art/Image.h"

namespace art {

struct PictureSource {
  enum class Kind { Invalid, File, Generated };
  Kind kind = Kind::Invalid;
  int number = 0;       // the picture number taken from the name
  std::string path;     // the image file when kind is File
};

// "Stages/brindle/brindle_" + the number as four digits (7 gives "Stages/brindle/brindle_0007").
std::string PictureResourceName(int num);

// A resource "Stages/brindle/brindle_NNNN" resolves to <packageDataDir>/Stages/brindle/brindle_NNNN.png
// (or .jpg, .jpeg) when such a file exists, otherwise to the generated picture NNNN.
// Any other name is Invalid.
PictureSource ResolvePicture(const std::string& resource, const std::string& packageDataDir);

// Loads a resolved picture: a file as it is (its own size), a generated picture at `size` through the cache.
// Falls back to the generator when a dropped-in file cannot be read; `error` then says why.
Image LoadPicture(const PictureSource& source, int size, const std::string& cacheDir, std::string* error = nullptr);

}  // namespace art
