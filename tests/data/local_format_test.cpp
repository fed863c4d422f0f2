// Table patterns, numbers and percentages written by ICU: plural and ordinal forms by each language's rules,
// grouping and percent signs as each language writes them, and damaged patterns that still show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/LocalFormat.h"
#include "engine/core/Log.h"

namespace {

using L = SystemLanguage;

struct PluralCase {
    L language;
    const char* pattern;
    std::vector<std::string> forms;  // for 1, 2, 5, 21, 22, 25, from the language's plural rules worked by hand
};

TEST(LocalFormat, PluralFormsFollowEachLanguagesRules) {
    const int counts[] = {1, 2, 5, 21, 22, 25};
    const PluralCase cases[] = {
        // Russian: one = ends in 1 but not 11; few = ends in 2-4 but not 12-14; many = the rest.
        {L::Russian, "{0, plural, one {# деталь} few {# детали} many {# деталей} other {# детали}}",
         {"1 деталь", "2 детали", "5 деталей", "21 деталь", "22 детали", "25 деталей"}},
        // Polish: one = exactly 1; few = ends in 2-4 but not 12-14; many = the rest (21 too).
        {L::Polish, "{0, plural, one {# element} few {# elementy} many {# elementów} other {# elementu}}",
         {"1 element", "2 elementy", "5 elementów", "21 elementów", "22 elementy", "25 elementów"}},
        // Croatian: one = ends in 1 but not 11; few = ends in 2-4 but not 12-14; other = the rest.
        {L::Cra, "{0, plural, one {# dio} few {# dijela} other {# dijelova}}",
         {"1 dio", "2 dijela", "5 dijelova", "21 dio", "22 dijela", "25 dijelova"}},
    };
    for (const auto& c : cases)
        for (size_t i = 0; i < std::size(counts); ++i)
            EXPECT_EQ(LocalFormat::Format(c.pattern, {counts[i]}, c.language), c.forms[i])
                << c.pattern << " with " << counts[i];
}

TEST(LocalFormat, OrdinalsFollowEachLanguagesRules) {
    struct Case {
        L language;
        const char* pattern;
        int rank;
        const char* out;
    };
    const char* en = "{0, selectordinal, one {#st} two {#nd} few {#rd} other {#th}}";
    const char* fr = "{0, selectordinal, one {#er} other {#e}}";
    const char* hi = "{0, selectordinal, one {#ला} two {#रा} few {#था} many {#ठा} other {#वाँ}}";
    const Case cases[] = {
        {L::English, en, 1, "1st"},  {L::English, en, 2, "2nd"},  {L::English, en, 3, "3rd"},
        {L::English, en, 4, "4th"},  {L::English, en, 11, "11th"}, {L::English, en, 12, "12th"},
        {L::English, en, 13, "13th"}, {L::English, en, 21, "21st"}, {L::English, en, 22, "22nd"},
        {L::English, en, 101, "101st"}, {L::English, en, 111, "111th"},
        {L::French, fr, 1, "1er"},   {L::French, fr, 2, "2e"},    {L::French, fr, 21, "21e"},
        {L::Hin, hi, 1, "1ला"},      {L::Hin, hi, 2, "2रा"},      {L::Hin, hi, 3, "3रा"},
        {L::Hin, hi, 4, "4था"},      {L::Hin, hi, 5, "5वाँ"},     {L::Hin, hi, 6, "6ठा"},
        {L::Hin, hi, 7, "7वाँ"},     {L::Hin, hi, 21, "21वाँ"},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalFormat::Format(c.pattern, {c.rank}, c.language), c.out) << c.rank;
}

TEST(LocalFormat, NumbersAndPercentagesAsEachLanguageWritesThem) {
    const std::string nbsp = "\u00a0", narrow = "\u202f";
    EXPECT_EQ(LocalFormat::Number(141895, L::English), "141,895");
    EXPECT_EQ(LocalFormat::Number(141895, L::German), "141.895");
    EXPECT_EQ(LocalFormat::Number(141895, L::Russian), "141" + nbsp + "895");
    EXPECT_EQ(LocalFormat::Number(141895, L::French), "141" + narrow + "895");
    EXPECT_EQ(LocalFormat::Number(-1000, L::English), "-1,000");
    EXPECT_EQ(LocalFormat::Percent(0.56, L::English), "56%");
    EXPECT_EQ(LocalFormat::Percent(0.56, L::French), "56" + nbsp + "%");
    EXPECT_EQ(LocalFormat::Percent(0.56, L::Turkish), "%56");
    // A number inside a pattern is grouped the same way; a text argument is left as it is.
    EXPECT_EQ(LocalFormat::Format("Score: {0}", {int64_t{1234567}}, L::English), "Score: 1,234,567");
    EXPECT_EQ(LocalFormat::Format("Puzzle #{0}", {std::string("0042")}, L::English), "Puzzle #0042");
    EXPECT_EQ(LocalFormat::Format("{1} then {0}, {1}", {"a", "b"}, L::English), "b then a, b");
    // Apostrophes of ordinary words stay.
    EXPECT_EQ(LocalFormat::Format("l'image {0}", {"x"}, L::French), "l'image x");
}

TEST(LocalFormat, ADamagedPatternIsLoggedAndStillShowsItsValues) {
    engine::Log::SetQuiet(true);
    EXPECT_EQ(LocalFormat::Format("Saved {0} at {", {"today"}, L::English), "Saved today at {");
    EXPECT_EQ(LocalFormat::Format("{0, plural, one {# x}", {3}, L::English), "{0, plural, one {# x}");
    EXPECT_EQ(LocalFormat::Plain("Error= {0}.", {"timeout"}), "Error= timeout.");
    EXPECT_EQ(LocalFormat::LineBreaks("a<>b<>"), "a\nb\n");
}

}  // namespace

namespace {
TEST(LocalFormat, ARankResultSentenceWithPointsRankAndAddress) {
    const char* en = "I scored {0, plural, one {# point} other {# points}} and took {1, selectordinal, one {#st} two {#nd} "
                     "few {#rd} other {#th}} place! {2}";
    EXPECT_EQ(LocalFormat::Format(en, {int64_t{141895}, int64_t{2}, std::string("https://x.invalid/a")}, L::English),
              "I scored 141,895 points and took 2nd place! https://x.invalid/a");
    EXPECT_EQ(LocalFormat::Format(en, {int64_t{1}, int64_t{1}, "u"}, L::English), "I scored 1 point and took 1st place! u");
}
}  // namespace
