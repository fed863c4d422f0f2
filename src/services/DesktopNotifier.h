// Shows a reminder through the desktop's notification service when there is one.
#pragma once
#include <string>

class DesktopNotifier {
public:
    // True when the desktop took the notification; false when there is no notification service (or it refused).
    // Tries libnotify first, then the notify-send program.
    static bool Show(const std::string& title, const std::string& body);
    // Is there a user session bus to carry notifications (and the user's service manager)?
    static bool HasSessionBus();
};
