// The save-file format: object graph → binary object stream → Base64 → AES-256-ECB → Base64, one line.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/IngData.h"
#include "data/LocalTextInfo.h"
#include "data/UserData.h"
#include "data/nrbf/Graph.h"
#include "data/nrbf/NetCollections.h"

// Every reason a save text or file cannot be read or written; what() says which step failed.
class SaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using UserDataList = nrbf::NetList<UserData>;
using IngDataList = nrbf::NetList<IngData>;
using LocalTextList = nrbf::NetList<LocalTextInfo>;

namespace SaveCodec {

// The 32-character cipher key shared by every save text; SetKey rejects keys of another length.
void SetKey(std::string key);
const std::string& Key();

// The library name recorded for the game's own classes.
extern const std::string kLibrary;

std::string Base64Encode(std::span<const uint8_t> bytes);
// Strict: whitespace is skipped, anything else outside the alphabet or misplaced padding is an error.
std::vector<uint8_t> Base64Decode(std::string_view text);

// UTF-8 text → AES-256-ECB-PKCS#7 → Base64, and back.
std::string EncryData(std::string_view text);
std::string Decrypt(std::string_view text);

// Stream bytes ↔ the one-line save text.
std::string EncodeStream(std::span<const uint8_t> stream);
std::vector<uint8_t> DecodeStream(std::string_view text);

// The largest save file read: far above any record the game writes, far below what would hurt the machine.
inline constexpr size_t kMaxSaveFileBytes = 32u << 20;
// Creates or replaces path with content through the engine's atomic write; SaveError when it fails.
void WriteFileAtomic(const std::string& path, std::string_view content);
// The file's first line without its line end; a missing, oversized or irregular file (FIFO, device, folder) is a
// SaveError, never a wait.
std::string ReadFirstLine(const std::string& path);

// Object graph mapping, for each stored list type (UserDataList, IngDataList, LocalTextList).
template <class T>
void ToGraph(const T& obj, nrbf::Graph& g);
template <class T>
T FromGraph(const nrbf::Graph& g);

template <> void ToGraph<UserDataList>(const UserDataList&, nrbf::Graph&);
template <> void ToGraph<IngDataList>(const IngDataList&, nrbf::Graph&);
template <> void ToGraph<LocalTextList>(const LocalTextList&, nrbf::Graph&);
template <> UserDataList FromGraph<UserDataList>(const nrbf::Graph&);
template <> IngDataList FromGraph<IngDataList>(const nrbf::Graph&);
template <> LocalTextList FromGraph<LocalTextList>(const nrbf::Graph&);

template <class T>
std::vector<uint8_t> ToStream(const T& obj);
template <class T>
T FromStream(std::span<const uint8_t> stream);

// The save text of a new one-element list holding the item, as the record and unfinished-puzzle files
// store it, without copying the item into a list first.
std::string SerializeSingle(const UserData& u);
std::string SerializeSingle(const IngData& d);

template <class T>
std::string BinarySerialize(const T& obj);
template <class T>
void BinarySerialize(const T& obj, const std::string& path);
template <class T>
T BinaryDeserialize(const std::string& path);
template <class T>
T BinaryDeserializeFromString(std::string_view text);

}  // namespace SaveCodec
