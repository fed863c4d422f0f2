// The real program killed at random moments while it writes its saves and preferences: every start after that
// reaches the main scene, and what it finds is always the last or the one-before-last version written, whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>

#include "crash_program.h"

namespace e2e {
namespace {

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

class CrashSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = MakeTempDir("brindle-crash");
        ASSERT_FALSE(root.empty());
        run.dataDir = root + "/data";
        run.cacheDir = root + "/cache";
        run.outputPath = root + "/output.txt";
        playScript = root + "/play.txt";
        std::ofstream(playScript) << "title\nnew 3\nsolve\nleave\nnew 3\nsolve\nleave\nnew 3\nmoves 4\nleave\n";
    }
    void TearDown() override {
        if (!HasFailure()) RemoveTree(root);
        else std::cerr << "kept for a look: " << root << "\n";
    }

    // A whole start to the main scene and a little beyond; the output.
    std::string StartToMainScene(std::vector<std::string> options) {
        options.insert(options.end(), {"--frames", "200"});
        run.options = options;
        pid_t pid = Start(run);
        EXPECT_GT(pid, 0);
        EXPECT_EQ(Wait(pid, 120), 0) << ReadAll(run.outputPath);
        return ReadAll(run.outputPath);
    }

    std::string root, playScript;
    ProgramRun run;
};

// Languages the runs choose in turn: each start writes the preference, so the file changes on every run.
const char* const kLanguages[] = {"English", "Korean", "Japanese", "German", "French"};

TEST_F(CrashSafetyTest, KilledAtRandomMomentsEveryStartReachesTheMainSceneWithTheLastOrPreviousSaves) {
    const int iterations = EnvInt("BRINDLE_CRASH_ITERATIONS", 40);
    const unsigned seed = static_cast<unsigned>(EnvInt("BRINDLE_CRASH_SEED", 20261222));
    std::mt19937 rng(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    // A first whole start makes the record, the unfinished puzzles and the preferences.
    // A first start clears the preferences (a new player), so the language is kept from the second on.
    std::string first = StartToMainScene({});
    ASSERT_TRUE(ReachedMainScene(first)) << first;
    first = StartToMainScene({"--lang", kLanguages[0]});
    ASSERT_TRUE(ReachedMainScene(first)) << first;
    Saved before = ReadSaved(run.dataDir);
    ASSERT_TRUE(before.recordReadable) << before.recordError;
    ASSERT_TRUE(before.ingReadable) << before.ingError;
    ASSERT_EQ(before.language, std::optional<std::string>(kLanguages[0]));

    std::string previousLanguage = kLanguages[0];
    int killedWhileRunning = 0;
    for (int i = 1; i <= iterations; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        const std::string language = kLanguages[i % std::size(kLanguages)];
        // Most kills land inside the start-up, where the files are read and written; some later.
        std::uniform_int_distribution<int> early(0, 400), late(400, 2500);
        const int delay = (rng() % 4 == 0) ? late(rng) : early(rng);
        // The autoplayer plays boards to their clear: each drag writes the unfinished puzzles, each clear the record.
        run.options = {"--lang", language, "--seed", std::to_string(rng() % 1000000), "--autoplay=" + playScript};
        pid_t pid = Start(run);
        ASSERT_GT(pid, 0);
        SleepMs(delay);
        if (Wait(pid, 0) == -1) ++killedWhileRunning;  // still running: killed now

        Saved after = ReadSaved(run.dataDir);
        EXPECT_TRUE(after.recordReadable) << "torn or lost record after a kill at " << delay << " ms: " << after.recordError;
        EXPECT_TRUE(after.ingReadable) << "torn or lost unfinished puzzles after a kill at " << delay
                                       << " ms: " << after.ingError;
        EXPECT_TRUE(after.prefsReadable) << "torn preference file after a kill at " << delay << " ms";
        // The preference holds what this run wrote, or what the one before wrote.
        ASSERT_TRUE(after.language.has_value());
        EXPECT_TRUE(*after.language == language || *after.language == previousLanguage)
            << "found " << *after.language << ", written last " << language << ", before that " << previousLanguage;
        // Progress never goes back: the record found holds at least what the previous run started with.
        EXPECT_GE(after.clearCount, before.clearCount);
        std::set<int> had(before.clearedStages.begin(), before.clearedStages.end());
        std::set<int> has(after.clearedStages.begin(), after.clearedStages.end());
        EXPECT_TRUE(std::includes(has.begin(), has.end(), had.begin(), had.end())) << "cleared stages were lost";
        EXPECT_EQ(FilesContaining(run.dataDir, ".bad-"), std::vector<std::string>{})
            << "a file was found damaged and kept aside";
        if (after.language) previousLanguage = *after.language;
        before = after;

        // Every few kills, and after the last: a whole start reaches the main scene without an error.
        if (i % 8 == 0 || i == iterations) {
            std::string out = StartToMainScene({});
            EXPECT_TRUE(ReachedMainScene(out)) << out;
            EXPECT_EQ(ErrorLines(out), std::vector<std::string>{}) << out;
            Saved whole = ReadSaved(run.dataDir);
            EXPECT_TRUE(whole.recordReadable && whole.ingReadable) << whole.recordError << whole.ingError;
            EXPECT_EQ(whole.recordText.empty(), false);
            before = whole;
        }
    }
    // The schedule has to catch the program while it runs, or the test proves nothing.
    EXPECT_GE(killedWhileRunning, iterations / 2);
    // And the plays did write: boards were cleared between the kills.
    EXPECT_GT(before.clearCount + static_cast<int>(before.clearedStages.size()) + static_cast<int>(before.unfinished), 0);
}

}  // namespace
}  // namespace e2e
