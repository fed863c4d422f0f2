// systemd-run and systemctl as the reminders' scheduler; every argument goes as its own word, never through a shell.
#include "services/ReminderScheduler.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "services/DesktopNotifier.h"

// Turns a reminder into a systemd user timer that starts this program again at the fire date.
// ForThisDesktop checks that the desktop can do this and supplies the program path, the data
// folder and the function that starts programs. Schedule and Cancel build argument lists around
// the same unit names, so a timer can be found again by its reminder id. SpawnDetached keeps the
// pid of each started child in one process-wide list, which Reap and FinishPending clear as the
// children end.
extern char** environ;

namespace {
// 32-bit FNV-1a: a short, stable name part for a folder path.
uint32_t Fnv(const std::string& s) {
    uint32_t h = 2166136261u;
    // Bytes are read as unsigned, so a non-ASCII byte in a path cannot set the upper bits of h.
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string p = path;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        if (end == std::string::npos) end = p.size();
        const std::string dir = p.substr(start, end - start);
        // Empty PATH entries are skipped: "/usr/bin::/bin" leads to at most two lookups.
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

std::vector<pid_t>& Children() {
    static std::vector<pid_t> c;
    return c;
}

void Reap() {
    auto& c = Children();
    for (auto it = c.begin(); it != c.end();) {
        int status = 0;
        // waitpid gives 0 while the child still runs, so that pid stays in the list. A finished
        // child, or an error such as a pid that is no longer a child, removes the entry.
        it = ::waitpid(*it, &status, WNOHANG) != 0 ? c.erase(it) : it + 1;
    }
}
}  // namespace

ReminderScheduler::ReminderScheduler(std::string program, std::string dataDir, Spawn spawn)
    : program_(std::move(program)), dataDir_(std::move(dataDir)), spawn_(std::move(spawn)) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", Fnv(dataDir_));
    prefix_ = std::string("brindle-reminder-") + hex + "-";
}

std::unique_ptr<ReminderScheduler> ReminderScheduler::ForThisDesktop(const std::string& dataDir) {
    if (!DesktopNotifier::HasSessionBus() || !OnPath("systemd-run") || !OnPath("systemctl")) return nullptr;
    std::error_code ec;
    // The folder goes into both the unit names and the timer's command. Made absolute and
    // normalized, "./save" and "save" give the same prefix, and the path still holds when the
    // timer starts the program from another working directory.
    const std::string dir = std::filesystem::absolute(dataDir, ec).lexically_normal().string();
    if (ec) return nullptr;
    std::string exe = engine::Paths::ExecutableDir() + "/brindle";
    // The path of the running executable wins; the one built above stays only when the link cannot
    // be read.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) exe = self.string();
    return std::make_unique<ReminderScheduler>(exe, dir, &SpawnDetached);
}

std::string ReminderScheduler::UnitName(const std::string& id) const { return prefix_ + id; }

std::string ReminderScheduler::CalendarTime(int64_t t) {
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}

std::string ReminderScheduler::EscapeForExec(const std::string& arg) {
    std::string out;
    for (char c : arg) {
        out += c;
        if (c == '$') out += '$';
    }
    return out;
}

bool ReminderScheduler::Schedule(const std::string& id, int64_t fireDate) {
    if (id.empty()) return false;
    // The lone "--" ends systemd-run's own options, so "--data-dir" and what follows reach the
    // program. "--collect" lets systemd unload the unit even after a failed run, which frees its
    // name.
    const std::vector<std::string> argv = {
        "systemd-run", "--user", "--quiet", "--collect", "--unit=" + UnitName(id),
        "--on-calendar=" + CalendarTime(fireDate), "--timer-property=AccuracySec=1min",
        "--description=Brindle Puzzle reminder", "--", EscapeForExec(program_), "--data-dir", EscapeForExec(dataDir_),
        "--show-due-reminders"};
    // True means that systemd-run was started, not that the timer is in place yet.
    const bool ok = spawn_ && spawn_(argv);
    if (!ok) engine::Log::Warning("Reminder -> cannot hand to the desktop's scheduler: " + UnitName(id));
    return ok;
}

void ReminderScheduler::Cancel(const std::vector<std::string>& ids) {
    if (ids.empty() || !spawn_) return;
    std::vector<std::string> argv = {"systemctl", "--user", "--quiet", "stop"};
    for (const std::string& id : ids)
        if (!id.empty()) argv.push_back(UnitName(id) + ".timer");
    // Four words are the fixed part, so nothing is started when all ids were empty.
    if (argv.size() > 4) spawn_(argv);
}

void ReminderScheduler::FinishPending(double seconds) {
    // Each pass sleeps about 10 ms, so 0.5 seconds allows 50 passes.
    for (int i = 0; i < static_cast<int>(seconds * 100) && !Children().empty(); ++i) {
        Reap();
        if (!Children().empty()) ::usleep(10 * 1000);
    }
}

bool ReminderScheduler::SpawnDetached(const std::vector<std::string>& argv) {
    Reap();
    if (argv.empty()) return false;
    std::vector<char*> args;
    // The pointers refer to the strings in argv, which outlive the spawn call.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    Children().push_back(pid);
    return true;
}
