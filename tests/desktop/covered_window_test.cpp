// A window covered whole by another draws no frames, as a hidden one, and draws again as soon as any part of it
// shows; one covered only in part goes on drawing. The game runs in a real window on a private Xvfb (no TCP, a
// display number the server picks itself); this test is another X client that maps an override-redirect window
// over it (no window manager needed) and reads the game's frame log (--frame-log: "NS FRAME p|s", NS on the same
// monotonic clock as std::chrono::steady_clock) and its log lines.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Polls until the condition holds, at most this long (real time: the game runs on its own).
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

struct FrameLine {
    int64_t ns = 0, frame = 0;
    bool presented = false;
};

std::vector<FrameLine> ReadFrames(const std::string& path) {
    std::vector<FrameLine> out;
    std::istringstream in(ReadAll(path));
    for (std::string line; std::getline(in, line);) {
        long long ns = 0, frame = 0;
        char kind = 0;
        if (line.empty() || line[0] == '#') continue;
        if (std::sscanf(line.c_str(), "%lld %lld %c", &ns, &frame, &kind) == 3) out.push_back({ns, frame, kind == 'p'});
    }
    return out;
}

// The frame numbers of every "<what> ... frame N" line of the game's log, in order.
std::vector<int64_t> LoggedFrames(const std::string& log, const std::string& what) {
    std::vector<int64_t> out;
    const std::regex re(what + " from frame ([0-9]+)|" + what + " after frame ([0-9]+)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back(std::stoll((*it)[1].matched ? (*it)[1].str() : (*it)[2].str()));
    return out;
}

// What the game's pause path last did before the index-th line holding `mark` (from 0): "Set Notifications" when
// it paused (the player's reminders are handed over as on leaving the game), "Cancel Notifications" when it went
// on; empty when the line or either is missing.
std::string PauseBefore(const std::string& log, const std::string& mark, size_t index) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string last;
    for (const std::string& line : lines) {
        if (line.find(mark) != std::string::npos && index-- == 0) return last;
        if (line.find("Set Notifications") != std::string::npos) last = "Set Notifications";
        if (line.find("Cancel Notifications") != std::string::npos) last = "Cancel Notifications";
    }
    return "";
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& output,
            int keepFd = -1) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    setpgid(0, 0);
    for (const std::string& e : env) {
        const auto eq = e.find('=');
        if (eq == std::string::npos) unsetenv(e.c_str());
        else setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) close(fd);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// Ends a process this test started: SIGTERM, then SIGKILL after 5 s.
void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

class CoveredWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/brindle-covered-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        // A private server: it picks a free display number and writes it on the pipe.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        xvfb = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen", "0", "1600x1000x24"},
                     {}, root + "/xvfb.txt", fds[1]);
        close(fds[1]);
        std::string number;
        for (pollfd p{fds[0], POLLIN, 0}; poll(&p, 1, 15000) > 0;) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb gave no display\n" << ReadAll(root + "/xvfb.txt");
        display = ":" + number;
        dpy = XOpenDisplay(display.c_str());
        ASSERT_NE(dpy, nullptr) << display;
        game = Spawn({"timeout", "120", BRINDLE_PROGRAM, "--no-check-ver", "--data-dir", root + "/data", "--cache-dir",
                      root + "/cache", "--frame-log", root + "/frames.txt"},
                     {"DISPLAY=" + display, "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR=" + root + "/no-session"},
                     root + "/out.txt");
        ASSERT_GT(game, 0);
    }
    void TearDown() override {
        if (dpy) XCloseDisplay(dpy);
        Stop(game);
        Stop(xvfb);
        if (!HasFailure()) fs::remove_all(root);
        else std::fprintf(stderr, "kept %s\n", root.c_str());
    }

    std::string Log() { return ReadAll(root + "/data/brindle.log"); }
    std::string Report() { return "\n--- log\n" + Log() + "\n--- output\n" + ReadAll(root + "/out.txt"); }

    // The game's top-level window, once it is mapped.
    Window FindGame() {
        Window found = 0;
        WaitFor(
            [&] {
                Window rootWin = 0, parent = 0, *children = nullptr;
                unsigned count = 0;
                if (!XQueryTree(dpy, DefaultRootWindow(dpy), &rootWin, &parent, &children, &count)) return false;
                for (unsigned i = 0; i < count && !found; ++i) {
                    char* name = nullptr;
                    XWindowAttributes a;
                    if (XFetchName(dpy, children[i], &name) && name && std::string(name) == "Brindle Puzzle" &&
                        XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable)
                        found = children[i];
                    if (name) XFree(name);
                }
                if (children) XFree(children);
                return found != 0;
            },
            std::chrono::seconds(30));
        return found;
    }

    // Presented frames after this moment, as far as the frame log has been written out.
    int PresentedSince(int64_t ns) {
        int n = 0;
        for (const FrameLine& f : ReadFrames(root + "/frames.txt")) n += f.presented && f.ns > ns;
        return n;
    }

    std::string root, display;
    pid_t xvfb = -1, game = -1;
    Display* dpy = nullptr;
};

}  // namespace

TEST_F(CoveredWindowTest, ACoveredWindowDrawsNothingAndDrawsAgainWhenAnyPartShows) {
    ASSERT_TRUE(WaitFor([&] { return Log().find("Sign-In Successfully") != std::string::npos; }, std::chrono::seconds(30)))
        << Report();
    const Window gameWin = FindGame();
    ASSERT_NE(gameWin, 0u) << Report();
    XWindowAttributes g;
    ASSERT_TRUE(XGetWindowAttributes(dpy, gameWin, &g));
    int gx = 0, gy = 0;
    Window child = 0;
    XTranslateCoordinates(dpy, gameWin, DefaultRootWindow(dpy), 0, 0, &gx, &gy, &child);

    // The cover: an override-redirect window (no window manager places it), kept above the game.
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.background_pixel = BlackPixel(dpy, DefaultScreen(dpy));
    const Window cover = XCreateWindow(dpy, DefaultRootWindow(dpy), gx, gy, static_cast<unsigned>(g.width / 2),
                                       static_cast<unsigned>(g.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWOverrideRedirect | CWBackPixel, &attrs);
    auto coverWhole = [&] {
        XMoveResizeWindow(dpy, cover, gx - 10, gy - 10, static_cast<unsigned>(g.width + 20),
                          static_cast<unsigned>(g.height + 20));
        XMapRaised(dpy, cover);
        XSync(dpy, False);
    };

    // Covered in part (its left half): it goes on drawing the main scene's snow.
    XMapRaised(dpy, cover);
    XSync(dpy, False);
    const int64_t partly = NowNs();
    EXPECT_TRUE(WaitFor([&] { return PresentedSince(partly) >= 10; }, std::chrono::seconds(6)))
        << "a window covered in part draws\n" << Report();
    EXPECT_EQ(Log().find("Window covered"), std::string::npos) << Report();

    // Each way a part of it shows again: the cover shrinks off a strip of it, or goes away.
    const struct {
        const char* name;
        std::function<void()> uncover;
    } cases[] = {
        {"a strip shows",
         [&] {
             XMoveResizeWindow(dpy, cover, gx - 10, gy - 10, static_cast<unsigned>(g.width + 10 - 40),
                               static_cast<unsigned>(g.height + 20));
             XSync(dpy, False);
         }},
        {"the cover goes",
         [&] {
             XUnmapWindow(dpy, cover);
             XSync(dpy, False);
         }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        coverWhole();
        ASSERT_TRUE(WaitFor([&] { return LoggedFrames(Log(), "Window covered -> no frames").size() == i + 1; },
                            std::chrono::seconds(10)))
            << Report();
        const int64_t coveredAfter = LoggedFrames(Log(), "Window covered -> no frames").back();
        EXPECT_EQ(PauseBefore(Log(), "Window covered", i), "Set Notifications") << "paused as when hidden" << Report();
        // Covered for 2 s: four of the loop's 500 ms waits at least, had it woken on its own.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const int64_t uncovered = NowNs();
        cases[i].uncover();
        ASSERT_TRUE(WaitFor([&] { return LoggedFrames(Log(), "Window shown -> drawing again").size() == i + 1; },
                            std::chrono::seconds(10)))
            << Report();
        EXPECT_EQ(LoggedFrames(Log(), "Window shown -> drawing again").back(), coveredAfter)
            << "no frame ran while covered" << Report();
        EXPECT_EQ(PauseBefore(Log(), "Window shown", i), "Cancel Notifications") << "going on again" << Report();
        ASSERT_TRUE(WaitFor([&] { return PresentedSince(uncovered) >= 10; }, std::chrono::seconds(6)))
            << "drawing again once a part shows\n" << Report();
        const std::vector<FrameLine> frames = ReadFrames(root + "/frames.txt");
        const FrameLine* first = nullptr;
        for (const FrameLine& f : frames) {
            if (f.frame <= coveredAfter) continue;
            EXPECT_GT(f.ns, uncovered) << "frame " << f.frame << " ended while the window was covered";
            if (!first) first = &f;
        }
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->presented) << "the first frame after showing again is drawn, whatever changed";
    }
    EXPECT_EQ(LoggedFrames(Log(), "Window hidden -> no frames").size(), 0u) << "covered, not hidden" << Report();
    XDestroyWindow(dpy, cover);
    XSync(dpy, False);
}
