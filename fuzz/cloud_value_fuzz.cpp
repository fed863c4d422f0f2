// Fuzz target: a cloud value (the save text of a one-element list) read as the record and as the unfinished
// puzzles must decode or fail with an error; one that decodes must save and read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "data/SaveCodec.h"

namespace {
// Adopting a cloud copy writes it straight back as a save text: what decodes once must decode again, unchanged.
template <class T>
void DecodeAndResave(std::string_view text) {
    T list;
    try {
        list = SaveCodec::BinaryDeserializeFromString<T>(text);
    } catch (const SaveError&) {
        return;
    }
    if (list.Empty()) return;
    std::string saved = SaveCodec::BinarySerialize(list);
    T again;
    try {
        again = SaveCodec::BinaryDeserializeFromString<T>(saved);
    } catch (const SaveError&) {
        std::abort();
    }
    if (SaveCodec::BinarySerialize(again) != saved) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // First byte: 0 takes the rest as the value's text as stored; otherwise the rest is a binary stream that is
    // enciphered as the cloud would hold it, so that the mutations reach the stream reader through the cipher.
    std::span<const uint8_t> rest(data + 1, size - 1);
    std::string text;
    if (data[0] == 0) {
        text.assign(reinterpret_cast<const char*>(rest.data()), rest.size());
    } else {
        text = SaveCodec::EncodeStream(rest);
    }
    DecodeAndResave<UserDataList>(text);
    DecodeAndResave<IngDataList>(text);
    return 0;
}
