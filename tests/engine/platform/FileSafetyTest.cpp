// Outside files in odd shapes: FIFOs, folders, devices and huge files in place of preferences are refused at once
// and kept aside; atomic writes of one file by many writers at once never trip over each other.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/FileLock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs fn on a thread. A read that blocks on a FIFO is freed by opening the FIFO's other end, so a fault shows
// as a failed check, not as a test that never ends.
bool FinishesWithoutWaitingOnTheFifo(const std::string& fifo, const std::function<void()>& fn) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    // The thread uses fn, m, cv and done by reference, so the function must not return before the
    // join below.
    std::thread t([&] {
        fn();
        std::lock_guard<std::mutex> l(m);
        done = true;
        cv.notify_all();
    });
    bool inTime;
    {
        std::unique_lock<std::mutex> l(m);
        // The predicate covers both a wake-up without cause and a thread that finished before the
        // wait began.
        inTime = cv.wait_for(l, std::chrono::seconds(20), [&] { return done; });
    }
    if (!inTime) {
        // Opening for writing succeeds only while a reader has the FIFO open or is opening it;
        // closing again gives that reader end of file and frees it. Without a reader, O_NONBLOCK
        // makes open fail at once rather than block here too.
        int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    t.join();
    return inTime;
}

// Finds the kept copies of name by their .bad- prefix; the order of the results is that of the
// directory and not fixed.
std::vector<std::string> KeptAside(const std::string& dir, const std::string& name) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with(name + ".bad-")) out.push_back(e.path().string());
    return out;
}

class FileSafetyTest : public testsupport::EngineFixture {};

TEST_F(FileSafetyTest, ReadsRefuseWhatIsNotARegularFileAndStopAtTheirCap) {
    const std::string dir = data.path();
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
    fs::create_directories(dir + "/folder");
    // A link to a character device: the path is an ordinary entry in the folder, but what it leads
    // to is not a regular file.
    fs::create_symlink("/dev/null", dir + "/device");
    // Sparse: two gigabytes that take no room on the disk and are never read.
    {
        int fd = ::open((dir + "/huge").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{2} << 30), 0);
        ::close(fd);
    }
    ASSERT_TRUE(WriteFileAtomic(dir + "/small", "12345"));
    struct Case {
        const char* name;
        size_t cap;
        ReadResult want;
    };
    // The cap is inclusive: the five bytes of small are refused at 4 and read at 5. A missing file
    // has a result of its own, apart from Refused.
    for (Case c : {Case{"fifo", 1024, ReadResult::Refused}, Case{"folder", 1024, ReadResult::Refused},
                   Case{"device", 1024, ReadResult::Refused}, Case{"huge", 1u << 20, ReadResult::Refused},
                   Case{"small", 4, ReadResult::Refused}, Case{"small", 5, ReadResult::Ok},
                   Case{"absent", 5, ReadResult::Missing}}) {
        // A marker that only a successful read may replace, so a caller keeps its old value on
        // refusal.
        std::string out = "untouched", error;
        ReadResult got = ReadResult::Ok;
        ASSERT_TRUE(FinishesWithoutWaitingOnTheFifo(dir + "/fifo", [&] {
            got = ReadFileCapped(dir + "/" + c.name, out, c.cap, &error);
        })) << c.name;
        EXPECT_EQ(got, c.want) << c.name << " cap " << c.cap << ": " << error;
        if (c.want == ReadResult::Ok) EXPECT_EQ(out, "12345");
        else EXPECT_EQ(out, "untouched") << c.name;
        if (c.want == ReadResult::Refused) EXPECT_NE(error.find(c.name), std::string::npos) << error;
    }
}

TEST_F(FileSafetyTest, APreferenceFileThatCannotBeReadIsKeptAsideLoggedAndNotReplacedSilently) {
    const std::string dir = Paths::PersistentDataPath();
    for (const char* shape : {"fifo", "folder", "device", "huge"}) {
        SCOPED_TRACE(shape);
        const std::string path = Prefs::FilePath();
        const std::string s = shape;
        if (s == "fifo") ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        // The inner folder makes this one non-empty, so it has to be moved as a whole, and
        // remove_all is needed to clean it up.
        if (s == "folder") fs::create_directories(path + "/inside");
        if (s == "device") fs::create_symlink("/dev/null", path);
        if (s == "huge") {
            int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
            ::close(fd);
        }
        int errors = Log::Count(LogType::Error);
        // Makes the next GetInt answer from the file and not from values loaded before.
        Prefs::Reload();
        int sound = 0;
        // 7 is the fallback and stands in no file, so getting it shows that the preferences were
        // treated as empty.
        ASSERT_TRUE(FinishesWithoutWaitingOnTheFifo(path, [&] { sound = Prefs::GetInt("isSoundOn", 7); }));
        EXPECT_EQ(sound, 7);
        EXPECT_GT(Log::Count(LogType::Error), errors);
        auto aside = KeptAside(dir, "prefs.json");
        ASSERT_EQ(aside.size(), 1u);
        // What was there is kept as it was: still a FIFO, a folder, a link.
        struct stat st{};
        // lstat looks at the entry itself; stat would follow the link and report the device behind
        // it.
        ASSERT_EQ(::lstat(aside[0].c_str(), &st), 0);
        if (s == "fifo") EXPECT_TRUE(S_ISFIFO(st.st_mode));
        if (s == "folder") EXPECT_TRUE(S_ISDIR(st.st_mode));
        if (s == "device") EXPECT_TRUE(S_ISLNK(st.st_mode));
        // The store works on: the next write makes a fresh file.
        Prefs::SetInt("isSoundOn", 0);
        Prefs::Reload();
        // The fallback differs from the stored value, so 0 can only have come from the new file.
        EXPECT_EQ(Prefs::GetInt("isSoundOn", 1), 0);
        // Clears the way for the next shape, which expects exactly one kept entry and nothing at
        // path.
        fs::remove_all(aside[0]);
        fs::remove(path);
        Prefs::Reload();
    }
}

TEST_F(FileSafetyTest, KeepAsideNeverReplacesAFileKeptEarlier) {
    const std::string path = data.path() + "/save.bin";
    std::vector<std::string> kept;
    for (int i = 0; i < 3; ++i) {
        // KeepAside moves the file away, so each pass has to write a new one. The stamp stays the
        // same, which forces the suffixes -1 and -2.
        ASSERT_TRUE(WriteFileAtomic(path, "version " + std::to_string(i)));
        std::string error;
        std::string target = KeepAside(path, "20261224-180000", &error);
        ASSERT_FALSE(target.empty()) << error;
        kept.push_back(target);
    }
    EXPECT_EQ(kept, (std::vector<std::string>{path + ".bad-20261224-180000", path + ".bad-20261224-180000-1",
                                              path + ".bad-20261224-180000-2"}));
    for (int i = 0; i < 3; ++i) {
        std::string text;
        ASSERT_TRUE(ReadFile(kept[static_cast<size_t>(i)], text));
        EXPECT_EQ(text, "version " + std::to_string(i));
    }
    EXPECT_FALSE(PathExists(path));
    std::string error;
    EXPECT_EQ(KeepAside(path, "", &error), "") << "nothing to keep";
    EXPECT_FALSE(error.empty());
}

TEST_F(FileSafetyTest, ManyWritersOfOneFileAtOnceAllSucceedAndLeaveOneWholeVersion) {
    const std::string path = data.path() + "/shared/key";
    constexpr int kWriters = 12, kEach = 50;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        // w is copied, since the loop changes it while the thread runs; the rest is shared by
        // reference until the joins.
        threads.emplace_back([&, w] {
            for (int i = 0; i < kEach; ++i) {
                std::string error;
                if (!WriteFileAtomic(path, "writer " + std::to_string(w) + " value " + std::to_string(i), &error))
                    ++failures;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    std::string text;
    ASSERT_TRUE(ReadFile(path, text));
    // Which of the 600 writes lands last is open, so only the start of the text is checked.
    EXPECT_TRUE(text.starts_with("writer ")) << text;
    // No temporary file is left behind.
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(data.path() + "/shared")) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"key"}));
}

TEST_F(FileSafetyTest, AFileLockIsHeldByOneOwnerAtATime) {
    const std::string path = data.path() + "/game.lock";
    std::string error;
    auto first = FileLock::Acquire(path, 0, &error);
    ASSERT_TRUE(first) << error;
    // A second open file description is a second owner, as another process would be.
    EXPECT_FALSE(FileLock::Acquire(path, 0, &error));
    EXPECT_NE(error.find("held by another"), std::string::npos) << error;
    // Destroying the owner releases the lock, so the next attempt succeeds.
    first.reset();
    EXPECT_TRUE(FileLock::Acquire(path, 0, &error)) << error;
}

}  // namespace
