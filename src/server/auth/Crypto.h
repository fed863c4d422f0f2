// The few cryptographic helpers the server needs, on OpenSSL.
#pragma once
#include <string>

namespace server::Crypto {
std::string Sha256(const std::string& data);
std::string HmacSha256(const std::string& key, const std::string& data);
// Bytes from the operating system's generator; throws when it fails.
std::string RandomBytes(size_t count);
std::string Base64Url(const std::string& bytes);
std::string Hex(const std::string& bytes);
bool EqualConstantTime(const std::string& a, const std::string& b);
}  // namespace server::Crypto
