// Base64, the AES layer and the atomic file write of the save format.
#include "data/SaveCodec.h"

#include <openssl/evp.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "data/nrbf/Reader.h"
#include "data/nrbf/Writer.h"

namespace SaveCodec {
namespace {

// The build's cipher key; a different one can be set at start-up.
std::string& KeyStore() {
  static std::string key = "q7Vd2LwX9sRkT4mZ8nBc3hYf6jPa1GeU";
  return key;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct CipherCtx {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
};

std::vector<uint8_t> Cipher(std::span<const uint8_t> in, bool encrypt) {
  const std::string& key = KeyStore();
  CipherCtx c;
  if (!c.ctx) throw SaveError("cipher context could not be created");
  if (EVP_CipherInit_ex(c.ctx, EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr,
                        encrypt ? 1 : 0) != 1)
    throw SaveError("cipher could not be set up");
  std::vector<uint8_t> out(in.size() + 32);
  int n1 = 0, n2 = 0;
  if (EVP_CipherUpdate(c.ctx, out.data(), &n1, in.data(), static_cast<int>(in.size())) != 1)
    throw SaveError("cipher failed");
  if (EVP_CipherFinal_ex(c.ctx, out.data() + n1, &n2) != 1)
    throw SaveError(encrypt ? "cipher failed" : "deciphering failed: wrong key or damaged data");
  out.resize(static_cast<size_t>(n1 + n2));
  return out;
}

}  // namespace

const std::string kLibrary = "Brindle, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

void SetKey(std::string key) {
  if (key.size() != 32) throw SaveError("the cipher key must be 32 bytes, got " + std::to_string(key.size()));
  KeyStore() = std::move(key);
}

const std::string& Key() { return KeyStore(); }

std::string Base64Encode(std::span<const uint8_t> b) {
  // Two output symbols per 12 input bits.
  static const auto pairs = [] {
    std::array<std::array<char, 2>, 4096> t{};
    for (int i = 0; i < 4096; ++i) t[static_cast<size_t>(i)] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
    return t;
  }();
  std::string out;
  out.resize((b.size() + 2) / 3 * 4);
  char* o = out.data();
  size_t i = 0;
  for (; i + 3 <= b.size(); i += 3) {
    uint32_t v = (uint32_t{b[i]} << 16) | (uint32_t{b[i + 1]} << 8) | b[i + 2];
    std::memcpy(o, pairs[v >> 12].data(), 2);
    std::memcpy(o + 2, pairs[v & 4095].data(), 2);
    o += 4;
  }
  if (size_t rest = b.size() - i) {
    uint32_t v = uint32_t{b[i]} << 16;
    if (rest == 2) v |= uint32_t{b[i + 1]} << 8;
    *o++ = kAlphabet[v >> 18];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    *o++ = '=';
  }
  return out;
}

std::vector<uint8_t> Base64Decode(std::string_view text) {
  static const auto table = [] {
    std::array<int8_t, 256> t;
    t.fill(-1);
    for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return t;
  }();
  std::vector<uint8_t> out(text.size() / 4 * 3 + 3);
  uint8_t* o = out.data();
  // Whole quads of plain symbols first; whitespace and padding go through the careful loop below.
  size_t i = 0;
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  while (i + 4 <= text.size()) {
    int32_t a = table[s[i]], b = table[s[i + 1]], c = table[s[i + 2]], d = table[s[i + 3]];
    if ((a | b | c | d) < 0) break;
    uint32_t v = (static_cast<uint32_t>(a) << 18) | (static_cast<uint32_t>(b) << 12) | (static_cast<uint32_t>(c) << 6) |
                 static_cast<uint32_t>(d);
    o[0] = static_cast<uint8_t>(v >> 16);
    o[1] = static_cast<uint8_t>(v >> 8);
    o[2] = static_cast<uint8_t>(v);
    o += 3;
    i += 4;
  }
  out.resize(static_cast<size_t>(o - out.data()));
  uint32_t acc = 0;
  int have = 0, pad = 0;
  size_t symbols = i;
  for (char ch : text.substr(i)) {
    auto c = static_cast<uint8_t>(ch);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    ++symbols;
    if (c == '=') {
      if (++pad > 2) throw SaveError("text is not Base64: too much padding");
      continue;
    }
    if (pad) throw SaveError("text is not Base64: data after padding");
    int8_t v = table[c];
    if (v < 0) throw SaveError("text is not Base64: unexpected character");
    acc = (acc << 6) | static_cast<uint32_t>(v);
    if (++have == 4) {
      out.push_back(static_cast<uint8_t>(acc >> 16));
      out.push_back(static_cast<uint8_t>(acc >> 8));
      out.push_back(static_cast<uint8_t>(acc));
      acc = 0;
      have = 0;
    }
  }
  if (symbols % 4 != 0) throw SaveError("text is not Base64: length is not a multiple of 4");
  if (pad) {
    if (have + pad != 4 || have < 2) throw SaveError("text is not Base64: bad padding");
    acc <<= 6 * pad;
    out.push_back(static_cast<uint8_t>(acc >> 16));
    if (have == 3) out.push_back(static_cast<uint8_t>(acc >> 8));
  }
  return out;
}

std::string EncryData(std::string_view text) {
  auto bytes = Cipher({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, true);
  return Base64Encode(bytes);
}

std::string Decrypt(std::string_view text) {
  auto cipher = Base64Decode(text);
  if (cipher.empty() || cipher.size() % 16 != 0) throw SaveError("enciphered data has a length that is not whole blocks");
  auto plain = Cipher(cipher, false);
  return std::string(reinterpret_cast<const char*>(plain.data()), plain.size());
}

std::string EncodeStream(std::span<const uint8_t> stream) { return EncryData(Base64Encode(stream)); }

std::vector<uint8_t> DecodeStream(std::string_view text) {
  std::string t1 = Decrypt(text);
  try {
    return Base64Decode(t1);
  } catch (const SaveError& e) {
    throw SaveError(std::string("deciphered text is damaged (") + e.what() + ")");
  }
}

void WriteFileAtomic(const std::string& path, std::string_view content) {
  std::string tmp = path + ".tmp-" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw SaveError("cannot create " + tmp + ": " + std::strerror(errno));
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      throw SaveError("cannot write " + tmp + ": " + std::strerror(err));
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    throw SaveError("cannot flush " + tmp + ": " + std::strerror(err));
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    throw SaveError("cannot replace " + path + ": " + std::strerror(err));
  }
}

std::string ReadFirstLine(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw SaveError("cannot open " + path);
  std::string line;
  constexpr size_t kMaxLine = 96u << 20;
  char buf[65536];
  while (f.read(buf, sizeof buf) || f.gcount() > 0) {
    std::string_view chunk(buf, static_cast<size_t>(f.gcount()));
    size_t nl = chunk.find('\n');
    line.append(chunk.substr(0, nl));
    if (nl != std::string_view::npos) break;
    if (line.size() > kMaxLine) throw SaveError(path + " is too large to be a save file");
  }
  if (f.bad()) throw SaveError("cannot read " + path);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

template <class T>
std::vector<uint8_t> ToStream(const T& obj) {
  nrbf::Graph g;
  ToGraph(obj, g);
  try {
    return nrbf::Write(g);
  } catch (const nrbf::FormatError& e) {
    throw SaveError(e.what());
  }
}

template <class T>
T FromStream(std::span<const uint8_t> stream) {
  nrbf::Graph g;
  try {
    nrbf::Read(stream, g);
  } catch (const nrbf::FormatError& e) {
    throw SaveError(e.what());
  }
  return FromGraph<T>(g);
}

template <class T>
std::string BinarySerialize(const T& obj) {
  return EncodeStream(ToStream(obj));
}

template <class T>
void BinarySerialize(const T& obj, const std::string& path) {
  std::string line = BinarySerialize(obj);
  line.push_back('\n');
  WriteFileAtomic(path, line);
}

template <class T>
T BinaryDeserialize(const std::string& path) {
  return BinaryDeserializeFromString<T>(ReadFirstLine(path));
}

template <class T>
T BinaryDeserializeFromString(std::string_view text) {
  auto stream = DecodeStream(text);
  return FromStream<T>(stream);
}

#define BRINDLE_SAVE_TYPE(T)                                                  \
  template std::vector<uint8_t> ToStream<T>(const T&);                       \
  template T FromStream<T>(std::span<const uint8_t>);                        \
  template std::string BinarySerialize<T>(const T&);                         \
  template void BinarySerialize<T>(const T&, const std::string&);            \
  template T BinaryDeserialize<T>(const std::string&);                       \
  template T BinaryDeserializeFromString<T>(std::string_view);

BRINDLE_SAVE_TYPE(UserDataList)
BRINDLE_SAVE_TYPE(IngDataList)
BRINDLE_SAVE_TYPE(LocalTextList)

}  // namespace SaveCodec
