// Preference files edited by hand or damaged: numbers of any size read back clamped, never converted with overflow.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <fstream>

#include "EngineFixture.h"
#include "engine/platform/Prefs.h"

using namespace engine;

class PrefsHostileNumbersTest : public testsupport::EngineFixture {};

// Found by the preference-file fuzz target: {"a": 1e30} made GetInt convert a double beyond int's range.
TEST_F(PrefsHostileNumbersTest, GetIntOfANumberBeyondIntRangeIsClampedNotOverflowed) {
    {
        std::ofstream f(Prefs::FilePath());
        f << R"({"big": 1e300, "small": -1e300, "below": -2147483649, "above": 2147483648,)"
          << R"( "huge": 18446744073709551615, "fraction": 7.9, "plain": 12})";
    }
    Prefs::Reload();
    struct Case { const char* key; int expected; };
    const Case cases[] = {{"big", INT_MAX},   {"small", INT_MIN}, {"below", INT_MIN}, {"above", INT_MAX},
                          {"huge", INT_MAX},  {"fraction", 7},    {"plain", 12}};
    for (const Case& c : cases) EXPECT_EQ(Prefs::GetInt(c.key, 0), c.expected) << c.key;
    EXPECT_EQ(Prefs::GetFloat("big", 0), FLT_MAX);
    EXPECT_EQ(Prefs::GetFloat("small", 0), -FLT_MAX);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("fraction", 0), 7.9f);
}
