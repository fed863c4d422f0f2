// Writing pictures and a contact sheet of all pictures to PNG (or, by the file's name, JPEG) files, for the
// command line and for review.
#pragma once

#include <string>

namespace art {

// Writes picture `num` at size x size to `file`; false (with `error`) when the number, size or file is bad.
bool ExportPicture(int num, int size, const std::string& file, std::string* error = nullptr);
// Writes a contact sheet of all pictures as thumbnails, `columns` wide, each `thumb` pixels, numbered.
bool ExportSheet(const std::string& file, std::string* error = nullptr, int columns = 25, int thumb = 96);

}  // namespace art
