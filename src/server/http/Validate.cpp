// Text is checked with ICU, so that a name is judged by its characters rather than its bytes.
#include "server/http/Validate.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "server/http/HttpError.h"

namespace server::Validate {
namespace {

// Checks values sent by clients and turns a breach into an HttpError 400 that names the field.
// String, Integer and Name take a field of a JSON body, QueryInteger takes text from a query
// string. Name builds on String, which has already run the UTF-8 check here. IsToken only answers
// yes or no and leaves the error to its caller.
bool ValidUtf8(const std::string& s) {
    int32_t i = 0, n = static_cast<int32_t>(s.size());
    while (i < n) {
        UChar32 c;
        U8_NEXT(s.data(), i, n, c);
        if (c < 0) return false;
    }
    return true;
}

}  // namespace

std::string String(const nlohmann::json& body, const char* field, size_t maxBytes) {
    auto it = body.find(field);
    if (it == body.end() || !it->is_string())
        throw HttpError(400, "invalid_field", std::string("\"") + field + "\" must be a string");
    const auto& s = it->get_ref<const std::string&>();
    // Tested before the UTF-8 scan, so that the scan covers at most maxBytes bytes.
    if (s.size() > maxBytes)
        throw HttpError(400, "invalid_field", std::string("\"") + field + "\" is too long");
    if (!ValidUtf8(s)) throw HttpError(400, "invalid_field", std::string("\"") + field + "\" is not valid UTF-8");
    return s;
}

int64_t Integer(const nlohmann::json& body, const char* field, int64_t lo, int64_t hi) {
    auto it = body.find(field);
    // A number written with a fraction, even 5.0, is a float to the parser and is refused.
    if (it == body.end() || !it->is_number_integer())
        throw HttpError(400, "invalid_field", std::string("\"") + field + "\" must be a whole number");
    // The conversion below would turn such a value negative: 2^63 would become -2^63 and could
    // pass a low lo.
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
        throw HttpError(400, "invalid_field", std::string("\"") + field + "\" is out of range");
    int64_t v = it->get<int64_t>();
    if (v < lo || v > hi) throw HttpError(400, "invalid_field", std::string("\"") + field + "\" is out of range");
    return v;
}

std::string Name(const nlohmann::json& body, const char* field) {
    // A UTF-8 character takes at most 4 bytes, so this byte limit never refuses a name of 24
    // characters.
    std::string name = String(body, field, 24 * 4);
    auto bad = [&](const std::string& why) {
        return HttpError(400, "invalid_name", std::string("\"") + field + "\" " + why);
    };
    int32_t i = 0, n = static_cast<int32_t>(name.size()), count = 0;
    UChar32 first = 0, last = 0;
    while (i < n) {
        UChar32 c;
        U8_NEXT(name.data(), i, n, c);
        // c cannot be negative here, since String has refused broken UTF-8.
        int8_t type = u_charType(c);
        if (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR || type == U_LINE_SEPARATOR ||
            type == U_PARAGRAPH_SEPARATOR || type == U_UNASSIGNED || type == U_PRIVATE_USE_CHAR || type == U_SURROGATE)
            throw bad("has a control or invisible character");
        if (count == 0) first = c;
        last = c;
        // Counts code points: a letter followed by a combining accent counts as two.
        ++count;
    }
    if (count == 0) throw bad("is empty");
    if (count > 24) throw bad("is longer than 24 characters");
    // Needs the empty check above, as first and last are set only by the loop. Spaces inside a
    // name pass.
    if (u_isUWhiteSpace(first) || u_isUWhiteSpace(last)) throw bad("starts or ends with a space");
    return name;
}

bool IsToken(const std::string& text, size_t maxLength) {
    if (text.empty() || text.size() > maxLength) return false;
    for (char ch : text) {
        bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '.' ||
                  ch == '_' || ch == '-' || ch == ':';
        if (!ok) return false;
    }
    return true;
}

int64_t QueryInteger(const std::string& text, const char* name, int64_t fallback, int64_t lo, int64_t hi) {
    // The fallback is returned as it is, without the range check; "limit=" acts like no limit at
    // all.
    if (text.empty()) return fallback;
    // 18 digits stay below 10^18, so the sum below cannot overflow int64_t. Leading zeros count
    // towards the length.
    if (text.size() > 18) throw HttpError(400, "invalid_query", std::string("\"") + name + "\" is out of range");
    int64_t v = 0;
    for (char ch : text) {
        // A sign is refused too, so negative numbers cannot be given.
        if (ch < '0' || ch > '9')
            throw HttpError(400, "invalid_query", std::string("\"") + name + "\" must be a whole number");
        v = v * 10 + (ch - '0');
    }
    if (v < lo || v > hi) throw HttpError(400, "invalid_query", std::string("\"") + name + "\" is out of range");
    return v;
}

}  // namespace server::Validate
