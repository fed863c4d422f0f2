// Command-line export of the generated art, for looking at it and for the build of packaged images.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <cairo.h>

#include <vector>

#include "art/PictureExport.h"
#include "art/PictureGenerator.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: artexport picture N SIZE FILE\n"
               "       artexport sheet FILE\n"
               "       artexport montage SIZE FILE N...\n");
  return 2;
}

// A larger montage of chosen pictures, for a closer look than the contact sheet gives.
bool Montage(const std::vector<int>& nums, int thumb, const std::string& file) {
  const int cols = nums.size() < 4 ? static_cast<int>(nums.size()) : 4;
  const int rows = (static_cast<int>(nums.size()) + cols - 1) / cols;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * (thumb + 4), rows * (thumb + 4));
  cairo_t* cr = cairo_create(s);
  for (size_t i = 0; i < nums.size(); ++i) {
    cairo_save(cr);
    cairo_translate(cr, static_cast<double>(i % cols) * (thumb + 4), static_cast<double>(i / cols) * (thumb + 4));
    art::PaintPicture(cr, nums[i], thumb);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(s, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

bool ParseInt(const char* text, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end != '\0' || v < -1000000 || v > 1000000) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string cmd = argv[1];
  std::string error;
  bool ok = false;
  if (cmd == "picture" && argc == 5) {
    int num = 0, size = 0;
    if (!ParseInt(argv[2], num) || !ParseInt(argv[3], size)) return Usage();
    ok = art::ExportPicture(num, size, argv[4], &error);
  } else if (cmd == "sheet" && argc == 3) {
    ok = art::ExportSheet(argv[2], &error);
  } else if (cmd == "montage" && argc >= 5) {
    int size = 0;
    std::vector<int> nums;
    if (!ParseInt(argv[2], size) || size < 16 || size > 1024) return Usage();
    for (int i = 4; i < argc; ++i) {
      int n = 0;
      if (!ParseInt(argv[i], n) || n < 1) return Usage();
      nums.push_back(n);
    }
    ok = Montage(nums, size, argv[3]);
    if (!ok) error = "cannot write montage";
  } else {
    return Usage();
  }
  if (!ok) {
    std::fprintf(stderr, "artexport: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
