// A brindle-server program started by a test, on a port of its own choosing; stopped or killed by the test.
#pragma once
#include <sys/types.h>

#include <map>
#include <string>

namespace servertest {

class ServerProcess {
public:
    // Starts the program with these settings (as BRINDLE_SERVER_* variables) and waits for its "listening on" line.
    explicit ServerProcess(const std::map<std::string, std::string>& settings);
    ~ServerProcess();
    uint16_t Port() const { return port_; }
    void Kill(int signal);
    // Waits for the program to end; its exit status, or 128 + signal.
    int Wait();

private:
    pid_t pid_ = -1;
    uint16_t port_ = 0;
};

}  // namespace servertest
