// Reading autoplayer scripts; every error names its line and leaves nothing half-parsed.
#include "app/AutoPlayerScript.h"

#include <cstring>

namespace autoplay {
namespace {

// Turns script text into a list of steps, driven by a table whose rows tie a command word to its
// StepKind and to the kind of argument it takes. ParseAutoplayScript cuts the text into lines and
// the lines into words, looks the first word up in the table, and lets the row's argument kind
// pick the check for the rest. The first bad line ends the parse with a message and no steps.
// StepName reads the same table the other way, from kind to word.
struct Command {
    const char* name;
    StepKind kind;
    // Picks the case in the parser's switch. The optional extras (the word after "solve", the
    // picture of "new", the count of "key") are not expressed here; the parser recognises them by
    // command and word count.
    enum Arg { None, Size, Count, Seconds, Page, Word, File, Key } arg;
};

// A kind without a row cannot be written in a script, and StepName gives "?" for it.
constexpr Command kCommands[] = {
    {"title", StepKind::Title, Command::None},       {"new", StepKind::New, Command::Size},
    {"next", StepKind::Next, Command::Size},         {"solve", StepKind::Solve, Command::None},
    {"moves", StepKind::Moves, Command::Count},      {"leave", StepKind::Leave, Command::None},
    {"resume", StepKind::Resume, Command::None},     {"rank", StepKind::Rank, Command::None},
    {"tab", StepKind::Tab, Command::Page},           {"language", StepKind::Language, Command::Word},
    {"cloud-save", StepKind::CloudSave, Command::None}, {"cloud-load", StepKind::CloudLoad, Command::None},
    {"help", StepKind::Help, Command::None},         {"exit", StepKind::Exit, Command::None},
    {"back", StepKind::Back, Command::None},         {"wait", StepKind::Wait, Command::Seconds},
    {"shot", StepKind::Shot, Command::File},         {"key", StepKind::Key, Command::Key},
};

// The parser's error text for keys spells this list out again, so the two must change together;
// the same goes for kPages.
constexpr const char* kKeys[] = {"up", "down", "left", "right", "tab", "shift-tab", "enter", "space", "escape"};

constexpr const char* kPages[] = {"ing", "complete", "rank", "settings"};

// Counting '\r' as a space lets files with CRLF line ends parse like the others.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        size_t j = i;
        while (j < line.size() && !IsSpace(line[j])) ++j;
        // After trailing blanks j equals i and nothing is stored, so no word is ever empty; the
        // parser relies on this when it reads words[0][0].
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// A whole number in [lo, hi] written with digits only.
bool Number(const std::string& s, int lo, int hi, int& out) {
    // Six digits at most keep v at or below 999999, so the sum below cannot overflow an int.
    if (s.empty() || s.size() > 6) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

// Seconds with at most one decimal, as tenths: "2", "0.5", "12.5"; at most 600 s.
bool Tenths(const std::string& s, int& out) {
    const size_t dot = s.find('.');
    std::string whole = dot == std::string::npos ? s : s.substr(0, dot);
    std::string frac = dot == std::string::npos ? "0" : s.substr(dot + 1);
    int w = 0, f = 0;
    // ".5" has an empty whole part, taken as 0, and gives 5 tenths; "2." has an empty fraction and
    // is refused below.
    if (whole.empty()) whole = "0";
    if (frac.size() != 1 || !Number(whole, 0, 600, w) || !Number(frac, 0, 9, f)) return false;
    out = w * 10 + f;
    // The whole part alone may be 600, so "600.5" gets this far as 6005 and is refused here.
    return out <= 6000;
}

// Printable ASCII without quotes or backslashes: script words never need more.
bool PlainWord(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x21 || c > 0x7e || c == '"' || c == '\\') return false;
    return true;
}

}  // namespace

const char* StepName(StepKind kind) {
    for (const Command& c : kCommands)
        if (c.kind == kind) return c.name;
    return "?";
}

std::optional<std::vector<TourStep>> ParseAutoplayScript(const std::string& text, std::string& error) {
    error.clear();
    if (text.size() > kMaxScriptBytes) {
        error = "the script is longer than " + std::to_string(kMaxScriptBytes) + " bytes";
        return std::nullopt;
    }
    if (text.find('\0') != std::string::npos) {
        error = "the script contains a NUL byte";
        return std::nullopt;
    }
    std::vector<TourStep> steps;
    size_t start = 0;
    int lineNo = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        // Returning nullopt drops the steps gathered so far, so a caller gets either the whole
        // script or nothing.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        if (line.size() > kMaxLineBytes) return fail("longer than " + std::to_string(kMaxLineBytes) + " bytes");
        const std::vector<std::string> words = Words(line);
        // The empty test must come first, as words[0] does not exist on a blank line. A '#' counts
        // only at the start of the first word, so a remark after a command is read as arguments.
        if (words.empty() || words[0][0] == '#') {
            if (end == text.size()) break;
            continue;
        }
        const Command* cmd = nullptr;
        for (const Command& c : kCommands)
            if (words[0] == c.name) cmd = &c;
        if (!cmd) {
            // The word is quoted in the message only when it is printable, which keeps control
            // bytes out of the error text.
            if (!PlainWord(words[0])) return fail("unknown command");
            return fail("unknown command '" + words[0] + "'");
        }
        // "solve keys" solves by the keyboard alone.
        const bool byKeys = cmd->kind == StepKind::Solve && words.size() == 2;
        // Counts the command word too: "title" wants 1, "tab ing" wants 2, and "solve" wants 2
        // only when a second word follows it.
        const size_t wanted = cmd->arg == Command::None && !byKeys ? 1 : 2;
        // "new SIZE PICTURE" names the picture to tap as well, "key NAME N" presses the key N times.
        const bool picture = cmd->kind == StepKind::New && words.size() == 3;
        const bool repeat = cmd->kind == StepKind::Key && words.size() == 3;
        if (words.size() != wanted && !picture && !repeat)
            return fail(std::string("'") + cmd->name + "' takes " + (wanted == 1 ? "no argument" : "one argument"));
        TourStep step;
        step.kind = cmd->kind;
        step.line = lineNo;
        // Rebuilt from the words, so runs of blanks shrink to one space.
        for (size_t i = 0; i < words.size(); ++i) step.source += (i ? " " : "") + words[i];
        const std::string arg = wanted == 2 ? words[1] : std::string();
        if (wanted == 2 && !PlainWord(arg)) return fail("the argument has characters a script never needs");
        switch (cmd->arg) {
            case Command::None:
                // For every other command of this kind arg is empty here; for "solve" the stored
                // text tells the two ways of playing apart.
                if (byKeys && arg != "keys") return fail("'solve' takes no argument or 'keys'");
                step.text = arg;
                break;
            case Command::Key: {
                bool known = false;
                for (const char* k : kKeys) known = known || arg == k;
                if (!known) return fail("the key is one of up, down, left, right, tab, shift-tab, enter, space, escape");
                step.text = arg;
                // The count when none is written; "key up 5" overwrites it with 5.
                step.number = 1;
                if (repeat && (!PlainWord(words[2]) || !Number(words[2], 1, 100, step.number)))
                    return fail("the number of presses is from 1 to 100");
                break;
            }
            case Command::Size:
                if (!Number(arg, 3, 10, step.number)) return fail("the size is a whole number from 3 to 10");
                // The lower limit of 1 keeps 0 free to mean that no picture was named.
                if (picture && (!PlainWord(words[2]) || !Number(words[2], 1, 500, step.picture)))
                    return fail("the picture is a whole number from 1 to 500");
                break;
            case Command::Count:
                if (!Number(arg, 1, 1000, step.number)) return fail("the number of drags is from 1 to 1000");
                break;
            case Command::Seconds:
                // Stored in tenths: "wait 2.5" gives 25.
                if (!Tenths(arg, step.number)) return fail("the seconds are from 0 to 600, at most one decimal");
                break;
            case Command::Page: {
                bool known = false;
                for (const char* p : kPages) known = known || arg == p;
                if (!known) return fail("the page is one of ing, complete, rank, settings");
                step.text = arg;
                break;
            }
            case Command::Word:
                if (arg.size() > 40) return fail("the language name is too long");
                step.text = arg;
                break;
            case Command::File:
                if (arg.size() > 200) return fail("the file name is too long");
                step.text = arg;
                break;
        }
        // Tested before the push, so a script of exactly kMaxScriptSteps steps still passes; blank
        // and comment lines do not count.
        if (steps.size() >= kMaxScriptSteps)
            return fail("more than " + std::to_string(kMaxScriptSteps) + " steps");
        steps.push_back(std::move(step));
        if (end == text.size()) break;
    }
    // Reached by an empty text or one with only blank and comment lines.
    if (steps.empty()) {
        error = "the script has no steps";
        return std::nullopt;
    }
    return steps;
}

const std::string& DefaultTourScript() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::string tour =
        "# The tour: every screen of the game once.\n"
        "title\n"
        "new 3\n"
        "solve\n"
        "next 4\n"
        "solve\n"
        "leave\n"
        "tab complete\n"
        "tab ing\n"
        "new 3\n"
        "moves 2\n"
        "leave\n"
        "resume\n"
        "solve\n"
        "leave\n"
        "rank\n"
        "leave\n"
        "tab settings\n"
        "language Korean\n"
        "tab ing\n"
        "help\n"
        "exit\n";
    return tour;
}

}  // namespace autoplay
