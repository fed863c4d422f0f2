// ICU's message, number and percentage formats in a language's locale.
#include "data/LocalFormat.h"

#include <unicode/msgfmt.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <vector>

#include "data/Common.h"
#include "data/LanguageInfo.h"
#include "engine/core/Log.h"

namespace {

// Picks the ICU value type by kind. The kind matters because ICU takes only numeric values for
// plural and ordinal choices, so a count passed as Text makes such a pattern fail while
// formatting.
icu::Formattable ToFormattable(const LocalFormat::Arg& a) {
    switch (a.kind) {
        case LocalFormat::Arg::Kind::Integer: return icu::Formattable(static_cast<int64_t>(a.integer));
        case LocalFormat::Arg::Kind::Real: return icu::Formattable(a.real);
        case LocalFormat::Arg::Kind::Text: return icu::Formattable(icu::UnicodeString::fromUTF8(a.text));
    }
    return icu::Formattable();
}

std::string PlainText(const LocalFormat::Arg& a) {
    switch (a.kind) {
        case LocalFormat::Arg::Kind::Integer: return std::to_string(a.integer);
        case LocalFormat::Arg::Kind::Real: return std::to_string(a.real);
        case LocalFormat::Arg::Kind::Text: return a.text;
    }
    return "";
}

// The fallback for a pattern ICU rejects: every plain "{n}" replaced, nothing else touched.
std::string FillPlaces(std::string_view pattern, std::initializer_list<LocalFormat::Arg> args) {
    std::string out(pattern);
    size_t n = 0;
    for (const auto& a : args) {
        // The place number is the argument's position in the list, starting at 0. A place with a
        // format, such as "{0, number}", does not match the token and stays visible.
        const std::string token = "{" + std::to_string(n++) + "}";
        const std::string value = PlainText(a);
        // The search resumes behind the inserted value, so a value that itself contains the token
        // cannot make this loop endless.
        for (size_t at = out.find(token); at != std::string::npos; at = out.find(token, at + value.size()))
            out.replace(at, token.size(), value);
    }
    return out;
}

std::string FormatIn(std::string_view pattern, std::initializer_list<LocalFormat::Arg> args, const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parse{};
    // The view need not end in a null byte, so ICU gets its length explicitly. The constructor
    // already parses the whole pattern and reports syntax errors through status and parse.
    icu::MessageFormat format(icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))),
                              locale, parse, status);
    if (U_FAILURE(status)) {
        engine::Log::Error("Text format Error -> " + std::string(u_errorName(status)) + " at " +
                           std::to_string(parse.offset) + " in \"" + std::string(pattern) + "\"");
        return FillPlaces(pattern, args);
    }
    std::vector<icu::Formattable> values;
    values.reserve(args.size());
    for (const auto& a : args) values.push_back(ToFormattable(a));
    icu::UnicodeString out;
    icu::FieldPosition pos;
    format.format(values.data(), static_cast<int32_t>(values.size()), out, pos, status);
    // A pattern that parsed can still fail on its values, for instance when a plural place
    // receives text, so status is checked again and the same fallback applies.
    if (U_FAILURE(status)) {
        engine::Log::Error("Text format Error -> " + std::string(u_errorName(status)) + " in \"" + std::string(pattern) + "\"");
        return FillPlaces(pattern, args);
    }
    std::string utf8;
    out.toUTF8String(utf8);
    return utf8;
}

// A failure from the formatting call before it passes through: the result is then "" and status
// stays failed, which tells Number and Percent to use their plain fallback.
std::string ToUtf8(const icu::number::FormattedNumber& n, UErrorCode& status) {
    icu::UnicodeString s = n.toString(status);
    std::string utf8;
    if (U_SUCCESS(status)) s.toUTF8String(utf8);
    return utf8;
}

}  // namespace

std::string LocalFormat::Format(std::string_view pattern, std::initializer_list<Arg> args) {
    return Format(pattern, args, Common::CurrentLanguage());
}

std::string LocalFormat::Format(std::string_view pattern, std::initializer_list<Arg> args, SystemLanguage language) {
    return FormatIn(pattern, args, icu::Locale(IcuLocaleOf(language)));
}

// Parses the pattern without formatting any values, so it cannot tell whether a caller's arguments
// suit the places. The US locale serves for every column because the message syntax does not
// depend on the language. error is written only on failure.
bool LocalFormat::Check(std::string_view pattern, std::string* error) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parse{};
    icu::MessageFormat format(icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))),
                              icu::Locale::getUS(), parse, status);
    if (U_SUCCESS(status)) return true;
    if (error) *error = std::string(u_errorName(status)) + " at character " + std::to_string(parse.offset);
    return false;
}

std::string LocalFormat::Plain(std::string_view pattern, std::initializer_list<Arg> args) {
    return FormatIn(pattern, args, icu::Locale::getUS());
}

std::string LocalFormat::Number(int64_t value) { return Number(value, Common::CurrentLanguage()); }

std::string LocalFormat::Number(int64_t value, SystemLanguage language) {
    UErrorCode status = U_ZERO_ERROR;
    // This grouping strategy also separates four-digit numbers in locales that would otherwise
    // leave them whole: in Spanish 1234 becomes "1.234".
    std::string s = ToUtf8(icu::number::NumberFormatter::withLocale(icu::Locale(IcuLocaleOf(language)))
                               .grouping(UNUM_GROUPING_ON_ALIGNED)
                               .formatInt(value, status),
                           status);
    return U_SUCCESS(status) ? s : std::to_string(value);
}

std::string LocalFormat::Percent(double fraction, SystemLanguage language) {
    UErrorCode status = U_ZERO_ERROR;
    // The percent unit only adds the sign, so the scale has to multiply by 100 first. Integer
    // precision then rounds: 0.567 becomes 56.7 and shows as 57.
    std::string s = ToUtf8(icu::number::NumberFormatter::withLocale(icu::Locale(IcuLocaleOf(language)))
                               .unit(icu::NoUnit::percent())
                               .scale(icu::number::Scale::powerOfTen(2))
                               .precision(icu::number::Precision::integer())
                               .formatDouble(fraction, status),
                           status);
    return U_SUCCESS(status) ? s : std::to_string(static_cast<long long>(fraction * 100)) + "%";
}

std::string LocalFormat::LineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The length test keeps a "<" at the very end from reading past the text. Only the exact
        // pair is replaced: "a<>b" becomes two lines, while "<b>" stays. Comparing bytes works for
        // UTF-8, whose multi-byte characters contain no ASCII bytes.
        if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == '>') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}
