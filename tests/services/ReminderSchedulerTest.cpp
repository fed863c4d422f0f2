// Reminders handed to the desktop's scheduler: the systemd-run and systemctl words and the timers' names.
#include <gtest/gtest.h>

#include "services/ReminderScheduler.h"

using Calls = std::vector<std::vector<std::string>>;

// A scheduler that writes down what it would run (also used by the reminder file's tests).
std::unique_ptr<ReminderScheduler> Recording(Calls& calls, const std::string& dataDir) {
    // The lambda holds calls by reference, so the caller's list must outlive the scheduler. Its
    // true reports every command as successful without running anything.
    return std::make_unique<ReminderScheduler>("/usr/games/brindle", dataDir, [&calls](const std::vector<std::string>& argv) {
        calls.push_back(argv);
        return true;
    });
}

namespace {
// The leading :: is needed: inside this namespace the plain name finds this one-argument overload
// and hides the global one.
std::unique_ptr<ReminderScheduler> Recording(Calls& calls) { return ::Recording(calls, "/home/ann/.local/share/brindle"); }
}  // namespace

TEST(ReminderScheduler, CalendarTimesAndEscapes) {
    // Worked out apart: 2026-12-25 17:00:00 UTC is 1798218000 s after the epoch, 2027-01-01 00:00:05 is 1798761605.
    EXPECT_EQ(ReminderScheduler::CalendarTime(1798218000), "2026-12-25 17:00:00 UTC");
    // This time crosses into a new year and has single-digit parts, so it also checks the zero
    // padding.
    EXPECT_EQ(ReminderScheduler::CalendarTime(1798761605), "2027-01-01 00:00:05 UTC");
    // Each dollar sign is doubled, because systemd expands $ in a command line and reads $$ as one
    // literal dollar.
    EXPECT_EQ(ReminderScheduler::EscapeForExec("/home/a$b/$$x"), "/home/a$$b/$$$$x");
    EXPECT_EQ(ReminderScheduler::EscapeForExec("plain"), "plain");
}

TEST(ReminderScheduler, ATimerRunsTheGameToShowItsReminderAndCancelStopsThoseTimers) {
    Calls calls;
    auto s = Recording(calls);
    const std::string unit = s->UnitName("7");
    EXPECT_EQ(unit.rfind("brindle-reminder-", 0), 0u);
    // 17 characters of prefix, 8 digits and 2 more, the last being the one-digit id: 27 in all.
    EXPECT_EQ(unit.size(), std::string("brindle-reminder-").size() + 8 + 2) << "eight hex digits of the folder, then the id";
    EXPECT_NE(Recording(calls, "/home/bob/.local/share/brindle")->UnitName("7"), unit) << "another folder, another name";
    calls.clear();

    ASSERT_TRUE(s->Schedule("7", 1798218000));
    ASSERT_EQ(calls.size(), 1u);
    // The order matters: what follows "--" is the game's own command line, not options for
    // systemd-run.
    const std::vector<std::string> expected = {
        "systemd-run", "--user", "--quiet", "--collect", "--unit=" + unit, "--on-calendar=2026-12-25 17:00:00 UTC",
        "--timer-property=AccuracySec=1min", "--description=Brindle Puzzle reminder", "--", "/usr/games/brindle",
        "--data-dir", "/home/ann/.local/share/brindle", "--show-due-reminders"};
    EXPECT_EQ(calls[0], expected);

    // Reminder 8 was never scheduled here, yet its timer is named too: Cancel builds names from
    // the ids it is given and keeps no list.
    s->Cancel({"7", "8"});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], (std::vector<std::string>{"systemctl", "--user", "--quiet", "stop", unit + ".timer",
                                                  s->UnitName("8") + ".timer"}));
    s->Cancel({});
    EXPECT_EQ(calls.size(), 2u) << "nothing to stop, nothing run";
    // An empty id is refused, since it could not give a timer a name of its own.
    EXPECT_FALSE(s->Schedule("", 1798218000));
}
