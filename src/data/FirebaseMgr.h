// Analytics events of the game; for now each event is only written to the log.
#pragma once

#include <string>

class FirebaseMgr {
 public:
  // One event with one integer parameter.
  static void LogEvent(const std::string& name, const std::string& paramName, int value);
  // The distinct-clear milestone of the player.
  static void LogClear(int clearCount);
};
