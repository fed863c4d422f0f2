// The real program's way out and way in: every way of quitting keeps the last move and schedules the reminders;
// odd files in place of the saves and preferences never hold the start-up; one data folder serves one game.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "crash_program.h"
#include "data/SaveCodec.h"

namespace e2e {
namespace {

class ProgramLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = MakeTempDir("brindle-life");
        ASSERT_FALSE(root.empty());
        run.dataDir = root + "/data";
        run.cacheDir = root + "/cache";
        run.outputPath = root + "/output.txt";
        std::filesystem::create_directories(run.dataDir);
    }
    void TearDown() override {
        if (!HasFailure()) RemoveTree(root);
        else std::cerr << "kept for a look: " << root << "\n";
    }
    std::string Script(const std::string& text) {
        std::string path = root + "/play.txt";
        std::ofstream(path) << text;
        return path;
    }
    // Waits (bounded) until the program's output holds the text.
    bool OutputShows(const std::string& text, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100); ++i) {
            if (ReadAll(run.outputPath).find(text) != std::string::npos) return true;
            SleepMs(10);
        }
        return false;
    }
    struct Unfinished {
        int imageNum = 0, moveCount = -1;
        size_t pieces = 0;
    };
    std::vector<Unfinished> ReadUnfinished() {
        std::vector<Unfinished> out;
        IngDataList list = SaveCodec::BinaryDeserialize<IngDataList>(run.dataDir + "/id.bin");
        EXPECT_FALSE(list.Empty());
        if (list.Empty()) return out;
        for (size_t i = 0; i < list[0]._list.Count(); ++i) {
            const IngStageInfo& st = *list[0]._list[i];
            out.push_back({st.imageNum, st.moveCount, st._block ? st._block->Count() : 0});
        }
        return out;
    }
    size_t Reminders() {
        auto j = nlohmann::json::parse(ReadAll(run.dataDir + "/notifications.json"), nullptr, false);
        if (j.is_discarded() || !j.contains("scheduled") || !j["scheduled"].is_array()) return 0;
        return j["scheduled"].size();
    }

    std::string root;
    ProgramRun run;
};

// Three drags on a fresh 3 x 3 board, then the way out under test.
const char* const kThreeMoves = "title\nnew 3\nmoves 3\n";

TEST_F(ProgramLifecycleTest, QuittingRightAfterThreeMovesKeepsThemAndSchedulesTheReminders) {
    // The autoplayer's last step asks the frame loop to stop, exactly as closing the window does.
    run.options = {"--seed", "7", "--autoplay=" + Script(kThreeMoves)};
    pid_t pid = Start(run);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(Wait(pid, 120), 0) << ReadAll(run.outputPath);
    auto ing = ReadUnfinished();
    ASSERT_EQ(ing.size(), 1u) << ReadAll(run.outputPath);
    EXPECT_EQ(ing[0].moveCount, 3);
    EXPECT_EQ(ing[0].pieces, 9u);
    EXPECT_EQ(Reminders(), 3u);
}

TEST_F(ProgramLifecycleTest, ASignalToQuitAfterThreeMovesKeepsThemAndSchedulesTheReminders) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        RemoveTree(run.dataDir);
        std::filesystem::create_directories(run.dataDir);
        // The long wait after the drags is where the signal lands.
        run.options = {"--seed", "7", "--autoplay=" + Script(std::string(kThreeMoves) + "wait 600\n")};
        pid_t pid = Start(run);
        ASSERT_GT(pid, 0);
        if (!OutputShows("Autoplay step -> 4 wait", 120)) {
            Kill(pid);
            FAIL() << "the drags never ended\n" << ReadAll(run.outputPath);
        }
        ASSERT_EQ(::kill(pid, sig), 0);
        ASSERT_EQ(Wait(pid, 60), 0) << ReadAll(run.outputPath);
        auto ing = ReadUnfinished();
        ASSERT_EQ(ing.size(), 1u) << ReadAll(run.outputPath);
        EXPECT_EQ(ing[0].moveCount, 3);
        EXPECT_EQ(Reminders(), 3u);
    }
}

TEST_F(ProgramLifecycleTest, TheExitQuestionSchedulesTheReminders) {
    run.options = {"--seed", "7", "--autoplay=" + Script(std::string(kThreeMoves) + "leave\nexit\n")};
    pid_t pid = Start(run);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(Wait(pid, 120), 0) << ReadAll(run.outputPath);
    auto ing = ReadUnfinished();
    ASSERT_EQ(ing.size(), 1u);
    EXPECT_EQ(ing[0].moveCount, 3);
    EXPECT_EQ(Reminders(), 3u);
}

TEST_F(ProgramLifecycleTest, OddFilesInPlaceOfSavesAndPreferencesNeverHoldTheStartUp) {
    for (const char* name : {"prefs.json", "udf.bin", "id.bin"}) {
        for (const char* shape : {"fifo", "folder"}) {
            SCOPED_TRACE(std::string(name) + " as a " + shape);
            RemoveTree(run.dataDir);
            std::filesystem::create_directories(run.dataDir);
            const std::string path = run.dataDir + "/" + name;
            if (std::string(shape) == "fifo") ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            else std::filesystem::create_directories(path + "/inside");
            run.options = {"--exit-on-load-complete"};
            pid_t pid = Start(run);
            ASSERT_GT(pid, 0);
            // Before, a FIFO held the start-up until this bound killed it.
            ASSERT_EQ(Wait(pid, 60), 0) << ReadAll(run.outputPath);
            const std::string out = ReadAll(run.outputPath);
            EXPECT_NE(out.find(name), std::string::npos) << "the refusal names the file\n" << out;
            EXPECT_FALSE(FilesContaining(run.dataDir, std::string(name) + ".bad-").empty()) << "kept aside";
            struct stat st{};
            ASSERT_EQ(::stat(path.c_str(), &st), 0) << "a fresh file took its place";
            EXPECT_TRUE(S_ISREG(st.st_mode));
        }
    }
}

TEST_F(ProgramLifecycleTest, ASecondCopyOnTheSameDataFolderSaysSoAndQuitsLeavingTheFirstAlone) {
    run.options = {"--autoplay=" + Script("title\nwait 600\n")};
    pid_t first = Start(run);
    ASSERT_GT(first, 0);
    if (!OutputShows("Autoplay step -> 2 wait", 120)) {
        Kill(first);
        FAIL() << ReadAll(run.outputPath);
    }
    const std::string before = ReadAll(run.dataDir + "/udf.bin");
    ProgramRun second = run;
    second.outputPath = root + "/second.txt";
    second.options = {"--exit-on-load-complete"};
    pid_t pid = Start(second);
    ASSERT_GT(pid, 0);
    const int code = Wait(pid, 60);
    // The second copy wrote nothing into the folder (the first one sits idle in its wait).
    const std::string after = ReadAll(run.dataDir + "/udf.bin");
    ::kill(first, SIGTERM);
    EXPECT_EQ(Wait(first, 60), 0);
    EXPECT_EQ(code, 1);
    const std::string out = ReadAll(second.outputPath);
    EXPECT_NE(out.find("another copy of the game is already running"), std::string::npos) << out;
    EXPECT_NE(out.find(run.dataDir), std::string::npos) << out;
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(after, before);
    // And with the first one gone, the folder is free again.
    pid = Start(second);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(Wait(pid, 60), 0) << ReadAll(second.outputPath);
}

// A record of picture num with count pieces (a mirrored deal when count is a square), last played ageSeconds ago.
std::shared_ptr<IngStageInfo> StoredRecord(int num, int count, int64_t ageSeconds) {
    auto r = std::make_shared<IngStageInfo>();
    r->imageNum = num;
    r->moveCount = 2;
    r->lastPlayDate = nrbf::DateTime::FromTicks(
        nrbf::DateTime::NowLocal().Ticks() - ageSeconds * nrbf::DateTime::kTicksPerSecond, nrbf::DateTime::Local);
    int n = 1;
    while ((n + 1) * (n + 1) <= count) ++n;
    r->_block.emplace();
    for (int i = 0; i < count; ++i) {
        const int j = n * n == count ? count - 1 - i : i;
        r->_block->Add(std::make_shared<IngBlockInfo>(i % n, i / n, j % n, j / n));
    }
    return r;
}

TEST_F(ProgramLifecycleTest, ResumingSkipsAStoredPuzzleThatCannotBePlayedAndRecordsNoClearOfIt) {
    struct Bad {
        int picture, pieces;
    };
    for (Bad bad : {Bad{30, 10}, Bad{31, 5}, Bad{32, 1}, Bad{0, 9}, Bad{-7, 9}, Bad{501, 9}, Bad{2147483647, 9}}) {
        SCOPED_TRACE("picture " + std::to_string(bad.picture) + " with " + std::to_string(bad.pieces) + " pieces");
        RemoveTree(run.dataDir);
        std::filesystem::create_directories(run.dataDir);
        // The broken record is the most recent, so it would be the one resumed; a sound one waits behind it.
        IngData stored;
        stored._list.Add(StoredRecord(bad.picture, bad.pieces, 60));
        stored._list.Add(StoredRecord(12, 9, 3600));
        IngDataList file;
        file.Add(std::move(stored));
        SaveCodec::BinarySerialize(file, run.dataDir + "/id.bin");
        run.options = {"--seed", "3", "--autoplay=" + Script("title\nresume\nleave\n")};
        pid_t pid = Start(run);
        ASSERT_GT(pid, 0);
        ASSERT_EQ(Wait(pid, 120), 0) << ReadAll(run.outputPath);
        const std::string out = ReadAll(run.outputPath);
        EXPECT_NE(out.find("Autoplay resumed -> picture #12 "), std::string::npos) << out;
        EXPECT_NE(out.find("cannot be resumed"), std::string::npos) << out;
        Saved saved = ReadSaved(run.dataDir);
        ASSERT_TRUE(saved.recordReadable) << saved.recordError;
        EXPECT_TRUE(saved.clearedStages.empty());
        auto ing = ReadUnfinished();
        ASSERT_EQ(ing.size(), 1u);
        EXPECT_EQ(ing[0].imageNum, 12);
    }
}

}  // namespace
}  // namespace e2e
