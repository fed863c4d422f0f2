// Log-only analytics until the analytics service is wired in.
#include "data/FirebaseMgr.h"

#include "engine/core/Log.h"

void FirebaseMgr::LogEvent(const std::string& name, const std::string& paramName, int value) {
  engine::Log::Info("Analytics -> " + name + " " + paramName + "=" + std::to_string(value));
}

void FirebaseMgr::LogClear(int clearCount) {
  engine::Log::Info("Analytics -> clear " + std::to_string(clearCount));
}
