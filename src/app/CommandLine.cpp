// Option table and parser. To add an option, add a row to the table and a field to LaunchOptions.
#include "CommandLine.h"

#include "services/ServiceSettings.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "data/LanguageInfo.h"
#include "data/SystemLanguage.h"
#include "engine/platform/WindowRenderer.h"
#include "services/ServiceSettings.h"

namespace app {
namespace {

// Accepts plain decimal digits only, so a sign, a space or a hex prefix fails. Both bounds are
// inclusive, and `out` is written on success alone, so a caller's default survives a bad value.
bool ParseInt(const std::string& s, int64_t lo, int64_t hi, int64_t& out) {
    // INT64_MAX has 19 digits, so anything longer is refused unread. Leading zeros count too:
    // twenty characters that spell 1 are still refused.
    if (s.empty() || s.size() > 19) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    // strtoll reports overflow through errno but never clears it, so a value left by an earlier
    // call would make a good number fail. The check is needed even after the length test:
    // 9999999999999999999 has 19 digits and still overflows.
    errno = 0;
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (errno != 0 || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Refuses only the empty value, as from `--data-dir=`; whether the folder exists is not looked at
// here.
std::string NeedsDir(const std::string& v) { return v.empty() ? "expects a folder" : ""; }

}  // namespace

// Built on the first call and kept for the whole run, so Parse can hold pointers to rows. Parse
// and Help read the same rows, and Help prints them in this order. A handler's error text
// continues a sentence that starts with the option's name, hence "expects ...".
const std::vector<OptionSpec>& CommandLine::Options() {
    static const std::vector<OptionSpec> table = {
        {"--help", nullptr, "Show this help and exit.",
         [](const std::string&, LaunchOptions& o) { o.help = true; return std::string(); }},
        {"--version", nullptr, "Print the version and exit.",
         [](const std::string&, LaunchOptions& o) { o.version = true; return std::string(); }},
        {"--headless", nullptr,
         "Run without a display or sound device (SDL's dummy video and audio drivers); frames are drawn by the "
         "software renderer, so --screenshot still works.",
         [](const std::string&, LaunchOptions& o) { o.headless = true; return std::string(); }},
        {"--size", "WxH", "Window (or headless screen) size in pixels, 16 to 8192 each way. Default 540x960.",
         [](const std::string& v, LaunchOptions& o) {
             // Splits at the first x of either case: 540x960 gives "540" and "960". In 1x2x3 the
             // second half is "2x3", which ParseInt refuses.
             size_t x = v.find_first_of("xX");
             // A lone 512 sets both sides to 512. A lone 12 is out of range, so the first branch
             // fails and the second reports the error without trying to split.
             int64_t w = 0, h = 0;
             // A single number is a square (the size of an exported picture).
             if (x == std::string::npos && ParseInt(v, 16, 8192, w)) h = w;
             else if (x == std::string::npos || !ParseInt(v.substr(0, x), 16, 8192, w) ||
                      !ParseInt(v.substr(x + 1), 16, 8192, h))
                 return std::string("expects WIDTHxHEIGHT (or one size S for S x S) between 16 and 8192, e.g. 540x960");
             o.width = static_cast<int>(w);
             o.height = static_cast<int>(h);
             // Tells a size that was asked for from the default, even when both are 540x960: main
             // then leaves the remembered window alone, and a picture export uses this width
             // instead of 1024.
             o.sizeGiven = true;
             return std::string();
         }},
        {"--safe-area", "X,Y,W,H",
         "Report a safe area (screen pixels from the lower-left corner) as a phone with a notch would.",
         [](const std::string& v, LaunchOptions& o) {
             // Filled locally, so the option is set only once all four numbers have passed.
             std::array<int, 4> r{};
             size_t start = 0;
             for (int i = 0; i < 4; ++i) {
                 size_t comma = v.find(',', start);
                 // The first three numbers must be followed by a comma and the fourth must not.
                 // "0,40,540" fails at the third number, "0,0,9,9,5" at the fourth.
                 if ((i < 3) != (comma != std::string::npos)) return std::string("expects four numbers X,Y,W,H");
                 int64_t n = 0;
                 // In "0,40,540,880" the second field starts at 2 and its comma is at 4, so two
                 // characters are read: "40". An empty field fails inside ParseInt.
                 if (!ParseInt(v.substr(start, i < 3 ? comma - start : std::string::npos), 0, 8192, n))
                     return std::string("expects four numbers X,Y,W,H from 0 to 8192");
                 r[i] = static_cast<int>(n);
                 // After the fourth number `comma` is npos and this wraps to 0, which is harmless
                 // because the loop ends there.
                 start = comma + 1;
             }
             if (r[2] == 0 || r[3] == 0) return std::string("expects a width and height above 0");
             o.safeArea = r;
             return std::string();
         }},
        {"--data-dir", "DIR", "Folder for the player's saves and preferences (default: $XDG_DATA_HOME/brindle).",
         [](const std::string& v, LaunchOptions& o) { o.dataDir = v; return NeedsDir(v); }},
        {"--cache-dir", "DIR", "Folder for cached downloads and pictures (default: $XDG_CACHE_HOME/brindle).",
         [](const std::string& v, LaunchOptions& o) { o.cacheDir = v; return NeedsDir(v); }},
        {"--seed", "N", "Seed the random generator with N (0 to 2^63-1) so a run repeats; without it the seed is random.",
         [](const std::string& v, LaunchOptions& o) {
             int64_t n = 0;
             // The upper bound is that of the signed type ParseInt works in, so the cast below
             // keeps the value. Seed 0 is valid: the optional, not a special number, marks a
             // missing seed.
             if (!ParseInt(v, 0, INT64_MAX, n)) return std::string("expects a whole number from 0");
             o.seed = static_cast<uint64_t>(n);
             return std::string();
         }},
        {"--fixed-step", nullptr,
         "Advance the game clock by exactly 1/60 s per frame; with --headless frames run as fast as they can.",
         [](const std::string&, LaunchOptions& o) { o.fixedStep = true; return std::string(); }},
        {"--exit-on-load-complete", nullptr,
         "Print how long start-up took (first frame, data loaded) on stderr and quit once the data has loaded.",
         [](const std::string&, LaunchOptions& o) { o.exitOnLoadComplete = true; return std::string(); }},
        {"--show-due-reminders", nullptr,
         "Show the reminders whose time has come on the desktop and quit, with no window (the desktop's timer starts "
         "the game this way while it is closed).",
         [](const std::string&, LaunchOptions& o) { o.showDueReminders = true; return std::string(); }},
        {"--frames", "N", "Quit after N frames (1 or more).",
         [](const std::string& v, LaunchOptions& o) {
             int64_t n = 0;
             if (!ParseInt(v, 1, INT64_MAX, n)) return std::string("expects a whole number of frames from 1");
             o.frames = n;
             return std::string();
         }},
        {"--screenshot", "FILE", "Save the last frame as a PNG file before quitting.",
         [](const std::string& v, LaunchOptions& o) {
             o.screenshot = v;
             return v.empty() ? std::string("expects a file name") : std::string();
         }},
        {"--renderer", "KIND",
         "auto (default): the GPU's renderer, or the software one when OpenGL would only run on the CPU; software; "
         "accelerated (whatever OpenGL is there).",
         [](const std::string& v, LaunchOptions& o) {
             // `c` only tests the word. The options keep the text, and main parses it again for
             // the window's configuration.
             engine::RendererChoice c;
             if (!engine::ParseRendererChoice(v, c)) return std::string("expects auto, software or accelerated");
             o.renderer = v;
             return std::string();
         }},
        {"--frame-log", "FILE", "Write the time of every frame shown (steady clock, nanoseconds) to FILE.",
         [](const std::string& v, LaunchOptions& o) {
             o.frameLog = v;
             return v.empty() ? std::string("expects a file name") : std::string();
         }},
        {"--scene", "NAME", "Start in the named scene (for example ui-demo).",
         [](const std::string& v, LaunchOptions& o) {
             o.scene = v;
             return v.empty() ? std::string("expects a scene name") : std::string();
         }},
        {"--stage", "N", "In the game scene, open picture N (1 to 500) as a new puzzle.",
         [](const std::string& v, LaunchOptions& o) {
             int64_t n = 0;
             // 0 is out of range because it stands for "not given" in LaunchOptions.
             if (!ParseInt(v, 1, 500, n)) return std::string("expects a picture number from 1 to 500");
             o.stage = static_cast<int>(n);
             return std::string();
         }},
        {"--no-check-ver", nullptr, "Skip the version check at start-up (no version file, no bundle downloads).",
         [](const std::string&, LaunchOptions& o) { o.noCheckVer = true; return std::string(); }},
        {"--test-mode", nullptr, "Test build: read the test version file and show the on-screen log and frame rate.",
         [](const std::string&, LaunchOptions& o) { o.testMode = true; return std::string(); }},
        {"--data-test", nullptr,
         "Read the localisation data file from the data folder instead of the installed assets.",
         [](const std::string&, LaunchOptions& o) { o.dataTest = true; return std::string(); }},
        {"--server", "URL", "Play online for this run: every service uses the game server at URL (http://127.0.0.1:8787).",
         [](const std::string& v, LaunchOptions& o) {
             std::string why = ServiceSettings::CheckServerUrl(v);
             if (why.empty()) o.serverUrl = v;
             return why;
         }},
        {"--lang", "NAME", "Play in a language, by name (Korean) or code (kor); kept as the chosen language.",
         [](const std::string& v, LaunchOptions& o) {
             // A code is tried before a name. Both paths store the name SystemLanguageName gives,
             // so the saved preference has one form however the language was typed.
             if (const LanguageInfo* info = FindLanguageByCode(v)) {
                 o.language = std::string(SystemLanguageName(info->language));
             } else if (const auto language = SystemLanguageFromName(v)) {
                 o.language = std::string(SystemLanguageName(*language));
             } else {
                 return std::string("expects a language name such as Korean or a code such as kor");
             }
             return std::string();
         }},
        {"--autoplay", "FILE",
         "Let the game play itself: the tour of every screen, or the script in FILE (--autoplay=FILE, one step a "
         "line; see the README). Exit status 3 when a step fails.",
         [](const std::string& v, LaunchOptions& o) {
             // Set even without a value: a bare `--autoplay` leaves the script empty, and main
             // then plays the built-in tour.
             o.autoplay = true;
             o.autoplayScript = v;
             return std::string();
         },
         true},
        {"--export-picture", "N",
         "Write picture N (1 to 500) as a PNG (a JPEG when FILE ends in .jpg) and quit: "
         "--export-picture N --size S FILE (S defaults to 1024).",
         [](const std::string& v, LaunchOptions& o) {
             int64_t n = 0;
             if (!ParseInt(v, 1, 500, n)) return std::string("expects a picture number from 1 to 500");
             // From here on Parse accepts one bare word as the output file.
             o.exportPicture = static_cast<int>(n);
             return std::string();
         }},
        {"--export-sheet", "FILE",
         "Write a contact sheet of all 500 pictures as a PNG (a JPEG when FILE ends in .jpg) and quit.",
         [](const std::string& v, LaunchOptions& o) {
             o.exportSheet = v;
             return v.empty() ? std::string("expects a file name") : std::string();
         }},
        {"--record-tour", "DIR", "Play the tour (or the --autoplay script) and save a screenshot of every step in DIR.",
         [](const std::string& v, LaunchOptions& o) {
             // The script is left untouched, so this combines with `--autoplay=FILE` in either
             // order.
             o.autoplay = true;
             o.recordTour = v;
             return NeedsDir(v);
         }},
    };
    return table;
}

// Works left to right and stops at the first error, leaving `out` partly filled. A repeated option
// overwrites its earlier value, and `--help` does not end the parse, so a mistake after it is
// still reported.
ParseResult CommandLine::Parse(int argc, const char* const* argv, LaunchOptions& out) {
    const auto& table = Options();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        std::string name = arg, value;
        bool inlineValue = false;
        // Only the first equals sign splits, so `--data-dir=/a=b` keeps "/a=b". Words without
        // leading dashes stay whole, which lets an export file name contain one.
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        const OptionSpec* opt = nullptr;
        for (const auto& o : table)
            if (name == o.name) opt = &o;
        // The one word that is no option: the FILE of --export-picture.
        if (!opt && out.exportPicture > 0 && out.exportFile.empty() && arg.rfind("--", 0) != 0 && !arg.empty()) {
            // In `--export-picture 7 --size 512 out.png` the last word lands here. Before the
            // picture number, or as a second bare word, it would be an unknown option.
            out.exportFile = arg;
            continue;
        }
        if (!opt) return {false, "unknown option '" + arg + "' (see --help)"};
        if (opt->argument && opt->optionalArgument) {
            // Only an inline value: the next word stays an option of its own.
        } else if (opt->argument) {
            if (!inlineValue) {
                if (i + 1 >= argc) return {false, std::string(opt->name) + " expects " + opt->argument + " (see --help)"};
                // Advancing `i` keeps the value from being read as an option. It is taken whatever
                // it looks like, leading dashes included.
                value = argv[++i];
            }
        } else if (inlineValue) {
            // `--headless=0` is refused rather than switching headless on; `--headless=` is
            // refused too, since the sign alone counts as a value.
            return {false, std::string(opt->name) + " takes no value"};
        }
        std::string err = opt->handler(value, out);
        // Reads, for example: --frames expects a whole number of frames from 1, got '0'.
        if (!err.empty()) return {false, std::string(opt->name) + " " + err + ", got '" + value + "'"};
    }
    // Checked after the loop because the file may follow other options.
    if (out.exportPicture > 0 && out.exportFile.empty())
        return {false, "--export-picture expects a FILE after its options (see --help)"};
    return {};
}

std::string CommandLine::Help(const std::string& program) {
    std::ostringstream s;
    s << "Usage: " << program << " [options]\n\nBrindle Puzzle, a picture puzzle game.\n\nOptions:\n";
    for (const auto& o : Options()) {
        // Gives "  --headless", "  --size WxH" or "  --autoplay[=FILE]", the brackets marking a
        // value that may be left out.
        std::string head = std::string("  ") + o.name +
                           (o.argument ? (o.optionalArgument ? "[=" + std::string(o.argument) + "]"
                                                             : std::string(" ") + o.argument)
                                       : "");
        s << head;
        // Help text starts at column 24. "  --size WxH" is 12 characters and gets 12 spaces; "
        // --exit-on-load-complete" is 25, so its text begins on the next line.
        if (head.size() < 24) s << std::string(24 - head.size(), ' ');
        else s << "\n" << std::string(24, ' ');
        // Wrap the help text at 100 columns.
        std::istringstream words(o.help);
        std::string w;
        size_t col = 24;
        bool first = true;
        while (words >> w) {
            // The 1 is the space before the word: at column 90 a 9-letter word just fits, a
            // 10-letter one wraps. `first` keeps an overlong word from leaving an empty line above
            // it.
            if (!first && col + 1 + w.size() > 100) {
                s << "\n" << std::string(24, ' ');
                col = 24;
                first = true;
            }
            if (!first) { s << ' '; col++; }
            s << w;
            col += w.size();
            first = false;
        }
        s << "\n";
    }
    s << "\nExit codes: 0 done, 1 could not start (no display: use --headless or xvfb-run), 2 bad command line,\n"
         "3 an autoplay step failed.\n";
    return s.str();
}

}  // namespace app
