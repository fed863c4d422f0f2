// The autoplayer's script: one step a line ("new 4", "solve", "leave", ...), read from text that may be anything.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace autoplay {

enum class StepKind {
    Title,     // title            wait for the title to hand over to the main scene
    New,       // new SIZE [PIC]   main scene: picture PIC (or the first of the list), at SIZE x SIZE (or the
               //                  largest size open)
    Next,      // next SIZE        score screen: the first picture of the next-picture panel, at SIZE x SIZE
    Solve,     // solve [keys]     play the board on screen to its clear (keys: by the keyboard's cursor alone)
    Moves,     // moves N          make N drags on the board on screen
    Leave,     // leave            back to the main scene (through the question when mid-puzzle)
    Resume,    // resume           main scene: the first unfinished puzzle
    Rank,      // rank             main scene: a rank game played until its result shows
    Tab,       // tab PAGE         main scene: ing | complete | rank | settings
    Language,  // language NAME    settings page: choose a language by name or code and confirm
    CloudSave, // cloud-save       settings page: save to the cloud and confirm
    CloudLoad, // cloud-load       settings page: load from the cloud, confirm, wait for the main scene again
    Help,      // help             main scene: open the help, turn two pages, close it
    Exit,      // exit             main scene: the back key, then yes to the exit question
    Back,      // back             the back key once
    Key,       // key NAME [N]     press a key N times (1 to 100): up, down, left, right, tab, shift-tab, enter,
               //                  space, escape
    Wait,      // wait SECONDS     let the game run
    Shot,      // shot FILE        a screenshot of the screen as it is
};

struct TourStep {
    StepKind kind = StepKind::Wait;
    int number = 0;       // size, drags, or tenths of a second for wait
    int picture = 0;      // new: the picture to tap, 0 for the first of the list
    std::string text;     // page, language, file, key name, or "keys" for solve
    int line = 0;         // where it came from (for messages)
    std::string source;   // the line as written, trimmed
};

// Limits on what a script may ask for.
inline constexpr size_t kMaxScriptBytes = 64 * 1024;
inline constexpr size_t kMaxScriptSteps = 1000;
inline constexpr size_t kMaxLineBytes = 256;

// Parses a script: blank lines and lines starting with '#' are skipped, words are separated by spaces or tabs.
// Returns the steps, or none with `error` saying which line is wrong and why.
std::optional<std::vector<TourStep>> ParseAutoplayScript(const std::string& text, std::string& error);

// The name of a step's command, as written in scripts.
const char* StepName(StepKind kind);

// The tour of `brindle --autoplay`: every screen of the game once, ending with the exit question.
const std::string& DefaultTourScript();

}  // namespace autoplay
