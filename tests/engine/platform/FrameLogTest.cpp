// The frame log: one line per presented frame, in steady-clock order, readable while the game still runs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/FrameLog.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Gives a test its own folder under a random name and removes it with all contents at the end. The
// error_code overload keeps a failed removal from throwing out of the destructor.
struct ScratchDir {
    fs::path path;
    ScratchDir() {
        std::random_device rd;
        path = fs::temp_directory_path() / ("brindle-framelog-" + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

struct Line {
    long long ns = 0, frame = 0;
    char kind = '?';
};
// Skips empty lines and those that start with '#', then reads time, frame and kind. On a line cut
// short, kind keeps its '?', so a check for p or s fails.
std::vector<Line> ReadLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<Line> out;
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream s(text);
        Line l;
        s >> l.ns >> l.frame >> l.kind;
        out.push_back(l);
    }
    return out;
}
}  // namespace

TEST(FrameLogTest, EachPresentIsALineOnTheSteadyClockAndTheFirstIsReadableAtOnce) {
    ScratchDir dir;
    const fs::path file = dir.path / "frames.txt";
    FrameLog log;
    std::string error;
    ASSERT_TRUE(log.Open(file.string(), error)) << error;
    // Taken from the same clock before the call, so the logged time can be compared with it
    // directly.
    const long long before = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    // The log stays open here, so the line can be found below only if Frame has already passed it
    // on to the file.
    log.Frame(1, true);
    // A benchmark outside waits for the first frame: it must be on disk before anything else happens.
    auto first = ReadLines(file);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_GE(first[0].ns, before);
    EXPECT_EQ(first[0].frame, 1);
    EXPECT_EQ(first[0].kind, 'p');
}

TEST(FrameLogTest, LinesFollowInOrderAndAreAllThereOnceTheLogCloses) {
    ScratchDir dir;
    const fs::path file = dir.path / "frames.txt";
    {
        // The inner scope destroys the log before the file is read.
        FrameLog log;
        std::string error;
        ASSERT_TRUE(log.Open(file.string(), error)) << error;
        // Every seventh frame is passed as false and must appear as 's', the others as 'p'.
        for (int f = 1; f <= 500; ++f) log.Frame(f, f % 7 != 0);
    }
    auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 500u);
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_LE(lines[i - 1].ns, lines[i].ns);
        EXPECT_EQ(lines[i].frame, static_cast<long long>(i + 1));
        EXPECT_EQ(lines[i].kind, (i + 1) % 7 ? 'p' : 's') << "frame " << i + 1;
    }
}

TEST(FrameLogTest, AnUnwritablePlaceIsRefusedWithAReason) {
    ScratchDir dir;
    FrameLog log;
    std::string error;
    // The folder named missing does not exist, and Open does not create it.
    EXPECT_FALSE(log.Open((dir.path / "missing" / "frames.txt").string(), error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_FALSE(log.open());
    log.Frame(1, true);  // harmless when closed
}
