// Shows a reminder through the desktop's notification service when there is one.
#pragma once
#include <string>

class DesktopNotifier {
public:
    // True when the desktop took the notification; false when there is no notification service (or it refused).
    static bool Show(const std::string& title, const std::string& body);
};
