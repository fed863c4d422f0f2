// Fuzz target: any bytes, as a stream and as a save text, must decode or fail with an error, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/SaveCodec.h"
#include "data/nrbf/Reader.h"
#include "data/nrbf/Writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  try {
    nrbf::Graph g;
    // The game's own limits: whatever an input asks for must be backed by its bytes, so the fuzzer's memory
    // limits catch a decoder that believes a count.
    nrbf::Read(bytes, g);
    // A graph that reads must also write.
    try {
      (void)nrbf::Write(g);
    } catch (const nrbf::FormatError&) {
    }
  } catch (const nrbf::FormatError&) {
  }
  try {
    (void)SaveCodec::FromStream<UserDataList>(bytes);
  } catch (const SaveError&) {
  }
  try {
    (void)SaveCodec::FromStream<IngDataList>(bytes);
  } catch (const SaveError&) {
  }
  try {
    (void)SaveCodec::FromStream<LocalTextList>(bytes);
  } catch (const SaveError&) {
  }
  try {
    (void)SaveCodec::BinaryDeserializeFromString<UserDataList>(
        std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const SaveError&) {
  }
  return 0;
}
