// Texts with values in them, written by ICU for a language: table patterns in ICU's message syntax ("{0}",
// "{0, plural, one {# piece} other {# pieces}}", "{1, selectordinal, ...}"), grouped numbers and percentages.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "data/SystemLanguage.h"

class LocalFormat {
public:
    // A value for a pattern: numbers pick plural forms and are written in the language's digits and grouping.
    struct Arg {
        Arg(int v) : kind(Kind::Integer), integer(v) {}
        Arg(int64_t v) : kind(Kind::Integer), integer(v) {}
        Arg(double v) : kind(Kind::Real), real(v) {}
        Arg(std::string v) : kind(Kind::Text), text(std::move(v)) {}
        Arg(const char* v) : kind(Kind::Text), text(v ? v : "") {}
        enum class Kind { Integer, Real, Text } kind;
        int64_t integer = 0;
        double real = 0;
        std::string text;
    };

    // The pattern with {0}, {1}... filled in, in the current language. A pattern ICU cannot read is logged and has
    // its plain {n} places filled instead, so a damaged table text still shows.
    static std::string Format(std::string_view pattern, std::initializer_list<Arg> args);
    static std::string Format(std::string_view pattern, std::initializer_list<Arg> args, SystemLanguage language);
    // Whether ICU reads the pattern (every plural and ordinal with its "other" form, braces balanced); error, when
    // given, says what is wrong and where.
    static bool Check(std::string_view pattern, std::string* error = nullptr);
    // Log lines and other texts for developers: English conventions whatever the player's language.
    static std::string Plain(std::string_view pattern, std::initializer_list<Arg> args);
    // A whole number with the language's grouping: "141,895", "141 895", "141.895".
    static std::string Number(int64_t value);
    static std::string Number(int64_t value, SystemLanguage language);
    // A fraction (0.56) as the language writes a percentage: "56%", "56 %", "%56".
    static std::string Percent(double fraction, SystemLanguage language);
    // The table's line break mark "<>" as a line feed.
    static std::string LineBreaks(std::string_view text);
};
