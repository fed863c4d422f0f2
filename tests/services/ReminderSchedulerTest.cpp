// Reminders handed to the desktop's scheduler: the systemd-run and systemctl words, one timer a reminder, the
// cancel of exactly those timers, and a timer's run keeping a reminder it could not show.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/platform/Paths.h"
#include "services/LocalNotificationService.h"
#include "services/ReminderScheduler.h"

namespace {

using Calls = std::vector<std::vector<std::string>>;

std::unique_ptr<ReminderScheduler> Recording(Calls& calls, const std::string& dataDir = "/home/ann/.local/share/brindle") {
    return std::make_unique<ReminderScheduler>("/usr/games/brindle", dataDir, [&calls](const std::vector<std::string>& argv) {
        calls.push_back(argv);
        return true;
    });
}

class ReminderSchedulerTest : public testsupport::EngineFixture {
protected:
    LocalNotificationService Make() {
        return LocalNotificationService(engine::Paths::PersistentDataPath() + "/notifications.json", [this] { return now; },
                                        [this](const std::string& title, const std::string& body) {
                                            shown.push_back(title + "|" + body);
                                            return desktop;
                                        });
    }
    static LocalNotification At(int64_t when, const std::string& body) {
        LocalNotification n;
        n.fireDate = when;
        n.body = body;
        n.androidContentTitle = "Brindle";
        return n;
    }
    int64_t now = 1000;
    bool desktop = true;
    std::vector<std::string> shown;
};

}  // namespace

TEST(ReminderScheduler, CalendarTimesAndEscapes) {
    // Worked out apart: 2026-12-25 17:00:00 UTC is 1798218000 s after the epoch, 2027-01-01 00:00:05 is 1798761605.
    EXPECT_EQ(ReminderScheduler::CalendarTime(1798218000), "2026-12-25 17:00:00 UTC");
    EXPECT_EQ(ReminderScheduler::CalendarTime(1798761605), "2027-01-01 00:00:05 UTC");
    EXPECT_EQ(ReminderScheduler::EscapeForExec("/home/a$b/$$x"), "/home/a$$b/$$$$x");
    EXPECT_EQ(ReminderScheduler::EscapeForExec("plain"), "plain");
}

TEST(ReminderScheduler, ATimerRunsTheGameToShowItsReminderAndCancelStopsThoseTimers) {
    Calls calls;
    auto s = Recording(calls);
    const std::string unit = s->UnitName("7");
    EXPECT_EQ(unit.rfind("brindle-reminder-", 0), 0u);
    EXPECT_EQ(unit.size(), std::string("brindle-reminder-").size() + 8 + 2) << "eight hex digits of the folder, then the id";
    EXPECT_NE(Recording(calls, "/home/bob/.local/share/brindle")->UnitName("7"), unit) << "another folder, another name";
    calls.clear();

    ASSERT_TRUE(s->Schedule("7", 1798218000));
    ASSERT_EQ(calls.size(), 1u);
    const std::vector<std::string> expected = {
        "systemd-run", "--user", "--quiet", "--collect", "--unit=" + unit, "--on-calendar=2026-12-25 17:00:00 UTC",
        "--timer-property=AccuracySec=1min", "--description=Brindle Puzzle reminder", "--", "/usr/games/brindle",
        "--data-dir", "/home/ann/.local/share/brindle", "--show-due-reminders"};
    EXPECT_EQ(calls[0], expected);

    s->Cancel({"7", "8"});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], (std::vector<std::string>{"systemctl", "--user", "--quiet", "stop", unit + ".timer",
                                                  s->UnitName("8") + ".timer"}));
    s->Cancel({});
    EXPECT_EQ(calls.size(), 2u) << "nothing to stop, nothing run";
    EXPECT_FALSE(s->Schedule("", 1798218000));
}

TEST_F(ReminderSchedulerTest, EveryScheduledReminderGetsATimerAndCancellingStopsTheirTimers) {
    Calls calls;
    auto s = Make();
    s.SetScheduler(Recording(calls));
    const std::string a = s.ScheduleLocalNotification(At(87400, "one day"));
    const std::string b = s.ScheduleLocalNotification(At(260200, "three days"));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0][4], "--unit=" + Recording(calls)->UnitName(a));
    EXPECT_EQ(calls[1][5], "--on-calendar=" + ReminderScheduler::CalendarTime(260200));
    calls.clear();
    s.CancelAllLocalNotifications();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].size(), 6u);
    EXPECT_EQ(calls[0][4], Recording(calls)->UnitName(a) + ".timer");
    EXPECT_EQ(calls[0][5], Recording(calls)->UnitName(b) + ".timer");
}

TEST_F(ReminderSchedulerTest, ATimersRunKeepsAReminderItCouldNotShowForTheNextStart) {
    {
        auto s = Make();
        s.ScheduleLocalNotification(At(2000, "soon"));
        s.ScheduleLocalNotification(At(9000, "later"));
    }
    now = 3000;
    desktop = false;
    {
        auto run = Make();
        run.keepUnshown = true;
        run.Poll();
        EXPECT_EQ(shown, (std::vector<std::string>{"Brindle|soon"})) << "tried once";
        ASSERT_EQ(run.Scheduled().size(), 2u) << "not shown, so still waiting";
    }
    desktop = true;
    auto game = Make();  // the next start shows it
    game.Poll();
    EXPECT_EQ(shown.back(), "Brindle|soon");
    ASSERT_EQ(game.Scheduled().size(), 1u);
    EXPECT_EQ(game.Scheduled()[0].body, "later");
}
