// Settings from a JSON file and the environment, each key checked for its type and range.
#include "server/Config.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace server {
namespace {

using nlohmann::json;

// A table of fields ties each key to a setter that checks type and range and to a parser for
// environment text, so both sources pass the same checks. Load starts from the defaults in Config,
// applies the file and then the environment, so the environment wins. Setters and parsers throw
// the bare reason, and Load puts the key or variable name in front. Validate holds the rules a
// single field's range cannot express; Load does not call it, so the caller must. ListenHost and
// ListenPort split the listen string each time they are called.
struct Field {
    const char* key;
    std::function<void(Config&, const json&)> set;
    // Turns an environment value into the JSON the setter takes.
    std::function<json(const std::string&)> fromText;
};

json TextToString(const std::string& s) { return s; }
// stoll stops at the first character it cannot use, so comparing used with the length refuses
// "12abc", where stoll alone would return 12. Empty text and numbers beyond long long make stoll
// itself throw, which Load reports in the same way.
json TextToInt(const std::string& s) {
    size_t used = 0;
    long long v = std::stoll(s, &used);
    if (used != s.size()) throw std::invalid_argument("not a whole number");
    return v;
}
// The match is exact: "TRUE", "yes" and an empty value all throw instead of counting as false.
json TextToBool(const std::string& s) {
    if (s == "1" || s == "true") return true;
    if (s == "0" || s == "false") return false;
    throw std::invalid_argument("not true or false");
}
// Empty items are dropped, so "a,,b" gives two entries, and a variable set to nothing gives an
// empty list that replaces the default one. Spaces are kept: "a, b" yields "a" and " b".
json TextToList(const std::string& s) {
    json list = json::array();
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) list.push_back(item);
    return list;
}

// One template serves the int and the int64_t members. The bounds are compared as long long before
// the cast, so the cast cannot cut a value short as long as lo and hi fit T; keep that true when
// adding a row.
template <typename T>
Field IntField(const char* key, T Config::*member, long long lo, long long hi) {
    return {key,
            [=](Config& c, const json& v) {
                // A number written as 8.0 is a float to the JSON library and is refused, even
                // though its value is whole.
                if (!v.is_number_integer()) throw std::invalid_argument("must be a whole number");
                long long n = v.get<long long>();
                if (n < lo || n > hi)
                    throw std::invalid_argument("must be between " + std::to_string(lo) + " and " + std::to_string(hi));
                c.*member = static_cast<T>(n);
            },
            TextToInt};
}
Field StringField(const char* key, std::string Config::*member) {
    return {key,
            [=](Config& c, const json& v) {
                if (!v.is_string()) throw std::invalid_argument("must be a string");
                c.*member = v.get<std::string>();
            },
            TextToString};
}
Field BoolField(const char* key, bool Config::*member) {
    return {key,
            [=](Config& c, const json& v) {
                if (!v.is_boolean()) throw std::invalid_argument("must be true or false");
                c.*member = v.get<bool>();
            },
            TextToBool};
}
Field ListField(const char* key, std::vector<std::string> Config::*member) {
    return {key,
            [=](Config& c, const json& v) {
                if (!v.is_array()) throw std::invalid_argument("must be a list of strings");
                // The list is collected aside and moved in only after each element has passed, so
                // a bad element leaves the member as it was.
                std::vector<std::string> out;
                for (const auto& e : v) {
                    if (!e.is_string()) throw std::invalid_argument("must be a list of strings");
                    out.push_back(e.get<std::string>());
                }
                c.*member = std::move(out);
            },
            TextToList};
}

// The single list of settings: a member without a row here is refused as an unknown key in the
// file and ignored in the environment. The table is built on the first call and lives until exit,
// so Load may keep pointers into it.
const std::vector<Field>& Fields() {
    // The upper bound for int members with no tighter limit; anything larger would not survive the
    // cast to int.
    constexpr long long kMaxInt = std::numeric_limits<int>::max();
    static const std::vector<Field> fields = {
        StringField("listen", &Config::listen),
        StringField("postgresUrl", &Config::postgresUrl),
        StringField("redisUrl", &Config::redisUrl),
        StringField("contentDir", &Config::contentDir),
        StringField("tokenSecret", &Config::tokenSecret),
        StringField("adminTokenSha256", &Config::adminTokenSha256),
        ListField("boards", &Config::boards),
        ListField("verifiedBoards", &Config::verifiedBoards),
        BoolField("acceptUnverifiedScores", &Config::acceptUnverifiedScores),
        BoolField("testMode", &Config::testMode),
        BoolField("trustForwardedFor", &Config::trustForwardedFor),
        IntField("ioThreads", &Config::ioThreads, 1, 256),
        IntField("workerThreads", &Config::workerThreads, 0, 1024),
        IntField("quickWorkerThreads", &Config::quickWorkerThreads, 0, 1024),
        IntField("postgresPoolSize", &Config::postgresPoolSize, 1, 1024),
        IntField("redisPoolSize", &Config::redisPoolSize, 1, 1024),
        IntField("scoreWriters", &Config::scoreWriters, 1, 256),
        IntField("scoreBatchSize", &Config::scoreBatchSize, 1, 10000),
        IntField("tokenTtlSeconds", &Config::tokenTtlSeconds, 60, 10LL * 365 * 24 * 3600),
        IntField("maxBodyBytes", &Config::maxBodyBytes, 1024, 16LL << 20),
        IntField("maxRunBodyBytes", &Config::maxRunBodyBytes, 1024, 16LL << 20),
        IntField("maxCloudValueBytes", &Config::maxCloudValueBytes, 1, 16LL << 20),
        IntField("maxContentFileBytes", &Config::maxContentFileBytes, 1, 1LL << 32),
        IntField("maxEventsPerBatch", &Config::maxEventsPerBatch, 1, 10000),
        IntField("maxEventBytes", &Config::maxEventBytes, 64, 1 << 20),
        IntField("maxPageSize", &Config::maxPageSize, 1, 1000),
        IntField("maxTopicMessageBytes", &Config::maxTopicMessageBytes, 1, 1 << 20),
        IntField("idleTimeoutSeconds", &Config::idleTimeoutSeconds, 1, 3600),
        IntField("storeTimeoutMs", &Config::storeTimeoutMs, 10, 60000),
        IntField("rateLimitPerPlayer", &Config::rateLimitPerPlayer, 0, kMaxInt),
        IntField("rateLimitPerAddress", &Config::rateLimitPerAddress, 0, kMaxInt),
        IntField("rateLimitSignInPerAddress", &Config::rateLimitSignInPerAddress, 0, kMaxInt),
    };
    return fields;
}

// "postgresUrl" -> "BRINDLE_SERVER_POSTGRES_URL"
std::string EnvName(const std::string& key) {
    std::string out = "BRINDLE_SERVER_";
    for (char ch : key) {
        // Each capital starts a new word and digits do not, so "adminTokenSha256" ends in
        // ADMIN_TOKEN_SHA256. The casts are needed because isupper and toupper are undefined for
        // negative char values.
        if (std::isupper(static_cast<unsigned char>(ch))) out += '_';
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    return out;
}

}  // namespace

// Long enough to pass the length check in Validate, which is why Validate also compares against it
// by value.
const char* Config::ExampleSecret() { return "example-secret-change-me"; }

Config Config::Load(const std::string& file) {
    Config c;
    if (!file.empty()) {
        std::ifstream in(file);
        if (!in) throw std::runtime_error("config: cannot read " + file);
        // With exceptions turned off, malformed text comes back as a discarded value, so it gets
        // the same error as valid JSON that is not an object.
        json doc = json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error("config: " + file + " is not a JSON object");
        for (const auto& [key, value] : doc.items()) {
            const Field* found = nullptr;
            for (const auto& f : Fields())
                if (key == f.key) found = &f;
            // A misspelled key stops the load; skipping it would leave the default in force
            // without a word.
            if (!found) throw std::runtime_error("config: unknown key \"" + key + "\"");
            try {
                found->set(c, value);
            } catch (const std::exception& e) {
                throw std::runtime_error("config: \"" + key + "\" " + e.what());
            }
        }
    }
    for (const auto& f : Fields()) {
        std::string name = EnvName(f.key);
        const char* v = std::getenv(name.c_str());
        // Only an unset variable is skipped. One set to an empty value goes on to the parser: it
        // clears a string or a list and is an error for a number or a flag.
        if (!v) continue;
        try {
            // The parsed text goes through the file's setter, so the range applies here too:
            // ioThreads given as "0" parses well and is then refused by its 1 to 256 range.
            f.set(c, f.fromText(v));
        } catch (const std::exception& e) {
            throw std::runtime_error("config: " + name + " " + e.what());
        }
    }
    return c;
}

void Config::Validate() const {
    if (tokenSecret.size() < 16) throw std::runtime_error("config: tokenSecret must be at least 16 characters");
    if (tokenSecret == ExampleSecret() && !testMode)
        throw std::runtime_error("config: tokenSecret is the shipped example; set a secret of your own");
    // Empty passes because it means there is no admin.
    if (!adminTokenSha256.empty() && adminTokenSha256.size() != 64)
        throw std::runtime_error("config: adminTokenSha256 must be 64 hex digits");
    if (boards.empty()) throw std::runtime_error("config: boards is empty");
    for (const auto& b : boards) {
        if (b.empty() || b.size() > 64) throw std::runtime_error("config: a board name must have 1 to 64 characters");
        for (char ch : b)
            if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-')
                throw std::runtime_error("config: board \"" + b + "\" may use letters, digits, _ and - only");
    }
    // Called only for its exception, so that a bad listen string is found here and not first in
    // ServerApp::Start.
    ListenPort();
}

std::string Config::ListenHost() const {
    // The last colon separates the port, so a host that has colons of its own stays whole:
    // "[::1]:8787" gives "[::1]", brackets included.
    auto colon = listen.rfind(':');
    if (colon == std::string::npos) throw std::runtime_error("config: listen must be HOST:PORT");
    return listen.substr(0, colon);
}

uint16_t Config::ListenPort() const {
    auto colon = listen.rfind(':');
    if (colon == std::string::npos) throw std::runtime_error("config: listen must be HOST:PORT");
    try {
        // A missing port, as in "localhost:", makes TextToInt throw; the catch below gives that,
        // trailing text and a number out of range the same message.
        json port = TextToInt(listen.substr(colon + 1));
        long long p = port.get<long long>();
        if (p < 0 || p > 65535) throw std::invalid_argument("range");
        return static_cast<uint16_t>(p);
    } catch (const std::exception&) {
        throw std::runtime_error("config: listen port must be 0 to 65535");
    }
}

}  // namespace server
