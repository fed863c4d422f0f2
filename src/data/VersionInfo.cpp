// Reading the version file and comparing version texts; the file is outside input and is checked key by key.
#include "data/VersionInfo.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// Reads the version file into a VersionInfo and decides whether a store version is newer than the
// app's. The key readers throw TypeError at the first value of a wrong type, and ParseVersionInfo
// catches it and turns it into an error text, so the exception stays inside this code.
// CompareStoreVersion splits both texts with ParseVersionText and compares them number by number.
struct TypeError {
    std::string what;
};

const char* KindName(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "an array";
        case json::value_t::string: return "a text";
        case json::value_t::boolean: return "a bool";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number";
        default: return "something else";
    }
}

void ReadText(const json& obj, const char* key, std::string& out, const std::string& where) {
    auto it = obj.find(key);
    // A missing key and an explicit null are treated alike: the field keeps its default. An empty
    // text, in contrast, is taken as a value.
    if (it == obj.end() || it->is_null()) return;
    if (!it->is_string()) throw TypeError{where + key + ": expected a text, found " + KindName(*it)};
    out = it->get<std::string>();
}

void ReadBool(const json& obj, const char* key, bool& out) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return;
    if (!it->is_boolean()) throw TypeError{std::string(key) + ": expected true or false, found " + KindName(*it)};
    out = it->get<bool>();
}

void ReadInt(const json& obj, const char* key, int& out) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return;
    if (it->is_number_integer()) {
        auto v = it->get<int64_t>();
        // Compared as 64 bits before narrowing, so 3000000000 is reported as out of range instead
        // of turning into another int.
        if (v < INT32_MIN || v > INT32_MAX) throw TypeError{std::string(key) + ": integer out of range"};
        out = static_cast<int>(v);
        return;
    }
    if (it->is_number_unsigned()) throw TypeError{std::string(key) + ": integer out of range"};
    throw TypeError{std::string(key) + ": expected an integer, found " + KindName(*it)};
}

}  // namespace

VersionParse ParseVersionInfo(std::string_view text, VersionInfo& out, std::string& error) {
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        error = e.what();
        return VersionParse::Error;
    }
    // A bare null is valid JSON and gets its own result, with neither out nor error touched.
    if (doc.is_null()) return VersionParse::Null;
    if (!doc.is_object()) {
        error = std::string("expected a JSON object, found ") + KindName(doc);
        return VersionParse::Error;
    }
    // Filled aside and moved to out only at the end, so a wrong type in a late bundle entry leaves
    // the caller's old data whole.
    VersionInfo v;
    try {
        ReadText(doc, "aVer", v.aVer, "");
        ReadText(doc, "iVer", v.iVer, "");
        ReadBool(doc, "isAssetUpdateEnable", v.isAssetUpdateEnable);
        ReadInt(doc, "lockStart", v.lockStart);
        auto list = doc.find("_assetBundleList");
        if (list != doc.end() && !list->is_null()) {
            if (!list->is_array())
                throw TypeError{std::string("_assetBundleList: expected an array, found ") + KindName(*list)};
            for (size_t i = 0; i < list->size(); ++i) {
                const json& e = (*list)[i];
                // Names the entry in error texts: a number under "ver" in the third entry is
                // reported as "_assetBundleList[2].ver". When the entry itself is no object, the
                // final dot is cut off.
                std::string where = "_assetBundleList[" + std::to_string(i) + "].";
                if (!e.is_object()) throw TypeError{where.substr(0, where.size() - 1) + ": expected an object, found " + KindName(e)};
                AssetBundleInfo b;
                ReadText(e, "fileName", b.fileName, where);
                ReadText(e, "ver", b.ver, where);
                ReadText(e, "url_osx", b.url_osx, where);
                ReadText(e, "url_android", b.url_android, where);
                ReadText(e, "url_ios", b.url_ios, where);
                ReadText(e, "prefab", b.prefab, where);
                v._assetBundleList.push_back(std::move(b));
            }
        }
    } catch (const TypeError& e) {
        error = e.what;
        return VersionParse::Error;
    }
    out = std::move(v);
    return VersionParse::Ok;
}

// Splits at dots and adds up each part digit by digit: "1.20.3" gives 1, 20 and 3. Parts read
// before a failure stay in the vector, so it is meaningful only when the result is true.
bool ParseVersionText(std::string_view text, std::vector<int>& parts, std::string& error) {
    parts.clear();
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Nine digits reach at most 999999999, which fits an int, so the sum below cannot
        // overflow. The limit counts characters, so leading zeros use it up too. Empty parts cover
        // an empty text, two dots in a row and a dot at the end: "1." fails at part 2.
        if (part.empty() || part.size() > 9) {
            error = "\"" + std::string(text) + "\": part " + std::to_string(parts.size() + 1) +
                    (part.empty() ? " is empty" : " is too long");
            return false;
        }
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') {
                error = "\"" + std::string(text) + "\": part \"" + std::string(part) + "\" is not a decimal number";
                return false;
            }
            value = value * 10 + (c - '0');
        }
        parts.push_back(value);
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

StoreVersion CompareStoreVersion(std::string_view storeVer, std::string_view appVer, std::string* error) {
    // An empty store version counts as not newer, and equal texts are settled here without
    // parsing, so two identical unreadable texts give NotNewer rather than Unreadable.
    if (storeVer.empty() || storeVer == appVer) return StoreVersion::NotNewer;
    std::vector<int> store, app;
    std::string err;
    // The store text is read first, so when both are unreadable the error describes that one.
    if (!ParseVersionText(storeVer, store, err) || !ParseVersionText(appVer, app, err)) {
        if (error) *error = err;
        return StoreVersion::Unreadable;
    }
    // The first position that differs decides: 0.9.1 is older than 1.0.0 although its last part is greater.
    for (size_t j = 0; j < store.size() && j < app.size(); ++j)
        if (store[j] != app[j]) return store[j] > app[j] ? StoreVersion::Newer : StoreVersion::NotNewer;
    return StoreVersion::NotNewer;
}
