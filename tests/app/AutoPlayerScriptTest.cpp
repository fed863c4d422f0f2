// Autoplayer scripts: the steps a good script gives, and a clear error for each kind of bad one.
#include <gtest/gtest.h>

#include <string>

#include "app/AutoPlayerScript.h"

namespace {

using autoplay::ParseAutoplayScript;
using autoplay::StepKind;

// Feeds script texts to ParseAutoplayScript and checks both outcomes: a good script gives a list
// of steps with kind, arguments and line, a bad one gives no list and an exact error message. The
// tests go from ordinary scripts through the built-in tour to rejected input and the step limit.
// Each good parse is asserted before its steps are read, because a failed one has no list to
// index.
TEST(AutoPlayerScript, ReadsStepsSkippingCommentsAndBlankLines) {
    std::string error;
    // Ten lines, of which the comment and the blank one give no step, so eight remain. The text
    // mixes LF and CRLF ends, a tab, and spaces before and after a command.
    const auto steps = ParseAutoplayScript("# a comment\n\ntitle\r\n  new\t5  \nmoves 3\nwait 0.5\ntab settings\n"
                                           "language kor\nshot out/a.png\nexit",
                                           error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 8u);
    EXPECT_EQ((*steps)[0].kind, StepKind::Title);
    // Lines count from 1 and include the skipped ones, so an error points at the line seen in an
    // editor.
    EXPECT_EQ((*steps)[0].line, 3);
    EXPECT_EQ((*steps)[1].kind, StepKind::New);
    EXPECT_EQ((*steps)[1].number, 5);
    // The kept source is tidied: outer blanks are gone and the tab has become one space.
    EXPECT_EQ((*steps)[1].source, "new 5");
    // Zero stands for no picture given; it can't clash with a written one, as those run from 1 to
    // 500.
    EXPECT_EQ((*steps)[1].picture, 0) << "the first picture of the list";
    const auto named = ParseAutoplayScript("new 4 17", error);
    ASSERT_TRUE(named) << error;
    EXPECT_EQ((*named)[0].number, 4);
    EXPECT_EQ((*named)[0].picture, 17);
    EXPECT_EQ((*steps)[2].number, 3);
    EXPECT_EQ((*steps)[3].kind, StepKind::Wait);
    // The number is whole, so 0.5 seconds is kept as 5; a second decimal would not fit and is
    // refused in the bad scripts below.
    EXPECT_EQ((*steps)[3].number, 5) << "tenths of a second";
    EXPECT_EQ((*steps)[4].text, "settings");
    EXPECT_EQ((*steps)[5].text, "kor");
    EXPECT_EQ((*steps)[6].kind, StepKind::Shot);
    EXPECT_EQ((*steps)[6].text, "out/a.png");
    EXPECT_EQ((*steps)[7].kind, StepKind::Exit);
    EXPECT_EQ((*steps)[7].line, 10) << "the last line needs no line end";
}

TEST(AutoPlayerScript, KeyStepsAndSolvingByKeys) {
    std::string error;
    const auto steps = ParseAutoplayScript("key right\nkey shift-tab 3\nkey escape 100\nsolve keys\nsolve\n", error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 5u);
    EXPECT_EQ((*steps)[0].kind, StepKind::Key);
    EXPECT_EQ((*steps)[0].text, "right");
    EXPECT_EQ((*steps)[0].number, 1) << "one press when no count is given";
    EXPECT_EQ((*steps)[1].text, "shift-tab");
    EXPECT_EQ((*steps)[1].number, 3);
    // The highest count accepted; 101 is among the bad scripts.
    EXPECT_EQ((*steps)[2].number, 100);
    EXPECT_EQ((*steps)[3].kind, StepKind::Solve);
    EXPECT_EQ((*steps)[3].text, "keys");
    EXPECT_EQ((*steps)[4].text, "") << "a plain solve drags with the finger";
}

// The built-in tour goes through the same parser as any script, so a change to the commands that
// breaks it fails here.
TEST(AutoPlayerScript, TheTourParsesAndEndsWithTheExitQuestion) {
    std::string error;
    const auto steps = ParseAutoplayScript(autoplay::DefaultTourScript(), error);
    ASSERT_TRUE(steps) << error;
    EXPECT_EQ(steps->front().kind, StepKind::Title);
    EXPECT_EQ(steps->back().kind, StepKind::Exit);
}

// Range cases sit just outside the limits, such as 2 and 11 for a size from 3 to 10. The 20-digit
// size is too big for 64 bits and must still give the range message instead of wrapping round to a
// valid number.
TEST(AutoPlayerScript, BadScriptsGiveTheLineAndTheReason) {
    const struct {
        // A std::string with an explicit length of 10 carries the NUL case whole; a plain C string
        // would end after "title", which is a valid script.
        std::string text;
        // The full message is compared, so rewording one in the parser means changing it here too.
        // An unknown command is quoted when it is readable, as 'fly' is, but left out when its
        // bytes are not.
        std::string error;
    } cases[] = {
        {"", "the script has no steps"},
        {"# only a comment\n\n", "the script has no steps"},
        {"title\nfly 3\n", "line 2: unknown command 'fly'"},
        {"new\n", "line 1: 'new' takes one argument"},
        {"solve now\n", "line 1: 'solve' takes no argument or 'keys'"},
        {"solve keys now\n", "line 1: 'solve' takes no argument"},
        {"key\n", "line 1: 'key' takes one argument"},
        {"key f1\n", "line 1: the key is one of up, down, left, right, tab, shift-tab, enter, space, escape"},
        {"key up 0\n", "line 1: the number of presses is from 1 to 100"},
        {"key up 101\n", "line 1: the number of presses is from 1 to 100"},
        {"key up 2 3\n", "line 1: 'key' takes one argument"},
        {"new 2\n", "line 1: the size is a whole number from 3 to 10"},
        {"new 11\n", "line 1: the size is a whole number from 3 to 10"},
        {"new -4\n", "line 1: the size is a whole number from 3 to 10"},
        {"new 99999999999999999999\n", "line 1: the size is a whole number from 3 to 10"},
        {"new 3 0\n", "line 1: the picture is a whole number from 1 to 500"},
        {"new 3 501\n", "line 1: the picture is a whole number from 1 to 500"},
        {"new 3 4 5\n", "line 1: 'new' takes one argument"},
        {"moves 0\n", "line 1: the number of drags is from 1 to 1000"},
        {"wait 1.25\n", "line 1: the seconds are from 0 to 600, at most one decimal"},
        {"wait 601\n", "line 1: the seconds are from 0 to 600, at most one decimal"},
        {"wait .\n", "line 1: the seconds are from 0 to 600, at most one decimal"},
        {"tab home\n", "line 1: the page is one of ing, complete, rank, settings"},
        {"language " + std::string(41, 'a') + "\n", "line 1: the language name is too long"},
        {"shot caf\xc3\xa9.png\n", "line 1: the argument has characters a script never needs"},
        {"\xff\xfe\n", "line 1: unknown command"},
        {"title\n" + std::string(300, 'x') + "\n", "line 2: longer than 256 bytes"},
        {std::string("title\0exit", 10), "the script contains a NUL byte"},
        {std::string(70000, '\n'), "the script is longer than 65536 bytes"},
    };
    for (const auto& c : cases) {
        // Starting from a leftover text shows that a failed parse replaces the message and does
        // not append to it.
        std::string error = "stale";
        EXPECT_FALSE(ParseAutoplayScript(c.text, error)) << c.text.substr(0, 40);
        // Only the first 40 bytes label a failure, since one case is 70000 bytes long.
        EXPECT_EQ(error, c.error) << c.text.substr(0, 40);
    }
}

TEST(AutoPlayerScript, StepCountIsBounded) {
    std::string many;
    // At 5 bytes a line this is 5005 bytes, far below the 65536-byte limit, so the step limit is
    // the one that is met.
    for (int i = 0; i < 1001; ++i) many += "back\n";
    std::string error;
    EXPECT_FALSE(ParseAutoplayScript(many, error));
    EXPECT_EQ(error, "line 1001: more than 1000 steps");
    // Dropping the last "back" and its line end leaves exactly 1000 steps, the most that are
    // accepted.
    many.resize(many.size() - 5);
    EXPECT_TRUE(ParseAutoplayScript(many, error)) << error;
}

}  // namespace
