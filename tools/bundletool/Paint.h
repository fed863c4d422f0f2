// Paints the other-games icons and description images of the shipped bundle (shapes only, no fonts).
#pragma once

#include <string>

// Writes every image the shipped manifest names into folder/images; false with `error` on a write failure.
bool PaintMoreGameImages(const std::string& folder, std::string& error);
