// Folder defaults, the atomic file write that every save goes through, the guarded read and the keep-aside.
#include "engine/platform/Paths.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace engine {
namespace {
// Settles where the game's data, assets and cache live, and does the file work for saves and
// reads. The three folders are worked out together the first time one is asked for or set, and
// each then stays until a setter replaces it. Writes fill a temporary file and rename it over the
// target, reads accept only regular files up to a size limit, and a file kept aside is renamed,
// not copied.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
std::string Home() {
    std::string h = Env("HOME");
    return h.empty() ? std::string("/tmp") : h;
}
struct State {
    std::string data, package, cache;
};
// The initialiser runs once, so later changes to the environment go unnoticed. A variable that is
// set but empty counts as unset.
State& S() {
    static State s = [] {
        State st;
        st.data = Env("BRINDLE_DATA_DIR");
        if (st.data.empty()) {
            std::string x = Env("XDG_DATA_HOME");
            // With HOME=/home/player and neither variable set, this gives
            // /home/player/.local/share/brindle.
            st.data = (x.empty() ? Home() + "/.local/share" : x) + "/brindle";
        }
        st.cache = Env("BRINDLE_CACHE_DIR");
        if (st.cache.empty()) {
            std::string x = Env("XDG_CACHE_HOME");
            st.cache = (x.empty() ? Home() + "/.cache" : x) + "/brindle";
        }
        st.package = Env("BRINDLE_ASSETS_DIR");
        if (st.package.empty()) {
            // A built program keeps its assets beside it, an installed one under its own prefix (so a package,
            // /usr/local and a user prefix all work); the source tree's come last.
            const std::string exe = Paths::ExecutableDir();
            // Set before the search, so it stands when neither folder below holds a settings.json.
            st.package = std::string(BRINDLE_SOURCE_ASSETS);
            for (const std::string& dir : {exe + "/assets", exe + "/../share/brindle"}) {
                if (fs::exists(dir + "/settings.json")) {
                    // Resolves the ".." as well: /usr/bin/../share/brindle becomes
                    // /usr/share/brindle.
                    st.package = fs::weakly_canonical(dir).string();
                    break;
                }
            }
        }
        return st;
    }();
    return s;
}
}  // namespace

const std::string& Paths::PersistentDataPath() { return S().data; }
const std::string& Paths::PackageDataPath() { return S().package; }
const std::string& Paths::TemporaryCachePath() { return S().cache; }
void Paths::SetPersistentDataPath(const std::string& p) { S().data = p; }
void Paths::SetPackageDataPath(const std::string& p) { S().package = p; }
void Paths::SetTemporaryCachePath(const std::string& p) { S().cache = p; }

bool Paths::EnsureDir(const std::string& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    // create_directories returns false for a folder that already exists, so the answer comes from
    // looking at the result instead.
    return fs::is_directory(p, ec);
}

std::string Paths::ExecutableDir() {
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

// Until the rename, path keeps its old content, so a failure at an earlier step leaves the
// previous file whole. Readers see either the old content or the new, never a part of it.
bool WriteFileAtomic(const std::string& path, const std::string& content, std::string* error, int mode) {
    auto fail = [&](const std::string& what, int err) {
        if (error) *error = what + ": " + std::strerror(err);
        return false;
    };
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // A hidden name of its own in the same folder, so the rename stays within one file system.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    std::string tmp = dir + "/." + target.filename().string() + ".tmp-XXXXXX";
    // Fills in the X's inside tmp itself, so from here on tmp holds the real name that the rename
    // and the clean-up use.
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return fail("open " + tmp, errno);
    auto abandon = [&](const std::string& what) {
        // Saved first, because close and unlink may overwrite errno before the message is made.
        int e = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return fail(what + " " + tmp, e);
    };
    // mkostemp creates the file for its owner alone; fchmod sets the asked mode exactly, whatever
    // the umask.
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return abandon("chmod");
    size_t off = 0;
    while (off < content.size()) {
        ssize_t n = ::write(fd, content.data() + off, content.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("write");
        }
        // write may take fewer bytes than offered, so the loop carries on from where it stopped.
        off += static_cast<size_t>(n);
    }
    // The content must reach the disk before the rename does, or a power cut could leave the new
    // name on an empty file.
    if (::fsync(fd) != 0) return abandon("fsync");
    int closed = ::close(fd);
    // Keeps abandon from closing the descriptor again, by which time its number could belong to
    // another file.
    fd = -1;
    if (closed != 0) return abandon("close");
    if (::rename(tmp.c_str(), path.c_str()) != 0) return abandon("rename");
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so failing to open or sync the folder does not turn
    // the result into a failure.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

ReadResult ReadFileCapped(const std::string& path, std::string& out, size_t maxBytes, std::string* error) {
    auto refuse = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return ReadResult::Refused;
    };
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A parent that is really a file (ENOTDIR) counts as missing too; other errors are
        // refusals, so a caller can tell an absent file from an unreadable one.
        if (errno == ENOENT || errno == ENOTDIR) {
            if (error) *error = path + ": no such file";
            return ReadResult::Missing;
        }
        return refuse(std::strerror(errno));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st{};
    // Asks about the open descriptor, not the path, so the checks hold for the very file that is
    // read even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) return refuse(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return refuse(S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file");
    if (static_cast<uint64_t>(st.st_size) > maxBytes)
        return refuse("too large (" + std::to_string(st.st_size) + " bytes, at most " + std::to_string(maxBytes) + ")");
    std::string text;
    text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return refuse(std::strerror(errno));
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (text.size() + static_cast<size_t>(n) > maxBytes)
            return refuse("too large (more than " + std::to_string(maxBytes) + " bytes)");
        text.append(buf, static_cast<size_t>(n));
    }
    // Reached only after a complete read, so out keeps its old value on every other result.
    out = std::move(text);
    return ReadResult::Ok;
}

bool ReadFile(const std::string& path, std::string& out) {
    return ReadFileCapped(path, out, kDefaultReadCap) == ReadResult::Ok;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    // Follows symbolic links, so a link to a regular file counts; PathExists looks at the link
    // itself and is true even for a dangling one.
    return fs::is_regular_file(path, ec);
}

bool PathExists(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string KeepAside(const std::string& path, const std::string& stamp, std::string* error) {
    std::string when = stamp;
    if (when.empty()) {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
        when = buf;
    }
    // For save.json and the stamp X the names tried are save.json.bad-X, then save.json.bad-X-1,
    // and so on up to -999.
    const std::string base = path + ".bad-" + when;
    std::string target = base;
    for (int i = 1; i <= 1000; ++i) {
        // Never replaces a file kept earlier, even one another copy of the game keeps at the same moment.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return target;
        // Only a taken name is worth another try; other errors would come back for each name. An
        // empty result means the file was not moved.
        if (errno != EEXIST) break;
        target = base + "-" + std::to_string(i);
    }
    if (error) *error = std::strerror(errno);
    return std::string();
}

}  // namespace engine
