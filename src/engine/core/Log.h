// The platform log: entry types, stderr and a log file, and listeners (the test-build overlay is one).
#pragma once
#include <functional>
#include <string>

namespace engine {

enum class LogType { Log, Warning, Error, Assert, Exception };

class Log {
public:
    using Listener = std::function<void(const std::string& text, const std::string& stackTrace, LogType type)>;

    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Assert(const std::string& text);
    static void Exception(const std::string& text, const std::string& stackTrace = "");
    static void Write(LogType type, const std::string& text, const std::string& stackTrace = "");

    // Returns an id for RemoveListener.
    static int AddListener(Listener l);
    static void RemoveListener(int id);
    // Opens (appends to) a log file; empty path closes it.
    static void SetFile(const std::string& path);
    // Quiet mode keeps plain Log entries off stderr (tests); warnings and errors still show.
    static void SetQuiet(bool quiet);
    // Counts of entries by type since start or the last ResetCounts (tests and the autoplayer read them).
    static int Count(LogType type);
    static void ResetCounts();
    static const char* TypeName(LogType type);
};

}  // namespace engine
