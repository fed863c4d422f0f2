// The three folders of the game: persistent data (per user), package data (installed assets), temporary cache.
#pragma once
#include <cstddef>
#include <string>

namespace engine {

class Paths {
public:
    // Defaults: $XDG_DATA_HOME/brindle (or ~/.local/share/brindle); the assets folder beside the program (a
    // build), else <prefix>/share/brindle of the program's own prefix (an install), else the source tree's;
    // $XDG_CACHE_HOME/brindle. Environment overrides:
    // BRINDLE_DATA_DIR, BRINDLE_ASSETS_DIR, BRINDLE_CACHE_DIR; the command line overrides those.
    static const std::string& PersistentDataPath();
    static const std::string& PackageDataPath();
    static const std::string& TemporaryCachePath();
    static void SetPersistentDataPath(const std::string& p);
    static void SetPackageDataPath(const std::string& p);
    static void SetTemporaryCachePath(const std::string& p);
    // Creates the folder and its parents; false when it cannot.
    static bool EnsureDir(const std::string& p);
    // Path of the running program's folder.
    static std::string ExecutableDir();
};

// Writes a whole file atomically: a temporary file of its own beside it (a unique name, so that two writers of
// the same file never share one), flushed to disk, then renamed over it. Returns false (and leaves the old file
// alone) when any step fails; error gets the reason. mode: the new file's permissions (0600 for secrets such as a
// sign-in token).
bool WriteFileAtomic(const std::string& path, const std::string& content, std::string* error = nullptr,
                     int mode = 0644);

// Reads of outside files open regular files only, without blocking (a FIFO, a device or a folder in a file's
// place is refused at once), and stop at a size cap.
enum class ReadResult { Ok, Missing, Refused };
inline constexpr size_t kDefaultReadCap = 64u << 20;
ReadResult ReadFileCapped(const std::string& path, std::string& out, size_t maxBytes, std::string* error = nullptr);
// The same with the default cap; false when the file is missing or refused.
bool ReadFile(const std::string& path, std::string& out);
bool FileExists(const std::string& path);
// True when something (of any kind) is at path.
bool PathExists(const std::string& path);
// Moves a damaged file aside under a dated name ("name.bad-YYYYMMDD-HHMMSS", "-1", "-2"... when taken), never
// over another kept file; returns the new path or "" (error gets why). stamp replaces the current local time.
std::string KeepAside(const std::string& path, const std::string& stamp = "", std::string* error = nullptr);

}  // namespace engine
