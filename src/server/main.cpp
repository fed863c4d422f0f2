// brindle-server: serve (the default), migrate, or report on the analytics events.
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>

#include "server/Config.h"
#include "server/Log.h"
#include "server/ServerApp.h"
#include "server/analytics/Analytics.h"
#include "server/store/Migrations.h"

namespace {

const char* kUsage =
    "usage: brindle-server [serve] [--config FILE]\n"
    "       brindle-server migrate [--config FILE]\n"
    "       brindle-server report [--since YYYY-MM-DD] [--config FILE]\n"
    "Every setting can also be given as BRINDLE_SERVER_<KEY> (see docs/server.md).\n";

int Serve(const server::Config& config) {
    // The signals are taken by sigwait below, never by a thread of the pool.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocking comes before ServerApp is built because a new thread inherits the mask of its
    // creator; a thread started with SIGTERM open could take it with the default action and end
    // the process before app.Stop().
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // With SIGPIPE ignored, a write to a socket the client has closed fails with EPIPE instead of
    // killing the process.
    std::signal(SIGPIPE, SIG_IGN);
    server::ServerApp app(config);
    uint16_t port = app.Start();
    std::cout << "listening on http://" << config.ListenHost() << ":" << port << std::endl;
    int sig = 0;
    // The main thread sleeps here for as long as the server runs; a signal that arrived during
    // Start stays pending and is taken at once.
    sigwait(&signals, &sig);
    server::Log::Info(std::string("stopping on ") + (sig == SIGINT ? "SIGINT" : "SIGTERM"));
    app.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string command = "serve", configFile, since;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--config" && i + 1 < argc) {
            configFile = argv[++i];
        } else if (a == "--since" && i + 1 < argc) {
            since = argv[++i];
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (i == 1 && (a == "serve" || a == "migrate" || a == "report")) {
            // A command counts only as the first argument: "migrate --config f" works, while
            // "--config f migrate" falls through to the error below and ends with status 2.
            command = a;
        } else {
            std::cerr << "brindle-server: unknown argument \"" << a << "\"\n" << kUsage;
            return 2;
        }
    }
    try {
        server::Config config = server::Config::Load(configFile);
        // A report runs before Validate, so a setting that only Validate refuses does not stop it.
        if (command == "report") {
            auto pg = server::MakePgPool(config);
            server::Analytics::Report(*pg, since, std::cout);
            return 0;
        }
        config.Validate();
        if (command == "migrate") {
            auto pg = server::MakePgPool(config);
            int n = server::Migration::ApplyAll(*pg);
            std::cout << "applied " << n << " schema file(s)\n";
            return 0;
        }
        return Serve(config);
    } catch (const std::exception& e) {
        server::Log::Error(std::string("brindle-server: ") + e.what());
        return 1;
    }
}
