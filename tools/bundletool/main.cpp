// bundletool: `pack <folder> <out.ba>`, `check <file.ba>`, `paint <folder>` (the shipped other-games images).
#include <cstdio>
#include <string>

#include "Paint.h"
#include "data/Bundle.h"
#include "data/BundleWriter.h"

namespace {
// Runs the command named by the first argument, provided the argument count fits it exactly. The
// work is done by WriteBundle, Bundle or PaintMoreGameImages, which report failure through a
// shared error string that is printed to stderr with exit status 1. Whatever matches no command
// ends in the usage text and status 2.
int Usage() {
    std::fprintf(stderr,
                 "usage: bundletool pack <folder> <out.ba>   pack manifest.json and the PNGs it names\n"
                 "       bundletool check <file.ba>          open a bundle and decode every template\n"
                 "       bundletool paint <folder>           paint the other-games images into folder/images\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    std::string cmd = argv[1];
    std::string error;
    if (cmd == "pack" && argc == 4) {
        if (!WriteBundle(argv[2], argv[3], error)) {
            std::fprintf(stderr, "bundletool: %s\n", error.c_str());
            return 1;
        }
        std::printf("wrote %s\n", argv[3]);
        return 0;
    }
    if (cmd == "check" && argc == 3) {
        auto bundle = Bundle::OpenFile(argv[2], error);
        if (!bundle) {
            std::fprintf(stderr, "bundletool: %s\n", error.c_str());
            return 1;
        }
        // Opening the bundle is not enough for the check: every listed template is loaded too, and
        // the first that fails ends the run, after the lines for the earlier ones have been
        // printed.
        for (const auto& t : bundle->manifest().templates) {
            // Declared inside the loop so that each count starts from an empty template.
            BundleTemplate content;
            if (!bundle->LoadTemplate(t.name, content, error)) {
                std::fprintf(stderr, "bundletool: template %s: %s\n", t.name.c_str(), error.c_str());
                return 1;
            }
            std::printf("%s (%s): %zu images\n", t.name.c_str(), t.component.c_str(), content.sprites.size());
        }
        return 0;
    }
    if (cmd == "paint" && argc == 3) {
        if (!PaintMoreGameImages(argv[2], error)) {
            std::fprintf(stderr, "bundletool: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    return Usage();
}
