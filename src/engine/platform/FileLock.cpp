// flock on a file of its own: other programs' locks on the guarded file are never disturbed.
#include "engine/platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace engine {

std::unique_ptr<FileLock> FileLock::Acquire(const std::string& path, double waitSeconds, std::string* error) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return std::unique_ptr<FileLock>(new FileLock(path, fd));
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        // Holders keep it for one read and one write: a short poll, bounded so a stuck holder cannot hang us.
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = EWOULDBLOCK;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (error) *error = path + (errno == EWOULDBLOCK ? std::string(" is held by another program") : ": " + std::string(std::strerror(errno)));
    ::close(fd);
    return nullptr;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
