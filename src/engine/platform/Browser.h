// Opening an address in the desktop's browser or store (xdg-open), never through a shell.
#pragma once
#include <memory>
#include <string>

namespace engine {

// One start of the opener. Its process is always reaped; what became of it is known once it has ended, or once
// it has run long enough to have handed the address to a browser.
class BrowserLaunch {
public:
    virtual ~BrowserLaunch() = default;
    // True once the outcome is known.
    virtual bool Settled() const = 0;
    // Whether the address was handed over (meaningful once settled).
    virtual bool Opened() const = 0;
};

class Browser {
public:
    // Opens http(s) and file addresses only; returns false for anything else or when no opener could start.
    // Tests install a handler.
    static bool OpenURL(const std::string& url);
    // The same, with the launch to watch: an opener that exits with a failure within settleSeconds did not open
    // the address.
    static std::shared_ptr<BrowserLaunch> Launch(const std::string& url, double settleSeconds = 3.0);
    static void SetHandler(bool (*handler)(const std::string& url));
};

}  // namespace engine
