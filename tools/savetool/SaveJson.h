// JSON form of the three save-format files, holding every stored field (the raw masks as well as values).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "data/SaveCodec.h"

namespace SaveJson {

using Json = nlohmann::ordered_json;

Json Of(const UserDataList& list);
Json Of(const IngDataList& list);
Json Of(const LocalTextList& list);

// Back from JSON; throws std::runtime_error naming the field that is missing or of the wrong kind.
UserDataList RecordFrom(const Json& j);
IngDataList IngFrom(const Json& j);
LocalTextList LocalFrom(const Json& j);

// Decodes any save text (record, unfinished puzzles or localisation table) by the class it holds.
Json DecodeAny(std::string_view saveText);
// Encodes a JSON document made by DecodeAny (its "kind" names the file) back to a save text.
std::string EncodeAny(const Json& j);

}  // namespace SaveJson
