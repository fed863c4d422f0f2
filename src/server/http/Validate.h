// Field checks shared by the routes; each failure is an HttpError 400 that names the field.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace server::Validate {
// A string field of at most maxBytes bytes of valid UTF-8.
std::string String(const nlohmann::json& body, const char* field, size_t maxBytes);
// A whole number field within [lo, hi].
int64_t Integer(const nlohmann::json& body, const char* field, int64_t lo, int64_t hi);
// A display name: 1 to 24 characters, no control, format or separator characters, no space at either end.
std::string Name(const nlohmann::json& body, const char* field);
// An identifier made of letters, digits and . _ - : only, of 1 to maxLength characters.
bool IsToken(const std::string& text, size_t maxLength);
// A whole number in a query string, within [lo, hi]; fallback when absent.
int64_t QueryInteger(const std::string& text, const char* name, int64_t fallback, int64_t lo, int64_t hi);
}  // namespace server::Validate
