// Packing a bundle from a folder (manifest.json plus the PNGs it names), byte for byte the same every time.
#pragma once

#include <string>

// Reads "<folder>/manifest.json", checks it as the reader would, and returns the archive's bytes holding the
// manifest and every image it names (stored, fixed dates, manifest order). "" with `error` set on failure.
std::string PackBundle(const std::string& folder, std::string& error);

// PackBundle, then writes the result atomically to outPath.
bool WriteBundle(const std::string& folder, const std::string& outPath, std::string& error);
