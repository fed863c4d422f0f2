// Test fixture: a fresh world on the fixed 1/60 s clock and a temporary persistent folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"

namespace testsupport {

// Where pictures for looking at go: $BRINDLE_SHOT_DIR when it is set, else the fallback (empty: nowhere).
inline std::string ShotDir(const std::string& fallback = {}) {
    const char* env = std::getenv("BRINDLE_SHOT_DIR");
    // A variable that is set but empty counts as not set.
    return env && *env ? std::string(env) : fallback;
}

// A folder of its own for one test, made on construction and deleted with all its contents on
// destruction.
class TempDir {
public:
    TempDir() {
        // Two random draws in the name keep test processes running side by side out of each
        // other's folders.
        std::random_device rd;
        path_ = (std::filesystem::temp_directory_path() / ("brindle-test-" + std::to_string(rd()) + std::to_string(rd())))
                    .string();
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Time::UseFixedStep(1.0 / 60.0);
        engine::Time::Reset();
        // A fixed seed gives each test the same random sequence on every run.
        engine::Random::InitState(12345);
        engine::Log::SetQuiet(true);
        engine::Paths::SetPersistentDataPath(data.path() + "/data");
        engine::Paths::SetTemporaryCachePath(data.path() + "/cache");
        engine::Paths::EnsureDir(data.path() + "/data");
        // Comes after the path change, so preferences are read for the new folder and not carried
        // over from the test before.
        engine::Prefs::Reload();
    }
    // Runs before the member data is destroyed, so the folder still exists while the world is
    // taken down.
    void TearDown() override { engine::World::Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame();
    }
    TempDir data;
};

}  // namespace testsupport
