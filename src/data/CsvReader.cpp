// CSV table reading with the two split expressions, quote trimming and number detection.
#include "data/CsvReader.h"

// Turns the bytes of a CSV file into rows of typed cells. Read finds the path through ResolvePath,
// repairs the bytes with DecodeUtf8 and passes the text to ReadText, which uses Split twice, first
// into lines and then into fields, and lets ParseField choose each cell's type. ToText goes the
// other way, from a cell to text. Failures are logged, and callers see them as missing rows or an
// unsplit piece. Compiled patterns are shared between calls behind a mutex. The code unit width
// must be defined before pcre2.h, since it selects the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include "engine/core/Log.h"

std::string CsvReader::dataTestFolder;

namespace {

// Bounds a single search so that a hostile line costs time in proportion, not without limit.
constexpr uint32_t kMatchLimit = 50'000'000;
// Caps nested backtracking in the interpreter. JIT-compiled matching ignores this value and heeds
// the match limit alone.
constexpr uint32_t kDepthLimit = 100'000;

// Owns both PCRE2 handles. Either may still be null on destruction, because GetPattern drops a
// half-built object when compilation fails.
struct CompiledPattern {
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;
    ~CompiledPattern() {
        if (context) pcre2_match_context_free(context);
        if (code) pcre2_code_free(code);
    }
};

// The two expressions are compiled once and kept; other patterns are compiled on first use too.
const CompiledPattern* GetPattern(std::string_view pattern) {
    static std::mutex mutex;
    // The transparent comparator lets find take a string_view without building a string. Entries
    // are never erased and sit behind unique_ptr, so a returned pointer stays valid after the lock
    // is released, even as the map grows.
    static std::map<std::string, std::unique_ptr<CompiledPattern>, std::less<>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(pattern); it != cache.end()) return it->second.get();

    auto compiled = std::make_unique<CompiledPattern>();
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    compiled->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), 0, &errorCode,
                                   &errorOffset, nullptr);
    if (!compiled->code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(errorCode, message, sizeof message);
        engine::Log::Error("CsvReader pattern error -> " + std::string(reinterpret_cast<char*>(message)) +
                           " at " + std::to_string(errorOffset));
        // A failed pattern is not cached, so each later call compiles and logs it again. Split
        // answers null by returning the whole text as one piece.
        return nullptr;
    }
    // JIT compilation changes the compiled code, so it happens under the lock, before another
    // thread can get the pointer.
    pcre2_jit_compile(compiled->code, PCRE2_JIT_COMPLETE);  // falls back to the interpreter when JIT is absent
    compiled->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(compiled->context, kMatchLimit);
    pcre2_set_depth_limit(compiled->context, kDepthLimit);
    // The pointer is taken before the move below leaves compiled empty.
    auto* raw = compiled.get();
    cache.emplace(std::string(pattern), std::move(compiled));
    return raw;
}

// The range from tab to carriage return also covers line feed, vertical tab and form feed,
// whatever the locale.
bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimNumberSpace(std::string_view s) {
    while (!s.empty() && IsNumberSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsNumberSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [spaces][sign]digits[spaces], within the 32-bit range.
bool ParseInt32(std::string_view s, int32_t& out) {
    // Inner spaces are not removed, so " 42 " reads as 42 while "4 2" fails at the digit test. On
    // failure out keeps its old value.
    s = TrimNumberSpace(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    int64_t value = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
        // Stopping here keeps the 64-bit value from overflowing on long digit runs. The bound is
        // one above the largest int32 because the sign is applied later: "-2147483648" must pass.
        if (value > 2147483648LL) return false;
    }
    if (negative) value = -value;
    // Turns away positive 2147483648, which the loop let through. ParseField then tries such a
    // field as a float.
    if (value > 2147483647LL || value < -2147483648LL) return false;
    out = static_cast<int32_t>(value);
    return true;
}

// [spaces][sign](digits[.digits] | .digits)[(e|E)[sign]digits][spaces], finite in 32 bits.
bool ParseFloat32(std::string_view s, float& out) {
    s = TrimNumberSpace(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    size_t i = 0;
    size_t mantissaDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
    }
    // One digit on either side of the point is enough: "5." and ".5" go on, "." and "e5" do not.
    // This also keeps out "inf" and "nan", which from_chars would accept.
    if (mantissaDigits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exponentDigits = 0;
        while (i < s.size() && IsDigit(s[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    // Leftover characters make the field text, as in "1.2.3" or "12px".
    if (i != s.size()) return false;

    // from_chars takes no leading '+' and no bare trailing '.', so feed it a normalised copy.
    std::string text(s);
    if (!text.empty() && text.front() == '.') text.insert(text.begin(), '0');
    float value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // A value outside the float range, such as "1e40", gives an error code here, so the field
    // stays text instead of becoming infinity.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    out = negative ? -value : value;
    return true;
}

// Replaces every invalid UTF-8 sequence by U+FFFD, as a text decoder would.
std::string DecodeUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    // Skips a byte order mark, which would otherwise become part of the first column's name.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        size_t length = 0;
        uint32_t minimum = 0;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2, minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, minimum = 0x10000;
        }
        // Length is still 0 for a stray continuation byte or a lead byte of 0xF8 and up. The size
        // test keeps the loop below from reading past the end of a cut-off sequence.
        bool valid = length != 0 && i + length <= bytes.size();
        // The shift leaves just the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths
        // 2, 3 and 4. For C3 A9 this gives 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = length ? (c & (0x7F >> length)) : 0;
        for (size_t k = 1; valid && k < length; ++k) {
            const auto cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Rejects overlong forms, values past the Unicode range and surrogates. C0 80, for
        // example, decodes to 0, below the minimum of 0x80 for two bytes.
        if (valid && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
        if (valid) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            out.append("\xEF\xBF\xBD");
            // Advancing a single byte lets decoding resume at the next possible lead byte, so a
            // bad sequence never swallows a good character after it.
            ++i;
        }
    }
    return out;
}

bool IsUtf8Name(std::string encoding) {
    // The cast matters because tolower is undefined for negative char values.
    for (auto& ch : encoding) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return encoding == "utf-8" || encoding == "utf8";
}

}  // namespace

std::vector<std::string> CsvReader::Split(std::string_view text, std::string_view pattern) {
    std::vector<std::string> pieces;
    const CompiledPattern* compiled = GetPattern(pattern);
    if (!compiled) {
        pieces.emplace_back(text);
        return pieces;
    }
    // One match block, sized for the pattern's groups, serves every search in the loop.
    pcre2_match_data* match = pcre2_match_data_create_from_pattern(compiled->code, nullptr);
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    size_t pieceStart = 0;
    size_t searchFrom = 0;
    while (searchFrom <= text.size()) {
        // Searching the full text from an offset, not a substring, keeps the reported positions
        // relative to text, as the substr calls below need.
        const int rc = pcre2_match(compiled->code, subject, text.size(), searchFrom, 0, match, compiled->context);
        if (rc == PCRE2_ERROR_NOMATCH) break;
        if (rc < 0) {
            // The rest stays one piece; a line that exhausts the limits is malformed anyway.
            engine::Log::Error("CsvReader split stopped -> PCRE2 error " + std::to_string(rc) + " at offset " +
                               std::to_string(searchFrom));
            break;
        }
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match);
        const size_t matchStart = ovector[0];
        const size_t matchEnd = ovector[1];
        pieces.emplace_back(text.substr(pieceStart, matchStart - pieceStart));
        pieceStart = matchEnd;
        // An empty match would be found again at the same place forever, so the search moves on by
        // one. The loop condition allows a last search at the very end of text.
        searchFrom = matchEnd > matchStart ? matchEnd : matchEnd + 1;
    }
    // The tail is added even when empty, so n matches give n + 1 pieces: "a,,b," yields "a", "",
    // "b" and "", and empty text yields one empty piece.
    pieces.emplace_back(text.substr(pieceStart));
    pcre2_match_data_free(match);
    return pieces;
}

CsvValue CsvReader::ParseField(std::string_view field) {
    // Quotes go before number detection, so a quoted "007" becomes the integer 7. Repeated quotes
    // at the ends all go, while those inside the field stay.
    const char quote = TRIM_CHARS.front();
    while (!field.empty() && field.front() == quote) field.remove_prefix(1);
    while (!field.empty() && field.back() == quote) field.remove_suffix(1);
    std::string text;
    text.reserve(field.size());
    for (char c : field) {
        if (c != '\\') text.push_back(c);
    }
    int32_t i = 0;
    // The integer test must come first, since the float parser would also accept "12". Text that
    // is no number keeps its outer spaces, as only the parsers trim them.
    if (ParseInt32(text, i)) return i;
    float f = 0;
    if (ParseFloat32(text, f)) return f;
    return text;
}

std::string CsvReader::ToText(const CsvValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);

    // Shortest round-trip digits, as a 32-bit float prints them: plainly for decimal exponents -4 to 6,
    // as d.dddE+XX outside (so 1e7 gives "1E+07" and 0.00001 gives "1E-05").
    const float f = std::get<float>(value);
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::scientific);
    std::string sci(buffer, result.ptr);
    std::string sign;
    if (!sci.empty() && sci.front() == '-') {
        sign = "-";
        sci.erase(0, 1);
    }
    const size_t ePos = sci.find('e');
    std::string digits = sci.substr(0, ePos);
    // Reads the exponent after the 'e', which scientific format writes for any finite value;
    // ParseField yields no other floats.
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    std::string out;
    if (exponent >= 7 || exponent < -4) {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        const int absExponent = exponent < 0 ? -exponent : exponent;
        out += exponent < 0 ? "E-" : "E+";
        if (absExponent < 10) out += "0";
        out += std::to_string(absExponent);
    } else if (exponent < 0) {
        // For 0.00012 the digits are "12" and the exponent is -4, so three zeros go between the
        // point and the digits.
        out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        // An exponent of 2 means three digits before the point: "1234" becomes "123.4", and "5" is
        // padded to "500".
        const size_t integral = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= integral) {
            out = digits + std::string(integral - digits.size(), '0');
        } else {
            out = digits.substr(0, integral) + "." + digits.substr(integral);
        }
    }
    return sign + out;
}

std::string CsvReader::ResolvePath(const std::string& file) {
    if (dataTestFolder.empty()) return file;
    // Both separators count, so a path in either style is reduced to its file name.
    const size_t slash = file.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    return dataTestFolder + "/" + name;
}

std::vector<CsvRow> CsvReader::Read(const std::string& file, const std::string& encoding) {
    if (!IsUtf8Name(encoding)) {
        engine::Log::Error("CsvReader unsupported encoding -> " + encoding);
        return {};
    }
    const std::string path = ResolvePath(file);
    // Binary mode leaves line ends untouched; LINE_SPLIT_RE handles each kind itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("CsvReader cannot open -> " + path);
        return {};
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        engine::Log::Error("CsvReader cannot read -> " + path);
        return {};
    }
    return ReadText(DecodeUtf8(content.str()));
}

std::vector<CsvRow> CsvReader::ReadText(std::string_view text) {
    std::vector<CsvRow> rows;
    // Lines are cut before quotes are looked at, so a quoted field cannot span two lines.
    const std::vector<std::string> lines = Split(text, LINE_SPLIT_RE);
    // A header alone, or empty text, gives no rows.
    if (lines.size() < 2) return rows;

    // Column names do not pass through ParseField, so quotes in the header stay part of the key.
    const std::vector<std::string> names = Split(lines[0], SPLIT_RE);
    for (size_t n = 1; n < lines.size(); ++n) {
        const std::vector<std::string> fields = Split(lines[n], SPLIT_RE);
        // Skips blank lines, including the empty piece after a final line break, and lines with an
        // empty key. The raw field is tested, so a key of two quotes still counts as present.
        if (fields.empty() || fields[0].empty()) continue;
        const std::string where = "CSV line " + std::to_string(n + 1) + " (" + fields[0].substr(0, 40) + "): ";
        if (fields.size() > names.size()) {
            engine::Log::Warning(where + std::to_string(fields.size()) + " fields for " +
                                 std::to_string(names.size()) + " columns; the extra fields are dropped");
        } else if (fields.size() < names.size()) {
            std::string missing;
            // Names at most eight columns: with 2 fields for 12 columns it lists those at indexes
            // 2 to 9, then adds the dots.
            for (size_t j = fields.size(); j < names.size() && j < fields.size() + 8; ++j) {
                missing += (missing.empty() ? "" : ", ") + names[j];
            }
            if (names.size() > fields.size() + 8) missing += ", ...";
            engine::Log::Warning(where + std::to_string(fields.size()) + " fields for " +
                                 std::to_string(names.size()) + " columns; missing " + missing);
        }
        CsvRow row;
        for (size_t j = 0; j < names.size() && j < fields.size(); ++j) {
            // Columns the line does not reach get no entry in the row, so a lookup must allow for
            // a missing key. When two columns share a name, the later one wins.
            row[names[j]] = ParseField(fields[j]);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
