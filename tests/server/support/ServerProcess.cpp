// fork and exec with the settings in the child's environment; the listening line is read from a pipe, bounded in
// time, so a server that cannot start fails the test instead of hanging it.
#include "ServerProcess.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace servertest {

ServerProcess::ServerProcess(const std::map<std::string, std::string>& settings) {
    int out[2];
    if (pipe(out) != 0) {
        ADD_FAILURE() << "pipe";
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        for (const auto& [k, v] : settings) setenv(k.c_str(), v.c_str(), 1);
        execl(BRINDLE_SERVER_BIN, BRINDLE_SERVER_BIN, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[256];
    // 20 s at most: schema checks and connection set-up take well under a second.
    for (int waited = 0; waited < 200 && text.find('\n') == std::string::npos; ++waited) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            text.append(buf, static_cast<size_t>(n));
        }
    }
    close(out[0]);
    auto at = text.find("listening on http://127.0.0.1:");
    if (at == std::string::npos) {
        ADD_FAILURE() << "brindle-server did not start: " << text;
        return;
    }
    port_ = static_cast<uint16_t>(std::atoi(text.c_str() + at + std::strlen("listening on http://127.0.0.1:")));
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        Wait();
    }
}

void ServerProcess::Kill(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

int ServerProcess::Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace servertest
