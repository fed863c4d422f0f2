// An advisory lock on a small lock file, held until the object goes (the system drops it when the process ends,
// however it ends, so a crash never leaves a stale lock behind).
#pragma once
#include <memory>
#include <string>

namespace engine {

class FileLock {
public:
    // Takes the lock on path (creating the file), waiting at most waitSeconds for another holder to let go;
    // null with error set when it cannot.
    static std::unique_ptr<FileLock> Acquire(const std::string& path, double waitSeconds, std::string* error = nullptr);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    const std::string& path() const { return path_; }

private:
    FileLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    std::string path_;
    int fd_ = -1;
};

}  // namespace engine
