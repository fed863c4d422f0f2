// Runs the real program as a child process (headless, fixed step, its own folders) and reads back what it left on disk.
#pragma once
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// One run of the program: its folders, extra options and environment.
struct ProgramRun {
    std::string dataDir, cacheDir;
    std::vector<std::string> options;           // after the common ones
    std::map<std::string, std::string> env;     // added to the inherited environment
    std::string outputPath;                     // stdout and stderr go here
};

// The common options: headless, fixed step, a tiny screen (fast software frames), the run's folders.
std::vector<std::string> CommandLine(const ProgramRun& run);
// Starts the program; the child's pid.
pid_t Start(const ProgramRun& run);
// Waits for the child; its exit code, or 128 + signal. Kills it (and reports -1) after timeoutSeconds.
int Wait(pid_t pid, double timeoutSeconds);
// SIGKILL and reap.
void Kill(pid_t pid);
// Sleeps for a number of milliseconds (only the crash schedule uses real time: the program runs on its own clock).
void SleepMs(int ms);

std::string ReadAll(const std::string& path);
// Lines of the program's output that are Error, Assert or Exception entries.
std::vector<std::string> ErrorLines(const std::string& output);
// The main scene signs in to the game service first thing: its log line shows that a start reached it.
bool ReachedMainScene(const std::string& output);
// Names in the folder matching a part ("" for all).
std::vector<std::string> FilesContaining(const std::string& dir, const std::string& part);
// A fresh temporary folder under /tmp.
std::string MakeTempDir(const std::string& prefix);
void RemoveTree(const std::string& dir);

// What the program keeps: the record and the unfinished puzzles as decoded, and the preferences.
struct Saved {
    bool recordReadable = false, ingReadable = false, prefsReadable = false;
    std::string recordError, ingError;
    std::string recordText, ingText;        // the files as written
    int clearCount = 0;
    std::vector<int> clearedStages;         // stage numbers with a recorded move count
    size_t unfinished = 0;
    std::optional<std::string> language;    // the preference "language"
};
Saved ReadSaved(const std::string& dataDir);

}  // namespace e2e
