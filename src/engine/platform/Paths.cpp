// Folder defaults and the atomic file write that every save goes through.
#include "engine/platform/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace engine {
namespace {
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
State& S() {
    static State s = [] {
        State st;
        st.data = Env("BRINDLE_DATA_DIR");
        if (st.data.empty()) {
            std::string x = Env("XDG_DATA_HOME");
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
            st.package = std::string(BRINDLE_SOURCE_ASSETS);
            for (const std::string& dir : {exe + "/assets", exe + "/../share/brindle"}) {
                if (fs::exists(dir + "/settings.json")) {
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
    return fs::is_directory(p, ec);
}

std::string Paths::ExecutableDir() {
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

bool WriteFileAtomic(const std::string& path, const std::string& content, std::string* error, int mode) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + std::strerror(errno);
        return false;
    };
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    // A leftover temporary file keeps its old mode: set the one asked for.
    if (fd >= 0) ::fchmod(fd, static_cast<mode_t>(mode));
    if (fd < 0) return fail("open " + tmp);
    size_t off = 0;
    while (off < content.size()) {
        ssize_t n = ::write(fd, content.data() + off, content.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = e;
            return fail("write " + tmp);
        }
        off += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        int e = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = e;
        return fail("fsync " + tmp);
    }
    if (::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return fail("close " + tmp);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        errno = e;
        return fail("rename " + tmp);
    }
    // Make the rename itself durable.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string KeepAside(const std::string& path) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string base = path + ".bad-" + stamp;
    std::string target = base;
    std::error_code ec;
    for (int i = 1; fs::exists(target, ec); ++i) target = base + "-" + std::to_string(i);
    fs::rename(path, target, ec);
    return ec ? std::string() : target;
}

}  // namespace engine
