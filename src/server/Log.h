// One line per message on standard error, safe from many threads; never given a token or a secret.
#pragma once
#include <functional>
#include <string>

namespace server::Log {
void Info(const std::string& message);
void Warn(const std::string& message);
void Error(const std::string& message);
// Turned off by tests that provoke errors on purpose and would otherwise flood their output.
void SetQuiet(bool quiet);
// Tests read what was logged through this; nullptr removes it.
void SetCapture(std::function<void(const std::string& line)> capture);
}  // namespace server::Log
