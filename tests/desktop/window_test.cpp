// The program in a real window under Xvfb: a landscape window shows the 9:16 game over the game's backdrop, and the
// window comes back at the size and place it was left, unless the stored place is off every display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "art/Image.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/brindle-window-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(root);
        else std::fprintf(stderr, "kept %s\n", root.c_str());
    }
    // One run in a window on a 1600 x 1000 virtual screen; the screenshot is the whole window.
    int Run(const std::string& options) {
        const std::string cmd = "env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR='" + root + "/no-session' timeout 120 xvfb-run -a -s '-screen 0 1600x1000x24' '" + std::string(BRINDLE_PROGRAM) +
                                "' --fixed-step --seed 1 --no-check-ver --frames 200 --data-dir '" + root +
                                "/data' --cache-dir '" + root + "/cache' --screenshot '" + root + "/shot.png' " + options +
                                " > '" + root + "/out.txt' 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    art::Image Shot() { return art::LoadPng(root + "/shot.png"); }
    std::string root;
};

// The theme's deep background colour, which surrounds the game.
constexpr uint8_t kBackdrop[3] = {232, 224, 210};

bool IsBackdrop(const art::Image& img, int x, int y) {
    const uint8_t* p = img.Pixel(x, y);
    return p[0] == kBackdrop[0] && p[1] == kBackdrop[1] && p[2] == kBackdrop[2];
}

}  // namespace

TEST_F(WindowTest, ALandscapeWindowShowsTheGameInItsMiddleOverTheBackdrop) {
    ASSERT_EQ(Run("--size 1280x720"), 0) << ReadAll(root + "/out.txt");
    const art::Image img = Shot();
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    // 720 * 9 / 16 = 405 wide, from x = (1280 - 405) / 2 = 437 to 842.
    for (int y : {5, 360, 714}) {
        EXPECT_TRUE(IsBackdrop(img, 10, y)) << y;
        EXPECT_TRUE(IsBackdrop(img, 436, y)) << y;
        EXPECT_TRUE(IsBackdrop(img, 842, y)) << y;
        EXPECT_TRUE(IsBackdrop(img, 1270, y)) << y;
    }
    int gameColumns = 0;
    for (int x = 437; x < 842; ++x) gameColumns += !IsBackdrop(img, x, 40) || !IsBackdrop(img, x, 700);
    EXPECT_GT(gameColumns, 300) << "the game draws across its area";
}

TEST_F(WindowTest, TheWindowComesBackAtTheSizeAndPlaceItWasLeft) {
    fs::create_directories(root + "/data");
    std::ofstream(root + "/data/prefs.json")
        << R"({"window.x": 40, "window.y": 30, "window.w": 600, "window.h": 800, "window.fullscreen": 0})";
    ASSERT_EQ(Run(""), 0) << ReadAll(root + "/out.txt");
    const art::Image img = Shot();
    EXPECT_EQ(img.width, 600);
    EXPECT_EQ(img.height, 800);
    const json prefs = json::parse(ReadAll(root + "/data/prefs.json"), nullptr, false);
    ASSERT_TRUE(prefs.is_object());
    EXPECT_EQ(prefs.value("window.w", 0), 600);
    EXPECT_EQ(prefs.value("window.h", 0), 800);
    EXPECT_EQ(prefs.value("window.x", 0), 40);
    EXPECT_EQ(prefs.value("window.y", 0), 30);
}

TEST_F(WindowTest, APlaceOffEveryDisplayOrAnAskedSizeWinsOverTheStoredOne) {
    fs::create_directories(root + "/data");
    std::ofstream(root + "/data/prefs.json")
        << R"({"window.x": 5000, "window.y": 30, "window.w": 600, "window.h": 800, "window.fullscreen": 0})";
    ASSERT_EQ(Run(""), 0) << ReadAll(root + "/out.txt");
    EXPECT_EQ(Shot().width, 540) << "off the screen: the default window, centred";
    std::ofstream(root + "/data/prefs.json", std::ios::trunc)
        << R"({"window.x": 40, "window.y": 30, "window.w": "wide", "window.h": -3})";
    ASSERT_EQ(Run(""), 0) << ReadAll(root + "/out.txt");
    EXPECT_EQ(Shot().height, 960) << "nonsense in the file: the default window";
    ASSERT_EQ(Run("--size 700x500"), 0) << ReadAll(root + "/out.txt");
    EXPECT_EQ(Shot().width, 700);
    EXPECT_EQ(Shot().height, 500);
}

// A hidden window (unmapped, as minimised) or one covered whole by another draws nothing; shown again, it draws at
// once. What it costs is a speed figure: the bench script measures its CPU over 20 s (bench/README.md); here the
// script runs for 2 s in each of its modes (tests/desktop/covered_window_test.cpp looks at covering more closely).
TEST_F(WindowTest, AHiddenOrCoveredWindowDrawsNoFramesAndDrawsAgainWhenShown) {
    for (const std::string mode : {"hidden", "covered"}) {
        SCOPED_TRACE(mode);
        const std::string out = root + "/cpu-" + mode + ".txt";
        const std::string cmd = "MODE=" + mode + " timeout 120 bash '" + std::string(BRINDLE_BENCH_DIR) +
                                "/hidden_window_cpu.sh' '" + BRINDLE_PROGRAM + "' 2 '" + root + "/cpu-" + mode +
                                "' > '" + out + "' 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadAll(out);
        const std::string text = ReadAll(out);
        int framesHidden = -1, framesAfter = -1;
        for (std::istringstream in(text); !in.eof();) {
            std::string line;
            std::getline(in, line);
            std::sscanf(line.c_str(), ("frames drawn while " + mode + ": %d").c_str(), &framesHidden);
            std::sscanf(line.c_str(), "frames drawn after showing again: %d", &framesAfter);
        }
        EXPECT_EQ(framesHidden, 0) << text;
        EXPECT_GT(framesAfter, 5) << "drawing again at once\n" << text;
    }
}
