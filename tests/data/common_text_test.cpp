// Text forms: the remaining time, grouped numbers, rank grades and date-times (Korean and other languages).
#include <gtest/gtest.h>

#include <ctime>

#include "data/Common.h"

namespace {

// A wall-clock date-time as the save files hold it.
nrbf::DateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so March 2021 is stored as 121 and 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm reads the fields as UTC, so the test machine's time zone does not shift them, as
    // mktime would.
    const int64_t unix = static_cast<int64_t>(timegm(&tm));
    // The Unix seconds are scaled to ticks and moved to the DateTime epoch. The value is marked
    // Local although it was computed as UTC, which keeps exactly the hour and minute passed in.
    return nrbf::DateTime::FromTicks(nrbf::DateTime::kUnixEpochTicks + unix * nrbf::DateTime::kTicksPerSecond,
                                     nrbf::DateTime::Local);
}

TEST(CommonText, RemainTime) {
    // Fractions of a second are cut off, not rounded, so 59.99 reads 00:59. Minutes do not roll
    // over into hours: 6000 seconds read 100:00.
    struct Case {
        double time;
        const char* text;
    } cases[] = {
        {120, "02:00"}, {10, "00:10"}, {9, "00:09"},   {0, "00:00"},     {59.99, "00:59"},
        {60, "01:00"},  {75.9, "01:15"}, {6000, "100:00"}, {3599.5, "59:59"},
    };
    for (const auto& c : cases) EXPECT_EQ(Common::GetRemainTimeString(c.time), c.text) << c.time;
}

TEST(CommonText, RemainTimeOfNonsenseReadsZero) {
    // NaN and infinity have no integer value, and converting them in C++ is undefined, so they
    // must be caught before the split into minutes and seconds.
    EXPECT_EQ(Common::GetRemainTimeString(std::numeric_limits<double>::quiet_NaN()), "00:00");
    EXPECT_EQ(Common::GetRemainTimeString(std::numeric_limits<double>::infinity()), "00:00");
    // A finite negative time is not caught: -5 splits into 0 minutes and -5 seconds, and the sign
    // stands before the padded digits.
    EXPECT_EQ(Common::GetRemainTimeString(-5), "00:-05");
}

TEST(CommonText, CommaGrouping) {
    // Groups of three are counted from the right without reading the text as a number. A minus
    // sign therefore counts as a character: "-123456" has seven and gets a comma after the sign.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"1234567", "1,234,567"}, {"123", "123"},       {"1000", "1,000"}, {"100000", "100,000"},
        {"-123456", "-,123,456"}, {"", ""},             {"12", "12"},      {"abcd", "a,bcd"},
        {"0", "0"},               {"9999999999", "9,999,999,999"},
        // Characters, not bytes: four two-byte letters group like four digits.
        {"\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f", "\xc3\xa4,\xc3\xb6\xc3\xbc\xc3\x9f"},
    };
    for (const auto& c : cases) EXPECT_EQ(Common::GetCommaString(c.in), c.out) << c.in;
}

TEST(CommonText, RankGrades) {
    // The cases sit on both sides of each step: 1, then 2 to 3, 4 to 10, 11 to 30, 31 to 60 and 61
    // to 80. Ranks above 80 give F, and so do zero and negative ranks.
    struct Case {
        int rank;
        const char* grade;
    } cases[] = {
        {-3, "F"}, {0, "F"},  {1, "A_plus"}, {2, "A"},  {3, "A"},  {4, "B_plus"}, {10, "B_plus"}, {11, "B"},
        {30, "B"}, {31, "C"}, {60, "C"},     {61, "D"}, {80, "D"}, {81, "F"},     {100000, "F"},
    };
    for (const auto& c : cases) EXPECT_EQ(Common::GetRankGrade(c.rank), c.grade) << c.rank;
}

TEST(CommonText, TimesReadAsPartOfASentence) {
    // The CLDR forms of a medium date with a 24-hour time, as each language's readers write them.
    struct Case {
        SystemLanguage language;
        const char* out;
    };
    // An hour after noon and seconds that are not zero, so a 12-hour clock or printed seconds
    // would show up in the text.
    const auto t = At(2021, 3, 9, 16, 8, 30);
    const Case cases[] = {
        {SystemLanguage::Korean, "2021년 3월 9일 16:08"},
        {SystemLanguage::English, "Mar 9, 2021, 16:08"},
        {SystemLanguage::German, "9. März 2021, 16:08"},
        {SystemLanguage::Greek, "9 Μαρ 2021, 16:08"},
        {SystemLanguage::Hungarian, "2021. márc. 9. 16:08"},
        {SystemLanguage::Portuguese, "9 de mar. de 2021, 16:08"},
        {SystemLanguage::Japanese, "2021年3月9日 16:08"},
    };
    for (const auto& c : cases) EXPECT_EQ(Common::GetTimeString(t, c.language), c.out);
    // No day-period marks, no seconds.
    for (SystemLanguage l : {SystemLanguage::Greek, SystemLanguage::English, SystemLanguage::Korean}) {
        const std::string s = Common::GetTimeString(t, l);
        EXPECT_EQ(s.find("μ.μ."), std::string::npos) << s;
        EXPECT_EQ(s.find("PM"), std::string::npos) << s;
        EXPECT_EQ(s.find("오후"), std::string::npos) << s;
        EXPECT_EQ(s.find(":30"), std::string::npos) << s;
    }
}

TEST(CommonText, NothingGivesEmptyText) {
    EXPECT_EQ(Common::GetTimeString(std::nullopt, SystemLanguage::Korean), "");
    EXPECT_EQ(Common::GetTimeString(std::nullopt, SystemLanguage::English), "");
}

// At 23:30 a shift of half an hour forward would already change the date, and July would also
// reveal a summer-time correction. The default DateTime lies in year 1, long before the change
// from the Julian to the Gregorian calendar.
TEST(CommonText, WallClockTimesAreNotMovedByATimeZone) {
    // The stored time is wall-clock time: no time zone moves the hour, and no calendar switch the date.
    EXPECT_EQ(Common::GetTimeString(At(2021, 7, 1, 23, 30), SystemLanguage::French), "1 juil. 2021, 23:30");
    EXPECT_EQ(Common::GetTimeString(nrbf::DateTime{}, SystemLanguage::English), "Jan 1, 1, 00:00");
}

TEST(CommonText, EveryLanguageFormatsSomething) {
    const auto t = At(2021, 3, 9, 7, 5);
    for (int v = 0; v < kSystemLanguageCount; ++v) {
        auto lang = SystemLanguageFromValue(v);
        // The conversion may yield nothing, and lang is dereferenced just below, so a gap in the
        // values must stop the test here.
        ASSERT_TRUE(lang);
        EXPECT_FALSE(Common::GetTimeString(t, *lang).empty()) << v;
    }
}

TEST(CommonText, CurrentLanguageDecidesTheForm) {
    const auto t = At(2021, 3, 9, 7, 5);
    // Without a language argument GetTimeString asks this source, so replacing it changes the form
    // of the same time value.
    Common::SetCurrentLanguageSource([] { return SystemLanguage::Korean; });
    EXPECT_EQ(Common::GetTimeString(t), "2021년 3월 9일 07:05");
    Common::SetCurrentLanguageSource([] { return SystemLanguage::English; });
    EXPECT_EQ(Common::GetTimeString(t), "Mar 9, 2021, 07:05");
    // The source is static and would carry over into later tests. Clearing it brings back the
    // default, which is English.
    Common::SetCurrentLanguageSource(nullptr);
    EXPECT_EQ(Common::CurrentLanguage(), SystemLanguage::English);
}

}  // namespace
