// Text forms of a remaining time, a grouped number, a rank grade and a date-time.
#include "data/Common.h"

#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "data/LanguageInfo.h"
#include "engine/core/Log.h"
#include "engine/ui/TextLayout.h"

namespace {

std::function<SystemLanguage()>& LanguageSource() {
    static std::function<SystemLanguage()> source;
    return source;
}

// At least two digits, a minus sign in front of negative values ("-05").
std::string TwoDigits(long long v) {
    char buf[32];
    if (v < 0) std::snprintf(buf, sizeof buf, "-%02lld", -v);
    else std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

// Start of a UTF-8 character (not a continuation byte).
bool IsLead(unsigned char c) { return (c & 0xC0) != 0x80; }

// A date and a 24-hour time as the language writes them inside a sentence: the month by name or number as the
// locale prefers, hours and minutes without seconds, and no day-period mark whose own full stop would run into
// the sentence's ("μ.μ..").
std::string FormatWithIcu(int64_t ticks, SystemLanguage language) {
    icu::Locale locale(IcuLocaleOf(language));
    UErrorCode created = U_ZERO_ERROR;
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createInstanceForSkeleton("yMMMdHHmm", locale, created));
    if (U_FAILURE(created)) format.reset();
    if (!format) {
        engine::Log::Error(std::string("DateFormat Error -> ") + IcuLocaleOf(language));
        return "";
    }
    // The stored value is already local wall-clock time: format it in a zone without offset or summer time.
    format->adoptTimeZone(icu::TimeZone::createTimeZone("Etc/GMT"));
    // The save times use the proleptic Gregorian calendar throughout; keep ICU from switching to Julian.
    if (auto* greg = dynamic_cast<icu::GregorianCalendar*>(const_cast<icu::Calendar*>(format->getCalendar()))) {
        UErrorCode status = U_ZERO_ERROR;
        greg->setGregorianChange(-std::numeric_limits<double>::max(), status);
    }
    const int64_t unixTicks = ticks - nrbf::DateTime::kUnixEpochTicks;
    const UDate ms = static_cast<double>(unixTicks / 10'000);
    icu::UnicodeString out;
    format->format(ms, out);
    std::string utf8;
    out.toUTF8String(utf8);
    return utf8;
}

}  // namespace

std::string Common::GetRemainTimeString(double time) {
    // A clock value that is not a number, or beyond any clock, reads as zero rather than garbage.
    if (!std::isfinite(time) || std::fabs(time) > 9.0e15) time = 0;
    const long long m = static_cast<long long>(time / 60.0);
    const long long s = static_cast<long long>(time) - 60 * m;
    return TwoDigits(m) + ":" + TwoDigits(s);
}

std::string Common::GetCommaString(const std::string& text) {
    // Characters, not bytes: find where each one starts (stray continuation bytes stick to the one before).
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
        if (i == 0 || IsLead(static_cast<unsigned char>(text[i]))) starts.push_back(i);
    const size_t count = starts.size();
    std::string out;
    out.reserve(text.size() + count / 3);
    for (size_t k = 0; k < count; ++k) {
        if (k > 0 && (count - k) % 3 == 0) out += ',';
        const size_t end = k + 1 < count ? starts[k + 1] : text.size();
        out.append(text, starts[k], end - starts[k]);
    }
    return out;
}

std::string Common::GetRankGrade(int rank) {
    if (rank <= 0) return "F";
    if (rank == 1) return "A_plus";
    if (rank <= 3) return "A";
    if (rank <= 10) return "B_plus";
    if (rank <= 30) return "B";
    if (rank <= 60) return "C";
    if (rank <= 80) return "D";
    return "F";
}

std::string Common::GetTimeString(const std::optional<nrbf::DateTime>& time) {
    return GetTimeString(time, CurrentLanguage());
}

std::string Common::GetTimeString(const std::optional<nrbf::DateTime>& time, SystemLanguage language) {
    if (!time) return "";
    return FormatWithIcu(time->Ticks(), language);
}

void Common::SetCurrentLanguageSource(std::function<SystemLanguage()> source) {
    LanguageSource() = std::move(source);
    // Labels read in the player's language unless they say otherwise: its CJK face and its line rules.
    engine::TextLayout::SetLanguageSource([] { return std::string(IcuLocaleOf(CurrentLanguage())); });
}

SystemLanguage Common::CurrentLanguage() {
    auto& source = LanguageSource();
    return source ? source() : SystemLanguage::English;
}
