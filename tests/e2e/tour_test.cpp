// The real program played by its autoplayer, headless on a fixed clock with its own folders: what a player does
// in a session, checked on the saves (decoded by the save tool), the preferences and the log the run leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "crash_program.h"
#include "data/Common.h"

namespace {

using nlohmann::json;

// One run of the program with a script; its exit status, its log file and its output.
struct Played {
    int status = -1;
    std::string log, output;
};

class TourTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = e2e::MakeTempDir("brindle-tour");
        ASSERT_FALSE(root.empty());
    }
    void TearDown() override {
        if (!HasFailure()) e2e::RemoveTree(root);
        else std::fprintf(stderr, "kept %s\n", root.c_str());
    }

    // Runs the script (the whole tour when empty) against the data folder `data` (under the test's folder; folders
    // beside it share the cloud).
    Played Play(const std::string& data, const std::string& script, double timeout = 240) {
        const std::string scriptPath = root + "/" + data + ".script";
        std::ofstream(scriptPath, std::ios::trunc) << script;
        e2e::ProgramRun run;
        run.dataDir = root + "/" + data;
        run.cacheDir = root + "/" + data + "-cache";
        run.outputPath = root + "/" + data + ".out";
        run.options = {"--seed", "1", "--no-check-ver", script.empty() ? "--autoplay" : "--autoplay=" + scriptPath};
        Played p;
        const pid_t pid = e2e::Start(run);
        EXPECT_GT(pid, 0);
        if (pid <= 0) return p;
        p.status = e2e::Wait(pid, timeout);
        p.output = e2e::ReadAll(run.outputPath);
        p.log = e2e::ReadAll(run.dataDir + "/brindle.log");
        return p;
    }

    // The save tool's JSON of a save file.
    json Decode(const std::string& file) {
        const std::string out = root + "/decoded.json";
        const std::string cmd = std::string(BRINDLE_SAVETOOL) + " decode '" + file + "' > '" + out + "' 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return json::parse(e2e::ReadAll(out), nullptr, false);
    }
    // The unfinished puzzles of a data folder as the save tool reads them.
    json Unfinished(const std::string& data) {
        const json j = Decode(root + "/" + data + "/id.bin");
        if (j.is_discarded()) return json::array();
        return j["list"]["items"][0]["_list"]["items"];
    }

    std::string root;
};

// A finished run: status 0, and the log holds no error, assert or exception and says the script ran to its end.
::testing::AssertionResult Clean(const Played& p) {
    if (p.status != 0) return ::testing::AssertionFailure() << "exit status " << p.status << "\n" << p.output;
    if (p.log.empty()) return ::testing::AssertionFailure() << "no log file";
    const auto errors = e2e::ErrorLines(p.output);
    if (!errors.empty()) return ::testing::AssertionFailure() << errors.front();
    for (const char* kind : {"[Error]", "[Assert]", "[Exception]"})
        if (p.log.find(kind) != std::string::npos)
            return ::testing::AssertionFailure() << kind << " in the log:\n" << p.log;
    if (p.log.find("Autoplay finished") == std::string::npos && p.log.find("Autoplay exit question") == std::string::npos)
        return ::testing::AssertionFailure() << "the script did not finish";
    return ::testing::AssertionSuccess();
}

// Every match of a pattern's first group in the text.
std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> out;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1].str());
    return out;
}

TEST_F(TourTest, FirstStartReachesTheMainSceneAndTheExitQuestionSavesTheRecord) {
    const Played p = Play("data", "title\nexit\n");
    ASSERT_TRUE(Clean(p));
    EXPECT_NE(p.log.find("Autoplay exit question -> Do you want to quit the game?"), std::string::npos) << p.log;
    const e2e::Saved s = e2e::ReadSaved(root + "/data");
    EXPECT_TRUE(s.recordReadable) << s.recordError;
    EXPECT_TRUE(s.prefsReadable);
    EXPECT_EQ(s.clearCount, 0);
    EXPECT_TRUE(s.clearedStages.empty());
    const json record = Decode(root + "/data/udf.bin");
    ASSERT_FALSE(record.is_discarded());
    EXPECT_EQ(record["kind"], "record");
}

TEST_F(TourTest, ASolvedStageIsRecordedWithItsGradeAndShownOnTheClearedPage) {
    const Played p = Play("data", "title\nnew 3\nsolve\nleave\ntab complete\nexit\n");
    ASSERT_TRUE(Clean(p));
    const auto moves = Matches(p.log, R"(Autoplay solved -> 3 x 3 in (\d+) moves)");
    ASSERT_EQ(moves.size(), 1u) << p.log;
    const int m = std::stoi(moves[0]);
    EXPECT_LE(m, Common::GetGradeLimitMoveCount(Grade::Bronze, 9));
    const e2e::Saved s = e2e::ReadSaved(root + "/data");
    ASSERT_TRUE(s.recordReadable) << s.recordError;
    EXPECT_EQ(s.clearCount, 1);
    EXPECT_EQ(s.clearedStages, std::vector<int>{1});
    // The cleared page shows picture 1 with 9 pieces in the frame of the grade the moves earn.
    const char* frames[] = {"none", "complete_ui_bronze_back", "complete_ui_silver_back", "complete_ui_gold_back"};
    const std::string seen = "Autoplay sees cleared -> #1 x9 " + std::string(frames[static_cast<int>(Common::GetGrade(m, 9))]);
    EXPECT_NE(p.log.find(seen), std::string::npos) << seen << "\n" << p.log;
}

TEST_F(TourTest, AnUnfinishedPuzzleLeftAtQuitResumesExactly) {
    const Played first = Play("data", "title\nnew 3\nmoves 2\nleave\nexit\n");
    ASSERT_TRUE(Clean(first));
    const auto left = Matches(first.log, R"(Autoplay leaves -> (picture #1 at 2 moves, cells [0-9,]+))");
    ASSERT_EQ(left.size(), 1u) << first.log;
    const json ing = Unfinished("data");
    ASSERT_EQ(ing.size(), 1u);
    EXPECT_EQ(ing[0]["imageNum"], 1);
    EXPECT_EQ(ing[0]["moveCount"], 2);

    const Played second = Play("data", "title\nresume\nsolve\nleave\nexit\n");
    ASSERT_TRUE(Clean(second));
    const auto resumed = Matches(second.log, R"(Autoplay resumed -> (picture #\d+ at \d+ moves, cells [0-9,]+))");
    ASSERT_EQ(resumed.size(), 1u) << second.log;
    EXPECT_EQ(resumed[0], left[0]) << "the board, its picture and its moves come back as they were left";
    const e2e::Saved s = e2e::ReadSaved(root + "/data");
    EXPECT_EQ(s.clearedStages, std::vector<int>{1});
}

TEST_F(TourTest, AFourthUnfinishedPuzzlePushesTheOldestOut) {
    std::string script = "title\n";
    for (int pic = 1; pic <= 4; ++pic) script += "new 3 " + std::to_string(pic) + "\nmoves 1\nleave\n";
    script += "exit\n";
    const Played p = Play("data", script);
    ASSERT_TRUE(Clean(p));
    std::set<int> kept;
    for (const json& rec : Unfinished("data")) kept.insert(rec["imageNum"].get<int>());
    EXPECT_EQ(kept, (std::set<int>{2, 3, 4})) << "picture 1, the oldest, made room";
}

TEST_F(TourTest, ACloudSaveRestoresIntoAnotherDataFolder) {
    // Two folders side by side share the cloud folder beside them, as two devices share an account.
    const Played a = Play("phone", "title\nnew 3\nsolve\nleave\ncloud-save\nexit\n");
    ASSERT_TRUE(Clean(a));
    const Played b = Play("tablet", "title\ncloud-load\ntab complete\nexit\n");
    ASSERT_TRUE(Clean(b));
    const e2e::Saved s = e2e::ReadSaved(root + "/tablet");
    ASSERT_TRUE(s.recordReadable) << s.recordError;
    EXPECT_EQ(s.clearedStages, std::vector<int>{1});
    EXPECT_EQ(s.clearCount, 1);
    EXPECT_NE(b.log.find("Autoplay sees cleared -> #1 x9"), std::string::npos) << b.log;
}

TEST_F(TourTest, ALanguageChangeRedrawsTheLabelsAndIsKept) {
    const Played p = Play("data", "title\ntab settings\nlanguage Korean\nexit\n");
    ASSERT_TRUE(Clean(p));
    EXPECT_NE(p.log.find("Autoplay language -> Korean, settings tab reads '\xec\x84\xa4\xec\xa0\x95'"), std::string::npos)
        << p.log;
    // The exit question comes in the new language too.
    EXPECT_EQ(p.log.find("Autoplay exit question -> Do you want to quit the game?"), std::string::npos);
    const e2e::Saved s = e2e::ReadSaved(root + "/data");
    ASSERT_TRUE(s.language.has_value());
    EXPECT_EQ(*s.language, "Korean");
}

TEST_F(TourTest, TheWholeTourFinishes) {
    const Played p = Play("data", "", 400);
    ASSERT_TRUE(Clean(p));
    // The tour's last step is the exit question: the game quits from it.
    EXPECT_NE(p.log.find("Autoplay step -> 21 exit"), std::string::npos) << p.log;
    EXPECT_NE(p.log.find("Autoplay exit question -> "), std::string::npos);
    EXPECT_NE(p.log.find("Autoplay rank result -> "), std::string::npos);
    const e2e::Saved s = e2e::ReadSaved(root + "/data");
    EXPECT_EQ(s.clearedStages, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.language.value_or(""), "Korean");
}

TEST_F(TourTest, BoardsSolvedByTheKeyboardAloneAreRecorded) {
    // The 4 x 4 size opens with the first clear; both boards are played with the cursor and Enter, no finger.
    const Played p = Play("data", "title\nnew 3\nsolve keys\nnext 4\nsolve keys\nleave\nexit\n");
    ASSERT_TRUE(Clean(p));
    const auto moves = Matches(p.log, R"(Autoplay solved -> 4 x 4 in (\d+) moves)");
    ASSERT_EQ(moves.size(), 1u) << p.log;
    EXPECT_LE(std::stoi(moves[0]), Common::GetGradeLimitMoveCount(Grade::Bronze, 16));
    const e2e::Saved s = e2e::ReadSaved(root + "/data");
    ASSERT_TRUE(s.recordReadable) << s.recordError;
    EXPECT_EQ(s.clearedStages, (std::vector<int>{1, 2}));
    EXPECT_EQ(s.clearCount, 2);
}

TEST_F(TourTest, AFailingStepEndsTheRunWithStatusThree) {
    // Nothing is unfinished on a first start: the resume step cannot be made.
    const Played p = Play("data", "title\nresume\nexit\n");
    EXPECT_EQ(p.status, 3);
    EXPECT_NE(p.log.find("[Error] Autoplay failed -> step 2 (line 2) 'resume': no unfinished puzzle on the screen"),
              std::string::npos)
        << p.log;
}

}  // namespace
