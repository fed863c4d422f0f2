// Child-process control for the end-to-end tests, and the reader of the files the program keeps.
#include "crash_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "data/SaveCodec.h"

// Launches the program under test with its own folders and environment, ends it by waiting or by
// force, and decodes the saves and preferences it leaves. A run goes from Start, which takes its
// arguments from CommandLine, to a pid that the caller hands once to Wait or Kill, since either
// one reaps it. ReadSaved belongs after that, when the child can no longer change the files.
// Failures come back as values such as -1, an empty string or a false flag.
extern char** environ;

namespace e2e {
namespace fs = std::filesystem;

std::vector<std::string> CommandLine(const ProgramRun& run) {
    std::vector<std::string> args{BRINDLE_PROGRAM, "--headless", "--fixed-step", "--size", "90x160",
                                  "--data-dir",    run.dataDir,  "--cache-dir",  run.cacheDir};
    args.insert(args.end(), run.options.begin(), run.options.end());
    return args;
}

pid_t Start(const ProgramRun& run) {
    std::vector<std::string> args = CommandLine(run);
    // These pointers, like those in envp below, point into the strings of args and envText, so
    // both vectors must stay alive and unchanged until posix_spawn returns.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::map<std::string, std::string> envMap;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        // Splits at the first '=' only, so "A=b=c" gives the name A and the value "b=c".
        size_t eq = kv.find('=');
        if (eq != std::string::npos) envMap[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    // No session bus: a test run never shows desktop notifications or leaves timers in the user's session.
    envMap.erase("DBUS_SESSION_BUS_ADDRESS");
    envMap["XDG_RUNTIME_DIR"] = run.dataDir + "/no-session";
    // Applied last, so a run can override an inherited variable or either of the session settings
    // above.
    for (const auto& [k, v] : run.env) envMap[k] = v;
    std::vector<std::string> envText;
    for (const auto& [k, v] : envMap) envText.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, run.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open of descriptor 1: stderr then shares its file offset, and the two
    // streams do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int Wait(pid_t pid, double timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        int status = 0;
        // Polled before the deadline is checked, so a child that has already exited gives its real
        // code even with a timeout of 0. A child ended by SIGKILL (9) elsewhere gives 128 + 9 =
        // 137.
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
            return -1;
        }
        if (r < 0) return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            Kill(pid);
            return -1;
        }
        SleepMs(5);
    }
}

// Blocks until the child is reaped, so on return the process writes nothing more.
void Kill(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A file that is missing or can't be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> ErrorLines(const std::string& output) {
    std::vector<std::string> out;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("[Error]", 0) == 0 || line.rfind("[Assert]", 0) == 0 || line.rfind("[Exception]", 0) == 0)
            out.push_back(line);
    return out;
}

bool ReachedMainScene(const std::string& output) {
    return output.find("Sign-In Successfully") != std::string::npos;
}

std::vector<std::string> FilesContaining(const std::string& dir, const std::string& part) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a missing folder gives an empty list instead of an exception.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string name = e.path().filename().string();
        if (name.find(part) != std::string::npos) out.push_back(name);
    }
    return out;
}

std::string MakeTempDir(const std::string& prefix) {
    // mkdtemp replaces the XXXXXX in place, so it needs a writable string; on failure the result
    // is empty.
    std::string tmpl = "/tmp/" + prefix + "-XXXXXX";
    char* made = ::mkdtemp(tmpl.data());
    return made ? std::string(made) : std::string();
}

void RemoveTree(const std::string& dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
}

Saved ReadSaved(const std::string& dataDir) {
    Saved s;
    const std::string record = dataDir + "/udf.bin", ing = dataDir + "/id.bin";
    s.recordText = ReadAll(record);
    s.ingText = ReadAll(ing);
    // Record and unfinished puzzles are decoded in separate try blocks, so damage to one still
    // lets the other be read.
    try {
        UserDataList list = SaveCodec::BinaryDeserialize<UserDataList>(record);
        if (list.Empty()) throw SaveError("empty record list");
        UserData& u = list[0];
        s.clearCount = u.GetSInt(USER_DATA::ClearCount, 0).Get();
        if (auto* d = u._dict.Find(ToName(USER_DATA::StageMoveCount)))
            d->ForEach([&](const std::string& k, const SInt&) { s.clearedStages.push_back(std::atoi(k.c_str())); });
        // Set last: a throw anywhere above leaves it false, with the reason in recordError.
        s.recordReadable = true;
    } catch (const std::exception& e) {
        s.recordError = e.what();
    }
    try {
        IngDataList list = SaveCodec::BinaryDeserialize<IngDataList>(ing);
        if (list.Empty()) throw SaveError("empty list of unfinished puzzles");
        s.unfinished = list[0]._list.Count();
        s.ingReadable = true;
    } catch (const std::exception& e) {
        s.ingError = e.what();
    }
    // Parsing without exceptions turns a missing or torn file into a discarded value, which leaves
    // prefsReadable false.
    nlohmann::json prefs = nlohmann::json::parse(ReadAll(dataDir + "/prefs.json"), nullptr, false);
    if (!prefs.is_discarded() && prefs.is_object()) {
        s.prefsReadable = true;
        if (prefs.contains("language") && prefs["language"].is_string()) s.language = prefs["language"].get<std::string>();
    }
    return s;
}

}  // namespace e2e
