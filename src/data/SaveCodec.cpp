// Base64, the AES layer and the file reads and writes of the save format.
#include "data/SaveCodec.h"

#include <openssl/evp.h>

#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

#include "data/nrbf/Reader.h"
#include "data/nrbf/Writer.h"
#include "engine/platform/Paths.h"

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

// AES-256-ECB with PKCS#7 from in to out (room for in.size() + 16); returns the bytes written. One context per
// thread, set up anew for each call.
size_t CipherTo(std::span<const uint8_t> in, uint8_t* out, bool encrypt) {
  if (in.size() > static_cast<size_t>(INT32_MAX - 32)) throw SaveError("data is too large to encipher");
  const std::string& key = KeyStore();
  static thread_local CipherCtx c;
  if (!c.ctx) throw SaveError("cipher context could not be created");
  if (EVP_CipherInit_ex(c.ctx, EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr,
                        encrypt ? 1 : 0) != 1)
    throw SaveError("cipher could not be set up");
  int n1 = 0, n2 = 0;
  if (EVP_CipherUpdate(c.ctx, out, &n1, in.data(), static_cast<int>(in.size())) != 1) throw SaveError("cipher failed");
  if (EVP_CipherFinal_ex(c.ctx, out + n1, &n2) != 1)
    throw SaveError(encrypt ? "cipher failed" : "deciphering failed: wrong key or damaged data");
  return static_cast<size_t>(n1 + n2);
}

size_t EncodedSize(size_t n) { return (n + 2) / 3 * 4; }

// Base64 of n bytes into out (room for EncodedSize(n)); returns the symbols written.
size_t EncodeTo(const uint8_t* b, size_t n, char* out) {
  // Two output symbols per 12 input bits.
  static const auto pairs = [] {
    std::array<uint16_t, 4096> t{};
    for (int i = 0; i < 4096; ++i) {
      const char two[2] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
      std::memcpy(&t[static_cast<size_t>(i)], two, 2);
    }
    return t;
  }();
  char* o = out;
  size_t i = 0;
  // Six bytes to eight symbols at a time, read as one big-endian word (two bytes of it unused).
  for (; i + 8 <= n; i += 6) {
    uint64_t w;
    std::memcpy(&w, b + i, 8);
    w = __builtin_bswap64(w);
    uint64_t quad = uint64_t{pairs[(w >> 52) & 4095]} | (uint64_t{pairs[(w >> 40) & 4095]} << 16) |
                    (uint64_t{pairs[(w >> 28) & 4095]} << 32) | (uint64_t{pairs[(w >> 16) & 4095]} << 48);
    std::memcpy(o, &quad, 8);
    o += 8;
  }
  for (; i + 3 <= n; i += 3) {
    uint32_t v = (uint32_t{b[i]} << 16) | (uint32_t{b[i + 1]} << 8) | b[i + 2];
    std::memcpy(o, &pairs[v >> 12], 2);
    std::memcpy(o + 2, &pairs[v & 4095], 2);
    o += 4;
  }
  if (size_t rest = n - i) {
    uint32_t v = uint32_t{b[i]} << 16;
    if (rest == 2) v |= uint32_t{b[i + 1]} << 8;
    *o++ = kAlphabet[v >> 18];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    *o++ = '=';
  }
  return static_cast<size_t>(o - out);
}

size_t DecodedCapacity(size_t symbols) { return symbols / 4 * 3 + 4; }

// Base64 into out (room for DecodedCapacity(text.size())); returns the bytes written. Whitespace is skipped,
// anything else that is not Base64 throws.
size_t DecodeTo(std::string_view text, uint8_t* out) {
  // One table per position of a quad, its symbol's bits already where the three bytes want them in a
  // little-endian word; a bad symbol sets bits above the third byte.
  struct Tables {
    std::array<uint32_t, 256> d[4];
    std::array<int8_t, 256> value;
  };
  static const Tables t = [] {
    Tables x;
    x.value.fill(-1);
    for (auto& d : x.d) d.fill(0x01FFFFFF);
    for (uint32_t i = 0; i < 64; ++i) {
      auto c = static_cast<uint8_t>(kAlphabet[i]);
      x.value[c] = static_cast<int8_t>(i);
      x.d[0][c] = i << 2;
      x.d[1][c] = (i >> 4) | ((i & 15) << 12);
      x.d[2][c] = ((i >> 2) << 8) | ((i & 3) << 22);
      x.d[3][c] = i << 16;
    }
    return x;
  }();
  static_assert(std::endian::native == std::endian::little);
  uint8_t* o = out;
  // Whole quads of plain symbols first; whitespace and padding go through the careful loop below. Each quad
  // stores four bytes and keeps three, hence the slack in the capacity.
  size_t i = 0;
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  while (i + 4 <= text.size()) {
    uint32_t v = t.d[0][s[i]] | t.d[1][s[i + 1]] | t.d[2][s[i + 2]] | t.d[3][s[i + 3]];
    if (v >> 24) break;
    std::memcpy(o, &v, 4);
    o += 3;
    i += 4;
  }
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
    int8_t v = t.value[c];
    if (v < 0) throw SaveError("text is not Base64: unexpected character");
    acc = (acc << 6) | static_cast<uint32_t>(v);
    if (++have == 4) {
      *o++ = static_cast<uint8_t>(acc >> 16);
      *o++ = static_cast<uint8_t>(acc >> 8);
      *o++ = static_cast<uint8_t>(acc);
      acc = 0;
      have = 0;
    }
  }
  if (symbols % 4 != 0) throw SaveError("text is not Base64: length is not a multiple of 4");
  if (pad) {
    if (have + pad != 4 || have < 2) throw SaveError("text is not Base64: bad padding");
    acc <<= 6 * pad;
    *o++ = static_cast<uint8_t>(acc >> 16);
    if (have == 3) *o++ = static_cast<uint8_t>(acc >> 8);
  }
  return static_cast<size_t>(o - out);
}

// A buffer without the zero fill of a vector; every byte read from it was written first.
struct Scratch {
  std::unique_ptr<uint8_t[]> p;
  explicit Scratch(size_t n) : p(new uint8_t[n]) {}
  uint8_t* get() { return p.get(); }
};

}  // namespace

const std::string kLibrary = "Brindle, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

void SetKey(std::string key) {
  if (key.size() != 32) throw SaveError("the cipher key must be 32 bytes, got " + std::to_string(key.size()));
  KeyStore() = std::move(key);
}

const std::string& Key() { return KeyStore(); }

std::string Base64Encode(std::span<const uint8_t> b) {
  std::string out(EncodedSize(b.size()), '\0');
  EncodeTo(b.data(), b.size(), out.data());
  return out;
}

std::vector<uint8_t> Base64Decode(std::string_view text) {
  Scratch buf(DecodedCapacity(text.size()));
  size_t n = DecodeTo(text, buf.get());
  return std::vector<uint8_t>(buf.get(), buf.get() + n);
}

std::string EncryData(std::string_view text) {
  Scratch cipher(text.size() + 32);
  size_t n = CipherTo({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, cipher.get(), true);
  std::string out(EncodedSize(n), '\0');
  EncodeTo(cipher.get(), n, out.data());
  return out;
}

namespace {
// The outer Base64 and the cipher: text to the deciphered bytes in plain, returning their count.
size_t Unwrap(std::string_view text, Scratch& plain) {
  Scratch cipher(DecodedCapacity(text.size()));
  size_t n = DecodeTo(text, cipher.get());
  if (n == 0 || n % 16 != 0) throw SaveError("enciphered data has a length that is not whole blocks");
  return CipherTo({cipher.get(), n}, plain.get(), false);
}
}  // namespace

std::string Decrypt(std::string_view text) {
  Scratch plain(DecodedCapacity(text.size()) + 32);
  size_t n = Unwrap(text, plain);
  return std::string(reinterpret_cast<const char*>(plain.get()), n);
}

std::string EncodeStream(std::span<const uint8_t> stream) {
  size_t inner = EncodedSize(stream.size());
  Scratch text(inner), cipher(inner + 32);
  EncodeTo(stream.data(), stream.size(), reinterpret_cast<char*>(text.get()));
  size_t n = CipherTo({text.get(), inner}, cipher.get(), true);
  std::string out(EncodedSize(n), '\0');
  EncodeTo(cipher.get(), n, out.data());
  return out;
}

std::vector<uint8_t> DecodeStream(std::string_view text) {
  Scratch plain(DecodedCapacity(text.size()) + 32);
  size_t n = Unwrap(text, plain);
  std::string_view inner(reinterpret_cast<const char*>(plain.get()), n);
  std::vector<uint8_t> out(DecodedCapacity(n));
  try {
    out.resize(DecodeTo(inner, out.data()));
  } catch (const SaveError& e) {
    throw SaveError(std::string("deciphered text is damaged (") + e.what() + ")");
  }
  return out;
}

void WriteFileAtomic(const std::string& path, std::string_view content) {
  std::string error;
  if (!engine::WriteFileAtomic(path, std::string(content), &error)) throw SaveError("cannot write " + path + ": " + error);
}

std::string ReadFirstLine(const std::string& path) {
  std::string text, error;
  if (engine::ReadFileCapped(path, text, kMaxSaveFileBytes, &error) != engine::ReadResult::Ok)
    throw SaveError("cannot read " + error);
  size_t nl = text.find('\n');
  if (nl != std::string::npos) text.resize(nl);
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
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
