// The real program with its data folder full or read-only: it still reaches the main scene, says what failed in
// the log, keeps the old files whole, and writes them once the folder takes writes again.
#include <gtest/gtest.h>

#include <fstream>

#include "crash_program.h"

namespace e2e {
namespace {

struct FaultCase {
    const char* kind;     // the shim's BRINDLE_FAULT_KIND
    const char* reason;   // what the log must name
};

class DiskFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        root = MakeTempDir("brindle-disk");
        ASSERT_FALSE(root.empty());
        run.dataDir = root + "/data";
        run.cacheDir = root + "/cache";
        run.outputPath = root + "/output.txt";
        faultSwitch = root + "/fault-on";
    }
    void TearDown() override {
        if (!HasFailure()) RemoveTree(root);
        else std::cerr << "kept for a look: " << root << "\n";
    }
    std::string StartToMainScene(std::vector<std::string> options) {
        options.insert(options.end(), {"--frames", "200"});
        run.options = options;
        pid_t pid = Start(run);
        EXPECT_GT(pid, 0);
        EXPECT_EQ(Wait(pid, 120), 0) << ReadAll(run.outputPath);
        return ReadAll(run.outputPath);
    }
    void SetFault(bool on) {
        if (on) std::ofstream(faultSwitch) << "on\n";
        else std::remove(faultSwitch.c_str());
    }

    std::string root, faultSwitch;
    ProgramRun run;
};

TEST_P(DiskFaultTest, TheGameGoesOnLogsTheFailureKeepsTheOldFilesAndWritesAgainLater) {
    const FaultCase& c = GetParam();
    run.env = {{"LD_PRELOAD", BRINDLE_FAULT_SHIM},
               {"BRINDLE_FAULT_DIR", root + "/data"},
               {"BRINDLE_FAULT_SWITCH", faultSwitch},
               {"BRINDLE_FAULT_KIND", c.kind},
               // The sanitizer runtime wants to be first; the shim only wraps a few calls and allocates nothing.
               {"ASAN_OPTIONS", std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") +
                                    ":verify_asan_link_order=0"}};

    // A first start makes the files (and clears the preferences, as a first start does); the second keeps English.
    std::string out = StartToMainScene({});
    ASSERT_TRUE(ReachedMainScene(out)) << out;
    out = StartToMainScene({"--lang", "English"});
    ASSERT_TRUE(ReachedMainScene(out)) << out;
    const Saved good = ReadSaved(run.dataDir);
    ASSERT_TRUE(good.recordReadable && good.ingReadable) << good.recordError << good.ingError;
    ASSERT_EQ(good.language, std::optional<std::string>("English"));
    const std::string goodPrefs = ReadAll(run.dataDir + "/prefs.json");

    // The folder stops taking writes; the start asks to keep another language.
    SetFault(true);
    out = StartToMainScene({"--lang", "Korean"});
    EXPECT_TRUE(ReachedMainScene(out)) << out;
    EXPECT_NE(out.find("Prefs Error -> "), std::string::npos) << out;
    EXPECT_NE(out.find(c.reason), std::string::npos) << "the log says why: " << out;
    EXPECT_EQ(ReadAll(run.dataDir + "/prefs.json"), goodPrefs) << "the old preference file is kept whole";
    const Saved during = ReadSaved(run.dataDir);
    EXPECT_EQ(during.recordText, good.recordText);
    EXPECT_EQ(during.ingText, good.ingText);
    EXPECT_EQ(FilesContaining(run.dataDir, ".tmp"), std::vector<std::string>{}) << "no half-written file is left";

    // Space again: the next start writes what the player chose.
    SetFault(false);
    out = StartToMainScene({"--lang", "Korean"});
    EXPECT_TRUE(ReachedMainScene(out)) << out;
    EXPECT_EQ(ErrorLines(out), std::vector<std::string>{}) << out;
    const Saved later = ReadSaved(run.dataDir);
    EXPECT_EQ(later.language, std::optional<std::string>("Korean"));
    EXPECT_TRUE(later.recordReadable && later.ingReadable);
}

INSTANTIATE_TEST_SUITE_P(Faults, DiskFaultTest,
                         ::testing::Values(FaultCase{"full", "No space left on device"},
                                           FaultCase{"readonly", "Read-only file system"}),
                         [](const auto& info) { return std::string(info.param.kind[0] == 'f' ? "DiskFull" : "ReadOnly"); });

}  // namespace
}  // namespace e2e
