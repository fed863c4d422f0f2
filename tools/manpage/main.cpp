// Build tool: writes the brindle(6) manual page from the program's own option table, so the two never disagree.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/CommandLine.h"

namespace {

// roff treats a leading dot or quote as a request and a backslash as an escape; hyphens must be real minus signs.
std::string Roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Each input character is handled once, so the backslashes added here are not escaped in
        // turn.
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    // The zero-width \& moves the dot or quote away from the start of the line: .ba becomes \&.ba
    // and prints as .ba.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

}  // namespace

// Builds the page in memory as fixed sections around a generated OPTIONS section, then writes it
// in one go. The fixed text is already roff with its escapes in place; only strings from outside,
// namely the version, option names, arguments and help, go through Roff. Status 2 means wrong
// arguments, 1 a failed output file.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: manpage VERSION OUTPUT_FILE\n");
        return 2;
    }
    std::ostringstream m;
    m << ".TH BRINDLE 6 \"\" \"brindle " << Roff(argv[1]) << "\" \"Games\"\n"
      << ".SH NAME\nbrindle \\- a picture puzzle game of swapped pieces\n"
      << ".SH SYNOPSIS\n.B brindle\n[\\fIoptions\\fR]\n"
      << ".SH DESCRIPTION\n"
         "A picture is cut into an N \\(mu N grid and its pieces are dealt shuffled; swap them back into place. "
         "Pieces that lie beside their true neighbours link into groups that move together, and a piece in its home "
         "cell is fixed. A clear earns gold, silver or bronze by the number of moves.\n"
      << ".SH KEYS\n"
         ".TP\n.B Arrow keys\nOn the board, move the cursor between cells; elsewhere, move between buttons.\n"
         ".TP\n.BR Space \", \" Enter\nPick up the piece (and its group) under the cursor, or drop it; press the "
         "chosen button.\n"
         ".TP\n.BR Tab \", \" Shift+Tab\nMove to the next or previous button.\n"
         ".TP\n.B Escape\nBack: close a popup, leave a screen, or ask to quit.\n"
         ".TP\n.BR F11 \", \" Alt+Enter\nSwitch between a window and full screen.\n"
         ".PP\nA gamepad plays the same way: the d\\-pad moves, A picks up, drops and presses, B is back.\n"
      << ".SH OPTIONS\n";
    for (const auto& o : app::CommandLine::Options()) {
        m << ".TP\n.B " << Roff(o.name);
        // A required argument follows the name after a space, an optional one is shown as [=ARG].
        // \fI switches to italics for the argument alone, and \fR goes back to roman before the
        // closing bracket.
        if (o.argument) m << (o.optionalArgument ? " [=\\fI" : " \\fI") << Roff(o.argument) << (o.optionalArgument ? "\\fR]" : "\\fR");
        // The line break ends the .B request, so the help text starts a line of its own and needs
        // Roff's guard against a leading dot.
        m << "\n" << Roff(o.help) << "\n";
    }
    m << ".SH FILES\n"
         ".TP\n.I $XDG_DATA_HOME/brindle/\nThe player's record (udf.bin), unfinished puzzles (id.bin), preferences "
         "(prefs.json) and the log (brindle.log); ~/.local/share/brindle when XDG_DATA_HOME is not set.\n"
         ".TP\n.I $XDG_CACHE_HOME/brindle/\nGenerated pictures and the picture handed to the share sheet.\n"
         ".TP\n.I /usr/share/brindle/\nThe game's texts, sounds, music and bundles (under the program's own prefix).\n"
      << ".SH ENVIRONMENT\n"
         ".TP\n.BR BRINDLE_DATA_DIR \", \" BRINDLE_CACHE_DIR \", \" BRINDLE_ASSETS_DIR\n"
         "Use these folders instead of the ones above; the command line overrides them.\n"
      << ".SH EXIT STATUS\n"
         "0 done, 1 could not start (no display: use \\fB\\-\\-headless\\fR or xvfb\\-run), 2 bad command line, "
         "3 an autoplay step failed.\n";
    // Binary mode keeps the line ends as plain newlines on any platform.
    std::ofstream out(argv[2], std::ios::binary);
    out << m.str();
    // A file that could not be opened has its fail bit set, so that case also ends in status 1.
    return out.good() ? 0 : 1;
}
