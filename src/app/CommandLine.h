// The command line: every option is one row of a table (name, argument, help text, handler).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The scene the game starts in when --scene is not given.
inline constexpr const char* kDefaultScene = "titleScene";

struct LaunchOptions {
    bool headless = false;
    int width = 540, height = 960;
    bool sizeGiven = false;
    // --safe-area x,y,w,h: a notch-like safe area in screen pixels (lower-left origin), for seeing SafeAreaCtrl.
    std::optional<std::array<int, 4>> safeArea;
    std::string dataDir, cacheDir;
    std::optional<uint64_t> seed;
    bool fixedStep = false;
    int64_t frames = -1;
    std::string screenshot;
    std::string renderer = "auto";  // --renderer auto|software|accelerated
    std::string frameLog;           // --frame-log FILE: the time of every presented frame
    std::string scene = kDefaultScene;
    int stage = 0;  // --stage: the picture the game scene opens (0: the data manager's)
    bool help = false, version = false;
    // Start-up switches; each overrides the same switch of assets/settings.json.
    bool noCheckVer = false, testMode = false, dataTest = false;
    // --lang: the stored name of the language to play in (kept as the player's choice), "" to keep the saved one.
    std::string language;
    // --autoplay[=FILE]: the autoplayer plays the tour, or the script in FILE; --record-tour DIR: and screenshots it.
    bool autoplay = false;
    std::string autoplayScript, recordTour;
    // --exit-on-load-complete: print the start-up times and quit once the data has loaded.
    bool exitOnLoadComplete = false;
    // --show-due-reminders: show the reminders that are due (the desktop's timer starts the game so) and quit.
    bool showDueReminders = false;
    // --export-picture N [--size S] FILE, --export-sheet FILE: write pictures and quit (no window).
    int exportPicture = 0;
    std::string exportSheet;
    std::string exportFile;  // the FILE after --export-picture
    // --server URL: every service talks to the game server at URL for this run.
    std::string serverUrl;
};

struct OptionSpec {
    const char* name;      // "--size"
    const char* argument;  // "WxH", or nullptr for a switch
    const char* help;
    // Takes the argument (empty for a switch); returns an error message, empty when fine.
    std::function<std::string(const std::string& value, LaunchOptions& out)> handler;
    // The argument may be left out; it is then given only as --name=value.
    bool optionalArgument = false;
};

struct ParseResult {
    bool ok = true;
    std::string error;  // for stderr; exit code 2
};

class CommandLine {
public:
    static const std::vector<OptionSpec>& Options();
    static ParseResult Parse(int argc, const char* const* argv, LaunchOptions& out);
    static std::string Help(const std::string& program);
};

}  // namespace app
